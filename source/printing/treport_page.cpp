// The report's lines and pages: starting and ending lines and pages, column titles and data,
// rules in device pixels or box characters, page and group totals, shading, grid, separators.
#include <windows.h>

#include <algorithm>

#include "runtime/lib/memolines.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/base/prelude.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/printing/treport_parts.h"
#include "source/base/resources.h"

namespace win::report {

namespace {
namespace treport_page_local {

// Bits of the user events in nBusy (runGuarded).
enum Event { kOnStartPage, kOnEndPage, kOnPostPage, kOnPostEnd, kOnStartLine, kOnEndLine, kOnStartGroup, kOnEndGroup, kOnPostGroup };

int64_t fontIndex(const Value& block, int64_t fallback = 1) {
    Value v = evalOr(block, {}, true);
    return v.isNumber() ? v.asInt64() : fallback;
}

bool textDevice(const Value& s) { return isTextFile(rt::readData(s, R::oDevice)); }

// The point a text is written from in a column, by its alignment (1 left, 2 right, 3 centre).
int64_t anchor(const Value& c, int pad) {
    // A column at 100 with width 60 gives 100 for left, 160 for right and 130 for centre. The same
    // alignment must be handed to say along with this point, as the callers here do.
    const int64_t left = intOf(c, C::nCalCol), width = intOf(c, C::nWidth);
    return pad == 2 ? left + width : pad == 3 ? left + width / 2 : left;
}
// Values other than 2 and 3, zero included, count as left, so the rest of the code need only tell
// three cases apart.
int padOf(const Value& c) {
    const int64_t p = intOf(c, C::nPad);
    return p == 2 || p == 3 ? static_cast<int>(p) : 1;
}

int64_t dataFont(const Value& c) { return fontIndex(getData(c, C::bDataFont)); }
// A total font counts only if it is a block; otherwise totals use the font of the column's data.
int64_t totalFont(const Value& c) {
    return getData(c, C::bTotalFont).deref().isBlock() ? fontIndex(getData(c, C::bTotalFont)) : dataFont(c);
}

// Shared by column and group totals, so both look alike. The text is trimmed because padding left
// by the picture would shift a right-aligned or centred figure.
void sayTotalValue(const Value& report, const Value& c, double total, int64_t row) {
    const Value picture = getData(c, C::cTotalPict);
    std::string text = rt::lib::trimmed(formatted(Value::number(total, 2), picture));
    say(report, row, anchor(c, padOf(c)), text, totalFont(c), padOf(c));
}

}  // namespace treport_page_local
}  // namespace

// aTotal is indexed by the column's nOrder, which stabilizeColumn sets. A column whose order lies
// outside the array prints zero instead of reading past the end.
void sayGroupTotals(const Value& s, const Value& g, int64_t row) {
    using namespace treport_page_local;
    std::vector<Value> totals = itemsOf(g, G::aTotal);
    for (const Value& c : itemsOf(s, R::aColumns)) {
        if (!isOn(c, C::lTotal)) continue;
        const int64_t order = intOf(c, C::nOrder);
        const double t = order >= 1 && order <= static_cast<int64_t>(totals.size())
                             ? totals[static_cast<size_t>(order - 1)].asDouble()
                             : 0.0;
        sayTotalValue(s, c, t, row);
    }
}

void sayColumnTotal(const Value& c, int64_t row) { treport_page_local::sayTotalValue(getData(c, C::oReport), c, numOf(c, C::nTotal), row); }

namespace {
namespace treport_page_local {

// The progress dialog's page label, refreshed.
void showPage(const Value& s) {
    // A report without a progress dialog, or one whose window does not exist, skips the label.
    const Value dialog = rt::readData(s, R::oRptWnd);
    if (!dialog.isObject()) return;
    HWND h = toHandle<HWND>(getData(dialog, WindowData::hWnd));
    if (!h) return;
    const std::string label = loadString(resourceModule(), 19);
    SetDlgItemTextA(h, 101, ((label.empty() ? std::string(rt::uiText<u8"Página: ">) : label) + std::to_string(intOf(s, R::nPage))).c_str());
    // The label is painted at once, without waiting for the message loop to get round to it.
    UpdateWindow(h);
}

// Box characters of code pages 437 and 850, as bytes.
constexpr char box(unsigned code) { return static_cast<char>(code); }
const std::string kBar(1, box(0xB3));

// {horizontal, separator, left corner, right corner} of a rule by kind and position (0 closes
// below, 1 opens above, 2 crosses).
const char* ruleChars(int64_t kind, int64_t pos) {
    static const char kSingle[3][4] = {{box(0xC4), box(0xC1), box(0xC0), box(0xD9)},
                                       {box(0xC4), box(0xC2), box(0xDA), box(0xBF)},
                                       {box(0xC4), box(0xC5), box(0xC3), box(0xB4)}};
    static const char kDouble[3][4] = {{box(0xCD), box(0xCF), box(0xD4), box(0xBE)},
                                       {box(0xCD), box(0xD1), box(0xD5), box(0xB8)},
                                       {box(0xCD), box(0xD8), box(0xC6), box(0xB5)}};
    // The position is held within 0 to 2, so it cannot index past the tables. A kind other than 2
    // gives the single rule.
    pos = std::clamp<int64_t>(pos, 0, 2);
    return kind == 2 ? kDouble[pos] : kSingle[pos];
}

}  // namespace treport_page_local
}  // namespace

// Prints header, title or footer at the rows stabilizeLine stored, shifted by offset. Alignment is
// to the whole report, not to a column: with margin 150 and nRptWidth 800, right-aligned text ends
// at 950 and centred text stands around 550. Texts without an entry in aPad are left-aligned.
void sayLine(const Value& trline, int64_t offset) {
    using namespace treport_page_local;
    const Value s = getData(trline, L::oReport);
    std::vector<Value> texts = itemsOf(trline, L::aLine), fonts = itemsOf(trline, L::aFont),
                       rows = itemsOf(trline, L::aRow), pads = itemsOf(trline, L::aPad);
    const int64_t margin = intOf(s, R::nMargin), width = intOf(s, R::nRptWidth);
    for (size_t i = 0; i < texts.size(); ++i) {
        const int pad = i < pads.size() ? static_cast<int>(pads[i].asInt64()) : 1;
        const int64_t col = pad == 2 ? margin + width : pad == 3 ? margin + width / 2 : margin;
        const int64_t row = (i < rows.size() ? rows[i].asInt64() : 0) + offset;
        // The text is evaluated again for each page, so a block that shows the page number gives
        // the current one, while rows and heights stay as laid out.
        say(s, row, col, rt::lib::trimmed(textOf(evalOr(texts[i], {}, true))), fontIndex(i < fonts.size() ? fonts[i] : Value()),
            pad == 2 || pad == 3 ? pad : 1);
    }
}

// colTitle asks each column for nMaxTitle lines, so a column with fewer titles gets line numbers
// beyond its own and prints nothing for them.
void sayTitle(const Value& c, int64_t row, int64_t line) {
    using namespace treport_page_local;
    std::vector<Value> titles = itemsOf(c, C::aTitle);
    if (line < 1 || line > static_cast<int64_t>(titles.size())) return;
    const std::string text = rt::lib::trimmed(textOf(evalOr(titles[static_cast<size_t>(line - 1)], {}, true)));
    say(getData(c, C::oReport), row, anchor(c, padOf(c)), text, fontIndex(getData(c, C::bTitleFont)), padOf(c));
}

// The text of data line nLine as printed: the value through its picture, or the memo's line at
// the column's size; trimmed.
std::string dataLine(const Value& c, int64_t nLine) {
    std::vector<Value> data = itemsOf(c, C::aData), pictures = itemsOf(c, C::aPicture);
    // The memo is trimmed as a whole before it is split, just as in lineCount, so line numbers
    // mean the same in both. Pictures do not apply to memos.
    if (isOn(c, C::lMemo)) {
        if (data.empty()) return {};
        const std::string memo = rt::lib::trimmed(textOf(evalOr(data.front(), {}, true)));
        return rt::lib::trimmed(
            rt::lib::memoLine(memo, std::max<int64_t>(intOf(c, C::nSize), 1), nLine));
    }
    // Columns with fewer items than the tallest one give empty text for the extra lines.
    if (nLine < 1 || nLine > static_cast<int64_t>(data.size())) return {};
    const size_t i = static_cast<size_t>(nLine - 1);
    return rt::lib::trimmed(formatted(evalOr(data[i], {}, true), i < pictures.size() ? pictures[i] : Value()));
}

namespace {
namespace treport_page_local {
// The column's colour for its data: bColor's number (a block evaluated, or a number as it is);
// nil leaves the font's colour.
Value dataColour(const Value& c) {
    const Value colour = evalOr(getData(c, C::bColor), {}, true);
    return colour.isNumber() ? colour : Value();
}
}  // namespace treport_page_local
}  // namespace

// nCurLine is set before anything is evaluated, so the column's blocks can tell which line they
// are printing.
void sayData(const Value& c, int64_t row, int64_t nLine) {
    using namespace treport_page_local;
    const Value s = getData(c, C::oReport);
    setInt(c, C::nCurLine, nLine);
    // The picture is drawn once, with the first line, over the full height of its lines; later
    // lines add only their text. A text file gets no picture. With data height 30 and 4 lines the
    // height passed is 30 * 4 - 20 = 100. An nAlphaLevel that is missing or zero is passed as 255.
    if (isOn(c, C::lImage) && nLine == 1 && !textDevice(s)) {
        const Value image = evalOr(getData(c, C::bImage), {}, true);
        const int64_t lines = std::max(intOf(c, C::nImgLines), intOf(s, R::nMemoLines));
        kSayImage.sendIf(rt::readData(s, R::oDevice),
                         {num(row), num(intOf(c, C::nCalCol)), image, num(intOf(c, C::nWidth)),
                          num(intOf(c, C::nDataHeight) * lines - 20), Value(), flag(true),
                          num(getData(c, C::nAlphaLevel).isNumber() && intOf(c, C::nAlphaLevel) ? intOf(c, C::nAlphaLevel) : 255)});
    }
    const std::string text = dataLine(c, nLine);
    // Empty text ends the call here, so it gets no underline either.
    if (text.empty()) return;
    say(s, row, anchor(c, padOf(c)), text, dataFont(c), padOf(c), false, dataColour(c));
    if (isOn(c, C::lUnderline)) underline(c, row, text, isOn(c, C::lTextUnd), isOn(c, C::lDobleUnd));
}

void underline(const Value& c, int64_t row, const std::string& text, bool underText, bool twice) {
    using namespace treport_page_local;
    const Value s = getData(c, C::oReport);
    if (textDevice(s)) return;
    const Value pen = penAt(s, intOf(c, C::nPen));
    // The rule lies on the lower edge of the data line, one data height below its row.
    const int64_t y = row + intOf(c, C::nDataHeight), w = penWidth(pen);
    int64_t left = intOf(c, C::nCalCol), right = left + intOf(c, C::nWidth);
    // Here the rule spans just the text, so its start depends on the alignment. In a column from
    // 100 to 160, text 40 wide is underlined from 120 to 160 when right-aligned and from 110 to
    // 150 when centred.
    if (underText) {
        const int64_t tw = textWidth(s, text, dataFont(c));
        left = anchor(c, padOf(c)) - (padOf(c) == 2 ? tw : padOf(c) == 3 ? tw / 2 : 0);
        right = left + tw;
    } else if (isOn(c, C::lGrid)) {
        // Without underText the rule spans the column; in a grid it is drawn out by half a
        // separator on both sides, to where grid puts the vertical lines.
        left -= intOf(s, R::nSeparator) / 2;
        right += intOf(s, R::nSeparator) / 2;
    }
    // The two rules lie one pen width above and one below y, which leaves a gap between them.
    if (twice) {
        line(s, y - w, left, y - w, right, pen);
        line(s, y + w, left, y + w, right, pen);
    } else {
        line(s, y, left, y, right, pen);
    }
}

// The rule is drawn for columns with lSeparator, or for any column when force is set. With a grid
// it reaches the vertical lines, as in underline.
void columnSeparator(const Value& c, int64_t row, bool force) {
    const Value s = getData(c, C::oReport);
    if (!force && !isOn(c, C::lSeparator)) return;
    int64_t left = intOf(c, C::nCalCol), right = left + intOf(c, C::nWidth);
    if (isOn(c, C::lGrid)) {
        left -= intOf(s, R::nSeparator) / 2;
        right += intOf(s, R::nSeparator) / 2;
    }
    line(s, row, left, row, right, penAt(s, intOf(c, C::nPen)));
}

// Opens a line of the given height at nRow and must be paired with an endLine of the same height,
// which moves nRow on. Callers have to read nRow after this call, not before, because a page
// change or a separator may have moved it.
void startLine(const Value& s, int64_t height, bool sep) {
    using namespace treport_page_local;
    if (height == 0) return;
    // A line that would pass nBottomRow ends the page first; unless lFinish is on, endPage also
    // starts the next one. The separator is then dropped, since it would stand directly under the
    // column titles.
    if (intOf(s, R::nRow) + height > intOf(s, R::nBottomRow)) {
        endPage(s);
        sep = false;
    }
    if (sep) separator(s, 1, intOf(s, R::nRow));
    // Shading comes before the grid, so that the grid lines and the text printed later lie over
    // it. Both start from nRow as the separator left it.
    if (isOn(s, R::lShadow)) shadow(s, height);
    if (isOn(s, R::lGrid)) grid(s, height, intOf(s, R::nRow), kBar);
    runGuarded(s, R::bStartLine, kOnStartLine);
}

void endLine(const Value& s, int64_t height) {
    using namespace treport_page_local;
    // The event runs before nRow moves, so its block still sees the row of the line being ended.
    runGuarded(s, R::bEndLine, kOnEndLine);
    setInt(s, R::nRow, intOf(s, R::nRow) + height);
    // lFirstRow must be cleared before the page test: if the page ends here, startPage turns it on
    // again for the new page.
    setOn(s, R::lFirstRow, false);
    if (intOf(s, R::nRow) >= intOf(s, R::nBottomRow)) endPage(s);
}

// nPage is raised before the event, header and title, so their blocks see the new number. colTitle
// comes last because it leaves nRow where the data begins.
void startPage(const Value& s) {
    using namespace treport_page_local;
    kStartPage(rt::readData(s, R::oDevice));
    setInt(s, R::nPage, intOf(s, R::nPage) + 1);
    showPage(s);
    runGuarded(s, R::bStartPage, kOnStartPage);
    sayLine(rt::readData(s, R::oHeader), 0);
    sayLine(rt::readData(s, R::oTitle), 0);
    colTitle(s);
    setOn(s, R::lFirstRow, true);
}

// Totals are printed at the current row and the footer at its fixed rows from the layout. Both
// events after it come before the device ends the page, so they can still print on it. bPostEnd
// runs only on the last page, and not when the report was broken off.
void endPage(const Value& s) {
    using namespace treport_page_local;
    runGuarded(s, R::bEndPage, kOnEndPage);
    pageTotal(s);
    sayLine(rt::readData(s, R::oFooter), 0);
    runGuarded(s, R::bPostPage, kOnPostPage);
    if (isOn(s, R::lFinish) && !isOn(s, R::lBreak)) runGuarded(s, R::bPostEnd, kOnPostEnd);
    kEndPage(rt::readData(s, R::oDevice));
    // Unless the report is finishing, the next page starts at once. Code that calls endPage in the
    // middle of a report therefore goes on with a page that already has its titles.
    if (!isOn(s, R::lFinish)) startPage(s);
}

// Starts from nTitleRow whatever nRow was, and moves nRow down past the upper rule, the title
// lines and the lower rule.
void colTitle(const Value& s) {
    using namespace treport_page_local;
    setInt(s, R::nRow, intOf(s, R::nTitleRow));
    const int64_t up = intOf(s, R::nTitleUpLine);
    totalLine(s, up, 1);
    std::vector<Value> columns = itemsOf(s, R::aColumns);
    for (int64_t line = 1; line <= intOf(s, R::nMaxTitle); ++line) {
        int64_t h = 0;
        // All columns use the tallest title height, so that their titles share one row per line.
        for (const Value& c : columns) h = std::max(h, titleHeight(c, line));
        for (const Value& c : columns) sayTitle(c, intOf(s, R::nRow), line);
        // The title lines get vertical grid bars only when there is an upper rule for them to hang
        // from.
        if (up) grid(s, h, intOf(s, R::nRow), kBar);
        setInt(s, R::nRow, intOf(s, R::nRow) + h);
    }
    totalLine(s, intOf(s, R::nTitleDnLine), 2);
    setOn(s, R::lFirstRow, true);
}

// Draws a rule under or over the columns and moves nRow past it: one row in a text file, ruleBand
// elsewhere. Kind 0 draws nothing and leaves nRow alone, so callers can pass an unset rule
// straight on.
void totalLine(const Value& s, int64_t kind, int64_t pos) {
    using namespace treport_page_local;
    if (kind == 0) return;
    std::vector<Value> columns = itemsOf(s, R::aColumns);
    const int64_t row = intOf(s, R::nRow), sep = intOf(s, R::nSeparator);
    const bool join = isOn(s, R::lJoin);
    if (textDevice(s)) {
        const char* ch = ruleChars(kind, pos);
        // gridOpen tells whether the column to the left had a grid. The first grid column of a run
        // opens with the left corner, the next ones with the separator character. Two grid columns
        // of width 3 and a separator of 1 give corner, three dashes, separator, three dashes,
        // corner.
        bool gridOpen = false;
        for (size_t i = 0; i < columns.size(); ++i) {
            const Value& c = columns[i];
            const int64_t left = intOf(c, C::nCalCol), width = intOf(c, C::nWidth);
            const bool g = isOn(c, C::lGrid);
            if (g) sayRaw(s, row, left - 1, std::string(1, gridOpen ? ch[1] : ch[2]));
            else if (join && i > 0) sayRaw(s, row, left - 1, std::string(1, ch[0]));
            gridOpen = g;
            sayRaw(s, row, left, std::string(static_cast<size_t>(std::max<int64_t>(width, 0)), ch[0]));
            // The right corner closes a run of grid columns, either at the last column or before a
            // column without a grid.
            if (g && i + 1 == columns.size()) sayRaw(s, row, left + width, std::string(1, ch[3]));
            if (g && i + 1 < columns.size() && !isOn(columns[i + 1], C::lGrid))
                sayRaw(s, row, left + width, std::string(1, ch[3]));
        }
        setInt(s, R::nRow, row + 1);
        return;
    }
    const int64_t band = ruleBand(s);
    const Value pen = rt::readData(s, R::oPenHorz);
    // Where the rules lie within the band, as fractions. For a band of 30 a single rule is at 15,
    // a double one at 12 and 18.
    const double marks[2] = {kind == 2 ? 0.4 : 0.5, kind == 2 ? 0.6 : 0.5};
    for (const Value& c : columns) {
        int64_t left = intOf(c, C::nCalCol), right = left + intOf(c, C::nWidth);
        // Drawing each column's rule half a separator further on both sides makes neighbouring
        // rules meet.
        if (join) {
            left -= sep / 2;
            right += sep / 2;
        }
        for (int m = 0; m < (kind == 2 ? 2 : 1); ++m) {
            const int64_t y = row + static_cast<int64_t>(band * marks[m]);
            line(s, y, left, y, right, pen);
        }
        if (!isOn(c, C::lGrid)) continue;
        // The vertical grid lines stop at the rule instead of sticking out. With a band of 30 and
        // a double rule, a closing rule has them from 0 to 18, an opening one from 12 to 30; with
        // a single rule the bounds are 15. A crossing rule has them run through the whole band.
        int64_t from = row, to = row + band;
        if (kind == 2) {
            if (pos == 0) to = row + band * 6 / 10;
            else if (pos == 1) from = row + band * 4 / 10;
        } else {
            if (pos == 0) to = row + band / 2;
            else if (pos == 1) from = row + band / 2;
        }
        const Value cpen = penAt(s, intOf(c, C::nPen));
        const int64_t gl = intOf(c, C::nCalCol) - sep / 2, gr = intOf(c, C::nCalCol) + intOf(c, C::nWidth) + sep / 2;
        line(s, from, gl, to, gl, cpen);
        line(s, from, gr, to, gr, cpen);
    }
    setInt(s, R::nRow, row + band);
}

// Prints the totals at the foot of a page. Page totals need lPageTotal, while the last page shows
// the grand total even without it.
void pageTotal(const Value& s) {
    using namespace treport_page_local;
    const bool finish = isOn(s, R::lFinish);
    const int64_t kind = intOf(s, R::nTotalLine);
    if (!isOn(s, R::lTotal) || (!isOn(s, R::lPageTotal) && !finish)) {
        // With no totals to print, the table is still closed by a rule if it has separators or
        // joined rules, single if nTotalLine is unset.
        if (isOn(s, R::lSeparator) || isOn(s, R::lJoin)) totalLine(s, kind == 0 ? 1 : kind, 0);
        return;
    }
    const bool box = isOn(s, R::lBoxOnTotal);
    // With a box the table goes on around the totals, so this rule crosses the grid and the one
    // after the totals closes it. Without a box this rule is itself the closing one.
    totalLine(s, kind, box ? 2 : 0);
    const int64_t lineH = intOf(s, R::nStdLineHeight);
    if (box) grid(s, lineH, intOf(s, R::nRow), kBar);
    std::vector<Value> columns = itemsOf(s, R::aColumns);
    const std::string label = textOf(rt::readData(s, finish ? R::cGrandTotal : R::cPageTotal));
    const int64_t row = intOf(s, R::nRow);
    if (!label.empty() && !columns.empty())
        say(s, row, intOf(columns.front(), C::nCalCol), label, fontIndex(rt::readData(s, R::bStdFont)), 1, true);
    // nTotal is printed as it stands and not reset here.
    for (const Value& c : columns)
        if (isOn(c, C::lTotal)) sayTotalValue(s, c, numOf(c, C::nTotal), row);
    setInt(s, R::nRow, row + lineH);
    if (box) totalLine(s, kind, 0);
}

void shadow(const Value& s, int64_t height) {
    const int64_t row = intOf(s, R::nRow);
    for (const Value& c : itemsOf(s, R::aColumns)) {
        if (!isOn(c, C::lShadow)) continue;
        // Shading of a grid column reaches two pen widths further on each side, towards the grid
        // lines: 6 with a pen 3 wide.
        const int64_t widen = isOn(c, C::lGrid) ? 2 * penWidth(penAt(s, intOf(c, C::nPen))) : 0;
        const int64_t left = intOf(c, C::nCalCol) - widen, right = intOf(c, C::nCalCol) + intOf(c, C::nWidth) + widen;
        fill(s, row, left, row + height, right);
    }
}

// Draws the vertical lines on both sides of each grid column, for the given height from row. The
// report's lGrid must be on as well as the column's own. nRow does not move.
void grid(const Value& s, int64_t height, int64_t row, const std::string& ch) {
    using namespace treport_page_local;
    if (height <= 0 || !isOn(s, R::lGrid)) return;
    const int64_t sep = intOf(s, R::nSeparator);
    for (const Value& c : itemsOf(s, R::aColumns)) {
        if (!isOn(c, C::lGrid)) continue;
        const int64_t left = intOf(c, C::nCalCol), right = left + intOf(c, C::nWidth);
        if (textDevice(s)) {
            // In a text file the bar fills the whole separator, at least one character, and is
            // repeated on each row. Only the first character of ch counts; an empty ch gives the
            // default bar.
            const std::string bar(static_cast<size_t>(std::max<int64_t>(sep, 1)), ch.empty() ? kBar[0] : ch[0]);
            for (int64_t r = row; r < row + height; ++r) {
                sayRaw(s, r, left - static_cast<int64_t>(bar.size()), bar);
                sayRaw(s, r, right, bar);
            }
            continue;
        }
        const Value pen = penAt(s, intOf(c, C::nPen));
        // At half a separator outside the column, the lines of neighbours coincide. With a
        // separator of 10, a column from 100 to 160 has its right line at 165, and the next one,
        // starting at 170, has its left line there too.
        line(s, row, left - sep / 2, row + height, left - sep / 2, pen);
        line(s, row, right + sep / 2, row + height, right + sep / 2, pen);
    }
}

void separator(const Value& s, int64_t pen, int64_t row) {
    using namespace treport_page_local;
    std::vector<Value> columns = itemsOf(s, R::aColumns);
    if (columns.empty()) return;
    if (textDevice(s)) {
        const int64_t sep = intOf(s, R::nSeparator);
        // A text file gets one unbroken line through all columns, whether or not they have
        // lSeparator.
        std::string text(1, box(0xC3));
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) text += box(0xC5);
            text += std::string(static_cast<size_t>(std::max<int64_t>(intOf(columns[i], C::nWidth), 0)), box(0xC4));
        }
        text += box(0xB4);
        sayRaw(s, row, intOf(s, R::nMargin) - sep, text);
        // shadow works from nRow, so it has to run before nRow moves on.
        shadow(s, 1);
        setInt(s, R::nRow, row + 1);
        return;
    }
    const int64_t count = static_cast<int64_t>(itemsOf(s, R::aPen).size());
    // This pen sets only the spacing; each column's rule is drawn with the column's own pen. A
    // number outside aPen falls back to the horizontal pen. With a width of 3 the rules lie at row
    // + 6 and nRow moves to row + 12.
    const Value chosen = pen >= 1 && pen <= count ? penAt(s, pen) : rt::readData(s, R::oPenHorz);
    const int64_t w = penWidth(chosen);
    for (const Value& c : columns) columnSeparator(c, row + 2 * w, false);
    setInt(s, R::nRow, row + 4 * w);
}

