// TWindow's HandleEvent: Windows and library messages to methods, and the default behaviour
// of those methods (mostly: evaluate the matching block).
#include <windows.h>
#include <shellapi.h>
#include <dde.h>

#include "runtime/library.h"
#include "runtime/lib/keyboard.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/base/winmsg.h"
#include "source/core/messageloop.h"
#include "source/core/twindow.h"
#include "source/core/windowfuncs.h"
#include "source/core/ttimer.h"
#include "source/core/tdde.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/graphics/palettelist.h"

namespace win {

namespace {
namespace twindow_events_local {

// The painting bracket: Paint runs only between BeginPaint and EndPaint, and the value of EndPaint
// is what the message returns, so a result from Paint is dropped.
Value eventPaint(const Value& self) {
    sel::BeginPaint(self);
    sel::Paint(self);
    return sel::EndPaint(self);
}

}  // namespace twindow_events_local
}  // namespace

// Unpacks one message and sends it to the method named for it, with the arguments in the order
// that method expects. The defaults bound by addWindowEventMethods take their arguments in this
// order, so a change to a case must be matched in its method. Some parameters go on whole, others
// as words.
Value windowHandleEvent(const Value& self, int64_t msg, const Value& wv, const Value& lv) {
    using namespace twindow_events_local;
    // w and l serve only to take words out of the parameters; the methods that want a whole
    // parameter get wv or lv itself.
    int64_t w = static_cast<int64_t>(wv.deref().asHandle()), l = lv.deref().asInt64();
    Value LO = num(loWord(l)), HI = num(hiWord(l));
    switch (msg) {
        case WM_DESTROY: return sel::Destroy(self);
        // Position messages carry x in the low word and y in the high word, and the method takes
        // the row first: lParam 0x00320064 gives LO = 100 and HI = 50, so Moved(50, 100). The
        // mouse button and move cases below keep this row, column order.
        case WM_MOVE: return sel::Moved(self, {HI, LO});
        // Here the low word is the width and the high word the height, so the order is width,
        // height, not row first.
        case WM_SIZE: return sel::ReSize(self, {wv, LO, HI});
        case WM_SETFOCUS: return sel::GotFocus(self, {wv});
        case WM_KILLFOCUS: return sel::LostFocus(self, {wv});
        case WM_PAINT: return eventPaint(self);
        case WM_CLOSE: return sel::Close(self, {wv});
        case WM_QUERYENDSESSION: return sel::QueryEndSession(self);
        case WM_ERASEBKGND: return sel::EraseBkGnd(self, {wv});
        case WM_GETMINMAXINFO: return sel::GetMinMaxInfo(self, {lv});
        case WM_DRAWITEM: return sel::DrawItem(self, {wv, lv});
        case WM_MEASUREITEM: return sel::MeasureItem(self, {wv, lv});
        case WM_QUERYDRAGICON: return sel::QueryDragIcon(self);
        case WM_COMMNOTIFY: return sel::CommNotify(self, {wv, lv});
        case WM_NOTIFY: return sel::Notify(self, {wv, lv});
        case WM_HELP: return sel::Help(self, {wv, lv});
        case WM_NCACTIVATE: return sel::NcActivate(self, {Value::logical(w != 0)});
        case WM_GETDLGCODE: return sel::GetDlgCode(self, {wv});
        case WM_NCMOUSEMOVE: return sel::NcMouseMove(self, {wv, HI, LO});
        case WM_KEYDOWN: return sel::KeyDown(self, {wv, lv});
        case WM_CHAR: return sel::KeyChar(self, {wv, lv});
        case WM_COMMAND: return sel::Command(self, {wv, lv});
        case WM_SYSCOMMAND: return sel::SysCommand(self, {wv, lv});
        case WM_TIMER: return sel::Timer(self, {wv, lv});
        case WM_HSCROLL: return sel::HScroll(self, {wv, lv});
        case WM_VSCROLL: return sel::VScroll(self, {wv, lv});
        case WM_INITMENUPOPUP: return sel::InitMenuPopup(self, {wv, LO, Value::logical(hiWord(l) != 0)});
        // The item flags travel in the high word of wParam (lParam is the menu handle).
        case WM_MENUSELECT: return sel::MenuSelect(self, {num(loWord(w)), num(hiWord(w)), lv});
        case WM_MENUCHAR: return sel::MenuChar(self, {num(loWord(w)), num(hiWord(w)), lv});
        // The parameters are swapped: lParam is the control's handle and wParam its device
        // context, and CtlColor takes the control first.
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC: return sel::CtlColor(self, {lv, wv});
        case WM_MOUSEMOVE: return sel::MouseMove(self, {HI, LO, wv});
        case WM_LBUTTONDOWN: return sel::LButtonDown(self, {HI, LO, wv});
        case WM_LBUTTONUP: return sel::LButtonUp(self, {HI, LO, wv});
        case WM_LBUTTONDBLCLK: return sel::LDblClick(self, {HI, LO, wv});
        case WM_RBUTTONDOWN: return sel::RButtonDown(self, {HI, LO, wv});
        case WM_RBUTTONUP: return sel::RButtonUp(self, {HI, LO, wv});
        case WM_MBUTTONDOWN: return sel::MButtonDown(self, {HI, LO, wv});
        case WM_MBUTTONUP: return sel::MButtonUp(self, {HI, LO, wv});
        case WM_MOUSEWHEEL:
            // The wheel delta and the screen coordinates can be negative, so these words are read
            // as signed: a high word of 0xFF88 is a delta of -120, not 65416. The key flags in the
            // low word stay unsigned.
            return sel::MouseWheel(self, {num(loWord(w)), num(signedWord(hiWord(w))), num(signedWord(loWord(l))),
                                          num(signedWord(hiWord(l)))});
        case WM_DROPFILES: return sel::DropFiles(self, {wv});
        case WM_QUERYNEWPALETTE: return sel::QueryNewPalette(self);
        case WM_PALETTECHANGED: return sel::PaletteChanged(self, {wv});
        case WM_DDE_INITIATE: return sel::DdeInitiate(self, {wv, LO, HI});
        case WM_DDE_TERMINATE: return sel::DdeTerminate(self, {wv});
        case WM_DDE_ACK: return sel::DdeAck(self, {wv, lv});
        case WM_DDE_EXECUTE: return sel::DdeExecute(self, {wv, lv});
        case kMsgDrawItem: return sel::DrawItem(self, {wv, lv});
        case kMsgHelpF1: return sel::HelpF1(self);
        // Unlike the mouse cases, the low word goes first here.
        case kMsgDropOver: return sel::DropOver(self, {LO, HI, lv});
        case kMsgSocket: return sel::AsyncSelect(self, {wv, lv});
        case kMsgTaskBar: return sel::TaskBar(self, {wv, lv});
        // A message without a case gives nil, the same value that many of the methods return when
        // they have no block to run.
        default: return Value();
    }
}

namespace {
namespace twindow_events_local {

const Value& self(Frame& f) { return f.self(); }

// A method that evaluates one block with the method's arguments and returns its result.
template <WindowData Block>
Value blockWithArgs(Frame& f) {
    // The arguments pass through whatever their number, so one template serves MouseWheel with
    // four and TaskBar with two.
    std::span<const Value> args = allArgs(f);
    Value b = getData(self(f), Block);
    // Data that holds something other than a block is ignored, and the method returns nil.
    return b.deref().isBlock() ? rt::runtime().evalBlock(b, args) : Value();
}

// The same with Self appended after the method's first n arguments.
template <WindowData Block, int N>
Value blockWithArgsSelf(Frame& f) {
    Value b = getData(self(f), Block);
    if (!b.deref().isBlock()) return Value();
    std::vector<Value> args;
    // The count is fixed by N, so Self keeps its place in the block's parameters: with N = 3 the
    // block receives row, column, key flags and then Self, as the fourth.
    for (int i = 1; i <= N; ++i) args.push_back(f.arg(i));
    args.push_back(self(f));
    return rt::runtime().evalBlock(b, args);
}

// For methods whose block needs only the window: arguments given to the method are not passed on.
template <WindowData Block>
Value blockWithSelf(Frame& f) {
    return evalIfBlock(self(f), Block, {self(f)});
}

// Unlike Copy and Paste, which go through blockWithSelf, this block is evaluated without
// arguments.
Value mCut(Frame& f) { return evalIfBlock(self(f), WindowData::bCut); }

// The block runs for its effect and its result is dropped, so the method gives nil whatever the
// block returns. The right and middle button methods share this rule, while LButtonDown and
// LDblClick return the block's result.
Value mRButtonDown(Frame& f) {
    blockWithArgsSelf<WindowData::bRClicked, 3>(f);
    return Value();
}
Value mRButtonUp(Frame& f) {
    blockWithArgsSelf<WindowData::bRButtonUp, 3>(f);
    return Value();
}
Value mMButtonDown(Frame& f) {
    blockWithArgsSelf<WindowData::bMButtonDown, 3>(f);
    return Value();
}
Value mMButtonUp(Frame& f) {
    blockWithArgsSelf<WindowData::bMButtonUp, 3>(f);
    return Value();
}

// At most one of the two blocks runs. OnClick has precedence and gets row, column and flags;
// bLButtonUp runs only without it and gets Self as a fourth argument.
Value mLButtonUp(Frame& f) {
    if (isBlockData(self(f), WindowData::OnClick))
        return evalIfBlock(self(f), WindowData::OnClick, {f.arg(1), f.arg(2), f.arg(3)});
    return evalIfBlock(self(f), WindowData::bLButtonUp, {f.arg(1), f.arg(2), f.arg(3), self(f)});
}

// Lays out the attached objects after a size change, then tells the program. Both blocks run last,
// so they see the objects already adjusted.
Value mReSize(Frame& f) {
    const Value& s = self(f);
    // The stored coordinates are refreshed from the real window first, since the objects and
    // blocks that follow may read them.
    sel::CoorsUpdate(s);
    Value top = getData(s, WindowData::oTop), bottom = getData(s, WindowData::oBottom);
    sendIf(top, sel::AdjTop);
    sendIf(bottom, sel::AdjBottom);
    Value msgBar = getData(s, WindowData::oMsgBar), bar = getData(s, WindowData::oBar);
    // A message bar that is also the bottom object has just had AdjBottom, so it is not adjusted
    // twice. The next line does the same for a bar that is also the top object.
    if (!msgBar.identical(bottom)) sendIf(msgBar, sel::Adjust);
    if (!bar.identical(top)) sendIf(bar, sel::Adjust);
    sendIf(getData(s, WindowData::oLeft), sel::AdjLeft);
    sendIf(getData(s, WindowData::oRight), sel::AdjRight);
    sendIf(getData(s, WindowData::oClient), sel::AdjClient);
    // The two blocks are independent and both may run: OnResize gets only Self, bResized the three
    // arguments of the message.
    evalIfBlock(s, WindowData::OnResize, {s});
    evalIfBlock(s, WindowData::bResized, {f.arg(1), f.arg(2), f.arg(3)});
    return Value();
}

// Marks the window as focused, evaluates bGotFocus and then hands the focus on to a control: the
// remembered one if it still exists, otherwise the first tab stop, provided the window has
// controls.
Value mGotFocus(Frame& f) {
    const Value& s = self(f);
    setData(s, WindowData::lFocused, Value::logical(true));
    evalIfBlock(s, WindowData::bGotFocus, {s});
    // Read after the block has run, so a control that the block stores in hCtlFocus is the one
    // that gets the focus.
    HWND remembered = toHwnd(getData(s, WindowData::hCtlFocus));
    // The handle may outlive its control, and IsWindow sends a destroyed one to the search for a
    // tab stop below.
    if (remembered && IsWindow(remembered)) {
        SetFocus(remembered);
    } else if (rt::ArrayData* a = getData(s, WindowData::aControls).arr(); a && a->size() > 0) {
        // With no starting control the search begins at the first one. The result is stored even
        // when it is null, which clears a stale handle.
        HWND first = GetNextDlgTabItem(windowOf(s), nullptr, FALSE);
        setData(s, WindowData::hCtlFocus, handleValue(first));
        if (first) SetFocus(first);
    }
    return num(0);
}

// Clears the flag and ends the tooltip even when there is no block. The block gets Self and the
// argument of the message, which for WM_KILLFOCUS is the window receiving the focus.
Value mLostFocus(Frame& f) {
    const Value& s = self(f);
    setData(s, WindowData::lFocused, Value::logical(false));
    endToolTip();
    if (!isBlockData(s, WindowData::bLostFocus)) return Value();
    return evalIfBlock(s, WindowData::bLostFocus, {s, f.arg(1)});
}

// Sends LostFocus as a message to Self instead of calling mLostFocus, so a class with its own
// LostFocus gets the call.
Value mKillFocus(Frame& f) { return sel::LostFocus(self(f), {f.arg(1)}); }

// End decides: a true result answers 1 and lets the session end, anything else answers 0 and holds
// it.
Value mQueryEndSession(Frame& f) { return num(sel::End(self(f)).asLogical() ? 1 : 0); }

// A nonzero answer tells Windows that the background is already erased, so the drawing is left to
// the paint step.
Value mEraseBkGnd(Frame&) { return num(1); }

// The argument is the address of the system's MINMAXINFO, which is changed in place and is valid
// only while the message is handled. Without an array in aMinMaxInfo it is left as Windows filled
// it.
Value mGetMinMaxInfo(Frame& f) {
    Value mm = getData(self(f), WindowData::aMinMaxInfo);
    if (mm.isArray()) setMinMax(reinterpret_cast<MINMAXINFO*>(static_cast<intptr_t>(f.arg(1).asInt64())), mm);
    return Value();
}

// Without an icon object, or when it has no handle, the standard application icon is the answer.
Value mQueryDragIcon(Frame& f) {
    Value h = sendIf(getData(self(f), WindowData::oIcon), sel::hIcon);
    return h.isNil() ? handleValue(LoadIconW(nullptr, IDI_APPLICATION)) : h;
}

// Routes a control's notification to the object of the window that sent it. A null header or a
// window without an object ends with nil.
Value mNotify(Frame& f) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(static_cast<intptr_t>(f.arg(2).asInt64()));
    if (!hdr) return Value();
    Value sender = objectFromHwnd(hdr->hwndFrom);
    if (!sender.isObject()) return Value();
    // The code is unsigned in the header; the cast lets it be compared with negative values such
    // as -402.
    int code = static_cast<int>(hdr->code);
    if (code == 103 || code == -402) return sendIf(sender, sel::SelChanged);
    // Forwarding only to another object matters: sending Notify to this same window would come
    // back here without end.
    if (!sender.identical(self(f))) return sel::Notify(sender, {f.arg(1), f.arg(2)});
    return Value();
}

// When the window is being deactivated while the focus is elsewhere, bLostFocus is evaluated with
// the focus holder's handle. If this window has the focus itself the block is skipped here, as
// WM_KILLFOCUS brings it through mLostFocus. The lFocused flag is not touched.
Value mNcActivate(Frame& f) {
    const Value& s = self(f);
    if (!f.arg(1).asLogical() && isBlockData(s, WindowData::bLostFocus) && GetFocus() != windowOf(s))
        evalIfBlock(s, WindowData::bLostFocus, {s, handleValue(GetFocus())});
    return Value();
}

Value runSetKey(const Value& action, const Value& s) {
    Frame* caller = rt::runtime().frameAt(4);
    Value name = Value::string(caller ? std::string(caller->name) : std::string());
    Value line = num(caller ? caller->line : 0);
    rt::runtime().evalBlock(action, {name, line, s});
    return num(0);
}

// The order of the tests is the order of precedence: Tab, the MDI keys, the key's action, F1, the
// window's own blocks and last the parent.
Value mKeyDown(Frame& f) {
    const Value& s = self(f);
    int64_t key = f.arg(1).asInt64();
    Value action = rt::keyboard().setKeyAction(static_cast<int>(key));
    Value parent = getData(s, WindowData::oWnd);
    // Tab moves between the parent's controls before the action is tried, so an action set on Tab
    // runs only in a window without a parent object. A negative GetKeyState means the key is down.
    if (key == VK_TAB && parent.isObject()) {
        (GetKeyState(VK_SHIFT) < 0 ? sel::GoPrevCtrl : sel::GoNextCtrl)(parent, {getData(s, WindowData::hWnd)});
        return num(0);
    }
    // Ctrl+F4 and Ctrl+F6 belong to the MDI child, so a control inside one passes them up and does
    // not process them itself.
    if ((key == VK_F4 || key == VK_F6) && GetKeyState(VK_CONTROL) < 0 && parent.isObject() &&
        rt::className(parent) == "TMDICHILD") {
        sel::KeyDown(parent, {f.arg(1), f.arg(2)});
        return num(0);
    }
    if (action.deref().isBlock()) return runSetKey(action, s);
    // F1 without an action stops here and reaches neither the blocks nor the parent.
    if (key == VK_F1) return num(0);
    // The result of OnKeyDown is ignored and the handling goes on, so bKeyDown may run for the
    // same key.
    evalIfBlock(s, WindowData::OnKeyDown, {s, f.arg(1), f.arg(2)});
    // For a TGET the bKeyDown block is not evaluated here, and the key goes on to the parent test.
    if (isBlockData(s, WindowData::bKeyDown) && rt::className(s) != "TGET")
        return evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2)});
    // The key climbs one level by sending KeyDown to the parent, which applies the same steps
    // again. The handles are compared so that this happens only when oWnd is also the real parent
    // window.
    if (parent.isObject() && GetParent(windowOf(s)) == windowOf(parent)) sel::KeyDown(parent, {f.arg(1), f.arg(2)});
    return Value();
}

