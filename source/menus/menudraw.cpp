// The library's coloured owner-drawn menus: MENUDRAWITEM and ATMENUDRAWITEM paint one item
// from its native DRAWITEMSTRUCT in its menu's colours, MENUMEASUREITEM sizes it, and
// _COLORMENU gives a window's menu bar a background. The structures travel as pointer numbers.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/base/objdata.h"
#include "source/base/restrack.h"
#include "source/graphics/menubands.h"
#include "source/graphics/textmeasure.h"
#include "source/menus/menus.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

using MD = MenuData;
using I = MenuItemData;

// Paints and measures owner-drawn menu entries and gives a window's menu a background brush.
// MENUDRAWITEM finds the entry's menu object from the handle and id in the native structure, reads
// eight colours from it and calls drawMenuEntry; ATMENUDRAWITEM calls the same function with
// colours from its caller. Measuring finds its item in menuState().items instead. Background
// brushes and bitmaps have to outlive the call that sets them, so they are recorded in menuState()
// and released when replaced or when their menu is gone.
constexpr int kInactiveText = 3;
constexpr WORD kSystemCheckMark = 32760;   // OBM_CHECK, named by the headers only under OEMRESOURCE

// The band gradient over r; vertical bands run down from the top row.
void bandGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
    // One colour more than the extent in pixels, so 22 columns ask for 23 colours and an empty
    // rectangle still asks for one.
    const int n = (vertical ? r.bottom - r.top : r.right - r.left) + 1;
    paint::bands(dc, r, menuBandColours(from, to, n), vertical);
}

using rt::lib::num;

// The colour array of a menu: menu, text, picture column start and end, selection top and
// bottom, selected text, border; the defaults of a new menu without one.
std::vector<Value> coloursOf(const Value& menu) {
    // The two lists run in step, and drawMenuEntry reads the result by position, so a change of
    // order here must be made in both lists and there.
    const Value defaults[] = {num(GetSysColor(COLOR_MENU)),   num(GetSysColor(COLOR_MENUTEXT)), num(GetSysColor(COLOR_BTNFACE)),
                              num(GetSysColor(COLOR_BTNHIGHLIGHT)), num(12775167), num(12775167), num(0), num(0)};
    const MD order[] = {MD::nClrMenu, MD::nClrText, MD::nClrToBa, MD::nClrBkBa, MD::nClrHiLi, MD::nClrHiLf, MD::nClrHiTx, MD::nClrHiBr};
    std::vector<Value> out;
    for (int i = 0; i < 8; ++i) {
        Value v = menu.isObject() ? getData(menu, order[i]) : Value();
        // Each colour falls back on its own: a menu with only its text colour set keeps the other
        // seven defaults.
        out.push_back(v.isNumber() ? v : defaults[i]);
    }
    return out;
}

Value findMenu(const std::vector<Value>& list, HMENU h) {
    for (const Value& m : list)
        if (menuHandle(m) == h) return m;
    return Value();
}

// The menu object of a drawn entry: one the builder made, else a pop-up, else the menu of a
// live item with that id on that menu.
Value menuOfEntry(HMENU h, UINT id) {
    MenuState& st = menuState();
    Value m = findMenu(st.built, h);
    if (m.isNil()) m = findMenu(st.popups, h);
    // Runs only while no menu is found. Both the id and the menu's handle must match, since the
    // same id may occur on different menus.
    for (size_t i = 0; m.isNil() && i < st.items.size(); ++i)
        if (getData(st.items[i], I::nId).asInt64() == id && menuHandle(getData(st.items[i], I::oMenu)) == h)
            m = getData(st.items[i], I::oMenu);
    return m;
}

// A list shorter than eight colours is allowed; the absent ones are black (0).
COLORREF colourAt(std::span<const COLORREF> colours, size_t i) { return i < colours.size() ? colours[i] : 0; }

// The flags leave prefix handling on, so an "&" in the text underlines the next letter instead of
// being drawn.
void drawText(HDC dc, const std::wstring& text, RECT r, UINT flags) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_SINGLELINE);
}

// ATMENUDRAWITEM(pDrawItem, cPrompt, hMenuBar, hBitmap, lSeparator, aColors, lBar)
Value fnAtMenuDrawItem(Frame& f) {
    std::vector<COLORREF> colours;
    // When aColors is not an array the list stays empty, and colourAt then answers black for every
    // part.
    if (const rt::ArrayData* c = f.arg(6).deref().arr())
        for (const Value& v : c->items) colours.push_back(static_cast<COLORREF>(v.asInt64()));
    const std::optional<bool> drawn = drawMenuEntry(structArg<DRAWITEMSTRUCT>(f, 1), rt::lib::textOr(f, 2),
                                                    toHandle<HBITMAP>(f.arg(4)), f.arg(5).asLogical(), colours,
                                                    f.arg(7).asLogical());
    return drawn ? Value::logical(*drawn) : Value();
}