std::string groupKey(const Value& g) { return textOf(evalOr(getData(g, G::bGroup), {}, true)); }

// A group also counts as changed once bWhile turns false, which lets the last group be closed
// although its key is the same. Keys are compared as text with the one startGroup stored.
bool groupChanged(const Value& g) {
    const Value s = getData(g, G::oReport);
    const Value bWhile = rt::readData(s, R::bWhile);
    if (bWhile.deref().isBlock() && !evalOr(bWhile).asLogical()) return true;
    return groupKey(g) != textOf(getData(g, G::cValue));
}

// aTotal gets one zero per column, the size sayGroupTotals expects when it indexes by nOrder.
// lNeedStart marks the group as waiting for startGroup, which clears it.
void groupReset(const Value& g) {
    const Value s = getData(g, G::oReport);
    const size_t n = itemsOf(s, R::aColumns).size();
    setData(g, G::aTotal, Value::array(std::vector<Value>(n, num(0))));
    setInt(g, G::nCounter, 0);
    setOn(g, G::lNeedStart, true);
}

namespace {
namespace treport_page_local {
std::string groupHeader(const Value& g) { return textOf(evalOr(getData(g, G::bHeader), {}, true)); }
std::string groupFooter(const Value& g) { return textOf(evalOr(getData(g, G::bFooter), {}, true)); }
}  // namespace treport_page_local
}  // namespace

