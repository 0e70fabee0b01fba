// TControl: binding to a dialog item, the control's message table, colours, focus
// bookkeeping, deferred validation and the keyboard navigation that follows it.
#include <cstdio>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/classes/dlgtemplate.h"
#include "source/classes/messageloop.h"
#include "source/classes/objdata.h"
#include "source/classes/twindow.h"
#include "source/classes/winmsg.h"
#include "source/classes/winstate.h"
#include "source/function/liberror.h"
#include "source/handles.h"
#include "source/wincore.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Supplies the methods that TControl adds to or overrides in TWindow, and registers them by name.
// State is kept in named data of the control and of its parent, oWnd. GetDlgCode notes a
// navigation key in the parent's nLastKey; KillFocus posts kMsgLostFocus, which HandleEvent sends
// on as LXLostFocus; that asks lValid and then lets ForWhen move the focus by the noted key. The
// parent's lValidating keeps the focus changes made on the way from starting another validation.
// For a dialog item, Redefine stores the nId that Initiate later looks up.
constexpr int64_t kFirstId = 100, kLastId = 30000;

Value num(int64_t n) { return Value::integer(n); }
Value parentOf(const Value& s) { return getData(s, "oWnd"); }

// Right-aligns the number in six places: 101 gives "No: " followed by three spaces and "101".
std::string idText(int64_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%6lld", static_cast<long long>(id));
    return std::string("No: ") + buf;
}

// Redefine(nId, oWnd)
Value mRedefine(Frame& f) {
    const Value& s = f.self();
    // Only the id and the parent are recorded here; hWnd is not set until Initiate finds the item
    // in the dialog.
    setData(s, "nId", f.arg(1));
    setData(s, "oWnd", f.arg(2));
    setData(s, "lValidating", Value::logical(false));
    rt::send(s, "Register");
    if (f.arg(2).isObject()) rt::send(f.arg(2), "DefControl", {s});
    return s;
}

// Initiate(hDlg): binds the control to its item of the dialog.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // Only a missing lActive gets a default, so a control disabled before its dialog opened stays
    // disabled when EnableWindow applies the value below.
    if (getData(s, "lActive").isNil()) setData(s, "lActive", Value::logical(true));
    // lTransparent is kept: a transparent dialog marks its controls just before initiating them.
    for (const char* n : {"lDrag", "lCaptured", "lFocused", "lCancel"}) setData(s, n, Value::logical(false));
    int64_t id = getData(s, "nId").asInt64();
    // Only the low 16 bits of the id take part in the lookup, so 65636 would look for item 100.
    HWND h = GetDlgItem(toHwnd(f.arg(1)), static_cast<int>(id & 0xFFFF));
    // Without an item the method stops after the error, so hWnd is not set and neither Link nor
    // the font messages are sent.
    if (!h) {
        raiseLibraryError(1, idText(id));
        return Value();
    }
    // Stored before the messages below, so that their methods can read the handle from the object.
    setData(s, "hWnd", handleValue(h));
    EnableWindow(h, getData(s, "lActive").asLogical());
    rt::send(s, "Link");
    // A font chosen beforehand is applied to the window; otherwise GetFont is sent instead.
    if (getData(s, "oFont").isObject()) rt::send(s, "SetFont", {getData(s, "oFont")});
    else rt::send(s, "GetFont");
    return Value();
}

// The counter nInitID lives in the class data of the class that holds this method, not in the
// control. Declarations and values are parallel arrays, so the index of the matching name also
// finds the value, which is updated in place.
Value mGetNewId(Frame& f) {
    const rt::ClassDef* c = f.methodClass;
    auto* def = const_cast<rt::ClassDef*>(c);
    for (size_t i = 0; i < def->classDataDecl.size(); ++i)
        if (rt::upperName(def->classDataDecl[i].name) == "NINITID") {
            int64_t n = def->classData[i].asInt64();
            // Counts up before answering, so the first id after the initial 100 is 101. 29999
            // gives 30000, and 30000 starts again at 100.
            n = n < kLastId ? n + 1 : kFirstId;
            def->classData[i] = num(n);
            return num(n);
        }
    return num(kFirstId);
}

