// The list button of a field with a list (edit type 4): a push button showing the down arrow
// LXDARROW at the right of the cell while its field is open, and the list it opens under the
// cell (ShowBtnList), one line per item, on the item bound to the field's text. The column
// keeps them in oBtnList and oEditLbx. A click on an item or Enter ends the edit with the
// item's bound value; Esc goes to the browse, which drops the edit.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "source/base/restrack.h"
#include "source/base/twindowdata.h"
#include "source/browses/txbrowse_editing.h"
#include "source/core/tdlgitem.h"
#include "source/core/tdlgitemdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_listbutton_local {

const rt::Selector kBtnList("oBtnList"), kSetBtnList("_oBtnList"), kEditLbx("oEditLbx"), kSetEditLbx("_oEditLbx"),
    kEnd("End");

// The arrow picture of one button, given back with the button's action block that holds it.
class OwnedPicture {
public:
    explicit OwnedPicture(HBITMAP h) : h_(h) {}
    ~OwnedPicture() {
        if (!h_) return;
        untrackResource(reinterpret_cast<uint64_t>(h_));
        DeleteObject(h_);
    }
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;
    HBITMAP get() const { return h_; }

private:
    HBITMAP h_;
};

// The item of the list whose bound value (aEditListBound, else its text) the field's text
// names: 1-based, the first when none.
int64_t itemOfField(const Value& col) {
    const Value field = xsel::oEditGet(col);
    const rt::ArrayData* texts = xsel::aEditListTxt(col).arr();
    if (!texts || !field.isObject()) return 1;
    std::string shown = windowText(windowOf(field));
    shown.erase(shown.find_last_not_of(' ') + 1);
    for (size_t i = 0; i < texts->size(); ++i)
        if (texts->items[i].isString() && texts->items[i].str() == shown) return static_cast<int64_t>(i) + 1;
    return 1;
}

// The column's list ends the edit with its chosen item, once the list's own handling is over.
void postChoice(const Value& s, HWND list) {
    PostMessageW(windowOf(s), WM_COMMAND, MAKEWPARAM(0, kListButtonChosen), reinterpret_cast<LPARAM>(list));
}

// A new list under the cell, one line per item, moved above the cell or shortened when it
// would leave the browse.
Value makeList(const Value& s, const Value& col, const RECT& cell) {
    const rt::ArrayData* texts = xsel::aEditListTxt(col).arr();
    const int64_t items = texts ? static_cast<int64_t>(texts->size()) : 0;
    const Bands b = bandsOf(s);
    const int64_t line = std::max<int64_t>(b.row - 2, 14);
    const int64_t room = b.height - b.footer;
    int64_t height = items * line + 4, top = cell.bottom;
    if (top + height > room) {
        if (cell.top - height >= b.header) top = cell.top - height;
        else height = std::max<int64_t>(room - top, line + 4);
    }
    auto chosen = std::make_shared<Value>(Value::string(""));
    std::vector<Value> a(16);
    a[0] = num(top), a[1] = num(cell.left), a[2] = rt::nativeBlock([chosen](Frame& f) {
        if (f.count() >= 1 && !f.arg(1).isNil()) *chosen = f.arg(1);
        return *chosen;
    }, "bSetGet");
    a[3] = xsel::aEditListTxt(col);
    a[4] = num(cell.right - cell.left + 3), a[5] = num(height), a[7] = s, a[11] = flag(true);
    a[14] = getData(s, WindowData::oFont);
    Value list = rt::newObject(rt::runtime().classes.find("TLISTBOX"));
    sel::New(list, std::span<const Value>(a));
    HWND h = windowOf(list);
    if (!h) return Value();
    SendMessageW(h, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(line));
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(itemOfField(col) - 1), 0);
    // A click on an item, or Enter, chooses it; the other keys stay the list's (Esc goes to the
    // browse before these blocks).
    setData(list, WindowData::bLButtonUp, rt::nativeBlock([s, h](Frame&) {
                postChoice(s, h);
                return Value();
            }, "bLButtonUp"));
    setData(list, WindowData::bKeyDown, rt::nativeBlock([s, h](Frame& k) {
                if (k.arg(1).asInt64() != VK_RETURN) return Value();
                postChoice(s, h);
                return num(0);
            }, "bKeyDown"));
    // The focus gone elsewhere than the field or its button ends the edit with the choice.
    setData(list, WindowData::bLostFocus, rt::nativeBlock([s, col, h](Frame& k) {
                HWND next = toHwnd(k.arg(2));
                HWND field = windowOf(xsel::oEditGet(col));
                if (field && next != field && !isListPart(col, next)) postChoice(s, h);
                return Value();
            }, "bLostFocus"));
    return list;
}

