#include "analysis/data_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "analysis/platform.h"
#include "analysis/reader_parallel.h"
#include "analysis/reader_scanner.h"

namespace morvik {

namespace {

// Closes the data file on every way out of the reading.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

ReadResult ReadDataFile(const std::string& path, TVectors& vectors, VectorSink* sink) {
    vectors.Clear();
    if (path.empty()) return {ReadOutcome::CannotOpen, 0};
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) return {ReadOutcome::CannotOpen, 0};
    struct stat status {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {ReadOutcome::CannotOpen, 0};
    }
    platform::AdviseSequentialReading(file.Get());

    try {
        reader::ReadSettings settings;
        settings.Sink = sink;
        return reader::ReadOpenFile(file.Get(), status, vectors, settings);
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
