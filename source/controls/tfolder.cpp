// TFolder: a tab control ("SysTabControl32") owning one child dialog per tab, its pages. Only
// the current page shows; a click on a tab hides it and shows, refreshes and focuses the new
// one; a disabled tab beeps and the strip stays on the current tab. Positions beyond the
// pages select nothing.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tfolderdata.h"
#include "source/controls/tabstrip.h"
#include "source/core/messageloop.h"
#include "source/core/tcontroldata.h"
#include "source/core/tdialogdata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/graphics/tfont.h"
#include "source/core/tdialog.h"
#include "source/controls/tfolder.h"
#include "source/base/classmake.h"
#include "source/graphics/gdifuncs.h"
#include "source/core/sysdisplay.h"

namespace win {

namespace {
namespace tfolder_local {

// Drives a native tab strip and its pages from parallel arrays: aPrompts, aHelps, aEnable and
// aDialogs describe the same tab at the same position, counted from 1, and nOption holds the
// current position. New and ReDefine fill them through startData and newPage; page windows come
// later, when Default, run by New or Initiate, activates them. A click goes through LButtonDown to
// SetOption, which alone decides whether the page changes; Notify only puts the strip back.
// Methods that add or delete pages change the arrays first and then have SetPrompts rebuild the
// strip from them. Native tab positions count from 0, hence the conversions by one.
constexpr int kSelChange = -551, kSelChanging = -552;   // TCN_SELCHANGE, TCN_SELCHANGING (signed)

const rt::Selector kSetPrompts("SetPrompts"), kSetOption("SetOption"), kDefault("Default"), kAdjustRect("AdjustRect"),
    kDelItem("DelItem"), kUpdate("Update"), kActivate("Activate"), kHide("Hide"), kShow("Show"), kRefresh("Refresh"),
    kHImageList("hImageList"), kDelPages("DelPages");

// Answers the live vector inside the stored array, so a push_back or erase through the reference
// changes the folder itself. A datum that is not an array is first replaced by an empty one. Fetch
// the reference again after setData puts a new array in the same datum.
std::vector<Value>& itemsOf(const Value& s, FolderData d) {
    Value a = getData(s, d);
    if (!a.isArray()) setData(s, d, a = Value::array());
    return a.arr()->items;
}
int64_t pageCount(const Value& s) { return static_cast<int64_t>(itemsOf(s, FolderData::aDialogs).size()); }
int64_t promptCount(const Value& s) { return static_cast<int64_t>(itemsOf(s, FolderData::aPrompts).size()); }
Value pageAt(const Value& s, int64_t n) {
    auto& pages = itemsOf(s, FolderData::aDialogs);
    return n >= 1 && n <= static_cast<int64_t>(pages.size()) ? pages[static_cast<size_t>(n - 1)] : Value();
}
// A position outside the flags counts as disabled. Notify relies on this: with no tab selected the
// native index -1 becomes position 0, which is refused like a disabled tab.
bool enabled(const Value& s, int64_t n) {
    auto& flags = itemsOf(s, FolderData::aEnable);
    return n >= 1 && n <= static_cast<int64_t>(flags.size()) && flags[static_cast<size_t>(n - 1)].asLogical();
}
int64_t option(const Value& s) { return getData(s, FolderData::nOption).asInt64(); }
// Both edges belong to the control, hence the + 1: left 60 and right 159 give a width of 100. New
// and Initiate store right and bottom with the matching - 1.
int64_t width(const Value& s) { return getData(s, WindowData::nRight).asInt64() - getData(s, WindowData::nLeft).asInt64() + 1; }
int64_t height(const Value& s) { return getData(s, WindowData::nBottom).asInt64() - getData(s, WindowData::nTop).asInt64() + 1; }
int64_t tabRowHeight(const Value& s) { return getData(s, FolderData::nFdHeight).asInt64(); }

void showPage(const Value& page, bool show) {
    if (HWND h = windowOf(page)) ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

// A page's valid block answers false while the folder lives, true when it closes the page.
void setPageValid(const Value& page, bool answer) {
    setData(page, WindowData::bValid, rt::nativeBlock([answer](Frame&) { return Value::logical(answer); }));
}

// The valid block must answer true before the window is destroyed, since activatePage left it
// answering false. A page that was never activated has no window, and IsWindow passes over a
// handle whose window has already gone.
void closePage(const Value& page) {
    setPageValid(page, true);
    if (HWND h = windowOf(page); h && IsWindow(h)) DestroyWindow(h);
}

// Each page as a modeless child of the tab control, placed, given the themed background when
// it needs one, and hidden.
void activatePage(const Value& s, const Value& page, int row, int col, int w, int h) {
    setPageValid(page, false);
    Value none;
    Value owner = getData(s, WindowData::oWnd);
    // Only an owner whose class is exactly TDIALOG passes its lResize16 on to the page; under any
    // other owner, classes derived from TDialog included, the flag is false.
    bool resize16 = owner.isObject() && rt::className(owner) == "TDIALOG" && getData(owner, DialogData::lResize16).asLogical();
    Value args[] = {none, none, none, flag(false), getData(page, WindowData::bValid), flag(false), none, none, none, flag(resize16)};
    kActivate(page, args);
    HWND hp = windowOf(page);
    if (!hp) return;
    // A width of 0 or less keeps the size the page already has. Default uses that by passing 0,
    // while placeNewPage passes real measures.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (w > 0 ? 0 : SWP_NOSIZE);
    SetWindowPos(hp, nullptr, col, row, w, h, flags);
    Value brush = getData(s, WindowData::oBrush);
    // The block paints the parent's background into the page, so it is set only when the folder is
    // not transparent and its brush carries no bitmap. It captures the window handle, which is why
    // it can be made only after Activate.
    if (programThemed() && !getData(s, ControlData::lTransparent).asLogical() &&
        !getData(brush, BrushData::hBitmap).asInt64())
        setData(page, WindowData::bEraseBkGnd, rt::nativeBlock([hp](Frame& f) {
            drawParentBack(hp, toHandle<HDC>(f.arg(1)));
            return Value();
        }));
    ShowWindow(hp, SW_HIDE);
}

// A page dialog owned by the folder: from a resource name, or empty.
Value newPage(const Value& s, const Value& resName, const Value& help, int64_t number) {
    std::vector<Value> args(20);
    // A number counts as a resource name too; an empty string or nil makes an empty page.
    bool fromResource = (resName.isString() && !resName.str().empty()) || resName.isNumber();
    if (fromResource) {
        args[5] = resName;
    } else {
        args[8] = num(WS_CHILD);
        args[13] = flag(true);
        // An empty page is measured from the folder: 100 by 100 with a tab row of 22 gives 94 by
        // 73. The lower bound of 1 covers a folder whose rectangle is still unset or very small,
        // as can happen under ReDefine; Initiate gives such pages their real size.
        args[17] = num(std::max<int64_t>(width(s) - 6, 1));
        args[18] = num(std::max<int64_t>(height(s) - tabRowHeight(s) - 5, 1));
    }
    args[9] = getData(s, WindowData::nClrText);
    args[10] = getData(s, WindowData::nClrPane);
    args[12] = s;
    // The page holds the folder's font (else the owner's) as its own: one more count.
    Value font = getData(s, WindowData::oFont);
    if (!font.isObject()) font = getData(getData(s, WindowData::oWnd), WindowData::oFont);
    // The count goes up before the page receives the font, so the page holds a share of its own
    // and the folder's and the page's releases are counted separately.
    if (font.isObject()) setData(font, FontData::nCount, num(getData(font, FontData::nCount).asInt64() + 1));
    args[15] = font;
    args[16] = help;
    // The default window is copied before the page is made and put back afterwards, so that a
    // control defined next without an owner does not depend on what making the page did to it.
    Value saved = defaultWindow();
    Value page = dialog::make(std::span<const Value>(args));
    defaultWindow() = saved;
    if (fromResource) setData(page, WindowData::nStyle, num(WS_CHILD));
    setData(page, WindowData::cVarName, Value::string("Page" + std::to_string(number)));
    return page;
}

// Shares the width equally among the prompts. Without lAllWidth, the widest text plus 40 is used
// when that is less: for a width of 300 and three prompts the share is 100, and a widest text of
// 50 gives 90. With no prompts the whole width is stored, which also avoids a division by zero.
void computeTabSize(const Value& s, int64_t w) {
    int64_t prompts = promptCount(s), size = w;
    if (prompts > 0) {
        size = w / prompts;
        if (!getData(s, FolderData::lAllWidth).asLogical()) {
            int64_t widest = 0;
            for (const Value& p : itemsOf(s, FolderData::aPrompts))
                widest = std::max<int64_t>(widest, textWidthIn(getData(s, WindowData::oFont), p.str()) + 40);
            size = std::min(widest, size);
        }
    }
    setData(s, FolderData::nTabSize, num(size));
}

// Only lengthens the list; entries beyond n stay, so a shorter set of prompts leaves the old flags
// and help ids in place after it.
void sized(std::vector<Value>& v, size_t n, const Value& fill) {
    while (v.size() < n) v.push_back(fill);
}

// The face falls back to a fixed name when GETSYSFONT is not defined or answers something other
// than a string. The folder keeps the result in oFont2, and Destroy ends it.
Value boldSystemFont() {
    Value face = callIfDefined("GETSYSFONT", {});
    Value args[] = {face.isString() ? face : Value::string("Ms Sans Serif"), num(0), num(-9), flag(false), flag(true)};
    return font::make(args);
}

// The folder's data from the constructor's arguments; answers the dialog names, one per prompt.
std::vector<Value> startData(const Value& s, const Value& prompts, const Value& dialogs, const Value& helps,
                             const Value& opt) {
    std::vector<Value> p;
    if (const rt::ArrayData* a = prompts.arr()) p = a->items;
    setData(s, FolderData::aPrompts, Value::array(p));
    std::vector<Value> d, h;
    // A list shorter than the prompts is dropped whole, not padded: with three prompts, two names
    // count as none, while four names are cut to three. The resize below then gives both lists
    // exactly one entry per prompt.
    if (const rt::ArrayData* a = dialogs.arr(); a && a->size() >= p.size()) d = a->items;
    if (const rt::ArrayData* a = helps.arr(); a && a->size() >= p.size()) h = a->items;
    d.resize(p.size());
    h.resize(p.size());
    setData(s, FolderData::aHelps, Value::array(h));
    // Starts empty because the callers append the pages one by one as newPage makes them; the
    // names travel separately in the result.
    setData(s, FolderData::aDialogs, Value::array());
    setData(s, FolderData::aEnable, Value::array(std::vector<Value>(p.size(), flag(true))));
    setData(s, FolderData::nOption, opt.isNumber() ? opt : num(1));
    setData(s, FolderData::nFdHeight, num(largeFonts() ? 25 : 22));
    setData(s, FolderData::oFont2, boldSystemFont());
    OSVERSIONINFOW v{};
    // GetVersionExW fails unless the structure's size is filled in first. On failure the other
    // fields stay 0 and lWin95Look becomes false.
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&v);
#pragma GCC diagnostic pop
    setData(s, FolderData::lWin95Look,
            flag(v.dwMajorVersion > 3 || v.dwMinorVersion > 51 || v.dwPlatformId == VER_PLATFORM_WIN32_NT));
    return d;
}

// New(nTop, nLeft, aPrompts, aDialogs, oWnd, nOption, nClrFore, nClrBack, lPixel, lDesign,
//     nWidth, nHeight, cMsg, lAllWidth, oFont, aHelps)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // A wrong kind of argument ends the constructor with nil before any data of the folder has
    // been set.
    if (!argsOfKinds(f, "NEW", "NNAAONNNLLNNCLOA")) return Value();
    Value owner = ownerArg(f, 5);
    Value prompts = f.arg(3).isArray() ? f.arg(3)
                                       : Value::array({Value::string("&One"), Value::string("&Two"), Value::string("T&hree")});
    setData(s, WindowData::oWnd, owner);
    std::vector<Value> dialogs = startData(s, prompts, f.arg(4), f.arg(16), f.arg(6));
    // A missing lAllWidth means true here, so tabs share the full width unless the caller passes
    // false.
    setData(s, FolderData::lAllWidth, flag(f.arg(14).isLogical() ? f.arg(14).asLogical() : true));
    setData(s, WindowData::cMsg, f.arg(13));
    bool design = flagArg(f, 10);
    setData(s, WindowData::lDesign, flag(design));
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Without lPixel the position is in rows of 15 and columns of 6 pixels: row 2, column 10
    // becomes 30, 60. Width and height are always pixels.
    if (!flagArg(f, 9)) {
        top *= 15;
        left *= 6;
    }
    int64_t w = rt::lib::intOr(f, 11, 100), h = rt::lib::intOr(f, 12, 100);
    setRectData(s, top, left, top + h - 1, left + w - 1);
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_TABSTOP | (design ? WS_CLIPSIBLINGS : 0)));
    setData(s, WindowData::nId, sel::GetNewId(s));
    holdFont(s, f.arg(15));
    setColours(s, owner, f.arg(7), f.arg(8), GetSysColor(COLOR_BTNFACE));
    joinOwner(s, owner, "SysTabControl32");
    // The tabs go in before Default runs, because Default asks the strip for its row count to
    // place the pages. There are no pages yet, so this call sets no help ids. If the window does
    // not exist yet, both steps are left to Initiate.
    if (windowOf(s)) kSetPrompts(s);
    // The pages must follow setRectData, holdFont and setColours, because newPage reads the
    // folder's size, font and colours. No resource name is passed, so each page is an empty
    // dialog.
    auto& helps = itemsOf(s, FolderData::aHelps);
    for (size_t i = 0; i < dialogs.size(); ++i)
        itemsOf(s, FolderData::aDialogs).push_back(newPage(s, Value(), helps[i], static_cast<int64_t>(i) + 1));
    if (windowOf(s)) kDefault(s);
    if (design) sel::ShowDots(s);
    // Leaves the folder's owner as the default window, so the next control defined without a
    // parent lands beside the folder and not in one of its pages.
    defaultWindow() = owner;
    return s;
}

