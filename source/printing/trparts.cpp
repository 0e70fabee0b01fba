// The report's companions: TRColumn (a column of data lines, titles, pictures and totals),
// TRGroup (a group key with header, footer and running totals) and TRLine (the lines of a
// title, header or footer). Their layout and printing live with the report's (treport_*.cpp).
#include <algorithm>

#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/base/prelude.h"
#include "source/printing/treport_parts.h"
#include "source/printing/trpartsdata.h"
#include "source/base/classmake.h"

namespace win::report {

namespace {
namespace trparts_local {

// Gives a block that evaluates to 1, the first font in the report's 1-based font list. The
// constructors and the line inserts fall back to it when their font argument is no block, so the
// font slots they fill hold a block and not a plain number.
Value one() { return rt::nativeBlock([](Frame&) { return num(1); }, "bFont"); }

// A list argument, or one empty text when missing or empty.
Value listOr(const Value& v, const Value& fill) {
    // The items go into a new array, so a later insert or delete in this list leaves the caller's
    // own array as it was.
    if (v.isArray() && !v.arr()->items.empty()) return Value::array(v.arr()->items);
    // The result has at least one item whatever was passed; columnNew relies on that when it takes
    // the front of its data and picture lists.
    return Value::array({fill});
}

// Chooses the alignment code that say() takes: 1 left, 2 right, 3 centred. A non-empty word
// decides alone, and one that is not recognised means left. Without a word the first data item
// decides: a block giving 12.5 yields 2, while the text "12.5" yields 1.
int padFromWord(const Value& word, const Value& firstData) {
    if (word.isString() && !word.str().empty()) {
        const std::string w = rt::upperName(word.str());
        if (w == "RIGHT") return 2;
        if (w == "CENTER" || w == "CENTERED") return 3;
        return 1;
    }
    // The data block is run here, while the column is still being made, so whatever it reads must
    // already be usable at that moment. A plain value is tested as it stands.
    return evalOr(firstData, {}, true).isNumber() ? 2 : 1;
}

// TRColumn:New(aTitle, nCol = 0, aData, nSize = 0, aPicture, bDataFont, lTotal = .F., bTotalExpr,
//              cAlign, lShadow = .F., lGrid = .F., nPen = 1, oReport)
Value columnNew(Frame& f) {
    const Value& s = f.self();
    const Value data = listOr(f.arg(3), Value::string(""));
    const Value pictures = listOr(f.arg(5), Value::string(""));
    setData(s, C::aTitle, listOr(f.arg(1), Value::string("")));
    setData(s, C::aData, data);
    setData(s, C::aPicture, pictures);
    setInt(s, C::nCol, rt::lib::intOr(f, 2, 0));
    setInt(s, C::nSize, rt::lib::intOr(f, 4, 0));
    setData(s, C::bDataFont, f.arg(6).deref().isBlock() ? f.arg(6) : one());
    setData(s, C::bTitleFont, one());
    // Read back from the slot rather than from the argument, so totals also get the font 1
    // fallback when no data font block was given.
    setData(s, C::bTotalFont, getData(s, C::bDataFont));
    setOn(s, C::lTotal, f.arg(7).asLogical());
    setData(s, C::bTotalExpr, f.arg(8));
    // Records whether the total expression can be evaluated; a value that is no block stays stored
    // but leaves this flag off.
    setOn(s, C::lTotalExpr, f.arg(8).deref().isBlock());
    // Uses the normalised list, not the raw argument, so there is a first item even when no data
    // was passed.
    setInt(s, C::nPad, padFromWord(f.arg(9), data.arr()->items.front()));
    setOn(s, C::lShadow, f.arg(10).asLogical());
    setOn(s, C::lGrid, f.arg(11).asLogical());
    setInt(s, C::nPen, rt::lib::intOr(f, 12, 1));
    setData(s, C::oReport, f.arg(13));
    // Totals are formatted with the first data line's picture, or with an empty text when the
    // column has none.
    setData(s, C::cTotalPict, pictures.arr()->items.front());
    setInt(s, C::nTotal, 0);
    setOn(s, C::lSeparator, true);
    setInt(s, C::nAlphaLevel, 255);
    setInt(s, C::nMemoLines, 1);
    return s;
}

Value columnStabilize(Frame& f) {
    stabilizeColumn(f.self(), rt::lib::intOr(f, 1, 1));
    return Value();
}
// The row is the first argument and the title line the third; the second is not read, yet callers
// must keep its place. SayData takes its arguments the same way.
Value columnSayTitle(Frame& f) {
    sayTitle(f.self(), f.arg(1).asInt64(), rt::lib::intOr(f, 3, 1));
    return Value();
}
Value columnSayData(Frame& f) {
    sayData(f.self(), f.arg(1).asInt64(), rt::lib::intOr(f, 3, 1));
    return Value();
}
Value columnSayTotal(Frame& f) {
    sayColumnTotal(f.self(), f.arg(1).asInt64());
    return Value();
}
// Separator(nRow, lForce): a line across the column in its pen, also without lSeparator when forced.
Value columnSeparatorMethod(Frame& f) {
    const Value& c = f.self();
    // The default row is worked out before the call, so the column's oReport is read even when a
    // row is passed.
    columnSeparator(c, rt::lib::intOr(f, 1, intOf(getData(c, C::oReport), R::nRow)), f.arg(2).asLogical());
    return Value();
}
// Underline(lText, lDouble, nLine, nRow): data line nLine (the one printed last by default)
// underlined at nRow (the report's row by default).
Value columnUnderline(Frame& f) {
    const Value& c = f.self();
    // Lines count from 1, so a current line of 0 becomes 1, while 3 stays 3.
    const int64_t nLine = rt::lib::intOr(f, 3, std::max<int64_t>(intOf(c, C::nCurLine), 1));
    // The text is built again through dataLine, so an underline under the text only is measured on
    // what is printed, picture applied and trimmed.
    underline(c, rt::lib::intOr(f, 4, intOf(getData(c, C::oReport), R::nRow)), dataLine(c, nLine), f.arg(1).asLogical(),
              f.arg(2).asLogical());
    return Value();
}
Value columnTitleHeight(Frame& f) { return num(titleHeight(f.self(), rt::lib::intOr(f, 1, 1))); }
Value columnLineCount(Frame& f) { return num(lineCount(f.self())); }

// TRGroup:New(bGroup, bHeader, bFooter, bFont, lEject = .F., oReport)
Value groupNew(Frame& f) {
    const Value& s = f.self();
    setData(s, G::bGroup, f.arg(1));
    setData(s, G::bHeader, f.arg(2));
    // Only a nil footer gets the default text; an empty text passed on purpose is kept.
    setData(s, G::bFooter, f.arg(3).isNil() ? rt::nativeBlock([](Frame&) { return Value::string("Total..."); }, "bFooter")
                                            : f.arg(3));
    // Header and footer start with the same font block; giving one of them another font later
    // means replacing its own slot.
    const Value font = f.arg(4).deref().isBlock() ? f.arg(4) : one();
    setData(s, G::bHeadFont, font);
    setData(s, G::bFootFont, font);
    setOn(s, G::lEject, f.arg(5).asLogical());
    setData(s, G::oReport, f.arg(6));
    setData(s, G::aTotal, Value::array({}));
    // Both keys start as the same empty text, before any record has been read.
    setData(s, G::cValue, Value::string(""));
    setData(s, G::cOldValue, Value::string(""));
    return s;
}

Value groupResetMethod(Frame& f) {
    groupReset(f.self());
    return Value();
}
Value groupStabilize(Frame& f) {
    stabilizeGroup(f.self(), rt::lib::intOr(f, 1, 1));
    return Value();
}
// Counts one more record in the group; the totals in aTotal are not touched here.
Value groupEvaluate(Frame& f) {
    setInt(f.self(), G::nCounter, intOf(f.self(), G::nCounter) + 1);
    return Value();
}
// Header(nRow) / Footer(nRow): the text at that row (the report's row by default).
template <bool Header>
Value groupLine(Frame& f) {
    const Value& g = f.self();
    sayGroupLine(g, rt::lib::intOr(f, 1, intOf(getData(g, G::oReport), R::nRow)), Header);
    return Value();
}
Value groupCheck(Frame& f) { return flag(groupChanged(f.self())); }
Value groupTotal(Frame& f) {
    const Value& g = f.self();
    sayGroupTotals(getData(g, G::oReport), g, f.arg(1).asInt64());
    return Value();
}

// TRLine:New(aLine, oReport, nPad = 1)
Value lineNew(Frame& f) {
    // Text, font and alignment lie in three parallel lists matched by index, so they must keep
    // equal lengths. Two lines with nPad 3 give aPad {3, 3} and two font 1 blocks. The row and
    // width lists start empty.
    const Value& s = f.self();
    const Value lines = listOr(f.arg(1), Value::string(""));
    const size_t n = lines.arr()->items.size();
    const int64_t pad = rt::lib::intOr(f, 3, 1);
    setData(s, L::aLine, lines);
    setData(s, L::aFont, Value::array(std::vector<Value>(n, one())));
    setData(s, L::aPad, Value::array(std::vector<Value>(n, num(pad))));
    setData(s, L::aRow, Value::array({}));
    setData(s, L::aWidth, Value::array({}));
    setData(s, L::oReport, f.arg(2));
    return s;
}

// After a change the report is laid out again when it was stable.
void restabilize(const Value& line) {
    // A report not yet stable is left alone, since activation will lay it out anyway. For a stable
    // one the whole report is laid out again, not just this line, because a changed title, header
    // or footer can move what surrounds it.
    const Value report = getData(line, L::oReport);
    if (report.isObject() && isOn(report, R::lStable)) stabilize(report);
}

// Puts one entry at the same 0-based position in each of the three parallel lists, so text, font
// and alignment stay matched.
void insertAt(const Value& s, size_t at, const Value& text, const Value& font, const Value& pad) {
    for (auto [list, v] : {std::pair{L::aLine, text}, std::pair{L::aFont, font}, std::pair{L::aPad, pad}})
        if (Value* cell = rt::dataCell(s, rt::slotOf(list), rt::nameOf(list), true); cell && cell->isArray()) {
            auto& items = cell->arr()->items;
            // A position past the end is cut back to the list's size and so appends; inserting
            // beyond the end iterator would be undefined.
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), v);
        }
    // Runs after the loop, because a layout started between the inserts would meet lists of
    // different lengths.
    restabilize(s);
}

// Add(bLine, bFont, nPad) / Ins(nPos = 1, bLine, bFont, nPad)
Value lineAdd(Frame& f) {
    const Value& s = f.self();
    // The present number of lines is the position just after the last one, so this appends.
    insertAt(s, itemsOf(s, L::aLine).size(), f.arg(1), f.arg(2).deref().isBlock() ? f.arg(2) : one(),
             num(rt::lib::intOr(f, 3, 1)));
    return Value();
}
Value lineIns(Frame& f) {
    // Turns the 1-based position into an index: 3 becomes 2, and 0 or a negative number becomes 0,
    // the front.
    insertAt(f.self(), static_cast<size_t>(std::max<int64_t>(rt::lib::intOr(f, 1, 1) - 1, 0)), f.arg(2),
             f.arg(3).deref().isBlock() ? f.arg(3) : one(), num(rt::lib::intOr(f, 4, 1)));
    return Value();
}
// Del(nFrom, nTo = nFrom)
Value lineDel(Frame& f) {
    const Value& s = f.self();
    const int64_t from = rt::lib::intOr(f, 1, 1), to = rt::lib::intOr(f, 2, from);
    for (L list : {L::aLine, L::aFont, L::aPad})
        if (Value* cell = rt::dataCell(s, rt::slotOf(list), rt::nameOf(list), true); cell && cell->isArray()) {
            auto& items = cell->arr()->items;
            const int64_t n = static_cast<int64_t>(items.size());
            // Cuts the range to the list, and b may fall to a - 1, meaning nothing to delete. With
            // three lines, 2 to 9 gives a = 2, b = 3 and removes the last two; 5 to 5 gives a = 4,
            // b = 3 and removes none. As a is at most n + 1, the lower bound of the second clamp
            // never exceeds its upper one.
            const int64_t a = std::clamp<int64_t>(from, 1, n + 1), b = std::clamp<int64_t>(to, a - 1, n);
            if (b >= a) items.erase(items.begin() + (a - 1), items.begin() + b);
        }
    // Deleting every line leaves the lists empty, a state New never produces, and the layout then
    // runs on them if the report was stable.
    restabilize(s);
    return Value();
}
Value lineStabilize(Frame& f) {
    stabilizeLine(f.self(), rt::lib::intOr(f, 1, 0));
    return Value();
}
Value lineSay(Frame& f) {
    sayLine(f.self(), rt::lib::intOr(f, 1, 0));
    return Value();
}

}  // namespace trparts_local
}  // namespace

}  // namespace win::report

