// TBtnBmp's painting, double-buffered: the picture of the state (pressed, disabled, hover,
// normal) centred or stretched with its top-left colour left out, the caption by layout, and
// either the classic raised or sunken face or the "2007" look (gradient stops, rounded or
// elliptic window region set once, hover frame). Gradients and transparent drawing go to the
// library's painters when they are there (GRADIENTFILL, TRANSBMP); until then plain GDI.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "source/base/prelude.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tbtnbmp.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/gdifuncs.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"

namespace win {

namespace {
namespace tbtnbmp_paint_local {

constexpr BtnBmpData kBitmaps[] = {BtnBmpData::hBitmap1, BtnBmpData::hBitmap2, BtnBmpData::hBitmap3, BtnBmpData::hBitmap4};
constexpr BtnBmpData kPalettes[] = {BtnBmpData::hPalette1, BtnBmpData::hPalette2, BtnBmpData::hPalette3,
                                    BtnBmpData::hPalette4};

bool isOn(const Value& s, BtnBmpData d) { return getData(s, d).asLogical(); }
HBITMAP slot(const Value& s, int i) { return toHandle<HBITMAP>(getData(s, kBitmaps[i])); }

// The picture of the state: pressed, else disabled, else hover, else normal, each when present.
HBITMAP pictureOf(const Value& s) {
    bool pressed = isOn(s, BtnBmpData::lPressed), hover = isOn(s, BtnBmpData::lMOver);
    if (pressed && slot(s, 1)) return slot(s, 1);
    if (!pressed && !IsWindowEnabled(windowOf(s)) && slot(s, 2)) return slot(s, 2);
    if (hover && slot(s, 3)) return slot(s, 3);
    return slot(s, 0);
}

Value stop(double fraction, COLORREF from, COLORREF to) {
    return Value::array({Value::number(fraction, 4), num(from), num(to)});
}

// aGrad(): the stops of the button's gradient block, else the parent's, else the default.
Value mAGrad(Frame& f) {
    const Value& s = f.self();
    Value over = flag(isOn(s, BtnBmpData::lMOver));
    if (isBlockData(s, WindowData::bClrGrad)) return evalIfBlock(s, WindowData::bClrGrad, {over});
    Value parent = getData(s, WindowData::oWnd);
    if (parent.isObject() && isBlockData(parent, WindowData::bClrGrad)) return evalIfBlock(parent, WindowData::bClrGrad, {over});
    if (over.asLogical())
        return Value::array({stop(1.0 / 3, RGB(255, 253, 222), RGB(255, 231, 151)),
                             stop(2.0 / 3, RGB(255, 215, 84), RGB(255, 233, 162))});
    return Value::array({stop(0.5, RGB(219, 230, 244), RGB(157, 196, 255)), stop(0.5, RGB(151, 192, 255), RGB(231, 242, 255))});
}

// Vertical bands, each stop from its first colour (top row) to its second; the last band ends
// at the bottom.
void fillStops(HDC dc, const RECT& r, const Value& stops) {
    fillGradient(dc, r, stops);
}

void drawPicture(HDC dc, const Value& s, HBITMAP picture, const RECT& client, int shift) {
    BITMAP bm{};
    if (!picture || !GetObjectW(picture, sizeof bm, &bm)) return;
    bool adjust = isOn(s, BtnBmpData::lAdjust);
    int width = adjust ? client.right : bm.bmWidth, height = adjust ? client.bottom : bm.bmHeight;
    int x = (client.right - width) / 2 + shift, y = (client.bottom - height) / 2 + shift;
    gdi::DeviceContext source = gdi::DeviceContext::compatibleWith(dc);
    COLORREF clear;
    {
        // Released before the transparent drawing: a bitmap is selected into one context at a time.
        gdi::Selection pick(source, picture);
        clear = GetPixel(source, 0, 0);
    }
    // The mask's transparent bits take the target's background colour: white keeps the target.
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    bitmaps::drawTransparent(dc, picture, SIZE{bm.bmWidth, bm.bmHeight}, clear, x, y, width, height);
    SetBkColor(dc, oldBack);
}

void drawCaption(HDC dc, const Value& s, const RECT& client, int shift) {
    std::string caption = getData(s, WindowData::cCaption).str();
    if (caption.empty()) return;
    RECT r{4 + shift, 4 + shift, client.right - 4 + shift, client.bottom - 4 + shift};
    UINT format = DT_CENTER | DT_WORDBREAK;
    switch (getData(s, BtnBmpData::nLayout).asInt64()) {
        case 1: format = DT_CENTER | DT_BOTTOM | DT_SINGLELINE; break;
        case 3: format = DT_CENTER | DT_TOP | DT_SINGLELINE; break;
        case 2: format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE; break;
        case 4: format = DT_LEFT | DT_VCENTER | DT_SINGLELINE; break;
        default: format = DT_CENTER | DT_VCENTER | DT_SINGLELINE; break;
    }
    bool disabled = !IsWindowEnabled(windowOf(s));
    Value textColour = getData(s, WindowData::nClrText);
    if (textColour.deref().isBlock()) textColour = rt::runtime().evalBlock(textColour, {flag(isOn(s, BtnBmpData::lMOver))});
    COLORREF colour = !disabled ? static_cast<COLORREF>(textColour.asInt64())
                      : isOn(s, BtnBmpData::lDisColor) ? RGB(192, 192, 192)
                                                        : static_cast<COLORREF>(getData(s, BtnBmpData::nClrTextDis).asInt64());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    Value font = sendIf(getData(s, WindowData::oFont), sel::hFont);
    gdi::Selection chosen(dc, font.asInt64() ? toHandle<HFONT>(font) : nullptr);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r, format);
}

// The window region of a free 2007 button, once: the window owns it from then on.
void shapeOnce(const Value& s, const RECT& client) {
    if (getData(s, BtnBmpData::hRgn).asInt64() || isOn(s, BtnBmpData::lBarBtn)) return;
    HRGN region = isOn(s, BtnBmpData::lEllipse) ? CreateEllipticRgn(0, 0, client.right + 1, client.bottom + 1)
                  : isOn(s, BtnBmpData::lRound) ? CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 6, 6)
                                                 : nullptr;
    if (!region) return;
    SetWindowRgn(windowOf(s), region, TRUE);
    setData(s, BtnBmpData::hRgn, handleValue(region));
}

void roundedBox(HDC dc, const RECT& r, COLORREF colour, int inset) {
    gdi::Pen pen(CreatePen(PS_SOLID, 1, colour));
    gdi::Selection usePen(dc, pen), noFill(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset, 6, 6);
}

const rt::Selector kAGrad("aGrad"), kDrawEllipse("DrawEllipse"), kDrawFocusEllipse("DrawFocusEllipse");

// The focus mark is for tab-stop buttons wider than 25 pixels that hold the focus.
bool showsFocus(const Value& s, const RECT& client) {
    HWND h = windowOf(s);
    return GetFocus() == h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) && client.right > 25;
}

