// TWindow: data, creation, registration, linking into the window table, destruction and
// activation. The message table and the default event methods are in twindow_events.cpp.
#include "source/core/twindow.h"

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/dispatch.h"
#include "source/base/liberror.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/core/corestate.h"
#include "source/core/messageloop.h"
#include "source/core/windowfuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tbrush.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace twindow_local {

using rt::lib::boolOr;
using rt::lib::valueOr;

// Used by Create only when nStyle is still nil. New stores a style of its own, so this serves
// objects set up by another constructor.
constexpr int64_t kDefaultStyle = WS_OVERLAPPEDWINDOW;

// Ends the graphics objects the window holds (each holder ends once what it was given).
void releaseCompanions(const Value& self) {
    for (WindowData c :
         {WindowData::oBrush, WindowData::oCursor, WindowData::oDragCursor, WindowData::oIcon, WindowData::oFont}) {
        // The slot is emptied right after End, so a second pass over the same object finds nothing
        // left to end.
        sendIf(getData(self, c), sel::End);
        setData(self, c, Value());
    }
}

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon, oWnd, lVScroll, lHScroll,
//     nClrFore, nClrBack, oCursor, cBorder, lSysMenu, lCaption, lMin, lMax, lPixel)
Value mNew(Frame& f) {
    const Value& self = f.self();
    int64_t top = valueOr(f, 1, num(2)).asInt64(), left = valueOr(f, 2, num(2)).asInt64();
    int64_t bottom = valueOr(f, 3, num(20)).asInt64(), right = valueOr(f, 4, num(70)).asInt64();
    int64_t style = valueOr(f, 6, num(0)).asInt64();
    bool vScroll = boolOr(f, 11, false), hScroll = boolOr(f, 12, false);
    std::string border = f.arg(16).isString() ? f.arg(16).str() : std::string("SINGLE");
    bool sysMenu = boolOr(f, 17, true), caption = boolOr(f, 18, true), minBox = boolOr(f, 19, true),
         maxBox = boolOr(f, 20, true), pixel = boolOr(f, 21, false);
    // A style is composed only when nStyle is 0 or not given. Any other value is taken as it
    // stands, and cBorder, the scroll bar flags and the caption flags then have no effect.
    if (style == 0) {
        style = WS_CLIPCHILDREN;
        // The border names are compared exactly, in capitals. Another text adds neither style, and
        // "NONE" still gets a caption unless lCaption is false.
        if (border == "NONE") style |= static_cast<int64_t>(WS_POPUP);
        if (border == "SINGLE") style |= WS_THICKFRAME;
        // The system menu and the minimise and maximise boxes live in the caption bar, so their
        // flags count only with a caption.
        if (caption) {
            style |= WS_CAPTION;
            if (sysMenu) style |= WS_SYSMENU;
            if (minBox) style |= WS_MINIMIZEBOX;
            if (maxBox) style |= WS_MAXIMIZEBOX;
        }
        if (vScroll) style |= WS_VSCROLL;
        if (hScroll) style |= WS_HSCROLL;
    }
    // Without lPixel the coordinates are text cells of 16 pixels by 8. The defaults 2, 2, 20, 70
    // become top 32, left 16, bottom 320, right 560, which Create turns into a window 545 wide and
    // 289 high.
    if (!pixel) {
        top *= 16;
        left *= 8;
        bottom *= 16;
        right *= 8;
    }
    setRectData(self, top, left, bottom, right);
    setData(self, WindowData::nStyle, num(style));
    setData(self, WindowData::cCaption, f.arg(5));
    setData(self, WindowData::oCursor, f.arg(15));
    setData(self, WindowData::oMenu, f.arg(7));
    setData(self, WindowData::oWnd, f.arg(10));
    setData(self, WindowData::oIcon, f.arg(9));
    setData(self, WindowData::lVisible, Value::logical(true));
    setData(self, WindowData::aControls, Value::array());
    setData(self, WindowData::nLastKey, num(0));
    setData(self, WindowData::lValidating, Value::logical(false));
    // Register comes before Create because the window is made from the Windows class named after
    // the object's class, which must exist by then. Both go out as messages, so a subclass can
    // answer with its own.
    sel::Register(self);
    sel::Create(self);
    // Colours and the caller's brush are applied only now. Register has run without the brush
    // argument and gave the object a brush of its own if it had none.
    sel::SetColor(
        self, {valueOr(f, 13, num(GetSysColor(COLOR_WINDOWTEXT))), valueOr(f, 14, num(GetSysColor(COLOR_WINDOW))), f.arg(8)});
    // The menu needs a window to be attached to, so this is passed over when creation left no
    // handle. The menu learns its owner first, then its handle is set if it has one, and last its
    // accelerator table is activated.
    if (f.arg(7).isObject() && windowOf(self)) {
        sendIf(f.arg(7), sel::assign_oWnd, {self});
        Value hMenu = sendIf(f.arg(7), sel::hMenu);
        if (hMenu.asInt64()) SetMenu(windowOf(self), toHandle<HMENU>(hMenu));
        sendIf(sendIf(f.arg(7), sel::oAccTable), sel::Activate);
    }
    sel::GetFont(self);
    // The newest window becomes the default one. Destroy clears this again if it still names the
    // same object.
    defaultWindow() = self;
    return self;
}

