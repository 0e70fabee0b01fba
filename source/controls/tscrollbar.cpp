// TScrollBar: a scroll-bar control ("SCROLLBAR") or a handle on a window's own vertical or
// horizontal bar. The library's scroll messages become moves of the thumb and block calls.
#include <windows.h>

#include "source/base/winmsg.h"
#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tscrollbardata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/controls/tscrollbar.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tscrollbar_local {

const rt::Selector kSetRange("SetRange"), kSetPos("SetPos"), kGetPos("GetPos");

// The window and bar constant that each Win32 scroll call here takes as a pair. The window can be
// null, so callers test it before touching the bar.
struct Bar {
    HWND window;
    int which;
};

// The bar addressed: the owner's own bar (SB_VERT or SB_HORZ), or the control itself (SB_CTL).
Bar barOf(const Value& s) {
    // lIsChild is true for a bar made by WinNew, which belongs to the owner window; New and
    // ReDefine set it to false because there the object is a control of its own.
    if (getData(s, ScrollBarData::lIsChild).asLogical())
        return {windowOf(getData(s, WindowData::oWnd)), getData(s, ScrollBarData::lVertical).asLogical() ? SB_VERT : SB_HORZ};
    return {windowOf(s), SB_CTL};
}

bool redraw(const Value& s) { return getData(s, ScrollBarData::lReDraw).asLogical(); }

// The thumb's place is kept by Windows alone, not in the instance data, so it is asked for each
// time; with no window it reads as 0.
int position(const Value& s) {
    Bar b = barOf(s);
    return b.window ? GetScrollPos(b.window, b.which) : 0;
}

void moveTo(const Value& s, int64_t n) {
    Bar b = barOf(s);
    if (b.window) SetScrollPos(b.window, b.which, static_cast<int>(n), redraw(s));
}

// Copies the stored limits to the bar. Without a window nothing happens and the limits just wait
// in the data until a later call.
void applyRange(const Value& s) {
    Bar b = barOf(s);
    if (b.window)
        SetScrollRange(b.window, b.which, static_cast<int>(getData(s, ScrollBarData::nMin).asInt64()),
                       static_cast<int>(getData(s, ScrollBarData::nMax).asInt64()), redraw(s));
}

// Reads five arguments in a row from first on, in the order of the array: New passes 10 and so
// takes 10 to 14, WinNew and ReDefine pass 6 and take 6 to 10. bGoTop, bGoBottom and bTrack are
// not filled here.
void setBlocks(const Value& s, Frame& f, int first) {
    const ScrollBarData blocks[] = {ScrollBarData::bGoUp, ScrollBarData::bGoDown, ScrollBarData::bPageUp,
                                    ScrollBarData::bPageDown, ScrollBarData::bPos};
    for (int i = 0; i < 5; ++i) setData(s, blocks[i], f.arg(first + i));
}

// An argument that is not a number gives way to its default, and the page step to 1. Redrawing is
// switched on here, so it holds for the range and position calls that follow.
void setRangeData(const Value& s, const Value& min, const Value& max, const Value& page, int64_t defMin, int64_t defMax) {
    setData(s, ScrollBarData::nMin, min.isNumber() ? min : num(defMin));
    setData(s, ScrollBarData::nMax, max.isNumber() ? max : num(defMax));
    setData(s, ScrollBarData::nPgStep, page.isNumber() ? page : num(1));
    setData(s, ScrollBarData::lReDraw, flag(true));
}