// ReDefine(nId, aPrompts, aDialogs, oWnd, nOption, nClrFore, nClrBack, bChange, lAllWidth, aHelps)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NAAONNNBLA")) return Value();
    Value owner = ownerArg(f, 4);
    setData(s, WindowData::oWnd, owner);
    std::vector<Value> dialogs = startData(s, f.arg(2), f.arg(3), f.arg(10), f.arg(5));
    setData(s, FolderData::lAllWidth, flag(flagArg(f, 9)));
    setData(s, ControlData::bChange, f.arg(8));
    // Without a background number the owner's pane colour is handed on, so the folder blends into
    // its dialog.
    setColours(s, owner, f.arg(6), f.arg(7).isNumber() ? f.arg(7) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    auto& helps = itemsOf(s, FolderData::aHelps);
    for (size_t i = 0; i < dialogs.size(); ++i)
        itemsOf(s, FolderData::aDialogs).push_back(newPage(s, dialogs[i], helps[i], static_cast<int64_t>(i) + 1));
    // The base class receives only the id and the owner; everything else has been stored above,
    // before the base can act on it.
    Value idAndOwner[] = {f.arg(1), owner};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

// Takes over the control the dialog template made, in a fixed order: the real size is read,
// transparent pages get their colours, Default creates the page windows, these are sized,
// SetPrompts inserts the tabs, and AdjustRect comes last because the display area depends on the
// tabs being there. When the base finds no window, nothing is done.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    if (!windowOf(s)) return Value();
    RECT r{};
    GetClientRect(windowOf(s), &r);
    // The template decides the size, so the stored rectangle is rebuilt from the client area,
    // keeping top and left. Every later width and height comes from it.
    setRectData(s, getData(s, WindowData::nTop).asInt64(), getData(s, WindowData::nLeft).asInt64(),
                getData(s, WindowData::nTop).asInt64() + r.bottom - 1, getData(s, WindowData::nLeft).asInt64() + r.right - 1);
    // This has to precede Default, which creates the page windows and tests lTransparent when
    // choosing their background.
    if (getData(s, ControlData::lTransparent).asLogical())
        for (const Value& page : itemsOf(s, FolderData::aDialogs)) {
            setData(page, DialogData::lTransparent, flag(true));
            sel::SetColor(page, {getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane), getData(s, WindowData::oBrush)});
        }
    kDefault(s);
    for (const Value& page : itemsOf(s, FolderData::aDialogs))
        if (HWND h = windowOf(page))
            SetWindowPos(h, nullptr, 0, 0, static_cast<int>(width(s) - 5), static_cast<int>(height(s) - tabRowHeight(s) - 4),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    kSetPrompts(s);
    kAdjustRect(s);
    return Value();
}

