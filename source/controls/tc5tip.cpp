// TC5Tip: a borderless pop-up that shows a multi-line hint near the mouse and hides itself
// nTimer ms (2000) after its last painting. It holds one hide timer at a time: each painting
// ends the previous timer (so no ended timer stays listed) and starts a new one.
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/lib/memolines.h"
#include "runtime/lib/values.h"
#include "source/base/prelude.h"
#include "source/controls/controls.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tc5tipdata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/core/ttimer.h"
#include "source/controls/tc5tip.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tc5tip_local {

using D = C5TipData;

constexpr int64_t kHideMs = 2000;
// A COLORREF keeps red in the low byte, so 0x80FFFF is red 255, green 255, blue 128.
constexpr COLORREF kPaleYellow = 0x80FFFF;
constexpr int kLineWidth = 79, kScreenMargin = 10;

using rt::lib::call;

HFONT fontOf(const Value& s) { return toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont)); }

// Hide, Paint and Destroy all come through here. The slot is set to Nil once the timer has ended,
// so a second call finds no object and ends nothing twice.
void endTimer(const Value& s) {
    Value timer = getData(s, D::oTimer);
    if (timer.isObject()) sel::End(timer);
    setData(s, D::oTimer, Value());
}

// Shared by the Hide method, the timer's block and Show. The timer ends first, so a countdown
// begun for this text cannot hide the next one early. lVisible is cleared even when there is no
// window.
void hide(const Value& s) {
    endTimer(s);
    setData(s, WindowData::lVisible, flag(false));
    if (HWND h = windowOf(s)) ShowWindow(h, SW_HIDE);
}

// New(oWnd, nClrText = 0, nClrPane = pale yellow, oFont)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // The arguments are checked before the first setData, so a refused call leaves the object's
    // data as it was.
    if (!rt::lib::optionalOf(f, 1, [](const Value& v) { return v.isObject(); }) || !rt::lib::optNumber(f, 2) ||
        !rt::lib::optNumber(f, 3) || !rt::lib::optionalOf(f, 4, [](const Value& v) { return v.isObject(); }))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    const Value owner = f.arg(1);
    setData(s, D::nTimer, num(kHideMs));
    setData(s, WindowData::lVisible, flag(false));
    setData(s, WindowData::oWnd, owner);
    static const rt::Selector kSetToolTip("_oToolTip");
    // A leading underscore makes the message an assignment: the owner's oToolTip becomes this tip.
    if (owner.isObject()) kSetToolTip.sendIf(owner, {s});
    Value font = f.arg(4);
    if (!font.isObject()) {
        font = font::make({Value::string("Ms Sans Serif"), num(6), num(12)});
        // Marks the font as the tip's own. Destroy ends the font only under this flag; a font
        // passed in oFont stays with its caller.
        setData(s, D::lMakeFont, flag(true));
    }
    setData(s, WindowData::oFont, font);
    // The font height may be given as a negative number, hence the abs. A height of 12 gives rows
    // of 15 pixels, which Show multiplies by the number of lines.
    setData(s, D::nHRow, num(std::abs(getData(font, FontData::nInpHeight).asInt64()) + 3));
    setData(s, WindowData::nStyle, num(WS_POPUP | WS_BORDER));
    sel::SetColor(s, {rt::lib::valueOr(f, 2, num(0)), rt::lib::valueOr(f, 3, num(kPaleYellow))});
    sel::Register(s);
    // A stand-by size only: Show sets the real place and size before the window is seen.
    setRectData(s, 0, 0, 10, 10);
    // The owner is put back after Create, so oWnd still names it although the window was made
    // without it.
    Value keep = getData(s, WindowData::oWnd);
    setData(s, WindowData::oWnd, Value());   // a pop-up, not a child of its owner
    sel::Create(s);
    setData(s, WindowData::oWnd, keep);
    if (HWND h = windowOf(s)) ShowWindow(h, SW_HIDE);
    return s;
}

