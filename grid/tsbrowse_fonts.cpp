// TSBrowse's font changer (ChangeFont) and its column-width report (ShowSizes). Heights only
// grow here: a smaller font leaves the rows as they were.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "grid/paintparts.h"
#include "grid/tsbrowse.h"
#include "source/base/msgbox.h"
#include "source/base/twindowdata.h"

namespace win {

namespace {
namespace tsbrowse_fonts_local {

using namespace grid;

enum Level : int64_t { kAll = 0, kCells = 1, kHeaders = 2, kFooters = 3 };

int64_t linesOf(const Value& text) {
    return text.isString() ? 1 + static_cast<int64_t>(std::count(text.str().begin(), text.str().end(), '\r')) : 1;
}

// ChangeFont(oFont, nColumn = 0, nLevel): cells (1), headers (2, while drawn) or footers (3,
// while drawn), all three without a level; each band's height grows to the font's.
Value mChangeFont(Frame& f) {
    const Value& s = f.self();
    const Value font = f.arg(1);
    if (!font.isObject()) return s;
    const int64_t which = rt::lib::intOr(f, 2, 0);
    const int64_t level = f.arg(3).isNumber() ? f.arg(3).asInt64() : kAll;
    const int64_t charHeight = fontMetrics(font).height;
    const int64_t height = charHeight + 1;
    const bool headers = (level == kAll || level == kHeaders) && isOn(s, D::lDrawHeaders);
    const bool footers = (level == kAll || level == kFooters) && isOn(s, D::lFooting) && get(s, D::lDrawFooters).asLogical();
    int64_t head = std::max(count(s, D::nHeightHead), height), foot = std::max(count(s, D::nHeightFoot), height);
    for (int64_t i = 1; i <= columnCount(s); ++i) {
        if (which != 0 && which != i) continue;
        const Value col = column(s, i);
        if (level == kAll || level == kCells) setData(col, C::oFont, font);
        if (headers) {
            setData(col, C::oFontHead, font);
            head = std::max(head, charHeight * linesOf(getData(col, C::cHeading)) + 1);
        }
        if (footers) {
            setData(col, C::oFontFoot, font);
            foot = std::max(foot, charHeight * linesOf(getData(col, C::cFooting)) + 1);
        }
    }
    if (level == kAll || level == kCells) setNum(s, D::nHeightCell, std::max(count(s, D::nHeightCell), height));
    if (headers) setNum(s, D::nHeightHead, head);
    if (footers) setNum(s, D::nHeightFoot, foot);
    refresh(s, true);
    return s;
}

std::string padded(int64_t n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*lld", width, static_cast<long long>(n));
    return buf;
}

// ShowSizes(): every column's width, their sum and the grid's width, in a message box.
Value mShowSizes(Frame& f) {
    const Value& s = f.self();
    std::string text;
    int64_t total = 0;
    for (int64_t i = 1; i <= columnCount(s); ++i) {
        const Value col = column(s, i);
        const Value heading = getData(col, C::cHeading);
        const int64_t width = getData(col, C::nWidth).asInt64();
        total += width;
        text += (heading.isString() ? heading.str() : message(s, 24) + " " + std::to_string(i)) + ": " + padded(width, 3) + " Pixels\r\n";
    }
    text += "\r\nTotal " + padded(total, 4) + " Pixels\r\n" + message(s, 25) + " " + padded(gridWidth(s), 4) + " Pixels\r\n";
    messageBox(text, message(s, 26), MB_OK | MB_ICONINFORMATION);
    return Value();
}

}  // namespace tsbrowse_fonts_local
}  // namespace

void addSBrowseFontMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_fonts_local;
    b.method("ChangeFont", mChangeFont).method("ShowSizes", mShowSizes);
}

}  // namespace win
