// The list button of a field with a list (edit type 4): a push button showing the down arrow
// LXDARROW at the right of the cell while its field is open, and the list it opens under the
// cell (ShowBtnList), one line per item, on the item bound to the column's current value. The column
// keeps them in oBtnList and oEditLbx. The button is drawn by the browse (DrawItem) in the
// column's header colours, the arrow in the header's text colour, and takes the data font.
// With nBtnBmp it shows that column picture instead, in the picture's own colours, and with
// nBtnBmp 0 the arrow again: each paint reads nBtnBmp, and ChangeBitmap shows a change at once.
// Its Cargo names the arrow, which its action block owns.
// A click on an item or Enter ends the edit with the item's bound value, Esc with the
// column's current value, the focus going elsewhere with the item chosen.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/ops.h"
#include "source/base/restrack.h"
#include "source/base/twindowdata.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/browses/txbrowse_editing.h"
#include "source/core/tdlgitem.h"
#include "source/core/tdlgitemdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/tfont.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_listbutton_local {

const rt::Selector kBtnList("oBtnList"), kSetBtnList("_oBtnList"), kEditLbx("oEditLbx"), kSetEditLbx("_oEditLbx"),
    kEnd("End"), kDataFont("oDataFont"), kDrawItem("DrawItem"), kBtnBmp("nBtnBmp"), kBitmapEntry("aBitmap");

// The arrow picture of one button, given back with the button's action block that holds it:
// a library bitmap, listed by the resource tracker until then.
struct ArrowPicture {
    explicit ArrowPicture(HBITMAP h) : bitmap(h) {}
    ~ArrowPicture() {
        if (bitmap) untrackResource(reinterpret_cast<uint64_t>(bitmap.get()));
    }
    gdi::Bitmap bitmap;   // deleted after the tracker lets it go
};

// The item of the list bound to the column's current value (aEditListBound, else the texts):
// 1-based, the first when none. The field's text does not choose it: what was typed and not
// yet stored is no value of the column.
int64_t itemOfValue(const Value& col) {
    const rt::ArrayData* texts = xsel::aEditListTxt(col).arr();
    if (!texts) return 1;
    const rt::ArrayData* bound = xsel::aEditListBound(col).arr();
    const rt::ArrayData& items = bound ? *bound : *texts;
    const Value current = xsel::Value(col);
    for (size_t i = 0; i < items.size(); ++i)
        if (items.items[i].type() == current.type() && rt::opExactEqual(items.items[i], current).asLogical())
            return static_cast<int64_t>(i) + 1;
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
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(itemOfValue(col) - 1), 0);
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

HFONT dataFontOf(const Value& s, const Value& col) { return ownFontOr(s, kDataFont(col)); }

// The arrow a list button shows when its column names no picture.
HBITMAP arrowOf(const Value& button) { return toHandle<HBITMAP>(getData(button, WindowData::Cargo)); }

// A new list button, hidden, a child of the browse: its click opens the column's list.
Value makeButton(const Value& s, const Value& col) {
    auto arrow = std::make_shared<ArrowPicture>(storedPicture("LXDARROW"));
    Value button = tdlgitem::bare();
    setData(button, WindowData::oWnd, s);
    setData(button, WindowData::Cargo, handleValue(arrow->bitmap.get()));
    setRectData(button, 0, 0, 15, kListButtonWidth - 1);
    setData(button, WindowData::cCaption, Value::string(""));
    setData(button, WindowData::nStyle, num(WS_CHILD | BS_OWNERDRAW | BS_BITMAP));   // BS_BITMAP: it keeps the picture
    setData(button, WindowData::nId, num(0x7A10));
    setData(button, DlgItemData::bAction, rt::nativeBlock([s, col, arrow](Frame&) {
                showButtonList(s, col);
                return Value();
            }, "bAction"));
    sel::Create(button, {Value::string("BUTTON")});
    // The picture it shows is given by createButtons.
    if (HWND h = windowOf(button)) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(dataFontOf(s, col)), FALSE);
    return button;
}

// The arrow's dark pixels as runs along its rows, read from the picture in one call: each run
// a pair of points, its end one past its last pixel (as a line leaves its end out).
std::vector<POINT> darkRuns(HDC dc, HBITMAP arrow, SIZE& size) {
    BITMAP bm{};
    if (!arrow || !GetObjectW(arrow, sizeof bm, &bm) || bm.bmWidth > 64 || bm.bmHeight > 64) return {};
    size = {bm.bmWidth, bm.bmHeight};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> bits(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    if (!GetDIBits(dc, arrow, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS)) return {};
    auto dark = [&](int x, int y) {
        const RGBQUAD& c = bits[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(x)];
        return c.rgbRed + c.rgbGreen + c.rgbBlue < 3 * 128;
    };
    std::vector<POINT> runs;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) {
            if (!dark(x, y)) continue;
            const int from = x;
            while (x < bm.bmWidth && dark(x, y)) ++x;
            runs.push_back({from, y});
            runs.push_back({x, y});
        }
    return runs;
}

