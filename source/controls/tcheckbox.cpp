// TCheckBox: a check box ("BUTTON", automatic) bound to a logical through its value block.
#include <windows.h>

#include <memory>
#include <string>

#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tcheckbox_local {

// Binds a Windows check box to a logical that lives outside the control: the value block is the
// source, and the native mark is a copy of it. Creation stores the block first, so that Default
// and Initiate, which run once a window exists, can set the mark from it. Click, Check, UnCheck,
// SetCheck and Reset write the value and then the mark, while Refresh only copies the value to the
// mark. Three handlers stand outside the local namespaces, two of them for use by the radio button
// too.
const rt::Selector kDefault("Default");

Value valueOf(const Value& s) { return evalIfBlock(s, ControlData::bSetGet).deref(); }
void store(const Value& s, const Value& v) { evalIfBlock(s, ControlData::bSetGet, {v}); }

// Without a window this does nothing, so the value may be set before creation. BM_SETCHECK sends
// no click notification, so setting the mark does not run Click again.
void showMark(const Value& s, bool on) {
    if (HWND h = windowOf(s)) SendMessageW(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A block over a private logical, for a box given no variable.
Value privateLogical() {
    // The block holds the shared pointer by copy, so the logical lives as long as the block does.
    // A call with a logical stores it; any other call only reads.
    auto held = std::make_shared<bool>(false);
    return rt::nativeBlock([held](Frame& f) {
        if (f.count() >= 1 && f.arg(1).isLogical()) *held = f.arg(1).asLogical();
        return Value::logical(*held);
    });
}

void bindValue(const Value& s, const Value& block) {
    setData(s, ControlData::bSetGet, block.isBlock() ? block : privateLogical());
    // A variable holding nil, a number or text becomes false at binding, because later code reads
    // it as a logical.
    if (!valueOf(s).isLogical()) store(s, flag(false));
}

// New(nRow, nCol, cCaption, bSetGet, oWnd, nWidth, nHeight, nHelpId, bChange, oFont, bValid,
//     nClrText, nClrBack, lDesign, lPixel, cMsg, lUpdate, bWhen)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "NEW", "NNCBONN.BOBNNLLCLB")) return Value();
    Value owner = ownerArg(f, 5);
    std::string caption = f.arg(3).isString() ? f.arg(3).str() : std::string("&CheckBox");
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::cCaption, Value::string(caption));
    bindValue(s, f.arg(4));
    setData(s, WindowData::nHelpId, f.arg(8));
    setData(s, ControlData::bChange, f.arg(9));
    holdFont(s, f.arg(10));
    setData(s, WindowData::lDesign, flag(flagArg(f, 14)));
    setUsualData(s, f.arg(16), f.arg(17), f.arg(18), f.arg(11));
    // With no width given, each byte of the caption counts 7 pixels: the 9 bytes of "&CheckBox"
    // give 63.
    int64_t width = f.arg(6).isNumber() ? f.arg(6).asInt64() : 7 * static_cast<int64_t>(caption.size());
    int64_t height = f.arg(7).isNumber() ? f.arg(7).asInt64() : 19;
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64(), right;
    if (flagArg(f, 15)) {
        right = left + width;
    } else {
        // Without lPixel, row and column are cells of 13 by 7 pixels, while width and height stay
        // in pixels. Row 2, column 10 with the default caption and height gives top 26, left 70,
        // bottom 45 and right 70 + 63 - 24 = 109.
        top *= 13;
        left *= 7;
        right = left + width - 24;
    }
    setRectData(s, top, left, top + height, right);
    int64_t style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP;
    if (flagArg(f, 14)) style |= WS_CLIPSIBLINGS;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    setColours(s, owner, f.arg(12), f.arg(13).isNumber() ? f.arg(13) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    joinOwner(s, owner, "BUTTON");
    // Default needs the window, so it is skipped when joinOwner has not left one.
    if (windowOf(s)) kDefault(s);
    return s;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, bChange, bValid, nClrText, nClrBack, cMsg, lUpdate,
//          bWhen, cCaption)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NBO.BBNNCLBC")) return Value();
    Value owner = ownerArg(f, 3);
    bindValue(s, f.arg(2));
    setData(s, WindowData::nHelpId, f.arg(4));
    setData(s, ControlData::bChange, f.arg(5));
    setUsualData(s, f.arg(9), f.arg(10), f.arg(11), f.arg(6));
    setData(s, WindowData::cCaption, f.arg(12));
    setColours(s, owner, f.arg(7), f.arg(8).isNumber() ? f.arg(8) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    Value idAndOwner[] = {f.arg(1), owner};
    // The value block and caption are stored before this call, since mInitiate uses both. Sending
    // from f.methodClass starts the lookup above this class, so the method does not call itself.
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mDefault(Frame& f) {
    const Value& s = f.self();
    kDefault.sendSuper(s, f.methodClass, {});
    showMark(s, valueOf(s).asLogical());
    Value font = getData(s, WindowData::oFont);
    // A font already held is applied to the window; otherwise GetFont is asked for one.
    if (font.isObject()) sel::SetFont(s, {font});
    else sel::GetFont(s);
    return Value();
}

Value mInitiate(Frame& f) {
    const Value& s = f.self();
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    // This needs the window, so it follows the base Initiate.
    writeOrReadCaption(s);
    showMark(s, valueOf(s).asLogical());
    return Value();
}

// Click(): the value inverts, the mark follows, bChange runs with (new value, box).
Value mClick(Frame& f) {
    const Value& s = f.self();
    // The new state comes from the variable, not from the window, which has already toggled its
    // own mark as an automatic check box. If the variable was changed elsewhere without a Refresh,
    // showMark brings the two together again.
    bool now = !valueOf(s).asLogical();
    store(s, flag(now));
    showMark(s, now);
    // The value is stored before bChange runs, so a block that reads the variable sees the new
    // state.
    evalIfBlock(s, ControlData::bChange, {flag(now), s});
    return sel::Click.sendSuper(s, f.methodClass, {});
}

void setCheck(const Value& s, bool on) {
    // Unlike Click, this does not run bChange.
    store(s, flag(on));
    showMark(s, on);
}

// Check and UnCheck.
template <bool On>
Value checkTo(Frame& f) {
    setCheck(f.self(), On);
    return Value();
}
Value mSetCheck(Frame& f) {
    // An argument that is not a logical unchecks the box.
    setCheck(f.self(), f.arg(1).isLogical() && f.arg(1).asLogical());
    return Value();
}
Value mLChecked(Frame& f) { return flag(valueOf(f.self()).asLogical()); }
Value mRefresh(Frame& f) {
    showMark(f.self(), valueOf(f.self()).asLogical());
    return Value();
}

// Reset(): a numeric value becomes 0, any other false; the mark is cleared.
Value mReset(Frame& f) {
    const Value& s = f.self();
    // The variable may have received a number since binding; 0 keeps its type.
    store(s, valueOf(s).isNumber() ? num(0) : flag(false));
    showMark(s, false);
    return Value();
}

}  // namespace tcheckbox_local
}  // namespace

// EraseBkGnd of the check box and the radio button: nothing erased when the program is themed
// and the control not transparent.
Value themedEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    // A nonzero answer tells Windows that the background is already dealt with.
    if (programThemed() && !getData(s, ControlData::lTransparent).asLogical()) return num(1);
    return sel::EraseBkGnd.sendSuper(s, f.methodClass, allArgs(f));
}