// Default(): the tab size, every page activated and hidden, then the current page shown.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    computeTabSize(s, width(s));
    HWND h = windowOf(s);
    int rows = h ? static_cast<int>(SendMessageW(h, TCM_GETROWCOUNT, 0, 0)) : 1;
    // The pages start one pixel above the end of the tab rows: with a height of 22, one row gives
    // 21 and two rows give 43. A strip that has no tabs yet counts as one row.
    int row = static_cast<int>(tabRowHeight(s)) * std::max(rows, 1) - 1;
    // Pages that already have a window are passed over, so Default can run again without
    // activating a page twice.
    for (const Value& page : itemsOf(s, FolderData::aDialogs))
        if (!windowOf(page)) activatePage(s, page, row, 1, 0, 0);
    showPage(pageAt(s, option(s)), true);
    return Value();
}

// SetOption(n): an enabled page other than the current one becomes current: the old one hides,
// bChange runs with (new, previous), the new one shows and takes the focus. The strip follows
// the current page; a disabled page beeps.
Value mSetOption(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETOPTION", "N")) return Value();
    int64_t n = f.arg(1).asInt64(), previous = option(s);
    // A position outside the prompts is ignored without a beep and without touching the strip.
    if (n < 1 || n > promptCount(s)) return Value();
    if (n != previous && enabled(s, n)) {
        showPage(pageAt(s, previous), false);
        // The new position is stored before bChange runs, so a block that reads nOption sees the
        // new page; the previous one reaches it only as the second argument.
        setData(s, FolderData::nOption, num(n));
        Value page = pageAt(s, n);
        if (page.isObject()) {
            evalIfBlock(s, ControlData::bChange, {num(n), num(previous)});
            sel::AEvalWhen(page);
            showPage(page, true);
            if (HWND hp = windowOf(page)) {
                // The focus goes to the page's first tab stop, or to the page itself when it has
                // none.
                HWND first = GetNextDlgTabItem(hp, nullptr, FALSE);
                SetFocus(first ? first : hp);
            }
        }
    }
    // Posted, not sent, so that it arrives after the click being handled and has the last word
    // over the tab control's own selection. It uses the stored position, so a refused tab brings
    // the strip back to the current page.
    if (HWND h = windowOf(s)) PostMessageW(h, TCM_SETCURSEL, static_cast<WPARAM>(option(s) - 1), 0);
    if (!enabled(s, n)) callIfDefined("MSGBEEP", {});
    return Value();
}

