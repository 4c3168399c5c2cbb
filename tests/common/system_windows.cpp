// The test helpers of Windows: devices by their reserved names, a named pipe; no fork, no
// address-space limit, no second user.
#include <windows.h>

#include "common/address_space_limit.h"
#include "common/file_size_limit.h"
#include "common/system_files.h"

namespace morvik::test {

const char* WhyNoAddressSpaceLimit() {
    return "Windows has no fork to run a limited child, and wine enforces no job-object memory "
           "limits";
}

// Returns -1 without calling the function, so nothing runs under a limit; WhyNoAddressSpaceLimit
// gives the reason.
int RunWithAddressSpaceHeadroom(std::size_t, const std::function<int()>&) {
    return -1;
}

SpecialFiles MakeSpecialFiles(const std::filesystem::path&) {
    // The reserved device names open a device in every folder and with any extension.
    SpecialFiles files{{"NUL", "nul.txt", "CON", "COM1", "\\\\.\\NUL"}, nullptr};
    const wchar_t* pipeName = L"\\\\.\\pipe\\morvik_reader_test";
    // The pipe allows one instance, is outbound only, runs in byte mode and has 4096-byte buffers
    // in each direction.
    const HANDLE pipe =
        CreateNamedPipeW(pipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    // When creation fails, the pipe's path is not listed and Keep stays null, so callers get only
    // the device names.
    if (pipe != INVALID_HANDLE_VALUE) {
        files.Paths.push_back("\\\\.\\pipe\\morvik_reader_test");
        // Keep owns the handle, so the pipe exists until the last copy of the returned
        // SpecialFiles is destroyed.
        files.Keep = std::shared_ptr<void>(pipe, [](void* p) { CloseHandle(p); });
    }
    return files;
}

std::string FailingReadFile(const char*& whyNot) {
    whyNot = "Windows has no regular file whose read fails, like /proc/self/mem on Linux";
    // An empty path together with a set whyNot tells the caller that no such file exists.
    return {};
}

const char* WhyNoOtherUser() {
    return "Windows gives a file's owner read access whatever its attributes, and wine has no "
           "second user to read as";
}

int RunAsOtherUser(const std::function<int()>&) {
    return -1;
}

// Does nothing, for the reason WhyNoOtherUser gives.
void MakeUnreadable(const std::filesystem::path&) {}

const char* WhyNoFileSizeLimit() {
    return "Windows has no limit on the size of the files a process writes";
}

// Sets no limit, so constructing and destroying it has no effect.
FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

int RunWithFileSizeLimit(std::uint64_t, const std::function<int()>&) {
    return -1;
}

std::string MakeFifo(const std::filesystem::path&, const char*& whyNot) {
    whyNot = "Windows has no FIFOs among the files of a folder";
    return {};
}

// Always false, since MakeFifo never makes a FIFO.
bool FifoWasOpenedForReading(const std::string&) {
    return false;
}

}  // namespace morvik::test
