// Owner-drawn menus in the "2007" look, callable by name: items made owner-drawn, one item
// painted from its native DRAWITEMSTRUCT, and what the draw and measure structures tell.
// The structures travel as 64-bit pointer numbers.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"
#include "source/graphics/gdifuncs.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// The structure starts zeroed. When the query fails the type is 0, so callers see an ordinary
// item, neither separator nor owner-drawn.
MENUITEMINFOW itemInfo(HMENU menu, UINT item, bool byPosition, UINT mask) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = mask;
    if (!GetMenuItemInfoW(menu, item, byPosition, &mi)) mi.fType = 0;
    return mi;
}

// MITEMS2007(hMenu)
Value fnMItems2007(Frame& f) { return Value::integer(ownerDrawMenuItems2007(toHandle<HMENU>(f.arg(1)))); }

// Tests a single type bit, so a separator is still recognised after ownerDrawMenuItems2007 has
// added MFT_OWNERDRAW.
bool separatorById(HMENU menu, UINT id) { return itemInfo(menu, id, false, MIIM_FTYPE).fType & MFT_SEPARATOR; }

Value fnIsMenuItem(Frame& f) {
    const DRAWITEMSTRUCT* dis = structArg<DRAWITEMSTRUCT>(f, 1);
    return Value::logical(dis && dis->CtlType == ODT_MENU);
}

Value fnIsSeparator(Frame& f) {
    const DRAWITEMSTRUCT* dis = structArg<DRAWITEMSTRUCT>(f, 1);
    return Value::logical(dis && separatorById(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID));
}

// MISTEXT(pDrawItem): the item's text, at most 100 bytes.
Value fnMisText(Frame& f) { return Value::string(menuEntryText(structArg<DRAWITEMSTRUCT>(f, 1))); }

// ISMISEPARATOR(pMeasureItem): by the menu MITEMS2007 left as item data.
Value fnIsMiSeparator(Frame& f) { return Value::logical(isMeasuredSeparator(structArg<MEASUREITEMSTRUCT>(f, 1))); }

// The check mark of checked items: drawn once, kept for the program's life (white is left out).
HBITMAP checkMark() {
    static HBITMAP mark = [] {
        gdi::WindowContext screen(nullptr);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
        gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(screen);
        gdi::Selection sel(mem, bmp);
        paint::fill(mem, RECT{0, 0, 16, 16}, RGB(255, 255, 255));
        // The second pass repeats both strokes one pixel lower, which thickens them: (4, 7) to (7,
        // 10) to (12, 5), then (4, 8) to (7, 11) to (12, 6).
        for (int d = 0; d < 2; ++d) {
            paint::line(mem, 4, 7 + d, 7, 10 + d, RGB(0, 0, 0));
            paint::line(mem, 7, 10 + d, 12, 5 + d, RGB(0, 0, 0));
        }
        return bmp;
    }();
    return mark;
}

// True for major version 6 exactly; a higher one or a failed query gives false.
bool systemVersion6() {
    static const bool v6 = [] {
        OSVERSIONINFOW vi{};
        vi.dwOSVersionInfoSize = sizeof vi;
        return GetVersionExW(&vi) && vi.dwMajorVersion == 6;
    }();
    return v6;
}

// A gradient over rows top..bottom (inclusive) of the item.
void band(HDC dc, const RECT& item, int top, int bottom, COLORREF from, COLORREF to) {
    paint::gradient(dc, RECT{item.left, top, item.right, bottom}, from, to, true);
}

bool barBackgroundColour(COLORREF c) {
    for (COLORREF known : {RGB(254, 254, 255), RGB(255, 255, 255), RGB(255, 248, 255), RGB(239, 240, 240), RGB(245, 254, 255)})
        if (c == known) return true;
    return false;
}

