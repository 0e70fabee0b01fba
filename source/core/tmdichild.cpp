// TMdiChild: a window inside the frame's MDI client, made through WM_MDICREATE. A child with a
// menu of its own shows it in the frame while it is active; its main control (oControl) fills it
// and receives its edit commands.
#include <algorithm>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/core/corestate.h"
#include "source/core/core.h"
#include "source/core/mdi.h"
#include "source/core/tmdichilddata.h"
#include "source/core/tmdiclientdata.h"
#include "source/core/tmdiframe.h"
#include "source/core/tmdiframedata.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/core/mdimenu.h"
#include "source/winapi/mdi.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/core/tmdichild.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tmdichild_local {

using rt::lib::boolOr;
using rt::lib::valueOr;

// The same name serves the lookup, the registration and WM_MDICREATE, which finds the class by it.
constexpr wchar_t kChildClass[] = L"TMDICHILD";

const Value& self(Frame& f) { return f.self(); }
Value client(const Value& s) { return getData(s, MdiChildData::oWndClient); }
Value frame(const Value& s) { return getData(s, WindowData::oWnd); }

// The class of every child, once, with the system's MDI child procedure behind it.
void registerChildClass() {
    // A class can be registered only once per module, so the second and later children find it
    // here and leave.
    WNDCLASSW existing{};
    if (GetClassInfoW(programInstance(), kChildClass, &existing)) return;
    WNDCLASSW wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // An MDI child must fall back on DefMDIChildProcW, not DefWindowProcW: activation, maximizing
    // and the system keys of MDI depend on it.
    wc.lpfnWndProc = DefMDIChildProcW;
    wc.hInstance = programInstance();
    // A system colour index stands in for a brush here; Windows wants it raised by one so that
    // index 0 is not taken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kChildClass;
    RegisterClassW(&wc);
}

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oWnd, oIcon, lVScroll, nClrFore,
//     nClrBack, oCursor, oBrush, lPixel, lHScroll, nHelpId, cBorder, lSysMenu, lCaption, lMin,
//     lMax, nMenuInfo)
Value mNew(Frame& f) {
    const Value& s = self(f);
    // Without a frame object in oWnd, the child goes into the frame last recorded in the core
    // state.
    Value frameObj = f.arg(8).isObject() ? f.arg(8) : coreState().lastFrame;
    Value clientObj = mdiClientObject(frameObj);
    rt::ArrayData* siblings = getData(clientObj, MdiClientData::aWnd).arr();
    // The default title counts the open children: with two listed, the new one is "MDI Child 3".
    // Closing one lowers the count, so a number can come up again.
    std::string title = f.arg(5).isString()
                            ? f.arg(5).str()
                            : "MDI Child " + std::to_string((siblings ? siblings->size() : 0) + 1);
    bool pixel = boolOr(f, 15, false), caption = boolOr(f, 20, true);
    std::string border = f.arg(18).isString() ? f.arg(18).str() : std::string("SINGLE");
    int64_t style = valueOr(f, 6, num(0)).asInt64();
    // Only a zero or absent nStyle is built from the options. A style given by the caller is taken
    // whole, and cBorder, lCaption, lSysMenu, lMin, lMax and the scroll flags are then ignored.
    if (style == 0) {
        style = WS_CLIPCHILDREN | WS_VISIBLE;
        if (border == "SINGLE") style |= WS_THICKFRAME;
        // The system menu and the minimize and maximize boxes sit in the title bar, so their
        // options count only with a caption.
        if (caption) {
            style |= WS_CAPTION;
            if (boolOr(f, 19, true)) style |= WS_SYSMENU;
            if (boolOr(f, 21, true)) style |= WS_MINIMIZEBOX;
            if (boolOr(f, 22, true)) style |= WS_MAXIMIZEBOX;
        }
        if (boolOr(f, 10, false)) style |= WS_VSCROLL;
        if (boolOr(f, 16, false)) style |= WS_HSCROLL;
    }
    int64_t top = scaledCoord(f.arg(1), kTextRowPixels, pixel), left = scaledCoord(f.arg(2), kTextColumnPixels, pixel);
    int64_t bottom = scaledCoord(f.arg(3), kTextRowPixels, pixel), right = scaledCoord(f.arg(4), kTextColumnPixels, pixel);
    setRectData(s, top, left, bottom, right);
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::cCaption, Value::string(title));
    // The frame and the client must be stored before SetMenu is sent below, since mSetMenu reaches
    // the frame through this data.
    setData(s, WindowData::oWnd, frameObj);
    setData(s, MdiChildData::oWndClient, clientObj);
    setData(s, WindowData::oIcon, f.arg(9));
    setData(s, WindowData::oCursor, f.arg(13));
    setData(s, WindowData::nHelpId, f.arg(17));
    setData(s, WindowData::aControls, Value::array());
    setData(s, WindowData::nLastKey, num(0));
    setData(s, WindowData::lValidating, Value::logical(false));
    setData(s, WindowData::lVisible, Value::logical(true));
    setData(s, MdiChildData::lKeepMenu, Value::logical(false));
    // Colours not given are taken from the client. makeMdiChild's backColour, for example, arrives
    // as argument 12 (index 11 of its vector); left out, the client's nClrPane is used.
    sel::SetColor(s, {valueOr(f, 11, getData(clientObj, WindowData::nClrText)),
                      valueOr(f, 12, getData(clientObj, WindowData::nClrPane)), f.arg(14)});
    registerChildClass();
    std::wstring wtitle = wideFromAnsi(title);
    // The record points into wtitle, which has to outlive the send; SendMessageW returns only
    // after the window has been created or refused.
    MDICREATESTRUCTW record = mdiCreateRecord(kChildClass, wtitle.c_str(), top, left, bottom, right, style, 0);
    HWND h = reinterpret_cast<HWND>(SendMessageW(windowOf(clientObj), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&record)));
    setData(s, WindowData::hWnd, handleValue(h));
    // A failed creation leaves before the child is added to the client's list or becomes the
    // frame's active child, so neither refers to a child without a window.
    if (!h) return windowCreateError(s);
    sel::Link(s);
    if (!f.arg(7).isNil()) sel::SetMenu(s, {f.arg(7), f.arg(23)});
    if (Value font = sel::GetFont(s); font.isObject())
        setData(font, FontData::nCount, num(getData(font, FontData::nCount).asInt64() + 1));
    // From here the client can find the child: GetActive, Select and lCloseAll work on this list,
    // and ChildClose destroys only what it finds in it.
    sel::Add(clientObj, {s});
    defaultWindow() = s;
    setData(frameObj, MdiFrameData::oWndActive, s);
    // The icon argument may be nil or answer no handle; only a number is sent on to the window.
    if (Value icon = sendIf(f.arg(9), sel::hIcon); icon.isNumber())
        SendMessageW(h, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.asInt64()));
    // Draws the title bar in its active state.
    SendMessageW(h, WM_NCACTIVATE, 1, 0);
    return s;
}

