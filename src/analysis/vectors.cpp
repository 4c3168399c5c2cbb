#include "analysis/vectors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "analysis/platform.h"

namespace morvik {

namespace {

using platform::PageSize;

// Rounds up to whole pages; 0 when the result would not fit in size_t.
std::size_t RoundUpToPages(std::size_t bytes) {
    const std::size_t page = PageSize();
    if (bytes > std::numeric_limits<std::size_t>::max() - (page - 1)) return 0;
    return (bytes + page - 1) / page * page;
}

}  // namespace

TVectors::~TVectors() {
    Clear();
}

TVectors::TVectors(TVectors&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacityBytes_(std::exchange(other.capacityBytes_, 0)) {}

TVectors& TVectors::operator=(TVectors&& other) noexcept {
    if (this != &other) {
        Clear();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacityBytes_ = std::exchange(other.capacityBytes_, 0);
    }
    return *this;
}

void TVectors::Clear() {
    platform::FreeBlock(data_, capacityBytes_);
    data_ = nullptr;
    size_ = 0;
    capacityBytes_ = 0;
}

bool TVectors::TryAllocate(std::size_t n) {
    Clear();
    if (n == 0) return true;
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(DataVector)) return false;
    const std::size_t bytes = RoundUpToPages(n * sizeof(DataVector));
    if (bytes == 0) return false;
    void* p = platform::AllocateBlock(bytes);
    if (p == nullptr) return false;
    data_ = static_cast<DataVector*>(p);
    size_ = n;
    capacityBytes_ = bytes;
    return true;
}

// Takes bytes (more than now) for the array: on Linux in place or by moving page tables,
// which costs no copy. Returns the new address or nullptr.
void* TVectors::TryGrow(std::size_t bytes) {
    return platform::GrowBlock(data_, capacityBytes_, bytes, size_ * sizeof(DataVector));
}

// Grows by a quarter: the reserve stays well below half the stored size, and growing in place
// or by moving page tables costs no copy, so small steps are cheap. When that much is not
// available, settles for less, down to a single page.
// The array asks for no huge pages. Each needs a free 2 MiB block, and a virtual machine's host
// may have taken such blocks back; handing them over again cost a ten-million-line reading
// more than faulting in all its small pages.
bool TVectors::TryAppendGrowing(DataVector v) {
    const std::size_t page = PageSize();
    std::size_t extra = std::max(RoundUpToPages(capacityBytes_ / 4), page);
    void* grown = nullptr;
    for (; grown == nullptr && extra >= page; extra = extra / 2 / page * page) {
        if (capacityBytes_ > std::numeric_limits<std::size_t>::max() - extra) continue;
        const std::size_t bytes = capacityBytes_ + extra;
        grown = TryGrow(bytes);
        if (grown != nullptr) capacityBytes_ = bytes;
    }
    if (grown == nullptr) return false;
    data_ = static_cast<DataVector*>(grown);
    data_[size_++] = v;
    return true;
}

// other's vectors (on Linux its pages) go to the first page boundary behind this array's vectors;
// the gap before them, less than a page, is then closed by moving the vectors down within the
// pages.
bool TVectors::TryAppendAll(TVectors& other) {
    if (other.size_ == 0) {
        other.Clear();
        return true;
    }
    if (size_ == 0) {
        *this = std::move(other);
        return true;
    }
    const std::size_t usedBytes = size_ * sizeof(DataVector);
    const std::size_t otherStart = RoundUpToPages(usedBytes);
    if (otherStart == 0 ||
        other.capacityBytes_ > std::numeric_limits<std::size_t>::max() - otherStart) {
        return false;
    }
    const std::size_t bytes = otherStart + other.capacityBytes_;
    if (bytes > capacityBytes_) {
        void* grown = TryGrow(bytes);
        if (grown == nullptr) return false;
        data_ = static_cast<DataVector*>(grown);
        capacityBytes_ = bytes;
    }
    char* const base = reinterpret_cast<char*>(data_);
    const std::size_t otherBytes = other.size_ * sizeof(DataVector);
    if (!platform::MoveBlockInto(other.data_, other.capacityBytes_, otherBytes,
                                 base + otherStart)) {
        return false;
    }
    if (otherStart != usedBytes) std::memmove(base + usedBytes, base + otherStart, otherBytes);
    size_ += other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacityBytes_ = 0;
    return true;
}

}  // namespace morvik
