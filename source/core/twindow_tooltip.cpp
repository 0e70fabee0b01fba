// TWindow's tool tips and help.
//
// One tool tip is shown at a time in the process (corestate.h): the window whose tip is current,
// its parent, and the holder, a window object over the tool-tip control, made when the tip
// shows and ended when the mouse goes to another window, leaves through the frame, or the
// window loses the focus or a menu opens.
#include <windows.h>
#include <commctrl.h>

#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/twindow.h"
#include "source/core/windowfuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace twindow_tooltip_local {

constexpr int kTipWidth = 300;
constexpr int kDefaultTitleIcon = 1;   // TTI_INFO

const rt::Selector kShowToolTip("ShowToolTip"), kOMItemSelect("oMItemSelect");

HWND holderWindow() { return windowOf(coreState().toolTipHolder); }

// ShowToolTip(): the tip of cToolTip (a text, or {text, title, icon, background, text colour}).
Value mShowToolTip(Frame& f) {
    const Value& s = f.self();
    CoreState& st = coreState();
    if (st.toolTipHolder.isObject() && IsWindow(holderWindow())) return Value();   // one tip at a time
    st.toolTipHolder = Value();   // a tip that went with its owner window
    Value tip = getData(s, WindowData::cToolTip);
    if (tip.deref().isBlock()) tip = rt::runtime().evalBlock(tip, {});
    const rt::ArrayData* parts = tip.deref().arr();
    Value text = parts ? (parts->size() > 0 ? parts->items[0] : Value()) : tip;
    Value balloon = getData(s, WindowData::lBalloon);
    HWND h = createToolTip(windowOf(s), text.deref().isString() ? text.deref().str() : std::string(),
                           balloon.isLogical() ? balloon.asLogical() : st.balloon);
    if (!h) return Value();
    auto part = [&](size_t i) { return parts && parts->size() > i ? parts->items[i] : Value(); };
    if (parts && parts->size() > 1) {
        if (Value title = part(1); title.isString() && !title.str().empty()) {
            Value icon = part(2);
            bool hasIcon = !icon.isNil() && !(icon.isString() && icon.str().empty());
            std::wstring wide = wideFromAnsi(title.str());
            SendMessageW(h, TTM_SETTITLEW, static_cast<WPARAM>(hasIcon ? icon.asInt64() : kDefaultTitleIcon),
                         reinterpret_cast<LPARAM>(wide.c_str()));
        }
        if (Value back = part(3); back.isNumber()) SendMessageW(h, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(back.asInt64()), 0);
        if (Value fore = part(4); fore.isNumber()) SendMessageW(h, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(fore.asInt64()), 0);
    }
    SendMessageW(h, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    Value holder = window::bare();
    setData(holder, WindowData::hWnd, handleValue(h));
    st.toolTipHolder = holder;
    return Value();
}

// CheckToolTip(), on every mouse move.
Value mCheckToolTip(Frame& f) {
    const Value& s = f.self();
    CoreState& st = coreState();
    HWND h = windowOf(s);
    bool current = st.toolTipWindow.isObject() && st.toolTipWindow.identical(s);
    Value tip = getData(s, WindowData::cToolTip);
    bool hasTip = !tip.isNil() && !(tip.isString() && tip.str().empty());
    if (!hasTip) {
        if (h == st.toolTipParent || (h && h == holderWindow()) || current) return Value();
        st.toolTipWindow = s;
        st.toolTipParent = GetParent(h);
        endToolTip();
        return Value();
    }
    if (current) return Value();
    st.toolTipWindow = s;
    st.toolTipParent = GetParent(h);
    endToolTip();
    kShowToolTip(s);
    return Value();
}

Value mDestroyToolTip(Frame&) {
    endToolTip();
    coreState().toolTipWindow = Value();
    coreState().toolTipParent = nullptr;
    return Value();
}

// The application's help, when it gives it.
void openHelp(std::initializer_list<Value> topic) { callIfDefined("HELPTOPIC", topic); }

bool isContainerClass(const std::string& cls) {
    for (const char* c : {"TFOLDER", "TPAGES", "TDIALOG", "TWINDOW", "TMDIFRAME", "TMDICHILD", "TFOLDEREX"})
        if (cls == c) return true;
    return false;
}

// HelpTopic(): the window's own topic, else its control parent's, else the current topic or the
// index; never re-entered.
Value mHelpTopic(Frame& f) {
    const Value& s = f.self();
    CoreState& st = coreState();
    if (st.inHelp) return Value();
    st.inHelp = true;
    struct Guard {
        ~Guard() { coreState().inHelp = false; }
    } guard;
    Value id = getData(s, WindowData::nHelpId);
    Value parent = getData(s, WindowData::oWnd);
    if (!id.isNil() && !(id.isNumber() && id.asInt64() == 0)) {
        openHelp({id});
    } else if (parent.isObject() && !isContainerClass(rt::className(parent))) {
        st.inHelp = false;
        sel::HelpTopic(parent);
        // By name: the library's GETHELPTOPIC answers none; a topic comes from the application's or a script's.
    } else if (Value topic = callIfDefined("GETHELPTOPIC", {}); topic.isString() && !topic.str().empty()) {
        openHelp({});
    } else {
        callIfDefined("HELPINDEX", {});
    }
    return Value();
}

Value mHelp(Frame& f) { return sel::HelpTopic(f.self()); }

// HelpF1(): the highlighted menu item's help, when an item is highlighted.
Value mHelpF1(Frame& f) {
    Value item = kOMItemSelect(f.self());
    if (item.isObject()) sendIf(item, sel::HelpTopic);
    return Value();
}

}  // namespace twindow_tooltip_local
}  // namespace

void endToolTip() {
    CoreState& st = coreState();
    Value holder = st.toolTipHolder;
    st.toolTipHolder = Value();
    if (HWND h = windowOf(holder); h && IsWindow(h)) DestroyWindow(h);
}

void addWindowToolTipMethods(rt::ClassBuilder& b) {
    using namespace twindow_tooltip_local;
    b.method("CheckToolTip", mCheckToolTip).method("ShowToolTip", mShowToolTip).method("DestroyToolTip", mDestroyToolTip);
    b.method("HelpTopic", mHelpTopic).method("Help", mHelp).method("HelpF1", mHelpF1);
}

}  // namespace win
