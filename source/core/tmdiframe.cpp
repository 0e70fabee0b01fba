// TMdiFrame: the program's main window, whose client area is the MDI client. Its menu bar is
// its own (oMenuStart) until an active child installs one of its own; its unhandled messages go
// to the frame procedure, which activates the child that the window list names.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/core/corestate.h"
#include "source/core/core.h"
#include "source/core/mdi.h"
#include "source/core/tmdichilddata.h"
#include "source/core/tmdiframe.h"
#include "source/core/tmdiframedata.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/core/mdimenu.h"
#include "source/winapi/docking.h"
#include "source/winapi/mdi.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/core/tmdiclient.h"

namespace win {

Value mdiClientObject(const Value& frameOrChild) {
    if (rt::isKindOf(frameOrChild, "TMDIFRAME")) return getData(frameOrChild, MdiFrameData::oWndClient);
    if (rt::isKindOf(frameOrChild, "TMDICHILD")) return getData(frameOrChild, MdiChildData::oWndClient);
    return Value();
}

Value mdiFrameObject(const Value& clientOrChild) { return getData(clientOrChild, WindowData::oWnd); }

bool mdiControlKey(HWND target, int64_t key) {
    if ((key != VK_F4 && key != VK_F6) || GetKeyState(VK_CONTROL) >= 0 || !target) return false;
    SendMessageW(target, WM_SYSCOMMAND, key == VK_F4 ? SC_CLOSE : SC_NEXTWINDOW, 0);
    return true;
}

namespace {
namespace tmdiframe_local {

using rt::lib::boolOr;
using rt::lib::valueOr;

const Value& self(Frame& f) { return f.self(); }
Value client(Frame& f) { return getData(self(f), MdiFrameData::oWndClient); }

// The frame procedure of a frame object: DefFrameProc with the client the object keeps. Asking
// the system for the frame's children instead costs a round trip to the window server at every
// message; a frame whose client is not made yet has it looked up.
LRESULT CALLBACK keptClientFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Value frame = linkedObject(hWnd);
    HWND client = frame.isObject() ? windowOf(getData(frame, MdiFrameData::oWndClient)) : nullptr;
    return DefFrameProcW(hWnd, client ? client : mdiClientOf(hWnd), msg, wParam, lParam);
}

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon, nClrFore, nClrBack,
//     lVScroll, lHScroll, nMenuInfo, <unused>, oWnd, lPixel)
Value mNew(Frame& f) {
    const Value& s = self(f);
    bool pixel = boolOr(f, 17, false);
    setRectData(s, scaledCoord(f.arg(1), kTextRowPixels, pixel), scaledCoord(f.arg(2), kTextColumnPixels, pixel),
                scaledCoord(f.arg(3), kTextRowPixels, pixel), scaledCoord(f.arg(4), kTextColumnPixels, pixel));
    Value menu = f.arg(7);
    int64_t menuInfo = 2;
    if (f.arg(14).isNumber()) {
        menuInfo = f.arg(14).asInt64();
    } else if (!menu.isNil()) {
        int window = menuPromptPosition(menu, L"&Window");
        menuInfo = window ? window : std::max(1, menuItemCount(menu) - 1);
    }
    setData(s, WindowData::nStyle, valueOr(f, 6, num(kMdiFrameStyle)));
    setData(s, WindowData::cCaption, f.arg(5).isString() ? f.arg(5) : Value::string(""));
    setData(s, WindowData::nId, num(0));
    setData(s, WindowData::oIcon, f.arg(9));
    setData(s, WindowData::oWnd, f.arg(16));
    if (menu.isNil()) menu = defaultFrameMenu();
    setData(s, WindowData::oMenu, menu);
    setData(s, MdiFrameData::nMenuInfo, num(menuInfo));
    setData(s, WindowData::lVisible, Value::logical(true));
    setData(s, WindowData::aControls, Value::array());
    setData(s, WindowData::nLastKey, num(0));
    setData(s, WindowData::lValidating, Value::logical(false));
    Value fore = valueOr(f, 10, num(GetSysColor(COLOR_WINDOWTEXT)));
    Value back = valueOr(f, 11, num(GetSysColor(COLOR_APPWORKSPACE)));
    setData(s, WindowData::nClrPane, back);
    sel::Register(s);
    sel::Create(s);
    if (!windowOf(s)) return s;
    setData(s, WindowData::nOldProc, handleValue(&keptClientFrameProc));
    sel::SetColor(s, {fore, back, f.arg(8)});
    Value c = tmdiclient::make({s, num(menuInfo), num(1), Value(), Value::logical(boolOr(f, 12, false)),
                               Value::logical(boolOr(f, 13, false))});
    sel::SetColor(c, {fore, back});
    setData(s, MdiFrameData::oWndClient, c);
    sel::SetMenu(s, {menu, num(menuInfo)});
    if (!getData(s, WindowData::oFont).isObject()) sel::GetFont(s);
    coreState().lastFrame = s;
    defaultWindow() = s;
    return s;
}

// Create(): TWindow's window, with the default marker standing for the system's default
// position and size.
Value mCreate(Frame& f) {
    const Value& s = self(f);
    int64_t top = getData(s, WindowData::nTop).asInt64(), left = getData(s, WindowData::nLeft).asInt64();
    int64_t bottom = getData(s, WindowData::nBottom).asInt64(), right = getData(s, WindowData::nRight).asInt64();
    auto coord = [](int64_t v) { return v == kDefaultCoord ? CW_USEDEFAULT : static_cast<int>(v); };
    int x = coord(left), y = coord(top), w = coord(right), h = coord(bottom);
    if (right != kDefaultCoord && left != kDefaultCoord) w = static_cast<int>(right - left + 1);
    if (bottom != kDefaultCoord && top != kDefaultCoord) h = static_cast<int>(bottom - top + 1);
    if (x == CW_USEDEFAULT) y = 0;
    if (w == CW_USEDEFAULT) h = 0;
    Value parent = getData(s, WindowData::oWnd);
    std::wstring cls = wideFromAnsi(rt::className(s)), caption = wideFromAnsi(getData(s, WindowData::cCaption).str());
    HWND hWnd = CreateWindowExW(0, cls.c_str(), caption.c_str(), static_cast<DWORD>(getData(s, WindowData::nStyle).asInt64()),
                                x, y, w, h, parent.isObject() ? windowOf(parent) : nullptr, nullptr, programInstance(),
                                nullptr);
    setData(s, WindowData::hWnd, handleValue(hWnd));
    if (!hWnd) return windowCreateError(s);
    sel::Link(s);
    return Value();
}

// SetMenu(oMenu, nMenuInfo): the first menu is the frame's own; later ones (a child's, or the
// own one put back) go through the client, which moves the window list into them.
Value mSetMenu(Frame& f) {
    const Value& s = self(f);
    Value menu = f.arg(1);
    if (f.arg(2).isNumber()) setData(s, MdiFrameData::nMenuInfo, f.arg(2));
    int64_t n = getData(s, MdiFrameData::nMenuInfo).asInt64();
    if (getData(s, MdiFrameData::oMenuStart).isNil()) {
        setData(s, MdiFrameData::oMenuStart, menu);
        attachMenuBar(s, menu);
        return Value();
    }
    setData(s, WindowData::oMenu, menu);
    sendIf(menu, sel::assign_oWnd, {s});
    sel::SetMenu(client(f), {menu, num(n > 0 ? n : menuItemCount(menu) + 1 + n)});
    return Value();
}

HWND barOf(const Value& s, WindowData first, WindowData second) {
    Value v = getData(s, first);
    return windowOf(v.isObject() ? v : getData(s, second));
}

// ReSize: the client fills the frame between the docked bars; the answer 0 keeps the frame
// procedure from sizing the client itself.
Value mReSize(Frame& f) {
    const Value& s = self(f);
    if (HWND c = windowOf(client(f)))
        dockClient(c, barOf(s, WindowData::oBar, WindowData::oTop), barOf(s, WindowData::oMsgBar, WindowData::oBottom),
                   windowOf(getData(s, WindowData::oLeft)), windowOf(getData(s, WindowData::oRight)), true, 0);
    sel::ReSize.sendSuper(s, f.methodClass, allArgs(f));
    return num(0);
}

// Command(nWParam, nLParam): the window list's commands (below 100, not from a tool bar) go on
// to the frame procedure, which activates the chosen child.
Value mCommand(Frame& f) {
    const Value& s = self(f);
    int64_t id = loWord(static_cast<int64_t>(f.arg(1).asHandle()));
    HWND from = toHwnd(f.arg(2));
    wchar_t cls[32] = {};
    if (from) GetClassNameW(from, cls, 32);
    bool toolbar = std::wstring_view(cls) == L"ToolbarWindow32";
    if (id < 100 && !toolbar) return Value();
    Value r = sel::Command.sendSuper(s, f.methodClass, allArgs(f));
    return toolbar ? num(0) : r;
}

// End(): the frame closes only when every child agreed to close, the last one asked first.
Value mEnd(Frame& f) {
    const Value& s = self(f);
    if (!sel::lValid(s).asLogical()) return Value::logical(false);
    if (!sel::lCloseAll(client(f)).asLogical()) return Value::logical(false);
    PostMessageW(windowOf(s), WM_CLOSE, 0, 0);
    return Value::logical(true);
}

// GotFocus: the frame's block; the frame procedure then hands the focus to the active child.
Value mGotFocus(Frame& f) {
    evalIfBlock(self(f), WindowData::bGotFocus, {self(f)});
    return Value();
}

Value mOpen(Frame& f) { return evalIfBlock(self(f), MdiFrameData::bOnOpen, {self(f)}); }

// The messages the frame hands to its client as they came.
template <const rt::Selector& Message>
Value toClient(Frame& f) {
    Value c = client(f);
    return Message.answeredBy(c) ? Message.send(c, allArgs(f)) : Value();
}

// The edit commands go to the active child when there is one.
template <const rt::Selector& Message>
Value toActive(Frame& f) {
    Value active = getData(self(f), MdiFrameData::oWndActive);
    return active.isObject() ? Message.send(active, allArgs(f)) : Value();
}

const rt::Selector kCascade("Cascade"), kIconizeAll("IconizeAll"), kTile("Tile"), kArrangeIcons("ArrangeIcons"),
    kNextWindow("NextWindow"), kPrevWindow("PrevWindow"), kSelect("Select"), kCopy("Copy"), kCut("Cut"),
    kDelete("Delete"), kFindNext("FindNext"), kPaste("Paste"), kReDo("ReDo"), kUnDo("UnDo"), kFind("Find"),
    kProperties("Properties"), kReplace("Replace"), kSelectAll("SelectAll");

}  // namespace tmdiframe_local
}  // namespace

