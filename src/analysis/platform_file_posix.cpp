// The data file on POSIX systems: a descriptor, pread() and fstat().
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "analysis/platform_file.h"

namespace morvik::platform {

namespace {

// The stat fields of the modification and change times are named differently on Apple's
// systems.
#if defined(__APPLE__)
#define MORVIK_MODIFIED st_mtimespec
#define MORVIK_CHANGED st_ctimespec
#else
#define MORVIK_MODIFIED st_mtim
#define MORVIK_CHANGED st_ctim
#endif

FileTime TimeOf(const timespec& t) {
    return {t.tv_sec, t.tv_nsec};
}

bool Stamp(int fd, FileStamp& stamp, bool* regular = nullptr) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return false;
    if (regular != nullptr) *regular = S_ISREG(status.st_mode);
    stamp.Size = static_cast<std::uint64_t>(status.st_size);
    stamp.Modified = TimeOf(status.MORVIK_MODIFIED);
    stamp.Changed = TimeOf(status.MORVIK_CHANGED);
    stamp.Links = static_cast<std::uint64_t>(status.st_nlink);
    return true;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& utf8Path) {
    if (utf8Path.empty()) return;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    handle_ = fd;
    bool regular = false;
    open_ = Stamp(fd, opened_, &regular) && regular;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

std::ptrdiff_t ReadOnlyFile::ReadAt(char* buffer, std::size_t bytes, std::uint64_t offset) const {
    ssize_t got;
    do {
        got = pread(static_cast<int>(handle_), buffer, bytes, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
}

bool ReadOnlyFile::StampNow(FileStamp& stamp) const {
    return Stamp(static_cast<int>(handle_), stamp);
}

SaveTargetCheck CheckSaveTarget(const std::string& utf8Path) {
    struct stat target {};
    if (::stat(utf8Path.c_str(), &target) != 0) return {SaveTarget::Absent, 0};
    // A FIFO, a device, a socket or a folder (also behind a symlink) is neither replaced by a
    // regular file nor opened: opening a FIFO for writing would wait for a reader.
    if (!S_ISREG(target.st_mode)) return {SaveTarget::NotRegular, 0};
    if (access(utf8Path.c_str(), W_OK) != 0) return {SaveTarget::NotWritable, errno};
    if ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return {SaveTarget::NotWritable, EACCES};
    }
    return {SaveTarget::Writable, 0};
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void ReadOnlyFile::AdviseSequentialReading() const {
#if defined(POSIX_FADV_SEQUENTIAL)
    posix_fadvise(static_cast<int>(handle_), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

}  // namespace morvik::platform
