// TWindow's HandleEvent: Windows and library messages to methods, and the default behaviour
// of those methods (mostly: evaluate the matching block).
#include <windows.h>
#include <shellapi.h>
#include <dde.h>

#include "runtime/library.h"
#include "source/classes/messageloop.h"
#include "source/classes/objdata.h"
#include "source/classes/twindow.h"
#include "source/classes/windowtable.h"
#include "source/classes/winmsg.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

Value num(int64_t n) { return Value::integer(n); }

Value sendMsg(const Value& self, std::string_view method, std::initializer_list<Value> args = {}) {
    return rt::send(self, method, args);
}

// Paint must run between BeginPaint and EndPaint, and the event answers what EndPaint answers.
// Windows keeps sending WM_PAINT until the update region has been validated.
Value eventPaint(const Value& self) {
    sendMsg(self, "BeginPaint");
    sendMsg(self, "Paint");
    return sendMsg(self, "EndPaint");
}

}  // namespace

// Each case unpacks the message's parameters into the argument order of the method it sends, and
// the method's answer is the result. A message with no case answers nil. The method is found by
// name, so a subclass can replace the defaults registered at the end of this file.
Value windowHandleEvent(const Value& self, int64_t msg, const Value& wv, const Value& lv) {
    // w serves only the cases that need a word or a truth test of wParam; the others hand on wv
    // itself, so a handle passes through untouched.
    int64_t w = static_cast<int64_t>(wv.deref().asHandle()), l = lv.deref().asInt64();
    Value LO = num(loWord(l)), HI = num(hiWord(l));
    switch (msg) {
        case WM_DESTROY: return sendMsg(self, "Destroy");
        // Positions go row first: the high word of lParam is y and the low word x. The mouse
        // button and move cases below do the same, so lParam 0x00140032 arrives as (20, 50).
        case WM_MOVE: return sendMsg(self, "Moved", {HI, LO});
        // Sizes go the other way round, width from the low word before height from the high word,
        // after the kind of sizing.
        case WM_SIZE: return sendMsg(self, "ReSize", {wv, LO, HI});
        case WM_SETFOCUS: return sendMsg(self, "GotFocus", {wv});
        case WM_KILLFOCUS: return sendMsg(self, "LostFocus", {wv});
        case WM_PAINT: return eventPaint(self);
        case WM_CLOSE: return sendMsg(self, "Close", {wv});
        case WM_QUERYENDSESSION: return sendMsg(self, "QueryEndSession");
        case WM_ERASEBKGND: return sendMsg(self, "EraseBkGnd", {wv});
        case WM_GETMINMAXINFO: return sendMsg(self, "GetMinMaxInfo", {lv});
        case WM_DRAWITEM: return sendMsg(self, "DrawItem", {wv, lv});
        case WM_MEASUREITEM: return sendMsg(self, "MeasureItem", {wv, lv});
        case WM_QUERYDRAGICON: return sendMsg(self, "QueryDragIcon");
        case WM_COMMNOTIFY: return sendMsg(self, "CommNotify", {wv, lv});
        case WM_NOTIFY: return sendMsg(self, "Notify", {wv, lv});
        case WM_HELP: return sendMsg(self, "Help", {wv, lv});
        case WM_NCACTIVATE: return sendMsg(self, "NcActivate", {Value::logical(w != 0)});
        case WM_GETDLGCODE: return sendMsg(self, "GetDlgCode", {wv});
        case WM_NCMOUSEMOVE: return sendMsg(self, "NcMouseMove", {wv, HI, LO});
        case WM_KEYDOWN: return sendMsg(self, "KeyDown", {wv, lv});
        case WM_CHAR: return sendMsg(self, "KeyChar", {wv, lv});
        case WM_COMMAND: return sendMsg(self, "Command", {wv, lv});
        case WM_SYSCOMMAND: return sendMsg(self, "SysCommand", {wv, lv});
        case WM_TIMER: return sendMsg(self, "Timer", {wv, lv});
        case WM_HSCROLL: return sendMsg(self, "HScroll", {wv, lv});
        case WM_VSCROLL: return sendMsg(self, "VScroll", {wv, lv});
        case WM_INITMENUPOPUP: return sendMsg(self, "InitMenuPopup", {wv, LO, Value::logical(hiWord(l) != 0)});
        case WM_MENUSELECT: return sendMsg(self, "MenuSelect", {num(loWord(w)), HI, lv});
        case WM_MENUCHAR: return sendMsg(self, "MenuChar", {num(loWord(w)), HI, lv});
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        // The three colour messages share one method, which takes the control's handle (lParam)
        // before the device context (wParam).
        case WM_CTLCOLORSTATIC: return sendMsg(self, "CtlColor", {lv, wv});
        case WM_MOUSEMOVE: return sendMsg(self, "MouseMove", {HI, LO, wv});
        case WM_LBUTTONDOWN: return sendMsg(self, "LButtonDown", {HI, LO, wv});
        case WM_LBUTTONUP: return sendMsg(self, "LButtonUp", {HI, LO, wv});
        case WM_LBUTTONDBLCLK: return sendMsg(self, "LDblClick", {HI, LO, wv});
        case WM_RBUTTONDOWN: return sendMsg(self, "RButtonDown", {HI, LO, wv});
        case WM_RBUTTONUP: return sendMsg(self, "RButtonUp", {HI, LO, wv});
        case WM_MBUTTONDOWN: return sendMsg(self, "MButtonDown", {HI, LO, wv});
        case WM_MBUTTONUP: return sendMsg(self, "MButtonUp", {HI, LO, wv});
        case WM_MOUSEWHEEL:
            // The wheel's rotation and position can be negative, so these words are sign-extended:
            // a high word of 65416 becomes -120. Unlike in the other mouse events, x comes before
            // y here.
            return sendMsg(self, "MouseWheel", {num(loWord(w)), num(signedWord(hiWord(w))), num(signedWord(loWord(l))),
                                                num(signedWord(hiWord(l)))});
        case WM_DROPFILES: return sendMsg(self, "DropFiles", {wv});
        case WM_QUERYNEWPALETTE: return sendMsg(self, "QueryNewPalette");
        case WM_PALETTECHANGED: return sendMsg(self, "PaletteChanged", {wv});
        case WM_DDE_INITIATE: return sendMsg(self, "DdeInitiate", {wv, LO, HI});
        case WM_DDE_TERMINATE: return sendMsg(self, "DdeTerminate", {wv});
        case WM_DDE_ACK: return sendMsg(self, "DdeAck", {wv, lv});
        case WM_DDE_EXECUTE: return sendMsg(self, "DdeExecute", {wv, lv});
        case kMsgDrawItem: return sendMsg(self, "DrawItem", {wv, lv});
        case kMsgHelpF1: return sendMsg(self, "HelpF1");
        case kMsgDropOver: return sendMsg(self, "DropOver", {LO, HI, lv});
        case kMsgSocket: return sendMsg(self, "AsyncSelect", {wv, lv});
        case kMsgTaskBar: return sendMsg(self, "TaskBar", {wv, lv});
        default: return Value();
    }
}

