// TSay: a label ("STATIC") showing a text or the value of a block through a picture; TRSay, a
// label drawn by itself, raised (highlight and shadow copies) or shaded (a shadow copy).
#include <windows.h>

#include <cstdio>

#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tsaydata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tbrush.h"
#include "source/controls/tsay.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tsay_local {

const rt::Selector kSetText("SetText"), kDefault("Default");

std::string captionFromBlock(const Value& s) {
    return captionOf(evalIfBlock(s, SayData::bGet), getData(s, SayData::cPicture));
}

// The owner's brush for a transparent label, when the owner paints one (a window, panel or
// dialog, or any owner when the program is not themed).
void takeOwnerBrush(const Value& s, const Value& owner) {
    Value brush = getData(owner, WindowData::oBrush);
    if (!brush.isObject()) return;
    std::string cls = rt::className(owner);
    if (programThemed() && cls != "TWINDOW" && cls != "TPANEL" && cls != "TDIALOG") return;
    sel::SetColor(s, {getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane), brush});
}

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, lBorder, lPixel, nClrText,
//     nClrBack, nWidth, nHeight, lDesign, lUpdate, lShaded, lBox, lRaised, lAdjust, lTransparent)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "NEW", "NNBOCOLLLLNNNNLLLLLLL")) return Value();
    Value owner = ownerArg(f, 4);
    setData(s, WindowData::oWnd, owner);
    setData(s, SayData::bGet, f.arg(3).isBlock() ? f.arg(3) : textBlock(std::string()));
    setData(s, SayData::cPicture, f.arg(5));
    holdFont(s, f.arg(6));
    setData(s, SayData::lAdjust, flag(flagArg(f, 20)));
    setData(s, ControlData::lTransparent, flag(flagArg(f, 21)));
    setData(s, ControlData::lUpdate, flag(flagArg(f, 16)));
    bool shaded = flagArg(f, 17), box = flagArg(f, 18), raised = flagArg(f, 19), design = flagArg(f, 15);
    setData(s, WindowData::lDesign, flag(design));
    std::string caption = captionFromBlock(s);
    setData(s, WindowData::cCaption, Value::string(caption));
    Value font = f.arg(6).isObject() ? f.arg(6) : getData(owner, WindowData::oFont);
    int64_t height = f.arg(14).isNumber() ? f.arg(14).asInt64() : 15;
    if (!f.arg(14).isNumber() && font.isObject()) {
        int64_t fh = getData(font, FontData::nInpHeight).asInt64();
        if (fh) height = fh < 0 ? -fh : fh;
    }
    int64_t width = f.arg(13).isNumber() ? f.arg(13).asInt64() : textWidthIn(font, caption);
    // Text units may be fractional: scaled first, then cut to whole pixels.
    const bool pixels = flagArg(f, 10);
    const int64_t top = static_cast<int64_t>(f.arg(1).asDouble() * (pixels ? 1 : 15) + (pixels ? 0 : 2));
    const int64_t left = static_cast<int64_t>(f.arg(2).asDouble() * (pixels ? 1 : 6));
    setRectData(s, top, left, top + height - 1, left + width - 1);
    int64_t style = WS_CHILD | WS_VISIBLE;
    if (design) style |= WS_TABSTOP | WS_CLIPSIBLINGS;
    if (flagArg(f, 7)) style |= SS_CENTER;
    else if (flagArg(f, 8)) style |= SS_RIGHT;
    if (flagArg(f, 9)) style |= WS_BORDER;
    if (shaded) style |= SS_BLACKRECT;
    if (box) style |= SS_GRAYRECT;
    if (raised) style |= SS_WHITERECT;
    setData(s, SayData::l3D, flag(shaded || box || raised));
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    bool plainOwner = owner.isObject() && rt::className(owner) == "TWINDOW";
    Value back = f.arg(12).isNumber() ? f.arg(12)
                 : plainOwner        ? getData(owner, WindowData::nClrPane)
                                     : num(GetSysColor(COLOR_BTNFACE));
    setColours(s, owner, f.arg(11), back, GetSysColor(COLOR_BTNFACE));
    if (flagArg(f, 21)) takeOwnerBrush(s, owner);
    if (getData(s, SayData::l3D).asLogical()) setData(s, ControlData::l3DLook, flag(true));
    joinOwner(s, owner, "STATIC");
    return s;
}

