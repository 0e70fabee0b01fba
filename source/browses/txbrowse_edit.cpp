// TXBrowse's clipboard. Copy puts the selected rows (or the current one) on the clipboard as
// tab-separated text; Paste takes such text into the cells, emptying the clipboard it read
// (a picture column takes the clipboard's bitmap).
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "runtime/lib/dates.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_editing.h"
#include "runtime/lib/trim.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "runtime/lib/valuetext.h"
#include "source/controls/tclipboard.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_edit_local {

const rt::Selector kSetText("SetText"), kGetText("GetText"), kClear("Clear"), kDelCol("DelCol");

constexpr int64_t kEnter = 13;

// A text as the value it reads as: a number, a date "YYYY-MM-DD", a logical word, else itself.
Value cellValue(const std::string& t) {
    if (t.empty()) return Value::string(t);
    char* end = nullptr;
    const double n = std::strtod(t.c_str(), &end);
    if (end && *end == 0 && t.find_first_not_of("0123456789.-+ ") == std::string::npos) {
        const size_t dot = t.find('.');
        return dot == std::string::npos ? num(static_cast<int64_t>(n)) : Value::number(n, static_cast<int>(t.size() - dot - 1));
    }
    if (t.size() == 10 && t[4] == '-' && t[7] == '-')
        return Value::date(rt::lib::dateFromKey(t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2)));
    const std::string up = rt::upperName(t);
    if (up == "TRUE" || up == ".T.") return flag(true);
    if (up == "FALSE" || up == ".F.") return flag(false);
    return Value::string(t);
}

using rt::lib::trimmed;

// The column's cell as the clipboard takes it (its ClpText).
std::string clipCell(const Value& col) {
    const Value t = xsel::ClpText(col);
    return t.isString() ? t.str() : std::string();
}

// A cell's text for a row: line breaks become " ; " and tabs a blank.
std::string cleanCell(const std::string& t) {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        if (t[i] == '\r' || t[i] == '\n') out += " ; ";
        else out += t[i] == '\t' ? ' ' : t[i];
    }
    return out;
}

// ClpRow(lFull, aCols): a full row is each column's text followed by a tab (the last too),
// else the selected column's text alone. lFull defaults to true in the row styles or when
// columns are given; the columns to the visible ones.
std::string clipRow(const Value& s, std::optional<bool> full = std::nullopt, const Value& cols = Value()) {
    const bool whole = full.value_or(nOf(xsel::nMarqueeStyle, s) >= kFirstRowStyle || cols.isArray());
    if (!whole) return cleanCell(clipCell(xsel::SelectedCol(s)));
    std::string row;
    if (const rt::ArrayData* given = cols.arr()) {
        for (const Value& c : given->items)
            if (c.isObject()) row += cleanCell(clipCell(c)) + "\t";
        return row;
    }
    for (const Value& c : data::xbrw::columns(s).items)
        if (!lOf(xsel::lHide, c)) row += cleanCell(clipCell(c)) + "\t";
    return row;
}

Value mClpRow(Frame& f) {
    const std::optional<bool> full = f.arg(1).isLogical() ? std::optional<bool>(f.arg(1).asLogical()) : std::nullopt;
    return Value::string(clipRow(f.self(), full, f.arg(2)));
}

Value mCopy(Frame& f) {
    const Value& s = f.self();
    const std::string t = copyText(s);
    Value clip = clipboard::make({num(1), s});
    kSetText(clip, {Value::string(t)});
    return Value::string(t);
}

// A pasted text as a value of the column's type: text and memo columns take it trimmed; the
// others its conversion when that gives their type (nil when it does not).
Value pastedValue(const Value& col, const std::string& t) {
    const std::string type = xsel::cDataType(col).str();
    const std::string v = trimmed(t);
    if (type.empty() || type == "C" || type == "M") return Value::string(v);
    const Value converted = cellValue(v);
    return converted.typeLetter() == type[0] ? converted : Value();
}

// Writes a pasted cell through the column, when the lock block allows.
void pasteInto(const Value& s, const Value& col, const std::string& t) {
    if (!col.isObject()) return;
    const Value lock = xsel::bLock(s);
    if (lock.isBlock() && !rt::runtime().evalBlock(lock).asLogical()) return;
    const Value v = pastedValue(col, t);
    if (!v.isNil()) xsel::PostEdit(col, {v, num(kEnter)});
}

std::vector<std::vector<std::string>> pastedRows(const std::string& t) {
    return clipTextRows(t);
}