// LButtonDown(nRow, nCol): the tab under the mouse becomes current; the tab control also
// handles the click.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, ControlData::lDrag).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    TCHITTESTINFO hit{};
    // The message gives row before column, while POINT wants x first. A click beside the tabs
    // makes the hit test answer -1, and nothing happens.
    hit.pt = POINT{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    LRESULT tab = SendMessageW(windowOf(s), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (tab >= 0) kSetOption(s, {num(static_cast<int64_t>(tab) + 1)});
    return Value();
}

// Notify(nIdCtrl, pNMHDR): after the strip moved to a disabled tab it goes back to the current one.
Value mNotify(Frame& f) {
    const Value& s = f.self();
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(static_cast<intptr_t>(f.arg(2).asInt64()));
    if (!hdr) return Value();
    // NMHDR keeps the code unsigned; the cast turns 4294966745 back into -551, so it can equal the
    // signed constants.
    int code = static_cast<int>(hdr->code);
    if (code == kSelChanging) return Value();
    if (code == kSelChange) {
        HWND h = windowOf(s);
        int64_t selected = SendMessageW(h, TCM_GETCURSEL, 0, 0) + 1;
        if (!enabled(s, selected)) SendMessageW(h, TCM_SETCURSEL, static_cast<WPARAM>(option(s) - 1), 0);
    }
    return Value();
}

// SetPrompts(aPrompts): the tabs refilled from the last prompt to the first, the pages' help
// ids set, the current tab selected.
Value mSetPrompts(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETPROMPTS", "A")) return Value();
    if (f.arg(1).isArray()) setData(s, FolderData::aPrompts, Value::array(f.arg(1).arr()->items));
    HWND h = windowOf(s);
    if (!h) return Value();
    auto prompts = itemsOf(s, FolderData::aPrompts);
    // The flags must grow before the tabs are inserted, since enabled answers false for a position
    // without a flag and the new tabs would go in as disabled.
    sized(itemsOf(s, FolderData::aEnable), prompts.size(), flag(true));
    sized(itemsOf(s, FolderData::aHelps), prompts.size(), Value());
    SendMessageW(h, TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = prompts.size(); i-- > 0;)
        insertTab(h, prompts[i].deref().isString() ? prompts[i].deref().str() : std::string(),
                  enabled(s, static_cast<int64_t>(i) + 1), static_cast<int>(i) + 1);
    const auto& helps = itemsOf(s, FolderData::aHelps);
    for (int64_t i = 1; i <= pageCount(s); ++i)
        setData(pageAt(s, i), WindowData::nHelpId, helps[static_cast<size_t>(i - 1)]);
    // Deleting all the items lost the strip's selection, so it is set again from nOption.
    SendMessageW(h, TCM_SETCURSEL, static_cast<WPARAM>(option(s) - 1), 0);
    InvalidateRect(h, nullptr, TRUE);
    return Value();
}

// Changes the text both in the strip and in aPrompts; with the strip alone, the next SetPrompts
// would bring the old text back. A position outside the prompts is ignored.
Value mSetItemText(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETITEMTEXT", "NC")) return Value();
    int64_t n = f.arg(1).asInt64();
    auto& prompts = itemsOf(s, FolderData::aPrompts);
    if (n < 1 || n > static_cast<int64_t>(prompts.size())) return Value();
    setTabText(windowOf(s), static_cast<int>(n), f.arg(2).isString() ? f.arg(2).str() : std::string());
    prompts[static_cast<size_t>(n - 1)] = f.arg(2);
    return Value();
}

// GetHotPos(nChar): the enabled page, other than the current one, whose prompt has "&" before
// that character (either case); 0 when none.
Value mGetHotPos(Frame& f) {
    const Value& s = f.self();
    // The mask keeps the character within 0 to 255, the range tolower accepts.
    int key = std::tolower(static_cast<int>(f.arg(1).asInt64() & 0xFF));
    const auto& prompts = itemsOf(s, FolderData::aPrompts);
    for (size_t i = 0; i < prompts.size(); ++i) {
        int64_t n = static_cast<int64_t>(i) + 1;
        if (n == option(s) || !enabled(s, n) || !prompts[i].isString()) continue;
        const std::string& p = prompts[i].str();
        // Only the first "&" counts, and one at the very end marks nothing. In "T&hree" it is at
        // index 1, so the key is "h": with page 1 current, both 72 and 104 answer 3.
        size_t amp = p.find('&');
        if (amp != std::string::npos && amp + 1 < p.size() &&
            std::tolower(static_cast<unsigned char>(p[amp + 1])) == key)
            return num(n);
    }
    return num(0);
}

Value mUpdate(Frame& f) {
    for (const Value& page : itemsOf(f.self(), FolderData::aDialogs)) kUpdate.sendIf(page);
    return Value();
}

// The strip only borrows the native list and does not free it, so the folder keeps the object in
// oImageList until Destroy ends it.
Value mSetImageList(Frame& f) {
    const Value& s = f.self();
    setData(s, FolderData::oImageList, f.arg(1));
    if (HWND h = windowOf(s))
        SendMessageW(h, TCM_SETIMAGELIST, 0, static_cast<LPARAM>(kHImageList.sendIf(f.arg(1)).asInt64()));
    return Value();
}

// Width travels in the low word and height in the high word, each cut to 16 bits: 80 and 24 become
// 24 * 65536 + 80 = 1572944.
Value mSetItemSize(Frame& f) {
    if (HWND h = windowOf(f.self()))
        SendMessageW(h, TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(f.arg(1).asInt64()), static_cast<WORD>(f.arg(2).asInt64())));
    return Value();
}

