// TSTSay: a transparent label whose text may be raised, sunken or shaded, and may blink in a
// second colour on a timer for a while (nMaxBlink milliseconds, 0 for ever, or while a block
// answers true). An ended blink timer is never reused: SetBlink makes a new one.
#include <windows.h>

#include <string>

#include "grid/gridlib.h"
#include "grid/msgblink.h"
#include "grid/ownerdrawndata.h"
#include "runtime/lib/picture.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/core/ttimerdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/colourmath.h"
#include "source/winapi/gdi.h"
#include "runtime/lib/valuetext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/graphics/tbrush.h"
#include "source/core/ttimer.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tstsay_local {
const rt::Selector kActivate("Activate"), kEnd("End"), kNHeight("nHeight"), kNWidth("nWidth");

const rt::Selector kDefault("Default"), kSetBlink("SetBlink"), kStopBlink("StopBlink"), kRefresh("Refresh");

bool isOn(const Value& s, STSayData d) { return getData(s, d).asLogical(); }
void setFlag(const Value& s, STSayData d, bool on) { setData(s, d, flag(on)); }

// The value as the label shows it: through the picture, or as text.
std::string shown(const Value& s, const Value& v) {
    // A non-empty picture wins for every type of value, strings included. Without one, a string
    // passes unchanged and nil becomes empty text.
    Value picture = getData(s, STSayData::cPicture);
    if (picture.isString() && !picture.str().empty()) return rt::picture::transform(v, picture.str());
    if (v.isString()) return v.str();
    return v.isNil() ? std::string() : rt::lib::valueAsChar(v);
}

// Keeps three things in step: the stored caption, lMulti (on as soon as the text holds a line
// feed, which makes mPaint wrap instead of drawing one line) and the window's own text. Before the
// window exists only the two fields change.
void setCaption(const Value& s, const std::string& text) {
    setData(s, WindowData::cCaption, Value::string(text));
    setFlag(s, STSayData::lMulti, text.find('\n') != std::string::npos);
    if (HWND h = windowOf(s)) SetWindowTextA(h, text.c_str());
}

// Colours may be given as blocks. They stay blocks in aColors and are evaluated here, with the
// label as argument, at each paint, so a colour can change from one paint to the next.
Value colourArg(const Value& s, const Value& v) { return v.deref().isBlock() ? rt::runtime().evalBlock(v, {s}) : v; }

// aColors {text (the owner's), light (button face), shadow}; lRaised from the word "RAISED"
// (true) or "BASS" (false), else nil.
void setLook(const Value& s, const Value& owner, const Value& colourList, const Value& raisedWord) {
    // Shorter lists leave nil in the missing places and entries after the third are ignored. The
    // first two places get defaults below; a nil third stays nil, which tells mPaint to derive
    // light and shadow from the second.
    std::vector<Value> colours(3);
    if (const rt::ArrayData* a = colourList.arr())
        for (size_t i = 0; i < 3 && i < a->size(); ++i) colours[i] = a->items[i];
    if (colours[0].isNil()) colours[0] = getData(owner, WindowData::nClrText);
    if (colours[1].isNil()) colours[1] = num(GetSysColor(COLOR_BTNFACE));
    setData(s, STSayData::aColors, Value::array(colours));
    std::string raised = raisedWord.isString() ? raisedWord.str() : "";
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which letters above 127 can be.
    for (char& c : raised) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // Three states: true is raised, false is sunken, and nil lets mPaint go on to look at lShaded.
    setData(s, STSayData::lRaised, raised == "RAISED" ? flag(true) : raised == "BASS" ? flag(false) : Value());
}

