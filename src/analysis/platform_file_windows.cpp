// The data file on Windows: a HANDLE from CreateFileW, positioned ReadFile() calls and the
// file's basic and standard information.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "analysis/device_names.h"
#include "analysis/platform_file.h"

namespace morvik::platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The UTF-16 form of a UTF-8 path; empty when the bytes are not UTF-8. Paths of MAX_PATH and
// more take the \\?\ form, which lifts that limit but is not normalised by the system, so it
// is made from the full path.
std::wstring WidePath(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), length);
    if (wide.size() < MAX_PATH || wide.starts_with(L"\\\\?\\")) return wide;
    const DWORD fullLength = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (fullLength == 0) return wide;
    std::wstring full(fullLength, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), fullLength, full.data(), nullptr));
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

FileTime TimeOf(const LARGE_INTEGER& t) {
    return {t.QuadPart, 0};
}

bool Stamp(HANDLE file, FileStamp& stamp, bool* regular = nullptr) {
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)) {
        return false;
    }
    if (regular != nullptr) {
        *regular = !standard.Directory && GetFileType(file) == FILE_TYPE_DISK;
    }
    stamp.Size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    stamp.Modified = TimeOf(basic.LastWriteTime);
    stamp.Changed = TimeOf(basic.ChangeTime);
    // A file deleted (or replaced by a rename) while open is pending deletion: its last link
    // is as good as gone.
    stamp.Links = standard.DeletePending ? 0 : standard.NumberOfLinks;
    return true;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& utf8Path) {
    if (utf8Path.empty()) return;
    const std::wstring path = WidePath(utf8Path);
    if (path.empty()) return;
    // Others may go on reading, writing, renaming and deleting the file, as on POSIX systems;
    // what they change is seen by the stamps. A device (CON, NUL, COM1, \\.\...) opens here
    // and is refused just below; a folder does not open without backup semantics.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    bool regular = false;
    open_ = Stamp(file, opened_, &regular) && regular;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ != -1) CloseHandle(AsHandle(handle_));
}

std::ptrdiff_t ReadOnlyFile::ReadAt(char* buffer, std::size_t bytes, std::uint64_t offset) const {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD wanted = static_cast<DWORD>(bytes < (DWORD{1} << 30) ? bytes : DWORD{1} << 30);
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), buffer, wanted, &got, &at)) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool ReadOnlyFile::StampNow(FileStamp& stamp) const {
    return Stamp(AsHandle(handle_), stamp);
}

SaveTargetCheck CheckSaveTarget(const std::string& utf8Path) {
    // A reserved name opens its device in every folder, whether a file of that name shows
    // there or not.
    if (NamesWindowsDevice(utf8Path)) return {SaveTarget::NotRegular, 0};
    const std::wstring path = WidePath(utf8Path);
    WIN32_FILE_ATTRIBUTE_DATA target{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &target)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || path.empty()) {
            return {SaveTarget::Absent, 0};
        }
        return {SaveTarget::NotWritable, EACCES};
    }
    if (target.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
        return {SaveTarget::NotRegular, 0};
    }
    if (target.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return {SaveTarget::NotWritable, EACCES};
    return {SaveTarget::Writable, 0};
}

void IgnoreFileSizeSignal() {}

// Given to CreateFileW as FILE_FLAG_SEQUENTIAL_SCAN already.
void ReadOnlyFile::AdviseSequentialReading() const {}

namespace {

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        default:
            return EIO;
    }
}

}  // namespace

int OverwriteInPlace(const std::string& utf8Path, const char* bytes, std::size_t size) {
    const std::wstring path = WidePath(utf8Path);
    if (path.empty()) return ENOENT;
    // Opened as it is: the old contents stay until the new ones have their room.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ErrnoOf(GetLastError());
    DWORD error = GetFileType(file) == FILE_TYPE_DISK ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    LARGE_INTEGER oldSize{};
    if (error == ERROR_SUCCESS && !GetFileSizeEx(file, &oldSize)) error = GetLastError();
    if (error == ERROR_SUCCESS && static_cast<std::uint64_t>(oldSize.QuadPart) < size) {
        FILE_ALLOCATION_INFO room{};
        room.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
        if (!SetFileInformationByHandle(file, FileAllocationInfo, &room, sizeof room))
            error = GetLastError();
    }
    for (std::size_t done = 0; error == ERROR_SUCCESS && done < size;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(done);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, &at)) error = GetLastError();
        done += written;
    }
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (error == ERROR_SUCCESS &&
        !SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end)) {
        error = GetLastError();
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) error = GetLastError();
    CloseHandle(file);
    return error == ERROR_SUCCESS ? 0 : ErrnoOf(error);
}

bool SyncToDisk(const std::string& utf8Path) {
    const std::wstring path = WidePath(utf8Path);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (path.empty() || file == INVALID_HANDLE_VALUE) return false;
    const bool synced = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return synced;
}

std::vector<std::string> NamesNotInUtf8(const std::string&) {
    return {};
}

}  // namespace morvik::platform
