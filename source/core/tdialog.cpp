// TDialog: data, construction, activation, the dialog's message table and its ending.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "source/base/basestate.h"
#include "source/base/liberror.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/base/winmsg.h"
#include "source/base/windowtable.h"
#include "source/core/corestate.h"
#include "source/core/core.h"
#include "source/core/dialogrun.h"
#include "source/core/dlgtemplate.h"
#include "source/core/messageloop.h"
#include "source/core/tdialogdata.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/docking.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/core/tdialog.h"
#include "source/base/resources.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tdialog_local {

using rt::lib::valueOr;

// Used when New gets no style of its own. WS_POPUP is the top bit of 32, so the sum is kept in 64
// bits, where it stays the positive number 0x80C80080.
constexpr int64_t kDefaultDialogStyle = DS_MODALFRAME | static_cast<int64_t>(WS_POPUP) | WS_CAPTION | WS_SYSMENU;

// Activate sets lModal, and a sixth argument that is not logical counts as modal. The flag picks
// the way out: a modal dialog leaves through EndDialog in End, a modeless one through WM_CLOSE and
// DestroyWindow in Close.
bool isModal(const Value& self) { return getData(self, DialogData::lModal).asLogical(); }

// A resource is given by a non-empty name or a nonzero number. An empty string, 0 or nil means
// that the dialog comes from a template in memory, and that its position and error text come from
// the object's own data.
bool hasResource(const Value& self) {
    Value r = getData(self, DialogData::cResName);
    return (r.isString() && !r.str().empty()) || (r.isNumber() && r.asInt64() != 0);
}

// New(nTop, nLeft, nBottom, nRight, cTitle, cResName, hResources, lVbx, nStyle, nClrText, nClrBack,
//     oBrush, oWnd, lPixels, oIcon, oFont, nHelpId, nWidth, nHeight, lTransparent)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // Text units may be fractional ("10.2"): scaled first, then cut to whole pixels.
    double top = valueOr(f, 1, num(0)).asDouble(), left = valueOr(f, 2, num(0)).asDouble();
    double bottom = valueOr(f, 3, num(10)).asDouble(), right = valueOr(f, 4, num(40)).asDouble();
    bool pixels = f.arg(14).asLogical();
    int64_t width = f.arg(18).asInt64(), height = f.arg(19).asInt64();
    // One nonzero size is enough to replace both bottom and right, and to make top and left count
    // as pixels too. With width 300 and height 200 the data gets right 300 and bottom 200,
    // whatever arguments 3 and 4 say.
    if (width || height) {
        pixels = true;
        bottom = static_cast<double>(height);
        right = static_cast<double>(width);
    }
    // A row is 15.1 pixels and a column 7.9. Top 10.2 gives 154.02, stored as 154; cutting 10.2 to
    // 10 first would give 151. The default bottom and right, 10 and 40, become 151 and 316.
    const double rowScale = pixels ? 1 : 15.1, columnScale = pixels ? 1 : 7.9;
    setRectData(s, static_cast<int64_t>(top * rowScale), static_cast<int64_t>(left * columnScale),
                static_cast<int64_t>(bottom * rowScale), static_cast<int64_t>(right * columnScale));
    setData(s, WindowData::aControls, Value::array());
    setData(s, DialogData::cResName, f.arg(6));
    setData(s, WindowData::cCaption, f.arg(5));
    setData(s, DialogData::hResources, f.arg(7).isNil() ? handleValue(resourceModule()) : f.arg(7));
    setData(s, DialogData::lModify, Value::logical(true));
    setData(s, WindowData::lVbx, Value::logical(f.arg(8).asLogical()));
    setData(s, WindowData::lVisible, Value::logical(false));
    setData(s, WindowData::nResult, num(0));
    setData(s, WindowData::nStyle, valueOr(f, 9, num(kDefaultDialogStyle)));
    setData(s, WindowData::oWnd, f.arg(13));
    setData(s, WindowData::oIcon, f.arg(15));
    setData(s, WindowData::oFont, f.arg(16));
    setData(s, WindowData::nLastKey, num(0));
    setData(s, WindowData::nHelpId, f.arg(17));
    setData(s, DialogData::lResize16, Value::logical(false));
    setData(s, DialogData::lTransparent, Value::logical(f.arg(20).asLogical()));
    sel::SetColor(
        s, {valueOr(f, 10, num(GetSysColor(COLOR_BTNTEXT))), valueOr(f, 11, num(GetSysColor(COLOR_BTNFACE))), f.arg(12)});
    // 16-bit VBX controls do not exist on this platform.
    if (f.arg(8).asLogical()) showAlert("VBX support not available");
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    // The dialog made last becomes the default window, replacing the one before it.
    defaultWindow() = s;
    return s;
}

