// TExcelScript (texcelscript.h): writing, reading and formatting cells, and exporting a work
// area or an array through column definitions (WBrowse).
#include <string>

#include "source/office/texcelscript.h"
#include "runtime/lib/values.h"

namespace win {

namespace {
namespace texcelscript_cells_local {

using namespace excel;

using rt::lib::text;
// Only nil is replaced. False, zero and an empty text count as given and are kept.
Value or_(const Value& v, const Value& fallback) { return v.isNil() ? fallback : v; }

// A number as the spreadsheet takes a number in text: trimmed, as STR writes it.
Value trimmedNumber(const Value& n) { return callFunction("ALLTRIM", {callFunction("STR", {n})}); }

// The row and column given, or the active cell's.
void cellOrActive(const Value& self, Value& row, Value& col) {
    // Each coordinate is filled separately, and the caller's variables are changed: a nil row with
    // column 3 gives the active cell's row and column 3. The cell used is the one stored in oCell,
    // not one asked from the application again.
    if (row.isNil() || col.isNil()) {
        const Value active = getData(self, X::oCell);
        if (row.isNil()) row = get(active, "Row");
        if (col.isNil()) col = get(active, "Column");
    }
}

// Say(nRow, nCol, uValue, cFont, nSize, lBold, lItalic, lUnderline, nAlign, nColor, nBack,
//     nOrient, nBorder, cFormat)
Value mSay(Frame& f) {
    const Value& self = f.self();
    Value row = f.arg(1), col = f.arg(2);
    const Value value = f.arg(3);
    Value font = f.arg(4), size = f.arg(5), bold = f.arg(6), italic = f.arg(7), underline = f.arg(8), align = f.arg(9);
    Value color = f.arg(10), back = f.arg(11), orient = f.arg(12), border = f.arg(13), format = f.arg(14);
    // With lDefault on, every item left out gets a default, so a plain Say also resets the cell's
    // looks. Open and Add on the class turn lDefault off, and then nil items stay nil and the
    // tests below leave the existing formatting of the cell alone.
    if (getData(self, X::lDefault).asLogical()) {
        font = or_(font, getData(self, X::cFont));
        size = or_(size, getData(self, X::nSize));
        bold = or_(bold, getData(self, X::lBold));
        italic = or_(italic, getData(self, X::lItalic));
        underline = or_(underline, getData(self, X::lUnderLine));
        align = or_(align, getData(self, X::nAlign));
        color = or_(color, num(0));
        back = or_(back, num(16777215));
        orient = or_(orient, num(0));
        border = or_(border, num(1));
        // This format shows whole numbers only: 12.75 appears as 13, while the cell still holds
        // 12.75. A caller who wants decimals has to pass cFormat.
        format = or_(format, text("0"));
    }
    cellOrActive(self, row, col);
    const Value target = cell(self, row, col);
    // The Font object costs an automation call, so it is fetched only when at least one font item
    // will be written.
    if (!font.isNil() || !size.isNil() || !bold.isNil() || !italic.isNil() || !underline.isNil() || !color.isNil()) {
        const Value cellFont = get(target, "Font");
        if (!font.isNil()) put(cellFont, "Name", font);
        if (!size.isNil()) put(cellFont, "Size", size);
        if (!bold.isNil()) put(cellFont, "Bold", bold);
        if (!italic.isNil()) put(cellFont, "Italic", italic);
        if (!underline.isNil()) put(cellFont, "Underline", underline);
        if (!color.isNil()) put(cellFont, "Color", color);
    }
    // The format is for numbers only; with a text, date or logical value, cFormat is ignored and
    // the cell keeps the format it had.
    if (value.isNumber() && !format.isNil()) put(target, "NumberFormat", format);
    put(target, "Value", value);
    if (!back.isNil()) put(get(target, "Interior"), "Color", back);
    if (!align.isNil()) {
        // The alignment code is sent as trimmed text, as FormatRange also does.
        put(target, "HorizontalAlignment", trimmedNumber(align));
        if (!orient.isNil()) put(target, "Orientation", orient);
    }
    if (!border.isNil()) put(get(target, "Borders"), "LineStyle", border);
    return Value();
}

// The number's significant decimals (NUMGETDECIMALS).
int significantDecimals(const Value& n) { return static_cast<int>(callFunction("NUMGETDECIMALS", {n}).asInt64()); }

// Get(nRow, nCol, cType = "C") -> the cell's value ("" when empty) in the type asked.
Value mGet(Frame& f) {
    const Value& self = f.self();
    Value row = f.arg(1), col = f.arg(2);
    cellOrActive(self, row, col);
    const Value v = get(cell(self, row, col), "Value");
    // An empty cell answers an empty text even when type "N" was asked, so callers expecting a
    // number must allow for that.
    if (v.isNil()) return text("");
    // A type that is missing or not a text counts as "C". Lower case is accepted.
    const std::string type = f.arg(3).isString() ? callFunction("UPPER", {f.arg(3)}).str() : "C";
    if (type == "N") {
        if (v.isString()) return callFunction("VAL", {v});
        // The number is rebuilt with its own count of significant decimals, because values
        // arriving from automation carry a fixed 6.
        if (v.isNumber()) return Value::number(v.asDouble(), significantDecimals(v));
        // Dates and logicals have no numeric reading here and come back in their own type.
        return v;
    }
    // STR pads on the left to 21 characters, so 12.5 comes back with leading blanks. Callers that
    // compare or join the text have to trim it.
    if (v.isNumber()) return callFunction("STR", {v, num(21), num(significantDecimals(v))});
    // Dates become yyyymmdd text, for example 20000131, which sorts in date order.
    if (v.isDate() || v.isDateTime()) return callFunction("DTOS", {v});
    return v;
}

// CellFormat(nRow, nCol, nBack, , cFormat)
Value mCellFormat(Frame& f) {
    const Value& self = f.self();
    Value row = f.arg(1), col = f.arg(2), back = f.arg(3);
    // As in Say, the default background applies only while lDefault is on; otherwise a nil nBack
    // leaves the fill untouched.
    if (getData(self, X::lDefault).asLogical()) back = or_(back, num(16777215));
    cellOrActive(self, row, col);
    const Value target = cell(self, row, col);
    if (!back.isNil()) put(get(target, "Interior"), "Color", back);
    // Unlike Say, this sets the format whatever the cell holds, so it can prepare cells that are
    // still empty.
    if (!f.arg(5).isNil()) put(target, "NumberFormat", f.arg(5));
    return Value();
}

// Borders(cRange, nRow, nCol, nStyle)
Value mBorders(Frame& f) {
    const Value& self = f.self();
    // A non-empty range address wins and the row and column are then ignored. Without one, both
    // must be given, since this method does not fall back to the active cell.
    const bool whole = f.arg(1).isString() && !callFunction("EMPTY", {f.arg(1)}).asLogical();
    const Value target = whole ? range(self, f.arg(1)) : cell(self, f.arg(2), f.arg(3));
    put(get(target, "Borders"), "LineStyle", f.arg(4));
    return Value();
}

// Formula(nRow, nCol, cFormula): a formula the application rejects is reported, no error.
Value mFormula(Frame& f) {
    const Value& self = f.self();
    const Value formula = f.arg(3);
    // FormulaLocal takes the formula in the language and with the separators of the user's Excel,
    // so the same text may be accepted on one machine and rejected on another. The error is caught
    // here and the script carries on after the message.
    if (!succeeds([&] { put(cell(self, f.arg(1), f.arg(2)), "FormulaLocal", formula); }))
        callFunction("MSGSTOP", {Value::string("La formula no es correcta " + formula.str()), text("Aviso al usuario")});
    return Value();
}

Value mAddComent(Frame& f) {
    // An empty or non-text comment is skipped without any automation call.
    if (f.arg(3).isString() && !callFunction("EMPTY", {f.arg(3)}).asLogical())
        get(cell(f.self(), f.arg(1), f.arg(2)), "AddComment", {f.arg(3)});
    return Value();
}

Value mRangeFondo(Frame& f) {
    // The fill is written even when no colour is given, whatever lDefault says: nil means the
    // default colour here, not "leave as it is".
    put(get(range(f.self(), f.arg(1)), "Interior"), "Color", or_(f.arg(2), num(16777215)));
    return Value();
}

// Excel keeps only the upper-left cell's value when it merges a range, so the text belongs in that
// cell.
Value mCombinar(Frame& f) {
    get(range(f.self(), f.arg(1)), "Merge");
    return Value();
}

Value mMultiLine(Frame& f) {
    // Wrapping is only ever switched on here; the method takes no argument to switch it off.
    put(cell(f.self(), f.arg(1), f.arg(2)), "WrapText", flag(true));
    return Value();
}

Value mRanMultiLine(Frame& f) {
    put(range(f.self(), f.arg(1)), "WrapText", flag(true));
    return Value();
}

Value mColumnWidth(Frame& f) {
    // The column may be a number or letters, as Excel's Columns accepts both. The width is sent as
    // trimmed text.
    put(sheetGet(f.self(), "Columns", {f.arg(1)}), "ColumnWidth", trimmedNumber(f.arg(2)));
    return Value();
}

Value mAutoFit(Frame& f) {
    get(sheetGet(f.self(), "Columns", {f.arg(1)}), "AutoFit");
    return Value();
}

// FormatRange(cRange, cFont, nSize, lBold, lItalic, nAlign, nColor, nBack, nBorder, cFormat, lAutoFit)
Value mFormatRange(Frame& f) {
    // Unlike Say, this never looks at lDefault or the stored text defaults: an item left nil is
    // simply not written, so part of a format can be changed without disturbing the rest.
    const Value target = range(f.self(), f.arg(1));
    const Value font = f.arg(2), size = f.arg(3), bold = f.arg(4), italic = f.arg(5), align = f.arg(6);
    const Value color = f.arg(7), back = f.arg(8), border = f.arg(9), format = f.arg(10);
    if (!font.isNil() || !size.isNil() || !bold.isNil() || !italic.isNil() || !color.isNil()) {
        const Value rangeFont = get(target, "Font");
        if (!font.isNil()) put(rangeFont, "Name", font);
        if (!size.isNil()) put(rangeFont, "Size", size);
        if (!bold.isNil()) put(rangeFont, "Bold", bold);
        if (!italic.isNil()) put(rangeFont, "Italic", italic);
        if (!color.isNil()) put(rangeFont, "Color", color);
    }
    if (!back.isNil()) put(get(target, "Interior"), "Color", back);
    if (!format.isNil()) put(target, "NumberFormat", format);
    if (!border.isNil()) put(get(target, "Borders"), "LineStyle", border);
    if (!align.isNil()) put(target, "HorizontalAlignment", trimmedNumber(align));
    // The autofit comes last because the width needed depends on the font, size and number format
    // written above.
    if (f.arg(11).asLogical()) get(get(target, "Columns"), "AutoFit");
    return Value();
}

Value mSetFont(Frame& f) {
    // This changes every cell of the sheet at once and leaves the stored default alone; the
    // message Font does the opposite.
    put(get(sheetGet(f.self(), "Cells"), "Font"), "Name", f.arg(1));
    return Value();
}

Value mSizeFont(Frame& f) {
    put(get(sheetGet(f.self(), "Cells"), "Font"), "Size", f.arg(1));
    return Value();
}

// Stores a default for later Say calls and touches no cell. The slot is fixed at compile time, one
// instance for each of Font, Size and Align, and the stored value matters only while lDefault is
// on.
template <X Slot>
Value mSetDefault(Frame& f) {
    setData(f.self(), Slot, f.arg(1));
    return Value();
}

// AddCol(bValue, nAlign, bColor, bBack, uHead, uFoot): one column definition.
Value mAddCol(Frame& f) {
    const Value& self = f.self();
    // WBrowse reads these six items by position: 0 value, 1 alignment, 2 colour, 3 background, 4
    // header, 5 footer. A change of order here has to be made there as well.
    std::vector<Value> def{or_(f.arg(1), text("")), or_(f.arg(2), num(1)), or_(f.arg(3), num(0)),
                           or_(f.arg(4), num(16777215)), or_(f.arg(5), text("")), or_(f.arg(6), text(""))};
    Value cols = getData(self, X::aExcelCols);
    if (!cols.isArray()) {
        cols = Value::array();
        setData(self, X::aExcelCols, cols);
    }
    // The new definition is added through the local value, which relies on it sharing its array
    // with the object's data. Definitions pile up over calls, as WBrowse does not clear them.
    cols.arr()->items.push_back(Value::array(std::move(def)));
    return Value();
}

Value mSetArray(Frame& f) {
    // The rows are used only when WBrowse is called with the alias "ARRAY".
    setData(f.self(), X::aData, f.arg(1));
    return Value();
}

// A definition's item: a block's value (given `arg`), or the item itself.
Value itemValue(const Value& item, std::initializer_list<Value> args = {}) {
    return item.isBlock() ? rt::runtime().evalBlock(item, args) : item;
}

// WBrowse(nRow, nCol, cAlias, cFont, nSize, bHeadColor, bHeadBack): a header row, one row per
// array row or record (from the current one to the end), a footer row, each column autofitted.
Value mWBrowse(Frame& f) {
    const Value& self = f.self();
    const Value row0 = or_(f.arg(1), num(1)), col0 = or_(f.arg(2), num(1)), alias = f.arg(3);
    const Value font = or_(f.arg(4), text("Tahoma")), size = or_(f.arg(5), num(10));
    const Value headColor = or_(f.arg(6), num(0)), headBack = or_(f.arg(7), num(16777215));
    // The counter is reset before the alias is checked, so a call that exports nothing leaves 0
    // and not the count of an earlier export.
    setData(self, X::nAt, num(0));
    if (!alias.isString() || callFunction("EMPTY", {alias}).asLogical()) return Value();
    setData(self, X::cAlias, alias);
    const Value colsValue = getData(self, X::aExcelCols);
    // The list is copied, so a column block that calls AddCol while the export runs does not
    // change the columns being written.
    const std::vector<Value> defs = colsValue.isArray() ? colsValue.arr()->items : std::vector<Value>{};
    static const rt::Selector kSay("Say");
    const int64_t firstCol = col0.asInt64();
    int64_t row = row0.asInt64();
    // Writes one cell by sending Say to the object. Bold, italic, underline and orientation go as
    // nil and the format is left off, so with lDefault on they take Say's defaults, including the
    // whole-number format. With a first column of 2, definition 0 lands in column 2 and definition
    // 1 in column 3.
    auto say = [&](int64_t r, size_t j, const Value& value, const Value& align, const Value& color, const Value& back) {
        kSay(self, {num(r), num(firstCol + static_cast<int64_t>(j)), value, font, size, Value(), Value(), Value(), align, color,
                    back, Value(), num(1)});
    };
    auto def = [&](size_t j, size_t item) { return defs[j].arr()->items[item]; };
    // 1. Header.
    for (size_t j = 0; j < defs.size(); ++j)
        say(row, j, itemValue(def(j, 4)), def(j, 1), itemValue(headColor), itemValue(headBack));
    // 2. Body.
    int64_t done = 0;
    // Moves down one row before writing, so the first body row falls right below the header. nAt
    // is updated only after the row is written: a block evaluated for the third row still sees 2
    // in it.
    auto bodyRow = [&](const std::function<Value(size_t)>& valueOf) {
        ++row;
        for (size_t j = 0; j < defs.size(); ++j) say(row, j, valueOf(j), def(j, 1), itemValue(def(j, 2)), itemValue(def(j, 3)));
        setData(self, X::nAt, num(++done));
    };
    // The word is reserved in any letter case, so a work area with this alias cannot be exported
    // through the other branch.
    if (callFunction("UPPER", {alias}).str() == "ARRAY") {
        const Value data = getData(self, X::aData);
        const std::vector<Value> rows = data.isArray() ? data.arr()->items : std::vector<Value>{};
        for (size_t i = 0; i < rows.size(); ++i) {
            const Value& line = rows[i];
            bodyRow([&](size_t j) {
                // An element of the row wins over the column's own value. With three columns and a
                // row of two elements, the third column falls back to its definition, whose block
                // receives the row and its number counted from 1.
                if (line.isArray() && j < line.arr()->items.size()) return line.arr()->items[j];
                return itemValue(def(j, 0), {line, num(static_cast<int64_t>(i + 1))});
            });
        }
    } else {
        // The current work area is remembered because the blocks need the exported one selected,
        // and the caller's is selected again afterwards. The exported area's record pointer is not
        // put back and ends at end of file.
        const Value saved = callFunction("SELECT", {});
        callFunction("DBSELECTAREA", {alias});
        while (!callFunction("EOF", {}).asLogical()) {
            // These blocks get no arguments; they read the fields of the current record.
            bodyRow([&](size_t j) { return itemValue(def(j, 0)); });
            callFunction("DBSKIP", {num(1)});
        }
        callFunction("DBSELECTAREA", {saved});
    }
    // 3. Footer, 4. widths.
    ++row;
    // With a start row of 1 and three body rows, the header is in row 1, the body in rows 2 to 4
    // and the footer in row 5. With no body rows the footer follows the header directly.
    for (size_t j = 0; j < defs.size(); ++j) say(row, j, itemValue(def(j, 5)), def(j, 1), itemValue(headColor), itemValue(headBack));
    // The widths are set after all the cells are written, so the header and footer texts count
    // too.
    for (size_t j = 0; j < defs.size(); ++j) get(sheetGet(self, "Columns", {num(firstCol + static_cast<int64_t>(j))}), "AutoFit");
    return Value();
}

}  // namespace texcelscript_cells_local
}  // namespace

namespace excel {

// Must run before the class is built. The names are what scripts send, so their spelling is part
// of the interface: a renamed method would reach the handler for unknown messages, which shows a
// message instead of raising an error.
void registerCellMethods(rt::ClassBuilder& b) {
    using namespace texcelscript_cells_local;
    b.method("Say", mSay).method("Get", mGet).method("CellFormat", mCellFormat).method("Borders", mBorders);
    b.method("Formula", mFormula).method("AddComent", mAddComent).method("RangeFondo", mRangeFondo);
    b.method("Combinar", mCombinar).method("MultiLine", mMultiLine).method("RanMultiLine", mRanMultiLine);
    b.method("ColumnWidth", mColumnWidth).method("AutoFit", mAutoFit).method("FormatRange", mFormatRange);
    b.method("SetFont", mSetFont).method("SizeFont", mSizeFont);
    b.method("Font", mSetDefault<X::cFont>).method("Size", mSetDefault<X::nSize>).method("Align", mSetDefault<X::nAlign>);
    b.method("AddCol", mAddCol).method("SetArray", mSetArray).method("WBrowse", mWBrowse);
}

}  // namespace excel

}  // namespace win
