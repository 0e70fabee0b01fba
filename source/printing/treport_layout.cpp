// The report's layout on its device (Stabilize): column widths and heights, the centred
// margin, the rows of header, title and footer, and the band left for data lines.
#include <windows.h>

#include <algorithm>

#include "runtime/lib/memolines.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/base/prelude.h"
#include "source/printing/treport_parts.h"
#include "source/base/msgbox.h"
#include "source/base/resources.h"

namespace win::report {

namespace {
namespace treport_layout_local {

// Bit of nBusy telling that nSeparator was measured here (not set by the user).
constexpr int64_t kMeasuredSeparator = int64_t{1} << 29;

// The font number is evaluated on each call, so a block can change it between calls. A result that
// is not a number gives the fallback, so a column or line without a usable font block takes font
// 1.
int64_t fontIndex(const Value& block, int64_t fallback = 1) {
    Value v = evalOr(block, {}, true);
    return v.isNumber() ? v.asInt64() : fallback;
}

// An empty pattern counts as "B", so the text measured is never empty while n is positive. With
// pattern "0" and n = 6 the result is "000000"; zero or a negative n gives an empty string.
std::string repeated(const std::string& pattern, int64_t n) {
    std::string out;
    for (int64_t i = 0; i < n; ++i) out += pattern.empty() ? "B" : pattern;
    return out;
}

std::string loadString(int id) {
    return win::loadString(resourceModule(), static_cast<unsigned>(id));
}

// The printable width: the device's less both margins.
int64_t printable(const Value& s) { return intOf(s, R::nWidth) - intOf(s, R::nLeftMargin) - intOf(s, R::nRightMargin); }

}  // namespace treport_layout_local
}  // namespace

// The height a horizontal rule takes up, which totalLine also uses to move nRow. A text file
// spends one row on it; elsewhere a pen 3 wide gives a band of 30.
int64_t ruleBand(const Value& s) {
    return isTextFile(rt::readData(s, R::oDevice)) ? 1 : 10 * penWidth(rt::readData(s, R::oPenHorz));
}

// The line number is ignored: the title lines of one column share one font and so one height.
// Callers pass it while they loop over lines and take the tallest column.
int64_t titleHeight(const Value& column, int64_t) {
    using namespace treport_layout_local;
    const Value report = getData(column, C::oReport);
    return fontHeight(report, fontIndex(getData(column, C::bTitleFont)));
}

// How many print lines the column needs for the current record. A memo is trimmed and wrapped at
// nSize, the same way dataLine does it, so counting and printing agree; an empty memo still takes
// one line. An image column takes the larger of nImgLines and its number of data items, other
// columns one line per item.
int64_t lineCount(const Value& column) {
    std::vector<Value> data = itemsOf(column, C::aData);
    if (isOn(column, C::lMemo) && !data.empty()) {
        const int64_t size = std::max<int64_t>(intOf(column, C::nSize), 1);
        std::string text = rt::lib::trimmed(textOf(evalOr(data.front(), {}, true)));
        return std::max<int64_t>(rt::lib::memoLineCount(text, size), 1);
    }
    if (isOn(column, C::lImage)) return std::max<int64_t>(intOf(column, C::nImgLines), static_cast<int64_t>(data.size()));
    return static_cast<int64_t>(data.size());
}

// Stacks the texts downwards from the given row and stores their rows, widths and total height.
// With row 100 and fonts 40 and 30 high, aRow becomes 100 and 140 and nHeight 70. sayLine later
// reads these rows, so it needs this call first.
void stabilizeLine(const Value& line, int64_t row) {
    using namespace treport_layout_local;
    const Value report = getData(line, L::oReport);
    std::vector<Value> texts = itemsOf(line, L::aLine), fonts = itemsOf(line, L::aFont);
    std::vector<Value> rows, widths;
    int64_t height = 0, width = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        // A text with no entry in aFont gets an empty Value here and so falls back to font 1.
        const int64_t font = fontIndex(i < fonts.size() ? fonts[i] : Value());
        const std::string text = textOf(evalOr(texts[i], {}, true));
        rows.push_back(num(row + height));
        const int64_t w = textWidth(report, text, font);
        widths.push_back(num(w));
        width = std::max(width, w);
        height += fontHeight(report, font);
    }
    setData(line, L::aRow, Value::array(std::move(rows)));
    setData(line, L::aWidth, Value::array(std::move(widths)));
    setInt(line, L::nHeight, height);
    setInt(line, L::nWidth, width);
}