namespace {

const Value& self(Frame& f) { return f.self(); }

// The default for events that have a method but no behaviour of their own; it answers nil.
constexpr rt::NativeFn nothing = rt::answerNil;

// A method that evaluates one block with the method's arguments and returns its result.
template <const char* Block>
Value blockWithArgs(Frame& f) {
    // A view over the frame's argument slots, so the block gets exactly as many arguments as the
    // method was called with.
    std::span<const Value> args(f.slots, static_cast<size_t>(f.count()));
    Value b = getData(self(f), Block);
    return b.deref().isBlock() ? rt::runtime().evalBlock(b, args) : Value();
}

// The same with Self appended after the method's first n arguments.
template <const char* Block, int N>
Value blockWithArgsSelf(Frame& f) {
    Value b = getData(self(f), Block);
    if (!b.deref().isBlock()) return Value();
    std::vector<Value> args;
    // Exactly N arguments are taken however many were passed, so Self has a fixed place: with N =
    // 3 it is the block's fourth parameter.
    for (int i = 1; i <= N; ++i) args.push_back(f.arg(i));
    args.push_back(self(f));
    return rt::runtime().evalBlock(b, args);
}

template <const char* Block>
Value blockWithSelf(Frame& f) {
    return evalIfBlock(self(f), Block, {self(f)});
}

// Named arrays, because a string literal cannot be a template argument for the block methods
// above.
constexpr char bMoved[] = "bMoved", bLClicked[] = "bLClicked", bLDblClick[] = "bLDblClick", bRClicked[] = "bRClicked",
               bRButtonUp[] = "bRButtonUp", bMButtonDown[] = "bMButtonDown", bMButtonUp[] = "bMButtonUp",
               bMouseWheel[] = "bMouseWheel", bCommNotify[] = "bCommNotify", bSocket[] = "bSocket",
               bTaskBar[] = "bTaskBar", bCopy[] = "bCopy", bDelete[] = "bDelete", bFind[] = "bFind",
               bFindNext[] = "bFindNext", bPaste[] = "bPaste", bReDo[] = "bReDo", bReplace[] = "bReplace",
               bSelectAll[] = "bSelectAll", bUnDo[] = "bUnDo", bProperties[] = "bProperties", bZip[] = "bZip",
               bUnZip[] = "bUnZip";

// Evaluated without arguments, unlike Copy, Paste and the other editing methods, whose blocks get
// Self.
Value mCut(Frame& f) { return evalIfBlock(self(f), "bCut"); }

// The block's result is dropped and nil answered, as in the three methods that follow. LButtonDown
// and LDblClick are registered straight from the template and do hand back their block's result.
Value mRButtonDown(Frame& f) {
    blockWithArgsSelf<bRClicked, 3>(f);
    return Value();
}
Value mRButtonUp(Frame& f) {
    blockWithArgsSelf<bRButtonUp, 3>(f);
    return Value();
}
Value mMButtonDown(Frame& f) {
    blockWithArgsSelf<bMButtonDown, 3>(f);
    return Value();
}
Value mMButtonUp(Frame& f) {
    blockWithArgsSelf<bMButtonUp, 3>(f);
    return Value();
}

// OnClick takes precedence: when it is a block, bLButtonUp is not evaluated. Only bLButtonUp gets
// Self after the three mouse arguments.
Value mLButtonUp(Frame& f) {
    if (isBlockData(self(f), "OnClick")) return evalIfBlock(self(f), "OnClick", {f.arg(1), f.arg(2), f.arg(3)});
    return evalIfBlock(self(f), "bLButtonUp", {f.arg(1), f.arg(2), f.arg(3), self(f)});
}

// The order matters: AdjLeft and AdjRight measure the windows at the top and bottom, and AdjClient
// measures those and the sides too, so each control is placed after the ones it depends on.
Value mReSize(Frame& f) {
    const Value& s = self(f);
    rt::send(s, "CoorsUpdate");
    Value top = getData(s, "oTop"), bottom = getData(s, "oBottom");
    sendIf(top, "AdjTop");
    sendIf(bottom, "AdjBottom");
    Value msgBar = getData(s, "oMsgBar"), bar = getData(s, "oBar");
    // An object that is both the message bar and oBottom has just had AdjBottom, so Adjust goes
    // only to a different one. The same holds for the bar and oTop.
    if (!msgBar.identical(bottom)) sendIf(msgBar, "Adjust");
    if (!bar.identical(top)) sendIf(bar, "Adjust");
    sendIf(getData(s, "oLeft"), "AdjLeft");
    sendIf(getData(s, "oRight"), "AdjRight");
    sendIf(getData(s, "oClient"), "AdjClient");
    // Both blocks run after the layout, so they see the children in their new places. A change of
    // a child's nAlign also sends ReSize, without arguments, so they do not run for WM_SIZE alone.
    evalIfBlock(s, "OnResize", {s});
    evalIfBlock(s, "bResized", {f.arg(1), f.arg(2), f.arg(3)});
    return Value();
}

// A window that gets the focus passes it on to the control remembered in hCtlFocus or, failing
// that, to the first tab stop among its controls.
Value mGotFocus(Frame& f) {
    const Value& s = self(f);
    setData(s, "lFocused", Value::logical(true));
    evalIfBlock(s, "bGotFocus", {s});
    HWND remembered = toHwnd(getData(s, "hCtlFocus"));
    // The remembered control may have been destroyed since, so its handle is checked before use.
    if (remembered && IsWindow(remembered)) {
        SetFocus(remembered);
    } else if (rt::ArrayData* a = getData(s, "aControls").arr(); a && a->size() > 0) {
        // With no starting control and FALSE for the direction, the search answers the first
        // control with the tab stop style, or null when there is none.
        HWND first = GetNextDlgTabItem(windowOf(s), nullptr, FALSE);
        // Stored before SetFocus, which sends the focus messages before it returns, so their
        // handlers already find the new value.
        setData(s, "hCtlFocus", handleValue(first));
        if (first) SetFocus(first);
    }
    return num(0);
}

Value mLostFocus(Frame& f) {
    const Value& s = self(f);
    // The flag is cleared whether or not there is a block to evaluate.
    setData(s, "lFocused", Value::logical(false));
    if (!isBlockData(s, "bLostFocus")) return Value();
    return evalIfBlock(s, "bLostFocus", {s, f.arg(1)});
}

Value mKillFocus(Frame& f) { return rt::send(self(f), "LostFocus", {f.arg(1)}); }

// Asks the window to end. 1 lets the Windows session close and 0 refuses it.
Value mQueryEndSession(Frame& f) { return num(rt::send(self(f), "End").asLogical() ? 1 : 0); }

// A non-zero answer to WM_ERASEBKGND means that the background has been dealt with.
Value mEraseBkGnd(Frame&) { return num(1); }

Value mGetMinMaxInfo(Frame& f) {
    Value mm = getData(self(f), "aMinMaxInfo");
    // The first argument is the address of the MINMAXINFO structure from lParam, which SETMINMAX
    // gets together with the array.
    if (mm.isArray()) rt::runtime().call("SETMINMAX", {f.arg(1), mm});
    return Value();
}

Value mQueryDragIcon(Frame& f) {
    Value h = sendIf(getData(self(f), "oIcon"), "hIcon");
    // Without an icon object, or with one that answers no handle, the system's application icon is
    // used.
    return h.isNil() ? handleValue(LoadIconW(nullptr, IDI_APPLICATION)) : h;
}

// Routes a notification to the object of the control that sent it, found by the window handle in
// the header at lParam. A null header or a sender without an object answers nil.
Value mNotify(Frame& f) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(static_cast<intptr_t>(f.arg(2).asInt64()));
    if (!hdr) return Value();
    Value sender = objectFromHwnd(hdr->hwndFrom);
    if (!sender.isObject()) return Value();
    // The code is unsigned in NMHDR, so it is made an int before the comparison with a negative
    // value.
    int code = static_cast<int>(hdr->code);
    if (code == 103 || code == -402) return sendIf(sender, "SelChanged");
    // Forwarded only to another object; without this test a window notifying itself would send
    // Notify to itself without end.
    if (!sender.identical(self(f))) return rt::send(sender, "Notify", {f.arg(1), f.arg(2)});
    return Value();
}

