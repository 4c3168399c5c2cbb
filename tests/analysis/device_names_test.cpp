/*
 * Checks NamesWindowsDevice against a table of paths: reserved device names count as devices in
 * any case, with an extension, trailing dots or spaces, a drive prefix, a stream suffix or a
 * superscript digit, as do device-namespace paths. Look-alike names, a device name used as a
 * directory, long-path prefixes on drives or shares and the empty string do not.
 */
#include "analysis/device_names.h"

#include <gtest/gtest.h>

namespace morvik {
namespace {

TEST(DeviceNamesTest, ReservedNamesAndDevicePathsAreDevices) {
    struct Case {
        const char* path;
        bool device;
    };
    const Case cases[] = {
        {"CON", true},
        {"con", true},
        {"C:\\Users\\ana\\nul.txt", true},
        {"C:/Users/ana/Aux.tar.gz", true},
        {"prn.", true},
        {"NUL. . ", true},
        {"nul .bmp", true},
        {"COM1", true},
        {"lpt9.txt", true},
        {"COM\xC2\xB9.txt", true},  // COM with a superscript one
        {"C:CON", true},
        {"conout$", true},
        {"NUL:stream", true},
        {"\\\\.\\PhysicalDrive0", true},
        {"//./pipe/x", true},
        {"\\\\?\\GLOBALROOT\\Device\\Null", true},
        {"\\\\.\\C:\\report.txt", true},
        // Plain files that only look alike.
        {"COM0", false},
        {"COM10.txt", false},
        {"LPT", false},
        {"console.txt", false},
        {"nul_data.txt", false},
        {"my nul.txt", false},
        {"C:\\CON\\report.txt", false},
        {"/home/ana/auxiliary.txt", false},
        {"\\\\?\\C:\\Users\\ana\\report.txt", false},
        {"\\\\?\\UNC\\server\\share\\report.txt", false},
        {"\\\\server\\share\\report.txt", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Streaming the path into the failure message names the failing row.
        EXPECT_EQ(NamesWindowsDevice(c.path), c.device) << c.path;
    }
}

}  // namespace
}  // namespace morvik