// Register(nClassStyle): the Windows class named after the object's class, once.
Value mRegister(Frame& f) {
    const Value& self = f.self();
    // Double clicks and the global class flag are added to whatever style the caller passes, so
    // they can't be switched off here.
    int64_t style = valueOr(f, 1, num(CS_VREDRAW | CS_HREDRAW)).asInt64() | CS_DBLCLKS | CS_GLOBALCLASS;
    // The pane colour and brush are filled in before the class is looked up, so an object has them
    // even when its class is already registered.
    if (getData(self, WindowData::nClrPane).isNil())
        setData(self, WindowData::nClrPane, num(GetSysColor(COLOR_WINDOW)));
    if (!getData(self, WindowData::oBrush).isObject())
        setData(self, WindowData::oBrush,
                brush::make({Value(), getData(self, WindowData::nClrPane)}));
    std::wstring cls = wideFromAnsi(rt::className(self));
    WNDCLASSW existing{};
    // An existing class counts as success and is left unchanged: its style, background and icon
    // stay those of the first registration, whatever this object holds.
    if (GetClassInfoW(programInstance(), cls.c_str(), &existing)) return Value::logical(true);
    Value brush = sendIf(getData(self, WindowData::oBrush), sel::hBrush);
    Value icon = sendIf(getData(self, WindowData::oIcon), sel::hIcon);
    return Value::logical(registerWindowClass({.name = rt::className(self),
                                               .style = static_cast<UINT>(style),
                                               .instance = programInstance(),
                                               .background = toHandle<HBRUSH>(brush),
                                               .icon = toHandle<HICON>(icon)}));
}

