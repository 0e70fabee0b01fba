// TControl: binding to a dialog item, the control's message table, colours, focus
// bookkeeping, deferred validation and the keyboard navigation that follows it.
#include <cstdio>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/liberror.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/base/winmsg.h"
#include "source/core/core.h"
#include "source/core/dlgtemplate.h"
#include "source/core/messageloop.h"
#include "source/core/tcontroldata.h"
#include "source/core/twindow.h"
#include "source/core/windowfuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/graphics/tbrush.h"
#include "source/base/windowtable.h"

namespace win {

namespace {
namespace tcontrol_local {

// Gives controls their common behaviour: they are tied to a dialog item by id, answer the messages
// HandleEvent hands out, and share focus and validation with their parent window. When focus
// leaves, KillFocus posts kMsgLostFocus rather than validating on the spot; LXLostFocus then asks
// lValid and, if it passes, ForWhen moves on by the key GetDlgCode stored in the parent's
// nLastKey. The parent's lValidating is the lock that keeps focus changes made during validation
// from starting another one, so whoever sets it must clear it on each way out.
constexpr int64_t kFirstId = 100, kLastId = 30000;

Value parentOf(const Value& s) { return getData(s, WindowData::oWnd); }

std::string idText(int64_t id) {
    // The number is right-aligned to six places, so 101 reads "No:    101"; the buffer holds 15
    // characters and snprintf cuts anything longer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%6lld", static_cast<long long>(id));
    return std::string("No: ") + buf;
}

// Redefine(nId, oWnd)
Value mRedefine(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::nId, f.arg(1));
    setData(s, WindowData::oWnd, f.arg(2));
    setData(s, WindowData::lValidating, Value::logical(false));
    sel::Register(s);
    if (f.arg(2).isObject()) sel::DefControl(f.arg(2), {s});
    return s;
}

// Initiate(hDlg): binds the control to its item of the dialog.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // Only a nil lActive is set, so a control disabled before its dialog exists stays disabled at
    // EnableWindow below.
    if (getData(s, WindowData::lActive).isNil()) setData(s, WindowData::lActive, Value::logical(true));
    // lTransparent is kept: a transparent dialog marks its controls just before initiating them.
    setData(s, ControlData::lDrag, Value::logical(false));
    setData(s, ControlData::lCaptured, Value::logical(false));
    setData(s, WindowData::lFocused, Value::logical(false));
    setData(s, WindowData::lCancel, Value::logical(false));
    int64_t id = getData(s, WindowData::nId).asInt64();
    // Just the low 16 bits are looked up: an nId of -1 is sought as 65535.
    HWND h = GetDlgItem(toHwnd(f.arg(1)), static_cast<int>(id & 0xFFFF));
    // A missing item raises the error and leaves before hWnd is stored, so nothing gets linked.
    if (!h) {
        raiseLibraryError(1, idText(id));
        return Value();
    }
    // Stored before Link and the font calls, which are sent to the object and are passed no
    // handle.
    setData(s, WindowData::hWnd, handleValue(h));
    EnableWindow(h, getData(s, WindowData::lActive).asLogical());
    sel::Link(s);
    if (getData(s, WindowData::oFont).isObject()) sel::SetFont(s, {getData(s, WindowData::oFont)});
    else sel::GetFont(s);
    return Value();
}

Value mGetNewId(Frame& f) {
    const rt::ClassDef* c = f.methodClass;
    // The counter is the class data nInitID, not instance data, so controls draw their ids from
    // one sequence. It is found by its upper-cased name, and renaming it in registerTControl would
    // make this loop miss it.
    auto* def = const_cast<rt::ClassDef*>(c);
    for (size_t i = 0; i < def->classDataDecl.size(); ++i)
        if (rt::upperName(def->classDataDecl[i].name) == "NINITID") {
            int64_t n = def->classData[i].asInt64();
            // The counter starts at 100 and is raised before use, so the first id is 101; after
            // 30000 it goes back to 100 and ids repeat.
            n = n < kLastId ? n + 1 : kFirstId;
            def->classData[i] = num(n);
            return num(n);
        }
    return num(kFirstId);
}

// cToChar(cClass): this control's record in an in-memory template.
Value mCToChar(Frame& f) {
    const Value& s = f.self();
    if (getData(s, WindowData::cCaption).isNil()) setData(s, WindowData::cCaption, Value::string(""));
    // The defaults are written back to the object, so the id placed in the template is the one
    // Initiate later looks up.
    if (getData(s, WindowData::nId).isNil()) setData(s, WindowData::nId, sel::GetNewId(s));
    if (getData(s, WindowData::nStyle).isNil()) setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    LONG units = GetDialogBaseUnits();
    int bw = LOWORD(units), bh = HIWORD(units);
    ControlRecord c;
    // Multiplying before dividing keeps the whole-number result close. With base units of 8 by 16
    // positions stay as they are (left 80 gives 8 * 80 / 8 = 80); with a base width of 10 the same
    // left gives 64.
    c.top = static_cast<int>(16 * getData(s, WindowData::nTop).asInt64() / bh);
    c.left = static_cast<int>(8 * getData(s, WindowData::nLeft).asInt64() / bw);
    c.bottom = static_cast<int>(16 * getData(s, WindowData::nBottom).asInt64() / bh);
    c.right = static_cast<int>(8 * getData(s, WindowData::nRight).asInt64() / bw);
    c.id = static_cast<int>(getData(s, WindowData::nId).asInt64());
    c.style = getData(s, WindowData::nStyle).asInt64();
    c.className = f.arg(1).isString() ? f.arg(1).str() : rt::className(s);
    c.caption = getData(s, WindowData::cCaption).str();
    return Value::string(controlRecordBytes(c));
}

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    const Value& w = f.arg(2);
    int64_t l = f.arg(3).asInt64();
    switch (msg) {
        case WM_HELP: return sel::HelpTopic(s);
        case kMsgClick: return sel::Click(s);
        // The two values change places here: CtlColor gets the third argument first and the second
        // one after it.
        case kMsgCtlColor16: return sel::CtlColor(s, {f.arg(3), w});
        case WM_KEYUP: return sel::KeyUp(s, {w, f.arg(3)});
        case WM_KILLFOCUS: return sel::KillFocus(s, {w});
        case WM_PAINT: return sel::Display(s);
        case kMsgChange: return sel::Change(s);
        case kMsgColors: return sel::Colors(s, {w});
        case kMsgLostFocus: return sel::LXLostFocus(s, {w});
        // The position is passed low word first here, while the mouse cases below pass the high
        // word (row) before the low word (column).
        case WM_SYSCOMMAND: return sel::SysCommand(s, {w, num(signedWord(loWord(l))), num(signedWord(hiWord(l)))});
        case WM_SYSCHAR: return sel::SysChar(s, {w, f.arg(3)});
        case WM_SYSKEYDOWN: return sel::SysKeyDown(s, {w, f.arg(3)});
        // The words are read as signed because a captured mouse can be above or left of the
        // window: 0xFFFB must become -5, not 65531.
        case WM_LBUTTONDOWN: return sel::LButtonDown(s, {num(signedWord(hiWord(l))), num(signedWord(loWord(l))), w});
        case WM_LBUTTONUP: return sel::LButtonUp(s, {num(signedWord(hiWord(l))), num(signedWord(loWord(l))), w});
        // What is not listed above falls to the general window handling, with the message and both
        // values unchanged.
        default: return windowHandleEvent(s, msg, w, f.arg(3));
    }
}

