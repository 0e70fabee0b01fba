// TSLines: an etched or 3D line or box, with an optional caption set into its top line like a
// group frame, drawn by DRAWBOXES.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "grid/gridlib.h"
#include "grid/ownerdrawndata.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/colourmath.h"
#include "source/winapi/gdi.h"
#include "source/graphics/tbrush.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tslines_local {

using namespace args;

const rt::Selector kDefault("Default"), kRefresh("Refresh");
// The order fixes the numbers drawingType computes, and drawBoxes switches on those. It differs
// from the order of kShort in typeOf, so the two tables can't be merged.
constexpr const char* kTypes[] = {"WBOX", "GBOX", "BBOX", "HLINE", "VLINE"};

// The type word (a prefix matches) of {"HORZ LINE", "HLINE", "VERT LINE", "VLINE", "WHITE BOX",
// "WBOX", "GRAY BOX", "GBOX", "BLACK BOX", "BBOX"}, paired to its short name; "HLINE" else.
std::string typeOf(const Value& v) {
    static const char* const kWords[] = {"HORZ LINE", "HLINE", "VERT LINE", "VLINE", "WHITE BOX", "WBOX", "GRAY BOX", "GBOX", "BLACK BOX", "BBOX"};
    static const char* const kShort[] = {"HLINE", "VLINE", "WBOX", "GBOX", "BBOX"};
    std::string word = v.isString() ? v.str() : "";
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : word) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (word.empty()) return "HLINE";
    // Words come in pairs of long and short name, so i / 2 finds the short one: "gray" matches
    // entry 6, "GRAY BOX", and gives kShort[3], "GBOX". One letter is enough, as words sharing a
    // first letter belong to the same pair.
    for (int i = 0; i < 10; ++i)
        if (std::string_view(kWords[i]).starts_with(word)) return kShort[i / 2];
    return "HLINE";
}

// Turns the stored type into the number drawBoxes expects: WBOX, GBOX and BBOX are 1 to 3, or 4 to
// 6 when rounded. HLINE and VLINE are 7 and 8 whatever lRounded says. 0 means an unknown type, and
// mPaint then draws nothing.
int drawingType(const Value& s) {
    std::string t = getData(s, SLinesData::cType).isString() ? getData(s, SLinesData::cType).str() : "";
    for (int i = 0; i < 5; ++i)
        if (t == kTypes[i]) return i + 1 + (i >= 3 || getData(s, SLinesData::lRounded).asLogical() ? 3 : 0);
    return 0;
}