// The arrow's dark pixels, centred in `face`, drawn as lines in `colour`; the rest of the
// picture is left out so that the face shows through.
void drawArrow(HDC dc, HBITMAP arrow, const RECT& face, COLORREF colour) {
    SIZE size{};
    std::vector<POINT> runs = darkRuns(dc, arrow, size);
    if (runs.empty()) return;
    const LONG left = face.left + (face.right - face.left - size.cx) / 2, top = face.top + (face.bottom - face.top - size.cy) / 2;
    for (POINT& p : runs) p.x += left, p.y += top;
    const std::vector<DWORD> pairs(runs.size() / 2, 2);
    gdi::Pen pen(CreatePen(PS_SOLID, 1, colour));
    gdi::Selection drawn(dc, pen);
    PolyPolyline(dc, runs.data(), pairs.data(), static_cast<DWORD>(pairs.size()));
}

// Drawing kept inside a rectangle until the end of the scope.
class ClippedTo {
public:
    ClippedTo(HDC dc, const RECT& r) : dc_(dc), saved_(SaveDC(dc)) { IntersectClipRect(dc, r.left, r.top, r.right, r.bottom); }
    ~ClippedTo() { RestoreDC(dc_, saved_); }
    ClippedTo(const ClippedTo&) = delete;
    ClippedTo& operator=(const ClippedTo&) = delete;

private:
    HDC dc_;
    int saved_;
};

// The column picture nBtnBmp names; none for 0 or a number naming no picture.
std::optional<CellPicture> buttonPicture(const Value& col) {
    const Value n = kBtnBmp(col);
    if (!n.isNumber() || n.asInt64() == 0) return std::nullopt;
    return pictureOf(kBitmapEntry(col, {n}));
}

// A column picture centred in `face` in its own colours, its transparent colour (the top-left
// pixel's) left out so that the face shows there; what does not fit is cut at the face.
void drawColumnPicture(HDC dc, const CellPicture& picture, const RECT& face) {
    const ClippedTo inside(dc, face);
    const int left = face.left + (face.right - face.left - picture.size.cx) / 2;
    const int top = face.top + (face.bottom - face.top - picture.size.cy) / 2;
    drawPicture(dc, picture, left, top, true);
}

// The column whose list button is the window `h`.
Value columnOfButton(const Value& s, HWND h) {
    if (!h) return Value();
    for (const Value& col : data::xbrw::columns(s).items)
        if (windowOf(kBtnList(col)) == h) return col;
    return Value();
}

// DrawItem(nId, pDrawItem): a column's list button in the column's header colours, raised, and
// sunken while pressed; any other item as the control draws it.
Value mDrawItem(Frame& f) {
    const Value& s = f.self();
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(static_cast<uintptr_t>(f.arg(2).asHandle()));
    const Value col = dis && dis->CtlType == ODT_BUTTON ? columnOfButton(s, dis->hwndItem) : Value();
    if (!col.isObject()) return kDrawItem.sendSuper(s, f.methodClass, allArgs(f));
    const Colours look = coloursOf(s, col, xsel::bClrHeader, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    RECT face = dis->rcItem;
    DrawEdge(dis->hDC, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    gdi::Brush back(CreateSolidBrush(look.back));
    FillRect(dis->hDC, &face, back);
    if (pressed) OffsetRect(&face, 1, 1);
    if (const auto picture = buttonPicture(col)) drawColumnPicture(dis->hDC, *picture, face);
    else drawArrow(dis->hDC, arrowOf(kBtnList(col)), face, look.text);
    return flag(true);
}

}  // namespace txbrowse_listbutton_local
}  // namespace

void createButtons(const Value& s, const Value& col) {
    using namespace txbrowse_listbutton_local;
    if (windowOf(kBtnList(col))) return;
    kSetBtnList(col, {makeButton(s, col)});
    changeButtonBitmap(col);
}

bool changeButtonBitmap(const Value& col) {
    using namespace txbrowse_listbutton_local;
    const Value button = kBtnList(col);
    HWND h = windowOf(button);
    if (!h) return false;
    // The face is drawn from nBtnBmp (DrawItem): painting it again shows the change.
    InvalidateRect(h, nullptr, TRUE);
    return buttonPicture(col).has_value();
}

void showListButton(const Value& s, const Value& col, const RECT& cell) {
    using namespace txbrowse_listbutton_local;
    createButtons(s, col);
    HWND h = windowOf(kBtnList(col));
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

void dropListButton(const Value& col) {
    using namespace txbrowse_listbutton_local;
    hideListButton(col);
    const Value button = kBtnList(col);
    kSetBtnList(col, {Value()});
    if (button.isObject()) kEnd.sendIf(button);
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

void addListButtonMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_listbutton_local;
    b.method("DrawItem", mDrawItem);
}

int64_t chosenListItem(const Value& col, HWND list) {
    using namespace txbrowse_listbutton_local;
    HWND own = windowOf(kEditLbx(col));
    if (!own || own != list) return 0;
    const LRESULT at = SendMessageW(own, LB_GETCURSEL, 0, 0);
    return at == LB_ERR ? 0 : static_cast<int64_t>(at) + 1;
}

}  // namespace win::xbrowse
