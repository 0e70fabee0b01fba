// TButton: the push button ("BUTTON") that runs bAction on a click, one click at a time, and
// takes the default-button look while it has the focus.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tbutton.h"
#include "source/controls/tbuttondata.h"
#include "source/core/messageloop.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tbutton_local {

const rt::Selector kOnClick("OnClick");

// Posts the style change instead of sending it, so the button handles it after the focus message
// now being processed; TRUE asks for a redraw. A button without a window is left alone.
void postStyle(const Value& s, DWORD style) {
    if (HWND h = windowOf(s)) PostMessageW(h, BM_SETSTYLE, style, TRUE);
}

}  // namespace tbutton_local
}  // namespace

// Matches capitals only, so callers pass the text through upperText first. An unknown or empty
// position gives 0, which adds nothing when ORed into a style.
int64_t textPositionStyle(const std::string& position) {
    if (position == "TEXTTOP") return BS_TOP;
    if (position == "TEXTBOTTOM") return BS_BOTTOM;
    if (position == "TEXTLEFT") return BS_LEFT;
    if (position == "TEXTRIGHT") return BS_RIGHT;
    return 0;
}

// A value that is not a string becomes "", which textPositionStyle turns into 0. The cast to
// unsigned char is needed because toupper is undefined for negative values, which bytes above 127
// are where char is signed.
std::string upperText(const Value& v) {
    std::string t = v.isString() ? v.str() : std::string();
    for (char& c : t) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return t;
}

void buttonNew(Frame& f, const ButtonGeometry& g) {
    const Value& s = f.self();
    Value owner = ownerArg(f, 4);
    std::string position = upperText(f.arg(18));
    std::string caption = f.arg(3).isString() ? f.arg(3).str() : std::string("&Button");
    // Right-aligned text gets a space before each break that lacks one, and one at the end, which
    // holds it off the edge. "Save\nAll" becomes "Save \nAll "; in a "\r\n" pair both characters
    // get a space, since "\n" then follows "\r".
    if (position == "TEXTRIGHT") {
        std::string spaced;
        for (char c : caption) {
            if (c == '\n' || c == '\r') {
                if (spaced.empty() || spaced.back() != ' ') spaced += ' ';
            }
            spaced += c;
        }
        caption = spaced + " ";
    }
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::cCaption, Value::string(caption));
    setData(s, ButtonData::bAction, f.arg(5));
    setData(s, WindowData::nHelpId, f.arg(8));
    holdFont(s, f.arg(9));
    setData(s, ButtonData::lDefault, flag(flagArg(f, 10)));
    setData(s, WindowData::lDesign, flag(flagArg(f, 12)));
    setUsualData(s, f.arg(13), f.arg(14), f.arg(15), f.arg(16));
    setData(s, WindowData::lCancel, flag(flagArg(f, 17)));
    int64_t width = f.arg(6).isNumber() ? f.arg(6).asInt64() : g.width;
    int64_t height = f.arg(7).isNumber() ? f.arg(7).asInt64() : g.height;
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Without lPixel the position counts rows of 18 and columns of 6, but the size is not scaled:
    // row 2, column 10 with a size of 60 by 13 gives top 36, left 60, bottom 49, right 120.
    if (!flagArg(f, 11)) {
        top *= 18;
        left *= 6;
    }
    setRectData(s, top, left, top + height, left + width);
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | textPositionStyle(position);
    style |= flagArg(f, 10) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (caption.find('\n') != std::string::npos || caption.find('\r') != std::string::npos) style |= BS_MULTILINE;
    if (flagArg(f, 12)) style |= WS_CLIPSIBLINGS;
    // Style and id are stored before joinOwner, which receives just the object, its owner and the
    // native class name, so whatever else it needs must already be in the data.
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    joinOwner(s, owner, "BUTTON");
}

// Takes no position or size, because the control comes from the dialog. Caption and layout bits
// are merely stored here; Initiate puts them on the window.
void buttonReDefine(Frame& f) {
    const Value& s = f.self();
    Value owner = ownerArg(f, 3);
    setData(s, ButtonData::bAction, f.arg(2));
    setData(s, WindowData::nHelpId, f.arg(4));
    setUsualData(s, f.arg(5), f.arg(6), f.arg(7), f.arg(8));
    setData(s, WindowData::cCaption, f.arg(9));
    setData(s, WindowData::lCancel, flag(flagArg(f, 10)));
    setData(s, WindowData::nStyle, num(BS_MULTILINE | textPositionStyle(upperText(f.arg(11)))));
    Value idAndOwner[] = {f.arg(1), owner};
    // The super call starts from TBUTTON by name, not from the frame's class: for a TButtonBmp the
    // latter would lead back to TButton's ReDefine and into this function again.
    sel::Redefine.sendSuper(s, rt::runtime().classes.find("TBUTTON"), idAndOwner);
    sysRefresh();
}