// cToChar(cClass): this control's record in an in-memory template.
Value mCToChar(Frame& f) {
    const Value& s = f.self();
    if (getData(s, "cCaption").isNil()) setData(s, "cCaption", Value::string(""));
    // The new id is stored in the object as well as in the record, so a later Initiate looks for
    // the same item.
    if (getData(s, "nId").isNil()) setData(s, "nId", rt::send(s, "GetNewId"));
    if (getData(s, "nStyle").isNil()) setData(s, "nStyle", num(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    LONG units = GetDialogBaseUnits();
    int bw = LOWORD(units), bh = HIWORD(units);
    ControlRecord c;
    // Pixels are scaled by the system's dialog base units, with integer division dropping the
    // fraction. Base units of 8 by 16 leave the numbers unchanged; with a height of 20, an nTop of
    // 40 becomes 16 * 40 / 20 = 32.
    c.top = static_cast<int>(16 * getData(s, "nTop").asInt64() / bh);
    c.left = static_cast<int>(8 * getData(s, "nLeft").asInt64() / bw);
    c.bottom = static_cast<int>(16 * getData(s, "nBottom").asInt64() / bh);
    c.right = static_cast<int>(8 * getData(s, "nRight").asInt64() / bw);
    c.id = static_cast<int>(getData(s, "nId").asInt64());
    c.style = getData(s, "nStyle").asInt64();
    // A string argument overrides the class name; without one, the object's own class name goes
    // into the record.
    c.className = f.arg(1).isString() ? f.arg(1).str() : rt::className(s);
    c.caption = getData(s, "cCaption").str();
    return Value::string(controlRecordBytes(c));
}

// Unpacks the message parameters and sends the matching method by name, so a derived class can
// override each reaction. Messages without a case here go to windowHandleEvent with their
// parameters unchanged.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    const Value& w = f.arg(2);
    int64_t l = f.arg(3).asInt64();
    switch (msg) {
        case WM_HELP: return rt::send(s, "HelpTopic");
        case kMsgClick: return rt::send(s, "Click");
        case kMsgCtlColor16: return rt::send(s, "CtlColor", {f.arg(3), w});
        case WM_KEYUP: return rt::send(s, "KeyUp", {w, f.arg(3)});
        case WM_KILLFOCUS: return rt::send(s, "KillFocus", {w});
        case WM_PAINT: return rt::send(s, "Display");
        case kMsgChange: return rt::send(s, "Change");
        case kMsgColors: return rt::send(s, "Colors", {w});
        case kMsgLostFocus: return rt::send(s, "LXLostFocus", {w});
        case WM_SYSCOMMAND:
            return rt::send(s, "SysCommand", {w, num(signedWord(loWord(l))), num(signedWord(hiWord(l)))});
        case WM_SYSCHAR: return rt::send(s, "SysChar", {w, f.arg(3)});
        case WM_SYSKEYDOWN: return rt::send(s, "SysKeyDown", {w, f.arg(3)});
        // The high word is the vertical position, so methods receive row before column. The words
        // are read as signed because a captured mouse can be left of or above the window: 0xFFFE
        // means -2, not 65534.
        case WM_LBUTTONDOWN: return rt::send(s, "LButtonDown", {num(signedWord(hiWord(l))), num(signedWord(loWord(l))), w});
        case WM_LBUTTONUP: return rt::send(s, "LButtonUp", {num(signedWord(hiWord(l))), num(signedWord(loWord(l))), w});
        default: return windowHandleEvent(s, msg, w, f.arg(3));
    }
}

// Colors(hDC): the answer to the parent's colour request; the control's brush handle.
Value mColors(Frame& f) {
    const Value& s = f.self();
    HDC dc = toHandle<HDC>(f.arg(1));
    // Colours that were not set are taken from the device context on the first request and kept,
    // so later requests answer with the same pair.
    if (getData(s, "nClrText").isNil()) setData(s, "nClrText", num(GetTextColor(dc)));
    if (getData(s, "nClrPane").isNil()) setData(s, "nClrPane", num(GetBkColor(dc)));
    SetTextColor(dc, static_cast<COLORREF>(getData(s, "nClrText").asInt64()));
    SetBkColor(dc, static_cast<COLORREF>(getData(s, "nClrPane").asInt64()));
    if (getData(s, "lTransparent").asLogical()) SetBkMode(dc, TRANSPARENT);
    // The brush is made once, from the background colour of that moment, and kept in oBrush for
    // later requests. A brush object already there is used as it is.
    if (!getData(s, "oBrush").isObject())
        setData(s, "oBrush", rt::send(rt::runtime().call("TBRUSH"), "New", {Value(), getData(s, "nClrPane")}));
    return sendIf(getData(s, "oBrush"), "hBrush");
}

Value mEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    // A user block replaces the whole erasing, and its result is the answer.
    if (isBlockData(s, "bEraseBkGnd")) return evalIfBlock(s, "bEraseBkGnd", {f.arg(1)});
    Value brush = sendIf(getData(s, "oBrush"), "hBrush");
    if (brush.asInt64() && !getData(s, "lTransparent").asLogical()) {
        RECT r{};
        GetClientRect(windowOf(s), &r);
        FillRect(toHandle<HDC>(f.arg(1)), &r, toHandle<HBRUSH>(brush));
        // A nonzero answer tells Windows that the background is done. The nil below is for a
        // control that has no brush or is transparent.
        return num(1);
    }
    return Value();
}

Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    setData(s, "lFocused", Value::logical(true));
    Value parent = parentOf(s);
    if (parent.isObject()) {
        // The parent remembers the focused control both as an object and as a handle; End later
        // clears the object reference if it still points to this control.
        setData(parent, "nResult", s);
        setData(parent, "oCtlFocus", s);
        setData(parent, "hCtlFocus", getData(s, "hWnd"));
    }
    rt::send(s, "SetMsg", {getData(s, "cMsg")});
    if (getData(s, "lDrag").asLogical()) rt::send(s, "ShowDots");
    return evalIfBlock(s, "bGotFocus", {s, f.arg(1)});
}

