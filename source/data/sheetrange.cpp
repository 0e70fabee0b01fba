// A range of cells of the spreadsheet application, its font, fill and borders, and pasting
// text or a picture (sheetobjects.h).
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "source/data/sheetobjects.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_text.h"

namespace office::sheet {

namespace {

// Formats are given cell by cell up to this many cells; larger ranges must be whole rows,
// whole columns or the whole sheet, which keep their format for the cells made later.
constexpr long kMaxCellsAtOnce = 200000;

// Rows, Columns and Cells asked without arguments give the same rectangle back, so this value
// alone tells COUNT what to count: for A1:C4 it is 12 as Cells, 4 as Rows and 3 as Columns.
enum class Count { Cells, Rows, Columns };

// Judged by the two column limits alone. The whole sheet passes both this test and wholeColumns,
// so callers that must tell the three cases apart check both.
bool wholeRows(const Rect& r) { return r.col1 == 1 && r.col2 == kMaxCols; }
bool wholeColumns(const Rect& r) { return r.row1 == 1 && r.row2 == kMaxRows; }

// The whole sheet is tested first because it would also pass as whole columns or whole rows.
// Columns 2 to 4 in full give "B:D", rows 3 to 5 in full give "3:5".
std::string addressText(const Rect& r) {
    if (wholeRows(r) && wholeColumns(r)) return "Cells";
    if (wholeColumns(r)) return columnLetters(r.col1) + ":" + columnLetters(r.col2);
    if (wholeRows(r)) return std::to_string(r.row1) + ":" + std::to_string(r.row2);
    return rangeAddress(r);
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for accented letters.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Gives every format the range holds to `fn`: the sheet's, the rows' or columns' own when
// whole, and every cell's.
template <typename Fn>
bool forEachStyle(Sheet& sheet, const Rect& r, Fn fn) {
    const bool rows = wholeRows(r), cols = wholeColumns(r);
    // The base style alone would not do: columns and rows that already have a style of their own,
    // and cells already made, would keep the old format, so each of these is changed too.
    if (rows && cols) {
        fn(sheet.base);
        for (auto& [n, s] : sheet.columnStyles) fn(s);
        for (auto& [n, s] : sheet.rowStyles) fn(s);
    } else if (cols) {
        // try_emplace starts a column that has no style from the sheet's base and leaves an
        // existing one as it is, so a change to one attribute keeps the others.
        for (int c = r.col1; c <= r.col2; ++c) fn(sheet.columnStyles.try_emplace(c, sheet.base).first->second);
    } else if (rows) {
        for (int row = r.row1; row <= r.row2; ++row) fn(sheet.rowStyles.try_emplace(row, sheet.base).first->second);
    }
    // Cells that exist carry their own style and must be changed as well. Their positions are
    // gathered first, so the loop over cells() is over before fn gets to change anything.
    if (rows || cols) {
        std::vector<std::pair<int, int>> inside;
        for (const auto& [at, cell] : sheet.cells())
            if (r.contains(at.first, at.second)) inside.push_back(at);
        for (const auto& [row, col] : inside) fn(sheet.at(row, col).style);
        return true;
    }
    // Tested before the first call of fn, so a false answer means that no style was changed.
    // Callers turn it into the "range too large" failure.
    if (static_cast<long>(r.rows()) * r.cols() > kMaxCellsAtOnce) return false;
    for (int row = r.row1; row <= r.row2; ++row)
        for (int c = r.col1; c <= r.col2; ++c) fn(sheet.at(row, c).style);
    return true;
}

// The cells of the range that exist, in row order; for bounded ranges the caller may make more.
std::vector<std::pair<int, int>> existing(const Sheet& sheet, const Rect& r) {
    // The positions are copied out, so a caller can erase or change cells while it walks the
    // result; CLEAR erases them one by one.
    std::vector<std::pair<int, int>> out;
    for (const auto& [at, cell] : sheet.cells())
        if (r.contains(at.first, at.second)) out.push_back(at);
    return out;
}

// A formula the spreadsheet would take: "=" and something, parentheses and quotes balanced,
// not ending in an operator.
bool formulaAccepted(const std::string& f) {
    // A lone "=" is refused here. The first character is not looked at: the callers have already
    // seen that it is "=", and the scan below starts after it.
    if (f.size() < 2) return false;
    int depth = 0;
    bool quoted = false;
    for (size_t i = 1; i < f.size(); ++i) {
        const char c = f[i];
        // Parentheses inside quotes do not count, so ="a("&B1 passes. A doubled quote within a
        // string switches the flag twice and leaves it as it was.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        // Refusing as soon as the depth goes below zero catches =)(, whose parentheses are equal
        // in number but in the wrong order.
        if (c == ')' && --depth < 0) return false;
    }
    const char last = f.back();
    // =A1+ and =SUM( fail on their last character, while a closing parenthesis or a quote may end
    // a formula.
    return depth == 0 && !quoted && std::string("+-*/^&=<>,;(").find(last) == std::string::npos;
}

// A pasted or typed text as the spreadsheet reads it: numbers and TRUE/FALSE become values.
CellValue typedValue(const std::string& t) {
    if (t.empty()) return {};
    char* end = nullptr;
    const double n = std::strtod(t.c_str(), &end);
    // The number must take up the whole text: "1e3" becomes 1000 but "12abc" stays text. strtod
    // skips leading blanks by itself, so the first character is checked to keep " 12" as text. The
    // decimal mark strtod expects is that of the current C locale.
    if (end && *end == 0 && !std::isspace(static_cast<unsigned char>(t[0]))) return CellValue::ofNumber(n);
    if (upper(t) == "TRUE") return CellValue::ofLogical(true);
    if (upper(t) == "FALSE") return CellValue::ofLogical(false);
    return CellValue::ofText(t);
}

class RangeObject;

// The comment of a range's first cell: its text (read, or replaced when given) and author.
class CellComment final : public AutoObject {
public:
    CellComment(std::shared_ptr<Session> s, Place place, std::string path)
        : AutoObject(std::move(s)), place_(std::move(place)), path_(std::move(path)) {}
    std::string path() const override { return path_; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        if (!place_.alive()) return CallResult::fail("La hoja ya no existe");
        // The lookup goes through find, which makes nothing, before at() is used. The comment may
        // have been removed through another object since this one was handed out, and asking about
        // it must not bring a cell into being.
        const Cell* found = place_.sheet->find(place_.cells.row1, place_.cells.col1);
        if (!found || found->comment.empty()) return CallResult::fail("La celda ya no tiene comentario");
        Cell& cell = place_.sheet->at(place_.cells.row1, place_.cells.col1);
        if (m == "TEXT") {
            // The call kind is not looked at, so an argument replaces the text whether it comes
            // from a call or an assignment. The answer is the text after the change. An empty text
            // leaves no comment, and later calls on this object then fail.
            if (!args.empty() && args[0].given()) cell.comment = args[0].asText();
            return CallResult::ok(AutoValue::ofText(cell.comment));
        }
        if (m == "AUTHOR") return CallResult::ok(AutoValue::ofText(cell.commentAuthor));
        if (m == "DELETE") {
            // Only the comment goes; the cell keeps its value and style. This object outlives the
            // comment and answers its next call with the failure above.
            cell.comment.clear();
            cell.commentAuthor.clear();
            return CallResult::ok();
        }
        return CallResult::unknown();
    }

private:
    Place place_;
    std::string path_;
};

// The font, fill or borders of a range, as an object of its own. It keeps the place and not a
// style, so each call works on the cells as they are then: reads answer from the first cell,
// writes go through forEachStyle to the whole range.
class Part final : public AutoObject {
public:
    enum class Kind { Font, Interior, Borders };
    Part(std::shared_ptr<Session> s, Place place, Kind kind, int edge, std::string path)
        : AutoObject(std::move(s)), place_(std::move(place)), kind_(kind), edge_(edge), path_(std::move(path)) {}
    std::string path() const override { return path_; }

protected:
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        if (!place_.alive()) return CallResult::fail("La hoja ya no existe");
        Sheet& sheet = *place_.sheet;
        const Rect& r = place_.cells;
        // Borders is indexed either by Item or by a call without a member name. The answer is a
        // new Part narrowed to that edge; this one goes on standing for the edges it had.
        if (kind_ == Kind::Borders && (m == "ITEM" || m.empty()) && !args.empty()) {
            const int edge = static_cast<int>(args[0].asNumber());
            return CallResult::ok(AutoValue::ofObject(std::make_shared<Part>(
                session(), place_, Kind::Borders, edge, path_ + "(" + std::to_string(edge) + ")")));
        }
        // A cell that does not exist answers with the style its position would have, so reading a
        // format does not create the cell.
        const Style& first = sheet.find(r.row1, r.col1) ? sheet.find(r.row1, r.col1)->style : sheet.styleFor(r.row1, r.col1);
        // In an assignment the new value is the last argument, after any indexes.
        const AutoValue v = args.empty() ? AutoValue::empty() : args.back();
        if (kind != CallKind::Put) return read(m, first);
        bool known = true;
        // write decides whether it knows the member from its name and the value, which are the
        // same for every style, so keeping only the last answer is enough.
        auto set = [&](Style& s) { known = write(m, v, s); };
        if (!forEachStyle(sheet, r, set)) return CallResult::fail("El rango es demasiado grande");
        return known ? CallResult::ok() : CallResult::unknown();
    }

private:
    CallResult read(const std::string& m, const Style& s) const {
        if (kind_ == Kind::Font) {
            if (m == "NAME") return CallResult::ok(AutoValue::ofText(s.font));
            if (m == "SIZE") return CallResult::ok(AutoValue::ofNumber(s.size));
            if (m == "BOLD") return CallResult::ok(AutoValue::ofLogical(s.bold));
            if (m == "ITALIC") return CallResult::ok(AutoValue::ofLogical(s.italic));
            // -4142 is also the number write takes as "not underlined", so a value read here can
            // be assigned back with the same effect.
            if (m == "UNDERLINE") return CallResult::ok(AutoValue::ofNumber(s.underline ? 2 : -4142));
            if (m == "COLOR") return CallResult::ok(AutoValue::ofNumber(static_cast<double>(s.color)));
        } else if (kind_ == Kind::Interior) {
            // A style without a fill answers 16777215 (FFFFFF in hexadecimal), so reading alone
            // does not tell it from one filled with that colour.
            if (m == "COLOR") return CallResult::ok(AutoValue::ofNumber(static_cast<double>(s.fill.value_or(16777215))));
        } else {
            // The cast is there to call edge() on a const style; the border is only read. A Part
            // that stands for every edge (0) answers for the bottom one.
            const Border& b = const_cast<Style&>(s).edge(edge_ ? edge_ : kEdgeBottom);
            if (m == "LINESTYLE") return CallResult::ok(AutoValue::ofNumber(b.lineStyle));
            if (m == "WEIGHT") return CallResult::ok(AutoValue::ofNumber(b.weight));
        }
        return CallResult::unknown();
    }

    // Changes one style and returns false for a member this kind of Part does not have, with the
    // style left as it was. The caller runs it once for each style of the range.
    bool write(const std::string& m, const AutoValue& v, Style& s) const {
        if (kind_ == Kind::Font) {
            if (m == "NAME") s.font = v.asText();
            else if (m == "SIZE") s.size = v.asNumber();
            else if (m == "BOLD") s.bold = v.asBool();
            else if (m == "ITALIC") s.italic = v.asBool();
            else if (m == "UNDERLINE") s.underline = v.asBool() && v.asNumber() != -4142;
            else if (m == "COLOR") s.color = static_cast<long>(v.asNumber());
            else return false;
            return true;
        }
        if (kind_ == Kind::Interior) {
            // Assigning a colour gives the style a fill; COLORINDEX -4142 takes it away, which is
            // different from filling with white because the optional becomes empty again.
            if (m == "COLOR") s.fill = static_cast<long>(v.asNumber());
            else if (m == "COLORINDEX" && v.asNumber() == -4142) s.fill.reset();
            else if (m != "PATTERN" && m != "COLORINDEX") return false;
            return true;
        }
        if (m != "LINESTYLE" && m != "WEIGHT" && m != "COLOR") return false;
        // With edge_ 0 all four edges are changed. With another number only the edge that matches
        // is, and a number outside these four changes nothing although the member counts as known.
        for (int e : {kEdgeLeft, kEdgeTop, kEdgeBottom, kEdgeRight}) {
            if (edge_ && e != edge_) continue;
            Border& b = s.edge(e);
            if (m == "LINESTYLE") b.lineStyle = static_cast<int>(v.asNumber());
            if (m == "WEIGHT") {
                b.weight = static_cast<int>(v.asNumber());
                // A weight given to a border without a line would not be seen, so the border gets
                // a continuous line. One that already shows keeps its line style.
                if (!b.shown()) b.lineStyle = kLineContinuous;
            }
        }
        return true;
    }

    Place place_;
    Kind kind_;
    int edge_;   // 0: every edge
    std::string path_;
};

// A range as scripts see it. It holds only the place and how to count it; the selection, the
// active cell, the copied cells and the search criteria are in the shared application object, so
// they outlast this range and are seen by the other ranges that share it.
class RangeObject final : public AutoObject {
public:
    RangeObject(std::shared_ptr<Session> s, AppPtr app, Place place, Count count = Count::Cells)
        : AutoObject(std::move(s)), app_(std::move(app)), place_(std::move(place)), count_(count) {}
    std::string path() const override { return place_.sheetPath() + "!" + addressText(place_.cells); }
    const Place& place() const { return place_; }

protected:
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        // The script may still hold a range whose sheet has been deleted. Everything below uses
        // place_.sheet, so this test has to stay first.
        if (!place_.alive()) return CallResult::fail("La hoja ya no existe");
        Sheet& sheet = *place_.sheet;
        const Rect& r = place_.cells;
        const AutoValue v = args.empty() ? AutoValue::empty() : args.back();
        const bool put = kind == CallKind::Put;
        if (isSheetMember(m)) {
            // Without arguments the rectangle stays the same and only the way of counting changes.
            // Range needs an argument, so it goes on to rangeMember even when empty and is refused
            // there.
            if (args.empty() && m != "RANGE") {
                const Count c = m == "ROWS" ? Count::Rows : m == "COLUMNS" ? Count::Columns : Count::Cells;
                return CallResult::ok(AutoValue::ofObject(std::make_shared<RangeObject>(session(), app_, place_, c)));
            }
            return rangeMember(session(), app_, place_, m, args);
        }
        if (m == "VALUE" || m == "VALUE2") return put ? setValues(v) : CallResult::ok(values());
        if (m == "TEXT") {
            const Cell* c = sheet.find(r.row1, r.col1);
            return CallResult::ok(AutoValue::ofText(c ? displayText(c->value, c->style.numberFormat) : ""));
        }
        // Reading gives the first cell's formula or, when it has none, its value shown as General,
        // without the cell's own number format.
        if (m == "FORMULA" || m == "FORMULALOCAL") {
            if (!put) {
                const Cell* c = sheet.find(r.row1, r.col1);
                return CallResult::ok(AutoValue::ofText(!c ? "" : !c->formula.empty() ? c->formula : displayText(c->value, "General")));
            }
            const std::string f = v.asText();
            if (!f.empty() && f[0] == '=') {
                // A formula that is refused here fails the assignment and changes no cell. This is
                // stricter than store(), where the same text given through Value is kept as text.
                if (!formulaAccepted(f)) return CallResult::fail("La fórmula no es válida: " + f);
                return eachCell([&](Cell& c) {
                    c.formula = f;
                    c.value = {};
                });
            }
            // Text that is no formula takes the same path as Value, so "12" is stored as the
            // number 12 unless the cell's format is "@".
            return setValues(AutoValue::ofText(f));
        }
        if (m == "NUMBERFORMAT" || m == "NUMBERFORMATLOCAL" || m == "HORIZONTALALIGNMENT" || m == "VERTICALALIGNMENT" ||
            m == "ORIENTATION" || m == "WRAPTEXT")
            return put ? setFormat(m, v) : CallResult::ok(format(m));
        if (m == "FONT" || m == "INTERIOR" || m == "BORDERS") {
            const Part::Kind k = m == "FONT" ? Part::Kind::Font : m == "INTERIOR" ? Part::Kind::Interior : Part::Kind::Borders;
            const std::string base = path() + "." + (m == "FONT" ? "Font" : m == "INTERIOR" ? "Interior" : "Borders");
            if (k == Part::Kind::Borders && !args.empty()) {
                const int edge = static_cast<int>(args[0].asNumber());
                return CallResult::ok(AutoValue::ofObject(
                    std::make_shared<Part>(session(), place_, k, edge, base + "(" + std::to_string(edge) + ")")));
            }
            return CallResult::ok(AutoValue::ofObject(std::make_shared<Part>(session(), place_, k, 0, base)));
        }
        if (m == "COLUMNWIDTH" || m == "ROWHEIGHT") {
            auto& sizes = m == "COLUMNWIDTH" ? sheet.columnWidths : sheet.rowHeights;
            const int from = m == "COLUMNWIDTH" ? r.col1 : r.row1;
            // Heights go to every row of a range of ordinary size; past that (whole columns), to
            // the rows in use.
            const int to = m == "COLUMNWIDTH" ? r.col2
                           : r.rows() <= kMaxCellsAtOnce ? r.row2
                                                          : std::min(r.row2, std::max(r.row1, sheet.used().row2));
            if (!put) {
                // Only the first row or column of the range is asked. Sizes are recorded when they
                // are set, so a missing entry stands for the default, 8.43 for a width or 15 for a
                // height.
                auto it = sizes.find(from);
                return CallResult::ok(AutoValue::ofNumber(it == sizes.end() ? (m == "COLUMNWIDTH" ? 8.43 : 15) : it->second));
            }
            for (int i = from; i <= to; ++i) sizes[i] = v.asNumber();
            return CallResult::ok();
        }
        if (m == "ROW") return CallResult::ok(AutoValue::ofNumber(r.row1));
        if (m == "COLUMN") return CallResult::ok(AutoValue::ofNumber(r.col1));
        if (m == "COUNT") {
            // The product is worked out in double because the cells of a whole sheet can be more
            // than an int holds.
            const double n = count_ == Count::Rows ? r.rows() : count_ == Count::Columns ? r.cols() : double(r.rows()) * r.cols();
            return CallResult::ok(AutoValue::ofNumber(n));
        }
        if (m == "ADDRESS") return CallResult::ok(AutoValue::ofText(absoluteAddress(r)));
        if (m == "SELECT") {
            select(r);
            return CallResult::ok(AutoValue::ofLogical(true));
        }
        if (m == "ACTIVATE") {
            auto sel = app_->selection.find(&sheet);
            // A selection that already contains the cell is kept, and only the active cell moves.
            // With A1:C3 selected, activating B2 keeps A1:C3, while activating E5 selects E5
            // alone.
            if (sel == app_->selection.end() || !sel->second.contains(r.row1, r.col1)) app_->selection[&sheet] = {r.row1, r.col1, r.row1, r.col1};
            app_->activeCell[&sheet] = {r.row1, r.col1};
            return CallResult::ok(AutoValue::ofLogical(true));
        }
        if (m == "ENTIREROW" || m == "ENTIRECOLUMN") {
            const Rect whole = m == "ENTIREROW" ? Rect{r.row1, 1, r.row2, kMaxCols} : Rect{1, r.col1, kMaxRows, r.col2};
            return CallResult::ok(AutoValue::ofObject(std::make_shared<RangeObject>(session(), app_, Place{place_.book, &sheet, whole})));
        }
        if (m == "MERGE" || (m == "MERGECELLS" && put)) {
            if (m == "MERGE" || v.asBool()) sheet.merges.push_back(r);
            return CallResult::ok();
        }
        if (m == "CLEAR" || m == "CLEARCONTENTS") {
            // CLEAR removes the cell itself, so value, format and comment go together and the
            // position falls back to the style of its surroundings. CLEARCONTENTS empties value
            // and formula and leaves style and comment. Only cells that exist are visited, so
            // whole columns need no size limit.
            for (const auto& [row, col] : existing(sheet, r)) {
                if (m == "CLEAR") sheet.erase(row, col);
                else {
                    sheet.at(row, col).value = {};
                    sheet.at(row, col).formula.clear();
                }
            }
            return CallResult::ok();
        }
        if (m == "COPY") return copy(args);
        if (m == "INSERT") return insert();
        if (m == "DELETE") {
            // Anything less than whole rows is refused, since deleteRows takes rows across the
            // full width of the sheet.
            if (!wholeRows(r)) return CallResult::fail("Sólo se borran filas enteras");
            sheet.deleteRows(r.row1, r.rows());
            return CallResult::ok();
        }
        if (m == "AUTOFIT") return autoFit();
        if (m == "FIND" || m == "FINDNEXT") return find(m == "FIND", args);
        if (m == "REPLACE") return replace(args);
        if (m == "ADDCOMMENT") {
            // at() is used because a comment can be put on a cell that does not exist yet. The
            // author is the application's user name at this moment and does not follow later
            // changes.
            Cell& cell = sheet.at(r.row1, r.col1);
            cell.comment = v.asText();
            cell.commentAuthor = app_->userName;
            return CallResult::ok(AutoValue::ofObject(std::make_shared<CellComment>(session(), place_, path() + ".Comment")));
        }
        if (m == "COMMENT") {
            // Nothing when the cell has none, as the spreadsheet answers.
            const Cell* cell = sheet.find(r.row1, r.col1);
            if (!cell || cell->comment.empty()) return CallResult::ok();
            return CallResult::ok(AutoValue::ofObject(std::make_shared<CellComment>(session(), place_, path() + ".Comment")));
        }
        if (m == "CLEARCOMMENTS") {
            for (const auto& [row, col] : existing(sheet, bounded())) {
                Cell& cell = sheet.at(row, col);
                cell.comment.clear();
                cell.commentAuthor.clear();
            }
            return CallResult::ok();
        }
        if (m == "SUBTOTAL") return subtotal(args);
        if (m == "AUTOFILTER") {
            sheet.pageSetup["AUTOFILTER"] = rangeAddress(r);
            return CallResult::ok();
        }
        if (m == "PASTESPECIAL") {
            // Only the first cell of the range matters: how far the paste reaches depends on what
            // the clipboard holds.
            paste(*app_, *session(), sheet, r.row1, r.col1);
            return CallResult::ok();
        }
        if (m == "PRINTOUT") return CallResult::ok();
        if (m == "COPYFROMRECORDSET") return copyFromRecordset(sheet, r.row1, r.col1, args);
        if (m == "CURRENTREGION") return CallResult::ok(AutoValue::ofObject(std::make_shared<RangeObject>(session(), app_, Place{place_.book, &sheet, sheet.used()})));
        return CallResult::unknown();
    }

private:
    void select(const Rect& r) {
        app_->selection[place_.sheet] = r;
        app_->activeCell[place_.sheet] = {r.row1, r.col1};
    }