const int64_t kMdiFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

int64_t scaledCoord(const Value& v, int64_t factor, bool pixel) {
    if (!v.isNumber()) return kDefaultCoord;
    return pixel ? v.asInt64() : v.asInt64() * factor;
}

void registerTMdiFrame() {
    using namespace tmdiframe_local;
    rt::ClassBuilder b("TMdiFrame", {"TWindow"});
    b.dataList<MdiFrameData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("Create", mCreate).method("SetMenu", mSetMenu).method("ReSize", mReSize);
    b.method("Command", mCommand).method("End", mEnd).method("GotFocus", mGotFocus).method("Open", mOpen);
    b.method("ChildNew", toClient<sel::ChildNew>).method("Cascade", toClient<kCascade>);
    b.method("CloseAll", toClient<sel::lCloseAll>).method("IconizeAll", toClient<kIconizeAll>);
    b.method("Tile", toClient<kTile>).method("ArrangeIcons", toClient<kArrangeIcons>);
    b.method("NextWindow", toClient<kNextWindow>).method("PrevWindow", toClient<kPrevWindow>);
    b.method("Select", toClient<kSelect>);
    b.method("Copy", toActive<kCopy>).method("Cut", toActive<kCut>).method("Delete", toActive<kDelete>);
    b.method("FindNext", toActive<kFindNext>).method("Paste", toActive<kPaste>).method("Print", toActive<sel::Print>);
    b.method("ReDo", toActive<kReDo>).method("UnDo", toActive<kUnDo>).method("Find", toActive<kFind>);
    b.method("Properties", toActive<kProperties>).method("Replace", toActive<kReplace>);
    b.method("SelectAll", toActive<kSelectAll>);
    b.build();
}

}  // namespace win
