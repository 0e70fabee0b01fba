// TRadio: a radio button ("BUTTON", automatic) of a TRadMenu, the group that binds its radio
// buttons to one numeric option through a value block. Positions beyond the radios select
// nothing.
#include <windows.h>

#include <string>

#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tradiodata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tradio_local {

// Couples a group of radio buttons to one number that is read and written through the group's
// bSetGet block. The group object has no window: it creates or collects the radios in aItems, and
// a radio's 1-based place there is the option it stands for. A click or arrow key on a radio goes
// to the group, which works out the new option, writes it through nOption and sends the marks back
// to the radios. The block's value is the truth. lChecked and the native check mark are copies
// that SetOption and the two Refresh methods bring back in line.
const rt::Selector kSelect("Select"), kRefresh("Refresh"), kGoNext("GoNext"), kGoPrev("GoPrev"), kNOption("nOption"),
    kSetOption("SetOption"), kSetCheck("SetCheck"), kDefault("Default"), kGoPrevNext("GoPrevNext"), kRadioNew("New"), kRadioRedefine("Redefine");

// Changes only what is drawn. Without a window it does nothing, and lChecked holds the state until
// Initiate or Default shows it.
void showMark(const Value& s, bool on) {
    if (HWND h = windowOf(s)) SendMessageW(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- TRadio ----

// New(nRow, nCol, cCaption, lGroup, lChecked, nPos, oWnd, oRadMenu, nHelpId, nClrText, nClrBack,
//     cMsg, lUpdate, bWhen, nWidth, nHeight, bValid, lDesign, lPixel)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // Each letter of the string stands for the argument at the same place, so a changed argument
    // list needs its string changed with it.
    if (!argsOfKinds(f, "NEW", "NNCLLNOO.NNCLBNNBLL")) return Value();
    Value owner = ownerArg(f, 7);
    std::string caption = f.arg(3).isString() ? f.arg(3).str() : std::string();
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::cCaption, Value::string(caption));
    setData(s, RadioData::lChecked, flag(flagArg(f, 5)));
    // The position must match the radio's place in the group, because Refresh compares it with the
    // group's option. It is 1 when not given.
    setData(s, RadioData::nPos, f.arg(6).isNumber() ? f.arg(6) : num(1));
    setData(s, RadioData::oRadMenu, f.arg(8));
    setData(s, WindowData::nHelpId, f.arg(9));
    setUsualData(s, f.arg(12), f.arg(13), f.arg(14), f.arg(17));
    setData(s, WindowData::lDesign, flag(flagArg(f, 18)));
    bool sized = f.arg(16).isNumber();
    int64_t height = sized ? f.arg(16).asInt64() : 12;
    // The default width is 5 pixels per caption character, so 10 characters give 50.
    int64_t width = f.arg(15).isNumber() ? f.arg(15).asInt64() : 5 * static_cast<int64_t>(caption.size());
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    if (flagArg(f, 19)) {
        left += 4;
    } else {
        // Without pixels a row is as high as the given height, or 13 if there is none: row 3
        // becomes 39, or 60 with a height of 20. Column 2 becomes 18. The left offset of 4 applies
        // in both modes.
        top *= sized ? height : 13;
        left = left * 7 + 4;
    }
    setRectData(s, top, left, top + height, left + width);
    int64_t style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    // WS_GROUP starts a new run of automatic radio buttons. Windows clears the others of the run
    // when one is clicked, so just the first radio of a group should carry it.
    if (flagArg(f, 4)) style |= WS_GROUP;
    if (flagArg(f, 18)) style |= WS_CLIPSIBLINGS;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    setColours(s, owner, f.arg(10), f.arg(11).isNumber() ? f.arg(11) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    joinOwner(s, owner, "BUTTON");
    // Comes after joining the owner because the mark needs a window. If there is none yet,
    // Initiate sets it later from lChecked.
    showMark(s, flagArg(f, 5));
    return s;
}

// Redefine(nId, lChecked, nPos, oWnd, oRadMenu, nHelpId, nClrText, nClrBack, cMsg, lUpdate, bWhen, bValid)
Value mRedefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NLNOO.NNCLBB")) return Value();
    Value owner = ownerArg(f, 4);
    setData(s, RadioData::lChecked, flag(flagArg(f, 2)));
    setData(s, RadioData::nPos, f.arg(3).isNumber() ? f.arg(3) : num(1));
    setData(s, RadioData::oRadMenu, f.arg(5));
    setData(s, WindowData::nHelpId, f.arg(6));
    setUsualData(s, f.arg(9), f.arg(10), f.arg(11), f.arg(12));
    setColours(s, owner, f.arg(7), f.arg(8).isNumber() ? f.arg(8) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    Value idAndOwner[] = {f.arg(1), owner};
    // The inherited method gets only id and owner, since the rest is already in the data. The
    // check mark waits for Initiate, when the dialog's control is there.
    return sel::Redefine.sendSuper(s, rt::runtime().classes.find("TRADIO"), idAndOwner);
}

Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // Must run before the mark is shown, so that the window is attached to the object by then.
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    showMark(s, getData(s, RadioData::lChecked).asLogical());
    return Value();
}