// The blink parameters {colour, interval, maximum} handed to SetBlink.
void startBlink(const Value& s, const Value& params) {
    const rt::ArrayData* b = params.arr();
    // Anything but an array means that no blink was asked for.
    if (!b) return;
    // Missing entries go on as nil and SetBlink fills them in: {255} alone blinks in colour 255
    // every 500 ms without end.
    auto at = [&](size_t i) { return i < b->size() ? b->items[i] : Value(); };
    kSetBlink(s, {at(0), at(1), at(2)});
}

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, , lPixel, aColors, nWidth,
//     nHeight, lDesign, lUpdate, lShaded, cRaised, aBlink, blWhen)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value owner = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    setData(s, WindowData::oWnd, owner);
    // Without a text block the label gets one that answers an empty string, so after New bGet
    // holds a block in either case.
    setData(s, STSayData::bGet, f.arg(3).deref().isBlock() ? f.arg(3) : rt::nativeBlock([](Frame&) { return Value::string(""); }));
    setData(s, STSayData::cPicture, f.arg(5));
    Value font = f.arg(6).isObject() ? f.arg(6) : getData(owner, WindowData::oFont);
    setData(s, WindowData::oFont, font);
    setFlag(s, STSayData::lCentered, f.arg(7).asLogical());
    setFlag(s, STSayData::lRight, f.arg(8).asLogical());
    setFlag(s, STSayData::lShaded, f.arg(16).asLogical());
    setData(s, WindowData::lDesign, flag(f.arg(14).asLogical()));
    setData(s, ControlData::lUpdate, flag(f.arg(15).asLogical()));
    setData(s, STSayData::blWhen, f.arg(19));
    setLook(s, owner, f.arg(11), f.arg(17));
    // cPicture and bGet must be stored by now, since shown reads the one and evalIfBlock the
    // other. The caption's length also gives the default width below.
    std::string caption = shown(s, evalIfBlock(s, STSayData::bGet));
    setData(s, WindowData::cCaption, Value::string(caption));
    // Font sizes can be negative in Windows, where a negative height means character height, hence
    // the absolute values. A size of 0 would collapse the label, so it falls back to 15 by 6 as a
    // missing font does.
    int64_t fontH = font.isObject() ? std::abs(kNHeight(font).asInt64()) : 15;
    int64_t fontW = font.isObject() ? std::abs(kNWidth(font).asInt64()) : 6;
    if (!fontH) fontH = 15;
    if (!fontW) fontW = 6;
    int64_t height = rt::lib::intOr(f, 13, fontH), width = rt::lib::intOr(f, 12, fontW * static_cast<int64_t>(caption.size()) - 4);
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Without lPixel, row and column count in characters. With a 15 by 6 font, row 2 and column 10
    // give top 32 and left 60; the text "Total" is then 5 * 6 - 4 = 26 wide, so the stored right
    // edge is 85 and the bottom 46, both inclusive.
    if (!f.arg(10).asLogical()) top = top * fontH + 2, left *= fontW;
    setRectData(s, top, left, top + height - 1, left + width - 1);
    bool design = f.arg(14).asLogical();
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | (design ? WS_CLIPSIBLINGS | WS_TABSTOP : 0)));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    // With a window to live in, the label is created at once, added to the owner's controls and
    // given its Default. Otherwise it is handed to the owner through DefControl, and Default runs
    // from mInitiate.
    if (windowOf(owner)) {
        sel::Create(s);
        if (rt::ArrayData* list = getData(owner, WindowData::aControls).arr()) list->items.push_back(s);
        else setData(owner, WindowData::aControls, Value::array({s}));
        kDefault(s);
    } else if (owner.isObject()) {
        sel::DefControl(owner, {s});
    }
    if (design) sel::ShowDots(s);
    // The label has not been painted yet, so SetBlink only parks the parameters in aBlink; the
    // timer starts in mPaint.
    startBlink(s, f.arg(18));
    return s;
}

// ReDefine(nId, bText, oWnd, cPicture, aColors, lUpdate, oFont, lShaded, cRaised, aBlink, blWhen)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    Value owner = f.arg(3).isObject() ? f.arg(3) : defaultWindow();
    setData(s, STSayData::bGet, f.arg(2));
    setData(s, STSayData::cPicture, f.arg(4));
    setLook(s, owner, f.arg(5), f.arg(9));
    setData(s, ControlData::lUpdate, flag(f.arg(6).asLogical()));
    setData(s, WindowData::oFont, f.arg(7));
    setFlag(s, STSayData::lShaded, f.arg(8).asLogical());
    setData(s, STSayData::blWhen, f.arg(11));
    // Without a text block the caption is left alone, so mDefault can take the text the window
    // already has.
    if (f.arg(2).deref().isBlock()) setData(s, WindowData::cCaption, Value::string(shown(s, evalIfBlock(s, STSayData::bGet))));
    // TControl's: the message by name would find this very method again.
    const Value idAndOwner[] = {f.arg(1), owner};
    sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
    startBlink(s, f.arg(10));
    return s;
}

