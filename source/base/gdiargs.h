// Arguments of the painting functions callable by name: numbers as ints and colours, handles,
// and rectangles, which travel as arrays {top, left, bottom, right}.
#pragma once

#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/frame.h"
#include "runtime/value.h"
#include "source/handles.h"

namespace win::args {

inline int intArg(const rt::Frame& f, int i) { return static_cast<int>(f.arg(i).asInt64()); }
// An integer argument, 0 when it is missing or not a number.
inline int arg(const rt::Frame& f, int i) { return static_cast<int>(rt::lib::intOr(f, i, 0)); }
inline COLORREF colourArg(const rt::Frame& f, int i) { return static_cast<COLORREF>(f.arg(i).asInt64()); }
// A colour argument, `fallback` when it is missing or no number.
inline COLORREF colourOr(const rt::Frame& f, int i, COLORREF fallback) {
    return f.arg(i).isNumber() ? colourArg(f, i) : fallback;
}
// A handle argument of the kind H (HDC, HFONT, HPEN, HBITMAP, HMENU, ...).
template <class H>
H handleArg(const rt::Frame& f, int i) {
    return toHandle<H>(f.arg(i));
}
inline HDC dcArg(const rt::Frame& f, int i) { return handleArg<HDC>(f, i); }
// A native structure (DRAWITEMSTRUCT, MEASUREITEMSTRUCT) passed as a 64-bit pointer number.
template <class T>
T* structArg(const rt::Frame& f, int i) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(f.arg(i).asHandle()));
}

// An array {top, left, bottom, right} (missing items 0); false when the value is no array.
inline bool rectFromArray(const rt::Value& v, RECT& r) {
    const rt::ArrayData* a = v.arr();
    if (!a) return false;
    auto at = [&](size_t i) { return i < a->size() ? static_cast<LONG>(a->items[i].asInt64()) : 0; };
    r = RECT{at(1), at(0), at(3), at(2)};
    return true;
}

// Four numbers nTop, nLeft, nBottom, nRight from argument `first` on.
inline RECT rectArgs(const rt::Frame& f, int first) {
    return RECT{intArg(f, first + 1), intArg(f, first), intArg(f, first + 3), intArg(f, first + 2)};
}

inline rt::Value rectArray(const RECT& r) {
    return rt::Value::array({rt::Value::integer(r.top), rt::Value::integer(r.left), rt::Value::integer(r.bottom),
                             rt::Value::integer(r.right)});
}

inline rt::Value pairArray(LONG a, LONG b) { return rt::Value::array({rt::Value::integer(a), rt::Value::integer(b)}); }

}  // namespace win::args