    // The range bounded by the sheet's used area when it is whole rows or columns.
    Rect bounded() const {
        // For column B in full on a sheet used up to F40 this gives B1:B40; for rows 3 to 5 in
        // full it gives A3:F5. The max with row1 and col1 keeps at least one row and one column
        // when the used area ends before the range begins.
        Rect r = place_.cells;
        if (wholeRows(r) || wholeColumns(r)) {
            const Rect u = place_.sheet->used();
            r.row2 = std::min(r.row2, std::max(u.row2, r.row1));
            r.col2 = std::min(r.col2, std::max(u.col2, r.col1));
        }
        return r;
    }

    template <typename Fn>
    CallResult eachCell(Fn fn) {
        const Rect r = bounded();
        // Checked before the first cell is touched, so a failure leaves the range as it was. The
        // loop uses at(), which also gives fn the cells that did not exist before.
        if (static_cast<long>(r.rows()) * r.cols() > kMaxCellsAtOnce) return CallResult::fail("El rango es demasiado grande");
        for (int row = r.row1; row <= r.row2; ++row)
            for (int c = r.col1; c <= r.col2; ++c) fn(place_.sheet->at(row, c));
        return CallResult::ok();
    }

    CallResult setValues(const AutoValue& v) {
        if (v.kind == AutoValue::Kind::Array) {
            // Rows of cells (an array of arrays) or one row.
            const Rect& r = place_.cells;
            // The array decides how many cells are written; the range gives only the top left
            // corner. {{1,2},{3,4}} given to B2 fills B2:C3, and the flat {1,2,3} fills B2:D2.
            for (size_t i = 0; i < v.items.size(); ++i) {
                const AutoValue& row = v.items[i];
                // A plain item is wrapped as a row of one cell so that both shapes share the loop
                // below; its column then comes from i, as j stays 0. The vector is const so that
                // both sides of the choice have the same type and the reference binds without a
                // copy.
                const std::vector<AutoValue> one{row};
                const auto& cells = row.kind == AutoValue::Kind::Array ? row.items : one;
                for (size_t j = 0; j < cells.size(); ++j) {
                    const int rr = row.kind == AutoValue::Kind::Array ? r.row1 + static_cast<int>(i) : r.row1;
                    const int cc = r.col1 + static_cast<int>(row.kind == AutoValue::Kind::Array ? j : i);
                    store(place_.sheet->at(rr, cc), cells[j]);
                }
            }
            return CallResult::ok();
        }
        return eachCell([&](Cell& c) { store(c, v); });
    }