Value mNcActivate(Frame& f) {
    const Value& s = self(f);
    // Covers deactivation while the focus is not on this window itself. GetFocus answers null when
    // the focus belongs to another thread's window, so the block's second argument may be a zero
    // handle.
    if (!f.arg(1).asLogical() && isBlockData(s, "bLostFocus") && GetFocus() != windowOf(s))
        evalIfBlock(s, "bLostFocus", {s, handleValue(GetFocus())});
    return Value();
}

// Evaluates a key's action with the name and line of a calling frame and the object. The answer is
// 0 whatever the block returns, so callers treat the key as handled.
Value runSetKey(const Value& action, const Value& s) {
    Frame* caller = rt::runtime().frameAt(4);
    Value name = Value::string(caller ? std::string(caller->name) : std::string());
    Value line = num(caller ? caller->line : 0);
    rt::runtime().evalBlock(action, {name, line, s});
    return num(0);
}

// The tests run in order of precedence: Tab, the MDI keys, the key's own action, F1, the object's
// blocks and finally the parent. A key taken by one step does not reach the later ones.
Value mKeyDown(Frame& f) {
    const Value& s = self(f);
    int64_t key = f.arg(1).asInt64();
    Value action = rt::runtime().keyboard.setKeyAction(static_cast<int>(key));
    Value parent = getData(s, "oWnd");
    if (key == VK_TAB && parent.isObject()) {
        // A negative GetKeyState means that the key is down, so Shift+Tab goes backwards.
        rt::send(parent, GetKeyState(VK_SHIFT) < 0 ? "GoPrevCtrl" : "GoNextCtrl", {getData(s, "hWnd")});
        return num(0);
    }
    // Ctrl+F4 and Ctrl+F6 act on the MDI child as a whole, so a control inside passes them to it
    // before its own blocks can see them.
    if ((key == VK_F4 || key == VK_F6) && GetKeyState(VK_CONTROL) < 0 && parent.isObject() &&
        rt::className(parent) == "TMDICHILD") {
        rt::send(parent, "KeyDown", {f.arg(1), f.arg(2)});
        return num(0);
    }
    if (action.deref().isBlock()) return runSetKey(action, s);
    // F1 ends here when it has no action, so neither the blocks nor the parent get it.
    if (key == VK_F1) return num(0);
    // The result is dropped and handling goes on, so this block watches keys but cannot hold them
    // back from bKeyDown.
    evalIfBlock(s, "OnKeyDown", {s, f.arg(1), f.arg(2)});
    // A TGET is excepted: its bKeyDown is not evaluated here and the key goes on to the parent.
    if (isBlockData(s, "bKeyDown") && rt::className(s) != "TGET") return evalIfBlock(s, "bKeyDown", {f.arg(1), f.arg(2)});
    // Passed up only when oWnd is also the parent Windows reports for this window.
    if (parent.isObject() && GetParent(windowOf(s)) == windowOf(parent)) rt::send(parent, "KeyDown", {f.arg(1), f.arg(2)});
    return Value();
}

