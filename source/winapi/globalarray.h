// Growable arrays of fixed-size elements in one movable, zero-filled global memory block,
// addressed by 1-based positions (the palette list keeps its entries in one).
//
// The block starts with an 8-byte header of 16-bit fields, then the elements:
//   offset 0  bytes of element data the block holds (the block is 8 bytes larger)
//   offset 2  growth step, in elements
//   offset 4  element count
//   offset 6  element size in bytes
// Every size and count is 16-bit: an array whose data would pass 65,535 bytes (or whose count
// would pass 65,535) is refused rather than wrapped.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace win {

struct GlobalArrayHeader {
    uint16_t dataBytes;
    uint16_t step;
    uint16_t count;
    uint16_t elemSize;
};
static_assert(sizeof(GlobalArrayHeader) == 8);

// A new array of nCount zero elements (an element size of 0 counts as 2); null when refused.
HGLOBAL globalArrayNew(size_t elemSize, size_t count);
// Appends a copy of the element; its 1-based position, 0 when the array cannot grow.
size_t globalArrayAdd(HGLOBAL array, const void* element);
// Copies the element into / out of position pos; a position of 0 or past the count does nothing.
void globalArrayPut(HGLOBAL array, size_t pos, const void* element);
void globalArrayGet(HGLOBAL array, size_t pos, void* out);
// Walks from position start (the first when 0) to the end, or over at most `count` elements when
// count is not 0 and that many remain; the 1-based position of the first element for which the
// callback answers non-zero, else 0.
size_t globalArrayEval(HGLOBAL array, const std::function<int(void*)>& callback, size_t start, size_t count);
// The array's header (zeros for a null block).
GlobalArrayHeader globalArrayHeader(HGLOBAL array);

}  // namespace win