Value mSetPadding(Frame& f) {
    if (HWND h = windowOf(f.self()))
        SendMessageW(h, TCM_SETPADDING, 0, MAKELPARAM(static_cast<WORD>(f.arg(1).asInt64()), static_cast<WORD>(f.arg(2).asInt64())));
    return Value();
}

// AdjustRect(): the pages moved into the display area when the first is not there yet.
Value mAdjustRect(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s), first = windowOf(pageAt(s, 1));
    if (!h || !first) return Value();
    RECT area{};
    GetClientRect(h, &area);
    // With FALSE the message turns the control's client rectangle into the area left for pages,
    // which accounts for the present number of tab rows.
    SendMessageW(h, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    RECT pr{};
    GetWindowRect(first, &pr);
    // The page's rectangle arrives in screen coordinates and must be in the strip's own before the
    // two tops can be compared. Only the first page is tested; the others are taken to sit where
    // it does.
    MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&pr), 2);
    if (pr.top == area.top) return Value();
    for (const Value& page : itemsOf(s, FolderData::aDialogs))
        if (HWND hp = windowOf(page)) SetWindowPos(hp, nullptr, area.left - 2, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Value();
}

// Resizes the hidden pages as well, so changing tabs later needs no layout. At 400 by 300 with a
// tab row of 22, each page becomes 394 by 273. The base class handles the message afterwards.
Value mReSize(Frame& f) {
    const Value& s = f.self();
    int64_t w = f.arg(2).asInt64(), h = f.arg(3).asInt64();
    computeTabSize(s, promptCount(s) ? w : w + 1);
    for (const Value& page : itemsOf(s, FolderData::aDialogs))
        if (HWND hp = windowOf(page))
            SetWindowPos(hp, nullptr, 0, 0, static_cast<int>(w - 6), static_cast<int>(h - tabRowHeight(s) - 5),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return sel::ReSize.sendSuper(s, f.methodClass, allArgs(f));
}

// Activates a page made after the folder's window and gives it a size at once, unlike Default.
// With a tab row of 22 it starts at row 24, column 3.
void placeNewPage(const Value& s, const Value& page) {
    activatePage(s, page, static_cast<int>(tabRowHeight(s) + 2), 3, static_cast<int>(width(s) - 6),
                 static_cast<int>(height(s) - tabRowHeight(s) - 5));
}

// AddItem(cPrompt, cResName, bInit, nHelpId): a page added at the end, which becomes current.
Value mAddItem(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "ADDITEM", "C.B.")) return Value();
    // Made before the lists grow, so pageCount + 1 is the number of the new page. The four lists
    // then grow together to stay parallel.
    Value page = newPage(s, f.arg(2), f.arg(4), pageCount(s) + 1);
    itemsOf(s, FolderData::aPrompts).push_back(f.arg(1).isString() ? f.arg(1) : Value::string(""));
    itemsOf(s, FolderData::aHelps).push_back(f.arg(4));
    itemsOf(s, FolderData::aEnable).push_back(flag(true));
    itemsOf(s, FolderData::aDialogs).push_back(page);
    // The block gets the page before its window is created, so it can still define controls on it.
    if (f.arg(3).isBlock()) evalBlock(f.arg(3), {page});
    placeNewPage(s, page);
    kSetPrompts(s);
    kSetOption(s, {num(pageCount(s))});
    return page;
}

