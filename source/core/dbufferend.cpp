// DBUFFEREND: ends a paint's double buffering on the context the paint ends with.
#include "source/base/prelude.h"
#include "source/core/core.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {

// DBUFFEREND(hDC, aDisp): hDC becomes the third element of aDisp before the buffering's end
// (LXDISPEND) copies the memory context onto it.
Value fnDBufferEnd(Frame& f) {
    rt::ArrayData* disp = f.arg(2).arr();
    if (!disp) return Value();
    if (disp->size() < 3) disp->items.resize(3);
    disp->items[2] = f.arg(1);
    return endBufferedPaint(f.arg(2));
}

}  // namespace

void registerDBufferEnd() { rt::runtime().symbols.defineLibrary("DBUFFEREND", fnDBufferEnd); }

}  // namespace win