// Colors(hDC): the answer to the parent's colour request; the control's brush handle.
Value mColors(Frame& f) {
    const Value& s = f.self();
    HDC dc = toHandle<HDC>(f.arg(1));
    // Colours not set yet are taken from the device context at the first request and kept, so
    // later requests get the same answer.
    if (getData(s, WindowData::nClrText).isNil()) setData(s, WindowData::nClrText, num(GetTextColor(dc)));
    if (getData(s, WindowData::nClrPane).isNil()) setData(s, WindowData::nClrPane, num(GetBkColor(dc)));
    SetTextColor(dc, static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64()));
    SetBkColor(dc, static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64()));
    if (getData(s, ControlData::lTransparent).asLogical()) SetBkMode(dc, TRANSPARENT);
    // The brush is made once from nClrPane and kept with the control. A later change of nClrPane
    // reaches SetBkColor but not this brush, so the two change together only when oBrush is
    // replaced too.
    if (!getData(s, WindowData::oBrush).isObject())
        setData(s, WindowData::oBrush,
                brush::make({Value(), getData(s, WindowData::nClrPane)}));
    return sendIf(getData(s, WindowData::oBrush), sel::hBrush);
}

Value mEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    // The order decides who paints: a bEraseBkGnd block wins, then a transparent control leaves
    // the background alone with nil, and only then is the brush used. The answer 1 tells Windows
    // the background is erased.
    if (isBlockData(s, WindowData::bEraseBkGnd)) return evalIfBlock(s, WindowData::bEraseBkGnd, {f.arg(1)});
    if (getData(s, ControlData::lTransparent).asLogical()) return Value();
    return fillWithBrush(s, toHandle<HDC>(f.arg(1))) ? num(1) : Value();
}

Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::lFocused, Value::logical(true));
    Value parent = parentOf(s);
    // The parent remembers the focused control as object and as handle; End compares the object to
    // clear oCtlFocus when that control goes away.
    if (parent.isObject()) {
        setData(parent, WindowData::nResult, s);
        setData(parent, WindowData::oCtlFocus, s);
        setData(parent, WindowData::hCtlFocus, getData(s, WindowData::hWnd));
    }
    sel::SetMsg(s, {getData(s, WindowData::cMsg)});
    if (getData(s, ControlData::lDrag).asLogical()) sel::ShowDots(s);
    return evalIfBlock(s, WindowData::bGotFocus, {s, f.arg(1)});
}

