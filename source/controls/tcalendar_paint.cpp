// The month calendar's drawing: the whole month painted once into an off-screen canvas
// (a TC5Bitmap) and copied to the screen; only the selected cell is drawn on the screen itself,
// the cell selected before restored from the canvas.
#include <windows.h>

#include <string>

#include "source/base/prelude.h"
#include "source/controls/tc5bitmapdata.h"
#include "source/controls/tcalendar.h"
#include "source/controls/tcalendardata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/controls/tc5bitmap.h"

namespace win::calendar {

// Messages this file sends, each resolved once.
namespace {
namespace tcalendar_paint_local {
const rt::Selector kABmps("aBmps"), kBeginPaint("BeginPaint"), kDestroy("Destroy"), kEndPaint("EndPaint"),
    kMakeMem("MakeMem"), kPaintAlign("PaintAlign");

using D = CalendarData;
using B = C5BitmapData;

constexpr UINT kHeaderFormat = 37;   // one line, centred both ways

int64_t get(const Value& s, D d) { return getData(s, d).asInt64(); }
HFONT fontOf(const Value& font) { return toHandle<HFONT>(sendIf(font, sel::hFont)); }

// Script arrays count from 1, so items[i - 1] is the element. An index outside 1..size, or a value
// that is not an array, gives the shared empty value, which lets calls nest as in item(colours,
// 2). The result is a reference into the array, so the array must outlive its use.
const Value& item(const Value& array, int64_t i) {
    static const Value none;
    const rt::ArrayData* a = array.arr();
    return a && i >= 1 && static_cast<size_t>(i) <= a->size() ? a->items[i - 1] : none;
}

// Runs from bottom left up to top left and on to top right with the light pen. The dark pen
// carries on from that point, so the order of the LineTo calls matters. With both false, dark is
// never touched and may be null.
void frameEdges(HDC dc, const RECT& r, HPEN light, HPEN dark, bool both) {
    gdi::Selection pen(dc, light);
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    if (!both) return;
    pen.select(dark);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
}

void drawText(HDC dc, const std::string& text, RECT r, UINT format, COLORREF colour, HFONT font) {
    gdi::Selection held(dc, font);
    SetTextColor(dc, colour);
    // The length passed to DrawTextW must be that of the widened text, since it counts UTF-16
    // units, not the bytes of the ANSI string.
    std::wstring wide = wideFromAnsi(text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, format);
}

}  // namespace tcalendar_paint_local
}  // namespace

// Cells count from 1, hence cell - 1 before dividing. With w = 30, h = 20 and the grid on, cell 10
// is column 2, row 1, so its origin is {61, 21}; without the grid y is 20, while x keeps its extra
// pixel.
POINT cellOrigin(const Value& s, int cell) {
    using namespace tcalendar_paint_local;
    const int h = static_cast<int>(get(s, D::nHItem)), w = static_cast<int>(get(s, D::nWItem));
    const int grid = getData(s, D::lGrid).asLogical() ? 1 : 0;
    return {((cell - 1) % kCols) * w + 1, ((cell - 1) / kCols) * h + grid};
}

void paintItem(const Value& s, int cell, HDC dc, bool selected) {
    using namespace tcalendar_paint_local;
    const int h = static_cast<int>(get(s, D::nHItem)), w = static_cast<int>(get(s, D::nWItem));
    const bool header = getData(s, D::lHeader).asLogical() && cell <= kCols;
    // nIni is the cell that holds day 1. With nIni = 4, cell 4 is day 1 and cell 3 gives 0, which
    // isDay rejects, as it does numbers past nDays.
    const int day = cell - static_cast<int>(get(s, D::nIni)) + 1;
    const bool isDay = !header && day >= 1 && day <= get(s, D::nDays);
    POINT at = cellOrigin(s, cell);
    RECT r{at.x, at.y, at.x + w - 1, at.y + h - 1};
    SetBkMode(dc, TRANSPARENT);
    std::string text;
    COLORREF ink = static_cast<COLORREF>(get(s, D::nClrT));
    HBRUSH pane = brushAt(s, getData(s, D::nClrP));
    UINT format = static_cast<UINT>(get(s, D::nAjuste));
    HFONT font = fontOf(getData(s, WindowData::oFont));
    if (header) {
        text = item(getData(s, D::aHeader), cell).str();
        // Zero or less in nChars leaves the heading whole; a larger count than the text has is
        // harmless, as substr stops at the end.
        if (get(s, D::nChars) > 0) text = text.substr(0, static_cast<size_t>(get(s, D::nChars)));
        ink = static_cast<COLORREF>(get(s, D::nClrTHeader));
        pane = brushAt(s, getData(s, D::nClrPHeader));
        format = kHeaderFormat;
        r = RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    } else if (isDay) {
        text = std::to_string(day);
        // Each day's entry is a pair, text colour then background. The background is a plain
        // colour, so it is registered first to get the index that brushAt takes.
        const Value& colours = item(getData(s, D::aClrDays), day);
        ink = static_cast<COLORREF>(item(colours, 1).asInt64());
        pane = brushAt(s, num(registerColour(s, static_cast<COLORREF>(item(colours, 2).asInt64()), true, false)));
    }
    // A selected cell outside the month keeps its ordinary colours, as only real days take the
    // selection's colours and bold font.
    if (selected && isDay) {
        const bool focus = focused(s);
        ink = static_cast<COLORREF>(get(s, focus ? D::nClrTOption : D::nClrTNoOp));
        pane = brushAt(s, getData(s, focus ? D::nClrPOption : D::nClrPNoOp));
        if (getData(s, D::lBold).asLogical()) font = fontOf(getData(s, D::oFont2));
    }
    // FillRect leaves out the right and bottom edges, so one is added. For w = 30 and x = 1 the
    // fill covers pixels 1 to 30, and 30 is also where the next grid line runs.
    RECT fillArea{r.left, r.top, r.right + 1, r.bottom + 1};
    FillRect(dc, &fillArea, pane);
    const bool raised = getData(s, D::l3D).asLogical();
    const int inset = selected && raised ? 2 : 1;
    RECT inner{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    if (!text.empty()) drawText(dc, text, inner, format, ink, font);
    // The selected cell gets only its left and top edges, so no dark pen is needed.
    if (raised && selected)
        frameEdges(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, penAt(s, getData(s, D::nClrIzqO)), nullptr, false);
    else if (raised)
        frameEdges(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, penAt(s, getData(s, D::nClrIzq)),
                   penAt(s, getData(s, D::nClrDer)), true);
    // What follows indexes by day, so headings and blank cells must stop here.
    if (!isDay) return;
    // The day's picture and note.
    const std::string info = getData(s, D::cInfo).str();
    // One character per day picks the bitmap: a space (32) gives 0, no picture, and '#' (35) gives
    // the third. The unsigned cast keeps bytes above 127 from turning negative. Days past the
    // string's end have no picture.
    const int picture = day <= static_cast<int>(info.size()) ? static_cast<unsigned char>(info[day - 1]) - 32 : 0;
    const Value bitmaps = kABmps(s, {});
    if (picture > 0) {
        const Value& bmp = item(bitmaps, picture);
        if (bmp.isObject())
            kPaintAlign(bmp, {handleValue(dc), Value::array({num(r.top), num(r.left), num(r.bottom), num(r.right)}),
                                         getData(s, D::cAlignBmp)});
    }
    const Value& note = item(getData(s, D::aPrompts), day);
    if (note.isString() && !note.str().empty())
        drawText(dc, note.str(), inner, static_cast<UINT>(get(s, D::nAlignPro)), ink, fontOf(getData(s, D::oSmallFont)));
}

void build(const Value& s) {
    using namespace tcalendar_paint_local;
    HWND h = windowOf(s);
    if (!h) return;
    RECT client{};
    GetClientRect(h, &client);
    Value old = getData(s, D::oCanvas);
    if (old.isObject()) kDestroy(old);
    const COLORREF pane = static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64());
    Value canvas = kMakeMem(tc5bitmap::bare(), {num(client.right), num(client.bottom), num(pane), s});
    setData(s, D::oCanvas, canvas);
    HDC dc = toHandle<HDC>(kBeginPaint(canvas, {num(0)}));
    if (!dc) return;
    const int cells = static_cast<int>(get(s, D::nLen));
    for (int cell = 1; cell <= kMaxCells && cell <= cells; ++cell) paintItem(s, cell, dc, false);
    const int rowH = static_cast<int>(get(s, D::nHItem)), colW = static_cast<int>(get(s, D::nWItem));
    // The lines come after the cells because each cell's fill runs over the line at its right and
    // bottom.
    if (getData(s, D::lGrid).asLogical()) {
        gdi::Selection pen(dc, penAt(s, getData(s, D::nClrLines)));
        for (int r = 0; r <= 7; ++r) {
            MoveToEx(dc, 0, r * rowH, nullptr);
            LineTo(dc, client.right, r * rowH);
        }
        for (int c = 0; c <= 8; ++c) {
            MoveToEx(dc, c * colW, 0, nullptr);
            LineTo(dc, c * colW, client.bottom);
        }
    }
    if (getData(s, D::lBorder).asLogical()) {
        gdi::Selection pen(dc, GetStockObject(BLACK_PEN));
        // Rectangle also fills its inside; the null brush keeps the finished month from being
        // covered.
        gdi::Selection brush(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 0, 0, client.right, client.bottom);
    }
    kEndPaint(canvas);
}

// A day's cell painted again into the canvas.
void paintCellIntoCanvas(const Value& s, int day) {
    using namespace tcalendar_paint_local;
    Value canvas = getData(s, D::oCanvas);
    if (!canvas.isObject()) return;
    HDC dc = toHandle<HDC>(kBeginPaint(canvas, {num(0)}));
    // The reverse of the sum in paintItem: with nIni = 4, day 5 is cell 8.
    if (dc) paintItem(s, static_cast<int>(get(s, D::nIni)) + day - 1, dc, false);
    kEndPaint(canvas);
}

// Draws straight on the window. nOldOption holds a cell number, not a day, and 0 means there is
// nothing to restore.
void paintOption(const Value& s) {
    using namespace tcalendar_paint_local;
    if (!focused(s) && !paintsSelectionWithoutFocus(s)) return;
    HWND h = windowOf(s);
    if (!h) return;
    gdi::WindowContext dc(h);
    const int cell = static_cast<int>(get(s, D::nIni) + get(s, D::nOption) - 1);
    const int old = static_cast<int>(get(s, D::nOldOption));
    Value canvas = getData(s, D::oCanvas);
    if (old > 0 && old != cell && canvas.isObject()) {
        POINT at = cellOrigin(s, old);
        const int w = static_cast<int>(get(s, D::nWItem)), ht = static_cast<int>(get(s, D::nHItem));
        HDC mem = toHandle<HDC>(kBeginPaint(canvas, {handleValue(dc.get())}));
        // The copy starts one pixel further left and up and is one larger each way, so it brings
        // back the grid lines that the selected cell's fill covered.
        BitBlt(dc, at.x - 1, at.y - 1, w + 1, ht + 1, mem, at.x - 1, at.y - 1, SRCCOPY);
        kEndPaint(canvas);
    }
    paintItem(s, cell, dc, true);
    setData(s, D::nOldOption, num(cell));
}

// The canvas onto the window (through the window's own context: what the paint brackets
// hold may clip it away), then the selection.
Value paint(const Value& s) {
    using namespace tcalendar_paint_local;
    HWND h = windowOf(s);
    Value canvas = getData(s, D::oCanvas);
    if (h && canvas.isObject()) {
        gdi::WindowContext dc(h);
        gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(dc);
        // A bitmap can be selected into only one device context at a time, so the canvas must not
        // be held in another here. Declared after mem, this selection is destroyed before it.
        gdi::Selection held(mem, toHandle<HBITMAP>(getData(canvas, B::hBmp)));
        BitBlt(dc, 0, 0, static_cast<int>(getData(canvas, B::nWidth).asInt64()),
               static_cast<int>(getData(canvas, B::nHeight).asInt64()), mem, 0, 0, SRCCOPY);
    }
    // The copy has already wiped the old selection from the screen, so paintOption must not
    // restore it again.
    setData(s, D::nOldOption, num(0));
    if (focused(s) || paintsSelectionWithoutFocus(s)) paintOption(s);
    return Value::logical(true);
}

}  // namespace win::calendar
