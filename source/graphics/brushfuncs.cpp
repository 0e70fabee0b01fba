// LXBRUSHES(n): a new bitmap of the library's built-in pattern n (1 to 4), tracked as "BMP";
// 0 for any other n.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/patterns.h"
#include "source/graphics/graphics.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {

Value fnLxBrushes(Frame& f) {
    int64_t n = f.arg(1).asInt64();
    if (n < 1 || n > 4) return num(0);
    return handleValue(newPatternBitmap(static_cast<int>(n)));
}

}  // namespace

HBITMAP newPatternBitmap(int n) {
    if (n < 1 || n > 4) return nullptr;
    HBITMAP h = patternBitmap(n);
    trackResource(reinterpret_cast<uint64_t>(h), "BMP");
    return h;
}

void registerBrushFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"LXBRUSHES", fnLxBrushes}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