// DelItem(): the current page, its prompt, help id and flag go; the page before takes its place.
Value mDelItem(Frame& f) {
    const Value& s = f.self();
    int64_t n = option(s);
    if (n >= 1 && n <= pageCount(s)) {
        // Held in a local because the erase below removes it from aDialogs, and closePage still
        // needs it.
        Value page = pageAt(s, n);
        for (FolderData d : {FolderData::aPrompts, FolderData::aHelps, FolderData::aEnable, FolderData::aDialogs}) {
            auto& v = itemsOf(s, d);
            if (n <= static_cast<int64_t>(v.size())) v.erase(v.begin() + (n - 1));
        }
        closePage(page);
        // The count is taken after the erase. Deleting page 2 of 3 keeps position 2, now held by
        // the former page 3; deleting page 3 of 3 moves to 2. With no page left the position stays
        // 1.
        setData(s, FolderData::nOption, num(std::max<int64_t>(1, std::min(n, pageCount(s)))));
    }
    computeTabSize(s, promptCount(s) ? width(s) : width(s) + 1);
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, TRUE);
    kSetPrompts(s);
    showPage(pageAt(s, option(s)), true);
    return Value();
}

// Goes through DelItem so that each page's window is closed properly; prompts that had no page are
// dropped at the end.
Value mDelPages(Frame& f) {
    const Value& s = f.self();
    while (promptCount(s) > 0 && pageCount(s) > 0) kDelItem(s);
    setData(s, FolderData::aPrompts, Value::array());
    return Value();
}