// Default(): a null brush, the font, caption and window text agreeing, the transparent style.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    // Everything below works on the window, so a call before it exists changes nothing.
    if (!h) return Value();
    setData(s, WindowData::oBrush, brush::make({Value::string("NULL")}));
    Value font = getData(s, WindowData::oFont);
    if (!font.isObject()) font = getData(getData(s, WindowData::oWnd), WindowData::oFont);
    if (font.isObject()) sel::SetFont(s, {font});
    Value caption = getData(s, WindowData::cCaption);
    if (caption.isString() && !caption.str().empty()) {
        SetWindowTextA(h, caption.str().c_str());
    } else {
        // No caption was given: the window's own text is taken over, at most 511 characters, and
        // setCaption also derives lMulti from it.
        char buf[512] = {};
        GetWindowTextA(h, buf, sizeof buf);
        setCaption(s, buf);
    }
    // Read before the style is replaced below, because the alignment bits of a dialog's control
    // exist only there.
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if (rt::className(getData(s, WindowData::oWnd)) == "TDIALOG") {
        // The style can only switch a flag on; one that is already set stays. Afterwards the
        // window style no longer carries the alignment, and mPaint goes by the flags alone.
        if (!isOn(s, STSayData::lCentered)) setFlag(s, STSayData::lCentered, (style & SS_CENTER) != 0);
        if (!isOn(s, STSayData::lMulti)) setFlag(s, STSayData::lMulti, (style & 4) != 0);
        if (!isOn(s, STSayData::lRight)) setFlag(s, STSayData::lRight, (style & SS_RIGHT) != 0);
        bool design = getData(s, WindowData::lDesign).asLogical();
        SetWindowLongPtrW(h, GWL_STYLE, WS_CHILD | WS_VISIBLE | (design ? WS_CLIPSIBLINGS | WS_TABSTOP : 0));
    }
    // With this style Windows paints the siblings beneath the label first, which the transparent
    // text relies on.
    SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    RECT r{};
    GetWindowRect(h, &r);
    // GetWindowRect answers screen coordinates; the rectangle is converted as two points into the
    // parent's client area. One is then taken off bottom and right, as in mNew, because the stored
    // edges are inclusive.
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    setRectData(s, r.top, r.left, r.bottom - 1, r.right - 1);
    return Value();
}

// TControl's Initiate goes first, since mDefault returns without doing anything while there is no
// window. Its answer is passed on to the caller.
Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    kDefault(f.self());
    return r;
}