// Either the menu bar flag or level 1 makes a bar, but the pop-up flag overrules both. Drawing and
// measuring both ask here, so an entry is sized and painted as the same kind.
bool isBarMenu(const Value& menu) {
    return menu.isObject() && (getData(menu, MD::lmenubar).asLogical() || getData(menu, MD::nLevel).asInt64() == 1) &&
           !getData(menu, MD::lPopup).asLogical();
}

// MENUDRAWITEM(pDrawItem, cPrompt, hMenuBar, hBitmap): in the colours of the item's menu.
Value fnMenuDrawItem(Frame& f) {
    const DRAWITEMSTRUCT* dis = structArg<DRAWITEMSTRUCT>(f, 1);
    if (!dis) return Value();
    // For a menu entry Windows puts the menu's handle, not a window, in hwndItem.
    Value menu = menuOfEntry(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID);
    std::vector<Value> colours = coloursOf(menu);
    // With no menu object the item stays nil; the grayed bit of the structure then decides whether
    // the text is inactive, and the entry is not taken for a separator.
    Value item = menu.isObject() ? sel::GetMenuItem(menu, {num(dis->itemID)}) : Value();
    // Inactive text in the system colour 3, whatever the menu's text colour.
    const bool inactive = item.isObject() ? !getData(item, I::lActive).asLogical() : (dis->itemState & ODS_GRAYED) != 0;
    if (inactive) colours[1] = num(GetSysColor(kInactiveText));
    const bool separator = item.isObject() && getData(item, I::lSeparator).asLogical();
    std::vector<COLORREF> inks;
    for (const Value& c : colours) inks.push_back(static_cast<COLORREF>(c.asInt64()));
    const std::optional<bool> drawn = drawMenuEntry(structArg<DRAWITEMSTRUCT>(f, 1), rt::lib::textOr(f, 2),
                                                    toHandle<HBITMAP>(f.arg(4)), separator, inks, isBarMenu(menu));
    return drawn ? Value::logical(*drawn) : Value();
}

Value itemOfMeasure(UINT id) {
    // A bar entry that opens a submenu is measured under the submenu's handle.
    for (const Value& item : menuState().items)
        if (itemHasId(item, id)) return item;
    return Value();
}

// MENUMEASUREITEM(pMeasure, nWidth, lSeparator): an item with no object (a menu made
// owner-drawn elsewhere) takes the proposed width (else its own) and the drop-down height.
Value fnMenuMeasureItem(Frame& f) {
    std::optional<int64_t> proposed;
    // An absent width must stay apart from 0: without one measureMenuItem keeps the width already
    // in the structure, while 0 is taken as the width.
    if (f.arg(2).isNumber()) proposed = f.arg(2).asInt64();
    measureMenuItem(structArg<MEASUREITEMSTRUCT>(f, 1), proposed, f.arg(3).asLogical());
    return Value();
}

// Answers twelve elements, nil without a structure. The rectangle comes as top, left, bottom,
// right, which is not the field order of a RECT.
Value fnGetDrawIsr(Frame& f) {
    const DRAWITEMSTRUCT* d = structArg<DRAWITEMSTRUCT>(f, 1);
    if (!d) return Value();
    return Value::array({num(d->CtlType), num(d->CtlID), num(d->itemID), num(d->itemAction), num(d->itemState),
                         handleValue(d->hwndItem), handleValue(d->hDC), num(d->rcItem.top), num(d->rcItem.left),
                         num(d->rcItem.bottom), num(d->rcItem.right), Value::handle(d->itemData)});
}

Value fnGetMeaUsur(Frame& f) {
    const MEASUREITEMSTRUCT* m = structArg<MEASUREITEMSTRUCT>(f, 1);
    if (!m) return Value();
    return Value::array({num(m->CtlType), num(m->CtlID), num(m->itemID), num(m->itemWidth), num(m->itemHeight),
                         Value::handle(m->itemData)});
}

// The size is written through the pointer into the caller's own structure; the answer is nil
// either way.
Value fnChgMenuMea(Frame& f) {
    MEASUREITEMSTRUCT* m = structArg<MEASUREITEMSTRUCT>(f, 1);
    if (!m) return Value();
    m->itemWidth = static_cast<UINT>(f.arg(2).asInt64());
    m->itemHeight = static_cast<UINT>(f.arg(3).asInt64());
    return Value();
}

// The untracking pairs with trackResource in colourMenu, which registers only pictures, so the
// brush is just deleted.
void releaseBackground(const MenuState::Background& b) {
    win::gdi::deleteObject(b.brush);
    if (b.picture) {
        untrackResource(reinterpret_cast<uintptr_t>(b.picture));
        win::gdi::deleteObject(b.picture);
    }
}