// Works out one column's heights, default size, image area and width. It stores the 1-based order
// that sayGroupTotals uses to pick the column's entry out of a group's aTotal, so the order must
// follow the position in aColumns.
void stabilizeColumn(const Value& c, int64_t order) {
    using namespace treport_layout_local;
    const Value report = getData(c, C::oReport);
    setInt(c, C::nOrder, order);
    const int64_t dataFont = fontIndex(getData(c, C::bDataFont));
    std::vector<Value> data = itemsOf(c, C::aData), titles = itemsOf(c, C::aTitle), pictures = itemsOf(c, C::aPicture);
    setInt(c, C::nDataHeight, fontHeight(report, dataFont));
    setInt(c, C::nTitleHeight, titleHeight(c, 1));
    // These default sizes have to be set before the width is worked out below, because a size
    // still at zero there means "measure the contents".
    if (intOf(c, C::nSize) == 0 && isOn(c, C::lMemo)) setInt(c, C::nSize, 50);
    if (intOf(c, C::nSize) == 0 && isOn(c, C::lImage)) setInt(c, C::nSize, 10);
    // An image column without an image block uses its first data item as the image. That item is
    // then replaced by a block giving empty text, so sayData does not print the source as text
    // over the picture. Once bImage holds a block, a later layout leaves both alone.
    if (isOn(c, C::lImage) && !data.empty() && !getData(c, C::bImage).deref().isBlock()) {
        setData(c, C::bImage, data.front());
        data.front() = rt::nativeBlock([](Frame&) { return Value::string(""); }, "bData");
        setData(c, C::aData, Value::array(data));
    }
    // An image takes up whole data lines. With nImgHtx 100, a data height of 30 and no nImgLines,
    // it gets 100 / 30 + 1 = 4 lines and nImgHtx becomes 120. With neither value given it gets 4
    // lines, and there are never fewer lines than data items. The count is written back, so the
    // next layout starts from it.
    if (isOn(c, C::lImage)) {
        const int64_t h = std::max<int64_t>(intOf(c, C::nDataHeight), 1);
        int64_t lines = intOf(c, C::nImgLines);
        if (lines <= 0) lines = intOf(c, C::nImgHtx) > 0 ? intOf(c, C::nImgHtx) / h + 1 : 4;
        lines = std::max<int64_t>(lines, static_cast<int64_t>(data.size()));
        setInt(c, C::nImgLines, lines);
        setInt(c, C::nImgHtx, lines * h);
    }
    const std::string pattern = getData(report, R::cCharPattern).str();
    int64_t size = intOf(c, C::nSize);
    // Without a size the column is as wide as its longest formatted value or title, counted in
    // characters and measured as that many patterns in the data font. Values are those of the
    // moment of layout, so longer ones met later do not widen the column. nSize stays 0, so each
    // layout measures again.
    if (size == 0) {
        for (size_t i = 0; i < data.size(); ++i)
            size = std::max<int64_t>(size, static_cast<int64_t>(
                formatted(evalOr(data[i], {}, true), i < pictures.size() ? pictures[i] : Value()).size()));
        for (const Value& t : titles) size = std::max<int64_t>(size, static_cast<int64_t>(textOf(evalOr(t, {}, true)).size()));
        setInt(c, C::nWidth, textWidth(report, repeated(pattern, size), dataFont));
    } else {
        // A given size is measured with "B" whatever cCharPattern says; the pattern serves only
        // for columns measured from their contents.
        setInt(c, C::nWidth, textWidth(report, repeated("B", size), dataFont));
    }
}

