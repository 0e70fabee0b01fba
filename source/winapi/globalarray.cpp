// Growable arrays in global memory: the header, the resize rule and the element copies.
#include "source/winapi/globalarray.h"

#include <cstring>

namespace win {

namespace {

constexpr size_t kMax16 = 65535;

// The block locked for the life of the object.
class Locked {
public:
    explicit Locked(HGLOBAL h) : h_(h), p_(h ? static_cast<unsigned char*>(GlobalLock(h)) : nullptr) {}
    ~Locked() {
        if (p_) GlobalUnlock(h_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    explicit operator bool() const { return p_ != nullptr; }
    GlobalArrayHeader& header() const { return *reinterpret_cast<GlobalArrayHeader*>(p_); }
    // Positions count from 1, so position 1 lies right behind the 8-byte header.
    unsigned char* element(size_t pos) const { return p_ + sizeof(GlobalArrayHeader) + (pos - 1) * header().elemSize; }

private:
    HGLOBAL h_;
    unsigned char* p_;
};

// Smaller elements grow in larger steps: size 2 gives 64, size 32 gives 4, size 100 gives 5, and
// above 128 it is 2. The size must not be 0, which globalArrayNew sees to by turning 0 into 2.
size_t growthStep(size_t size) {
    size_t step = size <= 32 ? 128 / size : size <= 128 ? 512 / size : 0;
    return step < 2 ? 2 : step;
}

// Resizes to n elements: the data area becomes size × (n + n mod step) bytes. False, the array
// unchanged, when that passes the 16-bit limit or the block cannot be reallocated.
bool resize(HGLOBAL array, size_t n) {
    GlobalArrayHeader h = globalArrayHeader(array);
    if (!h.elemSize || !h.step || n > kMax16) return false;
    // For size 4 and step 32, 33 elements reserve 34 (136 bytes), 63 reserve 94 (376) and 64
    // reserve exactly 64 (256). The area can therefore shrink as the count rises, but it never
    // holds fewer than n elements.
    size_t bytes = h.elemSize * (n + n % h.step);
    if (bytes > kMax16) return false;
    if (bytes != h.dataBytes) {
        if (GlobalReAlloc(array, sizeof(GlobalArrayHeader) + bytes, GMEM_MOVEABLE | GMEM_ZEROINIT) != array) return false;
        // Locked only after the reallocation, which may have moved the block; a pointer taken
        // earlier would be stale.
        Locked block(array);
        if (!block) return false;
        if (bytes > h.dataBytes)   // zero-filled by the system; made sure of here
            std::memset(block.element(1) + h.dataBytes, 0, bytes - h.dataBytes);
        block.header().dataBytes = static_cast<uint16_t>(bytes);
    }
    Locked block(array);
    if (!block) return false;
    block.header().count = static_cast<uint16_t>(n);
    return true;
}

}  // namespace

GlobalArrayHeader globalArrayHeader(HGLOBAL array) {
    // The header is returned as a copy, so it stays readable after the unlock, and resize can
    // reallocate without holding a lock.
    Locked block(array);
    return block ? block.header() : GlobalArrayHeader{};
}

HGLOBAL globalArrayNew(size_t elemSize, size_t count) {
    if (elemSize == 0) elemSize = 2;
    size_t step = growthStep(elemSize);
    // Room for at least one step is reserved: size 4 with count 10 gets 128 bytes rather than 40,
    // with count 50 it gets 200.
    size_t bytes = elemSize * step > elemSize * count ? elemSize * step : elemSize * count;
    if (elemSize > kMax16 || count > kMax16 || bytes > kMax16) return nullptr;
    HGLOBAL array = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(GlobalArrayHeader) + bytes);
    Locked block(array);
    if (!block) {
        if (array) GlobalFree(array);
        return nullptr;
    }
    block.header() = {static_cast<uint16_t>(bytes), static_cast<uint16_t>(step), static_cast<uint16_t>(count),
                      static_cast<uint16_t>(elemSize)};
    return array;
}

size_t globalArrayAdd(HGLOBAL array, const void* element) {
    // The sum is wider than 16 bits, so a full count of 65,535 gives 65,536, which resize refuses,
    // instead of wrapping to 0.
    size_t pos = globalArrayHeader(array).count + 1u;
    if (!resize(array, pos)) return 0;
    // The count must already include pos, or globalArrayPut would ignore it.
    globalArrayPut(array, pos, element);
    return pos;
}

void globalArrayPut(HGLOBAL array, size_t pos, const void* element) {
    Locked block(array);
    if (!block || pos == 0 || pos > block.header().count || !element) return;
    std::memcpy(block.element(pos), element, block.header().elemSize);
}

void globalArrayGet(HGLOBAL array, size_t pos, void* out) {
    Locked block(array);
    if (!block || pos == 0 || pos > block.header().count || !out) return;
    std::memcpy(out, block.element(pos), block.header().elemSize);
}

// The block stays locked during the walk and the callback gets the element itself, so what it
// writes there is kept.
size_t globalArrayEval(HGLOBAL array, const std::function<int(void*)>& callback, size_t start, size_t count) {
    Locked block(array);
    if (!block || !callback) return 0;
    size_t total = block.header().count;
    if (start == 0) start = 1;
    if (start > total) return 0;
    size_t end = total;
    // With 10 elements and start 8, a count of 2 ends at 9, while a count of 5 exceeds the 3 that
    // remain and the walk runs to 10.
    if (count != 0 && total - start + 1 >= count) end = start + count - 1;
    for (size_t pos = start; pos <= end; ++pos)
        if (callback(block.element(pos)) != 0) return pos;
    return 0;
}

}  // namespace win