    static void store(Cell& c, const AutoValue& v) {
        // Cleared first because a plain value replaces a formula. Text that begins with "=" but is
        // not accepted as a formula goes on below and is stored like other text.
        c.formula.clear();
        if (v.kind == AutoValue::Kind::Text && !v.text.empty() && v.text[0] == '=' && formulaAccepted(v.text)) {
            c.formula = v.text;
            c.value = {};
            return;
        }
        // Text is read as if typed, so "007" becomes the number 7. In a cell with the format "@"
        // it stays "007".
        c.value = v.kind == AutoValue::Kind::Text && c.style.numberFormat != "@" ? typedValue(v.text) : cellValueOf(v);
        // A date given to a cell without a format shows as a date.
        if (c.value.kind == CellValue::Kind::Date && c.style.numberFormat == "General") c.style.numberFormat = "dd/mm/yyyy";
    }

    AutoValue values() const {
        const Rect r = bounded();
        auto one = [&](int row, int col) {
            const Cell* c = place_.sheet->find(row, col);
            return c ? autoValueOf(c->value) : AutoValue::empty();
        };
        // One cell answers with a plain value, several with an array of rows, the shape setValues
        // takes back. Cells that do not exist give empty items and are not created.
        if (r.rows() == 1 && r.cols() == 1) return one(r.row1, r.col1);
        AutoValue out{AutoValue::Kind::Array, 0, {}, {}, {}};
        for (int row = r.row1; row <= r.row2; ++row) {
            AutoValue line{AutoValue::Kind::Array, 0, {}, {}, {}};
            for (int c = r.col1; c <= r.col2; ++c) line.items.push_back(one(row, c));
            out.items.push_back(std::move(line));
        }
        return out;
    }

