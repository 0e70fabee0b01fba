// TMdiClient: the system's MDI client window inside the frame, which keeps the children (aWnd,
// in creation order) and moves between them through the MDI messages.
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/prelude.h"
#include "source/base/basestate.h"
#include "source/core/core.h"
#include "source/core/mdi.h"
#include "source/core/messageloop.h"
#include "source/core/tmdiclientdata.h"
#include "source/core/tmdiframedata.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/core/mdimenu.h"
#include "source/winapi/mdi.h"
#include "source/winapi/winfuncs.h"
#include "source/core/tmdiclient.h"
#include "source/base/classmake.h"
#include "source/core/tmdichild.h"

namespace win {

namespace {
namespace tmdiclient_local {

using rt::lib::boolOr;
using rt::lib::intOr;

const Value& self(Frame& f) { return f.self(); }
HWND own(Frame& f) { return windowOf(f.self()); }

rt::ArrayData* children(const Value& client) { return getData(client, MdiClientData::aWnd).arr(); }

LRESULT sendOwn(Frame& f, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(own(f), msg, w, l); }

// New(oFrame, nMenuInfo, nFirstChildId, oBrush, lVScroll, lHScroll)
Value mNew(Frame& f) {
    const Value& s = self(f);
    Value frame = f.arg(1);
    setData(s, WindowData::oWnd, frame);
    setData(s, MdiClientData::aWnd, Value::array());
    setData(s, WindowData::aControls, Value::array());
    setData(s, WindowData::nId, num(1));
    setData(s, WindowData::cCaption, Value::string(""));
    if (f.arg(4).isObject()) setData(s, WindowData::oBrush, f.arg(4));
    int64_t style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES;
    if (boolOr(f, 5, false)) style |= WS_VSCROLL;
    if (boolOr(f, 6, false)) style |= WS_HSCROLL;
    setData(s, WindowData::nStyle, num(style));
    HMENU windowMenu = GetSubMenu(menuHandleOf(getData(frame, WindowData::oMenu)), static_cast<int>(intOr(f, 2, 1) - 1));
    CLIENTCREATESTRUCT ccs = clientCreateRecord(windowMenu, static_cast<UINT>(intOr(f, 3, 1)));
    HWND h = CreateWindowExW(0, L"MDICLIENT", L"", static_cast<DWORD>(style), 0, 0, 0, 0, windowOf(frame),
                             reinterpret_cast<HMENU>(1), programInstance(), &ccs);
    setData(s, WindowData::hWnd, handleValue(h));
    if (!h) return windowCreateError(s);
    sel::Link(s);
    sel::GetFont(s);
    return s;
}

// Add(oChild)
Value mAdd(Frame& f) {
    if (rt::ArrayData* a = children(self(f))) a->items.push_back(f.arg(1));
    return Value();
}

// The object of the active child, nil when none is ours.
Value activeChild(const Value& client) {
    HWND active = reinterpret_cast<HWND>(SendMessageW(windowOf(client), WM_MDIGETACTIVE, 0, 0));
    if (rt::ArrayData* a = children(client); a && active)
        for (const Value& c : a->items)
            if (windowOf(c) == active) return c;
    return Value();
}

Value mGetActive(Frame& f) { return activeChild(self(f)); }

Value mTile(Frame& f) { return num(sendOwn(f, WM_MDITILE, boolOr(f, 1, false) ? 1 : 0)); }
Value mCascade(Frame& f) { return num(sendOwn(f, WM_MDICASCADE)); }
Value mArrangeIcons(Frame& f) { return num(sendOwn(f, WM_MDIICONARRANGE)); }
Value mNextWindow(Frame& f) { return num(sendOwn(f, WM_MDINEXT, 0, 1)); }
Value mPrevWindow(Frame& f) { return num(sendOwn(f, WM_MDINEXT, 0, 0)); }

WPARAM childHandle(Frame& f) { return reinterpret_cast<WPARAM>(windowOf(f.arg(1))); }

Value mChildNext(Frame& f) { return num(sendOwn(f, WM_MDINEXT, childHandle(f), boolOr(f, 2, false) ? 1 : 0)); }
Value mChildActivate(Frame& f) { return num(sendOwn(f, WM_MDIACTIVATE, childHandle(f))); }
Value mChildMaximize(Frame& f) { return num(sendOwn(f, WM_MDIMAXIMIZE, childHandle(f))); }
Value mChildRestore(Frame& f) { return num(sendOwn(f, WM_MDIRESTORE, childHandle(f))); }

// ChildClose(oChild): a child of ours is destroyed and forgotten.
Value mChildClose(Frame& f) {
    const Value& s = self(f);
    rt::ArrayData* a = children(s);
    if (!a) return Value();
    for (auto it = a->items.begin(); it != a->items.end(); ++it) {
        if (!it->identical(f.arg(1))) continue;
        Value child = *it;
        a->items.erase(it);
        if (HWND h = windowOf(child)) sendOwn(f, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h));
        BaseState& st = baseState();
        st.defaultWindow = Value();
        Value frame = mdiFrameObject(s);
        if (getData(frame, MdiFrameData::oWndActive).identical(child)) setData(frame, MdiFrameData::oWndActive, Value());
        break;
    }
    return Value();
}

// lCloseAll(): the children close from the last one on while each agrees; true when none is left.
Value mLCloseAll(Frame& f) {
    const Value& s = self(f);
    for (rt::ArrayData* a = children(s); a && !a->items.empty(); a = children(s)) {
        size_t before = a->items.size();
        Value last = a->items.back();   // End takes it out of the list
        if (!sel::End(last).asLogical()) break;
        if (!sysRefresh()) break;
        if ((a = children(s)) && a->items.size() >= before) break;   // an End that closed nothing
    }
    rt::ArrayData* a = children(s);
    return Value::logical(!a || a->items.empty());
}

Value mIconizeAll(Frame& f) {
    if (rt::ArrayData* a = children(self(f))) {
        std::vector<Value> list = a->items;
        for (const Value& c : list)
            if (HWND h = windowOf(c)) SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
    return Value();
}

// Select(n): child n (1-based) activated when it exists.
Value mSelect(Frame& f) {
    int64_t n = intOr(f, 1, 0);
    rt::ArrayData* a = children(self(f));
    HWND h = a && n >= 1 && n <= static_cast<int64_t>(a->size()) ? windowOf(a->items[static_cast<size_t>(n - 1)]) : nullptr;
    sendOwn(f, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h));
    return Value();
}

// ChildNew(nTop, nLeft, nBottom, nRight, cTitle, nStyle): a child in the frame, shown and focused.
Value mChildNew(Frame& f) {
    Value args[] = {f.arg(1), f.arg(2), f.arg(3), f.arg(4), f.arg(5), f.arg(6), Value(), mdiFrameObject(self(f))};
    Value child = tmdichild::make(args);
    sel::Activate(child);
    if (HWND h = windowOf(child)) SetFocus(h);
    return child;
}

// SetMenu(oMenu, n): the menu in the frame with its submenu n as the window list.
Value mSetMenu(Frame& f) {
    const Value& menu = f.arg(1);
    HMENU h = menuHandleOf(menu);
    int n = static_cast<int>(intOr(f, 2, menuItemCount(menu)));
    sendOwn(f, WM_MDISETMENU, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(GetSubMenu(h, n - 1)));
    activateMenuAccelerators(menu);
    if (HWND frame = windowOf(mdiFrameObject(self(f)))) DrawMenuBar(frame);
    return Value();
}

// KeyDown: Ctrl+F4 closes the active child, Ctrl+F6 moves on, Enter restores it.
Value mKeyDown(Frame& f) {
    Value active = activeChild(self(f));
    HWND h = windowOf(active);
    int64_t key = f.arg(1).asInt64();
    if (mdiControlKey(h, key)) return num(0);
    if (key == VK_RETURN && h) {
        SendMessageW(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        return num(0);
    }
    return sel::KeyDown.sendSuper(self(f), f.methodClass, allArgs(f));
}

// MouseMove: the frame's message bar back to its default text first.
Value mMouseMove(Frame& f) {
    sendIf(getData(mdiFrameObject(self(f)), WindowData::oMsgBar), sel::SetMsg);
    return sel::MouseMove.sendSuper(self(f), f.methodClass, allArgs(f));
}

// GotFocus: the block alone; the client's own procedure hands the focus on to the active child.
Value mGotFocus(Frame& f) {
    evalIfBlock(self(f), WindowData::bGotFocus);
    return Value();
}

Value mDisplay(Frame& f) {
    sel::BeginPaint(self(f));
    sel::Paint(self(f));
    sel::EndPaint(self(f));
    return num(0);
}

}  // namespace tmdiclient_local
}  // namespace

void registerTMdiClient() {
    using namespace tmdiclient_local;
    rt::ClassBuilder b("TMdiClient", {"TWindow"});
    b.dataList<MdiClientData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("Add", mAdd).method("GetActive", mGetActive).method("Tile", mTile);
    b.method("Cascade", mCascade).method("ArrangeIcons", mArrangeIcons).method("NextWindow", mNextWindow);
    b.method("PrevWindow", mPrevWindow).method("ChildNext", mChildNext).method("ChildActivate", mChildActivate);
    b.method("ChildMaximize", mChildMaximize).method("ChildRestore", mChildRestore).method("ChildClose", mChildClose);
    b.method("lCloseAll", mLCloseAll).method("IconizeAll", mIconizeAll).method("Select", mSelect);
    b.method("ChildNew", mChildNew).method("SetMenu", mSetMenu).method("KeyDown", mKeyDown);
    b.method("MouseMove", mMouseMove).method("GotFocus", mGotFocus).method("Display", mDisplay);
    b.method("ReSize", nothing);
    b.build();
}

rt::Value tmdiclient::make(NewArgs newArgs) { return newObjectOf("TMdiClient", newArgs); }

}  // namespace win