// LoadPages(aResNames, bInit): the pages replaced by one per resource name; page 1 current.
Value mLoadPages(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "LOADPAGES", "AB")) return Value();
    kDelPages(s);
    std::vector<Value> names;
    if (const rt::ArrayData* a = f.arg(1).arr()) names = a->items;
    // The resource names also serve as the tab texts until SetPrompts is given others.
    setData(s, FolderData::aPrompts, Value::array(names));
    setData(s, FolderData::aHelps, Value::array(std::vector<Value>(names.size())));
    setData(s, FolderData::aEnable, Value::array(std::vector<Value>(names.size(), flag(true))));
    for (size_t i = 0; i < names.size(); ++i) {
        int64_t n = static_cast<int64_t>(i) + 1;
        Value page = newPage(s, names[i], Value(), n);
        itemsOf(s, FolderData::aDialogs).push_back(page);
        // This block receives the folder and the position, not the page as in AddItem. The page is
        // already in aDialogs, so the block can reach it there, and its window does not exist yet.
        if (f.arg(2).isBlock()) evalBlock(f.arg(2), {s, num(n)});
        placeNewPage(s, page);
    }
    setData(s, FolderData::nOption, num(1));
    kSetPrompts(s);
    showPage(pageAt(s, 1), true);
    return Value();
}