// HandleEvent: WM_MDIACTIVATE to MdiActivate, the rest as any window.
Value mHandleEvent(Frame& f) {
    const Value& s = self(f);
    if (f.arg(1).asInt64() == WM_MDIACTIVATE) {
        // WM_MDIACTIVATE carries the child being left in wParam and the one being entered in
        // lParam, and both children receive it. Comparing lParam with the own handle tells which
        // side this child is on.
        HWND activated = toHwnd(f.arg(3));
        return sel::MdiActivate(s, {Value::logical(activated == windowOf(s)), f.arg(3), f.arg(2)});
    }
    return windowHandleEvent(s, f.arg(1).asInt64(), f.arg(2), f.arg(3));
}

// MdiActivate(lActivating, ...): a child's own menu in the frame while it is active; the frame's
// own menu back when it is left.
Value mMdiActivate(Frame& f) {
    const Value& s = self(f);
    Value menu = getData(s, WindowData::oMenu);
    // A child without a menu changes nothing in the frame, neither on entering nor on leaving.
    if (menu.isNil()) return Value();
    Value fr = frame(s);
    if (f.arg(1).asLogical()) sel::SetMenu(fr, {menu, getData(s, MdiChildData::nMenuInfo)});
    else sel::SetMenu(fr, {getData(fr, MdiFrameData::oMenuStart)});
    return Value();
}

