// TMsgBar: the status bar at the bottom of a window: the current message or the default one
// and a row of right-aligned panels (tmsgitem.cpp), the built-in ones (clock, date, keyboard
// toggles) refreshed by one 400-ms timer. A double click switches the diagnostic title, which
// shows the memory figures and the running time in the parent's title; the parent's real title
// is saved once and put back when the mode ends or the bar goes. Painting is in
// tmsgbar_paint.cpp.
#include <windows.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/compat.h"
#include "runtime/lib/process.h"
#include "source/bars/tmsgbar.h"
#include "source/bars/tmsgbardata.h"
#include "source/bars/tmsgitemdata.h"
#include "source/bars/msgbarfuncs.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/docking.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/core/ttimer.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/classmake.h"
#include "source/bars/tmsgitem.h"
#include "source/graphics/textmeasure.h"

namespace win {

namespace {
namespace tmsgbar_local {

constexpr int kTimerMs = 400;
constexpr int kVkNumLock = 144, kVkCapital = 20, kVkInsert = 45;

const rt::Selector kDefault("Default"), kRefresh("Refresh"), kCheckTimer("CheckTimer"), kTimerEval("TimerEval"),
    kIsOver("IsOver"), kSetText("SetText"), kKeybOn("KeybOn"), kDateOn("DateOn"), kClockOn("ClockOn"),
    kShowToolTip("ShowToolTip");

using rt::lib::call;

rt::ArrayData* items(const Value& s) {
    if (!getData(s, MsgBarData::aItem).isArray()) setData(s, MsgBarData::aItem, Value::array());
    return getData(s, MsgBarData::aItem).arr();
}

// A block run with the bar found again through its window, so the block holds no reference to
// the bar (the bar holds the timer that holds the block).
template <class Body>
Value barBlock(const Value& s, Body body) {
    HWND h = windowOf(s);
    return rt::nativeBlock([h, body](Frame& f) {
        Value bar = objectFromHwnd(h);
        return bar.isObject() ? body(bar, f) : Value();
    });
}

// A timed panel at the right end, as wide as its label in the bar + 12.
Value timedPanel(const Value& s, const std::string& label, Value bMsg, Value bAction) {
    Value item = tmsgitem::make({s, Value::string(label), num(barTextWidth(s, label) + 12)});
    setData(item, MsgItemData::bMsg, bMsg);
    setData(item, MsgItemData::bAction, bAction);
    setData(item, MsgItemData::lTimer, flag(true));
    items(s)->items.push_back(item);
    return item;
}

Value openDateTimeApplet() {
    return rt::nativeBlock([](Frame&) { return num(rt::process::startCommand("Control date/time")); });
}

// New(oWnd, cMsg, lCentered, lClock, lDate, lKbd, nClrFore, nClrBack, oFont, lInset, l2007)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const Value& parent = f.arg(1);
    HWND hParent = windowOf(parent);
    setData(s, WindowData::nClrPane, rt::lib::valueOr(f, 8, num(GetSysColor(COLOR_BTNFACE))));
    setData(s, WindowData::nClrText, rt::lib::valueOr(f, 7, num(0)));
    setData(s, WindowData::oWnd, parent);
    Value msg = Value::string(rt::lib::textOr(f, 2));
    setData(s, WindowData::cMsg, msg);
    setData(s, MsgBarData::cMsgDef, msg);
    setData(s, MsgBarData::lCentered, flag(f.arg(3).asLogical()));
    setData(s, WindowData::oFont, f.arg(9));
    setData(s, MsgBarData::lInset, flag(rt::lib::boolOr(f, 10, true)));
    setData(s, MsgBarData::l2007, flag(f.arg(11).asLogical()));
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_BORDER));
    const int64_t height = int64_t{screenTextHeight(hParent)} + 8;
    setData(s, MsgBarData::nHeight, num(height));
    RECT c{};
    GetClientRect(hParent, &c);
    setRectData(s, c.bottom - height, -1, c.bottom, c.right + 1);
    setData(s, WindowData::lValidating, flag(false));
    setData(s, MsgBarData::aItem, Value::array());
    setData(s, MsgBarData::lInfoRes, flag(true));
    setData(s, MsgBarData::lPainting, flag(false));
    setData(s, MsgBarData::lPaint3L, flag(true));
    sel::Register(s);
    sel::Create(s);
    kDefault(s);
    if (f.arg(6).asLogical()) kKeybOn(s);
    if (f.arg(5).asLogical()) kDateOn(s);
    if (f.arg(4).asLogical()) kClockOn(s);
    setData(parent, WindowData::oMsgBar, s);
    return s;
}