// Define(nTop, nLeft, nBottom, nRight, cTitle, nStyle, lVbx, nClrText, nClrBack, oBrush). Unlike
// New it takes the rectangle as it is, without scaling, and neither registers the class nor
// becomes the default window. It leaves aControls alone too, which is why DefControl makes the
// array when it is not there.
Value mDefine(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::hWnd, num(0));
    setRectData(s, f.arg(1).asInt64(), f.arg(2).asInt64(), f.arg(3).asInt64(), f.arg(4).asInt64());
    setData(s, WindowData::cCaption, f.arg(5));
    setData(s, WindowData::nStyle, f.arg(6));
    setData(s, WindowData::lVbx, Value::logical(f.arg(7).asLogical()));
    setData(s, WindowData::nLastKey, num(0));
    sel::SetColor(
        s, {valueOr(f, 8, num(GetSysColor(COLOR_BTNTEXT))), valueOr(f, 9, num(GetSysColor(COLOR_BTNFACE))), f.arg(10)});
    return s;
}

}  // namespace tdialog_local
}  // namespace

// Raises library error 3 with a text that names the resource, or the title when there is none.
// Activate calls it on both its modal and its modeless path; the nesting limit is added only when
// the modal stack was full.
Value dialogCreateError(const Value& s) {
    using namespace tdialog_local;
    std::string op = "\r\n" + std::string(22, ' ');
    Value res = getData(s, DialogData::cResName);
    if (hasResource(s)) op += "Resource: " + (res.isString() ? res.str() : std::to_string(res.asInt64()));
    else
        op += "Title: " +
              (getData(s, WindowData::cCaption).isString() ? getData(s, WindowData::cCaption).str() : std::string());
    // Being too deeply nested is a different cause from a bad resource or template, so the text
    // names the limit itself.
    if (coreState().modalStackFull)
        op += rt::uiText<u8"\r\nDemasiados diálogos modales anidados (máximo "> + std::to_string(kMaxModalNesting) + ")";
    return raiseLibraryError(3, op);
}