void sayGroupLine(const Value& g, int64_t row, bool header) {
    using namespace treport_page_local;
    const Value s = getData(g, G::oReport);
    // The text is evaluated at the moment of printing, from the report's margin and in the font of
    // the header or the footer.
    say(s, row, intOf(s, R::nMargin), header ? groupHeader(g) : groupFooter(g),
        fontIndex(getData(g, header ? G::bHeadFont : G::bFootFont)), 1, true);
}

// n counts from 0, and an index past the last group does nothing. The start flag is cleared even
// when bWhile has already ended the data; in that case no header is printed and cValue keeps its
// key.
void startGroup(const Value& s, size_t n) {
    using namespace treport_page_local;
    std::vector<Value> groups = itemsOf(s, R::aGroups);
    if (n >= groups.size()) return;
    const Value& g = groups[n];
    setOn(g, G::lNeedStart, false);
    const Value bWhile = rt::readData(s, R::bWhile);
    if (bWhile.deref().isBlock() && !evalOr(bWhile).asLogical()) return;
    // The old key is saved before the new one replaces it, so the bStartGroup block can read both.
    setData(g, G::cOldValue, getData(g, G::cValue));
    setData(g, G::cValue, Value::string(groupKey(g)));
    runGuarded(s, R::bStartGroup, kOnStartGroup, {g});
    if (groupHeader(g).empty()) return;
    // The header line is never lower than a standard line, even if its font is smaller.
    const int64_t h = std::max<int64_t>(intOf(g, G::nHeaderHeight), intOf(s, R::nStdLineHeight));
    startLine(s, h, false);
    sayGroupLine(g, intOf(s, R::nRow), true);
    if (isOn(s, R::lSummary) && groupFooter(g).empty()) sayGroupTotals(s, g, intOf(s, R::nRow));
    endLine(s, h);
}

