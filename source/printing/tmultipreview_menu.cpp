// TMultiPreview's menu: the bar's actions once more, by their captions (strings 7-16), in one
// pop-up "&Página" of the window's menu (the frame's while an MDI child preview is active).
// Zoom and unzoom, two pages and one page are pairs: one item of each pair is enabled at a time,
// as the view stands.
#include <windows.h>

#include <vector>

#include "runtime/lib/uitext.h"
#include "source/base/prelude.h"
#include "source/kit/dialog.h"
#include "source/menus/tmenu.h"
#include "source/printing/tmultipreview.h"
#include "source/printing/tmultipreviewdata.h"

namespace win::mpreview {

namespace {
namespace tmultipreview_menu_local {

using D = MultiPreviewData;

const rt::Selector kTopPage("TopPage"), kPrevPage("PrevPage"), kNextPage("NextPage"), kBottomPage("BottomPage"),
    kZoom("Zoom"), kTwoPages("TwoPages"), kPrintPage("PrintPage"), kEnd("End");

// An item captioned by string `caption` whose action sends `msg` to the preview (.T.: from the menu).
Value item(const Value& s, int caption, int message, const rt::Selector& msg) {
    std::vector<Value> a(5);
    a[0] = Value::string(text(caption));
    a[1] = Value::string(text(message));
    a[4] = kit::voidBlock([s, &msg] { msg(s, {flag(true)}); });
    return menuAddItem(a);
}

void separator() { menuAddItem({}); }

void enable(const Value& menuItem, bool on) { sendIf(menuItem, on ? sel::Enable : sel::Disable); }

}  // namespace tmultipreview_menu_local
}  // namespace

// The menu built and given to the window; the items of the pairs kept for showMenuStates.
void buildMenu(const Value& s) {
    using namespace tmultipreview_menu_local;
    ResourceSwitch res;
    Value bar = menuBegin({});
    menuAddItem(std::vector<Value>{Value::string(rt::uiText<u8"&Página">)});
    menuBegin({});
    item(s, 7, 21, kTopPage);
    item(s, 8, 22, kPrevPage);
    item(s, 9, 23, kNextPage);
    item(s, 10, 24, kBottomPage);
    separator();
    setData(s, D::oMenuZoom, item(s, 11, 25, kZoom));
    setData(s, D::oMenuUnZoom, item(s, 12, 26, kZoom));
    separator();
    setData(s, D::oMenuTwoPages, item(s, 13, 27, kTwoPages));
    setData(s, D::oMenuOnePage, item(s, 14, 28, kTwoPages));
    separator();
    item(s, 15, 29, kPrintPage);
    separator();
    item(s, 16, 30, kEnd);
    menuEnd();
    menuEnd();
    setData(s, D::oMenu, bar);
    sel::SetMenu(getData(s, D::oWnd), {bar});
}

void showMenuStates(const Value& s) {
    using namespace tmultipreview_menu_local;
    const bool several = pageCount(s) > 1;
    const bool zoomed = getData(s, D::lZoom).asLogical(), two = getData(s, D::lTwoPages).asLogical();
    enable(getData(s, D::oMenuZoom), !zoomed);
    enable(getData(s, D::oMenuUnZoom), zoomed);
    enable(getData(s, D::oMenuTwoPages), several && !two && !landscapeDevice(s));
    enable(getData(s, D::oMenuOnePage), two);
}

}  // namespace win::mpreview
