// TWindow's painting brackets, colours, fonts, texts, icons, menus, the message-bar text and
// the controls it holds with the focus moving among them.
//
// Graphics objects are shared and counted (TFont, TBrush): the window holds one count of each
// object it keeps in oFont and oBrush, raised when it takes the object and ended once when it
// lets it go; a font made around a handle the window already had does not own that handle.
#include <algorithm>
#include <cstring>

#include "runtime/library.h"
#include "source/base/objdata.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/core/tcontroldata.h"
#include "source/core/twindow.h"
#include "source/core/commondialogs.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace twindow_helpers_local {

const rt::Selector kSetText("SetText"), kSetMenu("SetMenu"), kLastActiveCtrl("LastActiveCtrl"),
    kFirstActiveCtrl("FirstActiveCtrl"), kSetFocus("SetFocus"), kRefresh("Refresh"), kUpdate("Update"),
    kAssignMsgDef("_cMsgDef"), kChoose("Choose"), kADialogs("aDialogs"), kNOption("nOption");

Value mBeginPaint(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nPaintCount, num(getData(s, WindowData::nPaintCount).asInt64() + 1));
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(windowOf(s), &ps);
    setData(s, WindowData::hDC, handleValue(dc));
    setData(s, WindowData::cPS, Value::string(std::string_view(reinterpret_cast<const char*>(&ps), sizeof ps)));
    return handleValue(dc);
}

Value mEndPaint(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nPaintCount, num(getData(s, WindowData::nPaintCount).asInt64() - 1));
    Value ps = getData(s, WindowData::cPS);
    if (ps.isString() && ps.strLen() == sizeof(PAINTSTRUCT)) {
        PAINTSTRUCT p{};
        std::memcpy(&p, ps.str().data(), sizeof p);
        EndPaint(windowOf(s), &p);
    }
    setData(s, WindowData::cPS, Value());
    setData(s, WindowData::hDC, Value());
    return num(0);
}

// Paint: the background from the brush (or the erase block), then bPainted.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    HDC dc = toHandle<HDC>(getData(s, WindowData::hDC));
    if (IsIconic(h)) {
        Value icon = sendIf(getData(s, WindowData::oIcon), sel::hIcon);
        DrawIcon(dc, 0, 0, icon.isNil() ? LoadIconW(nullptr, IDI_APPLICATION) : toHandle<HICON>(icon));
        return num(0);
    }
    if (isBlockData(s, WindowData::bEraseBkGnd)) {
        evalIfBlock(s, WindowData::bEraseBkGnd, {handleValue(dc)});
    } else {
        RECT r{};
        GetClientRect(h, &r);
        Value brush = sendIf(getData(s, WindowData::oBrush), sel::hBrush);
        if (!brush.isNil() && brush.asInt64()) {
            FillRect(dc, &r, toHandle<HBRUSH>(brush));
        } else {
            gdi::Brush own(CreateSolidBrush(static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64())));
            FillRect(dc, &r, own);
        }
    }
    if (!isBlockData(s, WindowData::bPainted)) return num(0);
    return evalIfBlock(s, WindowData::bPainted, {handleValue(dc), getData(s, WindowData::cPS), s});
}

// One more holder of a shared graphics object (a count from nil starts at 1).
template <class E>
void raiseCount(const Value& obj, E countSlot) {
    setData(obj, countSlot, num(getData(obj, countSlot).asInt64() + 1));
}

void takeBrush(const Value& s, const Value& brush) {
    Value old = getData(s, WindowData::oBrush);
    if (old.isObject() && old.identical(brush)) return;
    raiseCount(brush, BrushData::nCount);
    sendIf(old, sel::End);
    setData(s, WindowData::oBrush, brush);
}

