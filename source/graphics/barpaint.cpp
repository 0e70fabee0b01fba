// Message bars, meters and bars callable by name: the bar's text and size grip, message items,
// the progress meter with its label split by colour at the bar's edge, and the placement and
// XOR frames of bars and design handles.
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/winapi/paint.h"
#include "source/winapi/theme.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::boolOr;
using rt::lib::textOr;
using namespace args;

namespace {

RECT clientOf(HWND w) {
    RECT c{};
    GetClientRect(w, &c);
    return c;
}

// Text in a rectangle filled with the pane colour, in the text colour and font given.
void paneText(HDC dc, const RECT& r, const std::string& text, COLORREF ink, COLORREF pane, HFONT font, UINT format) {
    paint::fill(dc, r, pane);
    gdi::Selection sel(dc, font);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, ink);
    std::wstring s = wideFromAnsi(text);
    RECT box = r;
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &box, format);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
}

// MSGPAINT(hWnd, cMsg, cDefMsg, l3D, lCentered, nRight, nClrText, nClrPane, hFont, lInset, hDC)
Value fnMsgPaint(Frame& f) {
    MessageLook look;
    look.text = textOr(f, 2);
    look.fallback = textOr(f, 3);
    look.raised = boolOr(f, 4, false);
    look.centred = boolOr(f, 5, false);
    look.right = intArg(f, 6);
    if (f.count() >= 7) look.ink = colourArg(f, 7);
    if (f.count() >= 8) look.pane = colourArg(f, 8);
    look.font = toHandle<HFONT>(f.arg(9));
    look.inset = boolOr(f, 10, false);
    paintMessage(toHwnd(f.arg(1)), dcArg(f, 11), look);
    return Value();
}

bool parentMaximised(HWND w) { return IsZoomed(GetParent(w)) != 0; }

// MSGPAINT3L(hWnd, nClrPane, hDC): the size grip at the bar's right end.
Value fnMsgPaint3L(Frame& f) {
    paintSizeGrip(toHwnd(f.arg(1)), f.arg(2).isNumber() ? std::optional<COLORREF>(colourArg(f, 2)) : std::nullopt,
                  dcArg(f, 3));
    return Value();
}

// DRAWMSGITEM(hDC, cText, aRect, nClrText, nClrPane, hFont)
Value fnDrawMsgItem(Frame& f) {
    RECT r{};
    if (rectFromArray(f.arg(3), r))
        drawMessageItem(dcArg(f, 1), r, textOr(f, 2), colourOr(f, 4, RGB(0, 0, 0)), colourOr(f, 5, RGB(192, 192, 192)),
                        toHandle<HFONT>(f.arg(6)));
    return Value();
}

}  // namespace

void paintMessage(HWND w, HDC given, const MessageLook& look) {
    gdi::DeviceContext dc = contextFor(w, given);
    const RECT c = clientOf(w);
    RECT r = c;
    InflateRect(&r, -4, -4);
    if (look.right) r.right = look.right - 11;
    const std::string& text = look.text.empty() ? look.fallback : look.text;
    const COLORREF pane = look.pane ? *look.pane : GetSysColor(COLOR_BTNFACE);
    const UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | (look.centred ? DT_CENTER : DT_LEFT);
    paneText(dc, r, text, look.ink, pane, look.font, format);
    if (look.raised) {
        paint::frame3D(dc, c.left, c.top, c.right - 1, c.bottom - 1, paint::Look::Raised);
        if (look.inset)
            paint::frame3D(dc, c.left + 3, c.top + 3, look.right ? look.right - 9 : c.right - 4, c.bottom - 4, paint::Look::Sunken);
    }
}