Value mKeyChar(Frame& f) {
    const Value& s = self(f);
    int64_t key = f.arg(1).asInt64();
    // 16777216 is bit 24 of lParam, which Windows sets for extended keys. Only with that bit set
    // is the key's action looked up here.
    if (f.arg(2).asInt64() & 16777216) {
        Value action = rt::runtime().keyboard.setKeyAction(static_cast<int>(key));
        if (action.deref().isBlock()) return runSetKey(action, s);
    }
    if (isBlockData(s, "bKeyChar")) return evalIfBlock(s, "bKeyChar", {f.arg(1), f.arg(2)});
    Value parent = getData(s, "oWnd");
    // Of the characters without a block only Escape goes to the parent. The parent's default does
    // the same, so Escape climbs through the owners until one handles it.
    if (key == VK_ESCAPE && parent.isObject()) rt::send(parent, "KeyChar", {f.arg(1), f.arg(2)});
    return Value();
}

std::wstring classNameOf(HWND h) {
    // Zeroed beforehand, so a failed call gives an empty name; a longer name is cut to 127
    // characters.
    wchar_t buf[128] = {};
    GetClassNameW(h, buf, 128);
    return buf;
}

// Chooses one receiver: an open popup, then the menu when no control sent the command, then the
// toolbar, then any other control.
Value mCommand(Frame& f) {
    const Value& s = self(f);
    int64_t w = static_cast<int64_t>(f.arg(1).asHandle());
    // The high word is the notification code and the low word the id: 0x00010064 is code 1 from id
    // 100.
    int64_t code = hiWord(w), id = loWord(w);
    HWND ctl = toHwnd(f.arg(2));
    Value popup = getData(s, "oPopup"), menu = getData(s, "oMenu");
    // Tested first, so while oPopup is set it gets every command, even one that comes from a
    // control.
    if (popup.isObject()) {
        rt::send(popup, "Command", {num(id)});
    } else if (!ctl && menu.isObject()) {
        rt::send(menu, "Command", {num(id)});
    } else if (ctl && classNameOf(ctl) == L"ToolbarWindow32") {
        // A toolbar gets the command with its original parameters, as its object has to tell its
        // buttons apart by id.
        sendIf(objectFromHwnd(ctl), "Command", {f.arg(1), f.arg(2)});
    } else if (ctl) {
        // The parent hands the notification back to the control as a message of the library's own,
        // so the control's object can react to it. Codes other than these three are dropped.
        if (code == 0) SendMessageW(ctl, kMsgClick, 0, 0);
        else if (code == 8) SendMessageW(ctl, kMsgCtlNotify8, 0, 0);
        else if (code == 1) SendMessageW(ctl, kMsgChange, 0, 0);
    }
    return Value();
}