// SetColor(nClrFore, nClrBack, oBrush): a colour text ("W+/B") gives both colours.
Value mSetColor(Frame& f) {
    const Value& s = f.self();
    Value fore = f.arg(1), back = f.arg(2);
    if (fore.isString()) {
        back = Value::integer(backColourOf(f.arg(1).str()));
        fore = Value::integer(foreColourOf(f.arg(1).str()));
    }
    if (fore.isNumber()) setData(s, WindowData::nClrText, fore);
    if (back.isNumber()) setData(s, WindowData::nClrPane, back);
    if (f.arg(3).isObject()) {
        takeBrush(s, f.arg(3));
        return Value();
    }
    Value brush = brush::make({Value(), getData(s, WindowData::nClrPane)});
    sendIf(getData(s, WindowData::oBrush), sel::End);
    setData(s, WindowData::oBrush, brush);   // New gave the window its count
    return Value();
}

Value mSetBrush(Frame& f) {
    if (!f.arg(1).isObject()) return Value();
    takeBrush(f.self(), f.arg(1));
    InvalidateRect(windowOf(f.self()), nullptr, TRUE);
    return Value();
}

// SelColor(lFore): the user picks the text colour (lFore) or the background colour.
Value mSelColor(Frame& f) {
    const Value& s = f.self();
    bool fore = f.arg(1).asLogical();
    Value current = getData(s, fore ? WindowData::nClrText : WindowData::nClrPane);
    const Value chosen = num(chooseColor(static_cast<COLORREF>(current.isNumber() ? current.asInt64() : 0)));
    if (chosen.asInt64() == current.asInt64()) return Value();
    if (fore) sel::SetColor(s, {chosen, getData(s, WindowData::nClrPane)});
    else sel::SetColor(s, {getData(s, WindowData::nClrText), chosen});
    InvalidateRect(windowOf(s), nullptr, TRUE);
    return Value();
}

void sendFont(const Value& s, const Value& font) {
    Value h = sendIf(font, sel::hFont);
    if (HWND w = windowOf(s); w && !h.isNil()) SendMessageW(w, WM_SETFONT, static_cast<WPARAM>(h.asHandle()), FALSE);
}

// SetFont(oFont): the window holds one count of the font it keeps.
Value mSetFont(Frame& f) {
    const Value& s = f.self();
    const Value& font = f.arg(1);
    if (!font.isObject()) return Value();
    Value old = getData(s, WindowData::oFont);
    if (!(old.isObject() && old.identical(font))) {
        raiseCount(font, FontData::nCount);
        sendIf(old, sel::End);
        setData(s, WindowData::oFont, font);
    }
    sendFont(s, font);
    return Value();
}

// The application's dialog face name, when it gives one.
std::string systemFontName() {
    Value name = callIfDefined("GETSYSFONT", {});
    return name.isString() && !name.str().empty() ? name.str() : std::string("MS Sans Serif");
}

// GetFont(): the window's font; without one, the parent's, the one the window already has
// (wrapped without owning its handle) or the application's dialog font.
Value mGetFont(Frame& f) {
    const Value& s = f.self();
    Value font = getData(s, WindowData::oFont);
    if (font.isObject()) return font;
    HWND h = windowOf(s);
    Value parentFont = getData(getData(s, WindowData::oWnd), WindowData::oFont);
    if (parentFont.isObject()) {
        sel::SetFont(s, {parentFont});
        return parentFont;
    }
    HFONT existing = h ? reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)) : nullptr;
    if (existing) {
        const rt::ClassDef* cls = rt::runtime().classes.find("TFONT");
        font = rt::newObject(cls);
        const FontInfo info = fontInfoOf(existing);
        setData(font, FontData::hFont, handleValue(existing));
        setData(font, FontData::lDestroy, flag(false));
        setData(font, FontData::nCount, num(1));
        setData(font, FontData::nInpHeight, num(info.height));
        setData(font, FontData::lBold, flag(info.bold));
        setData(font, FontData::nWeight, num(info.bold ? 700 : 400));
        setData(font, FontData::cFaceName, Value::string(info.face));
        setData(s, WindowData::oFont, font);
        gdi::WindowContext dc(h);
        gdi::Selection keep(dc, existing);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SIZE b{};
        GetTextExtentPoint32W(dc, L"B", 1, &b);
        setData(s, WindowData::nChrHeight, num(tm.tmHeight));
        setData(s, WindowData::nChrWidth, num(b.cx));
        return font;
    }
    font = font::make({Value::string(systemFontName()), num(0), num(-12)});
    setData(s, WindowData::oFont, font);   // New gave the window its count
    sendFont(s, font);
    return font;
}

