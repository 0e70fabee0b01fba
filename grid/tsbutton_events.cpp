// TSButton's mouse and keyboard: a press draws it down and a release over it posts one click;
// the drop-down part runs the menu block; a waiting button wakes only on the mouse button it
// waits for; the mouse is captured while over the button so that leaving it is seen. Whatever
// way a block ends (an error included), the press, processing and capture marks are cleared.
// One strip animates at a time, on one 250-ms timer.
#include <windows.h>

#include "grid/tsbutton.h"
#include "runtime/selector.h"
#include "source/base/winmsg.h"
#include "source/base/twindowdata.h"
#include "source/base/windowtable.h"
#include "source/handles.h"
#include "source/core/ttimer.h"

namespace win::sbutton {

// Messages this file sends, each resolved once.
namespace {
namespace tsbutton_events_local {
const rt::Selector kActivate("Activate"), kEnd("End"), kLButtonDown("LButtonDown");

const rt::Selector kCheckAnima("CheckAnima"), kGetNextClip("GetNextClip"), kCheckHotSpot("CheckHotSpot"),
    kRButtonUp("RButtonUp"), kClick("Click");

// The animation shared by all buttons: the frame shown, the running timer, the animated
// button's window.
struct Animation {
    int64_t frame = 1;
    Value timer, owner;   // the timer and the window it is given to
    HWND window = nullptr;
};
Animation& animation() {
    static Animation a;
    return a;
}

// The marks a running block set, cleared however it ends.
struct ClearOnExit {
    const Value& s;
    ~ClearOnExit() {
        for (SButtonData d : {SButtonData::lProcessing, SButtonData::lWorking, SButtonData::lMenuPress, SButtonData::lPressed})
            setFlag(s, d, false);
        if (HWND h = windowOf(s); h && GetCapture() == h) ReleaseCapture();
        repaint(s);
    }
};

bool overClient(HWND h, int64_t row, int64_t col) {
    RECT r{};
    GetClientRect(h, &r);
    return row >= 0 && col >= 0 && row < r.bottom && col < r.right;
}

bool waitingFor(const Value& s, int64_t button) {
    int64_t wake = numOf(s, SButtonData::nWakeUp);
    if (wake > 0 && wake != button) return true;
    if (wake == button) setData(s, SButtonData::nWakeUp, num(0));
    return false;
}

void restoreToolTip(const Value& s) { setData(s, WindowData::cToolTip, getData(s, SButtonData::cTipTool)); }

void setLastKey(const Value& s, int64_t key) {
    Value parent = getData(s, WindowData::oWnd);
    if (parent.isObject()) setData(parent, WindowData::nLastKey, num(key));
}

// The control that has the focus refuses to lose it: its bValid answers false.
bool focusRefuses(const Value& s) {
    HWND focus = GetFocus();
    if (!focus || focus == windowOf(s)) return false;
    Value other = objectFromHwnd(focus);
    return other.isObject() && isBlockData(other, WindowData::bValid) && !evalIfBlock(other, WindowData::bValid).asLogical();
}

// LButtonDown(nRow, nCol, nFlags, lFromDouble)
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    RECT r{};
    GetClientRect(h, &r);
    bool menuClick = getData(s, SButtonData::bMenu).deref().isBlock() && f.arg(2).asInt64() >= r.right - kMenuPart;
    if (isOn(s, SButtonData::lWantDouble) && !f.arg(4).asLogical()) return Value();
    if (getData(s, WindowData::lDesign).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    if (isOn(s, SButtonData::lProcessing) || waitingFor(s, 1)) return Value();
    if (!getData(s, WindowData::lCancel).asLogical() && focusRefuses(s)) {
        MessageBeep(MB_OK);
        return num(1);
    }
    if (menuClick) {
        setFlag(s, SButtonData::lMenuPress, true);
        setFlag(s, SButtonData::lProcessing, true);
        setFlag(s, SButtonData::lWorking, true);
        repaint(s);
        UpdateWindow(h);
        {
            ClearOnExit done{s};
            evalIfBlock(s, SButtonData::bMenu, {s});
        }
        setFlag(s, SButtonData::lMouseOver, false);
        restoreToolTip(s);
        return Value();
    }
    setLastKey(s, 1002);
    SetFocus(h);
    SetCapture(h);
    setFlag(s, SButtonData::lPressed, true);
    setFlag(s, SButtonData::lMouseOver, false);
    repaint(s);
    try {
        evalIfBlock(s, WindowData::bLClicked, {f.arg(1), f.arg(2), f.arg(3)});
    } catch (...) {
        ClearOnExit done{s};
        throw;
    }
    return Value();
}

// LButtonUp(nRow, nCol): over the focused button, a hot spot's action or one click posted.
Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    setLastKey(s, 1003);
    if (getData(s, WindowData::lDesign).asLogical()) return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
    if (isOn(s, SButtonData::lProcessing)) return Value();
    bool wasPressed = isOn(s, SButtonData::lPressed);
    ClearOnExit done{s};
    if (wasPressed && overClient(h, f.arg(1).asInt64(), f.arg(2).asInt64()) && GetFocus() == h) {
        setFlag(s, SButtonData::lMouseOver, false);
        restoreToolTip(s);
        int64_t spot = kCheckHotSpot(s, {f.arg(1), f.arg(2)}).asInt64();
        if (spot > 0) {
            const rt::ArrayData* spots = getData(s, SButtonData::aHotSpot).arr();
            rt::runtime().evalBlock(spots->items[static_cast<size_t>(spot - 1)].arr()->items[1], {s});
        } else {
            PostMessageW(h, kMsgClick, 0, 0);
        }
    }
    return Value();
}

// Click(): the action once, never while one runs.
Value mClick(Frame& f) {
    const Value& s = f.self();
    if (isOn(s, SButtonData::lProcessing)) return Value();
    {
        ClearOnExit done{s};
        setFlag(s, SButtonData::lProcessing, true);
        if (HWND h = windowOf(s)) {
            SetFocus(h);
            // The parent hears of the click as of a push button's; the click message it sends
            // back finds the button busy.
            if (HWND parent = GetParent(h); parent && getData(s, WindowData::nId).asInt64())
                SendMessageW(parent, WM_COMMAND, MAKEWPARAM(getData(s, WindowData::nId).asInt64() & 0xFFFF, BN_CLICKED),
                             reinterpret_cast<LPARAM>(h));
        }
        evalIfBlock(s, SButtonData::bAction, {s});
    }
    return sel::Click.sendSuper(s, f.methodClass, {});
}

Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    if (numOf(s, SButtonData::nWakeUp) > 0) return Value();
    if (isOn(s, SButtonData::lWantDouble)) {
        Value args[] = {f.arg(1), f.arg(2), f.arg(3), flag(true)};
        return kLButtonDown(s, std::span<const Value>(args));
    }
    return sel::LDblClick.sendSuper(s, f.methodClass, allArgs(f));
}

Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    if (isOn(s, SButtonData::lProcessing) || waitingFor(s, 2)) return Value();
    {
        ClearOnExit done{s};
        setFlag(s, SButtonData::lProcessing, true);
        evalIfBlock(s, WindowData::bRClicked, {s, f.arg(1), f.arg(2)});
    }
    setFlag(s, SButtonData::lMouseOver, false);
    return Value();
}