Value mKeyChar(Frame& f) {
    const Value& s = self(f);
    int64_t key = f.arg(1).asInt64();
    // 16777216 is 1 << 24, the bit of lParam that marks an extended key. Only for such keys is the
    // key's action tried here.
    if (f.arg(2).asInt64() & 16777216) {
        Value action = rt::keyboard().setKeyAction(static_cast<int>(key));
        if (action.deref().isBlock()) return runSetKey(action, s);
    }
    // The block takes every character, Escape included, so a window with bKeyChar does not pass
    // Escape to its parent. Without the block, Escape is the only character passed up.
    if (isBlockData(s, WindowData::bKeyChar)) return evalIfBlock(s, WindowData::bKeyChar, {f.arg(1), f.arg(2)});
    Value parent = getData(s, WindowData::oWnd);
    if (key == VK_ESCAPE && parent.isObject()) sel::KeyChar(parent, {f.arg(1), f.arg(2)});
    return Value();
}

// The buffer starts zeroed, so a failed call gives an empty name. A name longer than 127
// characters is cut, which does not matter for the comparison in mCommand.
std::wstring classNameOf(HWND h) {
    wchar_t buf[128] = {};
    GetClassNameW(h, buf, 128);
    return buf;
}

// Finds the receiver of a command in order: an open popup, the menu, a toolbar's object, then the
// control itself. Only the first match gets it.
Value mCommand(Frame& f) {
    const Value& s = self(f);
    int64_t w = static_cast<int64_t>(f.arg(1).asHandle());
    // The identifier is in the low word and the notification code in the high word: wParam
    // 0x000103E8 is code 1 from identifier 1000. lParam is null when the command comes from a menu
    // or an accelerator.
    int64_t code = hiWord(w), id = loWord(w);
    HWND ctl = toHwnd(f.arg(2));
    Value popup = getData(s, WindowData::oPopup), menu = getData(s, WindowData::oMenu);
    // While oPopup holds an object it receives the identifier even if a control sent the command.
    if (popup.isObject()) {
        sel::Command(popup, {num(id)});
    } else if (!ctl && menu.isObject()) {
        sel::Command(menu, {num(id)});
    } else if (ctl && classNameOf(ctl) == L"ToolbarWindow32") {
        sendIf(objectFromHwnd(ctl), sel::Command, {f.arg(1), f.arg(2)});
    } else if (ctl) {
        // The control gets its own notification back as a library message; codes other than these
        // three are dropped.
        if (code == 0) SendMessageW(ctl, kMsgClick, 0, 0);
        else if (code == 8) SendMessageW(ctl, kMsgCtlNotify8, 0, 0);
        else if (code == 1) SendMessageW(ctl, kMsgChange, 0, 0);
    }
    return Value();
}