// ReDefine(nId, bText, oWnd, cPicture, nClrText, nClrBack, lUpdate, oFont, lTransparent, lAdjust)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NBOCNNLOLL")) return Value();
    Value owner = ownerArg(f, 3);
    setData(s, SayData::bGet, f.arg(2));
    setData(s, SayData::cPicture, f.arg(4));
    setData(s, ControlData::lUpdate, flag(flagArg(f, 7)));
    holdFont(s, f.arg(8));
    setData(s, ControlData::lTransparent, flag(flagArg(f, 9)));
    setData(s, SayData::lAdjust, flag(flagArg(f, 10)));
    setData(s, SayData::l3D, flag(false));
    if (f.arg(2).isBlock()) setData(s, WindowData::cCaption, Value::string(captionFromBlock(s)));
    setColours(s, owner, f.arg(5), f.arg(6), GetSysColor(COLOR_BTNFACE));
    Value idAndOwner[] = {f.arg(1), owner};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

// Initiate(hDlg): a known caption is written to the window, else read from it.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    if (getData(s, ControlData::lTransparent).asLogical() && !programThemed()) {
        Value brush = getData(getData(s, WindowData::oWnd), WindowData::oBrush);
        if (getData(brush, BrushData::hBitmap).asInt64()) takeOwnerBrush(s, getData(s, WindowData::oWnd));
    }
    writeOrReadCaption(s);
    return Value();
}

// SetText(uValue): the caption through the picture, written to the window; a left-aligned
// label that adjusts widens to the text.
Value mSetText(Frame& f) {
    const Value& s = f.self();
    std::string caption = captionOf(f.arg(1), getData(s, SayData::cPicture));
    setData(s, WindowData::cCaption, Value::string(caption));
    HWND h = windowOf(s);
    if (!h) return Value();
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if (getData(s, SayData::lAdjust).asLogical() && !(style & (SS_CENTER | SS_RIGHT))) {
        int wanted = textWidthIn(sel::GetFont(s), caption) + 20;
        RECT r{};
        GetWindowRect(h, &r);
        if (wanted > r.right - r.left)
            SetWindowPos(h, nullptr, 0, 0, wanted, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowTextW(h, wideFromAnsi(caption).c_str());
    return Value();
}

// VarPut(uValue): the value's caption becomes what the label shows from now on.
Value mVarPut(Frame& f) {
    const Value& s = f.self();
    std::string caption = captionOf(f.arg(1), getData(s, SayData::cPicture));
    setData(s, SayData::bGet, textBlock(caption));
    return Value();
}

Value mRefresh(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, SayData::bGet)) kSetText(s, {evalIfBlock(s, SayData::bGet)});
    return Value();
}

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).asInt64() == WM_NCHITTEST &&
        (getData(s, ControlData::lDrag).asLogical() || getData(s, SayData::lWantClick).asLogical()))
        return num(DefWindowProcW(windowOf(s), WM_NCHITTEST, static_cast<WPARAM>(f.arg(2).asInt64()),
                                  static_cast<LPARAM>(f.arg(3).asInt64())));
    return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
}

Value mEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    if (programThemed() || getData(s, ControlData::lTransparent).asLogical()) return num(1);
    return sel::EraseBkGnd.sendSuper(s, f.methodClass, allArgs(f));
}

Value mCToChar(Frame& f) {
    Value cls[] = {Value::string("STATIC")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// cGenPrg(): the label as one line of source for the design mode.
Value mCGenPrg(Frame& f) {
    DesignPlace p = designPlaceOf(f.self(), 0);
    return Value::string("\r\n   @ " + threeWide(p.top) + ", " + threeWide(p.left) + " SAY \"" + p.caption + "\" SIZE " +
                         threeWide(p.width) + ", " + threeWide(p.height) + " PIXEL OF oWnd\r\n");
}

Value mRegister(Frame&) { return flag(true); }

Value mDefault(Frame& f) {
    const Value& s = f.self();
    kDefault.sendSuper(s, f.methodClass, {});
    return Value();
}

// The raised or shaded copies are drawn by Paint over a null brush, so nothing is painted
// behind the text, whichever constructor made the label.
void keepCopies(const Value& s, bool shaded, bool raised) {
    setData(s, RSayData::lShaded, flag(shaded));
    setData(s, RSayData::lRaised, flag(raised));
    sel::SetColor(s, {getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane),
                      brush::make({Value::string("NULL")})});
}

// TRSay New: the label's first 19 arguments, without the static rectangle styles; a null
// brush so nothing is painted behind the text.
Value mRNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "NEW", "NNBOCOLLLLNNNNLLLLL")) return Value();
    std::vector<Value> args(allArgs(f).begin(), allArgs(f).end());
    args.resize(19);
    bool shaded = args[16].isLogical() && args[16].asLogical(), raised = args[18].isLogical() && args[18].asLogical();
    args[16] = Value();
    args[18] = Value();
    sel::New.sendSuper(s, f.methodClass, args);
    keepCopies(s, shaded, raised);
    return s;
}

