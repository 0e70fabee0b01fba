// TMsgItem: a panel of a message bar, right-aligned by its position among the bar's panels
// (nLeft), with a text (from bMsg when the bar's timer refreshes it), an active and an inactive
// picture and a click block. A panel repaints only when its text or its active state changed.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/valuetext.h"
#include "source/bars/tmsgbar.h"
#include "source/bars/tmsgbardata.h"
#include "source/bars/tmsgitemdata.h"
#include "source/base/prelude.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/bitmaps.h"
#include "source/bars/tmsgitem.h"
#include "source/base/classmake.h"
#include "source/winapi/paint.h"

namespace win {

namespace {
namespace tmsgitem_local {

const rt::Selector kGetDC("GetDC"), kReleaseDC("ReleaseDC"), kPaintBar("PaintBar"), kNLeft("nLeft"),
    kAddItem("AddItem");

Value bar(const Value& s) { return getData(s, MsgItemData::oMsgBar); }
bool isOn(const Value& s, MsgItemData d) { return getData(s, d).asLogical(); }
int64_t widthOf(const Value& s) { return getData(s, MsgItemData::nWidth).asInt64(); }

int bitmapWidth(const Value& h) {
    BITMAP b{};
    return h.asInt64() && GetObjectW(toHandle<HBITMAP>(h), sizeof b, &b) ? b.bmWidth : 0;
}

// A picture from a file of that name when there is one, else from the resource module.
Value readPicture(const Value& name) {
    if (!name.isString() || name.str().empty()) return num(0);
    DWORD a = GetFileAttributesA(name.str().c_str());
    if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY))
        return handleValue(readBitmapFile(nullptr, name.str()));
    return loadBitmap(resourceModule(), name);
}

// The bar's device context, given back at scope exit (the paint's memory context while the bar
// paints double-buffered).
class BarContext {
public:
    explicit BarContext(const Value& b) : bar_(b), dc_(toHandle<HDC>(kGetDC(b))) {}
    ~BarContext() { kReleaseDC(bar_); }
    BarContext(const BarContext&) = delete;
    BarContext& operator=(const BarContext&) = delete;
    HDC dc() const { return dc_; }
    Value value() const { return handleValue(dc_); }

private:
    Value bar_;
    HDC dc_;
};

// New(oMsgBar, cMsg, nWidth, oFont, nClrFore, nClrBack, lAdd, bAction, cBmp1, cBmp2, cToolTip)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const Value& b = f.arg(1);
    setData(s, MsgItemData::oMsgBar, b);
    setData(s, MsgItemData::cMsg, Value::string(rt::lib::textOr(f, 2)));
    Value fore = rt::lib::valueOr(f, 5, getData(b, WindowData::nClrText));
    Value back = rt::lib::valueOr(f, 6, getData(b, WindowData::nClrPane));
    if (fore.isString()) {
        back = Value::integer(backColourOf(fore.str()));
        fore = Value::integer(foreColourOf(fore.str()));
    }
    setData(s, MsgItemData::nClrText, fore);
    setData(s, MsgItemData::nClrPane, back);
    setData(s, MsgItemData::nClrDisabled, fore);
    setData(s, MsgItemData::oFont, f.arg(4).isObject() ? f.arg(4) : getData(b, WindowData::oFont));
    setData(s, MsgItemData::bAction, f.arg(8));
    for (auto [arg, bitmap] : {std::pair{9, MsgItemData::hBitmap1}, std::pair{10, MsgItemData::hBitmap2}})
        setData(s, bitmap, readPicture(f.arg(arg)));
    int64_t width = f.arg(3).asInt64();
    if (!f.arg(3).isNumber()) {
        int picture = bitmapWidth(getData(s, MsgItemData::hBitmap1));
        if (!picture) picture = bitmapWidth(getData(s, MsgItemData::hBitmap2));
        width = picture ? picture + 7 : 40;
    }
    setData(s, MsgItemData::nWidth, num(width));
    Value tip = rt::lib::valueOr(f, 11, Value::string(""));
    setData(s, MsgItemData::cToolTip, tip);
    if (!(tip.isString() && tip.str().empty())) setData(b, WindowData::cToolTip, Value::string(""));
    if (f.arg(7).asLogical()) kAddItem(b, {s});
    return s;
}

// nLeft(): the last panel at the bar's right end, each one 4 pixels from the next.
Value mNLeft(Frame& f) {
    const Value& s = f.self();
    const Value b = bar(s);
    HWND parent = windowOf(getData(b, WindowData::oWnd));
    bool themed = programThemed();
    int64_t left = getData(b, WindowData::nRight).asInt64() - (!themed && parent && IsZoomed(parent) ? 3 : 13);
    std::vector<Value> panels = panelsOf(b);
    for (auto it = panels.rbegin(); it != panels.rend() && !it->identical(s); ++it) left -= widthOf(*it) + 4;
    return num(left - (widthOf(s) - 2));
}

// IsOver(nRow, nCol)
Value mIsOver(Frame& f) {
    int64_t left = kNLeft(f.self()).asInt64(), row = f.arg(1).asInt64(), col = f.arg(2).asInt64();
    return flag(row > 5 && col >= left - 1 && col <= left + widthOf(f.self()) - 7);
}

Value mClick(Frame& f) { return evalIfBlock(f.self(), MsgItemData::bAction, {f.arg(1), f.arg(2)}); }

