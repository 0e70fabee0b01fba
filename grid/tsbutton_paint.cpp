// TSButton's painting: Paint chooses the image, the border look and the colours of the state,
// then the renderer SBTNPAINT draws the whole button on the window's device context (no
// off-screen buffer): background by shape, drop-down part, border, image, focus, caption.
// Also GETFONTHEIGHT.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "grid/tsbutton.h"
#include "runtime/library.h"
#include "runtime/selector.h"
#include "source/base/gdiargs.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/colourmath.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "grid/gridlib.h"

namespace win::sbutton {

// Messages this file sends, each resolved once.
namespace {
namespace tsbutton_paint_local {
const rt::Selector kNRows("nRows");

using namespace args;
using colour::shifted;
using colour::towardsWhite;

// --- Paint: the renderer's arguments ---

Value evalWith(const Value& s, const Value& v) { return v.deref().isBlock() ? rt::runtime().evalBlock(v, {s}) : v; }

// The face painted from SBTNPAINT's settings, in its order (defined with SBTNPAINT below).
// The face on `given` (the paint's own context while the button paints), else on a context
// of the button's window.
void paintFace(std::span<const Value> settings, HDC given = nullptr);

// Nothing is drawn without a window or while nBorder is still nil. Otherwise the state is reduced
// to one flat list of settings, which paintFace draws in the same way as a call of SBTNPAINT
// would.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h || getData(s, SButtonData::nBorder).isNil()) return Value();
    // Slot 1 sets the height, or slot 5 when slot 1 is empty.
    HBITMAP tallest = imageOf(s, 1) ? imageOf(s, 1) : imageOf(s, 5);
    RECT client{};
    GetClientRect(h, &client);
    if (tallest) {
        BITMAP bm{};
        GetObjectW(tallest, sizeof bm, &bm);
        // The window only ever grows here, and only in height. The new size needs no second
        // reading in this method, because paintFace asks for the client rectangle again.
        if (bm.bmHeight > client.bottom)
            SetWindowPos(h, nullptr, 0, 0, client.right, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool strip = isOn(s, SButtonData::lMulti), over = isOn(s, SButtonData::lMouseOver);
    // A waiting button is drawn as disabled although its window is still enabled and receives the
    // mouse.
    const bool waiting = numOf(s, SButtonData::nWakeUp) > 0, disabled = !IsWindowEnabled(h) || waiting;
    // lEverPress may hold a value or a block. A block is evaluated with the button at each paint,
    // so it can keep the pressed look without any mouse press.
    bool pressed = isOn(s, SButtonData::lPressed) || evalWith(s, getData(s, SButtonData::lEverPress)).asLogical();
    // With slot 2 filled and slot 4 empty, the pressed image also serves as the mouse-over image.
    Value overImage = imageOf(s, 2) && !imageOf(s, 4) ? getData(s, SButtonData::hBitMap2) : getData(s, SButtonData::hBitMap4);
    Value image;
    int64_t frame = 0;
    if (strip) {
        image = getData(s, SButtonData::hBitMap1);
        // Disabled wins over pressed, and pressed over mouse-over. Frames count from 1; the
        // animation steps through 1, 4, 5 and up, then 2, so it does not show the disabled frame
        // 3.
        frame = disabled ? 3 : pressed ? 2 : over ? (isAnimating(h) ? animationFrame() : 4) : 1;
    } else if (disabled && imageOf(s, 3)) {
        // A disabled button with slot 3 empty falls through to the images below, and disabledLook
        // then greys what is drawn.
        image = getData(s, SButtonData::hBitMap3);
    } else if (pressed && imageOf(s, 2)) {
        image = getData(s, SButtonData::hBitMap2);
    } else if (over && overImage.isArray() && overImage.arr()->items[0].asInt64()) {
        image = overImage;
    } else {
        image = getData(s, SButtonData::hBitMap1);
    }
    // A handle of 0 means no image: drawImage returns at once and drawCaption reserves no room for
    // one.
    Value bitmap = image.isArray() ? image.arr()->items[0] : num(0);
    Value shapeBitmap = imageOf(s, 5) ? getData(s, SButtonData::hBitMap5).arr()->items[0] : num(0);
    const int64_t shape = numOf(s, SButtonData::nShape);
    const bool bar = inBar(s), design = getData(s, WindowData::lDesign).asLogical();
    // The focus mark needs a tab stop as well as the real focus, and is left out in a bar, in
    // design mode and on the elliptic shape.
    bool focused = (GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) && !bar && shape != Shape::Round && !design && GetFocus() == h;
    int64_t border = numOf(s, SButtonData::nBorder);
    // W97 is a flat border that appears only while the button is pressed or under the mouse. A
    // waiting button loses its border whatever the style.
    if (waiting || (border == Border::W97 && !pressed && !over)) border = 0;
    Value back = evalWith(s, getData(s, SButtonData::nClrBack)), fore = evalWith(s, getData(s, SButtonData::nClrFore));
    COLORREF back1 = 0, back2 = 0;
    int64_t gradMode = 0;
    // An array of colours means a gradient: first colour, second colour, mode. One colour alone is
    // used for both ends.
    if (const rt::ArrayData* a = back.arr()) {
        back1 = static_cast<COLORREF>(a->size() > 0 ? a->items[0].asInt64() : 0);
        back2 = static_cast<COLORREF>(a->size() > 1 ? a->items[1].asInt64() : back1);
        Value mode = a->size() > 2 ? a->items[2] : Value();
        // A logical third item chooses between two directions: true gives mode 2 (left to right),
        // false mode 1 (top to bottom). A number is taken as the mode itself, and without a third
        // item the mode is 1.
        gradMode = mode.isLogical() ? (mode.asLogical() ? 2 : 1) : mode.isNumber() ? mode.asInt64() : 1;
    } else {
        back1 = back2 = static_cast<COLORREF>(back.asInt64());
    }
    // The grey look is for buttons that have no picture of their own for the disabled state; slot
    // 3 or a strip's frame 3 already shows it.
    bool disabledLook = disabled && !imageOf(s, 3) && !strip;
    if (shape == Shape::Office || shape == Shape::Crystal || shape == Shape::Sunset) {
        if (disabledLook && !bar) {
            back1 = 8421504;
            back2 = towardsWhite(175, back1);
        } else if (shape == Shape::Office) {
            back1 = over ? RGB(255, 212, 142) : towardsWhite(100, back1);
            // back1 has just been replaced, so the second colour is lightened from the new value,
            // not from the button's own colour.
            back2 = towardsWhite(175, back1);
        } else if (shape == Shape::Crystal) {
            // Here the order is the other way round: back2 must be taken from the original back1
            // before the next line lightens it.
            back2 = towardsWhite(140, back1);
            back1 = towardsWhite(30, back1);
        } else if (over) {
            colour::Hsl hsl = colour::toHsl(back1);
            // The third component rises by 20 but stops at 240: 100 becomes 120, and 230 becomes
            // 240.
            hsl[2] = std::min(hsl[2] + 20, 240);
            back1 = colour::fromHsl(hsl);
        }
    }
    Value font = getData(s, WindowData::oFont);
    Value brush = getData(s, SButtonData::oPBrush);
    // The position of each entry is its meaning: argsOf reads the list by number, from 1 to 33. A
    // new setting belongs at the end, with a matching line there, or every later setting shifts.
    std::vector<Value> a = {
        getData(s, WindowData::hWnd), bitmap, flag(pressed), font.isObject() ? sel::hFont(font) : num(0),
        getData(s, WindowData::cCaption), getData(s, SButtonData::nCaptPos), fore, num(back1), flag(over),
        getData(s, SButtonData::lOpaque), brush.isObject() ? sel::hBrush(brush) : num(0), kNRows(s),
        num(border), getData(s, SButtonData::lAdjust), flag(getData(s, SButtonData::bMenu).deref().isBlock()),
        getData(s, SButtonData::lMenuPress), flag(focused), num(shape), num(frame), num(back2), num(gradMode),
        shapeBitmap, flag(disabledLook), getData(s, SButtonData::l3DMode), getData(s, SButtonData::nClrLight),
        getData(s, SButtonData::nClrShadow), getData(s, SButtonData::nRowText), getData(s, SButtonData::nColText),
        flag(getData(s, WindowData::cCaption).isString() && getData(s, WindowData::cCaption).str().starts_with("__")),
        getData(s, SButtonData::nClips), getData(s, SButtonData::nClrBord), flag(bar), getData(s, SButtonData::nCorner)};
    // Inside its paint the button draws on the paint's context: another context of the same
    // window asked for meanwhile costs a wait under Wine, and shows the same pixels.
    paintFace(a, toHandle<HDC>(getData(s, WindowData::hDC)));
    // Enable repaints only when this mark is set, so it is set after the first complete paint.
    setFlag(s, SButtonData::lPainted, true);
    setFlag(s, SButtonData::lRepaint, true);
    return Value();
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

// --- SBTNPAINT ---

struct Region {
    gdi::Object<HRGN> rgn;
    HDC dc;
    // Windows copies the region into the context, so the object held here stays owned by this
    // struct and is freed with it.
    Region(HDC d, HRGN r) : rgn(r), dc(d) { SelectClipRgn(dc, rgn); }
    // The clip is removed altogether, not put back to an earlier one, so two of these must not be
    // nested on the same context.
    ~Region() { SelectClipRgn(dc, nullptr); }
};

void gradient(HDC dc, RECT r, COLORREF from, COLORREF to, bool vertical) { paint::gradient(dc, r, from, to, vertical); }

// The fill of modes 1..5: 1 top to bottom, 2 left to right, 3 and 4 to the middle and back,
// 5 from the edge inwards.
void gradientMode(HDC dc, RECT r, COLORREF c1, COLORREF c2, int64_t mode) {
    if (mode == 3 || mode == 4) {
        bool vertical = mode == 3;
        // Both halves start as the whole rectangle and are then cut at the middle. The second
        // begins where the first ends, so an odd size leaves no gap: 0 to 21 splits into 0 to 10
        // and 10 to 21.
        RECT first = r, second = r;
        (vertical ? first.bottom : first.right) = vertical ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
        (vertical ? second.top : second.left) = vertical ? first.bottom : first.right;
        gradient(dc, first, c1, c2, vertical);
        gradient(dc, second, c2, c1, vertical);
    } else if (mode == 5) {
        // One ring for each pixel of half the shorter side: 40 by 21 gives 10 rings. The minimum
        // of 1 keeps the division in mix valid for a very thin rectangle.
        int steps = std::max<int>(1, std::min(r.right - r.left, r.bottom - r.top) / 2);
        for (int i = 0; i < steps; ++i) {
            // Multiplying before dividing keeps the small steps. From 0 to 200 in 10 steps, ring 0
            // gets 0 and ring 9 gets 180; the full second colour appears only in the core filled
            // after the loop.
            auto mix = [&](int a, int b) { return a + (b - a) * i / steps; };
            COLORREF c = RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)), mix(GetBValue(c1), GetBValue(c2)));
            RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
            gdi::Brush b(CreateSolidBrush(c));
            FrameRect(dc, &ring, b);
        }
        RECT inner{r.left + steps, r.top + steps, r.right - steps, r.bottom - steps};
        paint::fill(dc, inner, c2);
    } else {
        // Every mode other than 2 to 5 ends here as top to bottom, unknown numbers included.
        gradient(dc, r, c1, c2, mode != 2);
    }
}

void roundFrame(HDC dc, const RECT& r, int corner, COLORREF c, int width = 1) {
    gdi::Pen pen(CreatePen(PS_SOLID, width, c));
    // The hollow brush leaves the inside untouched, so a frame can be drawn over a finished
    // background. The pen is declared before its selection and so outlives it; GDI does not delete
    // a pen that is still selected.
    gdi::Selection p(dc, pen), b(dc, GetStockObject(HOLLOW_BRUSH));
    RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
}

// Top quarter from `topFrom` to `topTo`, the rest from `restFrom` to `restTo`.
void quarterGradient(HDC dc, const RECT& r, COLORREF topFrom, COLORREF topTo, COLORREF restFrom, COLORREF restTo) {
    RECT top = r, rest = r;
    // A height of 40 is split into 0 to 10 and 10 to 40. Below a height of 4 the top part is empty
    // and the rest covers everything.
    top.bottom = rest.top = r.top + (r.bottom - r.top) / 4;
    gradient(dc, top, topFrom, topTo, true);
    gradient(dc, rest, restFrom, restTo, true);
}

struct Args {
    HWND h;
    HBITMAP bitmap;
    bool pressed, over, opaque, adjust, menu, menuPress, focused, disabledLook, colourBar, bar;
    HFONT font;
    std::string caption;
    int64_t captPos, rows, border, shape, frame, gradMode, clips, corner;
    COLORREF fore, back, back2, light, shadow, bord;
    HBRUSH pattern;
    HBITMAP shapeBitmap;
    // These stay as values because their type matters: a non-logical mode3D means no relief at
    // all, and a non-numeric rowText means the caption is placed by captPos.
    Value mode3D, rowText, colText;
};

// The face's settings from SBTNPAINT's arguments, in its order.
Args argsOf(std::span<const Value> v) {
    static const Value nil;
    // Numbers count from 1 as in the SBTNPAINT call. A position past the end reads as nil, so
    // callers may leave out trailing arguments; nil is static because a reference to it is
    // returned.
    auto at = [&](size_t i) -> const Value& { return i >= 1 && i <= v.size() ? v[i - 1] : nil; };
    // The test is for a number, not for nonzero, since 0 is a valid colour and must not trigger
    // the fallback.
    auto colourOr = [&](size_t i, COLORREF fallback) { return at(i).isNumber() ? static_cast<COLORREF>(at(i).asInt64()) : fallback; };
    Args a{};
    a.h = toHwnd(at(1));
    a.bitmap = toHandle<HBITMAP>(at(2));
    a.pressed = at(3).asLogical();
    a.font = toHandle<HFONT>(at(4));
    a.caption = at(5).isString() ? at(5).str() : std::string();
    a.captPos = at(6).asInt64();
    a.fore = static_cast<COLORREF>(at(7).asInt64());
    a.back = static_cast<COLORREF>(at(8).asInt64());
    a.over = at(9).asLogical();
    a.opaque = at(10).asLogical();
    a.pattern = toHandle<HBRUSH>(at(11));
    // At least one row, so that the text height computed from it is never zeroed by a missing
    // argument.
    a.rows = std::max<int64_t>(1, at(12).asInt64());
    a.border = at(13).asInt64();
    a.adjust = at(14).asLogical();
    a.menu = at(15).asLogical();
    a.menuPress = at(16).asLogical();
    a.focused = at(17).asLogical();
    a.shape = std::max<int64_t>(1, at(18).asInt64());
    a.frame = at(19).asInt64();
    // Falls back on a.back, which therefore has to be read first.
    a.back2 = colourOr(20, a.back);
    a.gradMode = at(21).asInt64();
    a.shapeBitmap = toHandle<HBITMAP>(at(22));
    a.disabledLook = at(23).asLogical();
    a.mode3D = at(24);
    a.light = colourOr(25, GetSysColor(COLOR_BTNHIGHLIGHT));
    a.shadow = colourOr(26, GetSysColor(COLOR_BTNSHADOW));
    a.rowText = at(27);
    a.colText = at(28);
    a.colourBar = at(29).asLogical();
    a.clips = at(30).asInt64();
    a.bord = static_cast<COLORREF>(at(31).asInt64());
    a.bar = at(32).asLogical();
    a.corner = at(33).asInt64();
    return a;
}

// A transparent button (WS_EX_TRANSPARENT) shows its parent behind: the parent's brush,
// aligned to the parent, else what the parent erases into the button's context.
bool paintParentBehind(HWND h, HDC dc) {
    // The result tells drawBackground whether the parent's background already lies under the
    // button.
    if (!(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) return false;
    HWND parent = GetParent(h);
    POINT origin{0, 0};
    // Gives the button's top left corner in the parent's client coordinates, for example (30, 12).
    MapWindowPoints(h, parent, &origin, 1);
    Value brush = sendIf(getData(objectFromHwnd(parent), WindowData::oBrush), sel::hBrush);
    if (brush.asInt64()) {
        RECT c{};
        GetClientRect(h, &c);
        // Moving the brush origin to (-30, -12) for a button at (30, 12) makes a patterned brush
        // continue the parent's pattern without a seam.
        SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
        FillRect(dc, &c, toHandle<HBRUSH>(brush));
        return true;
    }
    POINT before{};
    // The parent erases in its own coordinates, so the origin is shifted until the parent's area
    // behind the button falls on the button. SendMessageW returns only after the erase, so the old
    // origin can be restored straight afterwards.
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &before);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, before.x, before.y, nullptr);
    return true;
}

void drawBackground(HDC dc, const Args& a, const RECT& client) {
    // A corner of 0 means 9. Only RoundRect and Sunset use it; Xp and Crystal keep a fixed 5.
    const int corner = static_cast<int>(a.corner ? a.corner : 9);
    const bool transparent = paintParentBehind(a.h, dc);
    switch (a.shape) {
        case Shape::Rect:
        case Shape::Round:
        case Shape::RoundRect: {
            HRGN rgn = a.shape == Shape::Rect    ? CreateRectRgn(0, 0, client.right, client.bottom)
                       : a.shape == Shape::Round ? CreateEllipticRgn(0, 0, client.right + 1, client.bottom + 1)
                                          : CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, corner, corner);
            // The clip lasts to the end of this case, so the border drawn later is not cut by it.
            // Within it a gradient comes first, then a pattern brush, then the flat colour, which
            // is skipped only for a transparent rectangle so that the parent shows through.
            Region clip(dc, rgn);
            RECT r = client;
            // The inset keeps gradient and pattern off the border's pixels: two for WithBorder,
            // one for the other styles. The flat fill ignores it and covers the whole client area.
            if (a.border) InflateRect(&r, a.border == Border::WithBorder ? -2 : -1, a.border == Border::WithBorder ? -2 : -1);
            if (a.gradMode > 0) gradientMode(dc, r, a.back, a.back2, a.gradMode);
            else if (a.pattern) FillRect(dc, &r, a.pattern);
            else if (!transparent || a.shape != Shape::Rect) paint::fill(dc, client, a.back);
            break;
        }
        case Shape::Bitmap:
            if (a.shapeBitmap) bitmaps::drawMasked(dc, a.shapeBitmap, 0, 0);
            break;
        case Shape::Office:
            // The main colour meets itself at the quarter line, so the two gradients join without
            // a step and fade to back2 at the top and bottom edges.
            quarterGradient(dc, client, a.back2, a.back, a.back, a.back2);
            // In a bar the frame appears only under the mouse; outside a bar there is always one.
            // Shapes from Office on draw their frames in this function because drawBorder skips
            // them.
            if (a.over && a.bar) {
                gdi::Brush b(CreateSolidBrush(9360639));
                FrameRect(dc, &client, b);
            } else if (!a.bar) {
                if (a.border == Border::WithBorder) {
                    gdi::Brush b(CreateSolidBrush(a.bord));
                    FrameRect(dc, &client, b);
                } else {
                    paint::frameLines(dc, 0, 0, client.right - 1, client.bottom - 1, shifted(a.back, -40), shifted(a.back, 40));
                }
            }
            break;
        case Shape::Xp: {
            Region clip(dc, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 5, 5));
            gradient(dc, client, RGB(255, 255, 255), 13816530, true);
            RECT ring = client;
            InflateRect(&ring, -1, -1);
            // Only one of the three rings is drawn: pressed first, then mouse-over, then focus.
            // The thin outline follows so that it lies over the wide ring.
            if (a.pressed) roundFrame(dc, ring, 5, shifted(GetSysColor(COLOR_ACTIVECAPTION), -40), 3);
            else if (a.over) roundFrame(dc, ring, 5, 9360639, 3);
            else if (a.focused) roundFrame(dc, ring, 5, GetSysColor(COLOR_HIGHLIGHT), 3);
            roundFrame(dc, client, 5, a.disabledLook ? 12632256 : shifted(GetSysColor(COLOR_HIGHLIGHT), 30));
            break;
        }
        case Shape::Crystal: {
            // At rest in a bar this shape is a square without a frame, so it blends with its
            // neighbours; the rounded outline returns under the mouse.
            bool plain = a.bar && !a.over;
            Region clip(dc, plain ? CreateRectRgn(0, 0, client.right, client.bottom)
                                  : CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 5, 5));
            quarterGradient(dc, client, a.back2, shifted(a.back, a.over ? 80 : 40), a.back, shifted(a.back, a.over ? 20 : 10));
            if (!plain) roundFrame(dc, client, 5, shifted(a.back, a.over ? -120 : -40));
            break;
        }
        case Shape::Sunset: {
            Region clip(dc, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, corner, corner));
            gradient(dc, client, a.back, a.back2, true);
            gdi::Brush b(CreateSolidBrush(a.back));
            gdi::Pen p(CreatePen(PS_SOLID, 1, a.back));
            gdi::Selection sb(dc, b), sp(dc, p);
            int w = client.right / 2, hgt = client.bottom / 2;
            // The ellipse is centred on the bottom edge, so its lower half falls outside. In a
            // client area of 100 by 40 it runs from (25, 30) to (75, 50), and only the part above
            // 40 is seen.
            Ellipse(dc, client.right / 2 - w / 2, client.bottom - hgt / 2, client.right / 2 + w / 2, client.bottom + hgt / 2);
            roundFrame(dc, client, corner, 16777215);
            break;
        }
        default: paint::fill(dc, client, a.back);
    }
}