Value mSysCommand(Frame& f) {
    const Value& s = self(f);
    int64_t cmd = static_cast<int64_t>(f.arg(1).asHandle());
    // Buttons of class TBTNBMP on the bar are told that they lost the focus before any system
    // command is handled.
    if (rt::ArrayData* bar = sendIf(getData(s, WindowData::oBar), sel::aControls).arr())
        for (const Value& b : bar->items)
            if (rt::className(b) == "TBTNBMP") sel::LostFocus(b);
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // comparing. F10 arrives as this command and not as WM_KEYDOWN, so its action has to be looked
    // up here.
    if ((cmd & 0xFFF0) == SC_KEYMENU) {
        Value action = rt::keyboard().setKeyAction(VK_F10);
        if (action.deref().isBlock()) return runSetKey(action, s);
    }
    Value sysMenu = getData(s, WindowData::oSysMenu);
    // 61440 is 0xF000, where the system's own commands begin; smaller values come from items added
    // to the system menu and go to its object.
    if (sysMenu.isObject() && cmd < 61440) return sel::Command(sysMenu, {f.arg(1)});
    // 61539 is 0xF063, which is SC_CLOSE (0xF060) with its low bits set. Both forms end the
    // window.
    if (cmd == SC_CLOSE || cmd == 61539) return sel::End(s);
    return Value();
}