// New(nRow, nCol, nMin, nMax, nPgStep, lVertical, oWnd, nWidth, nHeight, bUp, bDown, bPgUp,
//     bPgDown, bPos, lPixel, nClrText, nClrBack, cMsg, lUpdate, bWhen, bValid, lDesign)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // One kind letter per parameter, in order; a new parameter shifts the letters and the f.arg
    // indexes together. A mismatch returns before any data is written.
    if (!argsOfKinds(f, "NEW", "NNNNNLONNBBBBBLNNCLBBL")) return Value();
    Value owner = ownerArg(f, 7);
    bool vertical = f.arg(6).isLogical() ? f.arg(6).asLogical() : true, design = flagArg(f, 22);
    setData(s, WindowData::oWnd, owner);
    setData(s, ScrollBarData::lVertical, flag(vertical));
    setData(s, ScrollBarData::lIsChild, flag(false));
    setRangeData(s, f.arg(3), f.arg(4), f.arg(5), 0, 0);
    setBlocks(s, f, 10);
    setUsualData(s, f.arg(18), f.arg(19), f.arg(20), f.arg(21));
    setData(s, WindowData::lDesign, flag(design));
    // Defaults depend on the direction: 16 by 100 for a vertical bar, 100 by 17 for a horizontal
    // one.
    int64_t width = rt::lib::intOr(f, 8, vertical ? 16 : 100), height = rt::lib::intOr(f, 9, vertical ? 100 : 17);
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Unless lPixel is true, row and column count in cells of 14 by 8 pixels: row 2, column 10
    // becomes top 28, left 80. Width and height are in pixels either way.
    if (!flagArg(f, 15)) {
        top *= 14;
        left *= 8;
    }
    // Bottom and right are the last pixels inside the bar, hence the -1: top 28 with height 100
    // gives bottom 127.
    setRectData(s, top, left, top + height - 1, left + width - 1);
    // A horizontal bar needs no bit of its own, as SBS_HORZ is 0.
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (vertical ? SBS_VERT : 0) | (design ? WS_CLIPSIBLINGS : 0);
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::SetColor(s, {rt::lib::valueOr(f, 16, num(GetSysColor(COLOR_WINDOW))),
                      rt::lib::valueOr(f, 17, num(GetSysColor(COLOR_SCROLLBAR)))});
    joinOwner(s, owner, "SCROLLBAR");
    // The range and thumb can only be set once the control has a window. If it has none yet, the
    // limits stay in the data and Initiate applies them.
    if (windowOf(s)) {
        applyRange(s);
        moveTo(s, getData(s, ScrollBarData::nMin).asInt64());
    }
    if (design) sel::ShowDots(s);
    return s;
}

// WinNew(nMin, nMax, nPgStep, lVertical, oWnd, bUp, bDown, bPgUp, bPgDown, bPos, nClrFore,
//        nClrBack, lUpdate, bWhen, bValid): the owner window's own bar.
Value mWinNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "WINNEW", "NNNLOBBBBBNNLBB")) return Value();
    // The owner, lIsChild and lVertical have to be stored before applyRange and moveTo below,
    // since barOf finds the owner's bar through them.
    setData(s, WindowData::oWnd, ownerArg(f, 5));
    setData(s, WindowData::hWnd, num(0));
    setData(s, ScrollBarData::lIsChild, flag(true));
    setData(s, ScrollBarData::lVertical, flag(f.arg(4).isLogical() ? f.arg(4).asLogical() : true));
    // The defaults 1 and 2 differ on purpose of the range: with equal limits Windows hides a
    // window's standard bar.
    setRangeData(s, f.arg(1), f.arg(2), f.arg(3), 1, 2);
    setBlocks(s, f, 6);
    // WinNew has no message parameter, so an empty value takes its place.
    setUsualData(s, Value(), f.arg(13), f.arg(14), f.arg(15));
    applyRange(s);
    moveTo(s, getData(s, ScrollBarData::nMin).asInt64());
    return s;
}

// ReDefine(nId, nMin, nMax, nPgStep, oWnd, bUp, bDown, bPgUp, bPgDown, bPos, nClrText, nClrBack,
//          cMsg, lUpdate, bWhen, bValid)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NNNNOBBBBBNNCLBB")) return Value();
    Value owner = ownerArg(f, 5);
    setData(s, ScrollBarData::lVertical, flag(false));
    setData(s, ScrollBarData::lIsChild, flag(false));
    // The limits are only stored here; Initiate puts them on the bar.
    setRangeData(s, f.arg(2), f.arg(3), f.arg(4), 0, 0);
    setBlocks(s, f, 6);
    setUsualData(s, f.arg(13), f.arg(14), f.arg(15), f.arg(16));
    sel::SetColor(s, {rt::lib::valueOr(f, 11, num(GetSysColor(COLOR_WINDOW))),
                      rt::lib::valueOr(f, 12, num(GetSysColor(COLOR_SCROLLBAR)))});
    Value idAndOwner[] = {f.arg(1), owner};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // The inherited Initiate runs first, because the limits can reach the bar only through the
    // control's window. The range then goes before the position, so that nMin is judged against
    // the new limits.
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    kSetRange(s, {getData(s, ScrollBarData::nMin), getData(s, ScrollBarData::nMax)});
    kSetPos(s, {getData(s, ScrollBarData::nMin)});
    return Value();
}