    CallResult setFormat(const std::string& m, const AutoValue& v) {
        // The last branch takes whatever is left as wrapping, so a new format member needs its own
        // branch here and in format(), besides its name in handle().
        auto set = [&](Style& s) {
            if (m == "NUMBERFORMAT" || m == "NUMBERFORMATLOCAL") s.numberFormat = v.asText();
            else if (m == "HORIZONTALALIGNMENT") s.hAlign = static_cast<int>(v.asNumber());
            else if (m == "VERTICALALIGNMENT") s.vAlign = static_cast<int>(v.asNumber());
            else if (m == "ORIENTATION") s.orientation = static_cast<int>(v.asNumber());
            else s.wrap = v.asBool();
        };
        return forEachStyle(*place_.sheet, place_.cells, set) ? CallResult::ok() : CallResult::fail("El rango es demasiado grande");
    }

    AutoValue format(const std::string& m) const {
        const Rect& r = place_.cells;
        const Cell* c = place_.sheet->find(r.row1, r.col1);
        const Style& s = c ? c->style : place_.sheet->styleFor(r.row1, r.col1);
        if (m == "NUMBERFORMAT" || m == "NUMBERFORMATLOCAL") return AutoValue::ofText(s.numberFormat);
        if (m == "HORIZONTALALIGNMENT") return AutoValue::ofNumber(s.hAlign);
        if (m == "VERTICALALIGNMENT") return AutoValue::ofNumber(s.vAlign);
        if (m == "ORIENTATION") return AutoValue::ofNumber(s.orientation);
        return AutoValue::ofLogical(s.wrap);
    }