// Closes group n: rule, footer and totals, then a page change if asked for. The group is reset
// only at the end, because the footer, the totals and the bPostGroup block still need its figures.
void endGroup(const Value& s, size_t n) {
    using namespace treport_page_local;
    std::vector<Value> groups = itemsOf(s, R::aGroups);
    if (n >= groups.size()) return;
    const Value& g = groups[n];
    runGuarded(s, R::bEndGroup, kOnEndGroup, {g});
    const bool summary = isOn(s, R::lSummary);
    const int64_t lineH = intOf(s, R::nStdLineHeight);
    const int64_t footH = std::max<int64_t>(intOf(g, G::nFooterHeight), lineH);
    if (isOn(s, R::lTotal) && !summary) {
        // The rule gets a line of its own, two footer heights tall, with the stroke halfway down;
        // a text file has it on the first row. Going through startLine lets it move to a new page
        // if there is no room.
        const int64_t h = 2 * footH;
        startLine(s, h, false);
        const int64_t row = intOf(s, R::nRow);
        for (const Value& c : itemsOf(s, R::aColumns)) {
            if (!isOn(c, C::lTotal)) continue;
            const int64_t left = intOf(c, C::nCalCol), width = intOf(c, C::nWidth);
            if (textDevice(s)) sayRaw(s, row, left, std::string(static_cast<size_t>(std::max<int64_t>(width, 0)), box(0xC4)));
            else line(s, row + h / 2, left, row + h / 2, left + width, rt::readData(s, R::oPenHorz));
        }
        endLine(s, h);
    }
    if (!groupFooter(g).empty()) {
        // Footer text and totals share one line. nRow is read after startLine, which may have
        // changed the page.
        startLine(s, footH, false);
        sayGroupLine(g, intOf(s, R::nRow), false);
        sayGroupTotals(s, g, intOf(s, R::nRow));
        // Without a footer the totals get a standard line to themselves, which is used up even if
        // no column has totals. In a summary report nothing is printed here.
        endLine(s, footH);
    } else if (!summary) {
        startLine(s, lineH, false);
        sayGroupTotals(s, g, intOf(s, R::nRow));
        endLine(s, lineH);
    }
    runGuarded(s, R::bPostGroup, kOnPostGroup, {g});
    // lEject starts a new page for the next group. It is skipped when the page has no line yet,
    // and when bWhile or bFor says that the current record is not to be printed, as the new page
    // could otherwise stay empty.
    if (isOn(g, G::lEject) && !isOn(s, R::lFirstRow)) {
        const Value bWhile = rt::readData(s, R::bWhile), bFor = rt::readData(s, R::bFor);
        const bool more = (!bWhile.deref().isBlock() || evalOr(bWhile).asLogical()) &&
                          (!bFor.deref().isBlock() || evalOr(bFor).asLogical());
        if (more) endPage(s);
    }
    groupReset(g);
}