bool sharesAncestor(HWND a, HWND b) {
    return rt::runtime().call("WNDPARENTS", {handleValue(a), handleValue(b)}).asLogical();
}

bool isCancelButton(const Value& obj) {
    static const char* const kButtons[] = {"TBUTTON", "TBTNBMP", "TBUTTONBMP", "TSBUTTON"};
    if (!obj.isObject()) return false;
    std::string cls = rt::className(obj);
    // Class names are compared exactly, so a button of a derived class is not recognised as a
    // cancel button.
    for (const char* b : kButtons)
        if (cls == b) return getData(obj, "lCancel").asLogical();
    return false;
}

// Decides what leaving the control starts. Going to a cancel button skips validation, and any
// other move to a window sharing an ancestor posts it for later. LostFocus is sent in every case.
// When Windows passes no next window, nothing is validated.
Value mKillFocus(Frame& f) {
    const Value& s = f.self();
    HWND me = windowOf(s), next = toHwnd(f.arg(1));
    Value parent = parentOf(s);
    bool nextIsWindow = next && IsWindow(next);
    if (nextIsWindow && isBlockData(s, "bValid") && sharesAncestor(me, next) && parent.isObject()) {
        Value target = rt::runtime().call("OWNDFROMHWND", {f.arg(1)});
        int64_t key = getData(parent, "nLastKey").asInt64();
        // The codes are Tab, Return, Down and Up. Reaching the cancel button with one of these
        // keys still validates; a mouse click, for example, does not.
        if (isCancelButton(target) && key != 9 && key != 13 && key != 40 && key != 38) {
            setData(parent, "lValidating", Value::logical(true));
            // With the key cleared, ForWhen finds no direction to move in and leaves the focus on
            // the cancel button, unless oJump names another control.
            setData(parent, "nLastKey", num(0));
            rt::send(s, "ForWhen");
            setData(parent, "lValidating", Value::logical(false));
            return rt::send(s, "LostFocus", {f.arg(1)});
        }
    }
    if (nextIsWindow && parent.isObject() && !getData(parent, "lValidating").asLogical() &&
        IsWindowVisible(windowOf(parent)) && sharesAncestor(me, next))
        PostMessageW(me, kMsgLostFocus, reinterpret_cast<WPARAM>(next), 0);
    return rt::send(s, "LostFocus", {f.arg(1)});
}

