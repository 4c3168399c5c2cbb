// The data file on POSIX systems: a descriptor, pread() and fstat().
#include <dirent.h>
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

int OverwriteInPlace(const std::string& utf8Path, const char* bytes, std::size_t size) {
    // Opened without O_TRUNC: the old contents stay until the new ones have their room.
    const int fd = ::open(utf8Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat opened {};
    int error = fstat(fd, &opened) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(opened.st_mode)) error = EINVAL;
    if (error == 0 && static_cast<std::uint64_t>(opened.st_size) < size) {
        error = posix_fallocate(fd, 0, static_cast<off_t>(size));
    }
    for (std::size_t done = 0; error == 0 && done < size;) {
        const ssize_t written = pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
        if (written < 0 && errno != EINTR) error = errno;
        if (written > 0) done += static_cast<std::size_t>(written);
    }
    if (error == 0 && ftruncate(fd, static_cast<off_t>(size)) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

bool SyncToDisk(const std::string& utf8Path) {
    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    ::close(fd);
    return synced;
}

namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool IsUtf8(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned lead = *p++;
        if (lead < 0x80) continue;
        int more = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        for (int i = 0; i < more; ++i, ++p) {
            if (p == end || *p < low || *p > high) return false;
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> NamesNotInUtf8(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!IsUtf8(name)) names.push_back(std::move(name));
    }
    closedir(dir);
    return names;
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
