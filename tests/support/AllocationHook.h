#pragma once
// Counts heap allocations by replacing the global allocation functions of the
// program that includes this header. Include it from exactly one file of a
// test or benchmark program. Under AddressSanitizer, which owns the allocation
// functions, nothing is replaced and kCountsAllocations is false.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace mp_test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;
#endif

inline std::size_t g_allocationCount = 0;

// Allocations made by this program so far.
inline std::size_t AllocationCount() {
    return g_allocationCount;
}

inline void* CountedAllocate(std::size_t size, std::size_t alignment) {
    ++g_allocationCount;
    size = size ? size : 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

} // namespace mp_test

#if !defined(__SANITIZE_ADDRESS__)
// Kept out of line: inlined, the compiler would pair these with malloc and free and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = mp_test::CountedAllocate(size, 0)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = mp_test::CountedAllocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t a) {
    return operator new(size, a);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return mp_test::CountedAllocate(size, 0);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return mp_test::CountedAllocate(size, 0);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
