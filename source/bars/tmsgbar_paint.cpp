// TMsgBar's painting, double-buffered: the plain look (the message by MSGPAINT in the bar's
// colours, the panels' sunken frames) or the "2007" look (the shared background picture
// stretched over the bar, the message drawn over it), the panels and the size grip. SetMsg
// repaints the message only when it changed.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "source/bars/tmsgbar.h"
#include "source/bars/tmsgbardata.h"
#include "source/base/prelude.h"
#include "source/bars/barstate.h"
#include "source/base/twindowdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tmsgbar_paint_local {

// Draws the bar and stores its message. Paint works between DispBegin and DispEnd on the context
// held in hDC, and lays down background, message, panels and size grip in that order, since each
// may overlap the one before. Panels draw themselves and, in the "2007" look, send PaintBar back
// to the bar; lPainting tells PaintBar when such a call comes from inside a full paint. SetMsg
// either asks for a refresh or draws straight away through GetDC and ReleaseDC.
const rt::Selector kGetDC("GetDC"), kReleaseDC("ReleaseDC"), kDispBegin("DispBegin"), kDispEnd("DispEnd"),
    kPaintBar("PaintBar"), kNLeft("nLeft"), kRefresh("Refresh");

using rt::lib::call;

bool is2007(const Value& s) { return getData(s, MsgBarData::l2007).asLogical(); }

std::string shownMessage(const Value& s) {
    Value msg = getData(s, WindowData::cMsg);
    if (msg.isString() && !msg.str().empty()) return msg.str();
    Value def = getData(s, MsgBarData::cMsgDef);
    return def.isString() ? def.str() : std::string();
}

// Panels are laid out from the right end, so the first in the list is the leftmost and its left
// edge limits the message. 0 stands for a bar without panels.
int64_t firstPanelLeft(const Value& s) {
    std::vector<Value> panels = panelsOf(s);
    return panels.empty() ? 0 : kNLeft(panels.front()).asInt64();
}

// The plain look's message: MSGPAINT with the bar's colours and font, raised frame or not.
void paintMessage(const Value& s, const Value& dc, bool raised) {
    MessageLook look;
    look.text = rt::lib::textOf(getData(s, WindowData::cMsg));
    look.fallback = rt::lib::textOf(getData(s, MsgBarData::cMsgDef));
    look.raised = raised;
    look.centred = getData(s, MsgBarData::lCentered).asLogical();
    look.right = static_cast<int>(firstPanelLeft(s));
    look.ink = static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64());
    look.pane = static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64());
    look.font = toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont));
    look.inset = getData(s, MsgBarData::lInset).asLogical();
    win::paintMessage(windowOf(s), toHandle<HDC>(dc), look);
}

void paintGrip(const Value& s, const Value& dc) {
    if (!getData(s, MsgBarData::lPaint3L).asLogical()) return;
    const Value pane = getData(s, WindowData::nClrPane);
    paintSizeGrip(toHwnd(getData(s, WindowData::hWnd)),
                  pane.isNumber() ? std::optional<COLORREF>(static_cast<COLORREF>(pane.asInt64())) : std::nullopt,
                  toHandle<HDC>(dc));
}

// While lPainting is set, PaintBar returns at once, so a panel asking for its background does not
// stretch the picture over what this paint has already drawn. The flag is cleared by a destructor,
// so it is reset even if a panel's Paint throws.
void paintPanels(const Value& s) {
    setData(s, MsgBarData::lPainting, flag(true));
    struct Done {
        const Value& s;
        ~Done() { setData(s, MsgBarData::lPainting, flag(false)); }
    } done{s};
    for (const Value& item : panelsOf(s)) sel::Paint(item);
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    Value disp = kDispBegin(s);
    Value dc = getData(s, WindowData::hDC);
    RECT c{};
    GetClientRect(h, &c);
    if (is2007(s)) {
        // This has to come before paintPanels, because PaintBar does nothing once lPainting is
        // set.
        kPaintBar(s);
        std::string text = shownMessage(s);
        int64_t col = 4;
        if (getData(s, MsgBarData::lCentered).asLogical()) {
            int64_t room = firstPanelLeft(s);
            // Centred in the space left of the panels, or in the whole client width without them:
            // first panel at 400 and text 100 wide gives 200 - 50 = 150.
            col = (room ? room : c.right) / 2 - barTextWidth(s, text) / 2;
        }
        SetBkMode(toHandle<HDC>(dc), TRANSPARENT);
        SetTextColor(toHandle<HDC>(dc), static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64()));
        {
            gdi::Selection font(toHandle<HDC>(dc), toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont)));
            // The row follows the bar's height: a 16-pixel font makes nHeight 24, so the text
            // starts at 24 / 4 - 2 = 4.
            textOut(toHandle<HDC>(dc), static_cast<int>(getData(s, MsgBarData::nHeight).asInt64() / 4 - 2), static_cast<int>(col), text);
        }
        paintPanels(s);
        paintGrip(s, dc);
        evalIfBlock(s, WindowData::bPainted, {dc});
    } else {
        HBRUSH brush = toHandle<HBRUSH>(sendIf(getData(s, WindowData::oBrush), sel::hBrush));
        // Without a brush of its own the bar uses the system's button-face brush, which the system
        // owns and which must not be deleted.
        FillRect(toHandle<HDC>(dc), &c, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        paintMessage(s, dc, true);
        // No lPainting guard is needed here, as panels send PaintBar only in the "2007" look.
        for (const Value& item : panelsOf(s)) sel::Paint(item);
        paintGrip(s, dc);
    }
    kDispEnd(s, {disp});
    return Value();
}

