// PALBTNPAINT: the classic face of a bitmap button. The caption, when given, pushes the
// picture aside by its size; the picture of the state (disabled, pressed or normal) goes
// through the palette drawing with its top-left colour turned into the pane colour, pressed
// one pixel right and down, inside a raised or sunken frame.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/function/gdiargs.h"
#include "source/function/gdifuncs.h"
#include "source/winapi/bitmapdraw.h"
#include "source/wincore.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::boolOr;
using namespace args;

namespace {

enum Layout { kTop = 1, kLeft = 2, kBottom = 3, kRight = 4 };

// Where the caption pushes the picture: up, left, down or right by its size and a gap.
POINT captionShift(HDC dc, const std::string& caption, int layout) {
    if (caption.empty()) return POINT{0, 0};
    SIZE text{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    switch (layout) {
        case kTop: return POINT{0, -(text.cy + 2)};
        case kLeft: return POINT{-(text.cx + 4), 0};
        case kBottom: return POINT{0, text.cy + 2};
        case kRight: return POINT{text.cx + 4, 0};
        default: return POINT{0, 0};
    }
}

// The caption on the side the picture left free, centred on the other axis.
void drawCaption(HDC dc, const std::string& caption, int layout, const RECT& client, COLORREF colour, int offset) {
    if (caption.empty()) return;
    RECT r{client.left + offset, client.top + offset, client.right + offset, client.bottom + offset};
    UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    switch (layout) {
        case kTop: format = DT_SINGLELINE | DT_CENTER | DT_BOTTOM; r.bottom -= 2; break;
        case kLeft: format = DT_SINGLELINE | DT_RIGHT | DT_VCENTER; r.right -= 4; break;
        case kBottom: format = DT_SINGLELINE | DT_CENTER | DT_TOP; r.top += 2; break;
        case kRight: format = DT_SINGLELINE | DT_LEFT | DT_VCENTER; r.left += 4; break;
        default: break;
    }
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

// PALBTNPAINT(hWnd, hBitmap, hPalette, hBitmapPressed, hPalettePressed, hBitmapDisabled,
//             hPaletteDisabled, lPressed, lAdjust, lBorder, lPopup, nClrPane, cCaption, nLayout,
//             hFont, nClrText, hDC)
Value fnPalBtnPaint(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    gdi::DeviceContext dc = contextFor(w, dcArg(f, 17));
    if (!dc.get()) return Value();
    RECT client{};
    GetClientRect(w, &client);
    if (boolOr(f, 11, false)) client.right -= 13;   // the popup's arrow keeps its strip
    const bool pressed = boolOr(f, 8, false), adjust = boolOr(f, 9, false), border = boolOr(f, 10, false);
    const COLORREF pane = colourArg(f, 12);
    const std::string caption = f.arg(13).isString() ? f.arg(13).str() : std::string();
    const int layout = intArg(f, 14);
    gdi::Selection font(dc, toHandle<HFONT>(f.arg(15)));
    const POINT shift = captionShift(dc, caption, layout);

    HBITMAP picture = toHandle<HBITMAP>(f.arg(2));
    HPALETTE palette = toHandle<HPALETTE>(f.arg(3));
    int offset = 0;
    UINT edge = border ? EDGE_RAISED : 0;
    if (!IsWindowEnabled(w) && f.arg(6).asInt64()) {
        picture = toHandle<HBITMAP>(f.arg(6));
        palette = toHandle<HPALETTE>(f.arg(7));
    } else if (pressed) {
        if (f.arg(4).asInt64()) {
            picture = toHandle<HBITMAP>(f.arg(4));
            palette = toHandle<HPALETTE>(f.arg(5));
        }
        offset = 1;
        edge = EDGE_SUNKEN;
    }
    if (picture) {
        const SIZE size = bitmaps::sizeOf(picture);
        if (adjust) {
            palBitmapDraw(dc, offset, offset, picture, palette, SIZE{client.right, client.bottom}, SRCCOPY, true, pane);
        } else {
            const int col = (client.right - size.cx) / 2 + shift.x + offset, row = (client.bottom - size.cy) / 2 + shift.y + offset;
            palBitmapDraw(dc, row, col, picture, palette, SIZE{0, 0}, SRCCOPY, true, pane);
        }
    }
    drawCaption(dc, caption, layout, client, colourArg(f, 16), offset);
    if (edge) {
        RECT frame{};
        GetClientRect(w, &frame);
        DrawEdge(dc, &frame, edge, BF_RECT);
    }
    return Value();
}

}  // namespace

void registerButtonFaceFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"PALBTNPAINT", fnPalBtnPaint}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
