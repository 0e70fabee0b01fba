// AddColumn: a column made from the classic list of arguments (header, data block, picture,
// colours, alignment, width, bitmap and edit switches, blocks, sort order, position, hiding,
// bitmaps), shown once the browse lays out again.
#include <algorithm>
#include <optional>

#include "runtime/lib/values.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {
namespace xbrw_addcolumn_local {

using rt::lib::num;

// The arguments by position.
enum Arg : int {
    kHeader = 1, kData, kPicture, kClrFore, kClrBack, kAlign, kWidth, kBitmap, kEdit, kOnPostEdit, kMsg, kWhen, kValid,
    kError, kLite, kOrder, kAt, kBmpData, kHide, kMinVal, kMaxVal, kBitmaps, kDataStrAlign
};

const rt::Selector kInsCol("InsCol"), kAddBitmap("AddBitmap");

// "LEFT", "RIGHT", "CENTER" (their first letter is enough): 0, 1, 2.
std::optional<int64_t> alignOf(const Value& a) {
    if (!a.isString() || a.str().empty()) return std::nullopt;
    switch (a.str()[0]) {
    case 'L': case 'l': return 0;
    case 'R': case 'r': return 1;
    case 'C': case 'c': return 2;
    default: return std::nullopt;
    }
}

void setIf(const Value& col, const char* name, const Value& v) {
    if (!v.isNil()) dset(col, name, v);
}

// AddColumn(cHeader, bData, cPicture, nClrFore, nClrBack, cAlign, nWidth, lBitmap, lEdit,
// bOnPostEdit, cMsg, bWhen, bValid, cError, lLite, nOrder, nAt, bBmpData, lHide, nMinVal,
// nMaxVal, aBitmaps, nDataStrAlign): the new column.
Value brwAddColumn(Frame& f) {
    const Value brw = f.self();
    const Value col = f.arg(kAt).isNumber() ? kInsCol(brw, {f.arg(kAt)}) : xsel::AddCol(brw);
    if (!col.isObject()) return Value();
    setIf(col, "cHeader", f.arg(kHeader));
    if (f.arg(kBitmap).asLogical()) {
        // The block gives the bitmap's number; the cell shows no text.
        setIf(col, "bBmpData", f.arg(kData));
        dset(col, "bStrData", rt::nativeBlock([](Frame&) { return Value::string(""); }));
    } else {
        setIf(col, "bEditValue", f.arg(kData));
    }
    setIf(col, "cEditPicture", f.arg(kPicture));
    if (f.arg(kClrFore).isNumber() || f.arg(kClrBack).isNumber()) {
        const Value pair = Value::array({f.arg(kClrFore).isNumber() ? f.arg(kClrFore) : num(0),
                                         f.arg(kClrBack).isNumber() ? f.arg(kClrBack) : num(16777215)});
        dset(col, "bClrStd", rt::nativeBlock([pair](Frame&) { return pair; }));
    }
    if (const auto a = alignOf(f.arg(kAlign))) dset(col, "nDataStrAlign", num(*a));
    if (f.arg(kDataStrAlign).isNumber()) dset(col, "nDataStrAlign", num(std::clamp<int64_t>(f.arg(kDataStrAlign).asInt64(), 0, 2)));
    setIf(col, "nWidth", f.arg(kWidth));
    if (f.arg(kEdit).asLogical()) dset(col, "nEditType", num(1));
    setIf(col, "bOnPostEdit", f.arg(kOnPostEdit));
    setIf(col, "bEditWhen", f.arg(kWhen));
    setIf(col, "bEditValid", f.arg(kValid));
    setIf(col, "cSortOrder", f.arg(kOrder));
    setIf(col, "bBmpData", f.arg(kBmpData));
    if (f.arg(kHide).isLogical()) dset(col, "lHide", f.arg(kHide));
    if (f.arg(kBitmaps).isArray()) kAddBitmap(col, {f.arg(kBitmaps)});
    relayout(brw);
    return col;
}

}  // namespace xbrw_addcolumn_local
}  // namespace

void declareAddColumn(rt::ClassBuilder& b) { b.method("AddColumn", xbrw_addcolumn_local::brwAddColumn); }

}  // namespace data::xbrw