Value mDefault(Frame& f) {
    const Value& s = f.self();
    kDefault.sendSuper(s, f.methodClass, {});
    showMark(s, getData(s, RadioData::lChecked).asLogical());
    return Value();
}

// Data and window change together here, so later readers of lChecked agree with the screen.
void setCheck(const Value& s, bool on) {
    setData(s, RadioData::lChecked, flag(on));
    showMark(s, on);
}

Value mSetCheck(Frame& f) {
    // Anything that is no logical value, nil included, unchecks the radio.
    setCheck(f.self(), f.arg(1).isLogical() && f.arg(1).asLogical());
    return Value();
}
// Check and UnCheck.
template <bool On>
Value checkTo(Frame& f) {
    setCheck(f.self(), On);
    return Value();
}

Value mLIsChecked(Frame& f) {
    const Value& s = f.self();
    // An automatic radio button changes its own mark on a click, so the window is asked and the
    // data brought up to date. Without a window the recorded state is the answer.
    if (HWND h = windowOf(s)) setData(s, RadioData::lChecked, flag(SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED));
    return getData(s, RadioData::lChecked);
}

Value mClick(Frame& f) {
    const Value& s = f.self();
    Value group = getData(s, RadioData::oRadMenu);
    if (group.isObject()) {
        // The group's option is settled before the inherited Click runs, so code reached from
        // there already reads the new value. When Select has done its work the marks agree, and
        // Refresh does not run the change block a second time.
        kSelect(group, {s});
        kRefresh(group);
    }
    return sel::Click.sendSuper(s, f.methodClass, {});
}

// KeyDown: the arrows move the group's option and the focus with it.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    Value group = getData(s, RadioData::oRadMenu);
    bool next = key == VK_DOWN || key == VK_RIGHT, prev = key == VK_UP || key == VK_LEFT;
    // Keys other than the arrows, and radios without a group, take the inherited path.
    if (!group.isObject() || (!next && !prev)) return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    (next ? kGoNext : kGoPrev)(group);
    // The option is read back because the group may have skipped radios or stayed where it was.
    int64_t option = kNOption(group).asInt64();
    const rt::ArrayData* items = getData(group, RadMenuData::aItems).arr();
    // The bound value can lie outside the list, so it is checked before being used as a 1-based
    // index.
    if (items && option >= 1 && option <= static_cast<int64_t>(items->size()))
        if (HWND h = windowOf(items->items[static_cast<size_t>(option - 1)])) SetFocus(h);
    return num(0);
}

// Refresh: a group value that is no number (or 0) makes the option 1; the mark shows whether
// the group's option is this radio's.
Value mRefresh(Frame& f) {
    const Value& s = f.self();
    Value group = getData(s, RadioData::oRadMenu);
    if (!group.isObject()) return Value();
    Value option = evalIfBlock(group, RadMenuData::bSetGet).deref();
    // Written through nOption, so this correction also runs the group's change block, unlike
    // startingOption.
    if (!option.isNumber() || option.asInt64() == 0) kNOption(group, {num(1)});
    setCheck(s, kNOption(group).asInt64() == getData(s, RadioData::nPos).asInt64());
    return Value();
}

Value mRegister(Frame&) { return flag(true); }

// ---- TRadMenu ----

const rt::ArrayData* radios(const Value& s) { return getData(s, RadMenuData::aItems).arr(); }
int64_t radioCount(const Value& s) { return radios(s) ? static_cast<int64_t>(radios(s)->size()) : 0; }
// Does no range check: n must lie between 1 and radioCount, and each caller has to see to that.
const Value& radioAt(const Value& s, int64_t n) { return radios(s)->items[static_cast<size_t>(n - 1)]; }

