// TCColumn: one column of the column browse: heading, a get/set block on its value, picture,
// colours, alignment, width in pixels, bitmap and edit switches. Saved and loaded in the
// library's object save format (objsave.h) over aProperties and aEvents.
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/lib/picture.h"
#include "runtime/lib/strings.h"
#include "source/base/objsave.h"
#include "runtime/lib/values.h"
#include "source/base/prelude.h"
#include "source/browses/wbrowsedata.h"
#include "source/winapi/gdi.h"
#include "source/browses/browses.h"
#include "runtime/lib/valuetext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/browses/tccolumn.h"
#include "source/base/classmake.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tccolumn_local {

using C = CColumnData;

using rt::lib::call;

// Gives the text whose length New measures when the column has no picture.
std::string textOf(const Value& v) {
    if (v.isString()) return v.str();
    Value t = Value::string(rt::lib::valueAsChar(v));
    return t.isString() ? t.str() : std::string();
}

int64_t widthOfBs(size_t n) {
    // A null window means the screen's device context. The default GUI font is measured because
    // the column does not know its browse, nor the browse's font, at this point.
    gdi::WindowContext dc(nullptr);
    gdi::Selection keep(dc, GetStockObject(DEFAULT_GUI_FONT));
    std::wstring bs(n, L'B');
    SIZE size{};
    GetTextExtentPoint32W(dc, bs.c_str(), static_cast<int>(bs.size()), &size);
    return size.cx;
}

int64_t alignmentOf(const Value& v) {
    if (v.isNumber()) {
        // Numbers outside 0 to 2 become 0, which is left.
        int64_t n = v.asInt64();
        return n >= 0 && n <= 2 ? n : 0;
    }
    if (!v.isString() || v.str().empty()) return 0;
    // Any part of a name will do, in upper or lower case, and the first name that contains it
    // wins: "cen" gives 1 and "rig" gives 2. Text that fits none gives 0.
    std::string t = rt::lib::upperCased(v.str());
    static const char* const kNames[] = {"LEFT", "CENTER", "RIGHT"};
    for (int i = 0; i < 3; ++i)
        if (std::string(kNames[i]).find(t) != std::string::npos) return i;
    return 0;
}

// The value is copied into the block and the arguments are ignored, so the row and column passed
// while painting make no difference.
Value constantBlock(Value v) {
    return rt::nativeBlock([v](Frame&) { return v; }, "bClr");
}

bool emptyValue(const Value& v) { return rt::lib::isEmpty(v); }

