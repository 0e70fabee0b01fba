// TWindow's painting brackets, coordinates, colours, fonts and focus navigation among its
// controls: the parts of the window that every screen calls and the message methods use.
#include <cstring>

#include "runtime/library.h"
#include "source/classes/objdata.h"
#include "source/classes/twindow.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

Value num(int64_t n) { return Value::integer(n); }

Value mBeginPaint(Frame& f) {
    const Value& s = f.self();
    setData(s, "nPaintCount", num(getData(s, "nPaintCount").asInt64() + 1));
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(windowOf(s), &ps);
    setData(s, "hDC", handleValue(dc));
    setData(s, "cPS", Value::string(std::string_view(reinterpret_cast<const char*>(&ps), sizeof ps)));
    return handleValue(dc);
}

Value mEndPaint(Frame& f) {
    const Value& s = f.self();
    setData(s, "nPaintCount", num(getData(s, "nPaintCount").asInt64() - 1));
    Value ps = getData(s, "cPS");
    if (ps.isString() && ps.strLen() == sizeof(PAINTSTRUCT)) {
        PAINTSTRUCT p{};
        std::memcpy(&p, ps.str().data(), sizeof p);
        EndPaint(windowOf(s), &p);
    }
    setData(s, "cPS", Value());
    setData(s, "hDC", Value());
    return num(0);
}

// Paint: the background from the brush (or the erase block), then bPainted.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    HDC dc = toHandle<HDC>(getData(s, "hDC"));
    if (IsIconic(h)) {
        Value icon = sendIf(getData(s, "oIcon"), "hIcon");
        DrawIcon(dc, 0, 0, icon.isNil() ? LoadIconW(nullptr, IDI_APPLICATION) : toHandle<HICON>(icon));
        return num(0);
    }
    if (isBlockData(s, "bEraseBkGnd")) {
        evalIfBlock(s, "bEraseBkGnd", {handleValue(dc)});
    } else {
        RECT r{};
        GetClientRect(h, &r);
        Value brush = sendIf(getData(s, "oBrush"), "hBrush");
        if (!brush.isNil() && brush.asInt64()) {
            FillRect(dc, &r, toHandle<HBRUSH>(brush));
        } else {
            gdi::Brush own(CreateSolidBrush(static_cast<COLORREF>(getData(s, "nClrPane").asInt64())));
            FillRect(dc, &r, own);
        }
    }
    if (!isBlockData(s, "bPainted")) return num(0);
    return evalIfBlock(s, "bPainted", {handleValue(dc), getData(s, "cPS"), s});
}

// CoorsUpdate: the rectangle from the window, in the parent's client coordinates, inclusive.
Value mCoorsUpdate(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    RECT r{};
    GetWindowRect(h, &r);
    if (HWND parent = GetParent(h); parent && (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    setRectData(s, r.top, r.left, r.bottom - 1, r.right - 1);
    return Value();
}

// SetColor(nClrText, nClrPane, oBrush)
Value mSetColor(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) setData(s, "nClrText", f.arg(1));
    if (f.arg(2).isNumber()) setData(s, "nClrPane", f.arg(2));
    if (f.arg(3).isObject()) setData(s, "oBrush", f.arg(3));
    return Value();
}

// GetFont: the window's font object, else the system's dialog font handle set on the window.
Value mGetFont(Frame& f) {
    const Value& s = f.self();
    Value font = getData(s, "oFont");
    if (font.isObject()) return font;
    if (HWND h = windowOf(s)) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return Value();
}

Value mSetFont(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isObject()) {
        setData(s, "oFont", f.arg(1));
        Value h = sendIf(f.arg(1), "hFont");
        if (!h.isNil()) SendMessageW(windowOf(s), WM_SETFONT, static_cast<WPARAM>(h.asHandle()), TRUE);
    }
    return Value();
}

// AEvalWhen: every control is enabled or disabled by its bWhen.
Value mAEvalWhen(Frame& f) {
    rt::ArrayData* a = getData(f.self(), "aControls").arr();
    if (!a) return Value();
    std::vector<Value> controls = a->items;
    for (const Value& c : controls) {
        if (!isBlockData(c, "bWhen")) continue;
        bool on = evalIfBlock(c, "bWhen").asLogical();
        if (HWND h = windowOf(c)) EnableWindow(h, on);
    }
    return Value();
}

Value focusStep(Frame& f, bool previous) {
    HWND h = windowOf(f.self());
    HWND next = GetNextDlgTabItem(h, toHwnd(f.arg(1)), previous);
    if (next) SetFocus(next);
    return Value();
}

Value mGoNextCtrl(Frame& f) { return focusStep(f, false); }
Value mGoPrevCtrl(Frame& f) { return focusStep(f, true); }

// SetMsg(cText): the message bar of the window (or of its parent chain) shows the text.
Value mSetMsg(Frame& f) {
    for (Value w = f.self(); w.isObject(); w = getData(w, "oWnd"))
        if (Value bar = getData(w, "oMsgBar"); bar.isObject()) return sendIf(bar, "SetMsg", {f.arg(1)});
    return Value();
}

constexpr rt::NativeFn nothing = rt::answerNil;

Value mNWidth(Frame& f) {
    RECT r{};
    GetWindowRect(windowOf(f.self()), &r);
    return num(r.right - r.left);
}

Value mNHeight(Frame& f) {
    RECT r{};
    GetWindowRect(windowOf(f.self()), &r);
    return num(r.bottom - r.top);
}

}  // namespace

void addWindowHelperMethods(rt::ClassBuilder& b) {
    b.method("BeginPaint", mBeginPaint).method("EndPaint", mEndPaint).method("Paint", mPaint);
    b.method("CoorsUpdate", mCoorsUpdate).method("SetColor", mSetColor).method("GetFont", mGetFont);
    b.method("SetFont", mSetFont).method("AEvalWhen", mAEvalWhen).method("GoNextCtrl", mGoNextCtrl);
    b.method("GoPrevCtrl", mGoPrevCtrl).method("SetMsg", mSetMsg).method("CheckToolTip", nothing);
    b.method("DestroyToolTip", nothing).method("nWidth", mNWidth).method("nHeight", mNHeight);
}

}  // namespace win