// MaxLen(cText): {widest line in pixels + 8, lines}, lines of at most 79 characters wrapped
// as a memo's are.
std::pair<int, int> measure(const Value& s, const std::string& text) {
    const int lines = static_cast<int>(rt::lib::memoLineCount(text, kLineWidth));
    // The text is measured on the tip's own window with the font that Paint selects, so the widths
    // agree with what is drawn.
    gdi::WindowContext dc(windowOf(s));
    gdi::Selection font(dc, fontOf(s));
    int widest = 0;
    for (int i = 1; i <= lines; ++i) {
        std::string line = rt::lib::memoLine(text, kLineWidth, i);
        // The wrapped line may end in spaces, which would widen the tip. For a line of nothing but
        // spaces find_last_not_of gives npos, npos + 1 is 0, and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        std::wstring wide = wideFromAnsi(line);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    // A widest line of 100 pixels gives 108 here, and Show adds 4 more for a window of 112.
    return {widest + 8, lines};
}

Value mMaxLen(Frame& f) {
    auto [width, lines] = measure(f.self(), rt::lib::textOr(f, 1));
    return Value::array({num(width), num(lines)});
}

// Show(nRow, nCol, cText, oWnd): the point is in the window's client coordinates; the tip
// stays 10 pixels inside the screen.
Value mShow(Frame& f) {
    const Value& s = f.self();
    // A visible tip is hidden first, which also ends its timer, so the old text's countdown does
    // not run on under the new text.
    if (getData(s, WindowData::lVisible).asLogical()) hide(s);
    // Without a text the call stops here, after the hide above, so it works as a Hide.
    if (!f.arg(3).isString()) return Value();
    const std::string text = f.arg(3).str();
    // Nothing is drawn here: Paint reads the text from cPrompt when the window is painted.
    setData(s, D::cPrompt, f.arg(3));
    auto [textWidth, lines] = measure(s, text);
    const int width = textWidth + 4;
    // Three lines in rows of 15 pixels give 3 * 15 + 2 = 47.
    const int height = lines * static_cast<int>(getData(s, D::nHRow).asInt64()) + 2;
    // The arguments come as row, then column, so they change places to make x and y. If oWnd has
    // no window, the point is used as screen coordinates.
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    if (HWND w = windowOf(f.arg(4))) ClientToScreen(w, &at);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // With a screen height of 1080, a tip 47 high asked for at 1050 would end at 1097, so it moves
    // up to 1080 - 47 - 10 = 1023. A tip that fits stays where it was asked for.
    if (at.y + height > screenH) at.y = screenH - height - kScreenMargin;
    if (at.x + width > screenW) at.x = screenW - width - kScreenMargin;
    HWND h = windowOf(s);
    if (!h) return Value();
    // SWP_NOACTIVATE leaves the activation with the window the user is working in.
    SetWindowPos(h, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    setData(s, WindowData::lVisible, flag(true));
    return Value();
}

Value mHide(Frame& f) {
    hide(f.self());
    return Value();
}

// Paint(): a new hide timer in place of the running one, then the text, word-wrapped.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    endTimer(s);
    // The block outlives this call, so it captures its own copy of the object's value and not the
    // reference s, which belongs to the frame.
    Value self = s;
    Value timer = timer::make({getData(s, D::nTimer), rt::nativeBlock([self](Frame&) {
                                                hide(self);
                                                return Value();
                                            }),
                                            s});
    // Stored before it is activated, so that endTimer can find it from the moment it runs. It also
    // runs when the return below skips the drawing.
    setData(s, D::oTimer, timer);
    sel::Activate(timer);
    HDC dc = toHandle<HDC>(getData(s, WindowData::hDC));
    HWND h = windowOf(s);
    if (!dc || !h) return Value();
    RECT client{};
    GetClientRect(h, &client);
    gdi::Brush pane(CreateSolidBrush(static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64())));
    FillRect(dc, &client, pane);
    gdi::Selection font(dc, fontOf(s));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64()));
    RECT box{1, 1, client.right, client.bottom};
    std::wstring text = wideFromAnsi(getData(s, D::cPrompt).str());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK);
    return Value();
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

// Destroy: the timer and a font of its own go with the window.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    endTimer(s);
    // The font's slot and the flag are both cleared after End, so a repeated Destroy does not end
    // the same font again.
    if (getData(s, D::lMakeFont).asLogical()) {
        sendIf(getData(s, WindowData::oFont), sel::End);
        setData(s, WindowData::oFont, Value());
        setData(s, D::lMakeFont, flag(false));
    }
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

}  // namespace tc5tip_local
}  // namespace

void registerTC5Tip() {
    using namespace tc5tip_local;
    rt::ClassBuilder b("TC5Tip", {"TWindow"});
    b.dataList<C5TipData>();
    b.classData("lRegistered", "Logical", Value::logical(false));
    b.method("New", mNew).method("Show", mShow).method("Hide", mHide).method("Paint", mPaint).method("Display", mDisplay);
    b.method("MaxLen", mMaxLen).method("Destroy", mDestroy);
    b.build();
}

rt::Value tc5tip::make(NewArgs newArgs) { return newObjectOf("TC5Tip", newArgs); }

}  // namespace win
