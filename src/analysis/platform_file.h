#pragma once
// The data file as the reader needs it from the system: opened by a UTF-8 path, only when it
// is a regular file and without ever waiting on a FIFO or a device, read at given offsets
// (from two threads at once), and asked afterwards whether a writer may have changed it. One
// implementation per system family, chosen by the build: POSIX (Linux and the other POSIX
// systems; standard C++ alone has no positioned reads and no way to refuse a FIFO without
// blocking) and Windows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvik::platform {

// A point in time as the system stamps files, compared only for equality.
struct FileTime {
    std::int64_t Whole = 0;
    std::int64_t Fraction = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

// What the system tells of an open file that moves when someone writes it.
struct FileStamp {
    std::uint64_t Size = 0;
    FileTime Modified;  // the last write
    FileTime Changed;   // the last change of contents or of the file's entry (links, times)
    std::uint64_t Links = 0;
};

// Whether a writer may have changed an open file between two stamps. Every write moves the
// modification and the change time; the change time also catches a writer that sets the
// modification time back. A change time moved together with the link count is another file
// renamed over the path (or the file deleted): the open file's contents stay as they were.
inline bool WriterMayHaveChanged(const FileStamp& opened, const FileStamp& now) {
    return now.Size != opened.Size || now.Modified != opened.Modified ||
           (now.Changed != opened.Changed && now.Links == opened.Links);
}

class ReadOnlyFile {
  public:
    // Opens the file at utf8Path (on Windows as UTF-16, so that every name opens). Not open
    // when the path is empty, names nothing, cannot be read or is not a regular file.
    explicit ReadOnlyFile(const std::string& utf8Path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return open_; }
    // The stamp taken when the file was opened.
    const FileStamp& Opened() const { return opened_; }

    // Reads up to bytes at offset into buffer: the count read, 0 at the end of the file, -1
    // when the read fails. Safe to call from two threads at once.
    std::ptrdiff_t ReadAt(char* buffer, std::size_t bytes, std::uint64_t offset) const;

    // The file's stamp now; false when the system cannot tell.
    bool StampNow(FileStamp& stamp) const;

    // Hints that the file will be read from start to end.
    void AdviseSequentialReading() const;

  private:
    std::intptr_t handle_ = -1;  // a file descriptor or a Windows HANDLE
    bool open_ = false;
    FileStamp opened_;
};

// What a save would replace at a path (UTF-8, as above).
enum class SaveTarget {
    Absent,       // nothing there yet: a new file
    Writable,     // a regular file that this user may write
    NotRegular,   // a folder, a FIFO, a device (Windows: a reserved name, \\.\...), a socket
    NotWritable,  // a regular file that may not be written (see error)
};
struct SaveTargetCheck {
    SaveTarget Kind = SaveTarget::Absent;
    int Error = 0;  // for NotWritable: the errno value that says why
};
// A file without any write permission counts as not writable even for a user (root) whom the
// system would let write it.
SaveTargetCheck CheckSaveTarget(const std::string& utf8Path);

// Writes a whole file over an existing regular file in place, for a folder that takes no new
// file beside it. The room for the new contents is reserved first, so that a full disk or a
// size limit fails before the old contents are touched; then the bytes are written from the
// start, the file is cut to their length and flushed. 0, or the errno value of the failure.
// Not atomic: a device error during the write, or a copy-on-write file system (btrfs, ZFS)
// running full while old blocks are rewritten, can still leave a mix of old and new bytes.
int OverwriteInPlace(const std::string& utf8Path, const char* bytes, std::size_t size);

// Writes a file's data and metadata through to the disk (fsync, FlushFileBuffers); false when
// that fails. For the benchmarks, whose files must not be written back while they are read.
bool SyncToDisk(const std::string& utf8Path);

// The names in a folder (as the system spells it) that are not UTF-8. POSIX names are bytes,
// and such a name has no UTF-8 spelling to open it by; Windows names are Unicode, so there
// are none there.
std::vector<std::string> NamesNotInUtf8(const std::string& folder);

// Makes a write beyond the process's file size limit (ulimit -f) fail with EFBIG, for the
// save to report, instead of ending the process with SIGXFSZ. Called once at program start.
// Nothing on Windows, which has no such limit.
void IgnoreFileSizeSignal();

}  // namespace morvik::platform