void drawMenuPart(HDC dc, const Args& a, const RECT& client) {
    // The part's width is the same constant that LButtonDown tests the click column against, so
    // the drawn part and the active part stay equal.
    int x = client.right - kMenuPart, mid = client.bottom / 2;
    // The separating line shows only under the mouse. Its light and dark sides change places while
    // the menu is open, which makes it look pressed in.
    if (a.over) {
        COLORREF hi = shifted(a.back, 128), lo = shifted(a.back, -128);
        if (a.menuPress) std::swap(hi, lo);
        paint::line(dc, x, 2, x, client.bottom - 2, lo);
        paint::line(dc, x + 1, 2, x + 1, client.bottom - 2, hi);
    }
    // Inverting takes the contrast from whatever is already painted there. On the listed shapes
    // and gradient modes the arrow uses the text colour instead.
    bool invert = !(a.shape == Shape::Office || a.shape == Shape::Crystal || a.gradMode == 1 || a.gradMode == 3);
    // Distances from the right edge for the three rows of a downward arrow. With a client width of
    // 100 the rows run from 90 to 96, 91 to 95 and 92 to 94: 6, 4 and 2 pixels wide.
    const int spans[3][2] = {{10, 5}, {9, 6}, {8, 7}};
    for (int i = 0; i < 3; ++i) {
        RECT r{client.right - spans[i][0], mid - 1 + i, client.right - spans[i][1] + 1, mid + i};
        if (invert) InvertRect(dc, &r);
        else paint::fill(dc, r, a.fore);
    }
}

