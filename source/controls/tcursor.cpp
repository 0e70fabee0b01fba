// TCursor: a mouse cursor that is predefined (a system cursor or one of the library's own,
// never destroyed), loaded from the resource library, or made from a bitmap.
#include <windows.h>

#include <cctype>
#include <string>

#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/base/resources.h"
#include "source/controls/tbitmapdata.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/controls/tcursordata.h"
#include "source/handles.h"
#include "source/controls/tcursor.h"
#include "source/base/classmake.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tcursor_local {

struct Predefined {
    const char* name;
    LPCWSTR system;          // a system cursor
    const char* library;     // or the function callable by name that gives the library's own
};

const Predefined kPredefined[] = {
    {"ARROW", IDC_ARROW, nullptr},     {"IBEAM", IDC_IBEAM, nullptr},       {"WAIT", IDC_WAIT, nullptr},
    {"CROSS", IDC_CROSS, nullptr},     {"UPARROW", IDC_UPARROW, nullptr},   {"SIZE", IDC_SIZEALL, nullptr},
    {"ICON", MAKEINTRESOURCEW(32641), nullptr}, {"SIZENWSE", IDC_SIZENWSE, nullptr},
    {"SIZENESW", IDC_SIZENESW, nullptr}, {"SIZEWE", IDC_SIZEWE, nullptr}, {"SIZENS", IDC_SIZENS, nullptr},
    {"HAND", IDC_HAND, "GETCURSORHAND"}, {"STOP", IDC_NO, "GETCURSORSTOP"}, {"DRAG", IDC_SIZEALL, "GETCURSORDRAG"},
};

// The library's own cursor when its maker is there, else the nearest system cursor.
HCURSOR predefinedCursor(const Predefined& p) {
    if (p.library) {
        rt::Symbol* maker = rt::runtime().symbols.find(p.library);
        if (maker && maker->defined()) return toHandle<HCURSOR>(rt::runtime().call(p.library));
    }
    return LoadCursorW(nullptr, p.system);
}

// New(cResName, cPredef)
Value mNew(Frame& f) {
    const Value& s = f.self();
    std::string predef = rt::lib::textOr(f, 2);
    for (char& c : predef) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (!predef.empty()) {
        for (const Predefined& p : kPredefined)
            if (predef == p.name) {
                setData(s, CursorData::hCursor, handleValue(predefinedCursor(p)));
                setData(s, CursorData::lPredef, flag(true));
                return s;
            }
        showAlert("Wrong predefined cursor type!");
        return s;
    }
    std::string name = rt::lib::textOr(f, 1);
    setData(s, CursorData::hCursor, handleValue(name.empty() ? nullptr : LoadCursorA(resourceModule(), name.c_str())));
    setData(s, CursorData::lPredef, flag(false));
    return s;
}

Value mEnd(Frame& f) {
    const Value& s = f.self();
    Value h = getData(s, CursorData::hCursor);
    if (!getData(s, CursorData::lPredef).asLogical() && h.asInt64()) destroyCursor(toHandle<HCURSOR>(h));
    setData(s, CursorData::hCursor, num(0));
    return Value();
}

// NewBmp(oBitmap | hBitmap, ...): a picture control's (first) picture, or the handle given,
// made into a cursor by CREATEBMPCURSOR with the further arguments.
Value mNewBmp(Frame& f) {
    const Value& s = f.self();
    Value source = f.arg(1), bitmap, palette;
    if (source.isObject()) {
        // A button's first picture, or a picture control's: whichever the object's class has.
        bitmap = optionalData(source, BtnBmpData::hBitmap1);
        bool button = !bitmap.isNil();
        if (button) {
            palette = optionalData(source, BtnBmpData::hPalette1);
        } else {
            bitmap = optionalData(source, BitmapData::hBitmap);
            palette = optionalData(source, BitmapData::hPalette);
        }
    } else if (source.isNumber()) {
        bitmap = source;
        palette = num(0);
    }
    if (!bitmap.asInt64()) return s;
    mEnd(f);
    const POINT hot{static_cast<LONG>(rt::lib::intOr(f, 2, 0)), static_cast<LONG>(rt::lib::intOr(f, 3, 0))};
    setData(s, CursorData::hCursor,
            handleValue(cursorFromBitmap(toHandle<HBITMAP>(bitmap), toHandle<HPALETTE>(palette), hot, rt::lib::boolOr(f, 4, false),
                                         cursorColours(f.arg(5)), cursorColours(f.arg(6)), cursorColours(f.arg(8)))));
    setData(s, CursorData::lPredef, flag(false));
    return s;
}

}  // namespace tcursor_local
}  // namespace

void registerTCursor() {
    using namespace tcursor_local;
    rt::ClassBuilder b("TCursor");
    b.dataList<CursorData>();
    b.method("New", mNew).method("NewBmp", mNewBmp).method("End", mEnd);
    b.build();
}

rt::Value tcursor::make(NewArgs newArgs) { return newObjectOf("TCursor", newArgs); }

}  // namespace win