Value mSysCommand(Frame& f) {
    const Value& s = self(f);
    int64_t cmd = static_cast<int64_t>(f.arg(1).asHandle());
    // The bar's bitmap buttons lose the focus before any system command is looked at. Without a
    // bar there is no array and the loop is skipped.
    if (rt::ArrayData* bar = sendIf(getData(s, "oBar"), "aControls").arr())
        for (const Value& b : bar->items)
            if (rt::className(b) == "TBTNBMP") rt::send(b, "LostFocus");
    // Windows uses the low four bits of a system command internally, so they are masked out before
    // the comparison. F10 arrives as this command and so is looked up here rather than in KeyDown.
    if ((cmd & 0xFFF0) == SC_KEYMENU) {
        Value action = rt::runtime().keyboard.setKeyAction(VK_F10);
        if (action.deref().isBlock()) return runSetKey(action, s);
    }
    Value sysMenu = getData(s, "oSysMenu");
    // The system's own commands start at 61440 (0xF000); lower ids belong to items added to the
    // system menu.
    if (sysMenu.isObject() && cmd < 61440) return rt::send(sysMenu, "Command", {f.arg(1)});
    // 61539 is SC_CLOSE (61536) with 3 in its low four bits; both forms end the window.
    if (cmd == SC_CLOSE || cmd == 61539) return rt::send(s, "End");
    return Value();
}