Value mRButtonUp(Frame& f) {
    const Value& s = f.self();
    if (!isOn(s, SButtonData::lProcessing)) evalIfBlock(s, WindowData::bRButtonUp, {f.arg(1), f.arg(2), f.arg(3)});
    return Value();
}

// The pointer has left the button: the mouse-over look, the menu press and the animation end.
void leaveButton(const Value& s) {
    HWND h = windowOf(s);
    setFlag(s, SButtonData::lMouseOver, false);
    setFlag(s, SButtonData::lMenuPress, false);
    restoreToolTip(s);
    repaint(s);
    if (animation().window == h) stopAnimation();
}

// MouseMove(nRow, nCol): entering sets mouse-over (or starts the animation) and asks for the
// leave notice; leaving clears it and ends the animation. The button does not hold the mouse to
// hear it leave: a held mouse would take the clicks meant for the window's other controls.
Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (getData(s, WindowData::lDesign).asLogical() || getData(s, WindowData::oDragCursor).isObject())
        return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
    if (isOn(s, SButtonData::lProcessing) || isOn(s, SButtonData::lPressed)) return num(0);
    int64_t row = f.arg(1).asInt64(), col = f.arg(2).asInt64();
    bool enabled = IsWindowEnabled(h) != FALSE;
    int64_t spot = kCheckHotSpot(s, {f.arg(1), f.arg(2)}).asInt64();
    if (overClient(h, row, col) && enabled) {
        const rt::ArrayData* spots = getData(s, SButtonData::aHotSpot).arr();
        setData(s, WindowData::cToolTip, spot > 0 ? spots->items[static_cast<size_t>(spot - 1)].arr()->items[2]
                                                  : getData(s, SButtonData::cTipTool));
        if (!isOn(s, SButtonData::lMouseOver)) {
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, h, 0};
            TrackMouseEvent(&leave);
            setFlag(s, SButtonData::lMouseOver, true);
            if (isOn(s, SButtonData::lAnimated)) kCheckAnima(s);
            repaint(s);
        }
    } else if (!isOn(s, SButtonData::lWorking) && enabled) {
        leaveButton(s);
    }
    Value parent = getData(s, WindowData::oWnd);
    if (Value bar = getData(parent, WindowData::oMsgBar); bar.isObject()) {
        const rt::ArrayData* spots = getData(s, SButtonData::aHotSpot).arr();
        sendIf(bar, sel::SetMsg, {spot > 0 ? spots->items[static_cast<size_t>(spot - 1)].arr()->items[2] : getData(s, WindowData::cMsg)});
    }
    SetCursor(LoadCursorW(nullptr, spot > 0 ? IDC_ARROW : IDC_HAND));
    return num(0);
}