Value mGetPos(Frame& f) { return num(position(f.self())); }

Value mSetPos(Frame& f) {
    if (!argsOfKinds(f, "SETPOS", "N")) return Value();
    moveTo(f.self(), f.arg(1).asInt64());
    return Value();
}

// Answers with the limits the bar itself holds, not nMin and nMax from the data; with no window
// the result is {0, 0}.
Value mGetRange(Frame& f) {
    Bar b = barOf(f.self());
    int lo = 0, hi = 0;
    if (b.window) GetScrollRange(b.window, b.which, &lo, &hi);
    return Value::array({num(lo), num(hi)});
}

Value mSetRange(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETRANGE", "NN")) return Value();
    // The data is updated along with the bar because GoUp and GoDown compare the thumb with the
    // stored limits.
    setData(s, ScrollBarData::nMin, num(f.arg(1).asInt64()));
    setData(s, ScrollBarData::nMax, num(f.arg(2).asInt64()));
    applyRange(s);
    return Value();
}

// SetPage(nPage, lRedraw = .F.): the step of a page and the bar's page size.
Value mSetPage(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETPAGE", "NL")) return Value();
    // Stored before the window test, so PageUp and PageDown use the new step even if there is no
    // bar to change yet.
    setData(s, ScrollBarData::nPgStep, num(f.arg(1).asInt64()));
    Bar b = barOf(s);
    if (!b.window) return Value();
    // SIF_PAGE makes Windows read the page size alone; the zeros for range and position are
    // ignored.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, static_cast<UINT>(f.arg(1).asInt64()), 0, 0};
    SetScrollInfo(b.window, b.which, &info, flagArg(f, 2));
    return Value();
}

// The methods below move the thumb before calling this, so a block that asks for the position sees
// the new one.
Value runBlock(const Value& s, ScrollBarData block) {
    evalIfBlock(s, block);
    return Value();
}

Value mGoUp(Frame& f) {
    const Value& s = f.self();
    int pos = position(s);
    // At nMin the thumb stays put, but the block still runs, so the owner can go on scrolling its
    // contents.
    if (pos > getData(s, ScrollBarData::nMin).asInt64()) moveTo(s, pos - 1);
    return runBlock(s, ScrollBarData::bGoUp);
}

Value mGoDown(Frame& f) {
    const Value& s = f.self();
    int pos = position(s);
    // With nMax 100 the thumb goes from 99 to 100 and then stays there, while the block runs on
    // each call.
    if (pos < getData(s, ScrollBarData::nMax).asInt64()) moveTo(s, pos + 1);
    return runBlock(s, ScrollBarData::bGoDown);
}

Value mGoTop(Frame& f) {
    moveTo(f.self(), getData(f.self(), ScrollBarData::nMin).asInt64());
    return runBlock(f.self(), ScrollBarData::bGoTop);
}

Value mGoBottom(Frame& f) {
    moveTo(f.self(), getData(f.self(), ScrollBarData::nMax).asInt64());
    return runBlock(f.self(), ScrollBarData::bGoBottom);
}

Value mPageUp(Frame& f) {
    // From position 50 with a step of 10 the target is 40. It is not compared with nMin here;
    // Windows keeps the thumb within the bar's range.
    moveTo(f.self(), position(f.self()) - getData(f.self(), ScrollBarData::nPgStep).asInt64());
    return runBlock(f.self(), ScrollBarData::bPageUp);
}

Value mPageDown(Frame& f) {
    moveTo(f.self(), position(f.self()) + getData(f.self(), ScrollBarData::nPgStep).asInt64());
    return runBlock(f.self(), ScrollBarData::bPageDown);
}