// Create(cClassName): the window from the object's data, then Link().
Value mCreate(Frame& f) {
    const Value& self = f.self();
    // Stores the default in the object as well as returning it, so code reading the data after
    // Create sees the values the window was made with.
    auto orDefault = [&](WindowData name, Value d) {
        if (getData(self, name).isNil()) setData(self, name, d);
        return getData(self, name);
    };
    orDefault(WindowData::cCaption, Value::string(""));
    int64_t style = orDefault(WindowData::nStyle, num(kDefaultStyle)).asInt64();
    int64_t top = orDefault(WindowData::nTop, num(0)).asInt64(), left = orDefault(WindowData::nLeft, num(0)).asInt64();
    int64_t bottom = orDefault(WindowData::nBottom, num(10)).asInt64(),
            right = orDefault(WindowData::nRight, num(10)).asInt64();
    orDefault(WindowData::nId, num(0));
    Value parent = getData(self, WindowData::oWnd);
    HWND hParent = parent.isObject() ? windowOf(parent) : nullptr;
    // An owner object makes this a child window, even if its own handle is null. The flag goes
    // only into the local style; nStyle keeps its earlier value.
    if (parent.isObject()) style |= WS_CHILD;
    // The right and bottom edges are inclusive, hence the + 1: left 0 and right 10 give a width of
    // 11.
    int64_t width = right - left + 1, height = bottom - top + 1;
    // With this bottom value, right and bottom are not edges: they are passed on as width and
    // height without subtracting left and top.
    if (bottom == 32768) {
        width = right;
        height = bottom;
    }
    // A class name from the caller replaces the object's own, so a subclass can build on another
    // registered window class.
    std::string cls = f.arg(1).isString() ? f.arg(1).str() : rt::className(self);
    const Value caption = getData(self, WindowData::cCaption);
    Value h = handleValue(createWindow(cls, caption.isString() ? caption.str() : std::string(),
                                       {.style = static_cast<DWORD>(style),
                                        .left = static_cast<int>(left),
                                        .top = static_cast<int>(top),
                                        .width = static_cast<int>(width),
                                        .height = static_cast<int>(height),
                                        .parent = hParent,
                                        .id = getData(self, WindowData::nId).asInt64()}));
    // Must be stored before Link, which takes the window from the object.
    setData(self, WindowData::hWnd, h);
    if (h.asInt64() == 0) {
        // No window will be destroyed: what the object holds for it is released now.
        releaseCompanions(self);
        return windowCreateError(self);
    }
    sel::Link(self);
    return Value();
}

// Link(lSubclass = .T.)
Value mLink(Frame& f) {
    const Value& self = f.self();
    HWND h = windowOf(self);
    if (!h) return Value();
    // The table entry comes first because its slot number is handed to the window procedure link.
    int64_t slot = enterWindow(self);
    // Only an explicit false skips the subclassing. nOldProc then isn't set here, and UnLink uses
    // that value to tell whether there is a procedure to restore.
    if (!(f.arg(1).isLogical() && !f.arg(1).asLogical()))
        setData(self, WindowData::nOldProc, Value::handle(static_cast<uint64_t>(linkWindowProc(h, slot))));
    return Value();
}

Value mUnLink(Frame& f) {
    const Value& self = f.self();
    HWND h = windowOf(self);
    Value old = getData(self, WindowData::nOldProc);
    // The old procedure is put back only if Link saved one. Clearing nOldProc keeps a second
    // UnLink from restoring it again, while the table entry is given up in either case.
    if (!old.isNil() && h) {
        restoreWindowProc(h, static_cast<LONG_PTR>(old.asInt64()));
        setData(self, WindowData::nOldProc, Value());
    }
    leaveWindow(h);
    return Value();
}

Value mDestroy(Frame& f) {
    const Value& self = f.self();
    HWND h = windowOf(self);
    // A window already destroyed or never created has no handle, so a repeated call does nothing.
    if (!h) return Value();
    releaseCompanions(self);
    sendIf(getData(self, WindowData::oMenu), sel::Destroy);
    sendIf(getData(self, WindowData::oSysMenu), sel::End);
    sendIf(getData(self, WindowData::oVScroll), sel::Destroy);
    sendIf(getData(self, WindowData::oHScroll), sel::Destroy);
    sel::UnLink(self);
    // The application window is the one whose Activate started the program's loop; its end posts
    // the quit message that ends that loop.
    if (h == coreState().appWindow) PostQuitMessage(0);
    deregisterDialog(h);
    Value& def = defaultWindow();
    if (def.isObject() && def.identical(self)) def = Value();
    // The handle is cleared last, since UnLink above still has to find the window through the
    // object.
    setData(self, WindowData::hWnd, num(0));
    return Value();
}

