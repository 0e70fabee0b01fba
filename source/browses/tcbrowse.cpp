// TCBrowse: construction, columns, the array and table-object sources, index orders with the
// incremental seek, the scroll bar from key numbers (on the record browse's scale of at most
// 10,000 positions) and the report.
#include "source/browses/tcbrowse.h"
#include "runtime/lib/console.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/strings.h"
#include "source/data/browserules.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/expr/macro.h"
#include "source/base/selectors.h"
#include "source/browses/browses.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/memoedit.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "runtime/tables/workarea.h"
#include "runtime/lib/trim.h"
#include "source/base/classmake.h"
#include "source/controls/tscrollbar.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::cbrowse {

namespace {
namespace tcbrowse_local {

using wbrowse::call;
using wbrowse::textOf;

// Names with a leading underscore, such as _bBoF, are sent with the new value as the argument; the
// same kind of name without it, such as oCtx, is sent bare to read a value.
const rt::Selector kResetBarPos("ResetBarPos"), kResetSeek("ResetSeek"), kSetOrder("SetOrder"),
    kSeek("Seek"), kRenew("Renew"), kRestore("Restore"), kSave("Save"), kDestroyCtx("Destroy"), kSetFocus("SetFocus"),
    kRecCount("RecCount"), kGoTop("GoTop"), kGoBottom("GoBottom"), kSkipper("Skipper"), kRecNo("RecNo"),
    kCAlias("cAlias"), kOCtx("oCtx"), kOParent("oParent"), kBBoF("_bBoF"), kBEoF("_bEoF"), kSetArraySuper("SetArray"),
    kSwitchCols("SwitchCols");

// Callers store the new cSeek before they come here, so the block, which gets the browse as its
// argument, can read the settled text from it.
void seekChanged(const Value& s) { evalIfBlock(s, CBrowseData::bSeekChange, {s}); }

int64_t intOf(const Value& v) { return v.asInt64(); }

}  // namespace tcbrowse_local
}  // namespace

// 0 when aColumns holds no array, so loops from 1 to the count simply do nothing.
int64_t columnCount(const Value& s) {
    const rt::ArrayData* a = get(s, B::aColumns).arr();
    return a ? static_cast<int64_t>(a->size()) : 0;
}

// Columns are numbered from 1. A number outside 1..count, or a browse without a column array,
// gives nil instead of reading past the items.
Value column(const Value& s, int64_t n) {
    const rt::ArrayData* a = get(s, B::aColumns).arr();
    return a && n >= 1 && n <= static_cast<int64_t>(a->size()) ? a->items[static_cast<size_t>(n - 1)] : Value();
}

// The value of column n on the current row, ready to show: a bitmap for a bitmap column, otherwise
// text, through the picture when the column has one. Nil when there is no such column. The painted
// row, the row block and the report can all use it because it moves no record itself.
Value cellValue(const Value& s, int64_t n) {
    using namespace tcbrowse_local;
    const Value col = column(s, n);
    if (!col.isObject()) return Value();
    Value v;
    {
        // The data block runs with the browse's work area selected, since it may read fields of
        // whatever area is current; the scope closes before the value is formatted.
        wbrowse::InArea area(s);
        v = evalBlock(getData(col, C::bData), {});
    }
    const Value picture = getData(col, C::cPicture);
    // In a bitmap column the value is a 1-based index into aBitmaps: with 3 bitmaps, 2 gives the
    // second and 4 gives 0. Without a bitmap list the value is returned as it came. A column that
    // has a string picture skips this and is shown as text.
    if (getData(col, C::lBitMap).asLogical() && !picture.isString()) {
        const rt::ArrayData* bitmaps = get(s, B::aBitmaps).arr();
        if (bitmaps && !bitmaps->items.empty()) {
            const int64_t i = v.asInt64();
            return i >= 1 && i <= static_cast<int64_t>(bitmaps->size()) ? bitmaps->items[static_cast<size_t>(i - 1)] : Value::integer(0);
        }
        return v;
    }
    if (picture.isString() && !picture.str().empty()) return Value::string(rt::picture::transform(v, picture.str()));
    return Value::string(textOf(v));
}

