// TSBrowse's SetColor(aSlots, aColors, nCol): colours by slot number (1 text, 2 pane, 3-4 header,
// 5-6 focus, 7-8 editor, 9-10 footer, 11-12 selection, 13-14 order, 15 the grid lines) for
// every column and the grid's defaults for new ones, or for one column. Two plain colours are
// the control's own pair, as any window's SetColor takes them.
#include <windows.h>

#include <array>
#include <vector>

#include "grid/tsbrowse.h"
#include "source/core/tcontroldata.h"

namespace win {

namespace {
namespace tsbrowse_colours_local {

using namespace grid;
using C = SColumnData;

constexpr int kSlotCount = 15;
constexpr std::array<C, 14> kColumnSlots = {C::nClrFore,     C::nClrBack,     C::nClrHeadFore, C::nClrHeadBack, C::nClrFocuFore,
                                            C::nClrFocuBack, C::nClrEditFore, C::nClrEditBack, C::nClrFootFore, C::nClrFootBack,
                                            C::nClrSeleFore, C::nClrSeleBack, C::nClrOrdeFore, C::nClrOrdeBack};
constexpr std::array<D, 12> kGridSlots = {D::nClrHeadFore, D::nClrHeadBack, D::nClrFocuFore, D::nClrFocuBack,
                                          D::nClrEditFore, D::nClrEditBack, D::nClrFootFore, D::nClrFootBack,
                                          D::nClrSeleFore, D::nClrSeleBack, D::nClrOrdeFore, D::nClrOrdeBack};

// The grid's default for new columns of slot n (1..14).
void setGridSlot(const Value& s, int64_t n, const Value& colour) {
    if (n == 1) setData(s, WindowData::nClrText, colour);
    else if (n == 2) setData(s, WindowData::nClrPane, colour);
    else put(s, kGridSlots[static_cast<size_t>(n - 3)], colour);
}

Value mSetColor(Frame& f) {
    const Value& s = f.self();
    const Value given = f.arg(1), colours = f.arg(2);
    const int64_t only = rt::lib::intOr(f, 3, 0);
    const int64_t count = columnCount(s);
    if (count == 0 && only > 0) return Value();
    // The control's own pair: two plain colours (or a colour text) for the whole grid.
    // Anything but a list of colours (also no argument at all, as the grid's creation sends it,
    // which makes the grid's brush) is that pair.
    if (only == 0 && !colours.isArray())
        return sel::SetColor.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    std::vector<int64_t> slots;
    if (const rt::ArrayData* a = given.arr()) {
        for (const Value& v : a->items) slots.push_back(v.asInt64());
    } else if (given.isNumber()) {
        slots.push_back(given.asInt64());
    } else {
        for (int64_t n = 1; n <= kSlotCount; ++n) slots.push_back(n);
    }
    const rt::ArrayData* values = colours.arr();
    if (!values) return num(0);
    auto colourAt = [&](size_t i) { return i < values->size() ? values->items[i] : Value(); };
    // Without columns the grid's brush is made of the second colour, once.
    if (count == 0 && !getData(s, WindowData::oBrush).isObject() && colourAt(1).isNumber())
        sel::SetColor.sendSuper(s, f.methodClass, std::vector<Value>{getData(s, WindowData::nClrText), colourAt(1)});
    // Slots 1 and 2 given as plain colours for the whole grid are the control's pair too.
    if (only == 0 && slots.size() >= 2 && slots[0] == 1 && slots[1] == 2 && colourAt(0).isNumber() && colourAt(1).isNumber())
        sel::SetColor.sendSuper(s, f.methodClass, std::vector<Value>{colourAt(0), colourAt(1)});
    for (size_t i = 0; i < slots.size(); ++i) {
        const int64_t n = slots[i];
        const Value colour = colourAt(i);
        if (n >= 1 && n <= 14) {
            for (int64_t c = 1; c <= count; ++c)
                if (only == 0 || only == c) setData(column(s, c), kColumnSlots[static_cast<size_t>(n - 1)], colour);
            if (only == 0) setGridSlot(s, n, colour);
        } else {
            put(s, D::nClrLine, colour);
        }
    }
    refresh(s, true);
    return num(0);
}

}  // namespace tsbrowse_colours_local
}  // namespace

void addSBrowseColourMethods(rt::ClassBuilder& b) { b.method("SetColor", tsbrowse_colours_local::mSetColor); }

}  // namespace win
