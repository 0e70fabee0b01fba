// TSBrowse's icon view (lIconView): the records of its work area as icons of 32 pixels on a
// 50-pixel grid from (10, 10), each with its caption under it in white on navy; the icon under
// a point (nAtIcon); one icon drawn again, plain or in the focused look (DrawIcon); the mouse
// over an icon focuses it (nIconPos, 0 after the whole view is drawn plain) and a click selects
// it (nRowPos counts icons here).
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "grid/tsbrowse.h"
#include "runtime/tables/workarea.h"
#include "source/base/twindowdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_icons_local {

using namespace grid;

constexpr int kCell = 50, kFirst = 10, kIconSide = 32;
constexpr COLORREF kNavy = 8388608, kWhite = 16777215;

SIZE clientSize(const Value& s) {
    RECT r{};
    if (HWND h = windowOf(s)) GetClientRect(h, &r);
    return SIZE{r.right, r.bottom};
}

int perRow(const Value& s) { return std::max<int>(1, clientSize(s).cx / kCell); }

// The record's icon: aIcons[bIconDraw(grid)] when both are set, else the system's first.
HICON iconOf(const Value& s, HICON fallback) {
    const Value icons = get(s, D::aIcons), pick = get(s, D::bIconDraw);
    if (icons.isArray() && pick.isBlock()) {
        const int64_t n = rt::runtime().evalBlock(pick, {s}).asInt64();
        if (n >= 1 && static_cast<size_t>(n) <= icons.arr()->size()) return toHandle<HICON>(icons.arr()->items[static_cast<size_t>(n - 1)]);
    }
    return fallback;
}

std::string captionOf(const Value& s) {
    const Value text = get(s, D::bIconText);
    if (text.isBlock()) {
        const Value v = rt::runtime().evalBlock(text, {s});
        return v.isString() ? v.str() : std::to_string(v.asInt64());
    }
    return std::to_string(db::recNo());
}

// The caption font: the system's dialog font face, -11 for "Tahoma", else -8.
HFONT captionFont() {
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    const bool tahoma = lstrcmpiW(lf.lfFaceName, L"Tahoma") == 0;
    lf.lfHeight = tahoma ? -11 : -8;
    lf.lfWidth = 0;
    return CreateFontIndirectW(&lf);
}

void drawAll(const Value& s, HDC dc) {
    const SIZE size = clientSize(s);
    RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    InArea area(s);
    if (!area.open()) return;
    HICON fallback = LoadIconW(nullptr, IDI_APPLICATION);
    gdi::Font font(captionFont());
    gdi::Selection chosen(dc, font);
    const int most = (size.cx / kCell) * (size.cy / kCell);
    const rt::tables::RecNo first = db::recNo();
    int row = kFirst, col = kFirst, drawn = 0;
    while (drawn < most && !db::eof()) {
        DrawIcon(dc, col, row, iconOf(s, fallback));
        ++drawn;
        const std::wstring caption = wideFromAnsi(captionOf(s));
        RECT r{col - 5, row + 35, col + 40, row + 48};
        SetTextColor(dc, kWhite);
        SetBkColor(dc, kNavy);
        SetBkMode(dc, OPAQUE);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        col += kCell;
        if (col >= size.cx - kIconSide) {
            col = kFirst;
            row += kCell;
        }
        db::skip(1);
    }
    db::goTo(first);
}

Value mDrawIcons(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return num(0);
    gdi::WindowContext dc(h);
    drawAll(s, dc);
    setNum(s, D::nIconPos, 0);   // every icon is plain now
    return num(0);
}

// Icon n (from 1) of the view drawn again at its place: the icon of the record n - 1 ahead of
// the first one shown, in the focused look or plain.
void drawOne(const Value& s, int64_t n, bool focused) {
    HWND h = windowOf(s);
    if (!h || n < 1) return;
    const int64_t per = perRow(s);
    const int64_t row = (n - 1) / per * kCell + kFirst, col = (n - 1) % per * kCell + kFirst;
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    {
        InArea area(s);
        if (!area.open()) return;
        const rt::tables::RecNo first = db::recNo();
        db::skip(n - 1);
        if (!db::eof()) icon = iconOf(s, icon);
        db::goTo(first);
    }
    gdi::WindowContext dc(h);
    // On the view's own background, as the whole view draws it: an icon's translucent edge drawn
    // over the icon already there would blend twice.
    RECT square{static_cast<LONG>(col), static_cast<LONG>(row), static_cast<LONG>(col + kIconSide), static_cast<LONG>(row + kIconSide)};
    FillRect(dc, &square, GetSysColorBrush(COLOR_WINDOW));
    if (focused)
        drawIconFocused(dc, static_cast<int>(col), static_cast<int>(row), icon);
    else
        DrawIcon(dc, static_cast<int>(col), static_cast<int>(row), icon);
}

// DrawIcon(nIcon, lFocused)
Value mDrawIcon(Frame& f) {
    drawOne(f.self(), f.arg(1).isNumber() ? f.arg(1).asInt64() : 1, f.arg(2).asLogical());
    return Value();
}

const rt::Selector kDrawIcon("DrawIcon");

// Icon n takes the focused look from the one that had it; the icon that has it already is
// left as it is. Both are drawn by sending DrawIcon rather than calling drawOne, so that a
// subclass (a script's class built on the grid) overriding DrawIcon draws them its own way.
void focusIcon(const Value& s, int64_t n) {
    const int64_t before = count(s, D::nIconPos);
    if (before == n) return;
    if (before > 0) kDrawIcon(s, {num(before), flag(false)});
    kDrawIcon(s, {num(n), flag(true)});
    setNum(s, D::nIconPos, n);
}

int64_t atIcon(const Value& s, int64_t y, int64_t x) {
    const int64_t per = perRow(s);
    const int64_t within = (x - 1) % kCell;
    if (within < 9 || within > 41) return 0;
    return per * ((y - 9) / kCell) + (x - 1) / kCell + 1;
}

// nAtIcon(nRow, nCol): the icon under the point, 0 between icons.
Value mNAtIcon(Frame& f) { return num(atIcon(f.self(), f.arg(1).asInt64(), f.arg(2).asInt64())); }

}  // namespace tsbrowse_icons_local
}  // namespace

bool iconViewClick(const Value& s, int64_t y, int64_t x) {
    using namespace tsbrowse_icons_local;
    if (!isOn(s, D::lIconView)) return false;
    const int64_t n = atIcon(s, y, x);
    if (n > 0) {
        setNum(s, D::nRowPos, n);
        focusIcon(s, n);
    }
    return true;
}

bool iconViewMove(const Value& s, int64_t y, int64_t x) {
    using namespace tsbrowse_icons_local;
    if (!isOn(s, D::lIconView)) return false;
    const int64_t n = atIcon(s, y, x);
    if (n == 0) return false;
    focusIcon(s, n);
    return true;
}

void addSBrowseIconMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_icons_local;
    b.method("DrawIcons", mDrawIcons).method("DrawIcon", mDrawIcon).method("nAtIcon", mNAtIcon);
}

}  // namespace win
