// TSColumn: one column of the data grid: where its value comes from (bData), how it is shown
// and edited, which index order it stands for, and its save string (Save/Load, the library's
// object format over aProperties and aEvents).
#include <windows.h>

#include <array>
#include <cmath>
#include <string>

#include "grid/gridbase.h"
#include "grid/griddata.h"
#include "grid/gridlib.h"
#include "runtime/classes.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/uitext.h"
#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "runtime/lib/valuetext.h"

namespace win {

namespace {
namespace tscolumn_local {

using C = SColumnData;
using G = SBrowseData;

// The order matters: entry i receives element i of aColors in mNew, and both tables in slotDefault
// follow the same order, so a colour added or moved here must be added or moved there too.
constexpr std::array<C, 14> kSlots = {C::nClrFore,     C::nClrBack,     C::nClrHeadFore, C::nClrHeadBack, C::nClrFocuFore,
                                      C::nClrFocuBack, C::nClrEditFore, C::nClrEditBack, C::nClrFootFore, C::nClrFootBack,
                                      C::nClrSeleFore, C::nClrSeleBack, C::nClrOrdeFore, C::nClrOrdeBack};

// The default of each slot: the grid's colour, or the system's without a grid.
Value slotDefault(const Value& grid, size_t i) {
    if (grid.isObject()) {
        if (i == 0) return getData(grid, WindowData::nClrText);
        if (i == 1) return getData(grid, WindowData::nClrPane);
        // The first two slots come from plain window fields, so this table starts at the third
        // one, hence i - 2: slot 4, nClrFocuFore, reads gridSlots[2]. i must stay below
        // kSlots.size().
        constexpr G gridSlots[] = {G::nClrHeadFore, G::nClrHeadBack, G::nClrFocuFore, G::nClrFocuBack,
                                   G::nClrEditFore, G::nClrEditBack, G::nClrFootFore, G::nClrFootBack,
                                   G::nClrSeleFore, G::nClrSeleBack, G::nClrOrdeFore, G::nClrOrdeBack};
        return getData(grid, gridSlots[i - 2]);
    }
    // The two -1 entries only keep the places of slots 10 and 11, which return literals before the
    // table is read, so GetSysColor never gets a -1.
    constexpr int sys[] = {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_BTNTEXT,       COLOR_BTNFACE, COLOR_HIGHLIGHTTEXT,
                           COLOR_HIGHLIGHT,  COLOR_WINDOWTEXT, COLOR_WINDOW,    COLOR_BTNTEXT, COLOR_BTNFACE,
                           -1,               -1,           COLOR_BTNTEXT,       COLOR_BTNFACE};
    if (i == 10) return num(12632256);
    if (i == 11) return num(8421504);
    return num(GetSysColor(sys[i]));
}

// An alignment: a number or block as given; a text looked up (a prefix matches) in LEFT,
// CENTER, RIGHT, VERT as its position - 1, else 0.
Value alignmentOf(const Value& v) {
    // A block passes through unevaluated. Nil and other types fall to the next line and become 0.
    if (v.isNumber() || v.deref().isBlock()) return v;
    if (!v.isString() || v.str().empty()) return num(0);
    std::string up = rt::upperName(v.str());
    constexpr const char* names[] = {"LEFT", "CENTER", "RIGHT", "VERT"};
    // The names have different first letters, so one letter is enough: "R" gives 2. A word that is
    // no prefix, such as "CENTRE", gives 0.
    for (int i = 0; i < 4; ++i)
        if (std::string_view(names[i]).starts_with(up)) return num(i);
    return num(0);
}

// Reads a flag given as a logical or as text. Unlike in alignmentOf, the whole word must match:
// "YES" is true, "Y" is false, and so is a value that is neither logical nor string.
bool lookOf(const Value& v) {
    if (v.isLogical()) return v.asLogical();
    if (!v.isString()) return false;
    std::string up = rt::upperName(v.str());
    return up == "T" || up == ".T." || up == "SI" || up == "YES";
}

// Counts from 0 and yields nil when the list is no array or is too short, which is how mNew
// recognises an omitted entry.
Value element(const Value& list, size_t i) {
    const rt::ArrayData* a = list.arr();
    return a && i < a->size() ? a->items[i] : Value();
}

// The text the column shows for its value (through the picture when it has one).
std::string valueText(const Value& value, const Value& picture) {
    if (picture.isString() && !picture.str().empty())
        return rt::picture::transform(value, picture.str());
    return rt::lib::valueAsChar(value);
}

// Measures n capital Bs. No font is selected first, so the result is in the context's own font,
// not in one belonging to the column.
int64_t defaultFontWidthOfBs(size_t n) {
    gdi::WindowContext dc(nullptr);
    std::wstring bs(n, L'B');
    SIZE sz{};
    GetTextExtentPoint32W(dc, bs.c_str(), static_cast<int>(bs.size()), &sz);
    return sz.cx;
}

// Reads the heading, picture, heading alignment and bitmap flag from s, so these must be stored
// before the call. value is the single sample mNew evaluated, so the width fits that text, not
// longer ones in other rows.
int64_t defaultWidth(const Value& s, const Value& grid, const Value& value) {
    Value heading = getData(s, C::cHeading);
    size_t headLen = heading.isString() ? heading.str().size() : 0;
    size_t textLen = valueText(value, getData(s, C::cPicture)).size();
    if (grid.isObject()) {
        // Heading alignment 3 is VERT, where the heading counts as two characters however long it
        // is. A 4-character heading, a 10-character text and an average width of 7 give 7 * 10 *
        // 1.3 = 91.
        size_t chars = std::max(getData(s, C::nHAlign).asInt64() == 3 ? size_t{2} : headLen, textLen);
        return std::lround(static_cast<double>(grid::fontMetrics(getData(grid, WindowData::oFont)).average * chars) * 1.3);
    }
    if (getData(s, C::lBitMap).asLogical()) return 16;
    // Measures one B more than the longer text, then scales and truncates: 50 measured pixels give
    // 33.
    return static_cast<int64_t>(0.67 * static_cast<double>(defaultFontWidthOfBs(std::max(headLen, textLen) + 1)));
}

// New(cHeading, bData, cPicture, aColors, aAlign, nWidth, lBitMap, lEdit, bValid, lNoLite,
//     cOrder, cFooting, bPrevEdit, bPostEdit, nEditMove, lFixLite, a3DLook, bWhen, oBrw,
//     lSpinner, bUp, bDown, bMin, bMax, lAppend, cMsg)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value grid = f.arg(19);
    setData(s, C::cHeading, rt::lib::valueOr(f, 1, Value::string("")));
    // When bData is no block, one returning nil takes its place, so there is something to evaluate
    // below.
    Value data = f.arg(2).deref().isBlock() ? f.arg(2) : rt::nativeBlock([](Frame&) { return Value(); }, "bData");
    // The block runs during construction, so whatever it reads must be available by now. An array
    // result means { data block, list }: the first element replaces bData and is evaluated for the
    // sample value, the second becomes aList.
    Value value = rt::runtime().evalBlock(data, {});
    if (value.isArray()) {
        data = element(value, 0);
        setData(s, C::aList, element(value, 1));
        value = rt::runtime().evalBlock(data, {});
    }
    setData(s, C::bData, data);
    setData(s, C::cPicture, f.arg(3));
    setData(s, C::lBitMap, flag(f.arg(7).asLogical()));
    setData(s, C::lEdit, flag(f.arg(8).asLogical()));
    setData(s, C::bValid, f.arg(9).deref().isBlock() ? f.arg(9) : rt::nativeBlock([](Frame&) { return flag(true); }, "bValid"));
    setData(s, C::lNoLite, flag(f.arg(10).asLogical()));
    setData(s, C::lNoHiLite, flag(f.arg(10).asLogical()));
    setData(s, C::cOrder, rt::lib::valueOr(f, 11, Value::string("")));
    setData(s, C::cFooting, f.arg(12));
    setData(s, C::bPrevEdit, f.arg(13));
    setData(s, C::bPostEdit, f.arg(14));
    setData(s, C::nEditMove, num(rt::lib::intOr(f, 15, 1)));
    setData(s, C::lFixLite, flag(f.arg(16).asLogical()));
    setData(s, C::bWhen, f.arg(18));
    setData(s, C::lSpinner, flag(f.arg(20).asLogical()));
    setData(s, C::bUp, f.arg(21));
    setData(s, C::bDown, f.arg(22));
    setData(s, C::bMin, f.arg(23));
    setData(s, C::bMax, f.arg(24));
    setData(s, C::lAppend, flag(rt::lib::boolOr(f, 25, true)));
    setData(s, C::cMsg, rt::lib::valueOr(f, 26, Value::string(rt::uiText<u8"Para cancelar la edición, presiona [Esc]">)));
    // An omitted heading or footing entry takes the cell's alignment: {"RIGHT"} gives 2, 2, 2 and
    // {"RIGHT", "CENTER"} gives 2, 1, 2.
    Value cell = alignmentOf(element(f.arg(5), 0));
    Value head = element(f.arg(5), 1), foot = element(f.arg(5), 2);
    setData(s, C::nAlign, cell);
    setData(s, C::nHAlign, head.isNil() ? cell : alignmentOf(head));
    setData(s, C::nFAlign, foot.isNil() ? cell : alignmentOf(foot));
    // Same fallback as for the alignments: only nil inherits the cell's look, so an explicit false
    // for the heading or footing is kept.
    bool look = lookOf(element(f.arg(17), 0));
    Value lookHead = element(f.arg(17), 1), lookFoot = element(f.arg(17), 2);
    setData(s, C::l3DLook, flag(look));
    setData(s, C::l3DLookHead, flag(lookHead.isNil() ? look : lookOf(lookHead)));
    setData(s, C::l3DLookFoot, flag(lookFoot.isNil() ? look : lookOf(lookFoot)));
    for (size_t i = 0; i < kSlots.size(); ++i) {
        // Only nil brings in the default, so a given 0 (black) is kept as a colour.
        Value given = element(f.arg(4), i);
        setData(s, kSlots[i], given.isNil() ? slotDefault(grid, i) : given);
    }
    if (grid.isObject()) {
        Value font = getData(grid, WindowData::oFont);
        for (C d : {C::oFont, C::oFontHead, C::oFontFoot}) setData(s, d, font);
    }
    // Must follow the storing of the fields defaultWidth reads. A numeric nWidth skips the
    // measuring.
    setData(s, C::nWidth, f.arg(6).isNumber() ? f.arg(6) : num(defaultWidth(s, grid, value)));
    setData(s, C::cError, Value::string(""));
    setData(s, C::aExport, Value::array());
    // These are copies of the system colours taken at construction.
    for (C d : {C::nClr3DLCell, C::nClr3DLHead, C::nClr3DLFoot}) setData(s, d, num(GetSysColor(COLOR_BTNHIGHLIGHT)));
    for (C d : {C::nClr3DSCell, C::nClr3DSHead, C::nClr3DSFoot}) setData(s, d, num(GetSysColor(COLOR_BTNSHADOW)));
    for (C d : {C::lIndexCol, C::lAdjBmp, C::lAdjBmpHead, C::lAdjBmpFoot}) setData(s, d, flag(false));
    return s;
}

Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TSCOLUMN:SAVE"); }

// Load(cData): the count and entries that follow the class name.
Value mLoad(Frame& f) {
    // An argument that is not a string leaves the column as it is, and the caller gets nil in both
    // cases.
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return Value();
}

}  // namespace tscolumn_local
}  // namespace

void registerTSColumn() {
    using namespace tscolumn_local;
    rt::ClassBuilder b("TSColumn");
    b.dataList<SColumnData>();
    std::vector<Value> props;
    // Colours, alignments and blocks are not in this list, so a further property meant for the
    // save string needs its name added here.
    for (const char* p : {"cHeading", "cPicture", "nWidth"}) props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props)).classData("aEvents", "Array", Value::array({Value::string("OnEdit")}));
    b.method("New", mNew).method("End", nothing).method("Save", mSave).method("Load", mLoad);
    b.build();
}

// Looks the class up by name, so registerTSColumn must have run before.
rt::Value newTSColumn() { return rt::newObject(rt::runtime().classes.find("TSColumn")); }

}  // namespace win