Value mDisplay(Frame& f) {
    sel::BeginPaint(f.self());
    sel::Paint(f.self());
    sel::EndPaint(f.self());
    return num(0);
}

// PaintBar(nLeft = 0, nWidth = the bar's width): the shared picture stretched over that part.
Value mPaintBar(Frame& f) {
    const Value& s = f.self();
    if (getData(s, MsgBarData::lPainting).asLogical()) return Value();
    HWND h = windowOf(s);
    RECT c{};
    GetClientRect(h, &c);
    HBITMAP picture = sharedBarPicture();
    BITMAP info{};
    // With no picture the background is left as it is.
    if (!picture || !GetObjectW(picture, sizeof info, &info)) return Value();
    const int left = static_cast<int>(f.arg(1).asInt64());
    const int width = f.arg(2).isNumber() ? static_cast<int>(f.arg(2).asInt64()) : c.right;
    HDC dc = toHandle<HDC>(kGetDC(s));
    {
        gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(dc);
        // Declared after mem so that it is destroyed first: the shared picture is out of the
        // memory context before that context is deleted.
        gdi::Selection keep(mem, picture);
        SetStretchBltMode(dc, COLORONCOLOR);
        // The source is the whole picture, not the matching slice: a panel 60 wide gets all of it
        // squeezed into 60 pixels.
        StretchBlt(dc, left, 0, width, c.bottom, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    kReleaseDC(s);
    return Value();
}

// SetMsg(cText): the "2007" look repaints the bar; the plain look paints the message alone,
// and only when it changed.
Value mSetMsg(Frame& f) {
    const Value& s = f.self();
    // Makes sure cMsg holds a string, because its text is read just below.
    if (!getData(s, WindowData::cMsg).isString()) setData(s, WindowData::cMsg, Value::string(""));
    std::string text = f.arg(1).isString() ? f.arg(1).str() : std::string();
    std::string now = getData(s, WindowData::cMsg).str();
    if (is2007(s)) {
        setData(s, WindowData::cMsg, Value::string(text));
        return kRefresh(s);
    }
    if (text == now) return Value();
    // Stored before painting, since paintMessage reads the text from cMsg.
    setData(s, WindowData::cMsg, Value::string(text));
    Value dc = kGetDC(s);
    paintMessage(s, dc, false);
    paintGrip(s, dc);
    kReleaseDC(s);
    return Value();
}

}  // namespace tmsgbar_paint_local
}  // namespace

// Measures with the bar's font selected, as the width depends on it. The text is converted first
// because the call counts UTF-16 units, not ANSI bytes.
int barTextWidth(const Value& bar, const std::string& text) {
    gdi::WindowContext dc(windowOf(bar));
    gdi::Selection font(dc, toHandle<HFONT>(sendIf(getData(bar, WindowData::oFont), sel::hFont)));
    std::wstring wide = wideFromAnsi(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

HBITMAP sharedBarPicture() {
    using namespace tmsgbar_paint_local;
    // A reference, so the assignment below fills the shared state. A null result is not kept as
    // final: the next call tries again. Callers only borrow the handle and must not delete it.
    HBITMAP& picture = barState().msgBarPicture;
    if (!picture) picture = messageBar2007Picture();
    return picture;
}

void addMsgBarPaintMethods(rt::ClassBuilder& b) {
    using namespace tmsgbar_paint_local;
    b.method("Paint", mPaint).method("Display", mDisplay).method("PaintBar", mPaintBar).method("SetMsg", mSetMsg);
}

}  // namespace win