int64_t readOption(const Value& s) { return evalIfBlock(s, RadMenuData::bSetGet).deref().asInt64(); }

// The value becomes 1 when it is no number or 0, and is written back.
int64_t startingOption(const Value& s) {
    // A usable number is returned as it is, even if there is no radio for it. The correction to 1
    // goes straight to the value block, without the change block.
    Value v = evalIfBlock(s, RadMenuData::bSetGet).deref();
    if (v.isNumber() && v.asInt64() != 0) return v.asInt64();
    evalIfBlock(s, RadMenuData::bSetGet, {num(1)});
    return 1;
}

void defineData(const Value& s, const Value& setGet, const Value& change, const Value& msg, const Value& update) {
    // Starts a fresh list, so this has to run before the first radio is added. Calling it again
    // drops the radios collected so far.
    setData(s, RadMenuData::aItems, Value::array());
    setData(s, RadMenuData::bSetGet, setGet);
    setData(s, RadMenuData::bChange, change);
    setData(s, RadMenuData::cMsg, msg);
    setData(s, RadMenuData::lUpdate, flag(update.isLogical() && update.asLogical()));
}

// New(nRow, nCol, aPrompts, bSetGet, oWnd, aHelpIds, bChange, nClrText, nClrBack, cMsg, lUpdate,
//     bWhen, nWidth, nHeight, bValid, lDesign, l3D, lPixel)
Value mMenuNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "NEW", "NNABOABNNCLBNNBLLL")) return Value();
    Value owner = ownerArg(f, 5);
    defineData(s, f.arg(4), f.arg(7), f.arg(10), f.arg(11));
    Value text = f.arg(8).isNumber() ? f.arg(8) : getData(owner, WindowData::nClrText);
    Value back = f.arg(8).isNumber() ? f.arg(9) : getData(owner, WindowData::nClrPane);
    bool pixel = flagArg(f, 18);
    // With pixels the radios stand one height apart: a height of 20 places them at row, row + 20
    // and row + 40, and without a height the distance is 13.
    int64_t step = pixel ? (f.arg(14).isNumber() ? f.arg(14).asInt64() : 13)
                         : (f.arg(14).isNumber() ? f.arg(14).asInt64() / 13 : 1);
    const rt::ArrayData* prompts = f.arg(3).arr();
    size_t count = prompts ? prompts->size() : 0;
    std::vector<Value> helps;
    if (const rt::ArrayData* h = f.arg(6).arr()) helps = h->items;
    while (!helps.empty() && helps.size() < count) helps.push_back(helps.front());
    // Read before the loop because each radio is created with its check state. An option beyond
    // the prompts leaves them all unchecked.
    int64_t option = startingOption(s);
    const rt::ClassDef* radioClass = rt::runtime().classes.find("TRADIO");
    for (size_t i = 0; i < count; ++i) {
        int64_t n = static_cast<int64_t>(i) + 1;
        // The order is that of TRadio's New, so the two must change together. The 3D flag has no
        // place there and is set on the finished radio below.
        Value args[] = {num(f.arg(1).asInt64() + static_cast<int64_t>(i) * step), f.arg(2), prompts->items[i], flag(i == 0),
                        flag(n == option), num(n), owner, s, i < helps.size() ? helps[i] : Value(), text, back,
                        f.arg(10), f.arg(11), f.arg(12), f.arg(13), f.arg(14), f.arg(15), f.arg(16), f.arg(18)};
        Value radio = kRadioNew(rt::newObject(radioClass), args);
        if (flagArg(f, 17)) setData(radio, ControlData::l3DLook, flag(true));
        // The radio joins the list only after its New has returned, so during New the group does
        // not yet contain it.
        getData(s, RadMenuData::aItems).arr()->items.push_back(radio);
    }
    return s;
}

