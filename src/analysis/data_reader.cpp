/*
 * Both entry points empty the vectors first, then read them through the reader's code:
 * ReadDataFile from an opened file, turning any std::bad_alloc into OutOfMemory, and ParseData by
 * scanning bytes already in memory.
 */
#include "analysis/data_reader.h"

#include <new>

#include "analysis/platform_file.h"
#include "analysis/reader_parallel.h"
#include "analysis/reader_scanner.h"

namespace morvik {

ReadResult ReadDataFile(const std::string& path, TVectors& vectors, VectorSink* sink) {
    vectors.Clear();
    const platform::ReadOnlyFile file(path);
    // Nothing is read when the file cannot be opened, and FailedVector stays 0.
    if (!file.IsOpen()) return {ReadOutcome::CannotOpen, 0};
    file.AdviseSequentialReading();

    try {
        reader::ReadSettings settings;
        settings.Sink = sink;
        return reader::ReadOpenFile(file, vectors, settings);
    } catch (const std::bad_alloc&) {
        return {ReadOutcome::OutOfMemory, 0};
    }
}

ReadResult ParseData(std::string_view bytes, TVectors& vectors) {
    vectors.Clear();
    const char* begin = bytes.data();
    reader::MemorySource source(begin, begin + bytes.size());
    reader::VectorScanner scanner(source, begin);
    return scanner.ReadAll(vectors);
}

}  // namespace morvik
