#include "analysis/device_names.h"

#include <array>
#include <cctype>
#include <string>

namespace morvik {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The last component's stem: without what follows its first dot, without trailing spaces
// (Windows drops trailing dots and spaces, and "NUL .txt" is NUL too), and without an
// alternate stream (":stream").
std::string_view Stem(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    std::string_view name = path.substr(start);
    if (name.size() >= 2 && name[1] == ':' && start == 0) name.remove_prefix(2);  // "C:NUL"
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace

bool NamesWindowsDevice(std::string_view utf8Path) {
    // The device namespace: \\.\COM1, \\.\pipe\x, \\?\GLOBALROOT\Device\... (but \\?\C:\... is
    // a plain path in the file namespace).
    if (utf8Path.size() >= 4 && IsSeparator(utf8Path[0]) && IsSeparator(utf8Path[1]) &&
        IsSeparator(utf8Path[3])) {
        if (utf8Path[2] == '.') return true;
        if (utf8Path[2] == '?') {
            const std::string rest = Upper(utf8Path.substr(4));
            const bool drive = rest.size() >= 2 &&
                               std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':';
            if (!drive && rest.rfind("UNC", 0) != 0) return true;
        }
    }
    const std::string stem = Upper(Stem(utf8Path));
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view name : kPlain) {
        if (stem == name) return true;
    }
    // COM and LPT with a digit 1-9, or with a superscript 1, 2 or 3 (UTF-8 C2 B9, C2 B2, C2 B3).
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) {
        return false;
    }
    const std::string_view number = std::string_view(stem).substr(3);
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace morvik