namespace win {

// Registers the three classes under the names that the makers below look up, so this has to run
// before any of them is called.
void registerReportParts() {
    using namespace report;
    using namespace trparts_local;
    {
        rt::ClassBuilder b("TRColumn");
        b.dataList<RColumnData>();
        b.method("New", columnNew).method("Stabilize", columnStabilize).method("SayTitle", columnSayTitle);
        b.method("SayData", columnSayData).method("SayTotal", columnSayTotal).method("TitleHeight", columnTitleHeight);
        b.method("LineCount", columnLineCount).method("Separator", columnSeparatorMethod).method("Underline", columnUnderline);
        b.build();
    }
    {
        rt::ClassBuilder b("TRGroup");
        b.dataList<RGroupData>();
        b.method("New", groupNew).method("Reset", groupResetMethod).method("Stabilize", groupStabilize);
        b.method("Evaluate", groupEvaluate).method("Check", groupCheck).method("Total", groupTotal);
        // Both messages share one template; its flag picks the header or the footer text.
        b.method("Header", groupLine<true>).method("Footer", groupLine<false>);
        b.build();
    }
    {
        rt::ClassBuilder b("TRLine");
        b.dataList<RLineData>();
        b.method("New", lineNew).method("Stabilize", lineStabilize).method("Say", lineSay).method("Add", lineAdd);
        b.method("Ins", lineIns).method("Del", lineDel);
        b.build();
    }
}

// The class is found by its name as text, so a renamed class must be changed here too; the
// compiler will not notice a mismatch.
rt::Value trcolumn::make(NewArgs newArgs) { return newObjectOf("TRColumn", newArgs); }

rt::Value trgroup::make(NewArgs newArgs) { return newObjectOf("TRGroup", newArgs); }

rt::Value trline::make(NewArgs newArgs) { return newObjectOf("TRLine", newArgs); }

}  // namespace win