// The focus rectangle from (2, 2) to (height - 4, width - 4), 2 pixels larger in the 2007 look.
void focusRect(HDC dc, const RECT& client, int larger) {
    RECT focus{2, 2, client.right - 4 + larger, client.bottom - 4 + larger};
    DrawFocusRect(dc, &focus);
}

// The popup's arrow: a small black triangle near the right edge and, when bordered, pressed
// or hovered, a separator line pair before it.
void popupArrow(HDC dc, const Value& s, const RECT& client, int shift) {
    if (getData(s, WindowData::oPopup).isNil()) return;
    const int w = client.right, h = client.bottom;
    POINT corners[] = {{w - 9 + shift, h / 2 - 1 + shift}, {w - 7 + shift, h / 2 + 1 + shift}, {w - 5 + shift, h / 2 - 1 + shift}};
    {
        gdi::Selection black(dc, GetStockObject(BLACK_BRUSH)), pen(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, corners, 3);
    }
    if (!isOn(s, BtnBmpData::lBorder) && !isOn(s, BtnBmpData::lPressed) && !isOn(s, BtnBmpData::lMOver)) return;
    const std::pair<int, int> lines[] = {{w - 12, COLOR_BTNHIGHLIGHT}, {w - 13, COLOR_BTNSHADOW}};
    for (const auto& [x, colour] : lines) {
        gdi::Pen pen(CreatePen(PS_SOLID, 1, GetSysColor(colour)));
        gdi::Selection use(dc, pen);
        MoveToEx(dc, x, 1, nullptr);
        LineTo(dc, x, h - 1);
    }
}