// Redefine(bSetGet, oWnd, aHelpIds, aIds, bChange, nClrText, nClrBack, cMsg, lUpdate, bWhen, bValid)
Value mMenuRedefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "BOAABNNCLBB")) return Value();
    Value owner = ownerArg(f, 2);
    defineData(s, f.arg(1), f.arg(5), f.arg(8), f.arg(9));
    int64_t option = startingOption(s);
    const rt::ArrayData* ids = f.arg(4).arr();
    const rt::ArrayData* helps = f.arg(3).arr();
    const rt::ClassDef* radioClass = rt::runtime().classes.find("TRADIO");
    // The ids decide how many radios there are, and without an id array there are none. Help ids
    // missing at the end become nil here and are not filled up as in New.
    for (size_t i = 0; ids && i < ids->size(); ++i) {
        int64_t n = static_cast<int64_t>(i) + 1;
        Value help = helps && i < helps->size() ? helps->items[i] : Value();
        Value args[] = {ids->items[i], flag(n == option), num(n), owner, s, help, f.arg(6), f.arg(7), f.arg(8),
                        f.arg(9), f.arg(10), f.arg(11)};
        getData(s, RadMenuData::aItems).arr()->items.push_back(kRadioRedefine(rt::newObject(radioClass), args));
    }
    return s;
}

// Define(bSetGet, bChange, cMsg, lUpdate): a group whose radios come with AddRadio.
Value mMenuDefine(Frame& f) {
    if (!argsOfKinds(f, "DEFINE", "BBCL")) return Value();
    // The bound value is neither read nor corrected at this point.
    defineData(f.self(), f.arg(1), f.arg(2), f.arg(3), f.arg(4));
    return f.self();
}

Value mAddRadio(Frame& f) {
    if (!argsOfKinds(f, "ADDRADIO", "O")) return Value();
    // The radio's place in the list becomes its option number. Its nPos is not adjusted here, so
    // the caller must add radios in the order of their nPos. Anything that is no object is
    // ignored.
    if (f.arg(1).isObject()) getData(f.self(), RadMenuData::aItems).arr()->items.push_back(f.arg(1));
    return Value();
}

// nOption(n): reads the value; a different number is stored and bChange runs with the group.
Value mNOption(Frame& f) {
    const Value& s = f.self();
    // Serves reading and assigning alike. A nil argument counts as a read and changes nothing.
    if (f.count() >= 1 && !f.arg(1).isNil()) {
        if (!argsOfKinds(f, "NOPTION", "N")) return Value();
        // Comparing first keeps the change block from running when the same number is assigned
        // again.
        if (f.arg(1).asInt64() != readOption(s)) {
            evalIfBlock(s, RadMenuData::bSetGet, {f.arg(1)});
            evalIfBlock(s, RadMenuData::bChange, {s});
        }
    }
    // Asks the block again, so the caller gets what was really kept if the block adjusts the
    // number.
    return evalIfBlock(s, RadMenuData::bSetGet);
}

// SetOption(n): a position among the radios, other than the current one, becomes current.
Value mSetOption(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETOPTION", "N")) return Value();
    int64_t n = f.arg(1).asInt64(), current = readOption(s), count = radioCount(s);
    // With three radios and option 1, SetOption(3) clears radio 1, writes 3 and marks radio 3,
    // while SetOption(4) does nothing.
    if (n == current || n < 1 || n > count) return Value();
    // The old value may lie outside the list, and then there is no radio to clear.
    if (current >= 1 && current <= count) kSetCheck(radioAt(s, current), {flag(false)});
    // Goes through nOption so that the change block runs. It does so before the new radio is
    // marked.
    kNOption(s, {num(n)});
    kSetCheck(radioAt(s, n), {flag(true)});
    return Value();
}

Value mSelect(Frame& f) {
    const Value& s = f.self();
    HWND target = windowOf(f.arg(1));
    // The radio is found by its window handle, and the first match decides. Its place in the list
    // is what counts, not its nPos.
    for (int64_t i = 1; i <= radioCount(s); ++i)
        if (windowOf(radioAt(s, i)) == target) {
            kSetOption(s, {num(i)});
            break;
        }
    return Value();
}

// GoPrevNext(lNext): the next (or previous) radio, round the ends, whose when-clause holds.
Value mGoPrevNext(Frame& f) {
    const Value& s = f.self();
    int64_t count = radioCount(s);
    if (count == 0) return Value();
    bool forward = f.arg(1).asLogical();
    int64_t at = readOption(s);
    for (int64_t tries = 0; tries <= count; ++tries) {
        // Steps round the ends: with three radios, forward from 3 goes to 1 and back from 1 goes
        // to 3.
        at = forward ? (at >= count ? 1 : at + 1) : (at <= 1 ? count : at - 1);
        // The enabled state is not asked here, only the radio's own when-clause. If the search
        // comes round to the current radio, SetOption leaves things as they are.
        if (sel::lWhen(radioAt(s, at)).asLogical()) {
            kSetOption(s, {num(at)});
            return Value();
        }
    }
    // Reached when no radio agreed. The direct neighbour is then tried without going round the
    // ends, and SetOption drops a number outside the list.
    int64_t current = readOption(s);
    kSetOption(s, {num(forward ? current + 1 : current - 1)});
    return Value();
}