// Backgrounds whose menu is gone, or this menu's old one, are released.
void dropBackgrounds(HMENU replaced) {
    // A record survives only if its handle is still a menu and is not the one being given a new
    // background.
    std::erase_if(menuState().backgrounds, [&](const MenuState::Background& b) {
        if (b.menu != replaced && IsMenu(b.menu)) return false;
        releaseBackground(b);
        return true;
    });
}

// _COLORMENU(hWnd, nColor, lSubMenus, cBmpFile)
Value fnColorMenu(Frame& f) {
    colourMenu(toHwnd(f.arg(1)), colourArg(f, 2), f.arg(3).asLogical(), rt::lib::textOr(f, 4));
    return Value();
}

}  // namespace

// Paints in layers, each over the one before: background, selection fill, picture column,
// selection frame and gradient, check mark and picture, then text. Answers true when painted,
// false for a mere focus change, and no value without a structure or when the action asks for
// nothing handled here; the callers turn no value into nil.
std::optional<bool> drawMenuEntry(const DRAWITEMSTRUCT* dis, std::string_view promptText, HBITMAP picture, bool separator,
                                  std::span<const COLORREF> c, bool bar) {
    if (!dis) return std::nullopt;
    if (dis->itemAction & ODA_FOCUS && !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return false;
    if (!(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return std::nullopt;
    // A grayed entry is never shown as selected, even with the mouse over it.
    const bool selected = (dis->itemState & ODS_SELECTED) && !(dis->itemState & ODS_GRAYED);
    HDC dc = dis->hDC;
    const RECT r = dis->rcItem;
    const LONG L = r.left, T = r.top, R = r.right, B = r.bottom;
    paint::fill(dc, r, colourAt(c, 0));
    SetBkColor(dc, colourAt(c, 0));
    // Transparent mode keeps the text from painting a solid box over the gradients. The old mode
    // and text colour are put back at the end, as the device context belongs to the caller.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = SetTextColor(dc, colourAt(c, 1));
    if (selected && !separator) {
        SetBkColor(dc, colourAt(c, 4));
        SetTextColor(dc, colourAt(c, 6));
        // In a pop-up the fill starts 22 pixels in, past the picture column; a bar entry has no
        // such column and is filled whole.
        paint::fill(dc, RECT{bar ? L : L + 22, T, R, B}, colourAt(c, 4));
    }
    if (!bar) bandGradient(dc, RECT{L, T - 1, 22, B + 1}, colourAt(c, 2), colourAt(c, 3), false);
    if (selected) {
        // For a pop-up entry of 0,0 to 100,22 the gradient covers 1,1 to 99,20 and the frame
        // starts at 0,0. It runs over the picture column too, so the check mark and picture must
        // be drawn after it. A bar entry stops 4 pixels short of the right edge, leaving room for
        // the shadow.
        RECT sel = bar ? RECT{L + 1, T + 1, R - 4, B - 1} : RECT{L + 1, T + 1, R - 1, B - 2};
        paint::frameLines(dc, sel.left - 1, sel.top - 1, sel.right, sel.bottom, colourAt(c, 7), colourAt(c, 7));
        bandGradient(dc, sel, colourAt(c, 4), colourAt(c, 5), true);
        if (bar) {
            // The shadow is a 3-pixel strip on the right that starts 3 pixels down; the corner
            // above it gets the menu colour back.
            paint::fill(dc, RECT{R - 3, T + 3, R, B}, GetSysColor(COLOR_BTNSHADOW));
            paint::fill(dc, RECT{R - 3, T, R, T + 3}, colourAt(c, 0));
        }
    }
    if (!bar) {
        if (dis->itemState & ODS_CHECKED) {
            gdi::Object<HBITMAP> mark(static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(kSystemCheckMark), IMAGE_BITMAP, 0, 0, 0)));
            if (mark) bitmaps::drawMasked(dc, mark, L + 4, T + 3);
        }
        // Handles 0 and 1 count as no picture. A real one is drawn after the check mark and in
        // nearly the same place.
        if (reinterpret_cast<uintptr_t>(picture) > 1) {
            HBITMAP bmp = picture;
            if ((dis->itemState & ODS_CHECKED) && !selected) bitmaps::drawChecked(dc, bmp, L + 2, T + 3);
            else bitmaps::drawMasked(dc, bmp, L + 2, T + 3);
        }
    }
    // Pop-up text starts 26 pixels in, clear of the 22-pixel picture column.
    RECT text = bar ? RECT{L + 3, T + 2, R, B} : RECT{L + 26, T + 4, R, B};
    const std::wstring prompt = wideFromAnsi(promptText);
    // A tab splits the prompt: "Open\tCtrl+O" puts "Open" at the left and "Ctrl+O" against a right
    // edge drawn in by 26 pixels. This test comes first, so a prompt with a tab is drawn as text
    // even when the separator flag is set.
    if (size_t tab = prompt.find(L'\t'); tab != std::wstring::npos) {
        text.right -= 26;
        drawText(dc, prompt.substr(0, tab), text, DT_LEFT);
        drawText(dc, prompt.substr(tab + 1), text, DT_RIGHT);
    } else if (separator) {
        paint::fill(dc, RECT{text.left, text.top - 1, R + 5, B - 4}, colourAt(c, 7));
    } else if (bar) {
        drawText(dc, prompt, RECT{text.left - 5, text.top, text.right - 5, text.bottom}, DT_CENTER);
    } else {
        drawText(dc, prompt, text, 0);
    }
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    return true;
}

// Picks one of three heights: 6 for a separator, the system's menu height for a bar entry with a
// prompt, 22 for the rest. The caller's separator flag counts only when no item object is found;
// otherwise the item's own field decides.
void measureMenuItem(MEASUREITEMSTRUCT* m, std::optional<int64_t> proposedWidth, bool separator) {
    if (!m) return;
    // A negative width becomes 0 here, as the cast to unsigned would otherwise make it huge.
    const UINT proposed = proposedWidth ? static_cast<UINT>(std::max<int64_t>(0, *proposedWidth)) : m->itemWidth;
    Value item = itemOfMeasure(m->itemID);
    std::string prompt = item.isObject() && getData(item, I::cPrompt).isString() ? getData(item, I::cPrompt).str() : "";
    if (item.isObject() && getData(item, I::lSeparator).asLogical()) {
        m->itemWidth = proposed, m->itemHeight = 6;
    } else if (item.isObject() && !prompt.empty() && isBarMenu(getData(item, I::oMenu))) {
        std::string plain;
        // The "&" marks are not drawn as characters, so they must not add to the width.
        for (char ch : prompt)
            if (ch != '&') plain += ch;
        // Signed 64-bit arithmetic lets the result drop below zero before it is clamped: a text 6
        // pixels wide gives -4, then 0.
        const int64_t width = int64_t{screenTextWidth(plain)} - 10;
        m->itemWidth = static_cast<UINT>(std::max<int64_t>(0, width));   // a short prompt never goes negative
        m->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
    } else if (!item.isObject() && separator) {
        m->itemWidth = proposed, m->itemHeight = 6;
    } else {
        m->itemWidth = proposed, m->itemHeight = 22;
    }
}

// The picture name is tried first as a file, then as a bitmap resource of the program. If neither
// loads, or no name is given, the plain colour is used.
void colourMenu(HWND w, COLORREF colour, bool submenus, std::string_view pictureFile) {
    HMENU menu = GetMenu(w);
    std::wstring name = wideFromAnsi(pictureFile);
    HBITMAP picture = nullptr;
    if (!name.empty()) {
        picture = static_cast<HBITMAP>(
            LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS));
        if (!picture)
            picture = static_cast<HBITMAP>(
                LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS));
    }
    // Without a menu no record will own the picture, so it has to be freed here.
    if (!menu) {
        if (picture) win::gdi::deleteObject(picture);
        return;
    }
    HBRUSH brush = picture ? CreatePatternBrush(picture) : CreateSolidBrush(colour);
    MENUINFO mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIM_BACKGROUND | (submenus ? MIM_APPLYTOSUBMENUS : 0);
    mi.hbrBack = brush;
    SetMenuInfo(menu, &mi);
    // Comes after SetMenuInfo, so the menu has left its old brush before that is deleted, and
    // before the new record is added, which has the same handle and would be dropped with the old
    // one.
    dropBackgrounds(menu);
    if (picture) trackResource(reinterpret_cast<uintptr_t>(picture), "BMP");
    // From here the record owns the brush and the picture; dropBackgrounds frees them on a later
    // call.
    menuState().backgrounds.push_back({menu, brush, picture});
    // A hidden window paints its bar with the new background when it shows: redrawing it now
    // would only measure every item of the bar once more.
    if (IsWindowVisible(w)) DrawMenuBar(w);
}

void registerMenuDrawFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MENUDRAWITEM", fnMenuDrawItem}, {"ATMENUDRAWITEM", fnAtMenuDrawItem}, {"MENUMEASUREITEM", fnMenuMeasureItem},
        {"GETDRAWISR", fnGetDrawIsr},     {"GETMEAUSUR", fnGetMeaUsur},         {"CHGMENUMEA", fnChgMenuMea},
        {"_COLORMENU", fnColorMenu},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