// New(nTop, nLeft, nWidth, nHeight, cType, oWnd, nClrLite, nClrDark, nClrText, lPixel, lUpdate,
//     lRounded, cLabel, oFont, nAlign, lDesign)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value owner = f.arg(6).isObject() ? f.arg(6) : defaultWindow();
    const bool design = f.arg(16).asLogical(), pixel = rt::lib::boolOr(f, 10, true);
    std::string type = typeOf(f.arg(5));
    setData(s, WindowData::oWnd, owner);
    setData(s, SLinesData::cType, Value::string(type));
    setData(s, SLinesData::nClrLite, rt::lib::valueOr(f, 7, num(GetSysColor(COLOR_BTNHIGHLIGHT))));
    setData(s, SLinesData::nClrDark, rt::lib::valueOr(f, 8, num(GetSysColor(COLOR_BTNSHADOW))));
    setData(s, SLinesData::nTextClr, rt::lib::valueOr(f, 9, num(GetSysColor(COLOR_BTNTEXT))));
    setData(s, ControlData::lUpdate, flag(rt::lib::boolOr(f, 11, true)));
    setData(s, SLinesData::lRounded, flag(f.arg(12).asLogical()));
    setData(s, SLinesData::cLabel, f.arg(13).isString() ? f.arg(13) : Value::string(""));
    setData(s, WindowData::oFont, f.arg(14));
    setData(s, SLinesData::nSAlign, rt::lib::valueOr(f, 15, num(0)));
    setData(s, WindowData::lDesign, flag(design));
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Without lPixel, top and left count rows of 14 and columns of 7 pixels: row 2, column 10
    // becomes 28, 70.
    if (!pixel) top *= 14, left *= 7;
    Value width = f.arg(3), height = f.arg(4);
    RECT client{};
    GetClientRect(windowOf(owner), &client);
    int64_t w = 100, h = 100;
    // A line has a fixed thickness, larger in design mode, and without a given length runs to the
    // edge of the owner's client area: at left 10 in a client 400 wide, w is 390. Boxes keep the
    // default of 100 for each size not given.
    if (type == "HLINE") {
        h = design ? 11 : 2;
        w = width.isNumber() ? width.asInt64() : client.right - left;
    } else if (type == "VLINE") {
        w = design ? 11 : 2;
        // A vertical line also accepts its length in nWidth when nHeight is missing.
        h = height.isNumber() ? height.asInt64() : width.isNumber() ? width.asInt64() : client.bottom - top;
    } else {
        if (width.isNumber()) w = width.asInt64();
        if (height.isNumber()) h = height.asInt64();
    }
    setData(s, SLinesData::aRect, Value::array({f.arg(1), f.arg(2), num(f.arg(1).asInt64() + h), num(f.arg(2).asInt64() + w)}));
    // The stored bottom and right are inclusive, hence the - 1: left 10 with width 390 ends at
    // 399.
    setRectData(s, top, left, top + h - 1, left + w - 1);
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | (design ? WS_TABSTOP : 0)));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    // An owner that already has a window gets the control at once, and Default runs here because
    // the handle exists. Otherwise the owner is handed the object through DefControl, and Default
    // is left to mInitiate.
    if (windowOf(owner)) {
        sel::Create(s, {Value::string("STATIC")});
        // With this style, siblings beneath are painted before this control, so a box around other
        // controls is drawn after them.
        SetWindowLongPtrW(windowOf(s), GWL_EXSTYLE, GetWindowLongPtrW(windowOf(s), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
        kDefault(s);
    } else if (owner.isObject()) {
        sel::DefControl(owner, {s});
    }
    if (design) sel::ShowDots(s);
    return s;
}

// ReDefine(cType, nId, oWnd, nClrLite, nClrDark, nClrText, lUpdate, lRounded, cLabel, oFont, nAlign)
Value mReDefine(Frame& f) {
    // Takes no position or size, unlike New: it stores the look, then passes the id and the owner
    // to the parent's method.
    const Value& s = f.self();
    Value owner = f.arg(3).isObject() ? f.arg(3) : defaultWindow();
    setData(s, SLinesData::cType, Value::string(typeOf(f.arg(1))));
    setData(s, SLinesData::nClrLite, rt::lib::valueOr(f, 4, num(GetSysColor(COLOR_BTNHIGHLIGHT))));
    setData(s, SLinesData::nClrDark, rt::lib::valueOr(f, 5, num(GetSysColor(COLOR_BTNSHADOW))));
    setData(s, SLinesData::nTextClr, rt::lib::valueOr(f, 6, num(GetSysColor(COLOR_BTNSHADOW))));
    setData(s, ControlData::lUpdate, flag(f.arg(7).asLogical()));
    setData(s, SLinesData::lRounded, flag(f.arg(8).asLogical()));
    setData(s, SLinesData::cLabel, f.arg(9).isString() ? f.arg(9) : Value::string(""));
    setData(s, WindowData::oFont, f.arg(10));
    setData(s, SLinesData::nSAlign, rt::lib::valueOr(f, 11, num(0)));
    // TControl's: the message by name would find this very method again.
    const Value idAndOwner[] = {f.arg(2), owner};
    sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
    return s;
}

// Default(): a null brush; inside a dialog, a plain transparent child.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::oBrush, brush::make({Value::string("NULL")}));
    HWND h = windowOf(s);
    if (h && rt::className(getData(s, WindowData::oWnd)) == "TDIALOG") {
        // Replaces the whole style, so other style bits the control had are dropped, while the
        // extended style below keeps its bits and gains one.
        SetWindowLongPtrW(h, GWL_STYLE, WS_CHILD | WS_VISIBLE);
        SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    }
    return Value();
}

// The parent's Initiate goes first because Default changes the styles only when the window handle
// is there. The parent's result is handed back unchanged.
Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    kDefault(f.self());
    return r;
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    int type = drawingType(s);
    Value dc = getData(s, WindowData::hDC);
    // Without a stored context nothing is drawn here. drawBoxes would otherwise take a null handle
    // as a request to open its own.
    if (!type || !dc.asInt64()) return Value();
    Value label = getData(s, SLinesData::cLabel);
    bool captioned = label.isString() && !label.str().empty();
    Value font = getData(s, WindowData::oFont);
    // The font object is asked for its handle only when there is a caption to draw. A null handle
    // leaves the context's own font in use.
    Value hFont = captioned ? (font.isObject() ? sel::hFont(font) : num(0)) : Value();
    // A colour that is not a number is passed on as empty, and drawBoxes then picks its own
    // default.
    auto colourOf = [&](SLinesData d) {
        const Value v = getData(s, d);
        return v.isNumber() ? std::optional<COLORREF>(static_cast<COLORREF>(v.asInt64())) : std::nullopt;
    };
    drawBoxes(toHandle<HDC>(dc), windowOf(s), type, label.isString() ? label.str() : "", toHandle<HFONT>(hFont),
              getData(s, SLinesData::nSAlign).asInt64(),
              BoxColours{colourOf(SLinesData::nClrLite), colourOf(SLinesData::nClrDark), colourOf(SLinesData::nTextClr)});
    return Value();
}