// SetText of the check box and the radio button: the themed parent background goes behind first.
Value themedSetText(Frame& f) {
    const Value& s = f.self();
    if (programThemed() && !getData(s, ControlData::lTransparent).asLogical() && windowOf(s)) {
        // The inner scope ends the device context before the base method sets the text.
        gdi::WindowContext dc(windowOf(s));
        drawParentBack(windowOf(s), dc.get());
    }
    static const rt::Selector setText("SetText");
    return setText.sendSuper(s, f.methodClass, allArgs(f));
}

Value buttonClassRecord(Frame& f) {
    Value cls[] = {Value::string("BUTTON")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

namespace {
namespace tcheckbox_local {

Value mCGenPrg(Frame& f) {
    DesignPlace p = designPlaceOf(f.self(), 1);
    return Value::string("\r\n   @ " + std::to_string(p.top) + ", " + std::to_string(p.left) + " CHECKBOX lVar PROMPT \"" +
                         p.caption + "\" SIZE " + std::to_string(p.width) + ", " + std::to_string(p.height) + " PIXEL OF oWnd \r\n");
}

// Windows registers the BUTTON class itself, so there is nothing to do here.
Value mRegister(Frame&) { return flag(true); }

}  // namespace tcheckbox_local
}  // namespace

void registerTCheckBox() {
    using namespace tcheckbox_local;
    rt::ClassBuilder b("TCheckBox", {"TControl"});
    std::vector<Value> props;
    for (const char* p : {"lChecked", "cVarName", "nClrText", "nClrPane", "nTop", "nLeft", "nWidth", "nHeight", "nAlign", "Cargo"})
        props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    // Calls such as kDefault(s) find methods by these names, so a derived class that replaces one
    // also changes what New runs.
    b.method("New", mNew).method("ReDefine", mReDefine).method("Default", mDefault).method("Initiate", mInitiate);
    b.method("Click", mClick).method("Check", checkTo<true>).method("UnCheck", checkTo<false>).method("SetCheck", mSetCheck);
    b.method("lChecked", mLChecked).method("Refresh", mRefresh).method("Reset", mReset);
    b.method("SetText", themedSetText).method("EraseBkGnd", themedEraseBkGnd).method("cGenPrg", mCGenPrg);
    b.method("cToChar", buttonClassRecord).method("Register", mRegister);
    b.build();
}

}  // namespace win
