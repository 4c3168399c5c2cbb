#pragma once
// Writing a whole file so that a failure never leaves a half-written or destroyed file:
// the bytes go to a temporary file in the same folder, which replaces the target only when
// everything was written. The one exception is a writable file in a folder that takes no
// temporary file: it is written in place, with the room for its new contents reserved before
// the old ones are touched.

#include <QByteArray>
#include <QString>

namespace morvik {

// Writes bytes to path; returns an empty string on success, otherwise the message for the
// error box: "Cannot create file "<path>". <reason>." or "Stream write error.".
// An existing target that may not be written, or that is not a regular file (after symlinks
// are followed), is refused and left untouched; an existing target keeps its permissions.
QString WriteFileSafely(const QString& path, const QByteArray& bytes);

}  // namespace morvik