Value mLostFocus(Frame& f) {
    rt::send(f.self(), "SetMsg");
    return rt::sendSuper(f.self(), f.methodClass, "LostFocus", rt::lib::allArgs(f));
}

// LXLostFocus(hNew): the validation that KillFocus deferred.
Value mLXLostFocus(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    if (!parent.isObject() || getData(parent, "lValidating").asLogical()) return Value();
    setData(parent, "lValidating", Value::logical(true));
    // Looks up the object of the window that contains the newly focused one. If it is not this
    // control's parent, it is marked as validating too, so its controls post no validation of
    // their own meanwhile.
    Value other = rt::runtime().call("OWNDFROMHWND", {handleValue(GetParent(toHwnd(f.arg(1))))});
    bool otherMarked = false;
    if (other.isObject() && !other.identical(parent)) {
        // The other container is already validating, so this run gives way. It clears the mark it
        // set on its own parent but leaves the other's to the run that owns it.
        if (getData(other, "lValidating").asLogical()) {
            setData(parent, "lValidating", Value::logical(false));
            return Value();
        }
        setData(other, "lValidating", Value::logical(true));
        otherMarked = true;
    }
    if (!rt::send(s, "lValid").asLogical()) {
        // Returning the focus makes the other control receive KillFocus at once. The marks are
        // still set then, so it posts no validation, which is why they are cleared only further
        // down.
        SetFocus(windowOf(s));
    } else {
        std::string cls = rt::className(s);
        if (cls != "TFOLDER" && cls != "TPAGES") rt::send(s, "ForWhen");
    }
    setData(parent, "lValidating", Value::logical(false));
    if (otherMarked) setData(other, "lValidating", Value::logical(false));
    return Value();
}

// Re-evaluates the parent's conditions first, then moves the focus. An oJump target wins over the
// noted key and is used once. Shift+Tab and Up go back; Tab, Return and Down go forward.
Value mForWhen(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    if (!parent.isObject()) return Value();
    rt::send(parent, "AEvalWhen");
    setData(s, "lCaptured", Value::logical(false));
    int64_t key = getData(parent, "nLastKey").asInt64();
    Value jump = getData(s, "oJump");
    if (jump.isObject()) {
        SetFocus(windowOf(jump));
        setData(s, "oJump", Value());
    } else if (key == VK_UP || (key == VK_TAB && GetKeyState(VK_SHIFT) < 0)) {
        rt::send(parent, "GoPrevCtrl", {getData(s, "hWnd")});
    } else if (key == VK_DOWN || key == VK_RETURN || key == VK_TAB) {
        rt::send(parent, "GoNextCtrl", {getData(s, "hWnd")});
    } else if (!GetFocus()) {
        SetFocus(windowOf(s));
    }
    // Cleared so that a later focus change, such as one by mouse, does not repeat this move.
    setData(parent, "nLastKey", num(0));
    return Value();
}

Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    int64_t key = f.arg(1).asInt64();
    // Keys are not noted during validation, so the key that began it stays in place for ForWhen.
    if (parent.isObject() && !getData(parent, "lValidating").asLogical() &&
        (key == VK_RETURN || key == VK_TAB || key == VK_DOWN || key == VK_UP))
        setData(parent, "nLastKey", num(key));
    Value grand = parent.isObject() ? parentOf(parent) : Value();
    std::string gcls = grand.isObject() ? rt::className(grand) : std::string();
    // A control whose parent sits on a folder or pages object asks for all keyboard input, so the
    // dialog manager does not handle those keys itself.
    if (gcls == "TFOLDER" || gcls == "TPAGES") return num(DLGC_WANTALLKEYS);
    return getData(s, "nDlgCode");
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    int64_t key = f.arg(1).asInt64();
    if (key == VK_ESCAPE) {
        if (parent.isObject()) rt::send(parent, "KeyChar", rt::lib::allArgs(f));
        return num(0);
    }
    if (key == VK_TAB) {
        if (parent.isObject()) rt::send(parent, GetKeyState(VK_SHIFT) < 0 ? "GoPrevCtrl" : "GoNextCtrl", {getData(s, "hWnd")});
        return num(0);
    }
    if (key == VK_RETURN) {
        sysRefresh();
        HWND dlg = parent.isObject() ? windowOf(parent) : nullptr;
        LRESULT def = dlg ? SendMessageW(dlg, DM_GETDEFID, 0, 0) : 0;
        // The high word says whether the dialog has a default button and the low word holds its
        // id. Without a dialog the answer is 0, so no button is looked up.
        HWND button = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dlg, LOWORD(def)) : nullptr;
        if (button && button != windowOf(s) && (GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON)) {
            SendMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
        } else if (HWND one = dlg ? GetDlgItem(dlg, 1) : nullptr) {
            Value obj = rt::runtime().call("OWNDFROMHWND", {handleValue(one)});
            if (rt::className(obj) == "TBTNBMP") evalIfBlock(obj, "bAction");
        }
        return num(0);
    }
    return rt::sendSuper(s, f.methodClass, "KeyChar", rt::lib::allArgs(f));
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, "lDrag").asLogical() && f.arg(1).asInt64() != VK_ESCAPE) {
        // Design mode: Delete removes the control after asking; no key goes further.
        if (f.arg(1).asInt64() == VK_DELETE &&
            rt::runtime().call("MSGYESNO", {Value::string("Delete this control ?")}).asLogical()) {
            // The parent is fetched before End, because its remaining controls are counted
            // afterwards: HideDots is sent when none are left.
            Value parent = parentOf(s);
            rt::send(s, "End");
            rt::ArrayData* left = parent.isObject() ? getData(parent, "aControls").arr() : nullptr;
            if (!left || left->size() == 0) rt::send(s, "HideDots");
        }
        return Value();
    }
    if (f.arg(1).asInt64() == VK_ESCAPE) {
        Value parent = parentOf(s);
        if (parent.isObject()) rt::send(parent, "KeyDown", rt::lib::allArgs(f));
        return num(0);
    }
    return rt::sendSuper(s, f.methodClass, "KeyDown", rt::lib::allArgs(f));
}