// `value` goes in as the starting value and comes back edited; the result tells whether the edit
// was accepted. Memos get the memo editor, headed by the column's heading, and the rest the popup
// over the cell.
bool editColumn(const Value& s, int64_t n, Value& value, const Value& picture, const Value& valid, const Value& fore,
                const Value& back) {
    using namespace tcbrowse_local;
    if (value.isMemo()) {
        return memoEdit(value, {.title = "Editing: " + textOf(getData(column(s, n), C::cHeading))});
    }
    // With lLogicDrop on, a logical is chosen from a Yes/No list; nil items mean a plain edit.
    const Value items =
        value.isLogical() && isOn(s, B::lLogicDrop) ? Value::array({Value::string("Yes"), Value::string("No")}) : Value();
    return wbrowse::popupEdit(s, n, value, picture, valid, fore, back, items, Value());
}

// nFreeze may exceed the number of columns, so the sum stops at the smaller of the two.
int64_t frozenWidth(const Value& s) {
    using namespace tcbrowse_local;
    int64_t w = 0;
    for (int64_t i = 1; i <= std::min(count(s, B::nFreeze), columnCount(s)); ++i) w += intOf(getData(column(s, i), C::nWidth));
    return w;
}

// Lays out the visible columns from left to right: first the frozen ones, then those from nColPos
// on. With 1 frozen column 50 wide and nColPos 3, column 1 is placed at 0, column 3 at 50, and
// column 2 is scrolled out of view.
std::vector<Placed> placedColumns(const Value& s) {
    using namespace tcbrowse_local;
    std::vector<Placed> out;
    const int64_t cols = columnCount(s), frozen = std::min(count(s, B::nFreeze), cols);
    const int64_t width = wbrowse::windowWidth(s);
    int64_t left = 0;
    auto place = [&](int64_t i) {
        // The test is on the left edge, so a column that is cut by the window's right border is
        // still placed. Once it fails in the frozen loop it fails at once in the next one too.
        if (left > width) return false;
        const int64_t w = intOf(getData(column(s, i), C::nWidth));
        out.push_back({i, left, w});
        left += w;
        return true;
    };
    for (int64_t i = 1; i <= frozen; ++i)
        if (!place(i)) break;
    // Starting no earlier than frozen + 1 keeps a frozen column from being placed a second time
    // when nColPos points into the frozen part.
    for (int64_t i = std::max(getData(s, W::nColPos).asInt64(), frozen + 1); i <= cols; ++i)
        if (!place(i)) break;
    // When the browse's last column is among those placed, its width is given as -1 in place of
    // its pixels; users of the list must test for that before adding widths up.
    if (!out.empty() && out.back().col == cols) out.back().width = -1;
    return out;
}