// New(cHeading, bData, cPicture, bClrFore, bClrBack, cAlign, nWidth, lBitmap, lEdit, cMsg, bValid,
//     cError, lNoLite, cOrder)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const Value heading = f.arg(1).isString() ? f.arg(1) : Value::string("");
    // Without a block the column gets one that returns nil, so code that evaluates bData needs no
    // test for a missing block.
    const Value data = f.arg(2).deref().isBlock() ? f.arg(2) : rt::nativeBlock([](Frame&) { return Value(); }, "bData");
    const bool bitmap = f.arg(8).asLogical();
    setData(s, C::cHeading, heading);
    setData(s, C::bData, data);
    setData(s, C::cPicture, f.arg(3));
    setData(s, C::lBitMap, flag(bitmap));
    setData(s, C::lEdit, flag(f.arg(9).asLogical()));
    setData(s, C::lNoLite, flag(f.arg(13).asLogical()));
    setData(s, C::cOrder, f.arg(14).isString() ? f.arg(14) : Value::string(""));
    // The default accepts any value, so a column without a check can still be edited.
    setData(s, C::bValid, f.arg(11).deref().isBlock() ? f.arg(11) : rt::nativeBlock([](Frame&) { return flag(true); }, "bValid"));
    setData(s, C::cError, f.arg(12));
    setData(s, C::cMsg, Value::string(f.arg(10).isString() ? f.arg(10).str() + ",   press Esc to cancel" : "Press Esc to cancel"));
    // Stored as a number from 0 to 2, whichever way it was given.
    setData(s, C::nAlign, num(alignmentOf(f.arg(6).isNil() ? Value::string("LEFT") : f.arg(6))));
    if (f.arg(7).isNumber()) {
        // Dialog units scaled by a fraction: a base width under 8 must not make every column 0.
        const double scale = static_cast<double>(LOWORD(GetDialogBaseUnits())) / 8.0;
        // With a base width of 6 the scale is 0.75 and a width of 40 becomes 30 pixels. Fractions
        // of a pixel are cut off.
        setData(s, C::nWidth, num(static_cast<int64_t>(f.arg(7).asDouble() * scale)));
    } else if (bitmap) {
        setData(s, C::nWidth, num(16));
    } else {
        // With no width given, the data block runs once here, so its source must be usable when
        // the column is made, and that row's value decides the width.
        const Value value = rt::runtime().evalBlock(data, {});
        const std::string shown = f.arg(3).isString() ? rt::picture::transform(value, f.arg(3).str()) : textOf(value);
        // The longer of heading and value counts, plus one: a heading of 4 and a value of 10
        // characters measure 11 letters. If they come to 88 pixels, the factor 0.67 makes the
        // column 58 wide.
        const size_t longest = std::max(heading.str().size(), shown.size()) + 1;
        setData(s, C::nWidth, num(static_cast<int64_t>(0.67 * static_cast<double>(widthOfBs(longest)))));
    }
    if (f.arg(4).deref().isBlock()) {
        const Value fore = rt::runtime().evalBlock(f.arg(4), {});
        // A colour given as text supplies both colours. They are worked out once and fixed, and
        // the background argument is then not looked at.
        if (fore.isString()) {
            setData(s, C::bClrFore, constantBlock(Value::integer(foreColourOf(fore.str()))));
            setData(s, C::bClrBack, constantBlock(Value::integer(backColourOf(fore.str()))));
        } else {
            // Otherwise the block itself is kept, so it is evaluated again for the cells it
            // colours. One whose first result is empty is not stored, and painting falls back to
            // the window's colour.
            if (!emptyValue(fore)) setData(s, C::bClrFore, f.arg(4));
            // The background block is considered just when a foreground block was given, since
            // this stands inside that test.
            if (f.arg(5).deref().isBlock() && !emptyValue(rt::runtime().evalBlock(f.arg(5), {}))) setData(s, C::bClrBack, f.arg(5));
        }
    }
    return s;
}

Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TCCOLUMN:SAVE"); }

Value mLoad(Frame& f) {
    // Anything but text leaves the column as it is. The object comes back either way, so the call
    // can be chained.
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return f.self();
}

Value mSaveToText(Frame&) { return Value::string(""); }

}  // namespace tccolumn_local
}  // namespace

void registerTCColumn() {
    using namespace tccolumn_local;
    rt::ClassBuilder b("TCColumn");
    b.dataList<CColumnData>();
    // These three names are what Save writes and Load reads back as properties, so blocks such as
    // bData have to be set again after a Load.
    b.classData("aProperties", "Array",
                Value::array({Value::string("cHeading"), Value::string("cPicture"), Value::string("nWidth")}));
    b.classData("aEvents", "Array", Value::array({Value::string("OnEdit")}));
    b.method("New", mNew).method("Save", mSave).method("Load", mLoad).method("SaveToText", mSaveToText);
    b.method("End", nothing);
    b.build();
}

}  // namespace win

namespace win {

// Gives a bare object on which New has not run, so its blocks and width are not set yet. The class
// must be registered first.
rt::Value newTCColumn() { return rt::newObject(rt::runtime().classes.find("TCColumn")); }

rt::Value tccolumn::make(NewArgs newArgs) { return newObjectOf("TCColumn", newArgs); }

}  // namespace win