Value mSetFocus(Frame& f) {
    const Value& s = f.self();
    HWND me = windowOf(s);
    if (rt::send(s, "lWhen").asLogical()) {
        SetFocus(me);
    } else {
        HWND next = GetWindow(me, GW_HWNDNEXT);
        // After the last sibling the search wraps round to the parent's first child. That window
        // gets the focus directly, without its lWhen being asked here.
        if (!next || GetParent(next) != GetParent(me)) next = GetWindow(GetParent(me), GW_CHILD);
        if (next) SetFocus(next);
    }
    return Value();
}

Value mClick(Frame& f) {
    Value parent = parentOf(f.self());
    if (parent.isObject()) rt::send(parent, "AEvalWhen");
    return Value();
}

Value mChangeFocus(Frame& f) {
    PostMessageW(windowOf(f.self()), kMsgChangeFocus, 0, 0);
    return Value();
}

// The same block serves both directions: with an argument it stores the value, without one it
// reads it. A control without the block answers nil.
Value mVarPut(Frame& f) { return evalIfBlock(f.self(), "bSetGet", {f.arg(1)}); }
Value mVarGet(Frame& f) { return evalIfBlock(f.self(), "bSetGet"); }

Value mEnd(Frame& f) {
    const Value& s = f.self();
    Value parent = parentOf(s);
    if (parent.isObject()) {
        if (rt::ArrayData* a = getData(parent, "aControls").arr()) {
            HWND me = windowOf(s);
            // The entry is found by window handle, so this runs before the inherited End closes
            // the control.
            std::erase_if(a->items, [&](const Value& c) { return c.isObject() && windowOf(c) == me; });
        }
        if (getData(parent, "oCtlFocus").identical(s)) setData(parent, "oCtlFocus", Value());
    }
    return rt::sendSuper(s, f.methodClass, "End", rt::lib::allArgs(f));
}

Value mDefault(Frame& f) {
    setData(f.self(), "lDrag", Value::logical(false));
    setData(f.self(), "lCaptured", Value::logical(false));
    return Value();
}

Value mHelpTopic(Frame& f) {
    Value id = getData(f.self(), "nHelpId");
    if (id.isNil()) return Value();
    // A string id names a help topic, any other id opens a help popup for this control's window,
    // and a nil id leaves the request unanswered.
    if (id.isString()) rt::runtime().call("HELPTOPIC", {id});
    else rt::runtime().call("HELPPOPUP", {id, getData(f.self(), "hWnd")});
    return num(0);
}