void paint2007(HDC dc, const Value& s, const RECT& client, int shift) {
    shapeOnce(s, client);
    fillStops(dc, client, kAGrad(s));
    const bool ellipse = isOn(s, BtnBmpData::lEllipse), round = isOn(s, BtnBmpData::lRound) && !isOn(s, BtnBmpData::lBarBtn);
    const Value dcValue = handleValue(dc);
    if (isOn(s, BtnBmpData::lBorder)) {
        if (ellipse) {
            kDrawEllipse(s, {dcValue, num(RGB(141, 178, 227)), num(0)});
            kDrawEllipse(s, {dcValue, num(RGB(237, 242, 248)), num(1)});
        } else if (round) {
            roundedBox(dc, client, RGB(141, 178, 227), 0);
            roundedBox(dc, client, RGB(237, 242, 248), 1);
        } else {
            gdi::Brush edge(CreateSolidBrush(RGB(141, 178, 227)));
            FrameRect(dc, &client, edge);
        }
    }
    drawPicture(dc, s, pictureOf(s), client, shift);
    drawCaption(dc, s, client, shift);
    popupArrow(dc, s, client, shift);
    if (showsFocus(s, client)) {
        if (ellipse) kDrawFocusEllipse(s, {dcValue});
        else focusRect(dc, client, 2);
    }
    if (isOn(s, BtnBmpData::lMOver) && isOn(s, BtnBmpData::lBoxSelect)) {
        if (ellipse) kDrawEllipse(s, {dcValue, num(RGB(221, 207, 155)), num(2)});
        else if (round) roundedBox(dc, client, RGB(221, 207, 155), 2);
        else paint::frameLines(dc, 0, 0, client.right - 1, client.bottom - 1, RGB(221, 207, 155), RGB(221, 207, 155));   // WNDBOX2007
    }
}

// The classic face: the parent's brush behind a transparent button, else its own; a plain
// picture through PALBTNPAINT, a transparent one left out by its corner colour; the embossed
// look for a disabled button without its own picture.
void paintClassic(HDC dc, const Value& s, const RECT& client, int shift) {
    const bool transparent = getData(s, ControlData::lTransparent).asLogical();
    Value owner = transparent ? getData(s, WindowData::oWnd) : s;
    Value brush = sendIf(getData(owner, WindowData::oBrush), sel::hBrush);
    if (brush.asInt64()) FillRect(dc, &client, toHandle<HBRUSH>(brush));
    const std::string caption = getData(s, WindowData::cCaption).str();
    HWND h = windowOf(s);
    if (transparent) {
        drawPicture(dc, s, pictureOf(s), client, shift);
    } else {
        // Over the mouse the hover picture stands for the normal one; with lAdjust and no
        // pressed picture the normal one is pressed too.
        const int normal = isOn(s, BtnBmpData::lMOver) && slot(s, 3) ? 3 : 0;
        const int pressed = isOn(s, BtnBmpData::lAdjust) && !slot(s, 1) ? 0 : 1;
        auto pair = [&](int i) {
            return PaletteBitmap{toHandle<HBITMAP>(getData(s, kBitmaps[i])), toHandle<HPALETTE>(getData(s, kPalettes[i]))};
        };
        BitmapButtonLook look;
        look.normal = pair(normal);
        look.pressed = pair(pressed);
        look.disabled = pair(2);
        look.isPressed = isOn(s, BtnBmpData::lPressed);
        look.adjust = isOn(s, BtnBmpData::lAdjust);
        look.border = isOn(s, BtnBmpData::lBorder);
        look.popup = !getData(s, WindowData::oPopup).isNil();
        look.pane = static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64());
        look.caption = caption == "..." ? caption : std::string();
        look.layout = static_cast<int>(getData(s, BtnBmpData::nLayout).asInt64());
        look.font = toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont));
        look.ink = static_cast<COLORREF>(getData(s, WindowData::nClrText).asInt64());
        paintBitmapButton(h, dc, look);
    }
    if (caption != "...") drawCaption(dc, s, client, shift);
    if (!IsWindowEnabled(h) && !slot(s, 2)) embossDisabledButton(h, dc);
    RECT edge = client;
    if (transparent && isOn(s, BtnBmpData::lBorder))
        DrawEdge(dc, &edge, isOn(s, BtnBmpData::lPressed) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    popupArrow(dc, s, client, shift);
    if (showsFocus(s, client)) focusRect(dc, client, 0);
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    return paintBuffered(s, [&](HDC dc, const RECT& client) {
        int shift = isOn(s, BtnBmpData::lPressed) ? 1 : 0;
        if (isOn(s, BtnBmpData::l2007)) paint2007(dc, s, client, shift);
        else paintClassic(dc, s, client, shift);
    });
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

}  // namespace tbtnbmp_paint_local
}  // namespace

void addBtnBmpPaintMethods(rt::ClassBuilder& b) {
    using namespace tbtnbmp_paint_local;
    b.method("Paint", mPaint).method("Display", mDisplay).method("aGrad", mAGrad);
}

}  // namespace win
