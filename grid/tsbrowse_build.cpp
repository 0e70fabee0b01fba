// TSBrowse's columns as the grid builds and keeps them: Default (automatic columns, widths,
// index columns, footers, bars, the first cell), AddColumn, GetColumn, LoadFields, SetColumns,
// SetData and Proper.
#include <algorithm>
#include <string>
#include <vector>

#include "grid/gridbase.h"
#include "grid/model/gridrules.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "runtime/expr/macro.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_build_local {

using namespace grid::access;
using C = SColumnData;

// Gives a grid its column list and completes its drawing state once the window exists. Default
// does the finishing: when there are no columns yet, it makes a placeholder, a column per field,
// or one per element of the row block bLine, each going through the AddColumn message. SetColumns
// makes no column objects; it stores bLine, aHeaders, aJustify and aColSizes, which Default later
// turns into columns, so it has to run first. aColumns and aColSizes are parallel arrays with
// 1-based column numbers, and a column's own nWidth is the source from which Default rebuilds the
// sizes.
const rt::Selector kLoadFields("LoadFields"), kResetBarPos("ResetBarPos"), kSetOrder("SetOrder"), kWinNew("WinNew"),
    kSetPage("SetPage");

std::string text(const Value& v) { return v.isString() ? v.str() : std::string(); }

// Takes a 1-based index and answers nil for an index out of range or a value that is not an array,
// so callers can treat a short or absent list as having no entry there.
Value element(const Value& list, int64_t i) {
    const rt::ArrayData* a = list.arr();
    return a && i >= 1 && i <= static_cast<int64_t>(a->size()) ? a->items[static_cast<size_t>(i - 1)] : Value();
}

Value newColumn(std::initializer_list<Value> args) {
    Value col = rt::newObject(rt::runtime().classes.find("TSCOLUMN"));
    return sel::New(col, args);
}

// Counts carriage returns, so "Net\r\nprice" is 2 lines and an empty text is 1; a line feed alone
// adds nothing.
int64_t lines(const std::string& t) { return 1 + std::count(t.begin(), t.end(), '\r'); }

bool inDialog(const Value& s) { return rt::className(getData(s, WindowData::oWnd)) == "TDIALOG"; }

// Tests the type and not the content, so an empty string also counts as a footing.
bool hasFooting(const Value& col) {
    Value foot = getData(col, C::cFooting);
    return foot.isString() || foot.deref().isBlock();
}

// The alignment of an automatic column: aJustify's logical (true right) or word.
Value justify(const Value& s, int64_t i, const Value& fallback) {
    Value j = element(get(s, D::aJustify), i);
    if (j.isLogical()) return num(j.asLogical() ? 2 : 0);
    if (j.isString()) {
        std::string up = rt::upperName(j.str());
        // The position in this list is the alignment code: "center" becomes 1 and "RIGHT" becomes
        // 2, the same code that a logical true gives.
        constexpr const char* names[] = {"LEFT", "CENTER", "RIGHT", "VERT"};
        for (int k = 0; k < 4; ++k)
            if (up == names[k]) return num(k);
    }
    // A word that matched no name ends here too and gets the fallback, while a number passes
    // through unchanged.
    return j.isNumber() ? j : fallback;
}