// SelFont(): the user picks a font (and its colour) for the window.
Value mSelFont(Frame& f) {
    const Value& s = f.self();
    Value font = getData(s, WindowData::oFont);
    rt::Cell colour(getData(s, WindowData::nClrText));
    Value chosen = font.isObject() ? kChoose(font, {Value::byRef(&colour)})
                                   : font::make({Value(), Value(), Value(), flag(true)});
    if (!chosen.isObject() || chosen.identical(font)) return Value();
    sel::SetFont(s, {chosen});
    sendIf(chosen, sel::End);   // the window's own count stays
    setData(s, WindowData::nClrText, colour.value);
    InvalidateRect(windowOf(s), nullptr, TRUE);
    return Value();
}

Value mSetText(Frame& f) {
    const Value& s = f.self();
    std::string text = f.arg(1).isString() ? f.arg(1).str() : std::string();
    setData(s, WindowData::cCaption, Value::string(text));
    if (HWND h = windowOf(s)) SetWindowTextW(h, wideFromAnsi(text).c_str());
    return Value();
}

Value currentText(const Value& s) {
    HWND h = windowOf(s);
    if (!h) return getData(s, WindowData::cCaption).isString() ? getData(s, WindowData::cCaption) : Value::string("");
    return Value::string(windowText(h));
}

// cTitle(cText): sets the caption when given; answers the window's text.
Value mCTitle(Frame& f) {
    if (f.arg(1).isString()) kSetText(f.self(), {f.arg(1)});
    return currentText(f.self());
}

Value mGetText(Frame& f) { return currentText(f.self()); }

Value mSetIcon(Frame& f) {
    const Value& s = f.self();
    Value old = getData(s, WindowData::oIcon);
    if (!(old.isObject() && old.identical(f.arg(1)))) sendIf(old, sel::End);
    setData(s, WindowData::oIcon, f.arg(1));
    Value h = sendIf(f.arg(1), sel::hIcon);
    if (HWND w = windowOf(s)) SendMessageW(w, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(h.asHandle()));
    return Value();
}

Value mSetMenu(Frame& f) {
    const Value& s = f.self();
    const Value& menu = f.arg(1);
    setData(s, WindowData::oMenu, menu);
    if (!menu.isObject()) return Value();
    sendIf(menu, sel::assign_oWnd, {s});
    Value hMenu = sendIf(menu, sel::hMenu);
    if (HWND w = windowOf(s); w && hMenu.asInt64()) SetMenu(w, toHandle<HMENU>(hMenu));
    sendIf(sendIf(menu, sel::oAccTable), sel::Activate);
    return Value();
}

// The window's message bar: oMsgBar, else oBottom when it is a message or status bar.
Value messageBar(const Value& s) {
    Value bar = getData(s, WindowData::oMsgBar);
    if (bar.isObject()) return bar;
    Value bottom = getData(s, WindowData::oBottom);
    std::string cls = bottom.isObject() ? rt::className(bottom) : std::string();
    return cls == "TMSGBAR" || cls == "TSTATUSBAR" ? bottom : Value();
}

// SetMsg(cText, lDefault): the bar shows the text (or keeps it as its default); a window
// without a bar asks its parent.
Value mSetMsg(Frame& f) {
    const Value& s = f.self();
    Value bar = messageBar(s);
    if (bar.isObject()) {
        if (f.arg(2).asLogical()) return kAssignMsgDef.sendIf(bar, {f.arg(1)});
        return sendIf(bar, sel::SetMsg, {f.arg(1)});
    }
    return sendIf(getData(s, WindowData::oWnd), sel::SetMsg, {f.arg(1)});
}