Value mEnd(Frame& f) {
    // Closing is only requested, and only if lValid agrees. WM_CLOSE is posted, not sent, so End
    // returns before the window closes, and its result tells whether the request was made.
    bool valid = sel::lValid(f.self()).asLogical();
    if (valid) PostMessageW(windowOf(f.self()), WM_CLOSE, 0, 0);
    return Value::logical(valid);
}

// Activate(cShow, bLClicked, bRClicked, bMoved, bResized, bPainted, bKeyDown, bInit, bUp, bDown,
//          bPgUp, bPgDn, bLeft, bRight, bPgLeft, bPgRight, bValid, bDropFiles, bLButtonUp)
Value mActivate(Frame& f) {
    const Value& self = f.self();
    HWND h = windowOf(self);
    static const char* const kShows[] = {"HIDDEN", "NORMAL", "ICONIZED", "MAXIMIZED"};
    int show = SW_SHOWNORMAL;
    // The index doubles as the show command for the first three names: HIDDEN 0, NORMAL 1,
    // ICONIZED 2. An unknown text keeps SW_SHOWNORMAL.
    if (f.arg(1).isString())
        for (int i = 0; i < 4; ++i)
            if (rt::upperName(f.arg(1).str()) == kShows[i]) show = i == 3 ? SW_SHOWMAXIMIZED : i;
    setData(self, WindowData::nResult, Value());
    setData(self, WindowData::lValidating, Value::logical(false));
    // A nil argument leaves the block already in the object alone, so handlers set before Activate
    // survive it.
    if (!f.arg(17).isNil()) setData(self, WindowData::bValid, f.arg(17));
    if (!f.arg(18).isNil()) {
        setData(self, WindowData::bDropFiles, f.arg(18));
        // The window accepts dropped files only from here on, when a block for them is given.
        DragAcceptFiles(h, TRUE);
    }
    if (!f.arg(6).isNil()) setData(self, WindowData::bPainted, f.arg(6));
    if (!f.arg(2).isNil()) setData(self, WindowData::bLClicked, f.arg(2));
    if (!f.arg(3).isNil()) setData(self, WindowData::bRClicked, f.arg(3));
    const rt::Selector* const setBlock[] = {&sel::assign_bGoUp, &sel::assign_bGoDown, &sel::assign_bPageUp,
                                            &sel::assign_bPageDown};
    // Arguments 9 to 12 go to the vertical bar and 13 to 16 to the horizontal one, in the same
    // order. For i = 2, bPgUp (11) and bPgLeft (15) both become the bPageUp block of their bar.
    for (int i = 0; i < 4; ++i) {
        if (!f.arg(9 + i).isNil()) sendIf(getData(self, WindowData::oVScroll), *setBlock[i], {f.arg(9 + i)});
        if (!f.arg(13 + i).isNil()) sendIf(getData(self, WindowData::oHScroll), *setBlock[i], {f.arg(13 + i)});
    }
    // Sent before the window is shown, so the result of the controls' conditions is in place for
    // the first paint.
    sel::AEvalWhen(self);
    // A window made maximised is laid out at the size it shows at and shown as it is: showing
    // it maximised again would have the system measure its frame and menu bar once more. Its
    // bars and client are then laid out already: not again after the init block.
    const bool laidOut = show == SW_SHOWMAXIMIZED && IsZoomed(h) && !IsWindowVisible(h);
    if (laidOut) {
        RECT c{};
        GetClientRect(h, &c);
        // The client size is passed explicitly along with the maximised state, while the window is
        // still hidden.
        sel::ReSize(self, {num(SIZE_MAXIMIZED), num(c.right), num(c.bottom)});
        show = SW_SHOW;
    }
    ShowWindow(h, show);
    // Paints at once instead of waiting for the message loop, so the window is drawn before the
    // init block runs.
    UpdateWindow(h);
    setData(self, WindowData::lVisible, Value::logical(true));
    CoreState& st = coreState();
    // Only the first window activated while no loop is running becomes the application window;
    // later ones leave it in place.
    if (!st.running && !st.appWindow) st.appWindow = h;
    evalIfBlock(self, WindowData::bInit, {self});
    if (!laidOut) sel::ReSize(self);
    // A window without an owner starts the loop if none is running, and Activate then returns only
    // when that loop ends. In the other cases it returns right after showing the window.
    if (!getData(self, WindowData::oWnd).isObject() && !st.running) {
        runMessageLoop(h);
        setData(self, WindowData::lVisible, Value::logical(false));
    }
    return Value();
}

