#pragma once
// Reading of an open data file, large files in two parts on two threads. Private to the data
// file reader.
//
// The second part starts at a line start near the middle and is read as if a vector began
// there. That guess holds exactly when the reading of the first part, arriving at the split,
// stands before its end test with nothing of a vector begun: no number or line end was still
// sought when its bytes ran out (VectorScanner::EndedInsideVector, kept by the scan's
// searches themselves). The result is then the first part's vectors followed by the
// second's. When the guess fails, or memory runs short, the file is read again from the start
// on one thread, so every outcome is the one-thread outcome.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "analysis/data_reader.h"
#include "analysis/platform_file.h"
#include "analysis/reader_file_source.h"
#include "analysis/reader_scanner.h"
#include "analysis/vector_sink.h"
#include "analysis/vectors.h"

namespace morvik::reader {

struct ReadSettings {
    // Files at least this large are read in two parts (smaller in tests).
    std::uint64_t SplitThreshold = std::uint64_t{16} << 20;
    std::size_t ChunkSize = FileSource::kChunkSize;
    std::uint64_t MaxCount = kMaxVectorCount;
    // Called before every read from the file with its offset (tests change the file there).
    std::function<void(std::uint64_t offset)> BeforeRead;
    // Takes the vectors as they are stored (null: none).
    VectorSink* Sink = nullptr;
};

// Reads the open regular file into vectors. Nothing keeps other programs from writing the
// file meanwhile, so a reading that ends after a writer may have changed the file (see
// platform::WriterMayHaveChanged) is FileChanged, also when it stopped at an invalid number
// or a failing read, which the change may have caused; only running out of memory stays
// what it is. Throws std::bad_alloc only when not even the one-thread reading can have its
// buffer.
ReadResult ReadOpenFile(const platform::ReadOnlyFile& file, TVectors& vectors,
                        const ReadSettings& settings = {});

// The two-part reading with the second part starting at split, which must directly follow a
// LF of the file. Used by ReadOpenFile; open to tests so that they can place the split.
ReadResult ReadInTwoParts(const platform::ReadOnlyFile& file, std::uint64_t split,
                          TVectors& vectors, const ReadSettings& settings);

}  // namespace morvik::reader