// KeyDown(nKey): arrows move the focus; Enter shows the press for 0.15 s around one posted click.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    Value parent = getData(s, WindowData::oWnd);
    switch (f.arg(1).asInt64()) {
        case VK_UP:
        case VK_LEFT: return sel::GoPrevCtrl(parent, {handleValue(h)});
        case VK_DOWN:
        case VK_RIGHT: return sel::GoNextCtrl(parent, {handleValue(h)});
        case VK_RETURN: {
            ClearOnExit done{s};
            setFlag(s, SButtonData::lPressed, true);
            repaint(s);
            UpdateWindow(h);
            PostMessageW(h, kMsgClick, 0, 0);
            Sleep(150);
            return num(0);
        }
        default: return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    }
}

// GetDlgCode(nKey): Alt and the accelerator click the button.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    if (numOf(s, SButtonData::nWakeUp) > 0 && f.arg(1).asInt64() == numOf(s, SButtonData::nWakeUp))
        setData(s, SButtonData::nWakeUp, num(0));
    Value parent = getData(s, WindowData::oWnd);
    Value accel = getData(s, SButtonData::cAccel);
    if (!getData(parent, WindowData::lValidating).asLogical() && accel.isString() && !accel.str().empty() &&
        GetAsyncKeyState(VK_MENU) < 0 && GetAsyncKeyState(static_cast<unsigned char>(accel.str()[0])) < 0 &&
        numOf(s, SButtonData::nWakeUp) <= 0) {
        bool allowed = getData(s, WindowData::lCancel).asLogical() || !isBlockData(s, WindowData::bWhen) ||
                       evalIfBlock(s, WindowData::bWhen).asLogical();
        if (allowed) {
            SendMessageW(windowOf(s), kMsgClick, 0, 0);
            return num(1);
        }
    }
    return getData(s, WindowData::lActive).asLogical() ? num(DLGC_WANTALLKEYS) : Value();
}

Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    if (getData(s, WindowData::lDesign).asLogical()) return sel::GotFocus.sendSuper(s, f.methodClass, allArgs(f));
    if (numOf(s, SButtonData::nWakeUp) > 0) return num(1);
    Value parent = getData(s, WindowData::oWnd);
    setData(s, WindowData::lFocused, flag(true));
    if (parent.isObject()) {
        setData(parent, WindowData::oCtlFocus, s);
        setData(parent, WindowData::hCtlFocus, getData(s, WindowData::hWnd));
        setData(parent, WindowData::nResult, s);
        if (Value bar = getData(parent, WindowData::oMsgBar); bar.isObject()) sendIf(bar, sel::SetMsg, {getData(s, WindowData::cMsg)});
    }
    repaint(s);
    evalIfBlock(s, WindowData::bGotFocus, {s, f.arg(1)});
    return Value();
}

Value mLostFocus(Frame& f) {
    setData(f.self(), WindowData::lFocused, flag(false));
    repaint(f.self());
    return Value();
}

// A push button's click message (BM_CLICK: the dialog manager, test harnesses, outside
// drivers): a press and release over the button, so the click runs once, refused as a mouse
// click would be (disabled, waiting, busy, or the focused control's bValid failing).
Value pushClick(const Value& s) {
    HWND h = windowOf(s);
    if (!h || !IsWindowEnabled(h) || numOf(s, SButtonData::nWakeUp) > 0 || isOn(s, SButtonData::lProcessing)) return num(0);
    if (!getData(s, WindowData::lCancel).asLogical() && focusRefuses(s)) {
        MessageBeep(MB_OK);
        return num(0);
    }
    setLastKey(s, 1003);
    kClick(s);
    return num(0);
}