// A new list button, hidden, a child of the browse: its click opens the column's list.
Value makeButton(const Value& s, const Value& col) {
    auto arrow = std::make_shared<OwnedPicture>(storedPicture("LXDARROW"));
    Value button = tdlgitem::bare();
    setData(button, WindowData::oWnd, s);
    setRectData(button, 0, 0, 15, kListButtonWidth - 1);
    setData(button, WindowData::cCaption, Value::string(""));
    setData(button, WindowData::nStyle, num(WS_CHILD | BS_PUSHBUTTON | BS_BITMAP));
    setData(button, WindowData::nId, num(0x7A10));
    setData(button, DlgItemData::bAction, rt::nativeBlock([s, col, arrow](Frame&) {
                showButtonList(s, col);
                return Value();
            }, "bAction"));
    sel::Create(button, {Value::string("BUTTON")});
    if (HWND h = windowOf(button)) SendMessageW(h, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(arrow->get()));
    return button;
}

}  // namespace txbrowse_listbutton_local
}  // namespace

void showListButton(const Value& s, const Value& col, const RECT& cell) {
    using namespace txbrowse_listbutton_local;
    Value button = kBtnList(col);
    if (!windowOf(button)) {
        button = makeButton(s, col);
        kSetBtnList(col, {button});
    }
    HWND h = windowOf(button);
    if (!h) return;
    SetWindowPos(h, HWND_TOP, cell.right - kListButtonWidth, cell.top, kListButtonWidth, cell.bottom - cell.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void hideListButton(const Value& col) {
    using namespace txbrowse_listbutton_local;
    if (HWND h = windowOf(kBtnList(col))) ShowWindow(h, SW_HIDE);
    const Value list = kEditLbx(col);
    kSetEditLbx(col, {Value()});
    if (list.isObject()) kEnd.sendIf(list);
}

bool showButtonList(const Value& s, const Value& col) {
    using namespace txbrowse_listbutton_local;
    const Value field = xsel::oEditGet(col);
    if (!field.isObject() || editTypeOf(col) != kFieldWithList || windowOf(kEditLbx(col))) return false;
    if (!xsel::aEditListTxt(col).isArray()) {
        rt::runtime().call("MSGINFO", {Value::string("oCol:aEditListTxt not defined"), Value::string("Lumtrax: Class TXBrwColumn")});
        return false;
    }
    RECT cell{};
    GetWindowRect(windowOf(field), &cell);
    MapWindowPoints(nullptr, windowOf(s), reinterpret_cast<POINT*>(&cell), 2);
    cell.right += kListButtonWidth;
    const Value list = makeList(s, col, cell);
    if (!list.isObject()) return false;
    kSetEditLbx(col, {list});
    SetFocus(windowOf(list));
    return true;
}

bool isListPart(const Value& col, HWND h) {
    using namespace txbrowse_listbutton_local;
    return h && (h == windowOf(kBtnList(col)) || h == windowOf(kEditLbx(col)));
}

int64_t chosenListItem(const Value& col, HWND list) {
    using namespace txbrowse_listbutton_local;
    HWND own = windowOf(kEditLbx(col));
    if (!own || own != list) return 0;
    const LRESULT at = SendMessageW(own, LB_GETCURSEL, 0, 0);
    return at == LB_ERR ? 0 : static_cast<int64_t>(at) + 1;
}

}  // namespace win::xbrowse