// Header and footer are evaluated once here to see whether they yield text. An empty one gets
// height 0 and its flag off; otherwise the height comes from its own font.
void stabilizeGroup(const Value& g, int64_t order) {
    using namespace treport_layout_local;
    const Value report = getData(g, G::oReport);
    setInt(g, G::nOrder, order);
    const std::string header = textOf(evalOr(getData(g, G::bHeader), {}, true));
    const std::string footer = textOf(evalOr(getData(g, G::bFooter), {}, true));
    setInt(g, G::nHeaderHeight, header.empty() ? 0 : fontHeight(report, fontIndex(getData(g, G::bHeadFont))));
    setInt(g, G::nFooterHeight, footer.empty() ? 0 : fontHeight(report, fontIndex(getData(g, G::bFootFont))));
    setOn(g, G::lHeader, !header.empty());
    setOn(g, G::lFooter, !footer.empty());
}

namespace {
namespace treport_layout_local {

// Rows of the header (from the top margin), the title (below it) and the footer (above the
// bottom margin).
void placeLines(const Value& s) {
    // The header goes first because its height decides where the title starts. The footer is laid
    // out twice: the pass at row 0 serves only to learn its height, the second puts it that far
    // above the bottom margin. With page height 3000, margin 100 and footer height 80 it starts at
    // row 2820.
    const Value header = rt::readData(s, R::oHeader), title = rt::readData(s, R::oTitle),
                footer = rt::readData(s, R::oFooter);
    const int64_t top = intOf(s, R::nTopMargin);
    stabilizeLine(header, top);
    stabilizeLine(title, top + intOf(header, L::nHeight));
    stabilizeLine(footer, 0);
    stabilizeLine(footer, intOf(s, R::nHeight) - intOf(s, R::nDnMargin) - intOf(footer, L::nHeight));
    // The first row below header and title, which is where colTitle starts on each page.
    setInt(s, R::nTitleRow, intOf(header, L::nHeight) + intOf(title, L::nHeight) + top);
}

}  // namespace treport_layout_local
}  // namespace