// wParam is the timer's identifier, and the lookup and the action are left to the timer module.
Value mTimer(Frame& f) {
    timer::runEvent(f.arg(1).asInt64());
    return num(0);
}

// Shared by both directions. A null lParam means the window's own scroll bar, served by the object
// in barName; otherwise a scroll bar control sent the message and gets it back as a library
// message.
Value scroll(Frame& f, WindowData barName) {
    const Value& s = self(f);
    int64_t w = static_cast<int64_t>(f.arg(1).asHandle());
    // The position is a single word, so it cannot exceed 65535, and it has meaning only for codes
    // 4 and 5.
    int64_t code = loWord(w), pos = hiWord(w);
    HWND hBar = toHwnd(f.arg(2));
    if (!hBar) {
        Value bar = getData(s, barName);
        if (!bar.isObject()) return num(0);
        switch (code) {
            case 0: sel::GoUp(bar); break;
            case 1: sel::GoDown(bar); break;
            case 2: sel::PageUp(bar); break;
            case 3: sel::PageDown(bar); break;
            case 4: sel::ThumbPos(bar, {num(pos)}); break;
            case 5: sel::ThumbTrack(bar, {num(pos)}); break;
            default: break;
        }
        return num(0);
    }
    // Indexed by the scroll code, so the order must match cases 0 to 5 above.
    static const UINT kToControl[] = {kMsgLineUp, kMsgLineDown, kMsgPageUp, kMsgPageDown, kMsgThumbPos, kMsgThumbTrack};
    // The bounds test protects the table, as Windows also sends codes above 5, such as the one
    // that ends a scroll.
    if (code >= 0 && code <= 5) SendMessageW(hBar, kToControl[code], code >= 4 ? static_cast<WPARAM>(pos) : 0, 0);
    return num(0);
}

