// TWindow's painting brackets, coordinates, colours, fonts and focus navigation among its
// controls: the parts of the window that every screen calls and the message methods use.
#include <cstring>

#include "runtime/library.h"
#include "source/classes/objdata.h"
#include "source/classes/prelude.h"
#include "source/classes/twindow.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win {

namespace {

// Method bodies that share the window object's data slots rather than C++ state. A paint cycle
// runs BeginPaint, Paint, EndPaint: the first stores the device context and paint record, the
// second draws with that context, and the last hands the record back to Windows and empties both
// slots. SetColor and SetFont fill slots that Paint and GetFont read later. The focus, message and
// size methods work on the live window handle or the oWnd chain, and addWindowHelperMethods binds
// everything to its method names.
Value mBeginPaint(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nPaintCount, num(getData(s, WindowData::nPaintCount).asInt64() + 1));
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(windowOf(s), &ps);
    setData(s, WindowData::hDC, handleValue(dc));
    // The record must outlive this call, so its raw bytes go into a string; the explicit length
    // matters because the bytes can include zeros.
    setData(s, WindowData::cPS, Value::string(std::string_view(reinterpret_cast<const char*>(&ps), sizeof ps)));
    return handleValue(dc);
}

Value mEndPaint(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nPaintCount, num(getData(s, WindowData::nPaintCount).asInt64() - 1));
    Value ps = getData(s, WindowData::cPS);
    // Only a string of exactly the record's size is handed back, so a call with no paint open,
    // when cPS is nil, skips the Windows EndPaint.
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
    // A minimized window gets just its icon, or the system's application icon when hIcon is nil;
    // neither the background nor bPainted runs.
    if (IsIconic(h)) {
        Value icon = sendIf(getData(s, WindowData::oIcon), sel::hIcon);
        DrawIcon(dc, 0, 0, icon.isNil() ? LoadIconW(nullptr, IDI_APPLICATION) : toHandle<HICON>(icon));
        return num(0);
    }
    // The block replaces the brush fill altogether, and its result is ignored.
    if (isBlockData(s, WindowData::bEraseBkGnd)) {
        evalIfBlock(s, WindowData::bEraseBkGnd, {handleValue(dc)});
    } else {
        RECT r{};
        GetClientRect(h, &r);
        Value brush = sendIf(getData(s, WindowData::oBrush), sel::hBrush);
        // A nil or zero brush handle falls through to a solid fill in nClrPane.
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

// CoorsUpdate: the rectangle from the window, in the parent's client coordinates, inclusive.
Value mCoorsUpdate(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    RECT r{};
    GetWindowRect(h, &r);
    // GetParent also returns the owner of a popup, so the WS_CHILD test keeps such windows in
    // screen coordinates.
    if (HWND parent = GetParent(h); parent && (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    // Windows gives exclusive edges: left 10 and right 110 are stored as 10 and 109.
    setRectData(s, r.top, r.left, r.bottom - 1, r.right - 1);
    return Value();
}

// SetColor(nClrText, nClrPane, oBrush)
Value mSetColor(Frame& f) {
    const Value& s = f.self();
    // Arguments of another type leave their slot alone, so a caller can pass nil for the text
    // colour and change just the pane.
    if (f.arg(1).isNumber()) setData(s, WindowData::nClrText, f.arg(1));
    if (f.arg(2).isNumber()) setData(s, WindowData::nClrPane, f.arg(2));
    if (f.arg(3).isObject()) setData(s, WindowData::oBrush, f.arg(3));
    return Value();
}

// GetFont: the window's font object, else the system's dialog font handle set on the window.
Value mGetFont(Frame& f) {
    const Value& s = f.self();
    Value font = getData(s, WindowData::oFont);
    if (font.isObject()) return font;
    // The result is still nil here and oFont stays unset, so the font is sent again on each such
    // call.
    if (HWND h = windowOf(s)) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return Value();
}

Value mSetFont(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isObject()) {
        setData(s, WindowData::oFont, f.arg(1));
        Value h = sendIf(f.arg(1), sel::hFont);
        // Windows keeps using this handle without owning it, which is why the font object is
        // stored in oFont first.
        if (!h.isNil()) SendMessageW(windowOf(s), WM_SETFONT, static_cast<WPARAM>(h.asHandle()), TRUE);
    }
    return Value();
}

// AEvalWhen: every control is enabled or disabled by its bWhen.
Value mAEvalWhen(Frame& f) {
    rt::ArrayData* a = getData(f.self(), WindowData::aControls).arr();
    if (!a) return Value();
    // A bWhen block may change aControls, so the loop walks a copy.
    std::vector<Value> controls = a->items;
    for (const Value& c : controls) {
        // Controls without a bWhen block keep their present state.
        if (!isBlockData(c, WindowData::bWhen)) continue;
        bool on = evalIfBlock(c, WindowData::bWhen).asLogical();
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
    // The nearest bar wins: the search starts at the window itself and stops at the first oMsgBar
    // object, or returns nil when oWnd is no longer an object.
    for (Value w = f.self(); w.isObject(); w = getData(w, WindowData::oWnd))
        if (Value bar = getData(w, WindowData::oMsgBar); bar.isObject()) return sendIf(bar, sel::SetMsg, {f.arg(1)});
    return Value();
}

// The outer width, frame included, measured afresh on each call. The edges are exclusive, so 10 to
// 110 gives 100 with no one added, unlike the inclusive coordinates CoorsUpdate stores.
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