// Default(): the font given, else the system face at height -8. SetFont gives the bar its own
// count of the font; TFont:New counted a made one already, so that count is given back first.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    Value font = getData(s, WindowData::oFont);
    if (!font.isObject()) {
        font = font::make({call("GETSYSFONT"), num(0), num(-8)});
        setData(font, FontData::nCount, num(getData(font, FontData::nCount).asInt64() - 1));
    }
    setData(s, WindowData::oFont, Value());
    sel::SetFont(s, {font});
    sel::SetColor(s, {getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane)});
    return Value();
}

Value mAddItem(Frame& f) {
    items(f.self())->items.push_back(f.arg(1));
    return kRefresh(f.self());
}

void removeItem(const Value& s, const Value& item) {
    std::erase_if(items(s)->items, [&](const Value& v) { return v.identical(item); });
}

Value mDelItem(Frame& f) {
    removeItem(f.self(), f.arg(1));
    return kRefresh(f.self());
}

// InsItem(oItem, nPos): at nPos (past the end: appended); nothing without a position.
Value mInsItem(Frame& f) {
    if (!f.arg(2).isNumber() || f.arg(2).asInt64() < 1) return Value();
    auto& v = items(f.self())->items;
    size_t at = std::min<size_t>(static_cast<size_t>(f.arg(2).asInt64() - 1), v.size());
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), f.arg(1));
    return kRefresh(f.self());
}

// Adjust(): to the bottom of the parent's client area, as wide as it.
Value mAdjust(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s), parent = GetParent(h);
    RECT c{};
    GetClientRect(parent, &c);
    const int height = static_cast<int>(getData(s, MsgBarData::nHeight).asInt64());
    moveChildUnlessPlaced(h, c.left - 1, c.bottom - height, c.right - c.left + 1, height);
    sel::CoorsUpdate(s);
    return Value();
}

Value mCheckTimer(Frame& f) {
    const Value& s = f.self();
    if (getData(s, MsgBarData::oTimer).isObject()) return Value();
    Value eval = barBlock(s, [](const Value& bar, Frame&) { return kTimerEval(bar); });
    Value timer = timer::make({num(kTimerMs), eval, s});
    setData(s, MsgBarData::oTimer, timer);
    sel::Activate(timer);
    return Value();
}

Value mClockOn(Frame& f) {
    const Value& s = f.self();
    if (getData(s, MsgBarData::oClock).isObject()) return Value();
    Value now = rt::nativeBlock([](Frame&) { return Value::string(rt::lib::timeNow()); });
    setData(s, MsgBarData::oClock, timedPanel(s, rt::lib::timeNow(), now, openDateTimeApplet()));
    kCheckTimer(s);
    return kRefresh(s);
}

Value mDateOn(Frame& f) {
    const Value& s = f.self();
    if (getData(s, MsgBarData::oDate).isObject()) return Value();
    Value today = rt::nativeBlock([](Frame&) { return Value::string(rt::dateText(rt::lib::today())); });
    setData(s, MsgBarData::oDate, timedPanel(s, rt::dateText(rt::lib::today()), today, openDateTimeApplet()));
    kCheckTimer(s);
    return kRefresh(s);
}

struct ToggleKey {
    MsgBarData slot;
    int vk;
    const char* label;
};
constexpr ToggleKey kToggleKeys[] = {
    {MsgBarData::oKeyNum, kVkNumLock, "Num"}, {MsgBarData::oKeyCaps, kVkCapital, "Caps"}, {MsgBarData::oKeyIns, kVkInsert, "Ins"}};

bool keyToggled(int vk) { return GetKeyState(vk) != 0; }