Value mVScroll(Frame& f) { return scroll(f, WindowData::oVScroll); }
Value mHScroll(Frame& f) { return scroll(f, WindowData::oHScroll); }

// Asks the control for its colours by passing it the device context, and returns its answer as the
// brush for Windows. A control with identifier 65535, or one that is not a direct child, gives
// nil.
Value mCtlColor(Frame& f) {
    HWND ctl = toHwnd(f.arg(1));
    if (GetWindowLongPtrW(ctl, GWLP_ID) == 65535 || GetParent(ctl) != windowOf(self(f))) return Value();
    return num(SendMessageW(ctl, kMsgColors, static_cast<WPARAM>(f.arg(2).asHandle()), 0));
}

Value mMouseMove(Frame& f) {
    const Value& s = self(f);
    Value cursor = sendIf(getData(s, WindowData::oCursor), sel::hCursor);
    // The cursor is set on each move, falling back to the arrow when there is no cursor object.
    SetCursor(cursor.isNil() ? LoadCursorW(nullptr, IDC_ARROW) : toHandle<HCURSOR>(cursor));
    sel::SetMsg(s, {getData(s, WindowData::cMsg)});
    sel::CheckToolTip(s);
    // OnMouseMove may be a block, which gets Self first, or a string, taken as the name of a
    // method of this window, which gets only row, column and flags.
    Value on = getData(s, WindowData::OnMouseMove);
    if (on.deref().isBlock()) rt::runtime().evalBlock(on, {s, f.arg(1), f.arg(2), f.arg(3)});
    else if (on.isString()) rt::send(s, on.str(), {f.arg(1), f.arg(2), f.arg(3)});
    // Runs in addition to OnMouseMove, and its result becomes the method's; without the block the
    // answer is 0.
    if (isBlockData(s, WindowData::bMMoved)) return evalIfBlock(s, WindowData::bMMoved, {f.arg(1), f.arg(2), f.arg(3)});
    return num(0);
}