// Columns from the row block: one per element of the row.
void columnsFromRow(const Value& s) {
    Value lineBlock = get(s, D::bLine);
    // This one evaluation of the row tells how many columns to make and supplies the sample values
    // for their widths. A result that is not an array makes no columns.
    Value row = evalBlock(lineBlock, {});
    const rt::ArrayData* a = row.arr();
    if (!a) return;
    grid::FontMetrics fm = grid::fontMetrics(getData(s, WindowData::oFont));
    bool table = grid::isTableGrid(s);
    bool autoEdit = isOn(s, D::lAutoEdit);
    for (int64_t i = 1; i <= static_cast<int64_t>(a->size()); ++i) {
        Value value = a->items[static_cast<size_t>(i - 1)];
        Value heading = element(get(s, D::aHeaders), i);
        if (heading.isNil()) {
            // The area guard lives just for this lookup. The heading comes from the field with the
            // same number as the row element, so it fits when the row block lists the fields in
            // table order.
            grid::InArea in(s);
            heading = table && in.open() ? Value::string(db::fieldName(i)) : Value::string("");
        }
        Value width = element(get(s, D::aColSizes), i);
        if (!width.isNumber()) {
            // A text column is sized by the longer of heading and sample value: with "Name",
            // "Smith" and an average character width of 7 that is 5 * 7 + 1 = 36 pixels. Other
            // types get 16, whatever the heading's length.
            size_t chars = std::max(text(heading).size(), text(value).size());
            width = num(value.isString() ? fm.average * static_cast<int64_t>(chars) + 1 : 16);
        }
        // Each column evaluates the whole row block again and picks its own element, so one drawn
        // row runs the block once per column. The block is captured here, and putting another one
        // into bLine later does not reach columns already made.
        Value data = rt::nativeBlock([lineBlock, i](Frame&) {
            return element(rt::runtime().evalBlock(lineBlock, {}), i);
        }, "bData");
        // New takes its arguments by position; the empty Values keep the later ones in their
        // places.
        Value col = newColumn({heading, data, Value(), Value(), Value::array({justify(s, i, num(0))}), width, Value(),
                               flag(autoEdit), Value(), Value(), Value(), Value(), Value(), Value(), num(autoEdit ? 5 : 1),
                               Value(), Value(), Value(), s});
        setData(col, C::oFont, getData(s, WindowData::oFont));
        grid::kAddColumn(s, {col});
    }
}

// LoadFields(lEdit): a column per field of the work area.
Value mLoadFields(Frame& f) {
    const Value& s = f.self();
    bool edit = rt::lib::boolOr(f, 1, true);
    grid::InArea in(s);
    // Without an open area no column is added and the answer is nil instead of the grid.
    if (!in.open()) return Value();
    std::string alias = text(grid::areaAlias(s));
    int64_t fields = db::fieldCount();
    Value sizes = get(s, D::aColSizes);
    bool ownSizes = sizes.arr() && static_cast<int64_t>(sizes.arr()->size()) != fields;
    for (int64_t i = 1; i <= fields; ++i) {
        std::string name = db::fieldName(i);
        Value heading = element(get(s, D::aHeaders), i);
        // A heading that is not a string, a block included, gives way to the field name here,
        // whereas columnsFromRow keeps any heading that is not nil.
        if (!heading.isString()) heading = Value::string(gridmodel::properName(name));
        Value value = db::fieldGet(i);
        // The field's type decides where aJustify has no entry: numbers right (2), logicals
        // centred (1), the rest left (0). An entry that is present but not understood falls back
        // to left.
        Value align = element(get(s, D::aJustify), i).isNil() ? num(value.isNumber() ? 2 : value.isLogical() ? 1 : 0)
                                                                : justify(s, i, num(0));
        Value width = ownSizes ? element(sizes, i) : Value();
        std::string ref = alias + "->" + name;
        // For alias CUST and field NAME the block reads CUST->NAME when called without a value and
        // assigns when given one. NIL therefore means "read" and cannot be stored through it. The
        // alias in the text ties the column to its area whichever one is current at the time.
        Value data = rt::evalText("{|x| iif( x == NIL, " + ref + ", " + ref + " := x ) }");
        Value col = newColumn({heading, data, Value(), Value(), Value::array({align}), width.isNumber() ? width : Value(),
                               Value(), flag(edit), Value(), Value(), Value(), Value(), Value(), Value(),
                               num(edit ? 5 : 1), Value(), Value(), Value(), s});
        setData(col, C::cData, Value::string(ref));
        grid::kAddColumn(s, {col});
    }
    return s;
}