// TRSay ReDefine(nId, bText, oWnd, cPicture, nClrText, nClrBack, lUpdate, oFont, lShaded, lRaised)
Value mRReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NBOCNNLOLL")) return Value();
    std::vector<Value> args(allArgs(f).begin(), allArgs(f).end());
    args.resize(8);
    sel::Redefine.sendSuper(s, f.methodClass, args);
    keepCopies(s, flagArg(f, 9), flagArg(f, 10));
    return s;
}

// TRSay Initiate: inside a TDialog the label's rectangle is halved and the window moved there.
Value mRInitiate(Frame& f) {
    const Value& s = f.self();
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    kDefault(s);
    Value owner = getData(s, WindowData::oWnd);
    if (owner.isObject() && rt::className(owner) == "TDIALOG") {
        int64_t top = getData(s, WindowData::nTop).asInt64() / 2, left = getData(s, WindowData::nLeft).asInt64() / 2;
        int64_t bottom = getData(s, WindowData::nBottom).asInt64() / 2, right = getData(s, WindowData::nRight).asInt64() / 2;
        setRectData(s, top, left, bottom, right);
        SetWindowPos(windowOf(s), nullptr, static_cast<int>(left), static_cast<int>(top), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return Value();
}

// TRSay Paint: the caption, single-line and centred vertically, with its raised or shaded copies.
Value mRPaint(Frame& f) {
    const Value& s = f.self();
    HDC dc = toHandle<HDC>(getData(s, WindowData::hDC));
    HWND h = windowOf(s);
    if (!dc || !h) return Value();
    RECT r{};
    GetClientRect(h, &r);
    std::wstring text = wideFromAnsi(getData(s, WindowData::cCaption).str());
    gdi::Selection inFont(dc, toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont)));
    SetBkMode(dc, TRANSPARENT);
    auto draw = [&](int dx, int dy, COLORREF c) {
        RECT at = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        SetTextColor(dc, c);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_SINGLELINE | DT_VCENTER);
    };
    if (getData(s, RSayData::lRaised).asLogical()) {
        draw(-1, -1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(1, 1, GetSysColor(COLOR_BTNSHADOW));
    } else if (getData(s, RSayData::lShaded).asLogical()) {
        draw(2, 2, GetSysColor(COLOR_BTNSHADOW));
    }
    draw(0, 0, static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64()));
    return Value();
}

Value mRDisplay(Frame& f) {
    const Value& s = f.self();
    sel::BeginPaint(s);
    sel::Paint(s);
    sel::EndPaint(s);
    return num(0);
}

Value mRDestroy(Frame& f) {
    const Value& s = f.self();
    sendIf(getData(s, WindowData::oBrush), sel::End);
    setData(s, WindowData::oBrush, Value());
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

}  // namespace tsay_local
}  // namespace

void registerLabelClasses() {
    using namespace tsay_local;
    rt::ClassBuilder say("TSay", {"TControl"});
    say.dataList<SayData>();
    say.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("SetText", mSetText);
    say.method("VarPut", mVarPut).method("Refresh", mRefresh).method("HandleEvent", mHandleEvent);
    say.method("EraseBkGnd", mEraseBkGnd).method("cToChar", mCToChar).method("cGenPrg", mCGenPrg);
    say.method("Register", mRegister).method("Default", mDefault);
    say.build();
    rt::ClassBuilder rsay("TRSay", {"TSay"});
    rsay.dataList<RSayData>();
    rsay.method("New", mRNew).method("ReDefine", mRReDefine).method("Initiate", mRInitiate).method("Paint", mRPaint);
    rsay.method("Display", mRDisplay).method("Destroy", mRDestroy);
    rsay.build();
}

rt::Value tsay::make(NewArgs newArgs) { return newObjectOf("TSay", newArgs); }

}  // namespace win