// ThumbPos and ThumbTrack only tell their blocks: moving the thumb is the block's choice.
Value mThumbPos(Frame& f) {
    evalIfBlock(f.self(), ScrollBarData::bPos, {f.arg(1)});
    return Value();
}

Value mThumbTrack(Frame& f) {
    evalIfBlock(f.self(), ScrollBarData::bTrack, {f.arg(1)});
    return Value();
}

// Answers from lVertical, not from the window's style, so a change made through _nOrientation does
// not show here.
Value mNOrientation(Frame& f) { return num(getData(f.self(), ScrollBarData::lVertical).asLogical() ? 1 : 2); }

// _nOrientation(n): 1 vertical, 2 horizontal, written to the window's style only.
Value mSetOrientation(Frame& f) {
    if (!argsOfKinds(f, "_NORIENTATION", "N")) return Value();
    HWND h = windowOf(f.self());
    if (!h) return Value();
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    // 2 clears the vertical bit and 1 sets it; another number leaves the style as it was.
    if (f.arg(1).asInt64() == 2) style &= ~static_cast<LONG_PTR>(SBS_VERT);
    else if (f.arg(1).asInt64() == 1) style |= SBS_VERT;
    SetWindowLongPtrW(h, GWL_STYLE, style);
    return Value();
}

// Each scroll message is sent on to the method of the same purpose and answered with 0; the thumb
// messages pass their second argument along as the position. Other messages go to the parent class
// with their arguments unchanged.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    const Value& w = f.arg(2);
    switch (f.arg(1).asInt64()) {
        case kMsgLineUp: sel::GoUp(s); return num(0);
        case kMsgLineDown: sel::GoDown(s); return num(0);
        case kMsgPageUp: sel::PageUp(s); return num(0);
        case kMsgPageDown: sel::PageDown(s); return num(0);
        case kMsgThumbPos: sel::ThumbPos(s, {w}); return num(0);
        case kMsgThumbTrack: sel::ThumbTrack(s, {w}); return num(0);
        default: return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
    }
}

Value mMouseMove(Frame& f) {
    // The inherited mouse handling runs only while lDrag is on; otherwise the move is answered
    // with an empty value.
    if (getData(f.self(), ControlData::lDrag).asLogical()) return sel::MouseMove.sendSuper(f.self(), f.methodClass, allArgs(f));
    return Value();
}

Value mCToChar(Frame& f) {
    Value cls[] = {Value::string("SCROLLBAR")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// "SCROLLBAR" is a window class that Windows itself provides, so there is nothing to register and
// the answer is true.
Value mRegister(Frame&) { return flag(true); }

}  // namespace tscrollbar_local
}  // namespace

void registerTScrollBar() {
    using namespace tscrollbar_local;
    rt::ClassBuilder b("TScrollBar", {"TControl"});
    b.dataList<ScrollBarData>();
    std::vector<Value> props;
    for (const char* p : {"cVarName", "nMin", "nMax", "nPgStep", "nTop", "nLeft", "nWidth", "nHeight", "Cargo", "nOrientation"})
        props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    b.method("New", mNew).method("WinNew", mWinNew).method("ReDefine", mReDefine).method("Initiate", mInitiate);
    b.method("GetPos", mGetPos).method("SetPos", mSetPos).method("GetRange", mGetRange).method("SetRange", mSetRange);
    b.method("SetPage", mSetPage).method("GoUp", mGoUp).method("GoDown", mGoDown).method("GoTop", mGoTop);
    b.method("GoBottom", mGoBottom).method("PageUp", mPageUp).method("PageDown", mPageDown).method("ThumbPos", mThumbPos);
    // nOrientation has no data slot: this pair of methods, one to read and one to assign, stands
    // in for it, which lets it appear among the properties above.
    b.method("ThumbTrack", mThumbTrack).method("nOrientation", mNOrientation).method("_nOrientation", mSetOrientation);
    b.method("HandleEvent", mHandleEvent).method("MouseMove", mMouseMove).method("cToChar", mCToChar);
    b.method("Register", mRegister);
    b.build();
}

rt::Value tscrollbar::bare() { return bareObject("TScrollBar"); }

}  // namespace win