namespace {
namespace tcbrowse_local {

// The cells of the current row as texts (the record browse's row block).
Value rowOfColumns(Frame& b) {
    // The browse is taken from the last argument, however many come before it.
    const Value s = b.arg(b.count());
    std::vector<Value> cells;
    for (int64_t i = 1; i <= columnCount(s); ++i) cells.push_back(cellValue(s, i));
    return Value::array(std::move(cells));
}

// The class's own data at its starting values. Both constructors call it before the parent's, so
// that code run by the parent finds an empty column array and not nil. nColOrder 0 means that no
// column is ordered, which Default, Seek and ResetSeek test for.
void startState(const Value& s) {
    put(s, B::aColumns, Value::array());
    put(s, B::lAutoCtx, flag(true));
    put(s, B::lRePaint, flag(false));
    put(s, B::nFreeze, num(0));
    put(s, B::nColOrder, num(0));
    put(s, B::cOrderType, Value::string(""));
    put(s, B::cSeek, Value::string(""));
    put(s, B::nOClrForeHead, num(255));
    put(s, B::nOClrBackHead, num(16711680));
    put(s, B::aBitmaps, Value::array());
}

const rt::Selector kNew("New"), kReDefine("ReDefine");

Value mNew(Frame& f) {
    const Value& s = f.self();
    // The window is made by the record browse's New: the columns' row block is set first.
    wbrowse::put(s, W::bLine, rt::nativeBlock(rowOfColumns, "bLine"));
    // The arguments are copied because they may have to be lengthened: index 4 is the row block
    // and index 6 the column sizes, and a caller may pass fewer. A row block given by the caller
    // wins over the default one.
    std::vector<Value> args(allArgs(f).begin(), allArgs(f).end());
    if (args.size() < 7) args.resize(7);
    if (!args[4].deref().isBlock()) args[4] = wbrowse::get(s, W::bLine);
    startState(s);
    if (!args[6].isArray()) args[6] = Value::array();
    return kNew.sendSuper(s, f.methodClass, std::span<const Value>(args));
}

// The same preparation as New for the other constructor, whose argument order differs: here the
// row block is at index 1 and the sizes at index 4.
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    startState(s);
    std::vector<Value> args(allArgs(f).begin(), allArgs(f).end());
    if (args.size() < 5) args.resize(5);
    if (!args[1].deref().isBlock()) args[1] = rt::nativeBlock(rowOfColumns, "bLine");
    if (!args[4].isArray()) args[4] = Value::array();
    return kReDefine.sendSuper(s, f.methodClass, std::span<const Value>(args));
}

// Rebuilds the parent's aColSizes from the column objects, which hold the real widths. Needed
// after any change of a width or of the column order, or the two lists drift apart.
void syncSizes(const Value& s) {
    std::vector<Value> sizes;
    for (int64_t i = 1; i <= columnCount(s); ++i) sizes.push_back(num(intOf(getData(column(s, i), C::nWidth))));
    wbrowse::put(s, W::aColSizes, Value::array(std::move(sizes)));
}

// Default: the columns' widths (the adjust column taking the free width), the first tagged
// column ordered, the bars.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    // AddColumn copied the widths when the columns were added; a width set on a column afterwards
    // reaches aColSizes only here.
    syncSizes(s);
    if (get(s, B::nAdjColumn).isNumber()) {
        // The free width is what the columns that fit leave over. With a window of 316, usable is
        // 300; columns of 100, 80 and 90 use 270, so adjust column 2 grows by 30 to 110. If the
        // next column would overflow, the sum stops before it: 100 and 150 followed by 90 give
        // 250, leaving 50.
        const int64_t adj = get(s, B::nAdjColumn).asInt64(), usable = wbrowse::windowWidth(s) - 16;
        int64_t used = 0;
        for (int64_t i = 1; i <= columnCount(s); ++i) {
            const int64_t w = intOf(getData(column(s, i), C::nWidth));
            if (used + w > usable || i == columnCount(s)) {
                const int64_t total = used + w > usable ? used : used + w;
                if (adj >= 1 && adj <= i && usable > total) {
                    Value col = column(s, adj);
                    setData(col, C::nWidth, num(intOf(getData(col, C::nWidth)) + usable - total));
                }
                // Cleared once applied, so a second Default does not widen the column again.
                put(s, B::nAdjColumn, Value());
                break;
            }
            used += w;
        }
        syncSizes(s);
    }
    // An order already chosen is kept. Otherwise SetOrder gets the number of the column, not its
    // tag, and the search ends at the first tagged column.
    if (count(s, B::nColOrder) == 0 && !wbrowse::isArrayBrowse(s)) {
        for (int64_t i = 1; i <= columnCount(s); ++i) {
            const Value tag = getData(column(s, i), C::cOrder);
            if (tag.isString() && !tag.str().empty()) {
                kSetOrder(s, {num(i)});
                break;
            }
        }
    }
    // Without a font of its own the browse takes that of its parent window.
    if (getData(s, WindowData::oFont).isNil()) setData(s, WindowData::oFont, getData(getData(s, WindowData::oWnd), WindowData::oFont));
    HWND h = windowOf(s);
    if (h && !getData(s, WindowData::oVScroll).isObject()) {
        const int64_t len = wbrowse::countRows(s);
        Value bar = tscrollbar::bare();
        // The range runs from 1, or from 0 when there are no rows, up to the bar position of the
        // last row, but at least 1. The fourth argument is true for the vertical bar and false for
        // the horizontal one below.
        win::sel::WinNew(bar, {num(std::min<int64_t>(1, len)), num(std::max<int64_t>(data::barPosOfRow(len, len), 1)), num(1),
                                 flag(true), s});
        setData(s, WindowData::oVScroll, bar);
        wbrowse::resetBarRange(s);
    }
    // Sent after the bar has been made and its range set, so the bar starts at the current row.
    kResetBarPos(s);
    if (h && !isOn(s, B::lNoHScroll) && !getData(s, WindowData::oHScroll).isObject()) {
        Value bar = tscrollbar::bare();
        win::sel::WinNew(bar, {num(std::min<int64_t>(1, columnCount(s))), num(std::max<int64_t>(columnCount(s), 1)), num(1),
                                 flag(false), s});
        setData(s, WindowData::oHScroll, bar);
    } else if (h && isOn(s, B::lNoHScroll)) {
        ShowScrollBar(h, SB_HORZ, FALSE);
    }
    return Value();
}