// AddColumn(oCol): appended with its width; the placeholder goes first; headings and footings
// with several lines raise the heights.
Value mAddColumn(Frame& f) {
    const Value& s = f.self();
    Value col = f.arg(1);
    // Default's placeholder is known by this heading alone. Both arrays are replaced together, so
    // the column being added becomes number 1 and no width of the placeholder stays behind.
    if (text(getData(grid::column(s, 1), C::cHeading)) == "_Dummy") {
        put(s, D::aColumns, Value::array());
        put(s, D::aColSizes, Value::array());
    }
    Value font = getData(s, WindowData::oFont);
    int64_t fontHeight = grid::fontMetrics(font).height;
    if (isOn(s, D::lDrawHeaders)) {
        Value heading = getData(col, C::cHeading);
        if (heading.deref().isBlock()) heading = evalBlock(heading, {});
        // Just a heading with a carriage return touches the height, and it can only raise it: two
        // lines of a 16-pixel font need 16 * 2 + 1 = 33, while a height of 40 already set stays.
        std::string h = text(heading);
        if (h.find('\r') != std::string::npos)
            setNum(s, D::nHeightHead, std::max(count(s, D::nHeightHead), fontHeight * lines(h) + 1));
    }
    if (hasFooting(col)) {
        // Nil means that nobody has decided about footers yet, so the first footing switches them
        // on. An explicit false is respected, and lFooting then follows it.
        if (get(s, D::lDrawFooters).isNil()) setFlag(s, D::lDrawFooters, true);
        setFlag(s, D::lFooting, isOn(s, D::lDrawFooters));
        Value foot = getData(col, C::cFooting);
        if (foot.deref().isBlock()) foot = evalBlock(foot, {});
        std::string t = text(foot);
        // Several lines raise the height even while footers are off, a single line just when they
        // are on. Default sets the height back to 0 at the end if footers are not drawn.
        if (t.find('\r') != std::string::npos)
            setNum(s, D::nHeightFoot, std::max(count(s, D::nHeightFoot), fontHeight * lines(t) + 1));
        else if (isOn(s, D::lFooting))
            setNum(s, D::nHeightFoot, std::max(count(s, D::nHeightFoot), fontHeight + 1));
    }
    // These are handles to the grid's own arrays, so the appends below reach the grid without
    // another put. A value that is not an array, such as a block in aColSizes, is replaced by a
    // new array first.
    Value cols = get(s, D::aColumns), sizes = get(s, D::aColSizes);
    if (!cols.isArray()) put(s, D::aColumns, cols = Value::array());
    if (!sizes.isArray()) put(s, D::aColSizes, sizes = Value::array());
    cols.arr()->items.push_back(col);
    // The width is appended even when it is nil, because both arrays must keep the same length and
    // order.
    sizes.arr()->items.push_back(getData(col, C::nWidth));
    return s;
}

Value mGetColumn(Frame& f) {
    const Value& s = f.self();
    int64_t n = grid::columnCount(s);
    // The number is forced into range: in a grid of 5 columns, 99 gives column 5 and 0 gives
    // column 1. A missing argument means 1, and a grid without columns answers nil.
    return n ? grid::column(s, std::clamp<int64_t>(rt::lib::intOr(f, 1, 1), 1, n)) : Value();
}

Value mNColCount(Frame& f) { return num(grid::columnCount(f.self())); }