namespace {
namespace tbutton_local {

// New(nRow, nCol, cCaption, oWnd, bAction, nWidth, nHeight, nHelpId, oFont, lDefault, lPixel,
//     lDesign, cMsg, lUpdate, bWhen, bValid, lCancel, cPosText)
Value mNew(Frame& f) {
    if (!argsOfKinds(f, "NEW", "NNCOBNN.OLLLCLBBLC")) return Value();
    std::string caption = f.arg(3).isString() ? f.arg(3).str() : std::string("&Button");
    // The default width is 6 per character of the caption, but at least 30: "OK" gets 30, a
    // caption of 12 characters gets 72.
    buttonNew(f, {std::max<int64_t>(6 * static_cast<int64_t>(caption.size()), 30), 13});
    return f.self();
}

// ReDefine(nId, bAction, oWnd, nHelpId, cMsg, lUpdate, bWhen, bValid, cCaption, lCancel, cPosText)
Value mReDefine(Frame& f) {
    if (!argsOfKinds(f, "REDEFINE", "NBO.CLBBCLC")) return Value();
    buttonReDefine(f);
    return f.self();
}

// Initiate(hDlg): the control base's start keeps the button's cancel flag, which it clears
// for other controls.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // Read before the super call, which overwrites the flag, and written back straight after it.
    Value cancel = getData(s, WindowData::lCancel);
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    setData(s, WindowData::lCancel, flag(cancel.asLogical()));
    HWND h = windowOf(s);
    if (!h) return Value();
    constexpr int64_t kLayout = BS_MULTILINE | BS_TOP | BS_BOTTOM | BS_LEFT | BS_RIGHT;
    // Only the layout bits of nStyle are taken, and they are ORed in: they can add to the style
    // the window has but not remove anything from it.
    if (int64_t layout = getData(s, WindowData::nStyle).asInt64() & kLayout)
        SetWindowLongPtrW(h, GWL_STYLE, GetWindowLongPtrW(h, GWL_STYLE) | static_cast<LONG_PTR>(layout));
    // The default flag is read from the real window. The type is a number under BS_TYPEMASK, not a
    // set of bits, so it is compared whole: BS_AUTOCHECKBOX (3) also contains the bit of
    // BS_DEFPUSHBUTTON (1).
    LONG_PTR type = GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK;
    setData(s, ButtonData::lDefault, flag(type == BS_DEFPUSHBUTTON));
    Value caption = getData(s, WindowData::cCaption);
    // An empty caption leaves the text the window already has.
    if (caption.isString() && !caption.str().empty()) SetWindowTextW(h, wideFromAnsi(caption.str()).c_str());
    return Value();
}

// Click(): one at a time; bWhen may refuse; the button takes the focus without the field that
// loses it being validated; bAction runs with the button; then the owner's when-clauses
// (not for a cancel button). The guard goes however the click ends, an error included.
Value mClick(Frame& f) {
    const Value& s = f.self();
    // A second click can arrive while bAction still runs, for instance when the action opens a
    // dialog with its own message loop; it is dropped, not queued.
    if (getData(s, ButtonData::lProcessing).asLogical()) return Value();
    struct Processing {
        const Value& s;
        explicit Processing(const Value& v) : s(v) { setData(s, ButtonData::lProcessing, flag(true)); }
        ~Processing() { setData(s, ButtonData::lProcessing, flag(false)); }
    } guard(s);
    if (isBlockData(s, WindowData::bWhen) && !evalIfBlock(s, WindowData::bWhen, {s}).asLogical()) return Value();
    Value owner = getData(s, WindowData::oWnd);
    HWND h = windowOf(s);
    // SetFocus sends the focus messages before it returns, so lValidating has to be set on the
    // owner around just this call.
    if (h && GetFocus() != h && owner.isObject()) {
        setData(owner, WindowData::lValidating, flag(true));
        SetFocus(h);
        setData(owner, WindowData::lValidating, flag(false));
    }
    evalIfBlock(s, ButtonData::bAction, {s});
    // The action may have closed the owner, so its window is asked for again and tested before the
    // base class goes on.
    if (!getData(s, WindowData::lCancel).asLogical() && windowOf(owner) && IsWindow(windowOf(owner)))
        sel::Click.sendSuper(s, rt::runtime().classes.find("TBUTTON"), {});
    // The action may also have destroyed the button. If it still exists, its look is set to match
    // the focus: default look with the focus, plain without it, and unchanged for an unfocused
    // button that has lDefault.
    if (h && IsWindow(h)) {
        if (GetFocus() == h) SendMessageW(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (!getData(s, ButtonData::lDefault).asLogical()) SendMessageW(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    return Value();
}

Value mGotFocus(Frame& f) {
    postStyle(f.self(), BS_DEFPUSHBUTTON);
    return sel::GotFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// A button with lDefault keeps the default look when the focus leaves; others go back to the plain
// one.
Value mLostFocus(Frame& f) {
    if (!getData(f.self(), ButtonData::lDefault).asLogical()) postStyle(f.self(), BS_PUSHBUTTON);
    return sel::LostFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// LButtonUp: the design event OnClick; the native button clicks.
Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    Value onClick = getData(s, WindowData::OnClick);
    if (onClick.deref().isBlock()) evalBlock(onClick, {s});
    if (getData(s, ControlData::lDrag).asLogical()) return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
    return Value();
}

// KeyDown(nKey, nFlags): arrows move the focus (or run bKeyDown), Enter clicks once.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    Value owner = getData(s, WindowData::oWnd);
    // The owner learns the key first, whether or not a block or the base class then handles it.
    if (owner.isObject()) setData(owner, WindowData::nLastKey, num(key));
    bool withBlock = isBlockData(s, WindowData::bKeyDown);
    switch (key) {
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT:
            // A bKeyDown block replaces the built-in action for the arrows and Enter; other keys
            // go to the base class without it being run here.
            if (withBlock) evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2)});
            else if (owner.isObject())
                (key == VK_UP || key == VK_LEFT ? sel::GoPrevCtrl : sel::GoNextCtrl)(owner, {getData(s, WindowData::hWnd)});
            return num(0);
        case VK_RETURN:
            if (withBlock) {
                evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2)});
            } else if (HWND h = windowOf(s)) {
                // Enter is posted as a mouse press and release at point 0,0 of the button, so it
                // takes the same path as a real click, LButtonUp included.
                PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                PostMessageW(h, WM_LBUTTONUP, 0, 0);
            }
            return num(0);
        default: return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    }
}