// Adds the column to aColumns and its width to aColSizes, which must stay in step item by item.
// The pushes go through local Values and rely on arrays being shared, so nothing is put back.
// Anything but an object is ignored and gives nil; otherwise the column itself is returned.
Value mAddColumn(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(1).isObject()) return Value();
    Value cols = get(s, B::aColumns);
    if (!cols.isArray()) put(s, B::aColumns, cols = Value::array());
    cols.arr()->items.push_back(f.arg(1));
    Value sizes = wbrowse::get(s, W::aColSizes);
    if (!sizes.isArray()) wbrowse::put(s, W::aColSizes, sizes = Value::array());
    sizes.arr()->items.push_back(num(intOf(getData(f.arg(1), C::nWidth))));
    return f.arg(1);
}

// LoadFields: one editable column per field of the alias, numbers right aligned.
Value mLoadFields(Frame& f) {
    const Value& s = f.self();
    wbrowse::InArea area(s);
    const std::string alias = wbrowse::aliasOf(s);
    const int64_t fields = db::fieldCount();
    for (int64_t i = 1; i <= fields; ++i) {
        const Value name = Value::string(db::fieldName(i));
        const Value aliasValue = Value::string(alias);
        // The column's data block reads field i without an argument and writes it with one. It may
        // be evaluated while another area is current, so it selects its own alias each time and
        // then goes back to the previous area.
        Value data = rt::nativeBlock([aliasValue, i](Frame& b) {
            const Value previous = Value::integer(db::number());
            const bool other = db::numberOf(aliasValue) > 0;
            if (other) db::select(aliasValue);
            Value v = b.count() >= 1 ? db::fieldPut(i, b.arg(1)) : db::fieldGet(i);
            if (other) db::select(previous);
            return v;
        }, "bData");
        const bool numeric = db::fieldType(i) == "N";
        std::vector<Value> args(9);
        // Positions of the column's New: 0 heading, 1 data block, 5 alignment, 8 editable. The
        // ones left nil, the width at 6 among them, are for New to settle.
        args[0] = name, args[1] = data, args[5] = Value::string(numeric ? "RIGHT" : "LEFT"), args[8] = flag(true);
        Value col = win::sel::New(newTCColumn(), std::span<const Value>(args));
        // The data source as text, for example CUST->NAME for field NAME of alias CUST.
        setData(col, C::cData, Value::string(alias + "->" + name.str()));
        win::sel::AddColumn(s, {col});
    }
    return Value();
}

// Anything but an array counts as an empty one. The parent gets the same array, then the position
// returns to the first row and column; rows are counted before the bar range is set, and the range
// is set before the bar is moved.
Value mSetArray(Frame& f) {
    const Value& s = f.self();
    const Value array = f.arg(1).isArray() ? f.arg(1) : Value::array();
    put(s, B::aArray, array);
    kSetArraySuper.sendSuper(s, f.methodClass, std::span<const Value>(&array, 1));
    wbrowse::setNum(s, W::nRowPos, 1);
    wbrowse::setNum(s, W::nColPos, 1);
    wbrowse::setNum(s, W::nColAct, 1);
    wbrowse::countRows(s);
    wbrowse::resetBarRange(s);
    wbrowse::barTo(s, 1);
    wbrowse::hBarTo(s, 1);
    return Value();
}

