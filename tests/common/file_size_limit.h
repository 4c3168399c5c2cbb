#pragma once
// A limit on the size of the files this process writes, standing in for a full disk: a write
// beyond it fails (and raises no signal). Systems without such a limit say why not.

#include <cstdint>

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

}  // namespace morvik::test