// A keyboard panel: active while its key is toggled; a click flips the key.
Value keyPanel(const Value& s, const ToggleKey& key) {
    int vk = key.vk;
    Value item = timedPanel(s, key.label, Value(), Value());
    setData(item, MsgItemData::nClrDisabled, num(GetSysColor(COLOR_BTNSHADOW)));
    setData(item, MsgItemData::lActive, flag(keyToggled(vk)));
    HWND h = windowOf(s);
    const MsgBarData slot = key.slot;
    // The panel is found again through the bar's slot, so its blocks hold no reference to it.
    auto panel = [h, slot]() {
        Value bar = objectFromHwnd(h);
        return bar.isObject() ? getData(bar, slot) : Value();
    };
    std::string label = key.label;
    setData(item, MsgItemData::bMsg, rt::nativeBlock([panel, vk, label](Frame&) {
                setData(panel(), MsgItemData::lActive, flag(keyToggled(vk)));
                return Value::string(label);
            }));
    setData(item, MsgItemData::bAction, rt::nativeBlock([panel, vk](Frame&) {
                toggleKey(vk);
                return kRefresh.sendIf(panel());
            }));
    return item;
}

Value mKeybOn(Frame& f) {
    const Value& s = f.self();
    if (getData(s, MsgBarData::oKeyNum).isObject()) return Value();
    for (const ToggleKey& key : kToggleKeys) setData(s, key.slot, keyPanel(s, key));
    kCheckTimer(s);
    return kRefresh(s);
}

// The off methods take their panels out and clear their data; the timer keeps running.
Value panelsOff(Frame& f, std::initializer_list<MsgBarData> slots) {
    const Value& s = f.self();
    for (MsgBarData slot : slots) {
        removeItem(s, getData(s, slot));
        setData(s, slot, Value());
    }
    return kRefresh(s);
}
Value mClockOff(Frame& f) { return panelsOff(f, {MsgBarData::oClock}); }
Value mDateOff(Frame& f) { return panelsOff(f, {MsgBarData::oDate}); }
Value mKeybOff(Frame& f) { return panelsOff(f, {MsgBarData::oKeyNum, MsgBarData::oKeyCaps, MsgBarData::oKeyIns}); }

Value figure(const char* fn) {
    return Value::string(rt::lib::trimmed(rt::picture::transform(call(fn), "999,999,999,999")));
}

// TimerEval(): the timed panels refreshed; the diagnostic title, or the real one put back.
Value mTimerEval(Frame& f) {
    const Value& s = f.self();
    for (const Value& item : panelsOf(s))
        if (getData(item, MsgItemData::lTimer).asLogical()) kRefresh(item);
    const Value parent = getData(s, WindowData::oWnd);
    if (getData(s, MsgBarData::lCheckRes).asLogical()) {
        std::string title = "(32 bits) MemUsed: " + figure("MEMUSED").str() + " MemMax: " + figure("MEMMAX").str() +
                            " Resources: " + rt::lib::trimmed(rt::lib::strText(num(rt::freeSystemResources(1)), -1, -1)) +
                            "%" + " Running time: " + timeFromStart();
        kSetText(parent, {Value::string(title)});
    } else if (getData(s, WindowData::Cargo).isString()) {
        kSetText(parent, {getData(s, WindowData::Cargo)});
        setData(s, WindowData::Cargo, Value());
    }
    return Value();
}

// LDblClick: switches the diagnostic title. The real title is saved only when none is kept
// yet, so a second double click before the next tick keeps it.
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    bool on = getData(s, MsgBarData::lCheckRes).asLogical();
    if (getData(s, MsgBarData::lInfoRes).asLogical() || on) {
        if (!on && !getData(s, WindowData::Cargo).isString())
            setData(s, WindowData::Cargo, Value::string(windowText(windowOf(getData(s, WindowData::oWnd)))));
        setData(s, MsgBarData::lCheckRes, flag(!on));
    }
    return sel::LDblClick.sendSuper(s, f.methodClass, allArgs(f));
}