// SetoDBF(oDbf): rows through the table object's RecCount, GoTop, GoBottom and Skipper.
Value mSetODbf(Frame& f) {
    const Value& s = f.self();
    Value dbf = f.arg(1);
    if (rt::upperName(rt::className(dbf)) == "TMULTIDBF") {
        // For this class the browse takes over the object's context, and the bBoF and bEoF blocks
        // of its parent are set to nil.
        put(s, B::oCtx, kOCtx.sendIf(dbf));
        Value parent = kOParent.sendIf(dbf);
        kBBoF.sendIf(parent, {Value()});
        kBEoF.sendIf(parent, {Value()});
    }
    put(s, B::oDbf, dbf);
    // DBFOBJECT is a marker, not a real alias: ResetBarPos and SetOrder compare with it to go
    // through the table object instead of a work area.
    wbrowse::put(s, W::cAlias, Value::string("DBFOBJECT"));
    wbrowse::setNum(s, W::nRowPos, 1);
    wbrowse::setNum(s, W::nColPos, 1);
    wbrowse::setNum(s, W::nColAct, 1);
    // These four blocks hold the object itself and do not look at oDbf, so changing oDbf alone
    // would leave the rows coming from the old object; a new one has to come through SetoDBF.
    wbrowse::put(s, W::bLogicLen, rt::nativeBlock([dbf](Frame&) { return kRecCount.sendIf(dbf); }, "bLogicLen"));
    wbrowse::put(s, W::bGoTop, rt::nativeBlock([dbf](Frame&) { return kGoTop.sendIf(dbf); }, "bGoTop"));
    wbrowse::put(s, W::bGoBottom, rt::nativeBlock([dbf](Frame&) { return kGoBottom.sendIf(dbf); }, "bGoBottom"));
    wbrowse::put(s, W::bSkip, rt::nativeBlock([dbf](Frame& b) { return kSkipper.sendIf(dbf, {b.arg(1)}); }, "bSkip"));
    wbrowse::countRows(s);
    return Value();
}

// ResetBarPos: the current row's position from the active order's key number (the record
// number without an order), shown on the record browse's bar scale.
Value mResetBarPos(Frame& f) {
    const Value& s = f.self();
    // Array browses have no key numbers and return here, as do browses with neither an alias nor a
    // table object.
    if (wbrowse::isArrayBrowse(s) || (!wbrowse::isAliasBrowse(s) && wbrowse::aliasOf(s) != "DBFOBJECT")) return Value();
    int64_t position = 0;
    {
        Value dbf = get(s, B::oDbf);
        const Value previous = Value::integer(db::number());
        const Value alias = wbrowse::aliasOf(s) == "DBFOBJECT" ? kCAlias.sendIf(dbf) : wbrowse::get(s, W::cAlias);
        const bool moved = alias.isString() && db::numberOf(alias) > 0;
        if (moved) db::select(alias);
        const bool ordered = db::orderFocus() > 0;
        position = ordered ? db::orderKeyNo() : db::recNo();
        // With this driver, an active order and no range value, the length becomes the order's key
        // count. A browse with uValue1 set keeps the bLogicLen it has.
        if (db::driverName() == "ADSDBFCDX" && ordered && wbrowse::get(s, W::uValue1).isNil() &&
            wbrowse::isAliasBrowse(s))
            wbrowse::put(s, W::bLogicLen, rt::nativeBlock([](Frame&) { return Value::integer(db::orderKeyCount()); }, "bLogicLen"));
        // The previous area is selected again before the rows are counted and the bar is moved.
        if (moved) db::select(previous);
    }
    wbrowse::countRows(s);
    wbrowse::resetBarRange(s);
    if (position > 0) wbrowse::barTo(s, position);
    // A row cannot stand lower on the screen than its number: key number 3 with nRowPos 8 brings
    // nRowPos down to 3. A position of 0 leaves both the bar and nRowPos alone.
    if (position > 0 && position < wbrowse::count(s, W::nRowPos)) wbrowse::setNum(s, W::nRowPos, position);
    return Value();
}

// A date order starts from a ten-character mask whose blanks dateSeekText fills from the left;
// other types start from an empty text. Without an ordered column cSeek is not touched.
Value mResetSeek(Frame& f) {
    const Value& s = f.self();
    if (count(s, B::nColOrder) > 0)
        put(s, B::cSeek, Value::string(textOf(get(s, B::cOrderType)) == "D" ? "  /  /    " : ""));
    return Value();
}

