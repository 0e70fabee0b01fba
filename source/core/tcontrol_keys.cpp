// TControl's hot keys: Alt plus the underlined letter of a labelled control.
#include <windows.h>

#include <cctype>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tcontrol_keys_local {

// True when the text has "&" followed by the character (compared in upper case).
bool hasHotKey(const std::string& text, int64_t ch) {
    size_t amp = text.find('&');
    return amp != std::string::npos && amp + 1 < text.size() &&
           std::toupper(static_cast<unsigned char>(text[amp + 1])) == std::toupper(static_cast<int>(ch & 0xFF));
}

std::string captionOf(const Value& c) {
    HWND h = windowOf(c);
    if (h) return windowText(h);
    Value caption = getData(c, WindowData::cCaption);
    return caption.isString() ? caption.str() : std::string();
}

Value focusAndClick(const Value& c) {
    SetFocus(windowOf(c));
    sel::Click(c);
    return num(0);
}

std::vector<Value> itemsOf(const Value& v) {
    rt::ArrayData* a = v.arr();
    return a ? a->items : std::vector<Value>();
}

// SysChar(nChar, nFlags): in an MDI child, the first control whose text has the hot key.
Value mSysChar(Frame& f) {
    Value parent = getData(f.self(), WindowData::oWnd);
    if (!parent.isObject() || rt::className(parent) != "TMDICHILD") return Value();
    for (const Value& c : itemsOf(getData(parent, WindowData::aControls)))
        if (hasHotKey(captionOf(c), f.arg(1).asInt64())) return focusAndClick(c);
    return Value();
}

// SysKeyDown(nKey, nFlags): bSysKeyDown, then the parent's bar buttons and bitmap buttons.
Value mSysKeyDown(Frame& f) {
    const Value& s = f.self();
    evalIfBlock(s, ControlData::bSysKeyDown, {f.arg(1), f.arg(2), s});
    Value parent = getData(s, WindowData::oWnd);
    if (!parent.isObject() || getData(parent, WindowData::oMenu).isObject()) return Value();
    std::vector<Value> candidates = itemsOf(sendIf(getData(parent, WindowData::oBar), sel::aControls));
    for (const Value& c : itemsOf(getData(parent, WindowData::aControls))) candidates.push_back(c);
    for (const Value& c : candidates) {
        std::string cls = rt::className(c);
        if ((cls == "TBTNBMP" || cls == "TRBTN") && hasHotKey(captionOf(c), f.arg(1).asInt64())) return focusAndClick(c);
    }
    return Value();
}

}  // namespace tcontrol_keys_local
}  // namespace

void addControlKeyMethods(rt::ClassBuilder& b) { b.method("SysChar", tcontrol_keys_local::mSysChar).method("SysKeyDown", tcontrol_keys_local::mSysKeyDown); }

}  // namespace win