void drawBorder(HDC dc, const Args& a, RECT& r) {
    if (a.shape > Shape::Bitmap || !a.border) return;
    if (a.border == Border::WithBorder) {
        gdi::Pen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        gdi::Selection p(dc, pen), b(dc, GetStockObject(HOLLOW_BRUSH));
        if (a.shape == Shape::RoundRect) RoundRect(dc, r.left, r.top, r.right, r.bottom, 9, 9);
        else if (a.shape == Shape::Round) Ellipse(dc, r.left, r.top, r.right, r.bottom);
        else Rectangle(dc, r.left, r.top, r.right, r.bottom);
        // The rectangle belongs to the caller: after this line the relief, the image and the
        // caption are all laid out inside the black line.
        InflateRect(&r, -1, -1);
    }
    // NoBorder, despite its name, always gets the relief lines; WithBorder and W97 get them only
    // under the mouse or while pressed. Swapping the two colours turns raised into sunken.
    if (a.border == Border::NoBorder || a.over || a.pressed || a.shape == Shape::Office) {
        COLORREF hi = shifted(a.back, 64), lo = shifted(a.back, -64);
        if (a.pressed) std::swap(hi, lo);
        paint::frameLines(dc, r.left, r.top, r.right - 1, r.bottom - 1, hi, lo);
    }
}

