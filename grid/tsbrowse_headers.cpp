// TSBrowse's fixed rows: the header and footer rows (DrawHeaders, DrawFooters) and the super
// headers that span several columns (AddSuperHead, DrawSuper).
//
// A super-header entry, by position: first column, last column, heading, fore colour, back
// colour, 3D look, font handle, heading is a bitmap, stretch, line style, line colour,
// horizontal alignment, vertical alignment, transparent bitmap.
#include <windows.h>

#include <algorithm>
#include <string>

#include "grid/paintparts.h"
#include "grid/tsbrowse.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "grid/gridlib.h"

namespace win {

namespace {
namespace tsbrowse_headers_local {

using namespace grid;

// Positions count from 1, as item() takes them, so code that indexes a vector directly subtracts
// 1. AddSuperHead builds its entries in exactly this order, and SuperSize must stay equal to the
// last position because filler() sizes its copy by it.
enum Super { First = 1, Last, Heading, Fore, Back, Look, Font, IsBitmap, Stretch, LineStyle, LineColour, HAlign, VAlign,
             Transparent, SuperSize = Transparent };

const rt::Selector kDrawSuper("DrawSuper"), kNRowCount("nRowCount");

// A value that isn't an array, or a position outside 1..size, gives nil, so a short entry or
// colour list reads as if its missing places were nil.
Value item(const Value& a, int i) {
    const rt::ArrayData* d = a.arr();
    return d && i >= 1 && static_cast<size_t>(i) <= d->size() ? d->items[static_cast<size_t>(i - 1)] : Value();
}

// Only carriage returns count: "A\r\nB" gives 2, and an empty text still takes one line.
int64_t lineCount(const std::string& text) { return 1 + static_cast<int64_t>(std::count(text.begin(), text.end(), '\r')); }

// A heading or footing as drawn: text, or a bitmap handle (content kind 1).
struct Label {
    Value data = Value::string("");
    int kind = 0;
    bool multiLine = false;
};

// The heading is evaluated first and its result decides: a number is taken as a bitmap handle, an
// object is turned into one by the grid's bBitMapH, and a string is text. Anything else leaves the
// empty text label.
Label labelOf(const Value& s, const Value& v) {
    Label l;
    Value x = evaluated(v);
    if (x.isNumber()) {
        l.data = x;
        l.kind = 1;
    } else if (x.isObject()) {
        l.data = evaluated(get(s, D::bBitMapH), {x});
        l.kind = 1;
    } else if (x.isString()) {
        l.data = x;
        l.multiLine = x.str().find('\r') != std::string::npos;
    }
    return l;
}

void rebuildSizes(const Value& s) {
    const int64_t n = columnCount(s);
    const rt::ArrayData* sizes = get(s, D::aColSizes).arr();
    // The cache is refilled only when it is missing or shorter than the column count; a width that
    // changes while the count stays the same doesn't trigger it.
    if (sizes && static_cast<int64_t>(sizes->size()) >= n) return;
    std::vector<Value> widths;
    for (int64_t i = 1; i <= n; ++i) widths.push_back(getData(column(s, i), C::nWidth));
    put(s, D::aColSizes, Value::array(std::move(widths)));
}

// A font turned 90 degrees from the header font, for a vertical heading.
gdi::Font turnedFont(const Value& handle) {
    LOGFONTW lf{};
    GetObjectW(toHandle<HFONT>(handle), sizeof lf, &lf);
    // Windows takes both angles in tenths of a degree, so 900 is 90 degrees.
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    return gdi::Font(CreateFontIndirectW(&lf));
}

bool isHeaderLook(const Value& s, const PassColumn& c, C look) {
    const Value v = c.col.isObject() ? getData(c.col, look) : Value();
    // The column's own setting wins only when it is a logical; otherwise, and for a pass column
    // without a column object, the grid's l3DLook decides.
    return v.isLogical() ? v.asLogical() : getData(s, ControlData::l3DLook).asLogical();
}

// One header (kind 1) or footer (kind 2) of a pass column.
void drawFixedCell(const Value& s, const RowContext& dc, const PassColumn& c, int kind, bool& lastLook) {
    const bool header = kind == 1;
    // Used for the phantom cell only, which borrows colours and look from the column before it.
    const Value last = column(s, c.pos - 1);
    CellCall cell(s, dc, kind);
    Value colour, back;
    if (c.phantom) {
        colour = getData(s, WindowData::nClrText);
        const C backSlot = header ? C::nClrHeadBack : C::nClrFootBack;
        // With nPhantom at -1 the phantom cell continues the last column's background; any other
        // value paints it in the pane colour.
        back = count(s, D::nPhantom) == -1 ? columnOr(last, backSlot, s, header ? D::nClrHeadBack : D::nClrFootBack)
                                           : getData(s, WindowData::nClrPane);
    } else if (header && c.pos == count(s, D::nColOrder)) {
        // The header of the column in nColOrder takes the order colours. Its footer doesn't, since
        // this branch asks for a header.
        colour = columnOr(c.col, C::nClrOrdeFore, s, D::nClrOrdeFore);
        back = columnOr(c.col, C::nClrOrdeBack, s, D::nClrOrdeBack);
    } else {
        colour = columnOr(c.col, header ? C::nClrHeadFore : C::nClrFootFore, s, header ? D::nClrHeadFore : D::nClrFootFore);
        back = columnOr(c.col, header ? C::nClrHeadBack : C::nClrFootBack, s, header ? D::nClrHeadBack : D::nClrFootBack);
    }
    bool look;
    // A phantom header asks the last column for its look, while a phantom footer repeats the look
    // the preceding call left in lastLook. The cells therefore have to be drawn in pass order.
    if (c.phantom) look = header ? last.isObject() && getData(last, C::l3DLookHead).asLogical() : lastLook;
    else look = isHeaderLook(s, c, header ? C::l3DLookHead : C::l3DLookFoot);
    lastLook = look;

    const Label label = c.phantom ? Label{} : labelOf(s, getData(c.col, header ? C::cHeading : C::cFooting));
    const Value alignValue = c.phantom ? num(0) : evaluated(getData(c.col, header ? C::nHAlign : C::nFAlign));
    const int64_t align = alignValue.isNumber() ? alignValue.asInt64() : 0;
    Value font = fontHandle(s, c.col.isObject() ? getData(c.col, header ? C::oFontHead : C::oFontFoot) : Value());
    // Declared outside the branch below because the cell receives only the raw handle: the turned
    // font must stay alive until cell.draw().
    gdi::Font turned;
    // Alignment 3 means a vertical heading, for headers only. It is passed on as alignment 1 with
    // the turned font, 2 in slot 22 and 1 in slot 23.
    const bool vertical = header && align == 3;
    if (vertical) {
        turned = turnedFont(font);
        font = handleValue(turned.get());
    }
    cell[3] = header ? num(0) : kNRowCount(s);
    cell[4] = num(c.x);
    cell[5] = num(c.width);
    cell[6] = label.data;
    cell[7] = num(vertical ? 1 : align);
    cell[8] = colourOf(colour);
    cell.fill(fillOf(back));
    cell[10] = font;
    cell[11] = num(label.kind);
    cell[12] = get(s, header ? D::nHeightHead : D::nHeightFoot);
    cell[13] = flag(look);
    cell[14] = num(1);
    cell[15] = colourOf(get(s, D::nClrLine));
    cell[17] = get(s, D::nHeightHead);
    cell[18] = get(s, D::nHeightFoot);
    cell[19] = get(s, D::nHeightSuper);
    cell[20] = flag(!c.phantom && getData(c.col, header ? C::lAdjBmpHead : C::lAdjBmpFoot).asLogical());
    cell[21] = flag(label.multiLine);
    // A footer always gets 1 here; a header gets 2 when vertical, 0 when its text has several
    // lines and 1 otherwise.
    cell[22] = num(!header ? 1 : vertical ? 2 : label.multiLine ? 0 : 1);
    cell[23] = num(vertical ? 1 : 0);
    if (!c.phantom) {
        const C on = header ? C::l3DTextHead : C::l3DTextFoot, light = header ? C::nClr3DLHead : C::nClr3DLFoot,
                shadow = header ? C::nClr3DSHead : C::nClr3DSFoot;
        cell.text3D(getData(c.col, on), evaluated(getData(c.col, light), {num(0), num(c.pos)}),
                    evaluated(getData(c.col, shadow), {num(0), num(c.pos)}));
    }
    cell.draw();
}

Value mDrawHeaders(Frame& f) {
    const Value& s = f.self();
    if (columnCount(s) == 0) return Value();
    rebuildSizes(s);
    const rt::ArrayData* supers = get(s, D::aSuperHead).arr();
    // Sent as a message, so an overriding DrawSuper is used, and before this method creates its
    // own RowContext, since DrawSuper creates one too.
    if (supers && !supers->items.empty()) kDrawSuper(s);
    const std::vector<PassColumn> pass = passColumns(s);
    // One flag serves both rows; each call of drawFixedCell overwrites it for the next.
    bool look = false;
    const RowContext dc(s);
    if (isOn(s, D::lDrawHeaders))
        for (const PassColumn& c : pass) drawFixedCell(s, dc, c, 1, look);
    if (footersDrawn(s))
        for (const PassColumn& c : pass) drawFixedCell(s, dc, c, 2, look);
    return Value();
}

// The widths of columns first..last.
int64_t spanWidth(const Value& s, int64_t first, int64_t last) {
    // A range whose last column is below its first gives 0, which is how no frozen columns (1..0)
    // measures.
    int64_t w = 0;
    for (int64_t i = first; i <= last; ++i) w += columnWidth(s, i);
    return w;
}

// A filler over columns first..last with the attributes of `like`.
Value filler(const Value& like, int64_t first, int64_t last) {
    std::vector<Value> e(SuperSize);
    // Copying through item() pads a short entry with nil up to SuperSize.
    for (int i = 1; i <= SuperSize; ++i) e[static_cast<size_t>(i - 1)] = item(like, i);
    e[First - 1] = num(first), e[Last - 1] = num(last), e[Heading - 1] = Value::string("");
    // The bitmap flag has to go along with the heading, or the empty text would be drawn as a
    // bitmap handle.
    e[IsBitmap - 1] = flag(false), e[Stretch - 1] = flag(false), e[HAlign - 1] = num(1), e[VAlign - 1] = num(1);
    e[Transparent - 1] = flag(false);
    return Value::array(std::move(e));
}

// The entries with fillers over the columns none of them spans.
std::vector<Value> withFillers(const Value& s) {
    const rt::ArrayData* given = get(s, D::aSuperHead).arr();
    std::vector<Value> out;
    if (!given || given->items.empty()) return out;
    const Value firstEntry = given->items.front();
    // The next column not yet covered. Entries must be in ascending column order without overlaps,
    // as nothing sorts them here. With 8 columns, entries 3-4 and 6-7 get fillers 1-2, 5-5 and
    // 8-8.
    int64_t expected = 1;
    for (const Value& e : given->items) {
        // Fillers before and between entries copy the first entry's attributes; the one after the
        // last entry copies that last entry's.
        if (item(e, First).asInt64() > expected) out.push_back(filler(firstEntry, expected, item(e, First).asInt64() - 1));
        out.push_back(e);
        expected = item(e, Last).asInt64() + 1;
    }
    const int64_t n = columnCount(s);
    if (expected <= n) out.push_back(filler(given->items.back(), expected, n));
    return out;
}

void drawSuperCell(const Value& s, const RowContext& dc, const Value& e, int64_t x, int64_t width, const Value& text,
                   const Value& back) {
    CellCall cell(s, dc, 3);
    const bool bitmap = item(e, IsBitmap).asLogical();
    cell[4] = num(x);
    cell[5] = num(width);
    // A bitmap entry uses its stored heading, which AddSuperHead has already resolved to a handle;
    // the text argument matters only for text.
    cell[6] = bitmap ? item(e, Heading) : text;
    cell[7] = item(e, HAlign);
    cell[8] = colourOf(item(e, Fore));
    cell.fill(fillOf(back));
    cell[10] = item(e, Font).isNil() ? num(0) : item(e, Font);
    // Content kind: 0 for text, 1 for a transparent bitmap, 2 for an opaque one.
    cell[11] = num(bitmap ? (item(e, Transparent).asLogical() ? 1 : 2) : 0);
    cell[12] = get(s, D::nHeightHead);
    cell[13] = flag(item(e, Look).asLogical());
    cell[14] = item(e, LineStyle);
    cell[15] = colourOf(item(e, LineColour));
    cell[17] = get(s, D::nHeightHead);
    cell[18] = get(s, D::nHeightFoot);
    cell[19] = get(s, D::nHeightSuper);
    cell[20] = flag(item(e, Stretch).asLogical());
    cell[22] = item(e, VAlign);
    // A group has no 3D text settings of its own, so the first column it spans supplies them.
    const Value first = column(s, item(e, First).asInt64());
    if (first.isObject())
        cell.text3D(getData(first, C::l3DTextHead), evaluated(getData(first, C::nClr3DLHead), {num(0), num(x)}),
                    evaluated(getData(first, C::nClr3DSHead), {num(0), num(x)}));
    cell.draw();
}

Value mDrawSuper(Frame& f) {
    const Value& s = f.self();
    const std::vector<Value> groups = withFillers(s);
    if (groups.empty() || columnCount(s) == 0) return Value();
    const int64_t freeze = count(s, D::nFreeze), colPos = count(s, D::nColPos);
    // The column drawing starts from. With 2 frozen columns and nColPos 3 nothing is scrolled
    // away, so it is 1 and the groups over the frozen columns are drawn too; with nColPos 5 it is
    // 5.
    const int64_t ref = colPos == freeze + 1 ? 1 : colPos, frozen = spanWidth(s, 1, freeze);
    // The search stops at the first group that reaches ref, or at the last group if none does.
    size_t k = 0;
    while (k + 1 < groups.size() && item(groups[k], Last).asInt64() < ref) ++k;
    const int64_t first = item(groups[k], First).asInt64(), last = item(groups[k], Last).asInt64();
    int64_t x, width;
    if (ref > first && k == 0) {
        // The first group keeps its full width and starts left of the window. With columns 100
        // wide, none frozen, group 1-4 and ref 3, x is -200 and width 400, so columns 3 and 4 show
        // at 0..200.
        x = -spanWidth(s, first, ref - 1);
        width = spanWidth(s, first, last);
    } else if (ref > first) {
        // A later group that is partly scrolled away is cut instead: group 3-6 with ref 5 starts
        // after the frozen columns and is only as wide as columns 5 and 6.
        x = frozen;
        width = spanWidth(s, ref, last);
    } else {
        x = ref > 1 ? frozen : 0;
        width = spanWidth(s, first, last);
    }
    RECT client{};
    GetClientRect(windowOf(s), &client);
    Value lastBack;
    const RowContext dc(s);
    for (const size_t start = k; k < groups.size() && x <= client.right; ++k) {
        const Value& e = groups[k];
        // The first group keeps the width worked out above, which may be cut; the later ones take
        // their whole span.
        if (k > start) width = spanWidth(s, item(e, First).asInt64(), item(e, Last).asInt64());
        lastBack = item(e, Back);
        drawSuperCell(s, dc, e, x, width, labelOf(s, item(e, Heading)).data, lastBack);
        x += width;
    }
    // Reached with room left only when the groups ran out before the right edge. The rest is drawn
    // without text, with nPhantom itself in the width slot: -2 selects the pane colour, anything
    // else the last group's background.
    if (x <= client.right) {
        const int64_t phantom = count(s, D::nPhantom);
        drawSuperCell(s, dc, groups.back(), x, phantom, Value::string(""), phantom == -2 ? getData(s, WindowData::nClrPane) : lastBack);
    }
    return Value();
}

int64_t charHeight(const Value& s, const Value& font) {
    return textMeasure(windowOf(s), toHandle<HFONT>(font));
}

// AddSuperHead(nFromCol, nToCol, uHead, nHeight, aColors, l3DLook, uFont, uBitMap, lAdjust,
//              lTransparent, lNoLines, nHAlign, nVAlign)
Value mAddSuperHead(Frame& f) {
    const Value& s = f.self();
    if (columnCount(s) == 0) return Value();
    // The first spanned column supplies the default font and 3D look.
    const Value firstCol = column(s, f.arg(1).asInt64());
    Value font = f.arg(7);
    // A font object is reduced to its handle and any other non-nil value is kept as the handle.
    // Without one, the first column's header font is used, then the grid's.
    if (font.isObject()) font = getData(font, FontData::hFont);
    if (font.isNil()) {
        Value head = getData(firstCol, C::oFontHead);
        font = head.isObject() ? getData(head, FontData::hFont) : fontHandle(s, Value());
    }
    // The colours are read now and stored in the entry, so replacing the grid's header colours
    // later leaves existing super headers as they are.
    Value fore = get(s, D::nClrHeadFore), back = get(s, D::nClrHeadBack), line = get(s, D::nClrLine);
    if (f.arg(5).isArray()) {
        fore = item(f.arg(5), 1).isNil() ? get(s, D::nClrHeadFore) : item(f.arg(5), 1);
        back = item(f.arg(5), 2).isNil() ? get(s, D::nClrHeadBack) : item(f.arg(5), 2);
        line = item(f.arg(5), 3).isNil() ? get(s, D::nClrHeadBack) : item(f.arg(5), 3);
    }
    Value heading = evaluated(f.arg(3));
    bool bitmap = rt::lib::boolOr(f, 8, false), lines = true;
    const bool stretch = rt::lib::boolOr(f, 9, false);
    const int64_t given = rt::lib::intOr(f, 4, 0);
    int64_t height;
    if (heading.isNumber() || heading.isObject()) {
        // A number or object is a bitmap whatever the eighth argument says, and its lines are off
        // unless the eleventh argument decides otherwise.
        bitmap = true;
        lines = false;
        if (heading.isObject()) heading = evaluated(get(s, D::bBitMapH), {heading});
        height = pictureHeight(toHandle<HBITMAP>(heading));
        // A greater height always wins, a smaller one only with stretch. For a bitmap 40 high, 60
        // gives 60, while 20 gives 40, or 20 when stretched.
        if (given > height || (given > 0 && given < height && stretch)) height = given;
    } else {
        const std::string text = heading.isString() ? heading.str() : std::string();
        // Text needs room for every line: two lines of 16 make 32, so a given 20 is ignored and 50
        // is taken.
        height = charHeight(s, font) * lineCount(text);
        if (given > height) height = given;
    }
    if (f.arg(11).isLogical()) lines = !f.arg(11).asLogical();
    // All super headers share one row, so its height only grows to fit the tallest: a height of 32
    // asks for 33.
    if (height + 1 > count(s, D::nHeightSuper)) setNum(s, D::nHeightSuper, height + 1);
    const Value look = f.arg(6).isLogical() ? f.arg(6) : flag(getData(firstCol, C::l3DLookHead).asLogical());
    // The values must follow the order of Super, since drawing reads them by position only.
    std::vector<Value> e{f.arg(1), f.arg(2), heading, fore, back, look, font, flag(bitmap), flag(stretch),
                         num(lines ? 1 : 0), line, num(rt::lib::intOr(f, 12, 1)), num(rt::lib::intOr(f, 13, 1)),
                         flag(rt::lib::boolOr(f, 10, true))};
    Value supers = get(s, D::aSuperHead);
    if (!supers.isArray()) {
        supers = Value::array();
        // The array is stored before the entry is pushed, which relies on the grid and this
        // variable sharing one array.
        put(s, D::aSuperHead, supers);
    }
    supers.arr()->items.push_back(Value::array(std::move(e)));
    return s;
}

}  // namespace tsbrowse_headers_local
}  // namespace

void addSBrowseHeaderMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_headers_local;
    // Both names run the same function, so a call to either draws the super headers and whichever
    // of the two rows is switched on.
    b.method("DrawHeaders", mDrawHeaders).method("DrawFooters", mDrawHeaders).method("DrawSuper", mDrawSuper);
    b.method("AddSuperHead", mAddSuperHead);
}

}  // namespace win