void drawMessageItem(HDC dc, const RECT& r, const std::string& text, COLORREF ink, COLORREF pane, HFONT font) {
    paneText(dc, r, text, ink, pane, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

std::string meterLabel(const std::string& text, int percent, bool withPercent) {
    std::string label = text.empty() ? text : text + " ";
    if (!withPercent) return label;
    if (percent >= 100) return label + "100%";
    label += ' ';
    label += percent < 10 ? ' ' : static_cast<char>('0' + percent / 10);
    label += static_cast<char>('0' + percent % 10);
    return label + "%";
}

void paintMeter(HWND w, HDC given, const MeterLook& look) {
    gdi::DeviceContext dc = contextFor(w, given);
    const RECT c = clientOf(w);
    const int percent = std::clamp(look.percent, 0, 100);
    std::wstring label = wideFromAnsi(meterLabel(look.text, percent, look.withPercent));
    gdi::Selection font(dc, look.font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
    const int x = (c.right - extent.cx) / 2, y = (c.bottom - extent.cy) / 2;
    const int edge = percent * (c.right - 1) / 100;
    auto part = [&](RECT r, COLORREF ink, COLORREF pane) {
        COLORREF oldInk = SetTextColor(dc, ink), oldPane = SetBkColor(dc, pane);
        ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &r, label.c_str(), static_cast<UINT>(label.size()), nullptr);
        SetBkColor(dc, oldPane);
        SetTextColor(dc, oldInk);
    };
    part(RECT{c.left + 1, c.top + 1, edge, c.bottom - 1}, look.barInk, look.bar);
    paint::frame3D(dc, c.left, c.top, c.right - 1, c.bottom - 1, paint::Look::Sunken);
    if (percent < 100) part(RECT{edge, c.top + 1, c.right - 1, c.bottom - 1}, look.ink, look.pane);
}

namespace {

// METERPAINT(hWnd, hDC, , , nPercent, cText, lPercent, nClrPane, nClrText, nClrBar, nClrBarText, hFont)
Value fnMeterPaint(Frame& f) {
    paintMeter(toHwnd(f.arg(1)), dcArg(f, 2),
               MeterLook{intArg(f, 5), textOr(f, 6), boolOr(f, 7, false), colourArg(f, 8), colourArg(f, 9),
                         colourArg(f, 10), colourArg(f, 11), handleArg<HFONT>(f, 12)});
    return Value::integer(0);
}

// The window's rectangle in its parent's client coordinates.
RECT inParent(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A 2-pixel frame inside r, XORed with the brush.
void xorFrame(HDC dc, const RECT& r, HGDIOBJ brush) {
    gdi::Selection sel(dc, brush);
    int rop2 = SetROP2(dc, R2_XORPEN);
    const int width = r.right - r.left, height = r.bottom - r.top;
    PatBlt(dc, r.left, r.top, width, 2, PATINVERT);
    PatBlt(dc, r.left, r.bottom - 2, width, 2, PATINVERT);
    PatBlt(dc, r.left, r.top + 2, 2, height - 4, PATINVERT);
    PatBlt(dc, r.right - 2, r.top + 2, 2, height - 4, PATINVERT);
    SetROP2(dc, rop2);
}

// BARINVERT(hWnd): the frame around the window, drawn on its parent.
Value fnBarInvert(Frame& f) {
    invertBarFrame(toHwnd(f.arg(1)));
    return Value();
}

// CTRLDRAWFOCUS(hWnd, nDY, nDX, nY, nX, nHandle): the design frame of a control on its parent's
// whole window (caption and frame included), moved by (nDX, nDY) or, with a handle 1 to 8
// (clockwise from the top-left corner), with that edge or corner at the point (nX, nY) of the
// parent's client area.
Value fnCtrlDrawFocus(Frame& f) {
    HWND w = toHwnd(f.arg(1)), parent = GetParent(w);
    RECT r{}, outer{};
    GetWindowRect(w, &r);
    GetWindowRect(parent, &outer);
    OffsetRect(&r, -outer.left, -outer.top);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    const int x = intArg(f, 5) + origin.x - outer.left, y = intArg(f, 4) + origin.y - outer.top;
    switch (intArg(f, 6)) {
    case 0: OffsetRect(&r, intArg(f, 3), intArg(f, 2)); break;
    case 1: r.left = x; r.top = y; break;
    case 2: r.top = y; break;
    case 3: r.right = x; r.top = y; break;
    case 4: r.right = x; break;
    case 5: r.right = x; r.bottom = y; break;
    case 6: r.bottom = y; break;
    case 7: r.left = x; r.bottom = y; break;
    case 8: r.left = x; break;
    default: break;
    }
    gdi::DeviceContext dc = gdi::DeviceContext::ofWholeWindow(parent);
    xorFrame(dc, r, GetStockObject(GRAY_BRUSH));
    return Value();
}

// BARADJUST(hWnd, nMode, lMsgBar, nMsgBarHeight): docks the bar to an edge of its parent's
// client area: 1 top, 2 left, 3 right, 4 bottom, leaving room for a message bar.
Value fnBarAdjust(Frame& f) {
    adjustBar(toHwnd(f.arg(1)), intArg(f, 2), boolOr(f, 3, false) ? intArg(f, 4) : 0);
    return Value();
}

// DOTSADJUST(hWnd, hDot1, ..., hDot8): the 5 x 5 handles to the control's corners and edge
// midpoints, clockwise from the top-left.
Value fnDotsAdjust(Frame& f) {
    const RECT r = inParent(toHwnd(f.arg(1)));
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1, mx = (l + rr) / 2, my = (t + b) / 2;
    const POINT at[8] = {{l, t}, {mx, t}, {rr, t}, {rr, my}, {rr, b}, {mx, b}, {l, b}, {l, my}};
    for (int i = 0; i < 8; ++i)
        SetWindowPos(toHwnd(f.arg(i + 2)), nullptr, at[i].x - 2, at[i].y - 2, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(toHwnd(f.arg(9)), nullptr, TRUE);
    return Value();
}

}  // namespace

void invertBarFrame(HWND w) {
    gdi::WindowContext dc(GetParent(w));
    xorFrame(dc, inParent(w), GetStockObject(WHITE_BRUSH));
}

void adjustBar(HWND w, int mode, int room) {
    const RECT c = clientOf(GetParent(w));
    RECT own{};
    GetWindowRect(w, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    RECT to{};
    switch (mode) {
    case 2: to = RECT{0, 0, width, c.bottom - room}; break;
    case 3: to = RECT{c.right - width, 0, width, c.bottom - room}; break;
    case 4: to = RECT{0, c.bottom - room - height, c.right, height}; break;
    default: to = RECT{0, 0, c.right, height}; break;
    }
    SetWindowPos(w, nullptr, to.left, to.top, to.right, to.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void registerBarPaintFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MSGPAINT", fnMsgPaint}, {"MSGPAINT3L", fnMsgPaint3L}, {"DRAWMSGITEM", fnDrawMsgItem}, {"METERPAINT", fnMeterPaint},
        {"BARINVERT", fnBarInvert}, {"BARADJUST", fnBarAdjust}, {"DOTSADJUST", fnDotsAdjust},
        {"CTRLDRAWFOCUS", fnCtrlDrawFocus},
    };
    rt::defineLibrary(kFunctions);
}

void paintSizeGrip(HWND w, std::optional<COLORREF> pane, HDC given) {
    if (parentMaximised(w)) return;
    gdi::DeviceContext dc = contextFor(w, given);
    const RECT c = clientOf(w);
    if (programThemed()) {
        theme::Theme status(w, L"Status");
        status.background(dc, 3, 0, RECT{c.right - 20, c.top, c.right, c.bottom - 1});
        return;
    }
    const int right = c.right - 2, bottom = c.bottom - 1;
    paint::fill(dc, RECT{right - 12, bottom - 12, right, bottom}, pane.value_or(GetSysColor(COLOR_BTNFACE)));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int group = 0; group < 3; ++group)
        for (int k = 0; k < 3; ++k) {
            // From the right edge down to the bottom edge, d pixels from the corner.
            const int d = 11 - 4 * group - k;
            paint::line(dc, right - 1, bottom - 1 - d, right - 2 - d, bottom, k < 2 ? shadow : light);
        }
}

}  // namespace win