// Activate(...): the client activates the child, then it is shown as any window (it has a
// parent: no loop starts) and its main control takes the focus.
Value mActivate(Frame& f) {
    const Value& s = self(f);
    sel::ChildActivate(client(s), {s});
    // At most the first 17 arguments go to the inherited Activate; the min keeps the cut within
    // the span when fewer came.
    std::span<const Value> args = allArgs(f);
    CoreState& st = coreState();
    // Read before the inherited Activate runs, so that an application window set during that call
    // can be told from one already there, which stays.
    HWND app = st.appWindow;
    sel::Activate.sendSuper(s, f.methodClass, args.first(std::min<size_t>(args.size(), 17)));
    if (!app) st.appWindow = nullptr;   // a child is never the application window
    setData(s, WindowData::lVisible, Value::logical(true));
    if (HWND ctl = windowOf(getData(s, MdiChildData::oControl))) SetFocus(ctl);
    return Value();
}

// The frame shows the window-menu of this child while it holds it: its own menu goes back first.
void releaseFrameMenu(const Value& s, const Value& menu) {
    Value fr = frame(s);
    // The test for a null handle matters: a frame without a menu and a menu without a handle would
    // otherwise compare equal. If another child's menu is showing, it is left alone.
    HMENU shown = GetMenu(windowOf(fr));
    if (shown && shown == menuHandleOf(menu)) sel::SetMenu(fr, {getData(fr, MdiFrameData::oMenuStart)});
}

// End(): when valid, the child is closed first and only then its menu ended, so the frame
// never shows a menu that is gone.
Value mEnd(Frame& f) {
    const Value& s = self(f);
    // A refusal returns false with nothing changed, and the client's lCloseAll stops at this
    // child.
    if (!sel::lValid(s).asLogical()) return Value::logical(false);
    Value menu = getData(s, WindowData::oMenu);
    // The client takes the child off its list, destroys the window and clears the frame's
    // oWndActive if it was this child.
    sel::ChildClose(client(s), {s});
    if (!menu.isNil()) {
        releaseFrameMenu(s, menu);
        // With lKeepMenu set, the menu leaves the frame but is not ended, and the child's data
        // still holds it.
        if (!getData(s, MdiChildData::lKeepMenu).asLogical()) {
            endMenu(menu);
            setData(s, WindowData::oMenu, Value());
        }
    }
    // Runs last, when window and menu have been dealt with, and only for a child that agreed to
    // close.
    evalIfBlock(s, MdiChildData::bPostEnd);
    return Value::logical(true);
}

// SetMenu(oMenu, nMenuInfo): kept and installed in the frame.
Value mSetMenu(Frame& f) {
    const Value& s = self(f);
    // Both values are kept because mMdiActivate installs the menu again with the same nMenuInfo
    // each time the child becomes active.
    setData(s, WindowData::oMenu, f.arg(1));
    setData(s, MdiChildData::nMenuInfo, f.arg(2));
    sel::SetMenu(frame(s), {f.arg(1), f.arg(2)});
    return Value();
}

// Focus also records the child as the frame's active one, after the inherited handling; ChildClose
// clears that record.
Value mGotFocus(Frame& f) {
    const Value& s = self(f);
    sel::GotFocus.sendSuper(s, f.methodClass, allArgs(f));
    setData(frame(s), MdiFrameData::oWndActive, s);
    return Value();
}

// Keys that mdiControlKey handles are answered with 0 and go no further; the others take the
// inherited path.
Value mKeyDown(Frame& f) {
    if (mdiControlKey(windowOf(self(f)), f.arg(1).asInt64())) return num(0);
    return sel::KeyDown.sendSuper(self(f), f.methodClass, allArgs(f));
}

// Escape closes the child through End, so lValid can still refuse; the key counts as handled
// either way.
Value mKeyChar(Frame& f) {
    if (f.arg(1).asInt64() == VK_ESCAPE) {
        sel::End(self(f));
        return num(0);
    }
    return sel::KeyChar.sendSuper(self(f), f.methodClass, allArgs(f));
}

// The control is stored twice: oClient is the window's own slot, while oControl is what Activate,
// Print and the edit commands here read. ReSize then applies the new layout at once.
Value mSetControl(Frame& f) {
    const Value& s = self(f);
    setData(s, WindowData::oClient, f.arg(1));
    setData(s, MdiChildData::oControl, f.arg(1));
    sel::ReSize(s);
    return Value();
}

// A bPrint block takes the place of the control's Print; with neither block nor control the result
// is nil.
Value mPrint(Frame& f) {
    const Value& s = self(f);
    if (isBlockData(s, WindowData::bPrint)) return evalIfBlock(s, WindowData::bPrint, {s});
    Value ctl = getData(s, MdiChildData::oControl);
    return ctl.isObject() ? sendIf(ctl, sel::Print) : Value();
}