Value mHandleEvent(Frame& f) { return windowHandleEvent(f.self(), f.arg(1).asInt64(), f.arg(2), f.arg(3)); }

Value mLWhen(Frame& f) {
    // Without a block the window may always take the focus; with one, its result is read as a
    // logical value.
    if (!isBlockData(f.self(), WindowData::bWhen)) return Value::logical(true);
    return Value::logical(evalIfBlock(f.self(), WindowData::bWhen).asLogical());
}

Value mLValid(Frame& f) {
    // End asks this before it closes the window. No block means yes; a block receives the window
    // itself as its argument.
    if (!isBlockData(f.self(), WindowData::bValid)) return Value::logical(true);
    return Value::logical(evalIfBlock(f.self(), WindowData::bValid, {f.self()}).asLogical());
}

}  // namespace twindow_local
}  // namespace

Value windowCreateError(const Value& self) {
    // A caption that isn't text is reported as empty, so building the message can't fail on it.
    Value caption = getData(self, WindowData::cCaption);
    std::string op = "\r\nClass: " + rt::className(self) + "\r\nCaption: " +
                     (caption.isString() ? caption.str() : std::string()) + "\r\nSystem Error: " +
                     systemErrorText(GetLastError());
    return raiseLibraryError(6, op);
}

void registerTWindow() {
    using namespace twindow_local;
    rt::ClassBuilder b("TWindow");
    b.dataList<WindowData>();
    b.classData("lRegistered", "Logical").classData("oMItemSelect").classData("nToolTip", "Numeric", num(900));
    std::vector<Value> props;
    for (const char* p : {"cTitle", "cVarName", "nClrText", "nClrPane", "bClrGrad", "nTop", "nLeft", "nWidth", "nHeight",
                          "Cargo", "oMenu", "oFont"})
        props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    // Each event is an array of its name followed by the names of its parameters. OnKeyDown has
    // three items, OnPaint just its name.
    auto ev = [](std::initializer_list<const char*> names) {
        std::vector<Value> v;
        for (const char* n : names) v.push_back(Value::string(n));
        return Value::array(v);
    };
    b.classData("aEvents", "Array",
                Value::array({ev({"OnClick", "nRow", "nCol", "nKeyFlags"}), ev({"OnMouseMove", "nRow", "nCol", "nKeyFlags"}),
                              ev({"OnKeyDown", "nKey", "nFlags"}), ev({"OnMove"}), ev({"OnPaint"}), ev({"OnResize"})}));
    b.method("New", mNew).method("Register", mRegister).method("Create", mCreate).method("Link", mLink);
    b.method("UnLink", mUnLink).method("Destroy", mDestroy).method("End", mEnd).method("Activate", mActivate);
    b.method("HandleEvent", mHandleEvent).method("lWhen", mLWhen).method("lValid", mLValid);
    // The remaining methods are added to the same builder by their own files, and this has to
    // happen before build.
    addWindowEventMethods(b);
    addWindowHelperMethods(b);
    addWindowDrawMethods(b);
    addWindowGeometryMethods(b);
    addWindowToolTipMethods(b);
    addWindowSaveMethods(b);
    addWindowMenuMethods(b);
    b.build();
}

rt::Value window::make(NewArgs newArgs) { return newObjectOf("TWindow", newArgs); }
// New doesn't run here, so the caller's constructor must send Register and Create itself. Create
// fills in the style, edges, caption and id that are still nil.
rt::Value window::bare() { return bareObject("TWindow"); }

}  // namespace win
