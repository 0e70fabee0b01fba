// TSBScrlBar: the grid's scroll bar. It stands for a window's own bar (WinNew: the owner's
// window, kind 1 vertical or 0 horizontal) or for a scroll-bar control (New, ReDefine: its own
// window, kind 2), and moves through the scroll-bar functions (scrollfuncs.cpp).
#include <windows.h>

#include "grid/griddata.h"
#include "grid/gridlib.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win {

namespace {
namespace tsbscrlbar_local {

using B = SBScrlBarData;

// Sent as messages even from inside the class, so a derived class that has its own SetPos,
// SetRange or ThumbPos gets the call.
const rt::Selector kSetRange("SetRange"), kSetPos("SetPos"), kGetPos("GetPos"), kThumbPos("ThumbPos"), kShowDots("ShowDots");

Value barData(const Value& s, B d) { return getData(s, d); }

// (window, kind) of the bar the object stands for.
std::pair<Value, int64_t> address(const Value& s) {
    // lIsChild is on for a bar that is part of its owner's window. The kinds are those of the
    // Windows scroll functions: SB_HORZ 0, SB_VERT 1 and SB_CTL 2, the last meaning that the
    // handle is the bar's own.
    if (barData(s, B::lIsChild).asLogical())
        return {getData(getData(s, WindowData::oWnd), WindowData::hWnd), barData(s, B::lVertical).asLogical() ? 1 : 0};
    return {getData(s, WindowData::hWnd), 2};
}

// Calls the named runtime function with the bar's window and kind put before the other arguments.
// For a vertical WinNew bar, position 7 goes out as the owner's handle, 1, 7 and the rest.
Value callOn(const Value& s, const char* name, std::initializer_list<Value> rest) {
    auto [h, kind] = address(s);
    std::vector<Value> args{h, num(kind)};
    args.insert(args.end(), rest);
    return rt::runtime().call(name, args);
}

// Takes five arguments in a row, in the order up, down, page up, page down, position; the first is
// argument 10 in New and 6 in WinNew and ReDefine. bGoTop, bGoBottom and bTrack are not filled
// here.
void storeBlocks(const Value& s, const Frame& f, int first) {
    constexpr B blocks[] = {B::bGoUp, B::bGoDown, B::bPageUp, B::bPageDown, B::bPos};
    for (int i = 0; i < 5; ++i) setData(s, blocks[i], f.arg(first + i));
}

// Only the object's data changes. The bar on the screen gets the range from applyRange and the
// page from SetPage.
void storeRange(const Value& s, int64_t lo, int64_t hi, int64_t page) {
    setData(s, B::nMin, num(lo));
    setData(s, B::nMax, num(hi));
    setData(s, B::nPgStep, num(page));
}

// The range and position (the minimum) put on the bar.
void applyRange(const Value& s) {
    // The range goes first because Windows holds a scroll position within the range in force; a
    // position sent earlier would be cut to the old limits.
    kSetRange(s, {barData(s, B::nMin), barData(s, B::nMax)});
    kSetPos(s, {barData(s, B::nMin)});
}

// A colour not given becomes the system's window colour for the text and its scroll bar colour for
// the background.
void storeColours(const Value& s, const Frame& f, int first) {
    setData(s, WindowData::nClrText, rt::lib::valueOr(f, first, num(GetSysColor(COLOR_WINDOW))));
    setData(s, WindowData::nClrPane, rt::lib::valueOr(f, first + 1, num(GetSysColor(COLOR_SCROLLBAR))));
}

// New(nRow, nCol, nMin, nMax, nPgStep, lVertical, oWnd, nWidth, nHeight, bUp, bDown, bPgUp,
//     bPgDown, bPos, lPixel, nClrText, nClrBack, cMsg, lUpdate, bWhen, bValid, lDesign)
Value mNew(Frame& f) {
    const Value& s = f.self();
    bool vertical = rt::lib::boolOr(f, 6, true), pixel = f.arg(15).asLogical(), design = f.arg(22).asLogical();
    Value owner = f.arg(7).isObject() ? f.arg(7) : defaultWindow();
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Without lPixel the place is given in text cells of 14 by 8 pixels: row 2, column 10 becomes
    // top 28, left 80.
    if (!pixel) {
        top *= 14;
        left *= 8;
    }
    // An upright bar is 16 by 100 pixels unless told otherwise, a flat one 100 by 17.
    int64_t width = rt::lib::intOr(f, 8, vertical ? 16 : 100), height = rt::lib::intOr(f, 9, vertical ? 100 : 17);
    setData(s, B::lVertical, flag(vertical));
    setData(s, B::lReDraw, flag(true));
    setData(s, B::lIsChild, flag(false));
    storeRange(s, rt::lib::intOr(f, 3, 0), rt::lib::intOr(f, 4, 0), rt::lib::intOr(f, 5, 1));
    storeBlocks(s, f, 10);
    storeColours(s, f, 16);
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::cMsg, f.arg(18));
    setData(s, ControlData::lUpdate, flag(f.arg(19).asLogical()));
    setData(s, WindowData::bWhen, f.arg(20));
    setData(s, WindowData::bValid, f.arg(21));
    setData(s, WindowData::lDesign, flag(design));
    // The rectangle includes its last row and column, hence the -1: top 28 and height 100 give
    // bottom 127.
    setRectData(s, top, left, top + height - 1, left + width - 1);
    // A horizontal bar needs no style bit of its own, since SBS_HORZ is 0.
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (vertical ? SBS_VERT : 0) | (design ? WS_CLIPSIBLINGS : 0);
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    // With an owner that has no window yet there is no bar to send the range to; mInitiate sends
    // it then. The answer is taken before createOrDefer, which makes the control or puts it off.
    bool created = windowOf(owner) != nullptr;
    createOrDefer(s, owner);
    if (created) applyRange(s);
    if (design) kShowDots.sendIf(s);
    return s;
}

// WinNew(nMin, nMax, nPgStep, lVertical, oWnd, bUp, bDown, bPgUp, bPgDown, bPos, nClrText,
//        nClrBack, lUpdate, bWhen, bValid): the owner window's own bar.
Value mWinNew(Frame& f) {
    const Value& s = f.self();
    setData(s, B::lVertical, flag(rt::lib::boolOr(f, 4, true)));
    setData(s, B::lReDraw, flag(true));
    // From here address() answers the owner's window, so oWnd must be stored before applyRange
    // below.
    setData(s, B::lIsChild, flag(true));
    setData(s, B::lShowDisabled, flag(false));
    storeRange(s, rt::lib::intOr(f, 1, 1), rt::lib::intOr(f, 2, 2), rt::lib::intOr(f, 3, 1));
    setData(s, WindowData::oWnd, f.arg(5));
    storeBlocks(s, f, 6);
    storeColours(s, f, 11);
    setData(s, ControlData::lUpdate, flag(f.arg(13).asLogical()));
    setData(s, WindowData::bWhen, f.arg(14));
    setData(s, WindowData::bValid, f.arg(15));
    // No control is created, as the bar belongs to the owner's window; that window must already
    // exist for the range to arrive.
    applyRange(s);
    return s;
}

// ReDefine(nId, nMin, nMax, nPgStep, oWnd, bUp, bDown, bPgUp, bPgDown, bPos, nClrText,
//          nClrBack, cMsg, lUpdate, bWhen, bValid): a horizontal bar of the owner's dialog.
Value mReDefine(Frame& f) {
    // The values are only stored here. The range goes to the control in mInitiate.
    const Value& s = f.self();
    setData(s, B::lVertical, flag(false));
    setData(s, B::lReDraw, flag(true));
    setData(s, B::lIsChild, flag(false));
    storeRange(s, rt::lib::intOr(f, 2, 0), rt::lib::intOr(f, 3, 0), rt::lib::intOr(f, 4, 1));
    storeBlocks(s, f, 6);
    storeColours(s, f, 11);
    setData(s, WindowData::cMsg, f.arg(13));
    setData(s, ControlData::lUpdate, flag(f.arg(14).asLogical()));
    setData(s, WindowData::bWhen, f.arg(15));
    setData(s, WindowData::bValid, f.arg(16));
    Value idAndOwner[] = {f.arg(1), f.arg(5)};
    // The search starts above the class that defines this method and not above the object's own
    // class, so an object of a derived class does not come back here.
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mInitiate(Frame& f) {
    // TControl's part goes first; only then is the range put on the bar.
    sel::Initiate.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    applyRange(f.self());
    return Value();
}

Value mGetPos(Frame& f) { return callOn(f.self(), "GETSCROLLPOS", {}); }
Value mGetRange(Frame& f) { return callOn(f.self(), "GETSCROLLRANGE", {}); }

// The position is passed on without being stored; position() asks the bar for it.
Value mSetPos(Frame& f) {
    const Value& s = f.self();
    return callOn(s, "SETSCROLLPOS", {f.arg(1), barData(s, B::lReDraw), barData(s, B::lShowDisabled), barData(s, B::l32Bit)});
}

Value mSetRange(Frame& f) {
    const Value& s = f.self();
    // Kept in the object as well, because GoTop, GoBottom and GoDown take their limits from nMin
    // and nMax.
    setData(s, B::nMin, f.arg(1));
    setData(s, B::nMax, f.arg(2));
    return callOn(s, "SETSCROLLRANGE",
                  {f.arg(1), f.arg(2), barData(s, B::lReDraw), barData(s, B::lShowDisabled), barData(s, B::l32Bit)});
}

Value mSetPage(Frame& f) {
    const Value& s = f.self();
    // PageUp and PageDown move by this same value.
    setData(s, B::nPgStep, f.arg(1));
    return callOn(s, "SETSCROLLINFO", {f.arg(1), flag(f.arg(2).asLogical()), barData(s, B::lShowDisabled)});
}

int64_t position(const Value& s) { return kGetPos(s).asInt64(); }
void moveTo(const Value& s, int64_t pos) { kSetPos(s, {num(pos)}); }
void runBlock(const Value& s, B d) { evalBlock(barData(s, d), {}); }

Value mGoUp(Frame& f) {
    const Value& s = f.self();
    int64_t pos = position(s);
    const rt::ArrayData* range = callOn(s, "GETSCROLLRANGE", {}).arr();
    // The lower limit is read from the bar itself, while GoDown compares with the stored nMax. At
    // the limit, or when the range does not come back as a pair, the bar stays but the block below
    // still runs.
    if (range && range->size() == 2 && pos > range->items[0].asInt64()) moveTo(s, pos - 1);
    runBlock(s, B::bGoUp);
    return Value();
}

Value mGoDown(Frame& f) {
    const Value& s = f.self();
    int64_t pos = position(s);
    // With nMax 20, position 19 moves to 20 and position 20 stays.
    if (pos < barData(s, B::nMax).asInt64()) moveTo(s, pos + 1);
    runBlock(s, B::bGoDown);
    return Value();
}

Value mGoTop(Frame& f) {
    moveTo(f.self(), barData(f.self(), B::nMin).asInt64());
    runBlock(f.self(), B::bGoTop);
    return Value();
}

Value mGoBottom(Frame& f) {
    moveTo(f.self(), barData(f.self(), B::nMax).asInt64());
    runBlock(f.self(), B::bGoBottom);
    return Value();
}

// The block runs before the bar moves, the reverse of GoUp and GoDown. The position is read after
// it, so a move made by the block counts: if the block leaves the bar at 30, a page up of 10 sends
// 20. The result is not compared with nMin or nMax here.
Value pageBy(Frame& f, B block, int64_t direction) {
    const Value& s = f.self();
    runBlock(s, block);
    moveTo(s, position(s) + direction * barData(s, B::nPgStep).asInt64());
    return Value();
}
Value mPageUp(Frame& f) { return pageBy(f, B::bPageUp, -1); }
Value mPageDown(Frame& f) { return pageBy(f, B::bPageDown, 1); }

// Only hands the position to bPos; the bar itself is not moved here.
Value mThumbPos(Frame& f) {
    evalBlock(barData(f.self(), B::bPos), {f.arg(1)});
    return Value();
}

Value mThumbTrack(Frame& f) {
    const Value& s = f.self();
    // Without a bTrack block a drag is treated like a release, so bPos then runs for each drag
    // notification too.
    if (barData(s, B::bTrack).deref().isBlock()) evalBlock(barData(s, B::bTrack), {f.arg(1)});
    else kThumbPos(s, {f.arg(1)});
    return Value();
}

// The library's scroll notifications (2049 up, 2050 down, 2051 page up, 2052 page down, 2058
// thumb released, 2062 thumb dragged) move the bar; the rest is the control's.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    static const rt::Selector kUp("GoUp"), kDown("GoDown"), kPgUp("PageUp"), kPgDown("PageDown"), kTrack("ThumbTrack");
    // The six notifications are answered with 0 and do not reach TControl. They are sent on as
    // messages, so a derived class can replace a single movement.
    switch (f.arg(1).asInt64()) {
        case 2049: kUp(s); return num(0);
        case 2050: kDown(s); return num(0);
        case 2051: kPgUp(s); return num(0);
        case 2052: kPgDown(s); return num(0);
        case 2058: kThumbPos(s, {f.arg(2)}); return num(0);
        case 2062: kTrack(s, {f.arg(2)}); return num(0);
        default: return sel::HandleEvent.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    }
}

Value mMouseMove(Frame& f) {
    Value answer = sel::MouseMove.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    // TControl's method runs either way, but its answer is passed on only in design mode;
    // otherwise the answer is nil.
    return getData(f.self(), WindowData::lDesign).asLogical() ? answer : Value();
}

// SetMode(lOn): every system this runs on is of the 32-bit shell generation.
Value mSetMode(Frame& f) { return flag(rt::lib::boolOr(f, 1, true)); }

Value mCToChar(Frame& f) {
    // SCROLLBAR is the window class of the standard Windows scroll bar.
    Value cls[] = {Value::string("SCROLLBAR")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

}  // namespace tsbscrlbar_local
}  // namespace

void registerTSBScrlBar() {
    using namespace tsbscrlbar_local;
    rt::ClassBuilder b("TSBScrlBar", {"TControl"});
    b.dataList<SBScrlBarData>();
    std::vector<Value> props;
    for (const char* p : {"cVarName", "nMin", "nMax", "nPgStep", "nTop", "nLeft", "Cargo"}) props.push_back(Value::string(p));
    // Class data: one list of property names shared by the bars, not a copy in each object.
    b.classData("aProperties", "Array", Value::array(props));
    b.method("New", mNew).method("WinNew", mWinNew).method("ReDefine", mReDefine).method("Initiate", mInitiate);
    b.method("GetPos", mGetPos).method("GetRange", mGetRange).method("SetPos", mSetPos).method("SetRange", mSetRange);
    b.method("SetPage", mSetPage).method("GoUp", mGoUp).method("GoDown", mGoDown).method("GoTop", mGoTop);
    b.method("GoBottom", mGoBottom).method("PageUp", mPageUp).method("PageDown", mPageDown);
    b.method("ThumbPos", mThumbPos).method("ThumbTrack", mThumbTrack).method("HandleEvent", mHandleEvent);
    b.method("MouseMove", mMouseMove).method("SetMode", mSetMode).method("cToChar", mCToChar);
    b.build();
}

}  // namespace win