    CallResult copy(const std::vector<AutoValue>& args) {
        const Rect r = bounded();
        if (static_cast<long>(r.rows()) * r.cols() > kMaxCellsAtOnce) return CallResult::fail("El rango es demasiado grande");
        // The block starts as blank cells, so positions without a cell keep their place in it and
        // later overwrite what is at the destination.
        std::vector<std::vector<Cell>> cells(static_cast<size_t>(r.rows()), std::vector<Cell>(static_cast<size_t>(r.cols())));
        std::string text;
        for (int row = r.row1; row <= r.row2; ++row) {
            for (int c = r.col1; c <= r.col2; ++c) {
                const Cell* cell = place_.sheet->find(row, c);
                if (cell) cells[static_cast<size_t>(row - r.row1)][static_cast<size_t>(c - r.col1)] = *cell;
                // The text form has tabs between cells and CR LF after each row, the last
                // included. A missing cell adds an empty piece, which keeps the columns aligned
                // for whoever reads it.
                text += (c > r.col1 ? "\t" : "") + (cell ? displayText(cell->value, cell->style.numberFormat) : "");
            }
            text += "\r\n";
        }
        if (!args.empty() && args[0].kind == AutoValue::Kind::Object) {
            auto* dest = dynamic_cast<RangeObject*>(args[0].object.get());
            if (!dest || !dest->place().alive()) return CallResult::fail("Destino no válido");
            // The source was copied in full above, so a destination that overlaps it gets the old
            // contents. The size comes from the source and only the corner from the destination.
            // The clipboard and the previously copied cells are left alone.
            const Rect& d = dest->place().cells;
            for (size_t i = 0; i < cells.size(); ++i)
                for (size_t j = 0; j < cells[i].size(); ++j) dest->place().sheet->at(d.row1 + static_cast<int>(i), d.col1 + static_cast<int>(j)) = cells[i][j];
            return CallResult::ok();
        }
        app_->copied = std::move(cells);
        // This text is kept to be compared with the clipboard later: while the two are equal,
        // insert and paste use the copied cells with their formulas and styles; once they differ,
        // the copy is out of date.
        app_->copiedText = text;
        if (session()->writeClipboard) session()->writeClipboard(text);
        return CallResult::ok(AutoValue::ofLogical(true));
    }