namespace {
namespace tdialog_local {

// Activate(bLClicked, bMoved, bPainted, lCentered, bValid, lModal, bInit, bRClicked, bWhen, lResize16)
Value mActivate(Frame& f) {
    const Value& s = f.self();
    CoreState& st = coreState();
    setData(s, WindowData::nLastKey, num(0));
    // Counts the Activate calls now running, this one included. The guard below takes the count
    // back on each return path and when an exception passes through, so an early return needs no
    // code for it.
    ++st.activateNesting;
    struct Nesting {
        ~Nesting() { --coreState().activateNesting; }
    } nesting;
    Value parent = getData(s, WindowData::oWnd);
    // A parent object decides the owner. Without one, a dialog opened from inside another
    // Activate, or while the application runs, belongs to the active window; the first one before
    // that belongs to the application window.
    HWND owner = parent.isObject() ? windowOf(parent)
                 : (st.activateNesting > 1 || st.running) ? GetActiveWindow() : st.appWindow;
    // The application window may be gone (its loop ended): a dead owner would fail the dialog.
    if (owner && !IsWindow(owner)) owner = nullptr;
    setData(s, DialogData::lCentered, Value::logical(f.arg(4).asLogical()));
    setData(s, DialogData::lModal, Value::logical(f.arg(6).isLogical() ? f.arg(6).asLogical() : true));
    setData(s, WindowData::bLClicked, f.arg(1));
    setData(s, WindowData::bRClicked, f.arg(8));
    setData(s, WindowData::bWhen, f.arg(9));
    setData(s, WindowData::bValid, f.arg(5));
    setData(s, WindowData::bInit, f.arg(7));
    setData(s, WindowData::bPainted, f.arg(3));
    setData(s, WindowData::bMoved, f.arg(2));
    setData(s, DialogData::lResize16, Value::logical(f.arg(10).asLogical()));
    // Drops the result of an earlier run. While the dialog is up, Command reads nResult as the
    // control to validate if it holds an object, so the same slot serves both uses.
    setData(s, WindowData::nResult, Value());
    setData(s, WindowData::lValidating, Value::logical(false));
    setData(s, WindowData::lVisible, Value::logical(true));
    // bWhen can refuse the dialog before a window exists. The result is then 2, the same number
    // that End uses when called without one.
    if (isBlockData(s, WindowData::bWhen) && !evalIfBlock(s, WindowData::bWhen, {s}).asLogical()) {
        setData(s, WindowData::nResult, num(2));
        setData(s, WindowData::lVisible, Value::logical(false));
        return Value();
    }
    HINSTANCE module = toHandle<HINSTANCE>(getData(s, DialogData::hResources));
    if (isModal(s)) {
        int r;
        if (hasResource(s)) {
            r = dialogBox(module, getData(s, DialogData::cResName), owner, s);
        } else {
            // A template already held in cResData is used as it stands; otherwise cToChar builds
            // one, with positions relative to the owner.
            Value ready = getData(s, DialogData::cResData);
            std::string templ =
                ready.isString() && !ready.str().empty() ? ready.str() : sel::cToChar(s, {handleValue(owner)}).str();
            r = dialogBoxIndirect(templ, owner, s);
        }
        setData(s, WindowData::nResult, num(r));
        // 65535 is -1 cut to 16 bits and is taken as a dialog that could not be created. End
        // passes only the low 16 bits of its result to EndDialog, so results share that range.
        if (r == 65535) dialogCreateError(s);
        setData(s, WindowData::lVisible, Value::logical(false));
        return Value();
    }
    rt::ArrayData* controls = getData(s, WindowData::aControls).arr();
    // Only a modeless dialog that has controls needs a slot in the dialog table. Asking before
    // creation means that no window has to be taken down when the table is full.
    bool withControls = controls && controls->size() > 0;
    if (withControls && !canRegisterDialog()) {
        showAlert(kNoDialogSlot);
        return Value();
    }
    HWND h = hasResource(s) ? createDialog(module, getData(s, DialogData::cResName), owner, s)
                            : createDialogIndirect(sel::cToChar(s, {handleValue(owner)}).str(), owner, s);
    // Initiate has already stored the handle during creation. Storing it again also covers a
    // failed creation, which leaves a null handle here before the error is raised.
    setData(s, WindowData::hWnd, handleValue(h));
    if (!h) return dialogCreateError(s);
    // Creating the window ran Initiate and the bInit block, which may have opened other dialogs,
    // so the slot found free above can be taken by now. The new window is then closed again
    // without having been shown here.
    if (withControls && !registerDialog(h)) {
        SendMessageW(h, WM_CLOSE, 0, 0);
        showAlert(kNoDialogSlot);
        return Value();
    }
    ShowWindow(h, SW_SHOWNORMAL);
    return Value();
}

// A resource dialog drawn for a narrower system font: the dialog and every direct child
// widen by this factor, tops and heights kept.
constexpr double kResize16 = 1.16668;

// Works on pixels after creation. A dialog 300 wide becomes 350, and a child at left 12 with width
// 60 moves to 14 and becomes 70. Fractions are cut, and the redraw is left to later painting.
void widenResourceDialog(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, static_cast<int>((r.right - r.left) * kResize16), r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetParent(c) != h) continue;
        RECT cr{};
        GetWindowRect(c, &cr);
        // GetWindowRect answers in screen coordinates but a child is placed in its parent's client
        // area, so both corners are converted before left is scaled. Without this the dialog's
        // position on the screen would be scaled into the child's.
        MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&cr), 2);
        SetWindowPos(c, nullptr, static_cast<int>(cr.left * kResize16), cr.top, static_cast<int>((cr.right - cr.left) * kResize16),
                     cr.bottom - cr.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// Static texts paint over the dialog's brush; so do the controls that can draw without
// their own background (editing and list controls keep theirs).
void makeControlsTransparent(const Value& s, const Value& hDlg) {
    fixSays(toHwnd(hDlg));
    // These names are compared whole and in upper case, so a class derived from TGET does not
    // match. TXBROWSE is also tested by kind below, which keeps its derived classes opaque as
    // well.
    static constexpr const char* kOpaque[] = {"TGET",     "TMULTIGET", "TBTNBMP",  "TCOMBOBOX", "TWBROWSE",
                                              "TCBROWSE", "TXBROWSE",  "TLISTBOX", "TDBCOMBO"};
    rt::ArrayData* a = getData(s, WindowData::aControls).arr();
    if (!a) return;
    for (const Value& c : a->items) {
        std::string cls = rt::upperName(rt::className(c));
        bool opaque = std::any_of(std::begin(kOpaque), std::end(kOpaque), [&](const char* n) { return cls == n; });
        if (!opaque && !rt::isKindOf(c, "TXBROWSE")) setData(c, DialogData::lTransparent, Value::logical(true));
    }
}

// Initiate(hWndFocus, hDlg), run on WM_INITDIALOG.
Value mInitiate(Frame& f) {
    // The order of the steps matters: handle, fonts and transparency first, then the controls,
    // then size, position and caption, and last the user's block, which therefore sees a finished
    // dialog.
    const Value& s = f.self();
    HWND h = toHwnd(f.arg(2));
    // Stored before anything else, since SetFont and Help95 reach the window through windowOf(s).
    setData(s, WindowData::hWnd, f.arg(2));
    if (!isModal(s)) sel::Link(s);
    // 16-bit VBX controls do not exist on this platform: their initialisation always fails.
    if (getData(s, WindowData::lVbx).asLogical()) showAlert("Error on VBX's initialization");
    // The dialog's own SetFont also sends the font to the child windows that exist at this point,
    // such as those a resource template created.
    if (getData(s, WindowData::oFont).isObject()) sel::SetFont(s, {getData(s, WindowData::oFont)});
    else sel::GetFont(s);
    if (getData(s, DialogData::lTransparent).asLogical()) makeControlsTransparent(s, f.arg(2));
    if (rt::ArrayData* a = getData(s, WindowData::aControls).arr()) {
        // Goes over a copy, because a control's Initiate may run code that adds to aControls, and
        // a growing vector would invalidate the loop.
        std::vector<Value> controls = a->items;
        for (const Value& c : controls) sel::Initiate(c, {f.arg(2)});
    }
    // Must come before centring, which would otherwise work from the narrower size.
    if (getData(s, DialogData::lResize16).asLogical() && hasResource(s)) widenResourceDialog(h);
    if (getData(s, DialogData::lCentered).asLogical()) {
        Value parent = getData(s, WindowData::oWnd);
        HWND over = nullptr;
        if (coreState().centerOnParent) over = parent.isObject() ? windowOf(parent) : coreState().appWindow;
        centerWindow(h, over);
    } else if (!hasResource(s) &&
               !(getData(s, DialogData::cResData).isString() && !getData(s, DialogData::cResData).str().empty())) {
        // Template units are coarser than pixels, so the exact position is set again here. With a
        // base unit 8 pixels wide, left 101 becomes 4 * 101 / 8 = 50 units, which is only pixel
        // 100.
        SetWindowPos(h, nullptr, static_cast<int>(getData(s, WindowData::nLeft).asInt64()),
                     static_cast<int>(getData(s, WindowData::nTop).asInt64()), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Value caption = getData(s, WindowData::cCaption);
    // Without a caption string the window keeps the title that its resource gave it.
    if (caption.isString()) SetWindowTextW(h, wideFromAnsi(caption.str()).c_str());
    // A resource brings its own style, so the data is made to match the real window instead of the
    // value New stored.
    if (hasResource(s)) setData(s, WindowData::nStyle, num(GetWindowLongPtrW(h, GWL_STYLE)));
    if (Value icon = sendIf(getData(s, WindowData::oIcon), sel::hIcon); icon.asInt64())
        SendMessageW(h, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.asInt64()));
    Value init = evalIfBlock(s, WindowData::bInit, {s});
    // Only an explicit false from bInit gives false; nil or another type counts as true. For
    // WM_INITDIALOG, true lets Windows set the default focus, so a block that set the focus itself
    // returns false.
    bool result = !(init.isLogical() && !init.asLogical());
    // Runs after bInit, so lHelpIcon set by that block still has its effect.
    sel::Help95(s);
    return Value::logical(result);
}

// lHelpIcon is used in two ways. Here, true gives the window the context-help style; later
// SysCommand sets it when help mode starts and Help clears it. Nil is turned into false first.
Value mHelp95(Frame& f) {
    const Value& s = f.self();
    if (getData(s, DialogData::lHelpIcon).isNil()) setData(s, DialogData::lHelpIcon, Value::logical(false));
    if (getData(s, DialogData::lHelpIcon).asLogical()) {
        HWND h = windowOf(s);
        SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    }
    sel::AEvalWhen(s);
    return Value();
}

// Handles the messages that a dialog treats in its own way and hands the rest to
// windowHandleEvent. For WM_INITDIALOG the third argument has to be the dialog's handle, since
// Initiate stores it as hWnd.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    if (msg == WM_INITDIALOG) return sel::Initiate(s, {f.arg(2), f.arg(3)});
    if (msg == WM_PAINT) return sel::Display(s);
    if (msg == WM_PRINTCLIENT) return sel::PrintClient(s);
    // In help mode a left click asks for help instead of acting as a click. Help gets no HELPINFO
    // here, so the topic is the dialog's own.
    if (msg == WM_LBUTTONDOWN && getData(s, DialogData::lHelpIcon).asLogical()) {
        sel::Help(s);
        return Value();
    }
    return windowHandleEvent(s, msg, f.arg(2), f.arg(3));
}

// The control object of this dialog with that id, nil when none.
Value controlById(const Value& s, int64_t id) {
    // The first match wins, which is enough because DefControl refuses an id already in the list.
    if (rt::ArrayData* a = getData(s, WindowData::aControls).arr())
        for (const Value& c : a->items)
            if (getData(c, WindowData::nId).asInt64() == id) return c;
    return Value();
}

bool isToolBar(HWND h) {
    wchar_t cls[32] = {};
    GetClassNameW(h, cls, 32);
    return std::wstring_view(cls) == L"ToolbarWindow32";
}

// Sorts a command by its source, in this order: an open popup, the menu, a toolbar, a click on a
// control, the keyboard, then a control's notification. The first argument packs code and id:
// 65637 is 0x10065, so code 1 and id 101. An early match ends the search, so moving a test changes
// who gets the command.
Value mCommand(Frame& f) {
    const Value& s = f.self();
    int64_t w = static_cast<int64_t>(f.arg(1).asHandle());
    int64_t code = hiWord(w), id = loWord(w);
    HWND ctl = toHwnd(f.arg(2));
    Value popup = getData(s, WindowData::oPopup), menu = getData(s, WindowData::oMenu);
    if (popup.isObject()) return sel::Command(popup, {num(id)});
    // A menu choice has no control handle and code 0. Id 2 is left out because Windows sends it
    // for Esc, which has to reach the ending below even when the dialog has a menu.
    if (!ctl && menu.isObject() && code == 0 && id != 2) return sel::Command(menu, {num(id)});
    // The toolbar object gets both original parameters, because the id belongs to one of its
    // buttons and not to a control in aControls.
    if (ctl && isToolBar(ctl)) {
        sendIf(objectFromHwnd(ctl), sel::Command, {f.arg(1), f.arg(2)});
        return Value();
    }
    if (id == 0) return Value();
    if (code == 0 && ctl && id != 2) {
        Value focused = getData(s, WindowData::nResult);
        Value sender = controlById(s, id);
        // Clicking another control makes the one held in nResult prove its content first; if
        // lValid refuses, the click is dropped. A sender with lCancel skips this, so a cancel
        // button works while a field is invalid.
        if (focused.isObject() && windowOf(focused) != ctl) {
            bool cancel = sender.isObject() && getData(sender, WindowData::lCancel).asLogical();
            if (!cancel && !sel::lValid(focused).asLogical()) return Value();
        }
        if (sender.isObject()) SendMessageW(windowOf(sender), kMsgClick, 0, 0);
        else if (id == 1) sel::End(s, {num(1)});
        return Value();
    }
    // Reached for id 2, or when no control handle came along, as with Enter and Esc; nothing is
    // validated here. Enter without a control of id 1 moves to the next tab stop, an id with a
    // control object clicks it, and anything else ends the dialog with 2.
    if (code == 0) {
        Value sender = controlById(s, id);
        if (id == 1 && !sender.isObject()) {
            HWND focus = GetFocus();
            HWND next = GetNextDlgTabItem(windowOf(s), focus, FALSE);
            if (next) SetFocus(next);
        } else if (sender.isObject()) {
            SendMessageW(windowOf(sender), kMsgClick, 0, 0);
        } else {
            sel::End(s, {num(2)});
        }
        return Value();
    }
    // Of the notification codes only 1 and 8 go on, sent back to the control itself; the others
    // are ignored.
    if (code == 1) SendMessageW(ctl, kMsgChange, 0, 0);
    else if (code == 8) SendMessageW(ctl, kMsgCtlNotify8, 0, 0);
    return Value();
}

// A modal dialog asks bValid and ends here. A modeless one only gets WM_CLOSE posted, with the
// result in wParam, so true then means that the request was made, not that the window is gone.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    int64_t result = f.arg(1).isNil() ? 2 : f.arg(1).asInt64();
    HWND h = windowOf(s);
    if (!isModal(s)) {
        PostMessageW(h, WM_CLOSE, static_cast<WPARAM>(result), 0);
    } else {
        if (isBlockData(s, WindowData::bValid) && !evalIfBlock(s, WindowData::bValid, {s}).asLogical())
            return Value::logical(false);
        setData(s, WindowData::nResult, num(result));
        // Only the low 16 bits reach EndDialog, so 65537 would arrive as 1, and Activate stores
        // the number the modal call returns over the nResult set above.
        EndDialog(h, static_cast<INT_PTR>(result & 0xFFFF));
    }
    sysRefresh();
    return Value::logical(true);
}