// SetSize(nWidth, nHeight): hidden, resized, shown again.
Value mSetSize(Frame& f) {
    HWND h = windowOf(self(f));
    ShowWindow(h, SW_HIDE);
    // The flags make Windows ignore the zero position and the null insert-after handle, so only
    // width and height change.
    SetWindowPos(h, nullptr, 0, 0, static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The child is visible afterwards even if it was hidden before the call.
    ShowWindow(h, SW_SHOW);
    return Value();
}

Value mCenter(Frame& f) {
    centerWindow(windowOf(self(f)), windowOf(client(self(f))));
    return Value();
}

// Sends the client a message with this child as first argument and the extras after it, and
// returns the client's answer. Next, for example, becomes ChildNext(child, false).
Value toClient(Frame& f, const rt::Selector& message, std::initializer_list<Value> extra = {}) {
    std::vector<Value> args{self(f)};
    args.insert(args.end(), extra);
    return message.send(client(self(f)), args);
}

Value mMaximize(Frame& f) { return toClient(f, sel::ChildMaximize); }
Value mRestore(Frame& f) { return toClient(f, sel::ChildRestore); }
// Focus is asked for as an MDI activation, so the client's idea of the active child stays in step.
Value mSetFocus(Frame& f) { return toClient(f, sel::ChildActivate); }
// The client turns false into an lParam of 0, which WM_MDINEXT reads as the next child, and true
// into 1, the previous one.
Value mNext(Frame& f) { return toClient(f, sel::ChildNext, {Value::logical(false)}); }
Value mPrev(Frame& f) { return toClient(f, sel::ChildNext, {Value::logical(true)}); }
Value mIsZoomed(Frame& f) { return Value::logical(IsZoomed(windowOf(self(f))) != 0); }
Value mIsIconic(Frame& f) { return Value::logical(IsIconic(windowOf(self(f))) != 0); }

// The edit commands go to the main control.
template <const char* Message>
Value toControl(Frame& f) {
    // Arguments and result pass through unchanged; without a control the command does nothing and
    // gives nil.
    Value ctl = getData(self(f), MdiChildData::oControl);
    return ctl.isObject() ? rt::send(ctl, Message, allArgs(f)) : Value();
}

// Named arrays, because a string literal cannot be a template argument; each one makes its own
// instance of toControl.
constexpr char kCopy[] = "Copy", kCut[] = "Cut", kDelete[] = "Delete", kPaste[] = "Paste", kFind[] = "Find",
               kFindNext[] = "FindNext", kProperties[] = "Properties", kReplace[] = "Replace",
               kSelectAll[] = "SelectAll", kReDo[] = "ReDo", kUnDo[] = "UnDo";

}  // namespace tmdichild_local
}  // namespace

void registerTMdiChild() {
    using namespace tmdichild_local;
    // TWindow as parent is where the sendSuper calls above lead, and it supplies the methods not
    // listed here.
    rt::ClassBuilder b("TMdiChild", {"TWindow"});
    b.dataList<MdiChildData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("HandleEvent", mHandleEvent).method("MdiActivate", mMdiActivate);
    b.method("Activate", mActivate).method("End", mEnd).method("SetMenu", mSetMenu).method("GotFocus", mGotFocus);
    b.method("KeyDown", mKeyDown).method("KeyChar", mKeyChar).method("SetControl", mSetControl);
    b.method("Print", mPrint).method("SetSize", mSetSize).method("Center", mCenter).method("Maximize", mMaximize);
    b.method("Restore", mRestore).method("SetFocus", mSetFocus).method("Next", mNext).method("Prev", mPrev);
    b.method("IsZoomed", mIsZoomed).method("IsIconic", mIsIconic);
    b.method("Copy", toControl<kCopy>).method("Cut", toControl<kCut>).method("Delete", toControl<kDelete>);
    b.method("Paste", toControl<kPaste>).method("Find", toControl<kFind>).method("FindNext", toControl<kFindNext>);
    b.method("Properties", toControl<kProperties>).method("Replace", toControl<kReplace>);
    b.method("SelectAll", toControl<kSelectAll>).method("ReDo", toControl<kReDo>).method("UnDo", toControl<kUnDo>);
    b.build();
}

rt::Value tmdichild::make(NewArgs newArgs) { return newObjectOf("TMdiChild", newArgs); }

}  // namespace win