Value mAddControl(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, WindowData::aControls).isArray()) setData(s, WindowData::aControls, Value::array());
    getData(s, WindowData::aControls).arr()->items.push_back(f.arg(1));
    setData(s, WindowData::lValidating, flag(false));
    return Value();
}

std::vector<Value> controlsOf(const Value& s) {
    const rt::ArrayData* a = getData(s, WindowData::aControls).deref().arr();
    return a ? a->items : std::vector<Value>();
}

// AEvalWhen: every control with bWhen is enabled or disabled by it.
Value mAEvalWhen(Frame& f) {
    for (const Value& c : controlsOf(f.self())) {
        if (!isBlockData(c, WindowData::bWhen)) continue;
        bool on = evalIfBlock(c, WindowData::bWhen).asLogical();
        setData(c, WindowData::lActive, flag(on));
        if (HWND h = windowOf(c)) EnableWindow(h, on);
    }
    return Value();
}

// Update: folders pass it on to their pages, the other controls with lUpdate refresh.
Value mUpdate(Frame& f) {
    for (const Value& c : controlsOf(f.self())) {
        std::string cls = rt::className(c);
        if (cls == "TFOLDER" || cls == "TFOLDEREX") kUpdate.sendIf(c);
        else if (optionalData(c, ControlData::lUpdate).asLogical())
            kRefresh.sendIf(c);
    }
    return Value();
}