Value mDropFiles(Frame& f) {
    HDROP drop = toHandle<HDROP>(f.arg(1));
    const Value& s = self(f);
    if (isBlockData(s, WindowData::bDropFiles)) {
        POINT p{};
        DragQueryPoint(drop, &p);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        Value files = Value::array();
        for (UINT i = 0; i < n; ++i) {
            // The length excludes the terminating null, so the buffer has one more character and
            // is then cut back: a name of 5 characters is read into 6 and stored as 5.
            UINT len = DragQueryFileW(drop, i, nullptr, 0);
            std::wstring name(len + 1, L'\0');
            DragQueryFileW(drop, i, name.data(), len + 1);
            name.resize(len);
            files.arr()->items.push_back(Value::string(ansiFromWide(name)));
        }
        // The block gets x before y, the reverse of the mouse methods.
        evalIfBlock(s, WindowData::bDropFiles, {num(p.x), num(p.y), files});
    }
    // Outside the test, because the drop handle must be released even when no block wants the
    // files. The handle is invalid afterwards, so the names are copied first.
    DragFinish(drop);
    return Value();
}

Value mDropOver(Frame& f) {
    // The drop information is taken even when there is no block to receive it.
    Value info = takeDropInfo();
    return evalIfBlock(self(f), WindowData::bDropOver, {info, f.arg(1), f.arg(2), f.arg(3)});
}