Value mL3D(Frame& f) { return getData(f.self(), "l3DLook"); }
Value mSetL3D(Frame& f) {
    setData(f.self(), "l3DLook", Value::logical(f.arg(1).asLogical()));
    return Value();
}

constexpr rt::NativeFn nothing = rt::answerNil;

Value fnSetGridSize(Frame& f) {
    // Each size is set on its own: a nil width with a height of 8 changes only the height.
    if (f.arg(1).isNumber()) winState().gridWidth = static_cast<int>(f.arg(1).asInt64());
    if (f.arg(2).isNumber()) winState().gridHeight = static_cast<int>(f.arg(2).asInt64());
    return Value();
}

Value fnGetGridSize(Frame&) { return Value::array({num(winState().gridWidth), num(winState().gridHeight)}); }

}  // namespace

// Declared outside the unnamed namespace, since inside it they would be different functions with
// internal linkage and would not link to the definitions in the named files.
void addControlLayoutMethods(rt::ClassBuilder& b);   // tcontrol_layout.cpp
void addControlKeyMethods(rt::ClassBuilder& b);      // tcontrol_keys.cpp
void addControlMouseMethods(rt::ClassBuilder& b);    // tcontrol_mouse.cpp

void registerTControl() {
    rt::ClassBuilder b("TControl", {"TWindow"});
    b.data("bSetGet").data("bChange").data("bDragBegin");
    for (const char* n : {"lCaptured", "lDrag", "lMouseDown", "lUpdate"}) b.data(n, "Logical");
    b.data("l3DLook", "Logical", Value::logical(false));
    b.data("nLastRow", "Numeric").data("nLastCol", "Numeric").data("nMResize", "Numeric").data("nDlgCode");
    b.data("oJump").data("l97Look", "Logical").data("bSysKeyDown").data("nClientBevel", "Numeric");
    b.data("lTransparent", "Logical", Value::logical(false));
    // Class data belongs to the class, not to one control; nInitID is the counter that GetNewId
    // advances.
    b.classData("nInitID", "Numeric", num(kFirstId)).classData("nPoint").classData("aDots");
    std::vector<Value> props;
    for (const char* p : {"cTitle", "cVarName", "l3D", "nClrText", "nClrPane", "nAlign", "nTop", "nLeft", "nWidth", "nHeight",
                          "oFont", "Cargo"})
        props.push_back(Value::string(p));
    // The names that saving goes through; a property missing from this list is not written.
    b.classData("aProperties", "Array", Value::array(props));
    b.method("Redefine", mRedefine).method("Initiate", mInitiate).method("GetNewId", mGetNewId);
    b.method("cToChar", mCToChar).method("HandleEvent", mHandleEvent).method("Colors", mColors);
    b.method("EraseBkGnd", mEraseBkGnd).method("GotFocus", mGotFocus).method("KillFocus", mKillFocus);
    b.method("LostFocus", mLostFocus).method("LXLostFocus", mLXLostFocus).method("ForWhen", mForWhen);
    b.method("GetDlgCode", mGetDlgCode).method("KeyChar", mKeyChar).method("KeyDown", mKeyDown);
    b.method("SetFocus", mSetFocus).method("Click", mClick).method("ChangeFocus", mChangeFocus);
    b.method("VarPut", mVarPut).method("VarGet", mVarGet).method("End", mEnd).method("Default", mDefault);
    b.method("HelpTopic", mHelpTopic).method("l3D", mL3D).method("_l3D", mSetL3D);
    addControlLayoutMethods(b);
    addControlKeyMethods(b);
    addControlMouseMethods(b);
    // These names answer nil, so that HandleEvent can send Display, Change, KeyUp or SysCommand to
    // a control that does not define them.
    for (const char* n : {"Change", "CoorsUpdate", "Init", "KeyUp", "FillMeasure", "Display", "Paint",
                          "SysCommand", "Inspect", "Set3DLook"})
        b.method(n, nothing);
    b.build();
}

void registerControlFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"SETGRIDSIZE", fnSetGridSize}, {"GETGRIDSIZE", fnGetGridSize}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
