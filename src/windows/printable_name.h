#pragma once
// File names as the window shows them. Linux allows any character but '/' and NUL in a
// name, so a name may hold line breaks and other control characters that would break a
// report line in two or garble a label.

#include <QString>

namespace morvik {

// The name or path with every control character (Unicode category Cc: C0, DEL and C1) and the
// line and paragraph separators U+2028 and U+2029 replaced by U+FFFD.
QString PrintableName(const QString& nameOrPath);

}  // namespace morvik
