#pragma once
// Windows' names of devices: a file name that opens a device in every folder (CON, PRN, AUX,
// NUL, COM1-COM9, LPT1-LPT9 and the superscript-digit forms, in any case, with any extension,
// with trailing dots or spaces) and paths of the device namespace (\\.\...). Plain text rules,
// so they are tested on every system; only the Windows side of the platform file uses them.

#include <string_view>

namespace morvik {

// Whether the UTF-8 path names a device on Windows.
bool NamesWindowsDevice(std::string_view utf8Path);

}  // namespace morvik
