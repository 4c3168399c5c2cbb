#pragma once
// File names as the window shows them. Linux allows any character but '/' and NUL in a
// name, so a name may hold line breaks and other control characters that would break a
// report line in two or garble a label, and invisible format characters that make a name
// look like another: a right-to-left override shows "scores<RLO>txt.exe" as "scoresexe.txt",
// a zero-width space hides in "tutorial.txt".

#include <QString>

namespace morvik {

// The name or path with every control character (Unicode category Cc: C0, DEL and C1), every
// format character (Cf: bidirectional controls, zero-width characters, the byte order mark)
// and the line and paragraph separators U+2028 and U+2029 replaced by U+FFFD, so that what
// is shown is every character the name holds, in its order.
QString PrintableName(const QString& nameOrPath);

}  // namespace morvik
