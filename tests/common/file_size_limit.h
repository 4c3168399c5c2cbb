#pragma once
// A limit on the size of the files this process writes, standing in for a full disk: a write
// beyond it fails (and raises no signal). Systems without such a limit say why not.

#include <cstdint>
#include <functional>

namespace morvik::test {

// Why the limit cannot be set here, or nullptr when it can.
const char* WhyNoFileSizeLimit();

// Holds the limit at bytes while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    std::uint64_t previous_[2] = {};
};

// Runs body() in a child process (a fork of the test) whose files may grow to bytes, and
// which gets the system's signal for a write beyond the limit with its default action (the
// end of the process) unless body changes that: for testing what the program itself does.
// Returns the child's exit code (body's result, an int below 100), or -1 when it did not
// exit normally (a signal ended it).
int RunWithFileSizeLimit(std::uint64_t bytes, const std::function<int()>& body);

}  // namespace morvik::test