// The pixel two columns right of the item decides its width: unless it has a known bar background
// colour, the item is painted on to the client area's right edge and 8 or 3 pixels beyond. `r` is
// a copy, so the prompt is still centred in the item's own rectangle.
void paintBarItem(HDC dc, RECT r, HWND w) {
    if (!barBackgroundColour(GetPixel(dc, r.right + 2, r.top))) {
        RECT c{};
        GetClientRect(w, &c);
        r.right = c.right + (systemVersion6() ? 8 : 3);
    }
    // With top 0 and bottom 20, `last` is 19: the lines overwrite rows 18 and 19 and so must
    // follow the gradients.
    const int last = r.bottom - 1;
    band(dc, r, r.top, r.top + 7, RGB(254, 254, 255), RGB(229, 234, 245));
    band(dc, r, r.top + 8, last, RGB(212, 219, 237), RGB(225, 230, 246));
    paint::line(dc, r.left, last - 1, r.right, last - 1, RGB(182, 188, 204));
    paint::line(dc, r.left, last, r.right, last, systemVersion6() ? RGB(240, 240, 240) : RGB(255, 255, 255));
}

void paintSelected(HDC dc, const RECT& r) {
    // With top 0 and bottom 21 the middle is 10: the upper band is given rows 0-9, the lower one
    // 10-20. The edge comes last so that it lies over both.
    const int middle = r.top + (r.bottom - r.top) / 2;
    band(dc, r, r.top, middle - 1, RGB(255, 255, 251), RGB(255, 234, 180));
    band(dc, r, middle, r.bottom - 1, RGB(255, 216, 84), RGB(255, 233, 162));
    const COLORREF edge = RGB(221, 207, 155);
    paint::frameLines(dc, r.left, r.top, r.right - 1, r.bottom - 1, edge, edge);
}

// Repaints the full rectangle, so a highlight left by an earlier selected state disappears. The
// text area begins at 25; drawPrompt starts 8 pixels further in.
void paintPopupItem(HDC dc, const RECT& r) {
    paint::fill(dc, RECT{r.left, r.top, r.left + 24, r.bottom}, RGB(233, 238, 238));
    paint::line(dc, r.left + 24, r.top, r.left + 24, r.bottom, RGB(197, 197, 197));
    paint::fill(dc, RECT{r.left + 25, r.top, r.right, r.bottom}, RGB(250, 250, 250));
}

void drawPrompt(HDC dc, const RECT& item, const std::wstring& prompt, bool popup, bool disabled) {
    RECT r{popup ? item.left + 33 : item.left, item.top + 2, item.right, item.bottom};
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF text = SetTextColor(dc, disabled ? RGB(192, 192, 192) : RGB(0, 0, 0));
    const UINT line = DT_SINGLELINE | DT_VCENTER;
    // In a popup a tab splits the prompt: for "Open", tab, "Ctrl+O" it is at 4, so four characters
    // are left-aligned and the text from 5 on is right-aligned, ending 21 pixels before the item's
    // edge.
    size_t tab = prompt.find(L'\t');
    if (!popup) {
        DrawTextW(dc, prompt.c_str(), -1, &r, line | DT_CENTER);
    } else if (tab == std::wstring::npos) {
        DrawTextW(dc, prompt.c_str(), -1, &r, line | DT_LEFT);
    } else {
        DrawTextW(dc, prompt.c_str(), static_cast<int>(tab), &r, line | DT_LEFT);
        RECT right = r;
        right.right -= 21;
        DrawTextW(dc, prompt.c_str() + tab + 1, -1, &right, line | DT_RIGHT);
    }
    SetTextColor(dc, text);
    SetBkMode(dc, mode);
}

// MENUDRAW2007(pDrawItem, cPrompt, hMenuBar, hBitmap, hWnd)
Value fnMenuDraw2007(Frame& f) {
    return Value::logical(drawMenuItem2007(structArg<DRAWITEMSTRUCT>(f, 1), rt::lib::textOr(f, 2), toHandle<HMENU>(f.arg(3)),
                                           toHandle<HBITMAP>(f.arg(4)), toHwnd(f.arg(5))));
}

}  // namespace