    // Whole rows or columns: as many blank ones as the range has, or the copied cells when
    // the clipboard still holds what was copied.
    CallResult insert() {
        Sheet& sheet = *place_.sheet;
        const Rect& r = place_.cells;
        const bool pastingCopy = !app_->copied.empty() && session()->readClipboard && session()->readClipboard() == app_->copiedText;
        if (wholeColumns(r) && !wholeRows(r)) {
            sheet.insertColumns(r.col1, r.cols());
            return CallResult::ok(AutoValue::ofLogical(true));
        }
        // The copy decides the number of rows when there is one. With two rows copied, inserting
        // at row 5 makes new rows 5 and 6, and the copied cells are then written there. The rows
        // must be inserted first, or the copy would overwrite what was in them.
        const int n = pastingCopy ? static_cast<int>(app_->copied.size()) : r.rows();
        sheet.insertRows(r.row1, n);
        if (pastingCopy)
            for (size_t i = 0; i < app_->copied.size(); ++i)
                for (size_t j = 0; j < app_->copied[i].size(); ++j)
                    sheet.at(r.row1 + static_cast<int>(i), (wholeRows(r) ? 1 : r.col1) + static_cast<int>(j)) = app_->copied[i][j];
        return CallResult::ok(AutoValue::ofLogical(true));
    }

    CallResult autoFit() {
        Sheet& sheet = *place_.sheet;
        const Rect r = bounded();
        for (int c = r.col1; c <= r.col2; ++c) {
            size_t widest = 0;
            // All the cells of the column count, also those outside the range's rows. The width is
            // the longest shown text plus one if bold, plus two: a bold "Total" gives 5 + 1 + 2 =
            // 8. A column that shows nothing keeps its width.
            for (const auto& [at, cell] : sheet.cells())
                if (at.second == c) widest = std::max(widest, displayText(cell.value, cell.style.numberFormat).size() + (cell.style.bold ? 1 : 0));
            if (widest) sheet.columnWidths[c] = static_cast<double>(widest) + 2;
        }
        return CallResult::ok(AutoValue::ofLogical(true));
    }

    // Find(What, After, LookIn, LookAt): the first cell after `After` (row by row, wrapping)
    // whose shown text holds the text, or equals it with LookAt 1. FindNext(After) goes on
    // with the same criteria. Nothing found: an empty answer.
    CallResult find(bool first, const std::vector<AutoValue>& args) {
        Sheet& sheet = *place_.sheet;
        if (first) {
            if (args.empty()) return CallResult::fail("Falta el texto a buscar");
            // The criteria are kept in the application so that FindNext can repeat them, even from
            // another range object. Both sides are put in upper case, which makes the search
            // ignore case.
            app_->findWhat = upper(args[0].asText());
            app_->findWhole = args.size() > 3 && args[3].given() && args[3].asNumber() == 1;
        }
        const AutoValue* after = first ? (args.size() > 1 ? &args[1] : nullptr) : (args.empty() ? nullptr : &args[0]);
        // Rows and columns start at 1, so (0, 0) comes before every cell and a search without
        // After takes the first hit.
        std::pair<int, int> from{0, 0};
        if (after && after->kind == AutoValue::Kind::Object)
            if (auto* a = dynamic_cast<RangeObject*>(after->object.get())) from = {a->place().cells.row1, a->place().cells.col1};
        std::vector<std::pair<int, int>> hits;
        for (const auto& [at, cell] : sheet.cells()) {
            if (!place_.cells.contains(at.first, at.second)) continue;
            const std::string shown = upper(displayText(cell.value, cell.style.numberFormat));
            if (app_->findWhole ? shown == app_->findWhat : shown.find(app_->findWhat) != std::string::npos) hits.push_back(at);
        }
        if (hits.empty()) return CallResult::ok();
        // Pairs compare by row and then by column. With hits at (2,1) and (5,3), After at (2,1)
        // gives (5,3), and After at (5,3) wraps to (2,1). A single hit is found again each time,
        // so a script's loop has to stop on its first address.
        auto next = std::find_if(hits.begin(), hits.end(), [&](const auto& at) { return at > from; });
        const auto at = next == hits.end() ? hits.front() : *next;
        return CallResult::ok(AutoValue::ofObject(
            std::make_shared<RangeObject>(session(), app_, Place{place_.book, &sheet, {at.first, at.second, at.first, at.second}})));
    }