bool isTabStop(HWND h) { return h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP); }
bool isActive(const Value& c) { return getData(c, WindowData::lActive).asLogical(); }
bool isChecked(const Value& c) { return SendMessageW(windowOf(c), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// FirstActiveCtrl / LastActiveCtrl: the first (or last) control that may take the focus; a
// group of radio buttons offers its selected button.
Value activeControl(const Value& s, bool fromEnd) {
    std::vector<Value> cs = controlsOf(s);
    if (cs.empty()) return Value();
    if (cs.size() == 1) return cs[0];
    if (fromEnd) std::reverse(cs.begin(), cs.end());
    for (size_t i = 0; i < cs.size();) {
        if (rt::className(cs[i]) == "TRADIO") {
            size_t end = i;
            while (end < cs.size() && rt::className(cs[end]) == "TRADIO") ++end;
            for (size_t j = i; j < end; ++j)
                if (isChecked(cs[j]) && isActive(cs[j])) return cs[j];
            i = end;
            continue;
        }
        if (isActive(cs[i]) && isTabStop(windowOf(cs[i]))) return cs[i];
        ++i;
    }
    return fromEnd ? cs.back() : cs.front();
}

Value mFirstActiveCtrl(Frame& f) { return activeControl(f.self(), false); }
Value mLastActiveCtrl(Frame& f) { return activeControl(f.self(), true); }

Value mSetFocus(Frame& f) {
    if (sel::lWhen(f.self()).asLogical()) SetFocus(windowOf(f.self()));
    return Value();
}

bool isDialog(const Value& s) {
    const rt::ObjectData* o = s.deref().obj();
    const rt::ClassDef* dialog = rt::runtime().classes.find("TDIALOG");
    return o && dialog && o->cls->derivesFrom(dialog);
}

bool isWindowClass(HWND h, const wchar_t* cls) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return _wcsicmp(name, cls) == 0;
}

bool isFolderPage(const Value& dialog) {
    std::string cls = rt::className(getData(dialog, WindowData::oWnd));
    return cls == "TFOLDER" || cls == "TPAGES" || cls == "TFOLDEREX";
}

// In a plain window the focus cycles through aControls: the neighbour of hCtl (after the last
// the first, before the first the last) takes it when it is a tab stop.
void cycleControls(const Value& s, HWND from, bool previous) {
    std::vector<Value> cs = controlsOf(s);
    for (size_t i = 0; i < cs.size(); ++i) {
        if (windowOf(cs[i]) != from) continue;
        size_t n = cs.size(), next = previous ? (i + n - 1) % n : (i + 1) % n;
        if (HWND h = windowOf(cs[next]); isTabStop(h)) SetFocus(h);
        return;
    }
}

// The next (or previous) tab stop of a dialog from hCtl; a page of a folder leaves through the
// folder's neighbour in the outer dialog when hCtl is its last (or first) active control.
HWND dialogStep(const Value& s, HWND from, bool previous, bool& leftPage) {
    HWND dlg = windowOf(s);
    HWND next = GetNextDlgTabItem(dlg, from, previous);
    leftPage = false;
    if (isFolderPage(s)) {
        Value edge = (previous ? kFirstActiveCtrl : kLastActiveCtrl)(s);
        if (windowOf(edge) == from) {
            Value folder = getData(s, WindowData::oWnd);
            HWND outer = windowOf(getData(folder, WindowData::oWnd));
            if (outer) {
                next = GetNextDlgTabItem(outer, windowOf(folder), previous);
                leftPage = true;
            }
        }
    }
    if (next == from && isWindowClass(from, L"EDIT"))
        if (HWND parent = GetParent(dlg)) next = GetNextDlgTabItem(parent, dlg, previous);
    return next;
}

Value mGoNextCtrl(Frame& f) {
    const Value& s = f.self();
    HWND from = toHwnd(f.arg(1));
    if (!isDialog(s)) {
        cycleControls(s, from, false);
        return Value();
    }
    bool leftPage = false;
    HWND next = dialogStep(s, from, false, leftPage);
    setData(s, WindowData::hCtlFocus, handleValue(leftPage ? from : next));
    if (next && next != from) SetFocus(next);
    return Value();
}

Value mGoPrevCtrl(Frame& f) {
    const Value& s = f.self();
    HWND from = toHwnd(f.arg(1));
    if (!isDialog(s)) {
        cycleControls(s, from, true);
        return Value();
    }
    bool leftPage = false;
    HWND prev = dialogStep(s, from, true, leftPage);
    setData(s, WindowData::hCtlFocus, handleValue(leftPage ? from : prev));
    if (!prev || prev == from) return Value();
    Value target = objectFromHwnd(prev);
    if (isWindowClass(prev, L"SysTabControl32") || rt::className(target) == "TPAGES") {
        Value pages = kADialogs.sendIf(target);
        const rt::ArrayData* a = pages.deref().arr();
        int64_t n = kNOption.sendIf(target).asInt64();
        if (a && n >= 1 && static_cast<size_t>(n) <= a->size()) {
            kSetFocus.sendIf(kLastActiveCtrl.sendIf(a->items[static_cast<size_t>(n - 1)]));
            return Value();
        }
    }
    SetFocus(prev);
    return Value();
}

}  // namespace twindow_helpers_local
}  // namespace

void addWindowHelperMethods(rt::ClassBuilder& b) {
    using namespace twindow_helpers_local;
    b.method("BeginPaint", mBeginPaint).method("EndPaint", mEndPaint).method("Paint", mPaint);
    b.method("SetColor", mSetColor).method("SetBrush", mSetBrush).method("SelColor", mSelColor);
    b.method("GetFont", mGetFont).method("SetFont", mSetFont).method("SelFont", mSelFont);
    b.method("SetText", mSetText).method("cTitle", mCTitle).method("_cTitle", mSetText).method("GetText", mGetText);
    b.method("SetIcon", mSetIcon).method("SetMenu", mSetMenu).method("SetMsg", mSetMsg);
    b.method("AddControl", mAddControl).method("AEvalWhen", mAEvalWhen).method("Update", mUpdate);
    b.method("GoNextCtrl", mGoNextCtrl).method("GoPrevCtrl", mGoPrevCtrl).method("FirstActiveCtrl", mFirstActiveCtrl);
    b.method("LastActiveCtrl", mLastActiveCtrl).method("SetFocus", mSetFocus);
}

}  // namespace win