Value mGoNext(Frame& f) { return kGoPrevNext(f.self(), {flag(true)}); }
Value mGoPrev(Frame& f) { return kGoPrevNext(f.self(), {flag(false)}); }

// Refresh: the marks follow the value; bChange runs when they did not.
Value mMenuRefresh(Frame& f) {
    const Value& s = f.self();
    int64_t count = radioCount(s), marked = 0;
    if (count == 0) return Value();
    // Takes the first radio whose window shows a mark. Radios without a window count as unmarked,
    // so marked stays 0 before any are created.
    for (int64_t i = 1; i <= count && !marked; ++i)
        if (HWND h = windowOf(radioAt(s, i)); h && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) marked = i;
    int64_t option = readOption(s);
    if (marked != option) {
        if (marked) kSetCheck(radioAt(s, marked), {flag(false)});
        // An option outside the list marks nothing, so the group then shows no choice.
        if (option >= 1 && option <= count) kSetCheck(radioAt(s, option), {flag(true)});
        evalIfBlock(s, RadMenuData::bChange, {s});
    }
    return Value();
}

// The group's messages sent on to every radio.
template <const char* Name>
Value toEveryRadio(Frame& f) {
    static const rt::Selector msg(Name);
    const Value& s = f.self();
    if (const rt::ArrayData* a = radios(s)) {
        // Works on a copy, because a radio's handler may change the group's list while the loop is
        // running.
        std::vector<Value> items = a->items;
        for (const Value& r : items)
            if (r.isObject()) msg(r, allArgs(f));
    }
    return Value();
}

// Named arrays because a string literal can't be a template argument. Each one gives toEveryRadio
// its own instance with its own selector.
constexpr char kSetFont[] = "SetFont", kSet3DLook[] = "Set3DLook", kEnd[] = "End", kDisable[] = "Disable",
               kEnable[] = "Enable", kShow[] = "Show", kHide[] = "Hide";

}  // namespace tradio_local
}  // namespace

void registerRadioClasses() {
    using namespace tradio_local;
    rt::ClassBuilder r("TRadio", {"TControl"});
    r.dataList<RadioData>();
    r.method("New", mNew).method("Redefine", mRedefine).method("Initiate", mInitiate).method("Default", mDefault);
    r.method("SetCheck", mSetCheck).method("Check", checkTo<true>).method("UnCheck", checkTo<false>).method("lIsChecked", mLIsChecked);
    r.method("Click", mClick).method("KeyDown", mKeyDown).method("Refresh", mRefresh).method("Register", mRegister);
    r.method("SetText", themedSetText).method("EraseBkGnd", themedEraseBkGnd).method("cToChar", buttonClassRecord);
    r.build();
    // Has no parent class, since the group is no control and owns no window.
    rt::ClassBuilder m("TRadMenu");
    m.dataList<RadMenuData>();
    m.classData("aProperties", "Array", Value::array({Value::string("aItems")}));
    std::vector<Value> event = {Value::string("OnChange"), Value::string("Self")};
    m.classData("aEvents", "Array", Value::array({Value::array(event)}));
    m.method("New", mMenuNew).method("Redefine", mMenuRedefine).method("Define", mMenuDefine).method("AddRadio", mAddRadio);
    // An assignment arrives as _nOption with the new value and a read as nOption without one, and
    // the same function tells them apart by its argument.
    m.method("nOption", mNOption).method("_nOption", mNOption).method("SetOption", mSetOption).method("Select", mSelect);
    m.method("GoPrevNext", mGoPrevNext).method("GoNext", mGoNext).method("GoPrev", mGoPrev).method("Refresh", mMenuRefresh);
    m.method("SetFont", toEveryRadio<kSetFont>).method("Set3DLook", toEveryRadio<kSet3DLook>);
    m.method("End", toEveryRadio<kEnd>).method("Disable", toEveryRadio<kDisable>).method("Enable", toEveryRadio<kEnable>);
    m.method("Show", toEveryRadio<kShow>).method("Hide", toEveryRadio<kHide>);
    m.build();
}

}  // namespace win
