// The program's operator new and delete on Windows: small blocks from the block pool, the rest
// from the C heap. Elsewhere the C library's allocator is fast enough and the defaults stay,
// but for the address sanitizer's: its operator new ends the process when memory is refused,
// whatever its options say, where a run must see std::bad_alloc and report "Memory low". There
// they are the sanitizer's malloc and free, which keep every check but that of mismatched
// new and delete forms.
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
#include <cstdlib>
#include <new>

namespace {

// A block of the C heap, the new-handler asked for room until it has none to give.
void* cHeapAllocate(std::size_t n) {
    for (;;) {
        if (void* p = std::malloc(n ? n : 1)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

}  // namespace
#endif

#ifdef _WIN32
#include "runtime/blockpool.h"

namespace bp = rt::blockpool;

void* operator new(std::size_t n) {
    if (void* p = bp::allocate(n)) return p;
    return cHeapAllocate(n);
}

void* operator new[](std::size_t n) { return ::operator new(n); }

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }

void operator delete(void* p) noexcept {
    if (bp::owns(p))
        bp::release(p);
    else
        std::free(p);
}

void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
#elif defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t n) { return cHeapAllocate(n); }

void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