Value mTimer(Frame& f) { return rt::runtime().call("TIMEREVENT", {f.arg(1)}); }

// Serves both directions, with barName choosing the window's own scroll bar object. The code is
// the low word of wParam and the position the high word: 0x00320004 is code 4 at position 50. A
// position therefore has 16 bits at most.
Value scroll(Frame& f, const char* barName) {
    const Value& s = self(f);
    int64_t w = static_cast<int64_t>(f.arg(1).asHandle());
    int64_t code = loWord(w), pos = hiWord(w);
    HWND hBar = toHwnd(f.arg(2));
    // lParam is zero when the window's own scroll bar was used, and holds the control's handle
    // otherwise.
    if (!hBar) {
        Value bar = getData(s, barName);
        if (!bar.isObject()) return num(0);
        switch (code) {
            case 0: rt::send(bar, "GoUp"); break;
            case 1: rt::send(bar, "GoDown"); break;
            case 2: rt::send(bar, "PageUp"); break;
            case 3: rt::send(bar, "PageDown"); break;
            case 4: rt::send(bar, "ThumbPos", {num(pos)}); break;
            case 5: rt::send(bar, "ThumbTrack", {num(pos)}); break;
            default: break;
        }
        return num(0);
    }
    // Indexed by the scroll code, so the order must match cases 0 to 5 above.
    static const UINT kToControl[] = {kMsgLineUp, kMsgLineDown, kMsgPageUp, kMsgPageDown, kMsgThumbPos, kMsgThumbTrack};
    // The range test guards the table index; end-of-scroll and other codes are ignored. Only codes
    // 4 and 5 carry a position.
    if (code >= 0 && code <= 5) SendMessageW(hBar, kToControl[code], code >= 4 ? static_cast<WPARAM>(pos) : 0, 0);
    return num(0);
}

Value mVScroll(Frame& f) { return scroll(f, "oVScroll"); }
Value mHScroll(Frame& f) { return scroll(f, "oHScroll"); }

Value mCtlColor(Frame& f) {
    HWND ctl = toHwnd(f.arg(1));
    // A control that is not a direct child of this window, or whose id is 65535, is not asked and
    // nil is answered.
    if (GetWindowLongPtrW(ctl, GWLP_ID) == 65535 || GetParent(ctl) != windowOf(self(f))) return Value();
    // The control chooses its own colours: it gets the device context in wParam, and its reply
    // becomes the answer.
    return num(SendMessageW(ctl, kMsgColors, static_cast<WPARAM>(f.arg(2).asHandle()), 0));
}