// The strip does not keep the focus: after the base class has run, it passes to the current page's
// first tab stop, or to the page itself. With no page the strip keeps it.
Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    sel::GotFocus.sendSuper(s, f.methodClass, allArgs(f));
    Value page = pageAt(s, option(s));
    if (page.isObject()) {
        sel::AEvalWhen(page);
        if (HWND hp = windowOf(page)) {
            HWND first = GetNextDlgTabItem(hp, nullptr, FALSE);
            SetFocus(first ? first : hp);
        }
    }
    return num(0);
}

// Under themes, buttons and static texts get the brush from drawThemedControl; other controls take
// the base class's colours. The class name stays empty for a null handle, which therefore also
// goes to the base.
Value mCtlColor(Frame& f) {
    const Value& s = f.self();
    HWND ctl = toHwnd(f.arg(1));
    wchar_t cls[32] = {};
    if (ctl) GetClassNameW(ctl, cls, 32);
    if (programThemed() && (lstrcmpiW(cls, L"Button") == 0 || lstrcmpiW(cls, L"Static") == 0))
        return handleValue(drawThemedControl(ctl, toHandle<HDC>(f.arg(2))));
    return sel::CtlColor.sendSuper(s, f.methodClass, allArgs(f));
}

Value mMouseMove(Frame& f) {
    sel::MouseMove.sendSuper(f.self(), f.methodClass, allArgs(f));
    return Value();
}

// Destroy(): the fonts end, every page closes, the image list ends; then the control goes.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    sendIf(getData(s, FolderData::oFont2), sel::End);
    // Cleared once ended, so that the base class's Destroy does not find the same font and end it
    // again.
    setData(s, FolderData::oFont2, Value());
    sendIf(getData(s, WindowData::oFont), sel::End);
    setData(s, WindowData::oFont, Value());
    // Works on a copy, so the loop stays valid and the page objects stay alive even if closing one
    // changes aDialogs. The pages go before the control because destroying a parent window takes
    // its children with it, without switching their valid blocks.
    std::vector<Value> pages = itemsOf(s, FolderData::aDialogs);
    for (const Value& page : pages) closePage(page);
    sendIf(getData(s, FolderData::oImageList), sel::End);
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

Value mCToChar(Frame& f) {
    Value cls[] = {Value::string("SysTabControl32")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// The window class belongs to the system's common controls, so there is none to register.
Value mRegister(Frame&) { return flag(true); }

// SYSWAIT(nSeconds = 0.1): pending messages run until that time has passed; nil.
Value fnSysWait(Frame& f) {
    sysWait(rt::lib::numberOr(f, 1, 0.1));
    return Value();
}

}  // namespace tfolder_local
}  // namespace

void registerTFolder() {
    using namespace tfolder_local;
    rt::ClassBuilder b("TFolder", {"TControl"});
    b.dataList<FolderData>();
    b.classData("lRegistered", "Logical", flag(false));
    std::vector<Value> props;
    for (const char* p : {"aPrompts", "cVarName", "nClrText", "nClrPane", "nAlign", "nTop", "nLeft", "nWidth", "nHeight",
                          "nOption", "Cargo"})
        props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Default", mDefault);
    b.method("SetOption", mSetOption).method("LButtonDown", mLButtonDown).method("Notify", mNotify);
    b.method("SetPrompts", mSetPrompts).method("SetItemText", mSetItemText).method("GetHotPos", mGetHotPos);
    b.method("Update", mUpdate).method("SetImageList", mSetImageList).method("SetItemSize", mSetItemSize);
    b.method("SetPadding", mSetPadding).method("AdjustRect", mAdjustRect).method("ReSize", mReSize);
    b.method("AddItem", mAddItem).method("DelItem", mDelItem).method("DelPages", mDelPages).method("LoadPages", mLoadPages);
    b.method("GotFocus", mGotFocus).method("CtlColor", mCtlColor).method("MouseMove", mMouseMove).method("Destroy", mDestroy);
    b.method("cToChar", mCToChar).method("Register", mRegister);
    // These three replace the base class's methods with one shared handler, leaving the strip's
    // drawing to the native control.
    for (const char* n : {"Display", "Paint", "HScroll"}) b.method(n, nothing);
    b.build();
    static constexpr rt::NamedFunction kFunctions[] = {{"SYSWAIT", fnSysWait}};
    rt::defineLibrary(kFunctions);
}

// No constructor has run on this object, so the caller must send it one, such as ReDefine, before
// using it.
rt::Value tfolder::bare() { return bareObject("TFolder"); }

}  // namespace win