    CallResult replace(const std::vector<AutoValue>& args) {
        if (args.size() < 2) return CallResult::fail("Faltan argumentos");
        const std::string what = args[0].asText(), with = args[1].asText();
        // An empty text is found at every position, so the loop below would never end with it.
        if (what.empty()) return CallResult::ok(AutoValue::ofLogical(false));
        for (const auto& [row, col] : existing(*place_.sheet, place_.cells)) {
            Cell& c = place_.sheet->at(row, col);
            // Numbers, dates and logical values are left alone, and formulas are not searched.
            // Unlike Find, the comparison is case sensitive.
            if (c.value.kind != CellValue::Kind::Text) continue;
            std::string t = c.value.text;
            // The search goes on after the inserted text, so replacing "a" by "aa" turns "ba" into
            // "baa" and stops, instead of finding its own result again.
            for (size_t p = t.find(what); p != std::string::npos; p = t.find(what, p + with.size())) t.replace(p, what.size(), with);
            c.value.text = t;
        }
        return CallResult::ok(AutoValue::ofLogical(true));
    }

    // Subtotal(GroupBy, Function, TotalList, Replace, PageBreaks, SummaryBelowData): a row
    // under each group of equal GroupBy texts with SUBTOTAL formulas over the group's rows of
    // each total column, and a grand total row after the last.
    CallResult subtotal(const std::vector<AutoValue>& args) {
        if (args.size() < 3 || args[2].kind != AutoValue::Kind::Array) return CallResult::fail("Faltan argumentos");
        Sheet& sheet = *place_.sheet;
        const Rect r = bounded();
        // GroupBy and the total columns are counted from 1 within the range: in a range that
        // begins at column C, 2 means 3 + 2 - 1 = 4, column D.
        const int groupCol = r.col1 + static_cast<int>(args[0].asNumber()) - 1;
        // The function number written into SUBTOTAL. A code that is not listed below leaves 9,
        // which is the sum.
        int fn = 9;
        switch (static_cast<int>(args[1].asNumber())) {
            case -4106: fn = 1; break;
            case -4112: fn = 2; break;
            case -4136: fn = 4; break;
            case -4139: fn = 5; break;
            case -4155: fn = 7; break;
            case -4156: fn = 8; break;
            default: break;
        }
        std::vector<int> totals;
        for (const AutoValue& c : args[2].items) totals.push_back(r.col1 + static_cast<int>(c.asNumber()) - 1);
        // Groups are compared by the text shown, so values that look the same under their format
        // belong together. A missing cell counts as an empty text.
        auto key = [&](int row) {
            const Cell* c = sheet.find(row, groupCol);
            return c ? displayText(c->value, c->style.numberFormat) : std::string();
        };
        auto writeTotals = [&](int at, int from, int to, const std::string& label) {
            sheet.at(at, groupCol).value = CellValue::ofText(label);
            sheet.at(at, groupCol).style.bold = true;
            for (int c : totals)
                sheet.at(at, c).formula = "=SUBTOTAL(" + std::to_string(fn) + "," + columnLetters(c) + std::to_string(from) + ":" +
                                          columnLetters(c) + std::to_string(to) + ")";
        };
        // The first row is taken as headings. With A, A, B in rows 2 to 4, row 4 differs: a total
        // for rows 2 to 3 is inserted there and B moves to row 5. Then last + 1 = 6 closes the
        // last group, with a total for row 5, and the grand total goes to row 7.
        int last = r.row2, start = r.row1 + 1;
        for (int row = r.row1 + 1; row <= last + 1; ++row) {
            if (row <= last && key(row) == key(start)) continue;
            const std::string label = key(start) + " Total";
            sheet.insertRows(row, 1);
            writeTotals(row, start, row - 1, label);
            // The inserted row makes the data one longer and moves the next group to row + 1. The
            // extra step of row, with the loop's own, passes over that group's first row, which
            // would only be compared with itself.
            ++last;
            start = row + 1;
            ++row;
        }
        // The rows given here include the group totals. SUBTOTAL, as spreadsheets define it,
        // leaves out other SUBTOTAL cells, so nothing is added twice.
        writeTotals(last + 1, r.row1 + 1, last, "Grand Total");
        return CallResult::ok(AutoValue::ofLogical(true));
    }

    AppPtr app_;
    Place place_;
    Count count_;
};

// The column number a Cells or Columns argument names: a number or letters.
int columnOf(const AutoValue& v) {
    if (v.kind != AutoValue::Kind::Text) return static_cast<int>(v.asNumber());
    // Letters are doubled to form a column reference: "C" is parsed as "C:C" and gives 3. Text
    // that cannot be parsed gives 0, which the callers refuse because columns start at 1.
    Rect r;
    return parseRange(v.text + ":" + v.text, r) ? r.col1 : 0;
}

}  // namespace

// RangeObject is local to this file, so outside code gets its ranges here or from rangeMember.
std::shared_ptr<AutoObject> makeRange(std::shared_ptr<Session> s, AppPtr app, Place place) {
    return std::make_shared<RangeObject>(std::move(s), std::move(app), std::move(place));
}