bool sharesAncestor(HWND a, HWND b) {
    return shareParent(a, b);
}

bool isCancelButton(const Value& obj) {
    // Class names are compared exactly, so a class derived from one of these does not count as a
    // cancel button.
    static const char* const kButtons[] = {"TBUTTON", "TBTNBMP", "TBUTTONBMP", "TSBUTTON"};
    if (!obj.isObject()) return false;
    std::string cls = rt::className(obj);
    for (const char* b : kButtons)
        if (cls == b) return getData(obj, WindowData::lCancel).asLogical();
    return false;
}

Value mKillFocus(Frame& f) {
    const Value& s = f.self();
    HWND me = windowOf(s), next = toHwnd(f.arg(1));
    Value parent = parentOf(s);
    bool nextIsWindow = next && IsWindow(next);
    // This branch lets the user leave a field through a cancel button without its bValid being
    // asked.
    if (nextIsWindow && isBlockData(s, WindowData::bValid) && sharesAncestor(me, next) && parent.isObject()) {
        Value target = objectFromHwnd(toHwnd(f.arg(1)));
        int64_t key = getData(parent, WindowData::nLastKey).asInt64();
        // 9, 13, 40 and 38 are Tab, Enter, Down and Up. Reaching the cancel button by one of these
        // keys is ordinary navigation, so it takes the validating path below.
        if (isCancelButton(target) && key != 9 && key != 13 && key != 40 && key != 38) {
            setData(parent, WindowData::lValidating, Value::logical(true));
            // Cleared before ForWhen, which would otherwise act on the last key and move the focus
            // away from the button just chosen.
            setData(parent, WindowData::nLastKey, num(0));
            sel::ForWhen(s);
            setData(parent, WindowData::lValidating, Value::logical(false));
            return sel::LostFocus(s, {f.arg(1)});
        }
    }
    // Posted, not sent, because Windows is still in the middle of the focus change during
    // WM_KILLFOCUS, and validation may move the focus or open a window. Nothing is posted while
    // the parent is validating or hidden, or when the focus goes to a window outside the shared
    // parent. The window gaining the focus travels in wParam and becomes hNew in LXLostFocus.
    if (nextIsWindow && parent.isObject() && !getData(parent, WindowData::lValidating).asLogical() &&
        IsWindowVisible(windowOf(parent)) && sharesAncestor(me, next))
        PostMessageW(me, kMsgLostFocus, reinterpret_cast<WPARAM>(next), 0);
    return sel::LostFocus(s, {f.arg(1)});
}