// Into an empty array browse: the rows appended as values, one column per pasted column.
void pasteIntoEmptyArray(const Value& s, const std::vector<std::vector<std::string>>& rows) {
    rt::ArrayData* data = xsel::aArrayData(s).arr();
    size_t width = 0;
    for (const auto& r : rows) {
        Value row = Value::array();
        for (const std::string& c : r) row.arr()->items.push_back(cellValue(c));
        data->items.push_back(row);
        width = std::max(width, r.size());
    }
    auto& cols = data::xbrw::columns(s).items;
    while (!cols.empty()) kDelCol(s, {num(1)});
    for (size_t i = 0; i < width; ++i) {
        const Value col = xsel::AddCol(s);
        putN(xsel::set_nArrayCol, col, static_cast<int64_t>(i) + 1);
        put(xsel::set_cHeader, col, Value::string(std::string(1, static_cast<char>('A' + i % 26))));
        putN(xsel::set_nWidth, col, 80);
    }
    data::xbrw::getDisplayCols(s);
    putN(xsel::set_nArrayAt, s, data->items.empty() ? 0 : 1);
    putN(xsel::set_nRowSel, s, 1);
}

// Into other rows: one pasted row per data row from the current one down (an array grows
// first when it may), each cell into its display column from the selected one on.
void pasteFromCurrentRow(const Value& s, const std::vector<std::vector<std::string>>& rows) {
    rt::ArrayData* data = xsel::aArrayData(s).arr();
    if (data && (nOf(xsel::nDataType, s) & 2) && lOf(xsel::lAutoAppend, s) && !data->items.empty()) {
        const size_t wanted = static_cast<size_t>(std::max<int64_t>(1, nOf(xsel::nArrayAt, s))) - 1 + rows.size();
        const Value shape = data->items[0];
        while (data->items.size() < wanted) {
            Value blank = Value::array();
            for (const Value& v : shape.isArray() ? shape.arr()->items : std::vector<Value>{shape})
                blank.arr()->items.push_back(v.isNumber() ? num(0) : v.isLogical() ? flag(false) : v.isDate() ? Value::date(0) : Value::string(""));
            data->items.push_back(blank);
        }
    }
    const Value back = xsel::BookMark(s);
    const int64_t first = nOf(xsel::nColSel, s);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0 && rt::runtime().evalBlock(xsel::bSkip(s), {num(1)}).asInt64() != 1) break;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int64_t pos = first + static_cast<int64_t>(c);
            if (pos > static_cast<int64_t>(xsel::aDisplay(s).arr()->size())) break;
            pasteInto(s, data::xbrw::colAtPos(s, pos), rows[r][c]);
        }
    }
    xsel::BookMark(s, {back});
}

// Paste(cText): the text given or the clipboard's (then emptied); a paste block takes over.
Value mPaste(Frame& f) {
    const Value& s = f.self();
    std::string t = f.arg(1).isString() ? f.arg(1).str() : std::string();
    if (!f.arg(1).isString()) {
        if (pastePicture(s, xsel::SelectedCol(s))) return flag(true);
        // The clipboard's text is taken: the clipboard is emptied once it held some.
        Value clip = clipboard::make({num(1), s});
        const Value got = kGetText(clip);
        t = got.isString() ? got.str() : std::string();
        if (!t.empty()) kClear(clip);
    }
    if (t.empty()) return Value();
    if (const Value block = getData(s, WindowData::bPaste); block.deref().isBlock()) return evalBlock(block, {s, Value::string(t)});
    if (t.find_first_of("\r\n\t") == std::string::npos) {
        pasteInto(s, xsel::SelectedCol(s), t);
    } else {
        const auto rows = pastedRows(t);
        const rt::ArrayData* data = xsel::aArrayData(s).arr();
        if (data && (nOf(xsel::nDataType, s) & 2) && data->items.empty()) pasteIntoEmptyArray(s, rows);
        else pasteFromCurrentRow(s, rows);
    }
    data::xbrw::makeTotals(s, Value());
    xsel::Refresh(s);
    return Value::string(t);
}

}  // namespace txbrowse_edit_local
}  // namespace

std::string copyText(const Value& s) {
    using namespace txbrowse_edit_local;
    const rt::ArrayData* sel = xsel::aSelected(s).arr();
    if (!sel || sel->items.empty()) return clipRow(s);
    const Value back = xsel::BookMark(s);
    std::string out;
    for (size_t i = 0; i < sel->items.size(); ++i) {
        xsel::BookMark(s, {sel->items[i]});
        out += (i ? "\r\n" : "") + clipRow(s);
    }
    xsel::BookMark(s, {back});
    return out;
}

void addEditMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_edit_local;
    b.method("Copy", mCopy).method("Paste", mPaste).method("ClpRow", mClpRow);
    addEditEndMethods(b);
    addListButtonMethods(b);
}

}  // namespace win::xbrowse