// The order matters: the separator width and the column sizes come first, then the stretch and the
// fit test, then the positions and the data band, each built on the fields set before. lStable is
// turned on only at the very end; each early return leaves it off, so a caller can tell that the
// layout did not complete.
void stabilize(const Value& s) {
    using namespace treport_layout_local;
    std::vector<Value> columns = itemsOf(s, R::aColumns);
    if (columns.empty()) {
        setOn(s, R::lCreated, false);
        setOn(s, R::lStable, false);
        return;
    }
    const Value device = rt::readData(s, R::oDevice);
    const bool file = isTextFile(device);
    const int64_t stdFont = fontIndex(rt::readData(s, R::bStdFont));
    // A separator set by the user is kept. One measured by an earlier layout is measured again,
    // since the device or the standard font may have changed. The bit is added with an or, so the
    // event bits that share nBusy survive.
    if (rt::readData(s, R::nSeparator).isNil() || (intOf(s, R::nBusy) & kMeasuredSeparator)) {
        setInt(s, R::nSeparator, textWidth(s, "B", stdFont));
        setInt(s, R::nBusy, intOf(s, R::nBusy) | kMeasuredSeparator);
    }
    setInt(s, R::nStdLineHeight, fontHeight(s, stdFont));
    int64_t maxTitle = 0, maxData = 0;
    for (const Value& c : columns) {
        maxTitle = std::max<int64_t>(maxTitle, static_cast<int64_t>(itemsOf(c, C::aTitle).size()));
        maxData = std::max<int64_t>(maxData, static_cast<int64_t>(itemsOf(c, C::aData).size()));
    }
    setInt(s, R::nMaxTitle, maxTitle);
    setInt(s, R::nMaxData, maxData);
    const Value empty = rt::nativeBlock([](Frame&) { return Value::string(""); }, "bEmpty");
    std::vector<Value> text, data;
    // Short columns are filled up with blocks giving empty text, so that aText and aData have the
    // same number of lines for each column. With one and three title lines, both end up with
    // three.
    for (const Value& c : columns) {
        std::vector<Value> t = itemsOf(c, C::aTitle), d = itemsOf(c, C::aData);
        t.resize(static_cast<size_t>(maxTitle), empty);
        d.resize(static_cast<size_t>(maxData), empty);
        text.push_back(Value::array(std::move(t)));
        data.push_back(Value::array(std::move(d)));
    }
    rt::writeData(s, R::aText, Value::array(std::move(text)));
    rt::writeData(s, R::aData, Value::array(std::move(data)));
    std::vector<Value> groups = itemsOf(s, R::aGroups);
    setOn(s, R::lGroup, !groups.empty());
    // Columns must be laid out before the loop below adds up their nWidth.
    for (size_t i = 0; i < columns.size(); ++i) stabilizeColumn(columns[i], static_cast<int64_t>(i + 1));
    for (size_t i = 0; i < groups.size(); ++i) stabilizeGroup(groups[i], static_cast<int64_t>(i + 1));
    bool total = false, shade = false, grids = false;
    int64_t width = 0;
    const int64_t sep = intOf(s, R::nSeparator);
    for (size_t i = 0; i < columns.size(); ++i) {
        total = total || isOn(columns[i], C::lTotal);
        shade = shade || isOn(columns[i], C::lShadow);
        grids = grids || isOn(columns[i], C::lGrid);
        // The separator is counted only between columns: three columns of 100 with a separator of
        // 10 make 320.
        width += intOf(columns[i], C::nWidth) + (i > 0 ? sep : 0);
    }
    setOn(s, R::lTotal, total);
    setOn(s, R::lShadow, shade);
    setOn(s, R::lGrid, grids);
    // A stretch column takes up the difference to the printable width (or gives back the excess,
    // at most 0.75 of its width).
    const int64_t stretch = intOf(s, R::nStretchCol);
    // nStretchCol is 1-based, and a value outside the columns turns stretching off. A text file is
    // left out because its page width is set from the contents further down. With room 1000, total
    // 900 and a column of 200, the column grows to 300. With total 1300 it can give back only 150
    // of the 300 needed, so the report stays too wide and goes on to the test below.
    if (!file && stretch >= 1 && stretch <= static_cast<int64_t>(columns.size())) {
        const Value& c = columns[static_cast<size_t>(stretch - 1)];
        const int64_t w = intOf(c, C::nWidth), room = printable(s);
        int64_t delta = room - width;
        if (delta < 0) delta = std::max<int64_t>(delta, -(w * 3 / 4));
        if (delta != 0 && w > 0) {
            // The wrapping size of a memo follows its width in proportion: 50 characters at width
            // 200 become 75 at width 300. It has to be set before nWidth changes, as w is the old
            // width.
            if (isOn(c, C::lMemo)) setInt(c, C::nSize, intOf(c, C::nSize) * (w + delta) / w);
            setInt(c, C::nWidth, w + delta);
            width += delta;
        }
    }
    placeLines(s);
    // A header, title or footer wider than the columns widens the whole report, so this needs the
    // widths that placeLines has just measured.
    for (R l : {R::oTitle, R::oHeader, R::oFooter}) width = std::max(width, intOf(rt::readData(s, l), L::nWidth));
    setInt(s, R::nRptWidth, width);
    // A text file has no fixed paper width, so the page is made to fit the report plus ten
    // separators and the device is told the new size. The test for excess width is therefore not
    // needed for it.
    if (file) {
        setInt(s, R::nWidth, width + 10 * sep);
        kSetSize.sendIf(device, {num(width + 10 * sep), num(intOf(s, R::nHeight))});
    } else if (width > printable(s)) {
        // With lAutoLand on, a report too wide for a page that is not landscape returns unstable
        // with lIsNarrow set, leaving the change of orientation to the caller. As lIsNarrow is
        // tested first, this happens once; a later layout that is still too wide asks the user
        // instead.
        if (isOn(s, R::lAutoLand) && !isOn(s, R::lIsNarrow) && kGetOrientation.sendIf(device).asInt64() != DMORIENT_LANDSCAPE) {
            setOn(s, R::lIsNarrow, true);
            setOn(s, R::lStable, false);
            return;
        }
        // Any answer but Yes gives up the layout. After Yes it goes on with a report wider than
        // the printable width.
        if (messageBox(loadString(5), loadString(6), MB_ICONQUESTION | MB_YESNO) != IDYES) {
            setOn(s, R::lStable, false);
            return;
        }
    }
    // With printable width 1000, report width 800 and left margin 50 the report starts at 150. A
    // report that is too wide would give a negative half, so it starts at the left margin.
    const int64_t margin = std::max<int64_t>((printable(s) - width) / 2, 0) + intOf(s, R::nLeftMargin);
    setInt(s, R::nMargin, margin);
    std::vector<Value> cols;
    int64_t at = margin;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Value& c = columns[i];
        // A column with its own nCol stands exactly there, and those after it follow on from it.
        // The others start one separator after the end of the previous column, so the loop has to
        // run from left to right.
        if (intOf(c, C::nCol) > 0) at = intOf(c, C::nCol);
        else if (i > 0) at = intOf(columns[i - 1], C::nCalCol) + intOf(columns[i - 1], C::nWidth) + sep;
        setInt(c, C::nCalCol, at);
        cols.push_back(num(at));
    }
    rt::writeData(s, R::aCols, Value::array(std::move(cols)));
    placeLines(s);
    int64_t titles = 0, tallest = 0;
    // Each title line is as high as the tallest title font among the columns. colTitle adds up the
    // same heights while printing.
    for (int64_t line = 1; line <= maxTitle; ++line) {
        int64_t h = 0;
        for (const Value& c : columns) h = std::max(h, titleHeight(c, line));
        titles += h;
    }
    for (const Value& c : columns) tallest = std::max(tallest, intOf(c, C::nDataHeight));
    setInt(s, R::nTitleHeight, titles);
    // Each data line gets the height of the tallest data font, so that columns with different
    // fonts keep to common rows.
    rt::writeData(s, R::aDataHeight, Value::array(std::vector<Value>(static_cast<size_t>(maxData), num(tallest))));
    const int64_t lineH = intOf(s, R::nStdLineHeight), band = ruleBand(s);
    const bool seps = isOn(s, R::lSeparator), box = isOn(s, R::lBoxOnTotal);
    // What has to fit below the data is taken off the page height: footer, bottom margin, a totals
    // line with its rule, a separator band and the box line. With height 3000, footer 80, margin
    // 100, totals of 40 + 40 and a band of 30, nBottomRow is 2710. startLine and endLine change
    // pages by this value.
    const int64_t bottom = intOf(s, R::nHeight) - intOf(rt::readData(s, R::oFooter), L::nHeight) - intOf(s, R::nDnMargin) -
                           (total ? lineH + tallest : 0) - (seps ? band : 0) - (box ? lineH : 0);
    setInt(s, R::nBottomRow, bottom);
    setInt(s, R::nFirstdrow, intOf(s, R::nTitleRow) + (intOf(s, R::nTitleUpLine) ? lineH : 0) + titles +
                                 (intOf(s, R::nTitleDnLine) ? lineH : 0));
    setInt(s, R::nLastdrow, bottom - (total ? lineH / 2 : 0) - (seps ? band : 0) - (box ? lineH : 0));
    // Only a layout that got this far counts as stable. lFinish is cleared because endPage starts
    // a new page only while it is off.
    setOn(s, R::lStable, true);
    setOn(s, R::lFinish, false);
}

}  // namespace win::report
