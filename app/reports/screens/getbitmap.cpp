// GETBITMAP: a picture inside the right end of an edit field (the magnifier of a date field)
// that acts when clicked, with the hand cursor and a tool tip.
#include <windows.h>

#include <algorithm>

#include "app/reports/screens/getbitmap.h"
#include "app/shell/screens.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"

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
    Value bitmap = win::makeBitmap({.row = static_cast<int>(std::max<LONG>((r.bottom - kSide) / 2, 0)),
                                    .col = static_cast<int>(std::max<LONG>(r.right - kFromRight, 0)),
                                    .width = kSide,
                                    .height = static_cast<int>(std::min<LONG>(kSide, r.bottom)),
                                    .resource = picture,
                                    .file = file,
                                    .border = false,
                                    .window = field,
                                    .action = action,
                                    .rightAction = rightAction,
                                    .cursor = win::cursorFromResource("HAND")});
    win::window::setToolTip(bitmap, toolTip);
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