Value mLostFocus(Frame& f) {
    sel::SetMsg(f.self());
    return sel::LostFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// LXLostFocus(hNew): the validation that KillFocus deferred.
Value mLXLostFocus(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    // A message that arrives while a validation is running is dropped, so the focus changes of
    // that validation do not nest.
    if (!parent.isObject() || getData(parent, WindowData::lValidating).asLogical()) return Value();
    setData(parent, WindowData::lValidating, Value::logical(true));
    // The window that took the focus may belong to another parent, such as a nested dialog. That
    // parent is locked as well, or its controls would start a validation of their own when the
    // focus is taken back.
    Value other = objectFromHwnd(GetParent(toHwnd(f.arg(1))));
    bool otherMarked = false;
    if (other.isObject() && !other.identical(parent)) {
        if (getData(other, WindowData::lValidating).asLogical()) {
            // The other parent is already validating, so this side gives up and takes its own lock
            // off again.
            setData(parent, WindowData::lValidating, Value::logical(false));
            return Value();
        }
        setData(other, WindowData::lValidating, Value::logical(true));
        otherMarked = true;
    }
    if (!sel::lValid(s).asLogical()) {
        // Both locks are still on here, so the control that loses the focus again posts no
        // validation.
        SetFocus(windowOf(s));
    } else {
        std::string cls = rt::className(s);
        // Folder and page controls are validated but do not move the focus on.
        if (cls != "TFOLDER" && cls != "TPAGES") sel::ForWhen(s);
    }
    setData(parent, WindowData::lValidating, Value::logical(false));
    // Only a lock set here is taken off; one found already set belongs to another call.
    if (otherMarked) setData(other, WindowData::lValidating, Value::logical(false));
    return Value();
}

Value mForWhen(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    if (!parent.isObject()) return Value();
    sel::AEvalWhen(parent);
    setData(s, ControlData::lCaptured, Value::logical(false));
    int64_t key = getData(parent, WindowData::nLastKey).asInt64();
    Value jump = getData(s, ControlData::oJump);
    // A jump target goes before any key and is used once: it is cleared so that the next loss of
    // focus follows the keys again.
    if (jump.isObject()) {
        SetFocus(windowOf(jump));
        setData(s, ControlData::oJump, Value());
    } else if (key == VK_UP || (key == VK_TAB && GetKeyState(VK_SHIFT) < 0)) {
        sel::GoPrevCtrl(parent, {getData(s, WindowData::hWnd)});
    } else if (key == VK_DOWN || key == VK_RETURN || key == VK_TAB) {
        sel::GoNextCtrl(parent, {getData(s, WindowData::hWnd)});
    } else if (!GetFocus()) {
        SetFocus(windowOf(s));
    }
    // The key counts for one move only; left in place, it would also steer a later change made
    // with the mouse.
    setData(parent, WindowData::nLastKey, num(0));
    return Value();
}

Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    int64_t key = f.arg(1).asInt64();
    // The key is noted here, before the focus moves, for KillFocus and ForWhen to read. During
    // validation it is not, so a key handled then does not change the move under way.
    if (parent.isObject() && !getData(parent, WindowData::lValidating).asLogical() &&
        (key == VK_RETURN || key == VK_TAB || key == VK_DOWN || key == VK_UP))
        setData(parent, WindowData::nLastKey, num(key));
    Value grand = parent.isObject() ? parentOf(parent) : Value();
    std::string gcls = grand.isObject() ? rt::className(grand) : std::string();
    // A control whose parent sits inside a folder or pages control asks for all keys, whatever its
    // own nDlgCode says.
    if (gcls == "TFOLDER" || gcls == "TPAGES") return num(DLGC_WANTALLKEYS);
    return getData(s, ControlData::nDlgCode);
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    int64_t key = f.arg(1).asInt64();
    // Escape belongs to the parent, which gets the same arguments; the 0 ends it here, so the
    // control's inherited KeyChar does not see it.
    if (key == VK_ESCAPE) {
        if (parent.isObject()) sel::KeyChar(parent, allArgs(f));
        return num(0);
    }
    if (key == VK_TAB) {
        if (parent.isObject())
            (GetKeyState(VK_SHIFT) < 0 ? sel::GoPrevCtrl : sel::GoNextCtrl)(parent, {getData(s, WindowData::hWnd)});
        return num(0);
    }
    if (key == VK_RETURN) {
        sysRefresh();
        HWND dlg = parent.isObject() ? windowOf(parent) : nullptr;
        // DM_GETDEFID answers DC_HASDEFID in the high word and the button's id in the low word.
        // Without a dialog the 0 fails the test below and no button is looked up.
        LRESULT def = dlg ? SendMessageW(dlg, DM_GETDEFID, 0, 0) : 0;
        HWND button = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dlg, LOWORD(def)) : nullptr;
        // A control that is itself the default button is left out, so it does not send Enter to
        // itself.
        if (button && button != windowOf(s) && (GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON)) {
            // A library button clicks on the key. A button of the system's class ignores keys:
            // Enter in an edit field gets it its click, posted so the field's key ends (and
            // assigns) first; a grid's Enter, which the grid has used, clicks nothing.
            if (rt::isKindOf(objectFromHwnd(button), "TBUTTON") || !rt::isKindOf(s, "TGET"))
                SendMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
            else
                PostMessageW(button, BM_CLICK, 0, 0);
        } else if (HWND one = dlg ? GetDlgItem(dlg, 1) : nullptr) {
            Value obj = objectFromHwnd(one);
            // The bitmap button's action block, read as a message: that class is not one of ours.
            if (rt::className(obj) == "TBTNBMP") evalBlock(sel::bAction.sendIf(obj), {});
        }
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, ControlData::lDrag).asLogical() && f.arg(1).asInt64() != VK_ESCAPE) {
        // Design mode: Delete removes the control after asking; no key goes further.
        if (f.arg(1).asInt64() == VK_DELETE &&
            askYesNo("Delete this control ?")) {
            Value parent = parentOf(s);
            sel::End(s);
            // End has already taken this control out of the parent's aControls, so an empty list
            // means it was the last one. HideDots is also sent when there is no parent list at
            // all.
            rt::ArrayData* left = parent.isObject() ? getData(parent, WindowData::aControls).arr() : nullptr;
            if (!left || left->size() == 0) sel::HideDots(s);
        }
        return Value();
    }
    if (f.arg(1).asInt64() == VK_ESCAPE) {
        Value parent = parentOf(s);
        if (parent.isObject()) sel::KeyDown(parent, allArgs(f));
        return num(0);
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

Value mSetFocus(Frame& f) {
    const Value& s = f.self();
    HWND me = windowOf(s);
    // A control whose lWhen refuses passes the focus to the next window in the sibling order, and
    // after the last sibling to the parent's first child. The neighbour's own lWhen is not asked
    // here.
    if (sel::lWhen(s).asLogical()) {
        SetFocus(me);
    } else {
        HWND next = GetWindow(me, GW_HWNDNEXT);
        if (!next || GetParent(next) != GetParent(me)) next = GetWindow(GetParent(me), GW_CHILD);
        if (next) SetFocus(next);
    }
    return Value();
}

Value mClick(Frame& f) {
    Value parent = parentOf(f.self());
    if (parent.isObject()) sel::AEvalWhen(parent);
    return Value();
}

Value mChangeFocus(Frame& f) {
    // Posted, so the change comes after the message now being handled has finished.
    PostMessageW(windowOf(f.self()), kMsgChangeFocus, 0, 0);
    return Value();
}

// One block serves both ways: with an argument it stores the value, without one it reads it.
Value mVarPut(Frame& f) { return evalIfBlock(f.self(), ControlData::bSetGet, {f.arg(1)}); }
Value mVarGet(Frame& f) { return evalIfBlock(f.self(), ControlData::bSetGet); }

Value mEnd(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    if (parent.isObject()) {
        if (rt::ArrayData* a = getData(parent, WindowData::aControls).arr()) {
            HWND me = windowOf(s);
            // Entries are matched by window handle, not by object, so this must run before the
            // inherited End, while hWnd still identifies the control.
            std::erase_if(a->items, [&](const Value& c) { return c.isObject() && windowOf(c) == me; });
        }
        if (getData(parent, WindowData::oCtlFocus).identical(s)) setData(parent, WindowData::oCtlFocus, Value());
    }
    return sel::End.sendSuper(s, f.methodClass, allArgs(f));
}

Value mDefault(Frame& f) {
    setData(f.self(), ControlData::lDrag, Value::logical(false));
    setData(f.self(), ControlData::lCaptured, Value::logical(false));
    return Value();
}

Value mHelpTopic(Frame& f) {
    // The type of nHelpId picks the call: a string goes to HELPTOPIC, anything else to HELPPOPUP
    // with the control's window. The answer is nil without an id and 0 once help was called.
    Value id = getData(f.self(), WindowData::nHelpId);
    if (id.isNil()) return Value();
    if (id.isString()) rt::runtime().call("HELPTOPIC", {id});
    else rt::runtime().call("HELPPOPUP", {id, getData(f.self(), WindowData::hWnd)});
    return num(0);
}

// l3D and _l3D are the reading and assigning sides of one property kept in l3DLook; assigning
// stores a plain logical.
Value mL3D(Frame& f) { return getData(f.self(), ControlData::l3DLook); }
Value mSetL3D(Frame& f) {
    setData(f.self(), ControlData::l3DLook, Value::logical(f.arg(1).asLogical()));
    return Value();
}

}  // namespace tcontrol_local
}  // namespace

