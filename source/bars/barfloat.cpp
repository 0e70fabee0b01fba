// The floating tool window of the tool bars (barfloat.h).
//
// The tool window is a plain TWindow linked in the window table. Its procedure under the
// library's (the object's nOldProc) is floatProc, which keeps the window's FloatState in a
// window property: the bar's handle, the side it left, its kind's rules. floatProc docks the
// bar back on a close message and frees the state with the window (WM_NCDESTROY); once the
// window is unlinked it is the window's procedure, so it still sees that last message.
#include "source/bars/barfloat.h"

#include <span>
#include <string>
#include <vector>

#include "source/bars/popupchoice.h"
#include "source/base/dispatch.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/base/basestate.h"
#include "source/core/tmdiframedata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/menus/tmenu.h"
#include "source/core/twindow.h"

namespace win {

namespace {
namespace barfloat_local {

const rt::Selector kToolWindow("ToolWindow"), kFloatClick("FloatClick"), kBtnAdjust("BtnAdjust"),
    kGoTop("GoTop"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoDown("GoDown");

constexpr wchar_t kStateProp[] = L"NominaBarFloat";
// The system menu's sides, in its order.
constexpr std::array<int, 4> kSysMenuSides = {kSideTop, kSideBottom, kSideLeft, kSideRight};

const char* sideLabel(int side) {
    static const char* const kLabels[] = {"&Top", "&Left", "&Right", "&Bottom"};
    return kLabels[side - 1];
}

const rt::Selector& goMethod(int side) {
    static const rt::Selector* const kGo[] = {&kGoTop, &kGoLeft, &kGoRight, &kGoDown};
    return *kGo[side - 1];
}

bool isSide(int side) { return side >= kSideTop && side <= kSideBottom; }

struct FloatState {
    HWND bar;
    int formerSide;
    const FloatRules* rules;
    WNDPROC next;           // the tool window's procedure under floatProc
    bool leaving = false;   // the bar is docking back: the window only has to go
};

FloatState* stateOf(HWND tool) { return tool ? static_cast<FloatState*>(GetPropW(tool, kStateProp)) : nullptr; }

std::vector<Value> buttonsOf(const Value& bar) {
    const rt::ArrayData* a = getData(bar, WindowData::aControls).arr();
    return a ? a->items : std::vector<Value>();
}

Value parentOf(const Value& bar) { return getData(bar, WindowData::oWnd); }

// The parent lays out its client area again, with its present size.
void resizeParent(const Value& parent) {
    HWND p = windowOf(parent);
    if (!p) return;
    RECT c{};
    GetClientRect(p, &c);
    const int type = IsIconic(p) ? SIZE_MINIMIZED : IsZoomed(p) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    sel::ReSize(parent, {num(type), num(c.right), num(c.bottom)});
}

void refreshMdiClient(const Value& parent) {
    if (rt::isKindOf(parent, "TMDIFRAME")) sendIf(getData(parent, MdiFrameData::oWndClient), sel::Refresh);
}

// The buttons back into the bar, the tool window ended, the bar shown and docked at `side`.
void dockBack(const Value& bar, HWND tool, int side) {
    FloatState* st = stateOf(tool);
    if (!st || st->leaving || st->bar != windowOf(bar)) return;
    st->leaving = true;
    HWND hBar = windowOf(bar);
    ShowWindow(tool, SW_HIDE);
    for (const Value& b : buttonsOf(bar))
        if (HWND h = windowOf(b); h && GetParent(h) == tool) SetParent(h, hBar);
    DestroyWindow(tool);   // at once: no hidden window is left waiting for a close message
    ShowWindow(hBar, SW_SHOW);
    setData(bar, WindowData::lVisible, flag(true));
    goMethod(side)(bar);
}

// The side a closed tool window docks the bar to: the one it left while free, else the first
// free one, else the one it left (the top for a bar that had none).
int sideOnClose(const Value& bar, const FloatState& st) {
    if (isSide(st.formerSide) && st.rules->sideFree(bar, st.formerSide)) return st.formerSide;
    for (int side : kSysMenuSides)
        if (st.rules->sideFree(bar, side)) return side;
    return isSide(st.formerSide) ? st.formerSide : kSideTop;
}

LRESULT CALLBACK floatProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    FloatState* st = stateOf(h);
    if (!st) return DefWindowProcW(h, msg, w, l);
    WNDPROC next = st->next;
    if (msg == WM_CLOSE && !st->leaving) {
        Value bar = objectFromHwnd(st->bar);
        if (bar.isObject()) {
            guarded([&] {
                dockBack(bar, h, sideOnClose(bar, *st));
                return Value();
            });
            return 0;
        }
    }
    if (msg == WM_NCDESTROY) {
        RemovePropW(h, kStateProp);
        delete st;
    }
    return CallWindowProcW(next, h, msg, w, l);
}

// A TWindow without title nor border, with a caption and a system menu, no minimise or maximise
// box, text colour 0 on the button face, owned by `owner`'s window (as a pop-up: a child would
// be clipped to the parent). The default window stays what it was: the tool window is no place
// for the controls made later.
Value newToolWindow(const Value& owner) {
    BaseState& ws = baseState();
    Value keepDefault = ws.defaultWindow;
    std::vector<Value> args(21);
    args[4] = Value::string("");
    args[12] = num(0);
    args[13] = num(GetSysColor(COLOR_BTNFACE));
    args[15] = Value::string("NONE");
    args[16] = flag(true);
    args[17] = flag(true);
    args[18] = flag(false);
    args[19] = flag(false);
    args[20] = flag(true);
    Value tool = window::make(args);
    ws.defaultWindow = keepDefault;
    if (HWND h = windowOf(tool))
        SetWindowLongPtrW(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(GetAncestor(windowOf(owner), GA_ROOT)));
    kToolWindow(tool);
    return tool;
}

// The system menu (MENUBEGIN with lSystem): the sides, each enabled while free (on opening it
// too), each docking the bar there.
void buildSystemMenu(const Value& tool, const Value& bar, const FloatRules& rules) {
    const HWND hBar = windowOf(bar), hTool = windowOf(tool);
    menuBegin(std::vector<Value>{flag(false), flag(true), tool});
    if (rules.sysMenuSeparator) menuAddItem({});
    for (int side : kSysMenuSides) {
        std::vector<Value> a(14);
        a[0] = Value::string(sideLabel(side));
        a[2] = flag(false);
        a[3] = flag(rules.sideFree(bar, side));
        a[4] = rt::nativeBlock([hBar, hTool, side](Frame&) {
            Value b = objectFromHwnd(hBar);
            if (b.isObject()) dockBack(b, hTool, side);
            return Value();
        });
        a[13] = rt::nativeBlock([hBar, rulesAt = &rules, side](Frame&) {
            Value b = objectFromHwnd(hBar);
            return flag(b.isObject() && rulesAt->sideFree(b, side));
        });
        menuAddItem(a);
    }
    menuEnd();
}

// The tool window of the bar: the thread's window carrying its state. Null when none.
struct ToolSearch {
    HWND bar, found;
};

BOOL CALLBACK matchToolWindow(HWND h, LPARAM p) {
    auto* search = reinterpret_cast<ToolSearch*>(p);
    const FloatState* st = stateOf(h);
    if (!st || st->bar != search->bar || st->leaving) return TRUE;
    search->found = h;
    return FALSE;
}

HWND toolWindowOf(HWND bar) {
    ToolSearch search{bar, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), matchToolWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace barfloat_local
}  // namespace

Value floatBar(const Value& bar, int formerSide, SIZE size, const FloatRules& rules) {
    using namespace barfloat_local;
    const Value parent = parentOf(bar);
    HWND hBar = windowOf(bar);
    if (!hBar || !windowOf(parent)) return Value();
    const Value client = rt::isKindOf(parent, "TMDIFRAME") ? getData(parent, MdiFrameData::oWndClient) : Value();
    Value tool = newToolWindow(windowOf(client) ? client : parent);
    HWND hTool = windowOf(tool);
    if (!hTool) return Value();
    auto* st = new FloatState{hBar, formerSide, &rules,
                              reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(getData(tool, WindowData::nOldProc).asHandle()))};
    if (!st->next) st->next = DefWindowProcW;
    SetPropW(hTool, kStateProp, st);
    setData(tool, WindowData::nOldProc, Value::handle(reinterpret_cast<uintptr_t>(&floatProc)));
    buildSystemMenu(tool, bar, rules);
    for (const Value& b : buttonsOf(bar))
        if (HWND h = windowOf(b)) SetParent(h, hTool);
    POINT at{30, 30};
    ClientToScreen(hBar, &at);
    MoveWindow(hTool, at.x, at.y, size.cx, size.cy, FALSE);
    setData(tool, WindowData::bRClicked, rt::nativeBlock([hBar](Frame& f) {
                Value b = objectFromHwnd(hBar);
                return b.isObject() ? kFloatClick(b, {f.arg(1), f.arg(2), f.arg(4)}) : Value();
            }));
    ShowWindow(hBar, SW_HIDE);
    setData(bar, WindowData::lVisible, flag(false));
    resizeParent(parent);
    ShowWindow(hTool, SW_SHOW);
    kBtnAdjust(bar);
    for (const Value& b : buttonsOf(bar)) sendIf(b, sel::Refresh);
    SetFocus(hTool);
    refreshMdiClient(parent);
    return tool;
}

Value floatClick(const Value& bar, POINT at, const Value& toolWindow) {
    using namespace barfloat_local;
    const Value tool = toolWindow.isObject() ? toolWindow : objectFromHwnd(toHwnd(toolWindow));
    HWND hTool = windowOf(tool);
    const FloatState* st = stateOf(hTool);
    if (!st || st->leaving || st->bar != windowOf(bar)) return Value();
    const FloatRules& rules = *st->rules;
    std::vector<PopupLine> lines;
    for (int side : rules.popupSides)
        lines.push_back({static_cast<UINT>(side), sideLabel(side), rules.sideFree(bar, side)});
    const UINT chosen = choosePopup(tool, at, lines);
    if (isSide(static_cast<int>(chosen)) && IsWindow(hTool)) dockBack(bar, hTool, static_cast<int>(chosen));
    return Value();
}

int floatHeight(int rows, int rowStep) { return GetSystemMetrics(SM_CYCAPTION) + 1 + rowStep * rows + 10; }

void endFloatWindow(HWND bar) {
    using namespace barfloat_local;
    if (HWND tool = bar ? toolWindowOf(bar) : nullptr) DestroyWindow(tool);
}

}  // namespace win