Value mDisplay(Frame& f) {
    // Set before the painting call, so code running inside it already sees the flag.
    setData(f.self(), SLinesData::lRepaint, flag(true));
    return displayInBrackets(f.self());
}

Value mRefresh(Frame& f) {
    HWND h = windowOf(f.self());
    // The null brush erases nothing, so new lines would land on top of the old ones. Hiding the
    // window makes the owner repaint the area, and showing it again draws the box on that fresh
    // ground.
    ShowWindow(h, SW_HIDE);
    ShowWindow(h, SW_SHOW);
    return kRefresh.sendSuper(f.self(), f.methodClass, {});
}

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    // A static control without SS_NOTIFY answers this message with HTTRANSPARENT, which lets the
    // mouse fall through to the window behind. DefWindowProc reports the client area instead, so
    // the control can receive the mouse in design mode.
    if (getData(s, WindowData::lDesign).asLogical() && f.arg(1).asInt64() == WM_NCHITTEST)
        return num(DefWindowProcW(windowOf(s), WM_NCHITTEST, static_cast<WPARAM>(f.arg(2).asInt64()), static_cast<LPARAM>(f.arg(3).asInt64())));
    return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
}

// Ignores its own arguments and has the parent build the text with "STATIC" as the class.
Value mCToChar(Frame& f) {
    const Value cls[] = {Value::string("STATIC")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// Both calls outline with the selected pen and fill with the selected brush, so the caller must
// have the hollow brush selected to keep the interior. The outline lies inside r: its last column
// is r.right - 1 and its last row r.bottom - 1.
void frame(HDC dc, const RECT& r, bool round) {
    if (round) RoundRect(dc, r.left, r.top, r.right, r.bottom, 5, 5);
    else Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

// DRAWBOXES(hDC, hWnd, nType, cCaption, hFont, nAlign, nClrLight, nClrDark, nClrText)
Value fnDrawBoxes(Frame& f) {
    // Takes the type number as given, so types 9 to 12, which drawingType never yields, can be
    // reached from here.
    auto colourIn = [&](int i) { return f.arg(i).isNumber() ? std::optional<COLORREF>(colourArg(f, i)) : std::nullopt; };
    drawBoxes(dcArg(f, 1), toHwnd(f.arg(2)), intArg(f, 3), f.arg(4).isString() ? f.arg(4).str() : "", toHandle<HFONT>(f.arg(5)),
              f.arg(6).asInt64(), BoxColours{colourIn(7), colourIn(8), colourIn(9)});
    return Value();
}

}  // namespace tslines_local
}  // namespace

void drawBoxes(HDC given, HWND h, int type, const std::string& caption, HFONT captionFont, int64_t align, const BoxColours& colours) {
    using namespace tslines_local;
    // Filled only when no context is given. Held at function level, it lasts until all drawing is
    // done, while a given context stays the caller's.
    std::optional<gdi::WindowContext> own;
    HDC dc = given ? given : own.emplace(h).get();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Missing colours are derived from the button face, 48 lighter and 48 darker.
    const COLORREF light = colours.light.value_or(colour::shifted(face, 48)), dark = colours.dark.value_or(colour::shifted(face, -48));
    const COLORREF textColour = colours.text.value_or(GetSysColor(COLOR_BTNTEXT));
    // Declaration order matters: locals are destroyed in reverse, so the selections end before the
    // pens they use, and a context opened here goes last.
    gdi::Pen darkPen(CreatePen(PS_SOLID, 1, dark)), lightPen(CreatePen(PS_SOLID, 1, light)), blackPen(CreatePen(PS_SOLID, 1, 0));
    gdi::Selection pen(dc, type == 1 || type == 4 ? darkPen.get() : lightPen.get()), brush(dc, GetStockObject(HOLLOW_BRUSH));
    RECT r{};
    GetClientRect(h, &r);
    // Types 2 and 5 draw a second frame one pixel further right and down, so the first must leave
    // room: a client of 100 by 50 gives 99 by 49, and the moved copy ends exactly at 100 by 50.
    if (type == 2 || type == 4 || type == 5) --r.right, --r.bottom;
    gdi::Selection font(dc, captionFont);   // null: the context's own font
    if (!caption.empty()) {
        SIZE size{};
        // The font must be selected by now, or the measured size would not match the drawn text.
        GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        // Alignment 1 centres, 2 sets the caption 9 pixels from the right, anything else 9 pixels
        // from the left. With r.right 200 and a caption 60 wide, x is 70, 131 or 9.
        int x = align == 1 ? (r.left + r.right - size.cx) / 2 : align == 2 ? r.right - 9 - size.cx : r.left + 9;
        RECT text{x, r.top, x + size.cx, r.top + size.cy};
        // Lowers the top line to the middle of the caption: a text 16 high moves it by 8. The text
        // rectangle is computed before this, so the caption stays at the old top.
        r.top += size.cy / 2;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColour);
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
        // Keeps the lines drawn later out of the caption, which leaves the gap in the frame. It
        // has to follow DrawTextA, or the text itself would be clipped away.
        ExcludeClipRect(dc, text.left, text.top, text.right, text.bottom);
    }
    // The upper-left half of the rectangle: where the second frame of the 3D boxes shows.
    auto upperLeft = [&] {
        POINT corners[] = {{r.left, r.top}, {r.right + 1, r.top}, {r.left, r.bottom + 1}};
        gdi::Object<HRGN> half(CreatePolygonRgn(corners, 3, ALTERNATE));
        // RGN_AND narrows the current clip region instead of replacing it, so the caption stays
        // excluded. GDI works on a copy, so the region can be deleted when the lambda ends.
        ExtSelectClipRgn(dc, half, RGN_AND);
    };
    const bool round = type >= 4 && type <= 6;
    switch (type) {
        case 1:
        case 4:
            // The whole frame is drawn dark, then again in light through the upper-left triangle,
            // leaving light top and left edges and dark bottom and right ones: a raised box. Types
            // 3 and 6 swap the colours and look sunken.
            frame(dc, r, round);
            upperLeft();
            pen.select(lightPen);
            frame(dc, r, round);
            break;
        case 2:
        case 5: {
            // The light frame goes down first, shifted by one pixel, and the dark one over it, so
            // dark wins where they cross and the pair looks like an etched groove.
            RECT moved = r;
            OffsetRect(&moved, 1, 1);
            frame(dc, moved, round);
            pen.select(darkPen);
            frame(dc, r, round);
            break;
        }
        case 3:
        case 6:
            frame(dc, r, round);
            upperLeft();
            pen.select(darkPen);
            frame(dc, r, round);
            break;
        case 7:
        case 8: {   // a dark line along the top (left) edge, a light one beside it
            const bool across = type == 7;
            // LineTo leaves out its end point, so the target lies one past the edge. The two
            // passes fill adjacent rows (or columns), matching the thickness of 2 that mNew gives
            // a line.
            const POINT to{across ? r.right + 1 : r.left, across ? r.top : r.bottom + 1};
            for (int i = 0; i < 2; ++i) {
                pen.select(i ? lightPen.get() : darkPen.get());
                MoveToEx(dc, r.left + (across ? 0 : i), r.top + (across ? i : 0), nullptr);
                LineTo(dc, to.x + (across ? 0 : i), to.y + (across ? i : 0));
            }
            break;
        }
        case 9:
        case 10:
            pen.select(blackPen);
            // round covers only types 4 to 6, so these plain frames choose their corners
            // themselves: 10 and 11 are rounded, 9 and 12 square.
            frame(dc, r, type == 10);
            break;
        case 11:
        case 12:
            pen.select(darkPen);
            frame(dc, r, type == 11);
            break;
        default: break;
    }
    // Drops the caption and triangle clipping, so neither stays behind on a context the caller
    // goes on using.
    SelectClipRgn(dc, nullptr);
}

void registerTSLines() {
    using namespace tslines_local;
    // TControl is the parent that the sendSuper calls above reach, so methods not replaced here
    // come from it.
    rt::ClassBuilder b("TSLines", {"TControl"});
    b.dataList<SLinesData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Default", mDefault).method("Initiate", mInitiate);
    b.method("Paint", mPaint).method("Display", mDisplay).method("Refresh", mRefresh).method("HandleEvent", mHandleEvent);
    b.method("cToChar", mCToChar);
    b.build();
    static constexpr rt::NamedFunction kFunctions[] = {{"DRAWBOXES", fnDrawBoxes}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
