// The browse over a spreadsheet cell range (SetExcelRange): the current row is nArrayAt, each
// listed range column a browse column reading and writing its cell; with headers the first
// row names the columns and the data starts below it.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"
#include "runtime/lib/valuetext.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

// Kept in nDataType by resetForSource, which clears the navigation blocks first when the browse
// held another kind of source.
constexpr int64_t kRange = 128;

int64_t countOf(const Value& range, const rt::Selector& what) { return srcsel::Count(what(range)).asInt64(); }

// A column letter: 1 A, 26 Z, 27 AA.
std::string letter(int64_t n) {
    std::string s;
    // The digits run from 1 to 26 with no zero, so 1 is taken off before both the remainder and
    // the division: 28 gives B, then 27 / 26 = 1 puts A in front, "AB". Zero or less gives an
    // empty text.
    for (; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

Value cell(const Value& range, int64_t row, int64_t col) { return srcsel::Cells(range, {num(row), num(col)}); }

// SetExcelRange(oRange, lHeaders = .F., aCols)
Value brwSetExcelRange(Frame& f) {
    const Value brw = f.self(), range = f.arg(1);
    if (!range.isObject()) return Value();
    const bool headers = rt::lib::boolOr(f, 2, false);
    const int64_t skipRows = headers ? 1 : 0;
    // Counted once and captured by the blocks below, so rows added to the range later show only
    // after another SetExcelRange. The floor of 0 covers an empty count with headers, 0 - 1.
    const int64_t rows = std::max<int64_t>(0, countOf(range, srcsel::Rows) - skipRows);
    resetForSource(brw, kRange, false);
    dset(brw, srcsel::assign_oRs, range);
    dset(brw, xsel::set_nArrayAt, num(rows ? 1 : 0));
    auto at = [brw] { return nget(brw, xsel::nArrayAt); };
    // The position is stored before bOnSkip runs, so that block sees the new row; it runs even
    // when the row stays the same.
    auto moveTo = [brw](int64_t n) {
        dset(brw, xsel::set_nArrayAt, num(n));
        evalIf(dget(brw, xsel::bOnSkip), {brw});
    };
    // These blocks are set outright, not through fillBlock: they hold this call's row count, and
    // fillBlock would leave those of an earlier range in place.
    dset(brw, xsel::set_bGoTop, rt::nativeBlock([moveTo, rows](Frame&) {
             moveTo(rows ? 1 : 0);
             return Value();
         }));
    dset(brw, xsel::set_bGoBottom, rt::nativeBlock([moveTo, rows](Frame&) {
             moveTo(rows);
             return Value();
         }));
    dset(brw, xsel::set_bSkip, rt::nativeBlock([at, moveTo, rows](Frame& s) {
             const int64_t from = at();
             // Returns the rows really moved: from 9 by 5 in 10 rows stops at 10 and answers 1.
             // The test on rows also keeps clamp from being called with a low bound of 1 above a
             // high bound of 0.
             const int64_t to = rows ? std::clamp<int64_t>(from + (s.count() && s.arg(1).isNumber() ? s.arg(1).asInt64() : 1), 1, rows) : 0;
             moveTo(to);
             return num(to - from);
         }));
    dset(brw, xsel::set_bBof, rt::nativeBlock([at](Frame&) { return Value::logical(at() < 1); }));
    dset(brw, xsel::set_bEof, rt::nativeBlock([at, rows](Frame&) { return Value::logical(rows == 0 || at() > rows); }));
    dset(brw, xsel::set_bKeyCount, rt::nativeBlock([rows](Frame&) { return num(rows); }));
    // One block serves bookmark and key number: a number moves, held within 1 and rows, and the
    // answer is the row then current.
    Value position = rt::nativeBlock([at, moveTo, rows](Frame& s) {
        if (s.count() && s.arg(1).isNumber() && rows) moveTo(std::clamp<int64_t>(s.arg(1).asInt64(), 1, rows));
        return num(at());
    });
    dset(brw, xsel::set_bBookMark, position);
    dset(brw, xsel::set_bKeyNo, position);
    std::vector<int64_t> cols;
    if (f.arg(3).isArray()) {
        // The list's order becomes the column order; items that are not positive numbers are
        // dropped.
        for (const Value& c : f.arg(3).arr()->items)
            if (c.isNumber() && c.asInt64() > 0) cols.push_back(c.asInt64());
    } else {
        for (int64_t c = 1; c <= countOf(range, srcsel::Columns); ++c) cols.push_back(c);
    }
    for (const int64_t c : cols) {
        Value col = xsel::AddCol(brw);
        std::string header = letter(c);
        if (headers) {
            // An empty header cell leaves the letter, which counts from the range's own first
            // column, not the sheet's.
            const Value h = xsel::Value(cell(range, 1, c));
            if (!h.isNil()) header = h.isString() ? h.str() : rt::lib::valueAsChar(h);
        }
        dset(col, xsel::set_cHeader, text(header));
        // The row is worked out at each call: with headers, nArrayAt 1 reads range row 2. A nil
        // argument only reads, and a written value is read back from the cell.
        dset(col, xsel::set_bEditValue, rt::nativeBlock([range, at, c, skipRows](Frame& b) {
                 const Value target = cell(range, at() + skipRows, c);
                 if (b.count() && !b.arg(1).isNil()) srcsel::assign_Value(target, {b.arg(1)});
                 return xsel::Value(target);
             }));
    }
    relayout(brw);
    return brw;
}

}  // namespace

void declareRangeSource(rt::ClassBuilder& b) { b.method("SetExcelRange", brwSetExcelRange); }

}  // namespace data::xbrw
