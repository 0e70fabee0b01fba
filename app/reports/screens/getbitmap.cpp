// GETBITMAP: a picture inside the right end of an edit field (the magnifier of a date field)
// that acts when clicked, with the hand cursor and a tool tip.
#include <windows.h>

#include <algorithm>
#include <span>
#include <vector>

#include "app/reports/screens/getbitmap.h"
#include "app/shell/screens.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "source/base/twindowdata.h"
#include "source/controls/tcursor.h"
#include "source/controls/tbitmap.h"

namespace app::reports {

namespace {
namespace getbitmap_local {

using rt::Value;

// The picture's distance from the field's right edge and its size inside the field's border.
constexpr int kFromRight = 19, kSide = 16;

Value textOr(const Value& v, const char* otherwise) { return v.isString() && !v.str().empty() ? v : Value::string(otherwise); }

// GETBITMAP(oGet, cBmp = "Lupa1", cFile, bAction, bRAction, cToolTip = "Buscar.....")
Value fnGetBitmap(rt::Frame& f) {
    return fieldPicture(f.arg(1), textOr(f.arg(2), "Lupa1").str(), f.arg(3), f.arg(4), f.arg(5),
                        textOr(f.arg(6), "Buscar.....").str());
}

}  // namespace getbitmap_local
}  // namespace

rt::Value fieldPicture(const rt::Value& field, const std::string& picture, const rt::Value& file, const rt::Value& action,
                       const rt::Value& rightAction, const std::string& toolTip) {
    using namespace getbitmap_local;
    HWND edit = win::windowOf(field);
    if (!edit) return Value();
    RECT r{};
    GetClientRect(edit, &r);
    std::vector<Value> a(19);
    a[0] = Value::integer(std::max<LONG>((r.bottom - kSide) / 2, 0));
    a[1] = Value::integer(std::max<LONG>(r.right - kFromRight, 0));
    a[2] = Value::integer(kSide);
    a[3] = Value::integer(std::min<LONG>(kSide, r.bottom));
    a[4] = Value::string(picture);
    a[5] = file;
    a[6] = Value::logical(true);   // no border
    a[7] = field;
    a[8] = action;
    a[9] = rightAction;
    a[12] = win::tcursor::make({Value::string("HAND")});
    a[16] = Value::logical(true);   // pixels
    Value bitmap = win::tbitmap::make(a);
    win::setData(bitmap, win::WindowData::cToolTip, Value::string(toolTip));
    return bitmap;
}

namespace {
namespace getbitmap_local {

const ui::ScreenMaker kGetBitmap([] {
    static constexpr rt::NamedFunction kFunctions[] = {{"GETBITMAP", fnGetBitmap}};
    rt::defineApplication(kFunctions);
});

}  // namespace getbitmap_local
}  // namespace

}  // namespace app::reports
