#pragma once
// Reads an open data file in large chunks for the vector loop, cutting the data at the first
// byte 26. Private to the data file reader.
//
// The file is read at offsets, not mapped: a file that shrinks while it is mapped would fault
// on access, while a positioned read simply sees the end sooner. Positioned reads also let two
// sources read two parts of one open file at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "analysis/platform_file.h"

namespace morvik::reader {

class FileSource {
  public:
    static constexpr std::size_t kChunkSize = std::size_t{1} << 20;
    static constexpr std::uint64_t kToEndOfFile = std::numeric_limits<std::uint64_t>::max();

    // file stays owned by the caller. Throws std::bad_alloc when the buffer cannot be had.
    // Smaller chunks are for tests, to put chunk boundaries everywhere. The bytes read are
    // [offset, limit) of the file, fewer when the file ends sooner. beforeRead, when given
    // and set, is called with the offset of every read before it is made (tests change the
    // file there); it must outlive the source.
    explicit FileSource(const platform::ReadOnlyFile& file, std::size_t chunkSize = kChunkSize,
                        std::uint64_t offset = 0, std::uint64_t limit = kToEndOfFile,
                        const std::function<void(std::uint64_t)>* beforeRead = nullptr);

    const char* Begin() const { return buffer_.get(); }
    const char* End() const { return end_; }
    bool Refill(const char*& keep);
    bool Failed() const { return failed_; }
    // True once every byte up to the limit was read without meeting a byte 26.
    bool ReachedLimit() const { return offset_ == limit_ && !cut_ && !failed_; }

  private:
    const platform::ReadOnlyFile& file_;
    std::size_t chunkSize_;
    std::uint64_t offset_;
    std::uint64_t limit_;
    const std::function<void(std::uint64_t)>* beforeRead_;
    std::unique_ptr<char[]> buffer_;
    const char* end_;
    bool ended_ = false;   // limit, end of file or byte 26 seen: nothing more is read
    bool cut_ = false;     // a byte 26 ended the data
    bool failed_ = false;  // a read failed
};

}  // namespace morvik::reader