// Makes column n the ordered one. False, with nothing changed, when the column has no tag or the
// browse shows an array; true once the order is set and the browse repainted.
Value mSetOrderCol(Frame& f) {
    const Value& s = f.self();
    const int64_t n = f.arg(1).asInt64();
    const Value col = column(s, n);
    const Value tag = getData(col, C::cOrder);
    if (!tag.isString() || tag.str().empty() || wbrowse::isArrayBrowse(s)) return flag(false);
    Value key;
    if (wbrowse::aliasOf(s) == "DBFOBJECT") {
        kSetOrder.sendIf(get(s, B::oDbf), {tag});
    } else {
        wbrowse::InArea area(s);
        db::setOrderFocus(tag);
    }
    {
        wbrowse::InArea area(s);
        const std::string text = db::indexKey();
        // The type of the order is found by evaluating its key expression on the current record
        // and taking the type letter, for example D for a date key. Without a key expression it is
        // empty.
        put(s, B::cOrderType, Value::string(text.empty() ? "" : rt::lib::typeLetterOf(rt::evalText(text))));
    }
    kRenew.sendIf(get(s, B::oCtx));
    // Put before ResetSeek, which does nothing while nColOrder is 0 and needs the cOrderType set
    // above to choose the date mask.
    put(s, B::nColOrder, num(n));
    kResetBarPos(s);
    wbrowse::repaint(s);
    kResetSeek(s);
    kSetFocus.sendIf(s);
    seekChanged(s);
    return flag(true);
}

void tone() { rt::lib::tone(500, 1); }