Value mMouseMove(Frame& f) {
    const Value& s = self(f);
    Value cursor = sendIf(getData(s, "oCursor"), "hCursor");
    // The cursor is set on each move, with the arrow standing in when there is no cursor object or
    // it has no handle.
    SetCursor(cursor.isNil() ? LoadCursorW(nullptr, IDC_ARROW) : toHandle<HCURSOR>(cursor));
    rt::send(s, "SetMsg", {getData(s, "cMsg")});
    rt::send(s, "CheckToolTip");
    // This slot holds either a block, which gets Self first, or the name of a method to send to
    // the object. Its result is dropped; only bMMoved below can change the answer from 0.
    Value on = getData(s, "OnMouseMove");
    if (on.deref().isBlock()) rt::runtime().evalBlock(on, {s, f.arg(1), f.arg(2), f.arg(3)});
    else if (on.isString()) rt::send(s, on.str(), {f.arg(1), f.arg(2), f.arg(3)});
    if (isBlockData(s, "bMMoved")) return evalIfBlock(s, "bMMoved", {f.arg(1), f.arg(2), f.arg(3)});
    return num(0);
}

Value mDropFiles(Frame& f) {
    HDROP drop = toHandle<HDROP>(f.arg(1));
    const Value& s = self(f);
    if (isBlockData(s, "bDropFiles")) {
        POINT p{};
        DragQueryPoint(drop, &p);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        Value files = Value::array();
        for (UINT i = 0; i < n; ++i) {
            // Without a buffer the call answers the length less the terminating null. A name of 8
            // characters needs a buffer of 9 and is then cut back to 8, so the null does not end
            // up in the string.
            UINT len = DragQueryFileW(drop, i, nullptr, 0);
            std::wstring name(len + 1, L'\0');
            DragQueryFileW(drop, i, name.data(), len + 1);
            name.resize(len);
            files.arr()->items.push_back(Value::string(ansiFromWide(name)));
        }
        // The drop point goes column first here, unlike in the mouse events.
        evalIfBlock(s, "bDropFiles", {num(p.x), num(p.y), files});
    }
    // The receiver has to release the drop's memory, so this runs even without a block, and only
    // after the names have been read.
    DragFinish(drop);
    return Value();
}

Value mDropOver(Frame& f) {
    Value info = rt::runtime().call("GETDROPINFO");
    return evalIfBlock(self(f), "bDropOver", {info, f.arg(1), f.arg(2), f.arg(3)});
}

Value mDdeInitiate(Frame& f) {
    const Value& s = self(f);
    // Without the block nothing is acknowledged, so the client finds no server here.
    if (!isBlockData(s, "bDdeInit")) return Value();
    // Turns a global atom into text. The buffer holds the longest atom name, 255 characters, and
    // stays empty when the atom is not found.
    auto atomName = [](const Value& a) {
        wchar_t buf[256] = {};
        GlobalGetAtomNameW(static_cast<ATOM>(a.asInt64()), buf, 256);
        return Value::string(ansiFromWide(buf));
    };
    Value r = evalIfBlock(s, "bDdeInit", {f.arg(1), atomName(f.arg(2)), atomName(f.arg(3))});
    // Only a logical false from the block refuses the conversation; nil or a value of another type
    // accepts it.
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
    // The text is copied while the memory is locked, so the block runs after the unlock. When
    // there is no handle or the lock fails, the block still runs, with an empty text.
    if (const void* p = commands ? GlobalLock(commands) : nullptr) {
        text = static_cast<const char*>(p);
        GlobalUnlock(commands);
    }
    evalIfBlock(s, "bDdeExecute", {f.arg(1), Value::string(text)});
    // Posted after the block has finished, with status 1 whatever the block answered.
    PostMessageW(toHwnd(f.arg(1)), WM_DDE_ACK, reinterpret_cast<WPARAM>(windowOf(s)),
                 PackDDElParam(WM_DDE_ACK, 1, reinterpret_cast<UINT_PTR>(commands)));
    return Value();
}