SIZE frameSize(const Args& a) {
    SIZE sz = bitmaps::sizeOf(a.bitmap);
    // Frames lie side by side, so a strip 96 wide with 4 clips has frames of 24. Frame 0 means an
    // ordinary bitmap, used whole; the minimum of 1 prevents a division by zero.
    if (a.frame > 0) sz.cx /= std::max<int64_t>(1, a.clips);
    return sz;
}

void drawImage(HDC dc, const Args& a, const RECT& area, int textH) {
    // A negative caption position hides the image and leaves the caption.
    if (!a.bitmap || a.captPos < 0) return;
    SIZE sz = frameSize(a);
    int w = area.right - area.left, hgt = area.bottom - area.top;
    // Centred unless the caption position moves it. With position 1, a text height of 14, an area
    // 40 high and an image 16 high, y becomes 14 + (26 - 16) / 2 = 19 below the top.
    int x = area.left + (w - sz.cx) / 2, y = area.top + (hgt - sz.cy) / 2;
    switch (a.captPos) {
        case 2: x = area.right - sz.cx - 4; break;
        case 4: x = area.left + 4; break;
        case 0:
        case 1: y = area.top + textH + (hgt - textH - sz.cy) / 2; break;
        case 3: y = area.top + (hgt - textH - sz.cy) / 2; break;
        case 6: y = area.top + textH; break;
        case 7: y = area.bottom - textH - sz.cy; break;
        default: break;
    }
    // Image and caption both move one pixel right and down, so the face appears to sink as one
    // piece.
    if (a.pressed) ++x, ++y;
    gdi::Bitmap frame;
    HBITMAP source = a.bitmap;
    if (a.frame > 0) {   // the current frame of a strip, copied out
        gdi::DeviceContext from = gdi::DeviceContext::compatibleWith(dc), to = gdi::DeviceContext::compatibleWith(dc);
        // The bitmap is made from the target context, since a new memory context holds a
        // monochrome bitmap and would give a monochrome copy.
        frame.reset(CreateCompatibleBitmap(dc, sz.cx, sz.cy));
        gdi::Selection sf(from, a.bitmap), st(to, frame);
        // Frames count from 1, so frame 4 of width 24 is copied from column 72.
        BitBlt(to, 0, 0, sz.cx, sz.cy, from, static_cast<int>((a.frame - 1) * sz.cx), 0, SRCCOPY);
        // The copy is declared outside this block: it outlives the selections, which end here, and
        // is free to be selected again by the drawing call below.
        source = frame;
    }
    if (a.disabledLook) bitmaps::drawGray(dc, source, x, y);
    else if (a.adjust && a.captPos == 5) bitmaps::blt(dc, source, area.left, area.top, w, hgt, SRCCOPY);
    else bitmaps::drawMasked(dc, source, x, y);
}