std::string menuEntryText(const DRAWITEMSTRUCT* dis) {
    if (!dis) return "";
    // Room for 100 characters and the terminator; zeroed, so a failed lookup gives an empty text.
    // The cut after conversion applies the limit to bytes.
    wchar_t text[101] = {};
    GetMenuStringW(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID, text, 101, MF_BYCOMMAND);
    return ansiFromWide(text).substr(0, 100);
}

// A measure structure names no menu, so the item data is read as the menu's handle; the item must
// have been set up by ownerDrawMenuItems2007.
bool isMeasuredSeparator(const MEASUREITEMSTRUCT* mis) {
    return mis && mis->itemData && separatorById(reinterpret_cast<HMENU>(mis->itemData), mis->itemID);
}

void registerMenuPaintFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MITEMS2007", fnMItems2007}, {"MENUDRAW2007", fnMenuDraw2007}, {"ISMENUITEM", fnIsMenuItem},
        {"ISSEPARATOR", fnIsSeparator}, {"MISTEXT", fnMisText}, {"ISMISEPARATOR", fnIsMiSeparator},
    };
    rt::defineLibrary(kFunctions);
}

int ownerDrawMenuItems2007(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mi = itemInfo(menu, static_cast<UINT>(i), true, MIIM_FTYPE);
        // Items already owner-drawn keep their own item data, so a repeated call leaves them as
        // they are.
        if (mi.fType & MFT_OWNERDRAW) continue;
        // The type just read is extended, not replaced, which preserves MFT_SEPARATOR.
        mi.fMask = MIIM_FTYPE | MIIM_DATA;
        mi.fType |= MFT_OWNERDRAW;
        mi.dwItemData = reinterpret_cast<ULONG_PTR>(menu);
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mi);
    }
    // GetMenuItemCount gives -1 on failure; the loop is then skipped and the answer is 0.
    return count < 0 ? 0 : count;
}

// Paints from back to front: background, check mark, picture, prompt. A change of focus alone
// paints nothing and returns false.
bool drawMenuItem2007(const DRAWITEMSTRUCT* dis, const std::string& promptText, HMENU menuBar, HBITMAP picture, HWND window) {
    if (!dis || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return false;
    HDC dc = dis->hDC;
    const RECT& r = dis->rcItem;
    HMENU menu = reinterpret_cast<HMENU>(dis->hwndItem);
    const bool bar = menu && menu == menuBar;
    const bool selected = dis->itemState & ODS_SELECTED;
    const bool disabled = dis->itemState & (ODS_DISABLED | ODS_GRAYED);
    const bool checked = dis->itemState & ODS_CHECKED;
    // A disabled item gets its ordinary background even while selected.
    if (selected && !disabled) paintSelected(dc, r);
    else if (bar) paintBarItem(dc, r, window);
    else paintPopupItem(dc, r);

    if (checked) bitmaps::drawMasked(dc, checkMark(), r.left + 1, r.top);
    // In a checked item the picture's offset changes from (4, 2) to (1, 1), and it is drawn over
    // the mark.
    if (picture) {
        if (!checked) bitmaps::drawMasked(dc, picture, r.left + 4, r.top + 2);
        else if (selected) bitmaps::drawMasked(dc, picture, r.left + 1, r.top + 1);
        else bitmaps::drawChecked(dc, picture, r.left + 1, r.top + 1);
    }
    std::wstring prompt = wideFromAnsi(promptText);
    // Only an empty prompt leads to the separator query. On the menu bar a separator gets its
    // background and no line.
    if (prompt.empty() && separatorById(menu, dis->itemID)) {
        if (!bar) paint::line(dc, r.left + 25, r.top + 3, r.right, r.top + 3, RGB(197, 197, 197));
    } else {
        drawPrompt(dc, r, prompt, !bar, disabled);
    }
    return true;
}

}  // namespace win