// The modeless ending: bValid may keep the window open, and false is returned then. A modal dialog
// is left alone and gets nil, since End is its way out.
Value mClose(Frame& f) {
    const Value& s = f.self();
    if (isModal(s)) return Value();
    if (isBlockData(s, WindowData::bValid) && !evalIfBlock(s, WindowData::bValid, {s}).asLogical())
        return Value::logical(false);
    // Result and visibility are set before DestroyWindow, because its messages are handled inside
    // that call and their handlers should find the final values.
    setData(s, WindowData::nResult, f.arg(1));
    setData(s, WindowData::lVisible, Value::logical(false));
    DestroyWindow(windowOf(s));
    return Value::logical(true);
}

Value mDestroy(Frame& f) {
    const Value& s = f.self();
    sel::Destroy.sendSuper(s, f.methodClass, {});
    return isModal(s) ? Value() : Value::logical(true);
}

// Handles WM_PAINT. Paint has to run between BeginPaint and EndPaint, since it hands the device
// context and paint data to the bPainted block.
Value mDisplay(Frame& f) {
    const Value& s = f.self();
    sel::BeginPaint(s);
    sel::Paint(s);
    sel::EndPaint(s);
    Value start = getData(s, DialogData::bStart);
    if (start.deref().isBlock()) {
        // bStart runs once, after the first painting. It is cleared before it runs, so a repaint
        // that the block causes does not start it again.
        setData(s, DialogData::bStart, Value());
        rt::runtime().evalBlock(start, {Value()});
    }
    return Value::logical(false);
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    if (!isBlockData(s, WindowData::bPainted)) return Value();
    return evalIfBlock(s, WindowData::bPainted, {getData(s, WindowData::hDC), getData(s, WindowData::cPS), s});
}

