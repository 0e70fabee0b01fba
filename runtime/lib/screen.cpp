// The character screen's cursor and size: ROW, COL, SETPOS, MAXROW, MAXCOL, DISPOUT, the
// DISPBEGIN/DISPEND nesting, and NOSNOW, ISCOLOR, SETMODE kept for old code.
//
// The screen is the output holder's (output.h): 25 rows of 80 columns, cursor kept there.
#include "runtime/lib/ioargs.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

ConsoleOutput& output() { return consoleOutput(); }

int clampedPosition(const Value& v) {
    int64_t n = v.asInt64();
    return n < 0 ? 0 : (n > 65535 ? 65535 : static_cast<int>(n));
}

Value fnRow(Frame&) { return Value::integer(output().row); }
Value fnCol(Frame&) { return Value::integer(output().col); }
Value fnMaxRow(Frame&) { return Value::integer(kScreenRows - 1); }
Value fnMaxCol(Frame&) { return Value::integer(kScreenCols - 1); }

// SETPOS(nRow, nCol): moves the screen cursor whatever SET DEVICE says.
Value fnSetPos(Frame& f) {
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return ioargs::argumentError(f);
    output().row = clampedPosition(f.arg(1));
    output().col = clampedPosition(f.arg(2));
    return Value();
}

// DISPOUT(xValue, [cColor]): the value at the screen cursor, never to the printer.
Value fnDispOut(Frame& f) {
    if (!ioargs::optString(f, 2)) return ioargs::argumentError(f);
    const std::string text = valueText(f.arg(1));
    screenPaint(text, f.arg(2));
    output().toScreen(text);
    return Value();
}

Value fnDispBegin(Frame&) {
    ++output().dispDepth;
    return Value();
}

// DISPEND(): one level less; never below 0 however often it is called.
Value fnDispEnd(Frame&) {
    if (output().dispDepth > 0) --output().dispDepth;
    return Value();
}

Value fnDispCount(Frame&) { return Value::integer(output().dispDepth); }

// NOSNOW(lOn): nothing to do on any display this runs on.
Value fnNoSnow(Frame& f) {
    if (!lib::optLogical(f, 1)) return ioargs::argumentError(f);
    return Value();
}

Value fnIsColor(Frame&) { return Value::logical(true); }

// SETMODE(nRows, nCols): the screen size is fixed; .T. only for the size it has.
Value fnSetMode(Frame& f) {
    if (!ioargs::optNumber(f, 1) || !ioargs::optNumber(f, 2)) return ioargs::argumentError(f);
    bool rowsOk = f.arg(1).isNil() || f.arg(1).asInt64() == kScreenRows;
    bool colsOk = f.arg(2).isNil() || f.arg(2).asInt64() == kScreenCols;
    return Value::logical(rowsOk && colsOk);
}

}  // namespace

void registerScreenFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ROW", fnRow}, {"COL", fnCol}, {"MAXROW", fnMaxRow}, {"MAXCOL", fnMaxCol}, {"SETPOS", fnSetPos},
        {"DISPOUT", fnDispOut}, {"DISPBEGIN", fnDispBegin}, {"DISPEND", fnDispEnd}, {"DISPCOUNT", fnDispCount},
        {"NOSNOW", fnNoSnow}, {"ISCOLOR", fnIsColor}, {"SETMODE", fnSetMode},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