// Seek(nKey): the typed key extends the seek text of the ordered column; the text (a number,
// a whole date) is sought softly; nothing found leaves the row and the text as they were.
Value mSeek(Frame& f) {
    const Value& s = f.self();
    if (count(s, B::nColOrder) < 1) return Value();
    const int64_t key = f.arg(1).asInt64();
    const std::string type = textOf(get(s, B::cOrderType));
    std::string text = textOf(get(s, B::cSeek));
    wbrowse::InArea area(s);
    // The length of the key's text on the current row is the most that a character search may
    // hold: with a 20-character key the 21st keystroke only sounds the tone.
    const size_t keyLength = textOf(rt::evalText(db::indexKey())).size();
    // Dates come first because dateSeekText handles digits, backspace and wrong keys itself. For
    // the other types backspace drops the last character, and a number takes digits only.
    if (type == "D") {
        text = dateSeekText(text, key);
    } else if (key == 8) {
        if (!text.empty()) text.pop_back();
    } else if (type == "N") {
        if (key < '0' || key > '9') {
            tone();
            return Value();
        }
        text += static_cast<char>(key);
    } else {
        if (text.size() >= keyLength) {
            tone();
            return Value();
        }
        // Typed letters are sought in upper case: an i after SM makes SMI.
        text += rt::lib::upperCased(std::string(1, static_cast<char>(key)));
    }
    const std::string trimmed = rt::lib::trimmed(text);
    // A mask with blanks left at its end trims to fewer than 10 characters: 12/05/ is 6, so it is
    // only stored and no search runs until the year is complete.
    const bool wholeDate = type == "D" && trimmed.size() == 10;
    // Deleting the last character leaves nothing to search for, so the row stays where it is.
    if ((type != "D" || wholeDate) && !(key == 8 && text.empty())) {
        Value sought = type == "N"   ? rt::lib::numberFromText(text)
                       : type == "D" ? Value::date(rt::lib::dateFromText(text))
                                     : Value::string(text);
        // Remembered before the seek moves the record: it is needed to go back on failure and to
        // see whether the row changed at all.
        const Value record = Value::integer(db::recNo());
        const bool found = db::seek(sought, true);
        // A character text must match, while a number or date may land on the next key, since the
        // seek is soft. Reaching the end of the file fails for each type. On failure the record is
        // restored and the last keystroke taken off the text, with key 8 for a date so that the
        // mask survives.
        if (db::eof() || (type == "C" && !found)) {
            db::goTo(record.asInt64());
            tone();
            if (type == "D") text = dateSeekText(text, 8);
            else if (!text.empty()) text.pop_back();
        } else if (db::recNo() != record.asInt64()) {
            kResetBarPos(s);
            wbrowse::repaint(s);
        }
    }
    // The text is stored before the context is saved and the change block runs, so both see its
    // final form.
    put(s, B::cSeek, Value::string(text));
    kSave.sendIf(get(s, B::oCtx));
    seekChanged(s);
    return Value();
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    const int64_t key = f.arg(1).asInt64();
    // A bKeyChar block set by the screen comes first: the parent then gets the key and no
    // incremental seek takes place.
    if (getData(s, WindowData::bKeyChar).deref().isBlock()) return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    // Printable characters from 33 to 126 and backspace are consumed here, even in a browse
    // without an alias, where they do nothing. Space, 32, is outside the range and goes on to the
    // parent.
    if ((key >= 33 && key <= 126) || key == 8) {
        if (wbrowse::isAliasBrowse(s)) kSeek(s, {num(key)});
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
}

// The movements reset the seek text first.
Value moveResettingSeek(Frame& f, const rt::Selector& sel) {
    // The text is cleared and the change reported before the parent moves the row.
    kResetSeek(f.self());
    seekChanged(f.self());
    return sel.sendSuper(f.self(), f.methodClass, allArgs(f));
}
const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kPageUp("PageUp"), kPageDown("PageDown");
Value mGoUp(Frame& f) { return moveResettingSeek(f, kGoUp); }
Value mGoDown(Frame& f) { return moveResettingSeek(f, kGoDown); }
Value mPageUp(Frame& f) { return moveResettingSeek(f, kPageUp); }
Value mPageDown(Frame& f) { return moveResettingSeek(f, kPageDown); }

Value mSwitchCols(Frame& f) {
    const Value& s = f.self();
    const int64_t a = f.arg(1).asInt64(), b = f.arg(2).asInt64(), frozen = count(s, B::nFreeze), cols = columnCount(s);
    // Frozen columns keep their place. As the frozen count is not below 0, the same test turns
    // away 0 and negative numbers, so both indexes below are valid.
    if (a <= frozen || b <= frozen || a > cols || b > cols || a == b) return Value();
    auto& items = get(s, B::aColumns).arr()->items;
    std::swap(items[static_cast<size_t>(a - 1)], items[static_cast<size_t>(b - 1)]);
    // The parent's sizes must follow the new column order.
    syncSizes(s);
    if (count(s, B::nColOrder) == a) put(s, B::nColOrder, num(b));
    return Value();
}

// Repaints and takes the focus even when SwitchCols refused the pair.
Value mExchange(Frame& f) {
    kSwitchCols(f.self(), {f.arg(1), f.arg(2)});
    wbrowse::repaint(f.self());
    kSetFocus.sendIf(f.self());
    return Value();
}

// A nil context also turns off lAutoCtx, which the constructors turn on; a real context leaves
// that flag as it is.
Value mSetContext(Frame& f) {
    put(f.self(), B::oCtx, f.arg(1));
    if (f.arg(1).isNil()) put(f.self(), B::lAutoCtx, flag(false));
    return Value();
}

// The parent's method runs first and its result is returned; the context is told afterwards. oCtx
// is read after the parent has finished, so the browse's data must still be readable then, for
// Destroy too.
Value contextAround(Frame& f, const rt::Selector& ctxSel, const rt::Selector& own) {
    Value r = own.sendSuper(f.self(), f.methodClass, allArgs(f));
    ctxSel.sendIf(get(f.self(), B::oCtx));
    return r;
}
// kDestroySel and kDestroyCtx name the same message: this one goes to the parent class, the other
// to the context object.
const rt::Selector kGotFocusSel("GotFocus"), kLostFocusSel("LostFocus"), kDestroySel("Destroy");
Value mGotFocus(Frame& f) { return contextAround(f, kRestore, kGotFocusSel); }
Value mLostFocus(Frame& f) { return contextAround(f, kSave, kLostFocusSel); }
Value mDestroy(Frame& f) { return contextAround(f, kDestroyCtx, kDestroySel); }

// For aColumns, in any letter case, the answer is a block that sounds a tone and gives nil; for
// other names it is nil.
Value mInspect(Frame& f) {
    if (f.arg(1).isString() && rt::lib::upperCased(f.arg(1).str()) == "ACOLUMNS")
        return rt::nativeBlock([](Frame&) {
            rt::lib::tone(500, 1);
            return Value();
        }, "bInspect");
    return Value();
}

// lEditCol(nCol, @uVar, cPicture, bValid, nClrFore, nClrBack, cMsg, cError)
Value mLEditCol(Frame& f) {
    const Value& s = f.self();
    // Without a column number the active column is edited. Picture and validation likewise fall
    // back to the column's own when the caller passes nil.
    const int64_t n = rt::lib::intOr(f, 1, wbrowse::count(s, W::nColAct));
    const Value col = column(s, n);
    Value value = f.arg(2);
    const Value picture = f.arg(3).isNil() ? getData(col, C::cPicture) : f.arg(3);
    const Value valid = f.arg(4).isNil() ? getData(col, C::bValid) : f.arg(4);
    if (!editColumn(s, n, value, picture, valid, f.arg(5), f.arg(6))) return flag(false);
    // The caller's variable is written only after an accepted edit; a cancelled one leaves it
    // unchanged.
    f.setRef(2, value);
    return flag(true);
}

// Report: one column per column that is no bitmap; every row printed once.
Value mReport(Frame& f) {
    const Value& s = f.self();
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : std::string();
    const int64_t b = wbrowse::widthOfB(s);
    std::vector<wbrowse::ReportColumn> columns;
    for (int64_t i = 1; i <= columnCount(s); ++i) {
        const Value col = column(s, i);
        if (getData(col, C::lBitMap).asLogical()) continue;
        // Evaluated once on the current row, just to learn whether the column holds numbers or
        // dates.
        Value sample = evalBlock(getData(col, C::bData), {});
        // Evaluated for each printed row through cellValue, so the report shows the text with the
        // column's picture applied. It looks the column up by number, so the columns must not be
        // reordered while printing.
        Value data = rt::nativeBlock([s, i](Frame&) { return Value::string(textOf(cellValue(s, i))); }, "bData");
        // The width in pixels becomes a width in characters, at least 1: 80 pixels at 8 each give
        // 10, and 5 pixels give 0, raised to 1.
        columns.push_back({textOf(getData(col, C::cHeading)), data, std::max<int64_t>(intOf(getData(col, C::nWidth)) / b, 1),
                           sample.isNumber() || sample.isDate()});
    }
    // The second argument counts as true unless a logical false is passed.
    wbrowse::printRows(s, title, !f.arg(2).isLogical() || f.arg(2).asLogical(), columns);
    return Value();
}

}  // namespace tcbrowse_local
}  // namespace

}  // namespace win::cbrowse

