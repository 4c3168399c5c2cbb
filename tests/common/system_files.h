#pragma once
// The files a system has beyond regular files and folders, for the tests of the data file
// reader: devices and pipes that open like files, a regular file whose reading fails, another
// user to read as. What a system lacks is said with a reason, for the test to skip.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvik::test {

// Paths of things that open like files but are none: devices, and a FIFO or named pipe made
// for the test (kept while the object lives).
struct SpecialFiles {
    std::vector<std::string> Paths;
    std::shared_ptr<void> Keep;
};
SpecialFiles MakeSpecialFiles(const std::filesystem::path& folder);

// A regular file whose first read fails, or empty when the system has none (why: whyNot).
std::string FailingReadFile(const char*& whyNot);

// Runs body() as an ordinary user that is not the file owner (in a child process when the
// test runs as root); its result, or -1 when it did not finish. Null whyNot when possible.
const char* WhyNoOtherUser();
int RunAsOtherUser(const std::function<int()>& body);

// Takes every permission from a file (the system's own way), so that another user cannot read it.
void MakeUnreadable(const std::filesystem::path& file);

// A FIFO made in the folder, or empty when the system has none in its folders (why: whyNot).
std::string MakeFifo(const std::filesystem::path& folder, const char*& whyNot);

// Whether some thread holds the FIFO open for reading. The check opens it for writing without
// waiting and closes it again, which also ends a read that was waiting for a writer.
bool FifoWasOpenedForReading(const std::string& fifo);

}  // namespace morvik::test