Value mDdeInitiate(Frame& f) {
    const Value& s = self(f);
    // Without a block the request gets no acknowledgement, so no conversation begins.
    if (!isBlockData(s, WindowData::bDdeInit)) return Value();
    // The application and topic arrive as global atoms; the block gets their names as text.
    auto atomName = [](const Value& a) {
        wchar_t buf[256] = {};
        GlobalGetAtomNameW(static_cast<ATOM>(a.asInt64()), buf, 256);
        return Value::string(ansiFromWide(buf));
    };
    Value r = evalIfBlock(s, WindowData::bDdeInit, {f.arg(1), atomName(f.arg(2)), atomName(f.arg(3))});
    // Only a logical false refuses: nil or a value of another type counts as acceptance. The
    // acknowledgement is sent and not posted, as DDE requires in reply to an initiate.
    if (r.isNil() || !r.isLogical() || r.asLogical())
        SendMessageW(toHwnd(f.arg(1)), WM_DDE_ACK, reinterpret_cast<WPARAM>(windowOf(s)),
                     MAKELPARAM(f.arg(2).asInt64(), f.arg(3).asInt64()));
    return Value();
}

// DdeExecute(hClient, hCommands): the block gets the command text; the acknowledgement packs
// the status and the command handle with the system's packing of DDE parameters, so a
// 64-bit memory handle travels whole.
Value mDdeExecute(Frame& f) {
    const Value& s = self(f);
    HGLOBAL commands = toHandle<HGLOBAL>(f.arg(2));
    std::string text;
    // The text is copied while the memory is locked. With a null handle or a failed lock it stays
    // empty, and the block and the acknowledgement still follow.
    if (const void* p = commands ? GlobalLock(commands) : nullptr) {
        text = static_cast<const char*>(p);
        GlobalUnlock(commands);
    }
    evalIfBlock(s, WindowData::bDdeExecute, {f.arg(1), Value::string(text)});
    // Posted only after the block has returned, so the client learns of the command once it has
    // run.
    PostMessageW(toHwnd(f.arg(1)), WM_DDE_ACK, reinterpret_cast<WPARAM>(windowOf(s)),
                 PackDDElParam(WM_DDE_ACK, 1, reinterpret_cast<UINT_PTR>(commands)));
    return Value();
}

