#include "analysis/reader_parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "analysis/reader_syntax.h"
#include "parallel/two_parts.h"

namespace morvik::reader {

namespace {

// A source that stops adding bytes once the reading of the first part has made the second
// part's result useless, so that the second thread is not waited for in vain.
class StoppableFileSource {
  public:
    StoppableFileSource(FileSource& source, const std::atomic<bool>& stop)
        : source_(source), stop_(stop) {}
    const char* End() const { return source_.End(); }
    bool Refill(const char*& keep) {
        return !stop_.load(std::memory_order_relaxed) && source_.Refill(keep);
    }
    bool Failed() const { return source_.Failed(); }

  private:
    FileSource& source_;
    const std::atomic<bool>& stop_;
};

struct PartResult {
    ReadResult Result;
    bool ReachedSplit = false;       // every byte before the split was read, no byte 26
    bool EndedInsideVector = false;  // a vector was still open at the end of the bytes
};

ReadResult ReadSequentially(const platform::ReadOnlyFile& file, TVectors& vectors,
                            const ReadSettings& settings) {
    vectors.Clear();
    if (settings.Sink != nullptr) settings.Sink->Start(1);
    FileSource source(file, settings.ChunkSize, 0, FileSource::kToEndOfFile, &settings.BeforeRead);
    VectorScanner scanner(source, source.Begin());
    return scanner.ReadAll(vectors, settings.MaxCount, settings.Sink);
}

PartResult ReadFirstPart(const platform::ReadOnlyFile& file, std::uint64_t split, TVectors& vectors,
                         const ReadSettings& settings) {
    PartResult part;
    try {
        FileSource source(file, settings.ChunkSize, 0, split, &settings.BeforeRead);
        VectorScanner scanner(source, source.Begin());
        part.Result = scanner.ReadAll(vectors, settings.MaxCount, settings.Sink, 0);
        part.ReachedSplit = source.ReachedLimit();
        part.EndedInsideVector = scanner.EndedInsideVector();
    } catch (const std::bad_alloc&) {
        part.Result = {ReadOutcome::OutOfMemory, 0};
    }
    return part;
}

ReadResult ReadSecondPart(const platform::ReadOnlyFile& file, std::uint64_t split,
                          TVectors& vectors, const ReadSettings& settings,
                          const std::atomic<bool>& stop) noexcept {
    try {
        FileSource part(file, settings.ChunkSize, split, FileSource::kToEndOfFile,
                        &settings.BeforeRead);
        StoppableFileSource source(part, stop);
        VectorScanner scanner(source, part.Begin());
        return scanner.ReadAll(vectors, settings.MaxCount, settings.Sink, 1);
    } catch (...) {
        return {ReadOutcome::OutOfMemory, 0};
    }
}

// The offset just after the first line end at or after the middle; 0 when there is none
// before the last byte (or the search cannot read), which leaves the file to one thread.
std::uint64_t FindSplit(const platform::ReadOnlyFile& file, std::uint64_t size) {
    char buffer[4096];
    for (std::uint64_t offset = size / 2; offset < size;) {
        const std::ptrdiff_t got = file.ReadAt(buffer, sizeof buffer, offset);
        if (got <= 0) return 0;
        const void* lineEnd =
            std::memchr(buffer, kDataSyntax.lineEnd, static_cast<std::size_t>(got));
        if (lineEnd != nullptr) {
            const std::uint64_t split =
                offset + static_cast<std::uint64_t>(static_cast<const char*>(lineEnd) - buffer) + 1;
            return split < size ? split : 0;
        }
        offset += static_cast<std::uint64_t>(got);
    }
    return 0;
}

ReadResult ReadFailedAt(std::uint64_t vectorNumber) {
    return {ReadOutcome::InvalidNumber,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(vectorNumber, 0xFFFFFFFFu))};
}

// The vector numbered within the second part, renumbered for the whole file: the one-thread
// reading would have refused it for the count limit before reading it.
ReadResult Renumbered(const ReadResult& second, std::uint64_t firstCount,
                      const ReadSettings& settings) {
    const std::uint64_t number = firstCount + second.FailedVector;
    if (number > settings.MaxCount) return {ReadOutcome::OutOfMemory, 0};
    return ReadFailedAt(number);
}

// Whether a writer may have changed the open file since it was opened.
bool ChangedSinceOpened(const platform::ReadOnlyFile& file) {
    platform::FileStamp now;
    return !file.StampNow(now) || platform::WriterMayHaveChanged(file.Opened(), now);
}

}  // namespace