// SetColumns(aBlocks, aHeaders, aWidths): the row block returns the blocks' values.
Value mSetColumns(Frame& f) {
    const Value& s = f.self();
    Value blocks = f.arg(1).isArray() ? f.arg(1) : Value::array();
    // The row is built anew at each evaluation by running the blocks in order, so element i of the
    // row belongs to column i.
    put(s, D::bLine, rt::nativeBlock([blocks](Frame&) {
        std::vector<Value> row;
        for (const Value& b : blocks.arr()->items) row.push_back(rt::runtime().evalBlock(b, {}));
        return Value::array(row);
    }, "bLine"));
    put(s, D::aHeaders, f.arg(2));
    size_t n = blocks.arr()->size();
    // False stands for left in justify, so these columns start out left-aligned.
    put(s, D::aJustify, Value::array(std::vector<Value>(n, flag(false))));
    std::vector<Value> widths;
    if (const rt::ArrayData* w = f.arg(3).arr()) widths = w->items;
    // Too few widths means that none of them is used: 2 widths for 3 blocks are dropped and the
    // three columns are measured. Extra widths stay in the list.
    if (widths.size() < n) {
        HFONT h = toHandle<HFONT>(getData(getData(s, WindowData::oFont), FontData::hFont));
        // Measuring goes through a context without a window, so it does not depend on the grid's
        // own window existing yet.
        gdi::WindowContext dc(nullptr);
        gdi::Selection keep(dc, h ? h : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        widths.clear();
        for (size_t i = 0; i < n; ++i) {
            Value v = rt::runtime().evalBlock(blocks.arr()->items[i], {});
            // The width is that of a run of B's one longer than the longer text: heading "City"
            // and value "Boston" are measured as 7 B's. A value that is not a string gives 15
            // pixels.
            size_t chars = std::max(text(element(f.arg(2), static_cast<int64_t>(i + 1))).size(), text(v).size()) + 1;
            std::wstring bs(chars, L'B');
            SIZE sz{};
            GetTextExtentPoint32W(dc, bs.c_str(), static_cast<int>(bs.size()), &sz);
            widths.push_back(num(v.isString() ? sz.cx : 15));
        }
    }
    put(s, D::aColSizes, Value::array(widths));
    return s;
}

// SetData(nCol, uData, aList)
Value mSetData(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (n <= 0) return Value();
    Value col = grid::column(s, n);
    if (!f.arg(2).isNil()) {
        Value data = f.arg(2);
        // A plain value is wrapped in a block returning it, because bData is kept as something to
        // evaluate.
        setData(col, C::bData, data.deref().isBlock() ? data : rt::nativeBlock([data](Frame&) { return data; }, "bData"));
    }
    if (!f.arg(3).isNil()) setData(col, C::aList, f.arg(3));
    return Value();
}

Value mProper(Frame& f) { return Value::string(gridmodel::properName(text(f.arg(1)))); }

// The spare width of the grid given to the adjustable column.
void spreadWidth(const Value& s) {
    // The vertical bar takes 16 pixels unless the grid is set to have none.
    int64_t avail = grid::gridWidth(s) - (isOn(s, D::lNoVScroll) ? 0 : 16);
    rt::ArrayData* sizes = get(s, D::aColSizes).arr();
    if (!sizes) return;
    int64_t sum = 0;
    for (size_t i = 0; i < sizes->size(); ++i) {
        int64_t adj = get(s, D::nAdjColumn).asInt64();
        int64_t w = sizes->items[i].asInt64();
        // Column i is the first that no longer fits whole. If the adjustable column lies before
        // it, that one takes the rest: with 300 pixels, widths 100, 120, 90 and adjustable column
        // 1, sum is 220 and column 1 grows to 180.
        if (adj > 0 && sum + w > avail) {
            if (adj <= static_cast<int64_t>(i)) {
                Value& cell = sizes->items[static_cast<size_t>(adj - 1)];
                cell = num(cell.asInt64() + avail - sum);
                setData(grid::column(s, adj), C::nWidth, cell);
            }
            // Cleared whether or not a width changed, so the space is given out once and the step
            // after the loop is skipped.
            put(s, D::nAdjColumn, Value());
        }
        sum += w;
    }
    // Still set here when the columns fit: widths 100 and 120 in 300 pixels with adjustable column
    // 2 make it 200. The array entry and the column's nWidth are changed together.
    int64_t adj = get(s, D::nAdjColumn).asInt64();
    if (adj > 0 && adj <= static_cast<int64_t>(sizes->size()) && sum < avail) {
        Value& cell = sizes->items[static_cast<size_t>(adj - 1)];
        cell = num(cell.asInt64() + avail - sum);
        setData(grid::column(s, adj), C::nWidth, cell);
    }
}

// Default(): completes the grid once its window exists.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    if (!windowOf(s)) return Value();
    if (grid::columnCount(s) == 0) {
        // Columns are made just for a grid that has none. In a dialog, a grid with neither a row
        // block nor a table stays without columns.
        if (get(s, D::bLine).isNil()) {
            if (!inDialog(s)) {
                Value col = newColumn({Value::string("_Dummy"), rt::nativeBlock([](Frame&) { return Value::string(" "); }, "bData")});
                grid::kAddColumn(s, {col});
            } else if (grid::isTableGrid(s)) {
                kLoadFields(s);
            }
        } else {
            columnsFromRow(s);
        }
    }
    if (grid::isTreeGrid(s)) {
        setFlag(s, D::lDrawHeaders, false);
        setNum(s, D::nLineStyle, 0);
        // At most two columns are frozen and at least one is left to scroll: three columns or more
        // freeze 2, two freeze 1.
        setNum(s, D::nFreeze, std::min<int64_t>(2, grid::columnCount(s) - 1));
    }
    std::string alias = grid::aliasOf(s);
    {
        grid::InArea in(s);
        setFlag(s, D::lIsDbf, grid::isTableGrid(s) && in.open());
    }
    std::vector<Value> sizes;
    // Rebuilt from the columns because the list can be too long by now: after SetColumns with 3
    // widths, AddColumn has appended 3 more behind them. It must have one entry per column before
    // spreadWidth sums it.
    for (int64_t i = 1; i <= grid::columnCount(s); ++i) sizes.push_back(getData(grid::column(s, i), C::nWidth));
    put(s, D::aColSizes, Value::array(sizes));
    spreadWidth(s);
    Value font = getData(s, WindowData::oFont);
    for (int64_t i = 1; i <= grid::columnCount(s); ++i) {
        Value col = grid::column(s, i);
        std::string order = text(getData(col, C::cOrder));
        // In a table grid, a column with an order that cannot be edited becomes an index column
        // and switches seeking on. The order itself is set while nColOrder is still 0, so a marker
        // set earlier is kept.
        if (grid::isTableGrid(s) && !order.empty() && !getData(col, C::lEdit).asLogical()) {
            setData(col, C::lIndexCol, flag(true));
            setFlag(s, D::lSeek, true);
            if (count(s, D::nColOrder) == 0) kSetOrder(s, {num(i)});
        }
        if (hasFooting(col)) {
            if (get(s, D::lDrawFooters).isNil()) setFlag(s, D::lDrawFooters, true);
            setNum(s, D::nHeightFoot, grid::fontMetrics(getData(col, C::oFontFoot).isObject() ? getData(col, C::oFontFoot) : font).height + 1);
        }
        if (getData(s, ControlData::l3DLook).asLogical())
            for (C d : {C::l3DLook, C::l3DLookHead, C::l3DLookFoot}) setData(col, d, flag(true));
        // Fonts are filled in just where the column has none, so its own fonts survive.
        for (C d : {C::oFont, C::oFontHead, C::oFontFoot})
            if (!getData(col, d).isObject()) setData(col, d, font);
        // Locked frozen columns are marked as not to be lit, which makes the search for the first
        // cell below and the cell movements pass over them.
        if (isOn(s, D::lLockFreeze) && i <= count(s, D::nFreeze)) setData(col, C::lNoHiLite, flag(true));
    }
    int64_t rows = grid::countRows(s);
    grid::makeVerticalBar(s, rows);
    if (get(s, D::cDriver).isNil()) kResetBarPos(s, {flag(true)});
    if (!isOn(s, D::lNoHScroll)) {
        int64_t n = grid::columnCount(s);
        Value bar = rt::newObject(rt::runtime().classes.find("TSBSCRLBAR"));
        // The range runs from 1 to the number of columns and the page is 1, so a bar position is a
        // column number.
        kWinNew(bar, {num(n ? 1 : 0), num(n), num(1), flag(false), s});
        kSetPage(bar, {num(1)});
        setData(s, WindowData::oHScroll, bar);
    }
    for (int64_t i = 1; i <= grid::columnCount(s); ++i) {
        Value col = grid::column(s, i);
        bool lit = !getData(col, C::lNoHiLite).asLogical();
        // The first cell is the first one that may be lit and is not frozen; a frozen one
        // qualifies if it is editable and the frozen part is not locked. With column 1 frozen and
        // read-only, the cell starts at 2.
        if (lit && (i > count(s, D::nFreeze) || (getData(col, C::lEdit).asLogical() && !isOn(s, D::lLockFreeze)))) {
            setNum(s, D::nCell, i);
            grid::kHiliteCell.sendIf(s, {num(i)});
            break;
        }
    }
    // Heights are dropped for parts that are not drawn. A tree grid needs this, since its headers
    // were switched off above, after AddColumn may have raised their height.
    if (!isOn(s, D::lDrawHeaders)) setNum(s, D::nHeightHead, 0);
    if (!(isOn(s, D::lFooting) && isOn(s, D::lDrawFooters))) setNum(s, D::nHeightFoot, 0);
    if (Value bar = getData(s, WindowData::oVScroll); bar.isObject())
        kSetPage(bar, {num(std::min(grid::visibleRows(s), rows))});
    grid::searchClockStarts();
    return Value();
}

}  // namespace tsbrowse_build_local
}  // namespace

void addSBrowseBuildMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_build_local;
    // Messages are matched by these names, so "LoadFields" below has to agree with the selector
    // that Default sends.
    b.method("Default", mDefault).method("AddColumn", mAddColumn).method("GetColumn", mGetColumn);
    b.method("nColCount", mNColCount).method("LoadFields", mLoadFields).method("SetColumns", mSetColumns);
    b.method("SetData", mSetData).method("Proper", mProper);
}

}  // namespace win
