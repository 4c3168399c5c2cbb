#pragma once
// A path chosen in the window, spelled as the file system spells it.

#include <QString>
#include <string>

namespace morvik {

// The path in UTF-8, the file system's spelling of names everywhere but in one case: a POSIX
// name whose bytes are not UTF-8 reaches the window with U+FFFD for those bytes and cannot be
// opened by that spelling. Each such name is matched back to the one name of its folder that
// reads the same; when none or several do, it stays as it is (and does not open).
std::string SystemPath(const QString& path);

// Whether a path holds a name that was shown with U+FFFD for bytes that are not UTF-8.
bool HasUndecodableName(const QString& path);

}  // namespace morvik