// Refresh(): the text from bMsg; painted when the text or the active state changed.
Value mRefresh(Frame& f) {
    const Value& s = f.self();
    if (!isBlockData(s, MsgItemData::bMsg)) return Value();
    Value text = Value::string(rt::lib::valueAsChar(evalIfBlock(s, MsgItemData::bMsg)));
    Value old = getData(s, MsgItemData::cMsg);
    bool active = isOn(s, MsgItemData::lActive);
    if (old.isString() && old.str() == text.str() && active == isOn(s, MsgItemData::lWasActive)) return Value();
    setData(s, MsgItemData::cMsg, text);
    sel::Paint(s);
    setData(s, MsgItemData::lWasActive, flag(active));
    return Value();
}

// SetFont(oFont): the old font ended unless it is the bar's, which the panel only borrowed.
Value mSetFont(Frame& f) {
    const Value& s = f.self();
    Value old = getData(s, MsgItemData::oFont);
    if (old.isObject() && !old.identical(f.arg(1)) && !old.identical(getData(bar(s), WindowData::oFont)))
        sendIf(old, sel::End);
    setData(s, MsgItemData::oFont, f.arg(1));
    return Value();
}

Value mSetText(Frame& f) {
    setData(f.self(), MsgItemData::cMsg, Value::string(rt::lib::valueAsChar(f.arg(1))));
    return sel::Paint(f.self());
}

void sunkenLine(HDC dc, int top, int left, int bottom, int right) {
    paint::frame3D(dc, left, top, right, bottom, paint::Look::Sunken);
}

// The "2007" look keeps the bar's background under the panel the first time and puts it back
// before every paint.
void restoreBackground(const Value& s, HDC dc, int left, int height) {
    const int width = static_cast<int>(widthOf(s)) + 4;
    HBITMAP back = toHandle<HBITMAP>(getData(s, MsgItemData::hBack));
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(dc);
    if (!back) {
        gdi::Object<HBITMAP> made(CreateCompatibleBitmap(dc, width, height));
        {
            gdi::Selection keep(mem, made);
            BitBlt(mem, 0, 0, width, height, dc, left - 4, 0, SRCCOPY);
        }
        setData(s, MsgItemData::hBack, handleValue(made.release()));
        return;
    }
    gdi::Selection keep(mem, back);
    BitBlt(dc, left - 4, 0, width, height, mem, 0, 0, SRCCOPY);
}

// Paint(): the picture (active, else inactive) with its top-left colour left out, the text in
// the text colour when active, the disabled colour when not, and the panel's frame.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    const Value b = bar(s);
    HWND h = windowOf(b);
    // A bar not on screen yet (its frame still hidden) paints every panel when it shows.
    if (!h || !IsWindowVisible(h)) return Value();
    const int left = static_cast<int>(kNLeft(s).asInt64());
    RECT c{};
    GetClientRect(h, &c);
    const int height = c.bottom, width = static_cast<int>(widthOf(s));
    const bool look2007 = getData(b, MsgBarData::l2007).asLogical(), active = isOn(s, MsgItemData::lActive);
    BarContext dc(b);
    if (look2007) {
        kPaintBar(b, {num(left), num(width)});
        restoreBackground(s, dc.dc(), left, height);
    }
    Value picture = getData(s, active ? MsgItemData::hBitmap1 : MsgItemData::hBitmap2);
    if (!picture.asInt64()) picture = getData(s, MsgItemData::hBitmap1);
    const int p = bitmapWidth(picture);
    if (p) bitmaps::drawMasked(dc.dc(), toHandle<HBITMAP>(picture), left + 1, 2);
    Value ink = getData(s, active ? MsgItemData::nClrText : MsgItemData::nClrDisabled);
    Value hFont = sendIf(getData(s, MsgItemData::oFont), sel::hFont);
    Value text = getData(s, MsgItemData::cMsg);
    if (look2007) {
        std::string shown = rt::lib::trimmed(text.str());
        const int x = left + p - (p > 0 ? 7 : 1) + (width - barTextWidth(b, shown)) / 2;
        SetBkMode(dc.dc(), TRANSPARENT);
        const COLORREF oldInk = SetTextColor(dc.dc(), static_cast<COLORREF>(ink.asInt64()));
        {
            gdi::Selection font(dc.dc(), toHandle<HFONT>(hFont));
            textOut(dc.dc(), height / 4 - 2, x, shown);
        }
        SetTextColor(dc.dc(), oldInk);
        sunkenLine(dc.dc(), 2, left - 4, height - 2, left - 3);
        return Value();
    }
    const Value pane = getData(s, MsgItemData::nClrPane);
    drawMessageItem(dc.dc(), RECT{left + p, 5, left + width - 4, height - 6}, rt::lib::textOf(text),
                    ink.isNumber() ? static_cast<COLORREF>(ink.asInt64()) : RGB(0, 0, 0),
                    pane.isNumber() ? static_cast<COLORREF>(pane.asInt64()) : RGB(192, 192, 192), toHandle<HFONT>(hFont));
    sunkenLine(dc.dc(), 0, left - 4, height - 1, left - 3);
    if (getData(b, MsgBarData::lInset).asLogical()) sunkenLine(dc.dc(), 3, left + 1, height - 5, left + width - 4);
    return Value();
}

}  // namespace tmsgitem_local
}  // namespace

void registerTMsgItem() {
    using namespace tmsgitem_local;
    rt::ClassBuilder b("TMsgItem");
    b.dataList<MsgItemData>();
    b.method("New", mNew).method("Refresh", mRefresh).method("SetFont", mSetFont).method("Paint", mPaint);
    b.method("SetText", mSetText).method("Click", mClick).method("IsOver", mIsOver).method("nLeft", mNLeft);
    b.build();
}

rt::Value tmsgitem::make(NewArgs newArgs) { return newObjectOf("TMsgItem", newArgs); }

}  // namespace win