// The first panel under the point (0 for none), counted from 1; with lAction only panels that
// have a click block.
size_t panelAt(const Value& s, const Value& row, const Value& col, bool withAction) {
    std::vector<Value> panels = panelsOf(s);
    for (size_t i = 0; i < panels.size(); ++i)
        if ((!withAction || isBlockData(panels[i], MsgItemData::bAction)) && kIsOver(panels[i], {row, col}).asLogical())
            return i + 1;
    return 0;
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    size_t over = panelAt(s, f.arg(1), f.arg(2), true);
    if (over) {
        showHandCursor();
        if (static_cast<int64_t>(over) != getData(s, MsgBarData::nItem).asInt64()) {
            setData(s, MsgBarData::nItem, num(static_cast<int64_t>(over)));
            sel::DestroyToolTip(s);
        }
        sel::CheckToolTip(s);
        return Value();
    }
    sel::DestroyToolTip(s);
    setData(s, MsgBarData::nItem, num(0));
    return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
}

Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (size_t over = panelAt(s, f.arg(1), f.arg(2), false)) sel::Click(panelsOf(s)[over - 1], {f.arg(1), f.arg(2)});
    return Value();
}

// ShowToolTip(): the tip of the panel under the mouse.
Value mShowToolTip(Frame& f) {
    const Value& s = f.self();
    std::vector<Value> panels = panelsOf(s);
    int64_t n = getData(s, MsgBarData::nItem).asInt64();
    if (n < 1 || n > static_cast<int64_t>(panels.size())) return Value();
    Value tip = getData(panels[n - 1], MsgItemData::cToolTip);
    if (tip.deref().isBlock()) tip = rt::runtime().evalBlock(tip, {});
    if (!tip.isString() || tip.str().empty()) return Value();
    setData(s, WindowData::cToolTip, tip);
    return kShowToolTip.sendSuper(s, f.methodClass, {});
}

// Destroy(): the panels' pictures and saved backgrounds, the timer, and a real title still
// kept by the diagnostic mode put back.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    for (const Value& item : panelsOf(s))
        for (MsgItemData d : {MsgItemData::hBitmap1, MsgItemData::hBitmap2, MsgItemData::hBack}) {
            if (getData(item, d).asInt64()) deleteGdiObject(getData(item, d));
            setData(item, d, num(0));
        }
    sendIf(getData(s, MsgBarData::oTimer), sel::End);
    setData(s, MsgBarData::oTimer, Value());
    const Value parent = getData(s, WindowData::oWnd);
    if (getData(s, WindowData::Cargo).isString()) {
        if (HWND p = windowOf(parent); p && IsWindow(p)) kSetText(parent, {getData(s, WindowData::Cargo)});
        setData(s, WindowData::Cargo, Value());
    }
    setData(s, MsgBarData::lCheckRes, flag(false));
    if (getData(parent, WindowData::oMsgBar).identical(s)) setData(parent, WindowData::oMsgBar, Value());
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

Value mEraseBkGnd(Frame&) { return num(1); }
Value mGetItem(Frame& f) { return num(static_cast<int64_t>(items(f.self())->size())); }
Value mHeight(Frame& f) { return getData(f.self(), MsgBarData::nHeight); }

}  // namespace tmsgbar_local
}  // namespace

std::vector<Value> panelsOf(const Value& bar) {
    const rt::ArrayData* a = getData(bar, MsgBarData::aItem).arr();
    return a ? a->items : std::vector<Value>();
}

void registerTMsgBar() {
    using namespace tmsgbar_local;
    rt::ClassBuilder b("TMsgBar", {"TWindow"});
    b.dataList<MsgBarData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("AddItem", mAddItem).method("DelItem", mDelItem).method("InsItem", mInsItem);
    b.method("Adjust", mAdjust).method("CheckTimer", mCheckTimer).method("ClockOn", mClockOn).method("ClockOff", mClockOff);
    b.method("DateOn", mDateOn).method("DateOff", mDateOff).method("KeybOn", mKeybOn).method("KeybOff", mKeybOff);
    b.method("Default", mDefault).method("Destroy", mDestroy).method("EraseBkGnd", mEraseBkGnd);
    b.method("GetItem", mGetItem).method("Height", mHeight).method("LDblClick", mLDblClick);
    b.method("MouseMove", mMouseMove).method("LButtonDown", mLButtonDown).method("ShowMsgBar", nothing);
    b.method("ShowToolTip", mShowToolTip).method("TimerEval", mTimerEval);
    addMsgBarPaintMethods(b);
    b.build();
}

rt::Value tmsgbar::make(NewArgs newArgs) { return newObjectOf("TMsgBar", newArgs); }

}  // namespace win