// The label drawn again over a fresh background: it is transparent, so its parent repaints
// the part behind it first.
void repaintBehind(const Value& s) {
    HWND h = windowOf(s);
    if (!h) return;
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    // RDW_ALLCHILDREN includes the label itself; without it only the parent would be marked for
    // painting. Nothing is drawn here: the paint messages follow later.
    RedrawWindow(GetParent(h), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Ends the timer and forgets it, so that the next SetBlink makes a new one. A second call finds
// nil and sends no End.
void endTimer(const Value& s) {
    Value timer = getData(s, STSayData::oBlink);
    if (timer.isObject()) kEnd(timer);
    setData(s, STSayData::oBlink, Value());
}

// One tick: the phase flips; a painted label shows it and counts the time; the blink ends when
// nMaxBlink (a block) answers false or (a number above 0) is passed.
void tick(const Value& s) {
    setFlag(s, STSayData::lBlink, !isOn(s, STSayData::lBlink));
    Value timer = getData(s, STSayData::oBlink);
    // Time counts only once the label has been painted, although the phase flips at every tick.
    if (isOn(s, STSayData::lPainted)) {
        repaintBehind(s);
        setData(s, STSayData::nBlinkTot, num(getData(s, STSayData::nBlinkTot).asInt64() + getData(timer, TimerData::nInterval).asInt64()));
    }
    Value max = getData(s, STSayData::nMaxBlink);
    // The comparison is strict: with an interval of 500 and a maximum of 2000, the fourth tick
    // reaches 2000 and goes on, and the fifth, at 2500, ends the blink. A maximum of 0 never ends
    // it.
    bool over = max.deref().isBlock() ? !rt::runtime().evalBlock(max, {s}).asLogical()
                                      : max.asInt64() > 0 && getData(s, STSayData::nBlinkTot).asInt64() > max.asInt64();
    if (!over) return;
    // The timer goes before bEnd runs, so a blink that bEnd starts anew gets its own timer and is
    // not ended here.
    endTimer(s);
    evalIfBlock(s, STSayData::bEnd, {s});
    msgblink::labelDone(s);
}

// SetBlink(nColor = 255, nInterval = 500, nMax = 0): before the first paint the parameters
// wait in aBlink.
Value mSetBlink(Frame& f) {
    const Value& s = f.self();
    Value colour = rt::lib::valueOr(f, 1, num(255)), interval = rt::lib::valueOr(f, 2, num(500)), max = rt::lib::valueOr(f, 3, num(0));
    setData(s, STSayData::nClrBlink, colour);
    setData(s, STSayData::nMaxBlink, max);
    // Each call restarts the count, so a maximum is measured from the latest SetBlink.
    setData(s, STSayData::nBlinkTot, num(0));
    if (!isOn(s, STSayData::lPainted)) {
        setData(s, STSayData::aBlink, Value::array({colour, interval, max}));
        return Value();
    }
    // Clearing the parked parameters keeps later paints from starting the blink again, as
    // startBlink ignores nil.
    setData(s, STSayData::aBlink, Value());
    Value timer = getData(s, STSayData::oBlink);
    // A timer with the same interval is kept and just activated again. A new colour or maximum
    // needs no new timer, because mPaint and tick read them from the fields.
    if (timer.isObject() && getData(timer, TimerData::nInterval).asInt64() != interval.asInt64()) endTimer(s), timer = Value();
    if (!timer.isObject()) {   // made anew: an ended timer is no longer run by TIMEREVENT
        // The block outlives this call, so it captures its own copy of the value rather than the
        // reference into the frame.
        Value self = s;
        Value block = rt::nativeBlock([self](Frame&) {
            tick(self);
            return Value();
        });
        timer = timer::make({interval, block, s});
        setData(s, STSayData::oBlink, timer);
    }
    kActivate(timer);
    return Value();
}

// Ends only the timer: unlike the end reached in tick, bEnd is not evaluated.
Value mStopBlink(Frame& f) {
    endTimer(f.self());
    return Value();
}

// Paint(): the text in its look and blink phase, on a transparent background.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    HDC dc = toHandle<HDC>(getData(s, WindowData::hDC));
    // The device context must already be in hDC when Paint is sent; without it nothing is drawn
    // and the label does not count as painted.
    if (!h || !dc) return Value();
    std::vector<Value> colours(3);
    if (const rt::ArrayData* a = getData(s, STSayData::aColors).arr())
        for (size_t i = 0; i < 3 && i < a->size(); ++i) colours[i] = colourArg(s, a->items[i]);
    // The text comes from bGet at every paint, not from cCaption.
    std::string text = shown(s, evalIfBlock(s, STSayData::bGet));
    // A false blWhen hides the window and leaves before lPainted is set, so a waiting blink does
    // not start on a label nobody has seen. A hidden window gets no paint messages; mRefresh is
    // what asks blWhen again.
    if (isBlockData(s, STSayData::blWhen) && !evalIfBlock(s, STSayData::blWhen).asLogical()) {
        if (!isOn(s, STSayData::lHidden)) ShowWindow(h, SW_HIDE), setFlag(s, STSayData::lHidden, true);
        return Value();
    }
    // Must be set before startBlink, or SetBlink would park the parameters again instead of making
    // the timer.
    setFlag(s, STSayData::lPainted, true);
    startBlink(s, getData(s, STSayData::aBlink));
    SetBkMode(dc, TRANSPARENT);
    // Centred wins over right when both flags are set.
    UINT fmt = (isOn(s, STSayData::lCentered) ? DT_CENTER : isOn(s, STSayData::lRight) ? DT_RIGHT : DT_LEFT) |
               (isOn(s, STSayData::lMulti) ? DT_WORDBREAK : DT_SINGLELINE);
    Value font = getData(s, WindowData::oFont);
    gdi::Selection selected(dc, font.isObject() ? toHandle<HFONT>(sel::hFont(font)) : nullptr);
    COLORREF second = static_cast<COLORREF>(colours[1].asInt64());
    // A number as third colour makes the second the light edge and the third the shadow, both as
    // given. Otherwise the two edges are the second colour shifted by 48 up and down.
    COLORREF light = colours[2].isNumber() ? second : colour::shifted(second, 48);
    COLORREF shadow = colours[2].isNumber() ? static_cast<COLORREF>(colours[2].asInt64()) : colour::shifted(second, -48);
    const bool on = isOn(s, STSayData::lBlink);
    COLORREF top = on ? static_cast<COLORREF>(getData(s, STSayData::nClrBlink).asInt64()) : static_cast<COLORREF>(colours[0].asInt64());
    RECT client{};
    GetClientRect(h, &client);
    // Each call offsets its own copy of the client rectangle, so the offsets do not add up. Later
    // calls cover earlier ones, which is why the text in its own colour is drawn last in each
    // look.
    auto draw = [&](COLORREF c, int dx, int dy) {
        RECT r = client;
        OffsetRect(&r, dx, dy);
        SetTextColor(dc, c);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, fmt);
    };
    Value raised = getData(s, STSayData::lRaised);
    if (raised.isLogical() && raised.asLogical()) {
        // In the blink phase the text itself moves one pixel up and left, over a shadow at its
        // usual place.
        if (on) draw(light, 0, 0), draw(shadow, 0, 0), draw(top, -1, -1);
        else draw(light, -1, -1), draw(shadow, 1, 1), draw(top, 0, 0);
    } else if (raised.isLogical()) {
        // Sunken swaps the edges of the raised look: shadow above and left, light below and right.
        // The blink changes only the text's colour.
        draw(shadow, -1, -1), draw(light, 1, 1), draw(top, 0, 0);
    } else if (isOn(s, STSayData::lShaded)) {
        // The shade is left out in the blink phase, so the label loses its depth as it changes
        // colour.
        if (!on) draw(shadow, 2, 2), draw(shadow, 1, 1);
        draw(top, 0, 0);
    } else {
        draw(top, 0, 0);
    }
    return Value();
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

// VarPut(uValue): the value becomes the text bGet answers.
Value mVarPut(Frame& f) {
    std::string text = shown(f.self(), f.arg(1));
    // Replaces the caller's block with one that answers this fixed text. From here on paints and
    // Refresh no longer reach the original source of the text.
    setData(f.self(), STSayData::bGet, rt::nativeBlock([text](Frame&) { return Value::string(text); }));
    return Value();
}

// The window is hidden while the text changes, which makes the parent repaint the area behind it;
// the old letters would otherwise stay under the new ones, as the label paints no background.
// mVarPut reads the same first argument from the frame.
Value mSetText(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (h) ShowWindow(h, SW_HIDE);
    mVarPut(f);
    setCaption(s, shown(s, f.arg(1)));
    if (h) ShowWindow(h, SW_SHOW);
    return Value();
}

// Evaluates bGet again for the caption and asks for a paint. It is also the way back for a label
// that mPaint hid: it is shown once blWhen is gone or answers true.
Value mRefresh(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::cCaption, Value::string(shown(s, evalIfBlock(s, STSayData::bGet))));
    HWND h = windowOf(s);
    if (isOn(s, STSayData::lHidden) && (!isBlockData(s, STSayData::blWhen) || evalIfBlock(s, STSayData::blWhen).asLogical())) {
        setFlag(s, STSayData::lHidden, false);
        ShowWindow(h, SW_SHOW);
    }
    if (h) InvalidateRect(h, nullptr, TRUE);
    return Value();
}