CallResult rangeMember(const std::shared_ptr<Session>& s, const AppPtr& app, const Place& within, const std::string& member,
                       std::vector<AutoValue>& args) {
    const Rect& w = within.cells;
    // Starting from the outer range means that Cells, Rows and Columns without arguments give that
    // range back unchanged.
    Rect r = w;
    auto bad = [&] { return CallResult::fail("Referencia no válida: " + (args.empty() ? std::string() : logText(args[0]))); };
    if (member == "RANGE") {
        if (args.empty()) return bad();
        auto endOf = [&](const AutoValue& v, Rect& out) {
            if (v.kind == AutoValue::Kind::Object) {
                auto* o = dynamic_cast<RangeObject*>(v.object.get());
                if (!o) return false;
                // A range given as an object already has its position on the sheet and is not
                // shifted; only addresses given as text are relative.
                out = o->place().cells;
                return true;
            }
            if (!parseRange(v.asText(), out)) return false;
            // Relative to the range it is asked of.
            if (out.row2 != kMaxRows) out = {out.row1 + w.row1 - 1, out.col1, out.row2 + w.row1 - 1, out.col2};
            // Within C3:F9, "B2" becomes row 2 + 3 - 1 = 4 and column 2 + 3 - 1 = 4, that is D4.
            // The direction in which a reference is whole is not shifted, as that would push it
            // past the edge of the sheet: "B:B" there gives column D in full.
            if (out.col2 != kMaxCols) out = {out.row1, out.col1 + w.col1 - 1, out.row2, out.col2 + w.col1 - 1};
            return true;
        };
        if (!endOf(args[0], r)) return bad();
        if (args.size() > 1 && args[1].given()) {
            Rect second;
            if (!endOf(args[1], second)) return bad();
            // The smallest rectangle that holds both ends, so their order does not matter: B5 and
            // D2 give B2:D5.
            r = {std::min(r.row1, second.row1), std::min(r.col1, second.col1), std::max(r.row2, second.row2), std::max(r.col2, second.col2)};
        }
    } else if (member == "CELLS") {
        if (!args.empty()) {
            const int row = static_cast<int>(args[0].asNumber());
            const int col = args.size() > 1 ? columnOf(args[1]) : 1;
            if (row < 1 || col < 1) return bad();
            // Counted from the outer range's corner but not held inside it: within C3:F9, row 2
            // and column "B" give D4, and row 20 gives a cell below the range. Only the sheet's
            // limits apply, at the end.
            r = {w.row1 + row - 1, w.col1 + col - 1, w.row1 + row - 1, w.col1 + col - 1};
        }
    } else if (member == "ROWS") {
        Rect rows;
        if (args.empty()) {
        } else if (args[0].kind == AutoValue::Kind::Text) {
            // Only a reference to whole rows is taken. The result keeps the outer range's columns:
            // within C3:F9, "2:4" gives C4:F6.
            if (!parseRange(args[0].text, rows) || rows.col2 != kMaxCols) return bad();
            r = {w.row1 + rows.row1 - 1, w.col1, w.row1 + rows.row2 - 1, w.col2};
        } else {
            const int n = static_cast<int>(args[0].asNumber());
            if (n < 1) return bad();
            r = {w.row1 + n - 1, w.col1, w.row1 + n - 1, w.col2};
        }
    } else {
        if (!args.empty()) {
            Rect cols;
            if (args[0].kind == AutoValue::Kind::Text && args[0].text.find(':') != std::string::npos) {
                if (!parseRange(args[0].text, cols) || cols.row2 != kMaxRows) return bad();
            } else {
                const int n = columnOf(args[0]);
                if (n < 1) return bad();
                // Put in the form that parsing "B:B" would give, so that both cases share the line
                // below. Only the columns are used from it; the rows come from the outer range, so
                // "B" within C3:F9 gives D3:D9.
                cols = {1, n, kMaxRows, n};
            }
            r = {w.row1, w.col1 + cols.col1 - 1, w.row2, w.col1 + cols.col2 - 1};
        }
    }
    // The last check for all the members: an offset can be valid by itself and still pass the
    // sheet's edge once added to the outer range.
    if (r.row1 < 1 || r.col1 < 1 || r.row2 > kMaxRows || r.col2 > kMaxCols) return bad();
    return CallResult::ok(AutoValue::ofObject(makeRange(s, app, {within.book, within.sheet, r})));
}

void paste(Application& app, const Session& session, Sheet& sheet, int row, int col) {
    const std::string text = session.readClipboard ? session.readClipboard() : std::string();
    // Text goes before a picture, so a clipboard that has both is pasted as text. Either reader
    // may be absent from the session and then counts as holding nothing.
    if (text.empty() && session.readClipboardPicture) {
        if (const std::optional<Pixels> picture = session.readClipboardPicture(); picture && picture->valid()) {
            sheet.pictures.push_back({row, col, picture->width, picture->height, pngOf(*picture)});
            return;
        }
    }
    // The clipboard still holds our own copy, so whole cells are pasted, with formulas, styles and
    // comments, and not just the shown text.
    if (!app.copied.empty() && text == app.copiedText) {
        for (size_t i = 0; i < app.copied.size(); ++i)
            for (size_t j = 0; j < app.copied[i].size(); ++j) sheet.at(row + static_cast<int>(i), col + static_cast<int>(j)) = app.copied[i][j];
        return;
    }
    int r = row;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break runs to the end of the text. One that has it leaves
        // start at the end, so no extra row follows. "a\tb\r\n1\t2\r\n" pasted at B2 fills B2:C3.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int c = col;
        size_t cellStart = 0;
        while (true) {
            const size_t tab = line.find('\t', cellStart);
            const std::string cell = line.substr(cellStart, tab == std::string::npos ? std::string::npos : tab - cellStart);
            // An empty piece leaves its cell as it was, and the column still moves on, so gaps in
            // the pasted text do not clear what is underneath.
            if (!cell.empty()) {
                Cell& target = sheet.at(r, c);
                target.value = target.style.numberFormat == "@" ? CellValue::ofText(cell) : typedValue(cell);
                target.formula.clear();
            }
            ++c;
            if (tab == std::string::npos) break;
            // After a tab at the end of the line this equals the line's length, which find and
            // substr both accept: the next piece is empty and the loop ends.
            cellStart = tab + 1;
        }
        ++r;
        start = end + 1;
    }
}

}  // namespace office::sheet
