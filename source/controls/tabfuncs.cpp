// The tab strip of folders ("SysTabControl32") callable by name; positions 0-based unless said.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/winapi/wintext.h"
#include "source/controls/controls.h"
#include "source/controls/tabstrip.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// Shared by the functions below that take the strip's handle as their first argument.
LRESULT send(const Frame& f, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(toHwnd(f.arg(1)), msg, wp, lp); }

// TABCTRLADD(hTab, cText, lState, nImage): a tab inserted first (folders add from the last).
Value fnTabCtrlAdd(Frame& f) {
    return Value::integer(insertTab(toHwnd(f.arg(1)), rt::lib::textOr(f, 2), rt::lib::boolOr(f, 3, false), intArg(f, 4)));
}

Value fnGetCurSel(Frame& f) { return Value::integer(send(f, TCM_GETCURSEL)); }
// Answers the tab selected before, -1 if there was none. The message sends the parent no selection
// change notice, so a caller has to switch pages itself.
Value fnSetCurSel(Frame& f) { return Value::integer(send(f, TCM_SETCURSEL, static_cast<WPARAM>(intArg(f, 2)))); }

// TABCTRL_HITTEST(hTab): the tab under the mouse cursor, -1 when none.
Value fnHitTest(Frame& f) {
    TCHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    // The hit test works in the strip's client coordinates, while the cursor position comes in
    // screen ones.
    ScreenToClient(toHwnd(f.arg(1)), &hit.pt);
    const LRESULT tab = send(f, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // TCHT_ONITEM combines the icon and label bits, so a hit on either part of a tab counts.
    return Value::integer(hit.flags & TCHT_ONITEM ? tab : -1);
}

Value fnAdjustRect(Frame& f) {
    RECT r{};
    GetClientRect(toHwnd(f.arg(1)), &r);
    // FALSE turns the strip's whole area into the part left for the pages below or beside the
    // tabs; the rectangle is changed in place.
    send(f, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return rectArray(r);
}

Value fnDelAllItems(Frame& f) { return Value::logical(send(f, TCM_DELETEALLITEMS) != 0); }
Value fnRowCount(Frame& f) { return Value::integer(send(f, TCM_GETROWCOUNT)); }

// TABSETITEM(hTab, nItem, cText): renames tab nItem (1-based), then reselects to redraw the strip.
Value fnTabSetItem(Frame& f) { return Value::logical(setTabText(toHwnd(f.arg(1)), intArg(f, 2), rt::lib::textOr(f, 3))); }

}  // namespace

int64_t insertTab(HWND tab, std::string_view shown, bool pressed, int image) {
    std::wstring text = wideFromAnsi(shown);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    item.pszText = text.data();
    // The control counts pictures from 0 and takes -1 as none, so 1 becomes 0 and 0 becomes -1.
    item.iImage = image - 1;
    item.dwState = pressed ? TCIS_BUTTONPRESSED : 0;
    item.dwStateMask = TCIS_BUTTONPRESSED;
    // Position 0 pushes earlier tabs to the right: adding C, then B, then A shows A, B, C. The
    // text buffer has to live until this returns.
    return SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

bool setTabText(HWND tab, int position, std::string_view shown) {
    const int index = position - 1;
    wchar_t old[256] = {};
    TCITEMW item{};
    // Picture, parameter and state are read as well, because the same structure is written back
    // below with only its text changed.
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM | TCIF_STATE;
    item.pszText = old;
    item.cchTextMax = 256;
    item.dwStateMask = ~0u;
    if (!SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return false;
    std::wstring text = wideFromAnsi(shown);
    item.pszText = text.data();
    // Drawing is off while the selection moves away, so the passing change of tab is not seen.
    SendMessageW(tab, WM_SETREDRAW, FALSE, 0);
    SendMessageW(tab, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LRESULT current = SendMessageW(tab, TCM_GETCURSEL, 0, 0);
    const LRESULT count = SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0);
    // Another tab is selected for a moment so that the later selection is a real change: from tab
    // 2 it goes to 0 and back, from 0 to 1 and back. A single tab has no other to go to.
    if (current >= 0 && count > 1) SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(current == 0 ? 1 : 0), 0);
    SendMessageW(tab, WM_SETREDRAW, TRUE, 0);
    SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(current), 0);
    // Turning drawing on again does not repaint what changed meanwhile, so the whole strip is
    // marked for it.
    InvalidateRect(tab, nullptr, TRUE);
    return true;
}

void registerTabFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TABCTRLADD", fnTabCtrlAdd}, {"TABCTRL_GETCURSEL", fnGetCurSel}, {"TABCTRL_SETCURSEL", fnSetCurSel},
        {"TABCTRL_HITTEST", fnHitTest}, {"TABCTRL_ADJUSTRECT", fnAdjustRect}, {"TABDELALLITEMS", fnDelAllItems},
        {"TABGETROWCOUNT", fnRowCount}, {"TABSETITEM", fnTabSetItem},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