namespace win {

// Ties the handlers to the names that messages are sent by, so a name here must match its selector
// above. Methods not given here come from TWBrowse, and Reset is a second name for ResetBarPos.
// The painting methods are added before build closes the class.
void registerTCBrowse() {
    using namespace cbrowse;
    using namespace tcbrowse_local;
    rt::ClassBuilder b("TCBrowse", {"TWBrowse"});
    b.dataList<CBrowseData>();
    std::vector<Value> props;
    for (const char* p : {"aColumns", "cVarName", "nTop", "nLeft", "nWidth", "nHeight"}) props.push_back(Value::string(p));
    b.classData("lRegistered", "Logical").classData("aProperties", "Array", Value::array(props));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Default", mDefault).method("AddColumn", mAddColumn);
    b.method("LoadFields", mLoadFields).method("SetArray", mSetArray).method("SetoDBF", mSetODbf);
    b.method("ResetBarPos", mResetBarPos).method("ResetSeek", mResetSeek).method("SetOrder", mSetOrderCol);
    b.method("Seek", mSeek).method("KeyChar", mKeyChar).method("GoUp", mGoUp).method("GoDown", mGoDown);
    b.method("PageUp", mPageUp).method("PageDown", mPageDown).method("SwitchCols", mSwitchCols);
    b.method("Exchange", mExchange).method("SetContext", mSetContext).method("GotFocus", mGotFocus);
    b.method("LostFocus", mLostFocus).method("Destroy", mDestroy).method("Inspect", mInspect);
    b.method("lEditCol", mLEditCol).method("Report", mReport).method("Reset", mResetBarPos);
    addPaintMethods(b);
    b.build();
}

// Creates the object by its class name, so registerTCBrowse must have run before. The arguments
// are in the order that New takes them.
rt::Value cbrowse::make(NewArgs newArgs) { return newObjectOf("TCBrowse", newArgs); }

}  // namespace win