Value mColors(Frame&) { return num(0); }

// The text begins and ends with a line break, so commands can follow one another. The semicolon
// continues the command onto the ACTION line, which carries a placeholder message.
Value mCGenPrg(Frame& f) {
    DesignPlace p = designPlaceOf(f.self(), 1);
    return Value::string("\r\n   @ " + threeWide(p.top) + ", " + threeWide(p.left) + " BUTTON \"" + p.caption + "\" SIZE " +
                         threeWide(p.width) + ", " + threeWide(p.height) + " PIXEL OF oWnd ;\r\n      ACTION MsgInfo( \"Not defined yet!\" )\r\n");
}

Value mCToChar(Frame& f) {
    Value cls[] = {Value::string("BUTTON")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// BUTTON is a window class that Windows itself registers, so there is nothing to do but report
// success.
Value mRegister(Frame&) { return flag(true); }

}  // namespace tbutton_local
}  // namespace

void registerTButton() {
    using namespace tbutton_local;
    rt::ClassBuilder b("TButton", {"TControl"});
    // The slots of ButtonData start where those of ControlData end, so the parent class has to
    // stay TControl.
    b.dataList<ButtonData>();
    std::vector<Value> event = {Value::string("OnClick"), Value::string("Sender")};
    b.classData("aEvents", "Array", Value::array({Value::array(event)}));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Click", mClick);
    b.method("GotFocus", mGotFocus).method("LostFocus", mLostFocus).method("LButtonUp", mLButtonUp);
    b.method("KeyDown", mKeyDown).method("Colors", mColors).method("cGenPrg", mCGenPrg).method("cToChar", mCToChar);
    b.method("Register", mRegister);
    b.build();
}

}  // namespace win