// HandleEvent: a system command (a menu key, a move) frees the mouse first; BM_CLICK clicks.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).asInt64() == BM_CLICK) return pushClick(s);
    if (f.arg(1).asInt64() == WM_MOUSELEAVE) {
        if (!isOn(s, SButtonData::lWorking) && !isOn(s, SButtonData::lPressed)) leaveButton(s);
        return num(0);
    }
    if (f.arg(1).asInt64() == WM_SYSCOMMAND && GetCapture() == windowOf(s)) ReleaseCapture();
    return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
}

Value mEraseBkGnd(Frame&) { return num(1); }

// Disable(nWait): below 145 (outside design) the button waits for that mouse button or key.
Value mDisable(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber() && f.arg(1).asInt64() < 145 && !getData(s, WindowData::lDesign).asLogical()) {
        setData(s, SButtonData::nWakeUp, f.arg(1));
    } else {
        setData(s, WindowData::lActive, flag(false));
        if (HWND h = windowOf(s)) EnableWindow(h, FALSE);
    }
    repaint(s);
    return Value();
}

Value mEnable(Frame& f) {
    const Value& s = f.self();
    setData(s, SButtonData::nWakeUp, num(0));
    setData(s, WindowData::lActive, flag(true));
    if (HWND h = windowOf(s)) EnableWindow(h, TRUE);
    if (isOn(s, SButtonData::lPainted)) repaint(s);
    return Value();
}

// SetAnimated(lOn, oOwner, nFrames): only for a strip.
Value mSetAnimated(Frame& f) {
    const Value& s = f.self();
    if (!isOn(s, SButtonData::lMulti)) return Value();
    bool on = rt::lib::boolOr(f, 1, true);
    if (!on) {
        setFlag(s, SButtonData::lAnimated, false);
        if (animation().window == windowOf(s)) stopAnimation();
        return Value();
    }
    setData(s, SButtonData::nClips, num(rt::lib::intOr(f, 3, 4)));
    setFlag(s, SButtonData::lAnimated, true);
    animation().owner = f.arg(2);
    animation().window = nullptr;
    return Value();
}

// GetNextClip(): 1 -> 4 -> 5 -> ... -> nClips -> 2 -> 1.
Value mGetNextClip(Frame& f) {
    int64_t clips = numOf(f.self(), SButtonData::nClips), frame = animation().frame;
    int64_t next = frame == 1 ? 4 : frame == 2 ? 1 : frame == 4 ? (clips > 4 ? 5 : 2) : frame >= clips ? 2 : frame + 1;
    animation().frame = next;
    return num(next);
}

// CheckAnima(): the mouse entered an animated button: its timer replaces any running one.
Value mCheckAnima(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!isOn(s, SButtonData::lAnimated) || !h || animation().window == h || getData(s, WindowData::lDesign).asLogical())
        return Value();
    stopAnimation();
    Value owner = animation().owner.isObject() ? animation().owner : getData(s, WindowData::oWnd);
    Value button = s;
    Value tick = rt::nativeBlock([button](Frame&) {
        if (isOn(button, SButtonData::lMouseOver)) {
            kGetNextClip(button);
            repaint(button);
        } else {
            animation().frame = 1;
        }
        return Value();
    });
    setData(s, SButtonData::bAnim, tick);
    animation().frame = 1;
    animation().window = h;
    animation().timer = timer::make({num(250), tick, owner});
    kActivate(animation().timer);
    return Value();
}

}  // namespace tsbutton_events_local
}  // namespace

int64_t animationFrame() { return tsbutton_events_local::animation().frame; }
bool isAnimating(HWND h) { return h && tsbutton_events_local::animation().window == h; }

void stopAnimation() {
    using namespace tsbutton_events_local;
    Animation& a = animation();
    if (a.timer.isObject()) kEnd(a.timer);
    a.timer = Value();
    a.window = nullptr;
    a.frame = 1;
}

void addEventMethods(rt::ClassBuilder& b) {
    using namespace tsbutton_events_local;
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("Click", mClick);
    b.method("LDblClick", mLDblClick).method("RButtonDown", mRButtonDown).method("RButtonUp", mRButtonUp);
    b.method("MouseMove", mMouseMove).method("KeyDown", mKeyDown).method("GetDlgCode", mGetDlgCode);
    b.method("GotFocus", mGotFocus).method("LostFocus", mLostFocus).method("HandleEvent", mHandleEvent);
    b.method("EraseBkGnd", mEraseBkGnd).method("Disable", mDisable).method("Enable", mEnable);
    b.method("SetAnimated", mSetAnimated).method("GetNextClip", mGetNextClip).method("CheckAnima", mCheckAnima);
}

}  // namespace win::sbutton
