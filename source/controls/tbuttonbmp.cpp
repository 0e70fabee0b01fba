// TButtonBmp: a push button that draws a bitmap (a file, else a resource of that name) over its
// native face, placed by the text position, greyed when disabled, alpha-blended when it can.
#include <windows.h>

#include <algorithm>

#include "source/core/corestate.h"
#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tbutton.h"
#include "source/controls/tbuttonbmpdata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/bitmaps.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tbuttonbmp_local {

const rt::Selector kEnable("Enable"), kDisable("Disable"), kSetText("SetText"), kNAlphaLevel("nAlphaLevel");

HBITMAP bitmapOf(const Value& s) { return toHandle<HBITMAP>(getData(s, ButtonBmpData::hBitmap)); }

void repaint(const Value& s) {
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, TRUE);
}

// The previous bitmap goes; the new one is read from the file of that name when there is one,
// else loaded from the resource library.
void loadBitmap(const Value& s, const Value& name) {
    if (HBITMAP old = bitmapOf(s)) deleteGdiObject(handleValue(old));
    setData(s, ButtonBmpData::hBitmap, num(0));
    setData(s, ButtonBmpData::cBitmap, name);
    Value h;
    if (name.isString() && fileExists(name.str())) {
        gdi::WindowContext dc(nullptr);
        h = handleValue(readBitmapFile(dc, name.str()));
    } else if ((name.isString() && !name.str().empty()) || name.isNumber()) {
        h = win::loadBitmap(resourceModule(), name);
    }
    setData(s, ButtonBmpData::hBitmap, h.isNumber() ? h : num(0));
    setData(s, ButtonBmpData::lHasAlpha, flag(bitmapOf(s) && bitmapHasAlpha(bitmapOf(s))));
}

SIZE bitmapSize(const Value& s) {
    HBITMAP b = bitmapOf(s);
    return b ? bitmaps::sizeOf(b) : SIZE{0, 0};
}

void startData(const Value& s, const Value& name) {
    setData(s, ButtonBmpData::hAlphaLevel, num(255));
    loadBitmap(s, name);
}

// New: TButton's 18 arguments, then the bitmap name.
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "NEW", "NNCOBNN.OLLLCLBBLC.")) return Value();
    setData(s, ButtonBmpData::cPosText, Value::string(upperText(f.arg(18))));
    startData(s, f.arg(19));
    SIZE b = bitmapSize(s);
    std::string caption = f.arg(3).isString() ? f.arg(3).str() : std::string("&Button");
    ButtonGeometry g = b.cx ? ButtonGeometry{b.cx + 9, b.cy + 9}
                            : ButtonGeometry{std::max<int64_t>(6 * static_cast<int64_t>(caption.size()), 30), 13};
    buttonNew(f, g);
    return s;
}

// ReDefine: TButton's 11 arguments, then the bitmap name and the tool tip.
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NBO.CLBBCLC.C")) return Value();
    setData(s, ButtonBmpData::cPosText, Value::string(upperText(f.arg(11))));
    setData(s, WindowData::cToolTip, f.arg(13));
    startData(s, f.arg(12));
    buttonReDefine(f);
    return s;
}

Value mLoadBitmap(Frame& f) {
    loadBitmap(f.self(), f.arg(1));
    repaint(f.self());
    return Value();
}

Value mHasAlpha(Frame& f) {
    const Value& s = f.self();
    setData(s, ButtonBmpData::lHasAlpha, flag(bitmapOf(s) && bitmapHasAlpha(bitmapOf(s))));
    return getData(s, ButtonBmpData::lHasAlpha);
}

Value mNAlphaLevel(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) setData(s, ButtonBmpData::hAlphaLevel, f.arg(1));
    else if (isBlockData(s, ButtonBmpData::bAlphaLevel))
        setData(s, ButtonBmpData::hAlphaLevel, evalIfBlock(s, ButtonBmpData::bAlphaLevel, {s}));
    return getData(s, ButtonBmpData::hAlphaLevel);
}

// The bitmap's place: by the text position, one pixel further while the button is pushed.
POINT bitmapPlace(const Value& s, const RECT& client, SIZE b, bool pushed) {
    std::string pos = getData(s, ButtonBmpData::cPosText).isString() ? getData(s, ButtonBmpData::cPosText).str() : "";
    int w = client.right, h = client.bottom;
    POINT at{(w - b.cx) / 2, (h - b.cy) / 2};
    if (pos == "TEXTBOTTOM") at.y = 7;
    else if (pos == "TEXTTOP") at.y = h - 6 - b.cy;
    if (pos == "TEXTRIGHT") at.x = 7;
    else if (pos == "TEXTLEFT") at.x = w - 6 - b.cx;
    if (pushed) {
        ++at.x;
        ++at.y;
    }
    return at;
}