namespace {
namespace treport_page_local {

// The methods from here on are thin wrappers that fill in missing arguments and return an empty
// Value. A missing height means one standard line.
Value mStartLine(Frame& f) {
    const Value& s = f.self();
    startLine(s, rt::lib::intOr(f, 1, intOf(s, R::nStdLineHeight)), f.arg(2).asLogical());
    return Value();
}
Value mEndLine(Frame& f) {
    const Value& s = f.self();
    endLine(s, rt::lib::intOr(f, 1, intOf(s, R::nStdLineHeight)));
    return Value();
}
// Turns a function that takes only the report into a method; the function is a template argument,
// so one wrapper serves all of these.
template <void (*Fn)(const Value&)>
Value plain(Frame& f) {
    Fn(f.self());
    return Value();
}
// Methods count groups from 1, the functions from 0. Numbers below 1 are dropped here, before the
// cast to an unsigned size; those past the end are caught by startGroup and endGroup.
template <void (*Fn)(const Value&, size_t)>
Value groupAt(Frame& f) {
    const int64_t n = rt::lib::intOr(f, 1, 1);
    if (n >= 1) Fn(f.self(), static_cast<size_t>(n - 1));
    return Value();
}
// Without arguments this gives a single rule in the closing position.
Value mTotalLine(Frame& f) {
    totalLine(f.self(), rt::lib::intOr(f, 1, 1), rt::lib::intOr(f, 2, 0));
    return Value();
}
Value mShadow(Frame& f) {
    shadow(f.self(), rt::lib::intOr(f, 1, intOf(f.self(), R::nStdLineHeight)));
    return Value();
}
// Without arguments the grid covers one standard line at the current row.
Value mGrid(Frame& f) {
    const Value& s = f.self();
    grid(s, rt::lib::intOr(f, 1, intOf(s, R::nStdLineHeight)), rt::lib::intOr(f, 2, intOf(s, R::nRow)),
         rt::lib::textOr(f, 3, kBar));
    return Value();
}
// Defaults to pen 1 and the current row; the call moves nRow on, as it does from startLine.
Value mSeparator(Frame& f) {
    const Value& s = f.self();
    separator(s, rt::lib::intOr(f, 1, 1), rt::lib::intOr(f, 2, intOf(s, R::nRow)));
    return Value();
}

}  // namespace treport_page_local
}  // namespace

// Registers the wrappers under the names by which methods of the report object are called. Code in
// this file calls the functions directly and does not go through these names.
void addPageMethods(rt::ClassBuilder& b) {
    using namespace treport_page_local;
    b.method("StartLine", mStartLine).method("EndLine", mEndLine).method("StartPage", plain<startPage>);
    b.method("EndPage", plain<endPage>).method("ColTitle", plain<colTitle>).method("PageTotal", plain<pageTotal>);
    b.method("StartGroup", groupAt<startGroup>).method("EndGroup", groupAt<endGroup>).method("TotalLine", mTotalLine);
    b.method("Shadow", mShadow).method("Grid", mGrid).method("Separator", mSeparator);
}

}  // namespace win::report