void addControlLayoutMethods(rt::ClassBuilder& b);   // tcontrol_layout.cpp
void addControlKeyMethods(rt::ClassBuilder& b);      // tcontrol_keys.cpp
void addControlMouseMethods(rt::ClassBuilder& b);    // tcontrol_mouse.cpp

void registerTControl() {
    using namespace tcontrol_local;
    rt::ClassBuilder b("TControl", {"TWindow"});
    b.dataList<ControlData>();
    // These values belong to the class; GetNewId finds nInitID by this name and counts on from the
    // 100 given here.
    b.classData("nInitID", "Numeric", num(kFirstId)).classData("nPoint").classData("aDots");
    std::vector<Value> props;
    for (const char* p : {"cTitle", "cVarName", "l3D", "nClrText", "nClrPane", "nAlign", "nTop", "nLeft", "nWidth", "nHeight",
                          "oFont", "Cargo"})
        props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    b.method("Redefine", mRedefine).method("Initiate", mInitiate).method("GetNewId", mGetNewId);
    b.method("cToChar", mCToChar).method("HandleEvent", mHandleEvent).method("Colors", mColors);
    b.method("EraseBkGnd", mEraseBkGnd).method("GotFocus", mGotFocus).method("KillFocus", mKillFocus);
    b.method("LostFocus", mLostFocus).method("LXLostFocus", mLXLostFocus).method("ForWhen", mForWhen);
    b.method("GetDlgCode", mGetDlgCode).method("KeyChar", mKeyChar).method("KeyDown", mKeyDown);
    b.method("SetFocus", mSetFocus).method("Click", mClick).method("ChangeFocus", mChangeFocus);
    b.method("VarPut", mVarPut).method("VarGet", mVarGet).method("End", mEnd).method("Default", mDefault);
    b.method("HelpTopic", mHelpTopic).method("l3D", mL3D).method("_l3D", mSetL3D);
    // The three helpers add their methods to this same builder, so they must run before build.
    addControlLayoutMethods(b);
    addControlKeyMethods(b);
    addControlMouseMethods(b);
    // These names get a method that does nothing, so messages HandleEvent sends, such as Change,
    // KeyUp, Display and SysCommand, find an answer in a control that does not define its own.
    for (const char* n : {"Change", "CoorsUpdate", "Init", "KeyUp", "FillMeasure", "Display", "Paint",
                          "SysCommand", "Inspect", "Set3DLook"})
        b.method(n, nothing);
    b.build();
}

}  // namespace win