// The bitmap drawn over the face the native button painted into `dc`.
void drawBitmap(const Value& s, HWND h, HDC dc) {
    HBITMAP bmp = bitmapOf(s);
    if (!bmp) return;
    RECT client{};
    GetClientRect(h, &client);
    SIZE b = bitmaps::sizeOf(bmp);
    bool pushed = SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED;
    POINT at = bitmapPlace(s, client, b, pushed);
    if (!IsWindowEnabled(h)) {
        bitmaps::drawGray(dc, bmp, at.x, at.y);
    } else if (coreState().alpha && getData(s, ButtonBmpData::lHasAlpha).asLogical()) {
        bitmaps::alphaBlend(dc, at.x, at.y, bmp, static_cast<BYTE>(kNAlphaLevel(s).asInt64() & 0xFF));
    } else {
        bitmaps::drawTransparent(dc, bmp, b, bitmaps::topLeftColour(bmp), at.x, at.y, b.cx, b.cy);
    }
}

// Paint(hDC): the bitmap over the face the native button painted, into hDC when given (the
// off-screen picture of a WM_PAINT), else straight onto the button.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return num(1);
    if (f.arg(1).isNumber() && f.arg(1).asInt64()) {
        drawBitmap(s, h, toHandle<HDC>(f.arg(1)));
    } else {
        gdi::WindowContext dc(h);
        drawBitmap(s, h, dc);
    }
    return num(1);
}

// WM_PAINT, double-buffered: the native face and the bitmap are drawn off screen and the
// finished picture copied at once, so the bitmap never flickers over a bare face.
void paintBuffered(const Value& s, HWND h, WNDPROC native) {
    gdi::PaintContext screen(h);
    RECT client{};
    GetClientRect(h, &client);
    const int w = std::max<int>(client.right, 1), ht = std::max<int>(client.bottom, 1);
    gdi::DeviceContext memory = gdi::DeviceContext::compatibleWith(screen);
    gdi::Bitmap picture(CreateCompatibleBitmap(screen, w, ht));
    gdi::Selection chosen(memory, picture);
    CallWindowProcW(native, h, WM_PAINT, reinterpret_cast<WPARAM>(memory.get()), 0);
    sel::Paint(s, {handleValue(memory.get())});
    BitBlt(screen, 0, 0, w, ht, memory, 0, 0, SRCCOPY);
}

// HandleEvent: the native face first, then the bitmap; a repaint after the UI-state change.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    HWND h = windowOf(s);
    Value old = getData(s, WindowData::nOldProc);
    if (msg == WM_PAINT && h && old.isNumber()) {
        paintBuffered(s, h, reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(old.asHandle())));
        return num(0);
    }
    Value answer = sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
    if (msg == WM_UPDATEUISTATE || msg == WM_ENABLE) repaint(s);
    return answer;
}

Value mEraseBkGnd(Frame&) { return num(1); }

// The face changes with these: the button paints again after them.
template <const rt::Selector& Msg>
Value thenRepaint(Frame& f) {
    Value answer = Msg.sendSuper(f.self(), f.methodClass, allArgs(f));
    repaint(f.self());
    return answer;
}

// MouseMove: the base shows the message; without skins the face follows the mouse.
Value mMouseMove(Frame& f) {
    Value answer = sel::MouseMove.sendSuper(f.self(), f.methodClass, allArgs(f));
    if (!coreState().skins) repaint(f.self());
    return answer;
}

Value mDestroy(Frame& f) {
    const Value& s = f.self();
    if (HBITMAP b = bitmapOf(s)) deleteGdiObject(handleValue(b));
    setData(s, ButtonBmpData::hBitmap, num(0));
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

}  // namespace tbuttonbmp_local
}  // namespace

void registerTButtonBmp() {
    using namespace tbuttonbmp_local;
    rt::ClassBuilder b("TButtonBmp", {"TButton"});
    b.dataList<ButtonBmpData>();
    b.method("New", mNew).method("ReDefine", mReDefine).method("LoadBitmap", mLoadBitmap).method("HasAlpha", mHasAlpha);
    b.method("nAlphaLevel", mNAlphaLevel).method("Paint", mPaint).method("HandleEvent", mHandleEvent);
    b.method("EraseBkGnd", mEraseBkGnd).method("Destroy", mDestroy).method("MouseMove", mMouseMove);
    b.method("KeyDown", thenRepaint<sel::KeyDown>).method("LButtonDown", thenRepaint<sel::LButtonDown>);
    b.method("LDblClick", thenRepaint<sel::LDblClick>).method("Enable", thenRepaint<kEnable>);
    b.method("Disable", thenRepaint<kDisable>).method("SetText", thenRepaint<kSetText>);
    b.build();
}

}  // namespace win