// A bEraseBkGnd block replaces the brush entirely and its answer is returned as it is. Otherwise 1
// says that the background was filled, and nil that it was not.
Value mEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, WindowData::bEraseBkGnd)) return evalIfBlock(s, WindowData::bEraseBkGnd, {f.arg(1)});
    return fillWithBrush(s, toHandle<HDC>(f.arg(1))) ? num(1) : Value();
}

// Tells whether Esc ends this dialog, judged by its parent: an MDI window by exact class name, or
// a dialog of any derived class. KeyDown passes true for the case without a parent and KeyChar
// false, so such a dialog is ended by the key press and not again by the character that follows.
bool escEnds(const Value& s, bool withoutParent) {
    Value parent = getData(s, WindowData::oWnd);
    if (!parent.isObject()) return withoutParent;
    std::string cls = rt::className(parent);
    return cls == "TMDICHILD" || cls == "TMDIFRAME" || rt::isKindOf(parent, "TDIALOG");
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).asInt64() == VK_ESCAPE && escEnds(s, true)) {
        // With dialogEsc off the key is still consumed, so the parent class does not see it
        // either.
        if (coreState().dialogEsc) sel::End(s);
        return Value();
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    // Esc stops here in every case, whether or not it ends the dialog.
    if (f.arg(1).asInt64() == VK_ESCAPE) {
        if (escEnds(s, false) && coreState().dialogEsc) sel::End(s);
        return Value();
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
}

// Help(nWParam, pHelpInfo): leaves the context-help mode; the control the help is asked for
// gives its own topic when it has a help id, else the dialog gives its topic.
Value mHelp(Frame& f) {
    const Value& s = f.self();
    setData(s, DialogData::lHelpIcon, Value::logical(false));
    // Help is already being shown: the request counts as handled, but no second topic is opened.
    if (coreState().inHelp) return num(1);
    Value asker = s;
    const auto* info = reinterpret_cast<const HELPINFO*>(static_cast<intptr_t>(f.arg(2).asInt64()));
    // hItemHandle is a window only for HELPINFO_WINDOW; for a menu item it is a menu handle and
    // must not be looked up as a control.
    if (info && info->cbSize == sizeof(HELPINFO) && info->iContextType == HELPINFO_WINDOW) {
        Value control = objectFromHwnd(static_cast<HWND>(info->hItemHandle));
        Value id = control.isObject() ? getData(control, WindowData::nHelpId) : Value();
        if (id.isNumber() && id.asInt64() != 0) asker = control;
    }
    sel::HelpTopic(asker);
    return num(1);
}

Value mSysCommand(Frame& f) {
    const Value& s = f.self();
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0xF063 is still SC_CLOSE, 0xF060.
    int64_t cmd = static_cast<int64_t>(f.arg(1).asHandle()) & 0xFFF0;
    if (cmd == SC_CLOSE && isModal(s)) {
        if (GetCapture()) ReleaseCapture();
        return Value::logical(false);
    }
    if (cmd == SC_CONTEXTHELP) {
        // Starts help mode: from now on the next left click goes to Help, and MouseMove leaves the
        // cursor alone.
        setData(s, DialogData::lHelpIcon, Value::logical(true));
        return Value::logical(false);
    }
    return sel::SysCommand.sendSuper(s, f.methodClass, allArgs(f));
}

// cToChar(hWndOwner): the in-memory template of the dialog and its controls.
Value mCToChar(Frame& f) {
    // Turns pixels into dialog units, 4 to a base width and 8 to a base height, measured from the
    // owner's corner or from 0 without an owner. With base units 8 by 16 and an owner at 100, 51,
    // a right edge of 316 gives 4 * 216 / 8 = 108 and a bottom of 151 gives 8 * 100 / 16 = 50.
    const Value& s = f.self();
    RECT owner{};
    if (HWND o = toHwnd(f.arg(1))) GetWindowRect(o, &owner);
    LONG units = GetDialogBaseUnits();
    int bw = LOWORD(units), bh = HIWORD(units);
    auto dx = [&](WindowData n) { return static_cast<int>(4 * (getData(s, n).asInt64() - owner.left) / bw); };
    auto dy = [&](WindowData n) { return static_cast<int>(8 * (getData(s, n).asInt64() - owner.top) / bh); };
    rt::ArrayData* a = getData(s, WindowData::aControls).arr();
    // Count and records come from one copy, so the number in the header matches the controls
    // appended after it, even if the list changes while they are being written.
    std::vector<Value> controls = a ? a->items : std::vector<Value>();
    DialogHeader h;
    h.items = static_cast<int>(controls.size());
    h.top = dy(WindowData::nTop);
    h.left = dx(WindowData::nLeft);
    h.bottom = dy(WindowData::nBottom);
    h.right = dx(WindowData::nRight);
    Value caption = getData(s, WindowData::cCaption);
    h.title = caption.isString() ? caption.str() : std::string();
    h.style = getData(s, WindowData::nStyle).asInt64();
    std::string out = dialogHeaderBytes(h);
    for (const Value& c : controls) out += sel::cToChar(c).str();
    return Value::string(std::move(out));
}

// Adds a control to the dialog, giving it an id if it has none. Ids must be unique because Command
// finds its sender by id; a duplicate raises library error 2 and is not added. The control's hWnd
// starts at 0.
Value mDefControl(Frame& f) {
    const Value& s = f.self();
    const Value& ctl = f.arg(1);
    if (getData(ctl, WindowData::nId).isNil()) setData(ctl, WindowData::nId, sel::GetNewId(ctl));
    int64_t id = getData(ctl, WindowData::nId).asInt64();
    if (controlById(s, id).isObject()) {
        char buf[16];
        // The id is padded to six places, so 101 is shown after three extra spaces.
        std::snprintf(buf, sizeof buf, "%6lld", static_cast<long long>(id));
        return raiseLibraryError(2, std::string("No: ") + buf);
    }
    if (!getData(s, WindowData::aControls).isArray()) setData(s, WindowData::aControls, Value::array());
    getData(s, WindowData::aControls).arr()->items.push_back(ctl);
    setData(ctl, WindowData::hWnd, num(0));
    return Value();
}

Value mGetItem(Frame& f) { return handleValue(GetDlgItem(windowOf(f.self()), static_cast<int>(f.arg(1).asInt64() & 0xFFFF))); }

Value mSetFont(Frame& f) {
    const Value& s = f.self();
    Value font0[] = {f.arg(1)};
    sel::SetFont.sendSuper(s, f.methodClass, font0);
    Value font = sendIf(f.arg(1), sel::hFont);
    // Without a font handle the children keep the font they have.
    if (font.asInt64())
        for (HWND c = GetWindow(windowOf(s), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            SendMessageW(c, WM_SETFONT, static_cast<WPARAM>(font.asHandle()), TRUE);
    return Value();
}

Value mGotFocus(Frame& f) {
    setData(f.self(), WindowData::lFocused, Value::logical(true));
    return evalIfBlock(f.self(), WindowData::bGotFocus);
}

Value mLostFocus(Frame& f) {
    setData(f.self(), WindowData::lFocused, Value::logical(false));
    return evalIfBlock(f.self(), WindowData::bLostFocus);
}

Value mNCActivate(Frame& f) { return evalIfBlock(f.self(), DialogData::bNcActivate, {f.arg(1), f.self()}); }
Value mPrintClient(Frame&) { return num(1); }
Value mQueryEndSession(Frame& f) { return Value::logical(!sel::End(f.self()).asLogical()); }
Value mChangeFocus(Frame& f) {
    // Posted rather than sent, so the focus changes only after the current message has been
    // handled.
    PostMessageW(windowOf(f.self()), kMsgChangeFocus, 0, 0);
    return Value();
}
Value mSetControl(Frame& f) {
    setData(f.self(), WindowData::oClient, f.arg(1));
    return sel::ReSize(f.self());
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    // In help mode the cursor is left as it is; otherwise the dialog's own cursor is set, or the
    // arrow when there is none.
    if (!getData(s, DialogData::lHelpIcon).asLogical()) {
        Value cursor = sendIf(getData(s, WindowData::oCursor), sel::hCursor);
        SetCursor(cursor.asInt64() ? toHandle<HCURSOR>(cursor) : LoadCursorW(nullptr, IDC_ARROW));
    }
    sel::SetMsg(s, {getData(s, WindowData::cMsg)});
    sel::CheckToolTip(s);
    if (isBlockData(s, WindowData::bMMoved)) return evalIfBlock(s, WindowData::bMMoved, {f.arg(1), f.arg(2), f.arg(3)});
    return Value::logical(false);
}

// GetHotPos(nChar, hWndExcluded): the first enabled child whose text has "&" + the character.
Value mGetHotPos(Frame& f) {
    HWND dlg = windowOf(f.self());
    HWND excluded = toHwnd(f.arg(2));
    // Both sides are put in lower case, so "s" and "S" both find "&Save". Only the first "&" of a
    // text is looked at.
    wchar_t want = static_cast<wchar_t>(std::tolower(static_cast<int>(f.arg(1).asInt64() & 0xFF)));
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == excluded || GetParent(c) != dlg || !IsWindowEnabled(c)) continue;
        std::string text = windowText(c);
        size_t amp = text.find('&');
        if (amp == std::string::npos || amp + 1 >= text.size()) continue;
        if (std::tolower(static_cast<unsigned char>(text[amp + 1])) != want) continue;
        wchar_t cls[32] = {};
        GetClassNameW(c, cls, 32);
        HWND hot = c;
        // A label cannot take the focus, so its hot key stands for the next sibling that is not a
        // static text, usually the field it describes. If none follows, the handle returned is
        // null.
        if (_wcsicmp(cls, L"STATIC") == 0) {
            for (hot = GetWindow(c, GW_HWNDNEXT); hot; hot = GetWindow(hot, GW_HWNDNEXT)) {
                GetClassNameW(hot, cls, 32);
                if (_wcsicmp(cls, L"STATIC") != 0) break;
            }
        }
        return handleValue(hot);
    }
    return num(0);
}

// AdjTop: docks the dialog at its parent's top edge.
Value mAdjTop(Frame& f) {
    dockTop(windowOf(f.self()));
    return Value();
}

}  // namespace tdialog_local
}  // namespace

