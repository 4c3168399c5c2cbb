#pragma once
// The vector loop of the data file reader, shared by files and bytes in memory. Private to
// the data file reader.
//
// A Source offers its bytes one window at a time, the end of data (the physical end or the
// first byte 26) already cut off:
//   const char* End() const;                 end of the current window
//   bool Refill(const char*& keep);          keeps [keep, End()) (at most one number), adds
//                                            more bytes after it and moves keep along; false
//                                            when no byte was added
//   bool Failed() const;                     true once reading from the system failed

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "analysis/data_reader.h"
#include "analysis/reader_number.h"
#include "analysis/reader_syntax.h"
#include "analysis/reader_wide_line.h"
#include "analysis/vector_sink.h"
#include "analysis/vectors.h"

namespace morvik::reader {

// The count is an unsigned 32-bit number: one more vector is refused, not wrapped.
inline constexpr std::uint64_t kMaxVectorCount = 4294967295u;

template <class Source>
class VectorScanner {
  public:
    // wideLines: whether to read common lines with vector instructions (tests turn it off
    // to compare both readings).
    VectorScanner(Source& source, const char* begin, bool wideLines = WideLineReadingAvailable())
        : source_(source), p_(begin), wideLines_(wideLines) {
        end_ = source_.End();
    }

    // Reads the vectors into vectors; a sink, if given, takes them in blocks as part `part` of
    // the reading (every vector of an Ok reading, an unspecified prefix of a failed one).
    ReadResult ReadAll(TVectors& vectors, std::uint64_t maxCount = kMaxVectorCount,
                       VectorSink* sink = nullptr, int part = 0) {
        std::uint64_t count = 0;
        std::uint64_t handed = 0;  // vectors given to the sink
        for (;;) {
            if (sink != nullptr && count - handed == kVectorSinkBlock) {
                sink->Take(part, {&vectors[handed], kVectorSinkBlock});
                handed = count;
            }
            // The end test skips blanks: blanks after the last vector (an empty last line,
            // a line end alone) form no vector.
            if (!SkipBlanks(Place::BetweenVectors)) {
                if (source_.Failed()) return Invalid(count + 1);
                if (sink != nullptr && count > handed) {
                    sink->Take(part, {&vectors[handed], static_cast<std::size_t>(count - handed)});
                }
                return {};
            }
            // Plain lines straight into the room already reserved: many at a time.
            if (wideLines_ && end_ - p_ > kWideLineBytes) {
                std::size_t room =
                    std::min<std::uint64_t>(vectors.SpareCapacity(), maxCount - count);
                if (sink != nullptr)
                    room = std::min<std::uint64_t>(room, kVectorSinkBlock - (count - handed));
                const std::size_t read = ReadPlainLinesWide(p_, end_, vectors.SpareBegin(), room);
                if (read != 0) {
                    vectors.AppendWritten(read);
                    count += read;
                    continue;
                }
            }
            // The element exists before its numbers are read: memory runs out before a
            // number can be found invalid.
            if (count == maxCount || !vectors.TryAppend({0, 0})) {
                return {ReadOutcome::OutOfMemory, 0};
            }
            DataVector& vector = vectors[count];
            ++count;
            if (!ReadNumber(vector.X)) return Invalid(count);
            // An X without a Y before the end of data is an incomplete vector, never (X, 0).
            if (!SkipBlanks(Place::InsideVector)) return Invalid(count);
            if (!ReadNumber(vector.Y) || !SkipRestOfLine()) return Invalid(count);
        }
    }

    // True when the end of the bytes was met inside a vector (a Y sought there, a number cut
    // off there, or a line end sought there), not only by the end test before a vector. The
    // two-part reading (reader_parallel.h) continues a part with the next only when this is
    // false, so every search that can meet the end of the bytes says where it stands (Place).
    bool EndedInsideVector() const { return endedInsideVector_; }

  private:
    // Vectors handed to a VectorSink at once: 64 KiB, still in the core's cache when it takes them.
    static constexpr std::size_t kVectorSinkBlock = 4096;

    static ReadResult Invalid(std::uint64_t vectorNumber) {
        return {ReadOutcome::InvalidNumber,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(vectorNumber, 0xFFFFFFFFu))};
    }

    // Where a search stands when it asks for more bytes: before a vector's end test, or
    // with a vector begun (X read, a number or a line end sought).
    enum class Place { BetweenVectors, InsideVector };

    // Asks the source for more bytes; meeting the end of the bytes inside a vector is kept
    // for EndedInsideVector().
    bool Refill(const char*& keep, Place place) {
        const bool added = source_.Refill(keep);
        end_ = source_.End();
        if (!added && place == Place::InsideVector) endedInsideVector_ = true;
        return added;
    }

    // Skips blanks up to the next non-blank byte; false when the data ends first (or a read
    // fails, see Failed()).
    bool SkipBlanks(Place place) {
        for (;;) {
            while (p_ != end_ && IsBlank(*p_)) ++p_;
            if (p_ != end_) return true;
            if (!Refill(p_, place)) return false;
        }
    }

    // Converts the number that starts at the non-blank byte at p_. False for an invalid
    // number or a failed read.
    bool ReadNumber(double& value) {
        if (end_ - p_ > kMaxNumberLength) {
            // The whole run is in the window: read it in one pass. The number ends at a blank
            // or after 64 characters; any other character stopping it is invalid.
            const char* limit = p_ + kMaxNumberLength;
            return ReadNumberPrefix(p_, limit, value) && (p_ == limit || IsBlank(*p_));
        }
        const char* start = p_;
        const char* limit = std::min(end_, start + kMaxNumberLength);
        for (;;) {
            while (p_ != limit && !IsBlank(*p_)) ++p_;
            if (p_ != end_ || p_ - start == kMaxNumberLength) break;
            // The number runs into the end of the window: keep it and read on.
            const std::ptrdiff_t length = p_ - start;
            const bool added = Refill(start, Place::InsideVector);
            p_ = start + length;
            if (!added) {
                if (source_.Failed()) return false;
                break;
            }
            limit = std::min(end_, start + kMaxNumberLength);
        }
        return ParseNumber(start, p_, value);
    }

    // Skips everything up to and including the next line end (a LF, which also ends CR LF).
    bool SkipRestOfLine() {
        constexpr char kLineEnd = kDataSyntax.lineEnd;
        // Most lines end right after Y: look at a few bytes before calling memchr.
        for (const char* near = std::min(end_, p_ + 4); p_ != near;) {
            if (*p_++ == kLineEnd) return true;
        }
        for (;;) {
            const void* lineEnd = std::memchr(p_, kLineEnd, static_cast<std::size_t>(end_ - p_));
            if (lineEnd != nullptr) {
                p_ = static_cast<const char*>(lineEnd) + 1;
                return true;
            }
            p_ = end_;
            if (!Refill(p_, Place::InsideVector)) return !source_.Failed();
        }
    }

    Source& source_;
    const char* p_;
    const char* end_;
    bool wideLines_;
    bool endedInsideVector_ = false;
};

// Bytes already in memory, cut at the end of data (the first byte 26).
class MemorySource {
  public:
    MemorySource(const char* begin, const char* end) : end_(end) {
        if (begin == end) return;  // an empty view may have no address at all
        const void* eof =
            std::memchr(begin, kDataSyntax.endOfData, static_cast<std::size_t>(end - begin));
        if (eof != nullptr) end_ = static_cast<const char*>(eof);
    }
    const char* End() const { return end_; }
    bool Refill(const char*&) { return false; }
    bool Failed() const { return false; }

  private:
    const char* end_;
};

}  // namespace morvik::reader