void drawCaption(HDC dc, const Args& a, const RECT& area, int textH) {
    if (a.caption.empty()) return;
    SIZE img = a.bitmap ? frameSize(a) : SIZE{0, 0};
    RECT r = area;
    switch (a.captPos) {
        case 0:
        case 1: r = {area.left + 4, area.top + 1, area.right - 4, area.top + 1 + textH}; break;
        // Ends where drawImage starts the picture: in an area from 0 to 100 with an image 24 wide,
        // both use 72. Position 4 mirrors this on the left.
        case 2: r.right = area.right - img.cx - 4; break;
        case 3: r.top = area.bottom - textH - 2, r.bottom = area.bottom - 2; break;
        case 4: r.left = area.left + img.cx + 4; break;
        case 6: r.bottom = area.top + textH; break;
        case 7: r.top = area.bottom - textH; break;
        default: break;
    }
    // Crystal moves the captions of positions 0 and 4 to the bottom, overriding the rows chosen in
    // the switch; the columns stay.
    if (a.shape == Shape::Crystal && (a.captPos == 0 || a.captPos == 4)) r.top = area.bottom - textH - 4, r.bottom = area.bottom - 4;
    if (a.pressed) OffsetRect(&r, 1, 1);
    // An explicit position replaces top and left, the pressed shift included. The right edge
    // remains as computed above, so the text is centred between colText and that edge.
    if (a.rowText.isNumber()) {
        r.top = static_cast<LONG>(a.rowText.asInt64());
        r.left = static_cast<LONG>(a.colText.asInt64());
        r.bottom = r.top + textH;
    }
    if (a.colourBar) {
        paint::fill(dc, r, a.fore);
        return;
    }
    // DT_VCENTER works only together with DT_SINGLELINE, so a caption of several rows wraps and
    // starts at the top of its rectangle.
    UINT fmt = DT_CENTER | (a.rows <= 1 ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK);
    SetBkMode(dc, TRANSPARENT);
    auto text = [&](COLORREF c, int dx, int dy) {
        RECT t = r;
        OffsetRect(&t, dx, dy);
        SetTextColor(dc, c);
        DrawTextA(dc, a.caption.c_str(), static_cast<int>(a.caption.size()), &t, fmt);
    };
    if (a.disabledLook) return text(10526880, 0, 0);
    // Two copies, one pixel up-left and one down-right, form the relief. The text in its own
    // colour has to come last to lie over them.
    if (a.mode3D.isLogical()) {
        bool raised = a.mode3D.asLogical();
        text(raised ? a.shadow : a.light, -1, -1);
        text(raised ? a.light : a.shadow, 1, 1);
    }
    text(a.fore, 0, 0);
}