// DdeAck and DdeTerminate go to the DDE client.
Value mDdeAck(Frame& f) {
    dde::acknowledged(toHwnd(f.arg(1)), static_cast<LPARAM>(f.arg(2).deref().asInt64()));
    return Value();
}
Value mDdeTerminate(Frame& f) {
    dde::terminated(toHwnd(f.arg(1)));
    return Value();
}

Value mNcMouseMove(Frame& f) { return sendIf(self(f), sel::DestroyToolTip); }

// The palette list answers both palette messages.
Value mQueryNewPalette(Frame& f) {
    // A minimized window answers 0, without asking the palette list.
    return IsIconic(windowOf(self(f))) ? num(0) : num(paletteQueryNew());
}
Value mPaletteChanged(Frame& f) {
    paletteChanged(toHandle<HWND>(f.arg(1)));
    return num(0);
}

}  // namespace twindow_events_local
}  // namespace

// Binds the defaults to the names that windowHandleEvent sends, so a name here must agree with its
// selector.
void addWindowEventMethods(rt::ClassBuilder& b) {
    using namespace twindow_events_local;
    b.method("Moved", blockWithArgs<WindowData::bMoved>).method("ReSize", mReSize).method("GotFocus", mGotFocus);
    b.method("LostFocus", mLostFocus).method("KillFocus", mKillFocus).method("Close", nothing);
    b.method("QueryEndSession", mQueryEndSession).method("EraseBkGnd", mEraseBkGnd);
    b.method("GetMinMaxInfo", mGetMinMaxInfo).method("QueryDragIcon", mQueryDragIcon).method("Notify", mNotify);
    b.method("NcActivate", mNcActivate).method("KeyDown", mKeyDown).method("KeyChar", mKeyChar);
    b.method("Command", mCommand).method("SysCommand", mSysCommand).method("Timer", mTimer);
    b.method("HScroll", mHScroll).method("VScroll", mVScroll);
    b.method("CtlColor", mCtlColor);
    b.method("MouseMove", mMouseMove).method("LButtonDown", blockWithArgsSelf<WindowData::bLClicked, 3>);
    b.method("LButtonUp", mLButtonUp).method("LDblClick", blockWithArgsSelf<WindowData::bLDblClick, 3>);
    b.method("RButtonDown", mRButtonDown).method("RButtonUp", mRButtonUp);
    b.method("MButtonDown", mMButtonDown).method("MButtonUp", mMButtonUp);
    b.method("MouseWheel", blockWithArgs<WindowData::bMouseWheel>).method("NcMouseMove", mNcMouseMove);
    b.method("DropFiles", mDropFiles)
        .method("DropOver", mDropOver)
        .method("CommNotify", blockWithArgs<WindowData::bCommNotify>);
    b.method("AsyncSelect", blockWithArgs<WindowData::bSocket>).method("TaskBar", blockWithArgs<WindowData::bTaskBar>);
    b.method("DdeInitiate", mDdeInitiate).method("DdeExecute", mDdeExecute).method("DdeAck", mDdeAck);
    b.method("DdeTerminate", mDdeTerminate).method("PaletteChanged", mPaletteChanged).method("QueryNewPalette", mQueryNewPalette);
    b.method("GetDlgCode", nothing).method("NcPaint", nothing);
    b.method("Inspect", nothing).method("VbxFireEvent", nothing);
    // The editing methods from here on have no case in windowHandleEvent; they run only when
    // something sends them by name.
    b.method("Copy", blockWithSelf<WindowData::bCopy>)
        .method("Delete", blockWithSelf<WindowData::bDelete>)
        .method("Find", blockWithSelf<WindowData::bFind>);
    b.method("FindNext", blockWithSelf<WindowData::bFindNext>).method("Paste", blockWithSelf<WindowData::bPaste>);
    b.method("ReDo", blockWithSelf<WindowData::bReDo>).method("Replace", blockWithSelf<WindowData::bReplace>);
    b.method("SelectAll", blockWithSelf<WindowData::bSelectAll>)
        .method("UnDo", blockWithSelf<WindowData::bUnDo>)
        .method("Cut", mCut);
    b.method("Properties", blockWithSelf<WindowData::bProperties>)
        .method("Zip", blockWithArgs<WindowData::bZip>)
        .method("UnZip", blockWithArgs<WindowData::bUnZip>);
}

}  // namespace win