ReadResult ReadInTwoParts(const platform::ReadOnlyFile& file, std::uint64_t split,
                          TVectors& vectors, const ReadSettings& settings) {
    vectors.Clear();
    TVectors secondVectors;
    ReadResult second;
    PartResult first;
    std::atomic<bool> stopSecond = false;
    if (settings.Sink != nullptr) settings.Sink->Start(2);
    // Neither part throws. Should no second thread start, the second part is read after the
    // first, or not at all when the first has stopped it.
    RunInTwoParts(true, [&](int part) {
        if (part == 1) {
            second = ReadSecondPart(file, split, secondVectors, settings, stopSecond);
            return;
        }
        first = ReadFirstPart(file, split, vectors, settings);
        // Only a first part read to the split, ending between vectors, is continued by the
        // second: otherwise the second thread's work is not needed.
        if (first.Result.Outcome != ReadOutcome::Ok || !first.ReachedSplit ||
            first.EndedInsideVector) {
            stopSecond = true;
        }
    });

    // The split is not the end of the data: a first part that ran into it inside a vector
    // (a line holding only X before it) is no incomplete vector, and only the reading on
    // one thread knows where its Y comes from. Memory may have run out only because the
    // second part took its share.
    if ((first.ReachedSplit && first.EndedInsideVector) ||
        first.Result.Outcome == ReadOutcome::OutOfMemory) {
        secondVectors.Clear();
        return ReadSequentially(file, vectors, settings);
    }
    // An invalid number wholly before the split (the split line end ends its vector), or
    // data that ended before the split (a byte 26, or the file is shorter than it was).
    if (first.Result.Outcome != ReadOutcome::Ok || !first.ReachedSplit) {
        if (settings.Sink != nullptr) settings.Sink->Discard(1);
        return first.Result;
    }

    const std::uint64_t firstCount = vectors.Size();
    switch (second.Outcome) {
        case ReadOutcome::Ok:
            if (firstCount + secondVectors.Size() > settings.MaxCount) {
                return {ReadOutcome::OutOfMemory, 0};
            }
            if (vectors.TryAppendAll(secondVectors)) return {};
            break;
        case ReadOutcome::InvalidNumber:
            return Renumbered(second, firstCount, settings);
        default:
            break;
    }
    secondVectors.Clear();
    return ReadSequentially(file, vectors, settings);
}

ReadResult ReadOpenFile(const platform::ReadOnlyFile& file, TVectors& vectors,
                        const ReadSettings& settings) {
    const std::uint64_t size = file.Opened().Size;
    const std::uint64_t split = size >= settings.SplitThreshold ? FindSplit(file, size) : 0;
    const ReadResult result = split != 0 ? ReadInTwoParts(file, split, vectors, settings)
                                         : ReadSequentially(file, vectors, settings);
    // Bytes read from a file that changed meanwhile may be cut anywhere, or mix old and new,
    // so the change is the failure, not the number or the line that the reading stopped at
    // (the user would look for a fault in a line that may not even exist).
    if (result.Outcome != ReadOutcome::OutOfMemory && ChangedSinceOpened(file)) {
        return {ReadOutcome::FileChanged, 0};
    }
    return result;
}

}  // namespace morvik::reader