// SBTNPAINT(hWnd, hBitmap, lPressed, hFont, cCaption, nCaptPos, nClrFore, nClrBack, lMouseOver,
//   lOpaque, hPBrush, nRows, nBorder, lAdjust, lMenu, lMenuPress, lFocused, nShape, nFrame,
//   nClrBack2, nGradMode, hShapeBmp, lDisabled, l3D, nClrLight, nClrShadow, nRowText,
//   nColText, lColorBar, nClips, nClrBorder, lInBar, nCorner)
Value fnSBtnPaint(Frame& f) {
    paintFace(rt::lib::allArgs(f));
    return Value();
}

// Draws from back to front, each step over the one before. Menu part and border also shrink the
// area in turn, so image and caption are placed only after both.
void paintFace(std::span<const Value> settings, HDC given) {
    const Args a = argsOf(settings);
    if (!a.h) return;
    // Declared before the font selection, so the selection is undone before the context is given
    // back.
    std::optional<gdi::WindowContext> own;
    HDC dc = given ? given : own.emplace(a.h).get();
    RECT client{};
    GetClientRect(a.h, &client);
    gdi::Selection font(dc, a.font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // Needs the font already selected: a tmHeight of 16 with 2 rows reserves 32 pixels.
    const int textH = static_cast<int>(tm.tmHeight * a.rows);
    SetTextColor(dc, a.fore);
    SetBkColor(dc, a.back);
    drawBackground(dc, a, client);
    RECT area = client;
    if (a.menu) {
        drawMenuPart(dc, a, client);
        area.right -= kMenuPart;
    }
    drawBorder(dc, a, area);
    RECT imageArea = area;
    if (a.captPos == 6) imageArea.top += textH;
    if (a.captPos == 7) imageArea.bottom -= textH;
    // For positions 6 and 7 the caption's strip has already been cut off the area, so a text
    // height of 0 is passed to keep it from being subtracted twice.
    drawImage(dc, a, a.captPos == 6 || a.captPos == 7 ? imageArea : area, a.captPos == 6 || a.captPos == 7 ? 0 : textH);
    // Round has no focus mark and Xp shows it as a coloured ring. The rectangle uses the client
    // area, so it also encloses the drop-down part.
    if (a.focused && a.border && a.shape != Shape::Round && a.shape != Shape::Xp) {
        RECT focus = client;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
    drawCaption(dc, a, area, textH);
}

// GETFONTHEIGHT(hDC, hFont) -> the font's tmHeight
Value fnGetFontHeight(Frame& f) { return num(fontHeight(dcArg(f, 1), toHandle<HFONT>(f.arg(2)))); }

}  // namespace tsbutton_paint_local
}  // namespace

void addPaintMethods(rt::ClassBuilder& b) { b.method("Paint", tsbutton_paint_local::mPaint).method("Display", tsbutton_paint_local::mDisplay); }

}  // namespace win::sbutton

namespace win {

int fontHeight(HDC given, HFONT font) {
    HDC dc = given;
    std::optional<gdi::WindowContext> screen;
    // Without a context the height is measured on one obtained for a null window, held until the
    // function returns.
    if (!dc) dc = screen.emplace(nullptr).get();
    gdi::Selection chosen(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return static_cast<int>(tm.tmHeight);
}

// The Paint method calls paintFace directly, so this table serves callers that use the two
// functions by name.
void registerSButtonPaint() {
    using namespace sbutton;
    using namespace tsbutton_paint_local;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SBTNPAINT", fnSBtnPaint}, {"GETFONTHEIGHT", fnGetFontHeight},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
