/*
 * Refill moves the bytes still needed to the buffer's start and reads the next chunk behind them,
 * so a number split across chunks is seen whole; reading stops at the limit, end of file, a failed
 * read or byte 26.
 */
#include "analysis/reader_file_source.h"

#include <algorithm>
#include <cstring>

#include "analysis/platform.h"
#include "analysis/reader_syntax.h"

namespace morvik::reader {

// Room for one chunk after a number carried over from the previous chunk.
FileSource::FileSource(const platform::ReadOnlyFile& file, std::size_t chunkSize,
                       std::uint64_t offset, std::uint64_t limit,
                       const std::function<void(std::uint64_t)>* beforeRead)
    : file_(file),
      chunkSize_(chunkSize),
      offset_(offset),
      limit_(std::max(offset, limit)),
      beforeRead_(beforeRead),
      buffer_(new char[chunkSize + kMaxNumberLength]),
      end_(buffer_.get()) {}

bool FileSource::Refill(const char*& keep) {
    char* const buffer = buffer_.get();
    const std::size_t kept = static_cast<std::size_t>(end_ - keep);
    if (kept != 0 && keep != buffer) std::memmove(buffer, keep, kept);
    keep = buffer;
    end_ = buffer + kept;
    // Even after reading has stopped, the kept bytes were moved first, so keep and End stay valid
    // for the caller.
    if (ended_ || failed_) return false;
    if (offset_ == limit_) {
        ended_ = true;
        return false;
    }

    // This never asks past the limit: with 100 bytes left and 1 MiB chunks, 100 bytes are asked
    // for.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize_, limit_ - offset_));
    if (beforeRead_ != nullptr && *beforeRead_) (*beforeRead_)(offset_);
    const std::ptrdiff_t got = file_.ReadAt(buffer + kept, wanted, offset_);
    if (got < 0) {
        failed_ = true;
        return false;
    }
    if (got == 0) {
        ended_ = true;
        return false;
    }
    offset_ += static_cast<std::uint64_t>(got);
    char* const fresh = buffer + kept;
    const char* const eof = platform::FindByte(fresh, fresh + got, kDataSyntax.endOfData);
    end_ = eof;
    // A byte 26 inside the chunk ends the data there; true only when this chunk had bytes before
    // it.
    if (eof != fresh + got) {
        ended_ = true;
        cut_ = true;
        return end_ != fresh;
    }
    return true;
}

}  // namespace morvik::reader