// DdeAck and DdeTerminate go to the DDE client functions when they are there.
Value callIfDefined(const char* name, std::initializer_list<Value> args) {
    rt::Symbol* sym = rt::runtime().symbols.find(name);
    // A name can have a symbol without a function behind it, so both are tested before the call.
    return sym && sym->defined() ? rt::runtime().call(name, args) : Value();
}

Value mDdeAck(Frame& f) { return callIfDefined("DDEACK", {f.arg(1), f.arg(2)}); }
Value mDdeTerminate(Frame& f) { return callIfDefined("DDETERMINATE", {f.arg(1)}); }

Value mNcMouseMove(Frame& f) { return sendIf(self(f), "DestroyToolTip"); }

// A minimised window answers 0, any other nil.
Value mQueryNewPalette(Frame& f) { return IsIconic(windowOf(self(f))) ? num(0) : Value(); }

}  // namespace

// The names here must stay in step with those sent by windowHandleEvent. Destroy, BeginPaint,
// Paint and EndPaint are sent there but not registered here.
void addWindowEventMethods(rt::ClassBuilder& b) {
    b.method("Moved", blockWithArgs<bMoved>).method("ReSize", mReSize).method("GotFocus", mGotFocus);
    b.method("LostFocus", mLostFocus).method("KillFocus", mKillFocus).method("Close", nothing);
    b.method("QueryEndSession", mQueryEndSession).method("EraseBkGnd", mEraseBkGnd);
    b.method("GetMinMaxInfo", mGetMinMaxInfo).method("QueryDragIcon", mQueryDragIcon).method("Notify", mNotify);
    b.method("NcActivate", mNcActivate).method("KeyDown", mKeyDown).method("KeyChar", mKeyChar);
    b.method("Command", mCommand).method("SysCommand", mSysCommand).method("Timer", mTimer);
    b.method("HScroll", mHScroll).method("VScroll", mVScroll);
    b.method("InitMenuPopup", nothing).method("MenuSelect", nothing).method("MenuChar", nothing);
    b.method("DrawItem", nothing).method("MeasureItem", nothing).method("CtlColor", mCtlColor);
    b.method("MouseMove", mMouseMove).method("LButtonDown", blockWithArgsSelf<bLClicked, 3>);
    b.method("LButtonUp", mLButtonUp).method("LDblClick", blockWithArgsSelf<bLDblClick, 3>);
    b.method("RButtonDown", mRButtonDown).method("RButtonUp", mRButtonUp);
    b.method("MButtonDown", mMButtonDown).method("MButtonUp", mMButtonUp);
    b.method("MouseWheel", blockWithArgs<bMouseWheel>).method("NcMouseMove", mNcMouseMove);
    b.method("DropFiles", mDropFiles).method("DropOver", mDropOver).method("CommNotify", blockWithArgs<bCommNotify>);
    b.method("AsyncSelect", blockWithArgs<bSocket>).method("TaskBar", blockWithArgs<bTaskBar>);
    b.method("DdeInitiate", mDdeInitiate).method("DdeExecute", mDdeExecute).method("DdeAck", mDdeAck);
    b.method("DdeTerminate", mDdeTerminate).method("PaletteChanged", nothing).method("QueryNewPalette", mQueryNewPalette);
    b.method("Help", nothing).method("HelpF1", nothing).method("GetDlgCode", nothing).method("NcPaint", nothing);
    b.method("Inspect", nothing).method("VbxFireEvent", nothing);
    b.method("Copy", blockWithSelf<bCopy>).method("Delete", blockWithSelf<bDelete>).method("Find", blockWithSelf<bFind>);
    b.method("FindNext", blockWithSelf<bFindNext>).method("Paste", blockWithSelf<bPaste>);
    b.method("ReDo", blockWithSelf<bReDo>).method("Replace", blockWithSelf<bReplace>);
    b.method("SelectAll", blockWithSelf<bSelectAll>).method("UnDo", blockWithSelf<bUnDo>).method("Cut", mCut);
    // The blocks for Zip and UnZip get the method's own arguments, not Self like those of the
    // editing methods.
    b.method("Properties", blockWithSelf<bProperties>).method("Zip", blockWithArgs<bZip>).method("UnZip", blockWithArgs<bUnZip>);
}

}  // namespace win
