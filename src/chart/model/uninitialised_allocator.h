#pragma once
// An allocator that leaves the elements a resize adds uninitialised, for the columns of a
// series: whoever resizes a column writes every element, so clearing it first would only
// touch its memory twice. (No huge pages here: they made filling a new series slower, once as
// huge-page faults waited for the kernel to compact memory, later as freed huge blocks had to
// come back from a virtual machine's host.)

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace morvik::chart {

template <class T>
struct UninitialisedAllocator {
    using value_type = T;
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* p = std::malloc(n * sizeof(T));
        if (p == nullptr && n > 0) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // Default initialisation: for plain values, nothing.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const UninitialisedAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace morvik::chart
