// Spreadsheet addresses and numbers for scripts, callable by name: CMAKERANGE, CLETTER2COLUMN,
// NUMGETDECIMALS.
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/numtext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/data/celladdress.h"
#include "source/office/office.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

std::string cellText(const Value& row, const Value& col) {
    return office::columnLetters(static_cast<int>(col.asInt64())) + std::to_string(row.asInt64());
}

// CMAKERANGE(nRow, nCol, nRow2, nCol2) -> "B3", or "B3:D9" when the second cell is given.
Value fnMakeRange(Frame& f) {
    std::string out = cellText(f.arg(1), f.arg(2));
    if (f.arg(3).isNumber() && f.arg(4).isNumber()) out += ":" + cellText(f.arg(3), f.arg(4));
    return Value::string(out);
}

// CLETTER2COLUMN(cLetters) -> the column number (A = 1, Z = 26, AA = 27); 0 for no letters.
Value fnLetterToColumn(Frame& f) {
    office::Rect r;
    const std::string letters = f.arg(1).str();
    return Value::integer(office::parseRange(letters + ":" + letters, r) ? r.col1 : 0);
}

// NUMGETDECIMALS(n) -> the decimals of n's 21-wide, 10-decimal text without trailing zeros.
Value fnNumGetDecimals(Frame& f) {
    std::string t = f.arg(1).isNumber()
                        ? rt::lib::strText(f.arg(1), 21, 10)
                        : rt::lib::raiseArgError("STR", {f.arg(1), Value::integer(21), Value::integer(10)}, 1099).str();
    const size_t dot = t.find('.');
    if (dot == std::string::npos) return Value::integer(0);
    while (t.back() == '0') t.pop_back();
    return Value::integer(static_cast<int64_t>(t.size() - dot - 1));
}

}  // namespace

void registerExcelFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CMAKERANGE", fnMakeRange}, {"CLETTER2COLUMN", fnLetterToColumn}, {"NUMGETDECIMALS", fnNumGetDecimals}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