// Ties the method names to the functions above. TWindow is the parent class, which the sendSuper
// calls rely on, and a function not listed here cannot be reached through sel. VbxFireEvent is
// kept as a name that does nothing.
void registerTDialog() {
    using namespace tdialog_local;
    rt::ClassBuilder b("TDialog", {"TWindow"});
    b.classData("lRegistered", "Logical");
    b.dataList<DialogData>();
    b.method("New", mNew).method("Define", mDefine).method("Activate", mActivate).method("AdjTop", mAdjTop);
    b.method("ChangeFocus", mChangeFocus).method("Close", mClose).method("Command", mCommand);
    b.method("cToChar", mCToChar).method("DefControl", mDefControl).method("Destroy", mDestroy);
    b.method("Display", mDisplay).method("End", mEnd).method("EraseBkGnd", mEraseBkGnd).method("GetHotPos", mGetHotPos);
    b.method("GetItem", mGetItem).method("GotFocus", mGotFocus).method("HandleEvent", mHandleEvent).method("Help", mHelp);
    b.method("Initiate", mInitiate).method("KeyChar", mKeyChar).method("KeyDown", mKeyDown);
    b.method("LostFocus", mLostFocus).method("MouseMove", mMouseMove).method("NCActivate", mNCActivate);
    b.method("Paint", mPaint).method("PrintClient", mPrintClient).method("QueryEndSession", mQueryEndSession);
    b.method("SetControl", mSetControl).method("SetFont", mSetFont).method("SysCommand", mSysCommand);
    b.method("VbxFireEvent", nothing).method("Help95", mHelp95);
    b.build();
}

// Makes the object by its class name, so registerTDialog has to run first; the arguments are those
// of New.
rt::Value dialog::make(NewArgs newArgs) { return newObjectOf("TDialog", newArgs); }

}  // namespace win