// The timer ends before TControl's Destroy runs, so that no further tick reaches a label that is
// being taken down.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    endTimer(s);
    setFlag(s, STSayData::lBlink, false);
    msgblink::labelDone(s);
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

// Without a window there is no WM_DESTROY to wait for, so the clean-up in mDestroy is run
// directly. TControl's End follows in both cases.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    if (HWND h = windowOf(s)) DestroyWindow(h);
    else mDestroy(f);
    return sel::End.sendSuper(s, f.methodClass, {});
}

}  // namespace tstsay_local
}  // namespace

// Must run before newTSTSay, which looks the class up by name. TControl as the parent is what the
// sendSuper calls above resolve to.
void registerTSTSay() {
    using namespace tstsay_local;
    rt::ClassBuilder b("TSTSay", {"TControl"});
    b.dataList<STSayData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Default", mDefault).method("Initiate", mInitiate);
    b.method("Paint", mPaint).method("Display", mDisplay).method("Refresh", mRefresh).method("SetText", mSetText);
    b.method("VarPut", mVarPut).method("SetBlink", mSetBlink).method("StopBlink", mStopBlink);
    b.method("Destroy", mDestroy).method("End", mEnd);
    b.build();
    registerMsgBlink();
}

}  // namespace win

namespace win {

// Answers a bare object: New or ReDefine must still be sent to give it an owner, a text and a
// look.
rt::Value newTSTSay() { return rt::newObject(rt::runtime().classes.find("TSTSay")); }

}  // namespace win
