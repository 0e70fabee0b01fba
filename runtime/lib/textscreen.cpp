// The character screen's cells and the SETCOLOR colour strings.
#include "runtime/lib/textscreen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "runtime/lib/codepage.h"
#include "runtime/lib/output.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Keeps an 80 by 25 grid in memory and turns colour strings into the attribute byte stored beside
// each character. A colour text goes through pairAt, which cuts out one pair, then pairAttribute
// and colorNumber, which read its halves; a pair that says nothing is looked up in the defaults
// here. The painting methods put bytes straight into cells_ and call changed() after the last
// cell, so a listener hears of a finished operation. Text must already be in the screen's code
// page, which paintAtCursor sees to for the program's text.
constexpr std::string_view kDefaultColors = "W/N,N/W,N,N,N/W";

// Frame bytes of code page 850: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left.
constexpr char kSingle[] = {char(0xDA), char(0xC4), char(0xBF), char(0xB3), char(0xD9), char(0xC4), char(0xC0), char(0xB3)};
constexpr char kDouble[] = {char(0xC9), char(0xCD), char(0xBB), char(0xBA), char(0xBC), char(0xCD), char(0xC8), char(0xBA)};

// Pulls a row to the nearest one on the screen, 30 to 24 and -2 to 0. save and restore clamp
// alike, so the same corners name the same cells in both.
int clampRow(int r) { return std::clamp(r, 0, TextScreen::kRows - 1); }
int clampCol(int c) { return std::clamp(c, 0, TextScreen::kCols - 1); }

// Cuts off one pair per step: pair 1 of "W+/B,N/W" is "N/W", pair 2 is empty. The result points
// into `colors` and must not outlive it.
std::string_view pairAt(std::string_view colors, int pair) {
    for (int i = 0; i < pair; ++i) {
        size_t comma = colors.find(',');
        if (comma == std::string_view::npos) return {};
        colors.remove_prefix(comma + 1);
    }
    return colors.substr(0, colors.find(','));
}

// One half of a pair: its colour number (0-15), or -1 when it is empty or not understood.
int colorNumber(std::string_view half, bool& bright) {
    std::string letters;
    int number = -1;
    for (char c : half) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '+' || c == '*') bright = true;
        else if (std::isdigit(u)) number = (number < 0 ? 0 : number * 10) + (c - '0');
        else if (std::isalpha(u)) letters += static_cast<char>(std::toupper(u));
    }
    // Digits win over letters, and only the low four bits count: 15 stays 15, 16 becomes 0.
    if (number >= 0) return number & 0x0F;
    if (letters.empty()) return -1;
    // Letters add up their bits: BG is 1 | 2 = 3, GR is 2 | 4 = 6, and N adds nothing and stays 0.
    int n = 0;
    for (char c : letters) {
        if (c == 'B' || c == 'U') n |= 1;
        else if (c == 'G') n |= 2;
        else if (c == 'R') n |= 4;
        else if (c == 'W') n |= 7;
        else if (c == 'I') return 7;   // inverse: the pair is read as N/W below
    }
    return n;
}

// "fore/back" as an attribute; false when the pair says nothing.
bool pairAttribute(std::string_view pair, unsigned char& attr) {
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    if (pair.empty()) return false;
    size_t slash = pair.find('/');
    std::string_view fore = pair.substr(0, slash);
    std::string_view back = slash == std::string_view::npos ? std::string_view() : pair.substr(slash + 1);
    bool brightFore = false, brightBack = false;
    int f = colorNumber(fore, brightFore);
    int b = colorNumber(back, brightBack);
    if (fore.find('I') != std::string_view::npos) f = 0, b = 7;
    // One readable half is enough; the other then counts as 0, black.
    if (f < 0 && b < 0) return false;
    f = std::max(f, 0) | (brightFore ? 8 : 0);
    b = std::max(b, 0) | (brightBack ? 8 : 0);
    // "W+/B" gives fore 7 | 8 = 15 and back 1, so 0x1F.
    attr = static_cast<unsigned char>((b << 4) | f);
    return true;
}

}  // namespace

// The length is given because the array has no terminating zero.
std::string_view singleFrame() { return {kSingle, 8}; }
std::string_view doubleFrame() { return {kDouble, 8}; }

unsigned char colorAttribute(std::string_view colors, int pair) {
    unsigned char attr = TextScreen::kPlainAttr;
    if (pairAttribute(pairAt(colors, pair), attr)) return attr;
    // A failed pairAttribute leaves attr alone, so a pair beyond the five defaults ends as
    // kPlainAttr.
    pairAttribute(pairAt(kDefaultColors, pair), attr);
    return attr;
}

std::string colorPairText(std::string_view colors, int pair) {
    unsigned char attr = 0;
    std::string_view text = pairAt(colors, pair);
    // The attribute serves only as a test here, so that this text and colorAttribute fall back to
    // the default in the same cases.
    if (!pairAttribute(text, attr)) text = pairAt(kDefaultColors, pair);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(text);
}

unsigned char currentColor(int pair) { return colorAttribute(runtime().settings.color, pair); }

std::string TextScreen::rowText(int row, int col, int count) const {
    std::string out;
    // Stops at the first cell off the screen, so a negative `col` gives an empty text.
    for (int c = col; c < col + count && inside(row, c); ++c) out += static_cast<char>(charAt(row, c));
    return out;
}

void TextScreen::clear() {
    cells_.assign(static_cast<size_t>(kRows * kCols * 2), '\0');
    for (size_t i = 0; i < cells_.size(); i += 2) {
        cells_[i] = static_cast<char>(kBlank);
        cells_[i + 1] = static_cast<char>(kPlainAttr);
    }
    changed();
}

void TextScreen::write(int row, int col, std::string_view oemBytes, unsigned char attr) {
    if (row < 0 || row >= kRows || oemBytes.empty()) return;   // nothing shown: nobody told
    for (char c : oemBytes) {
        if (col >= kCols) break;
        // Bytes left of the screen are used up without being painted: "abc" at column -1 shows
        // "bc" from column 0.
        if (col >= 0) {
            cells_[index(row, col)] = c;
            cells_[index(row, col) + 1] = static_cast<char>(attr);
        }
        ++col;
    }
    changed();
}

void TextScreen::fill(int top, int left, int bottom, int right, unsigned char attr) {
    top = clampRow(top), bottom = clampRow(bottom), left = clampCol(left), right = clampCol(right);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            cells_[index(r, c)] = static_cast<char>(kBlank);
            cells_[index(r, c) + 1] = static_cast<char>(attr);
        }
    changed();
}

void TextScreen::scroll(int top, int left, int bottom, int right, int rows, int cols, unsigned char attr) {
    top = clampRow(top), bottom = clampRow(bottom), left = clampCol(left), right = clampCol(right);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1, width = right - left + 1;
    // A shift as large as the rectangle leaves nothing to keep; fill also tells the listener,
    // hence the return.
    if ((rows == 0 && cols == 0) || std::abs(rows) >= height || std::abs(cols) >= width) {
        fill(top, left, bottom, right, attr);
        return;
    }
    // Cells are read from a copy, since moving down or right in place would read cells already
    // overwritten.
    const std::string before = cells_;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            // With rows = 1, row r takes row r + 1, and the bottom row, whose source lies outside,
            // turns blank.
            const int fromRow = r + rows, fromCol = c + cols;
            const bool kept = fromRow >= top && fromRow <= bottom && fromCol >= left && fromCol <= right;
            cells_[index(r, c)] = kept ? before[index(fromRow, fromCol)] : static_cast<char>(kBlank);
            cells_[index(r, c) + 1] = kept ? before[index(fromRow, fromCol) + 1] : static_cast<char>(attr);
        }
    changed();
}

void TextScreen::box(int top, int left, int bottom, int right, std::string_view frame, unsigned char attr) {
    if (top > bottom || left > right) return;
    // A frame text that is too short is completed with blanks.
    auto at = [&](size_t i) { return i < frame.size() ? frame[i] : ' '; };
    auto put = [&](int r, int c, char ch) {
        // The corners are not clamped: a box partly off the screen shows just the part that falls
        // on it.
        if (inside(r, c)) {
            cells_[index(r, c)] = ch;
            cells_[index(r, c) + 1] = static_cast<char>(attr);
        }
    };
    for (int c = left + 1; c < right; ++c) {
        put(top, c, at(1));
        // A box one row high has its top edge only, and the checks on `right` do the same for one
        // column.
        if (bottom > top) put(bottom, c, at(5));
    }
    for (int r = top + 1; r < bottom; ++r) {
        put(r, left, at(7));
        if (right > left) put(r, right, at(3));
        if (frame.size() > 8)
            for (int c = left + 1; c < right; ++c) put(r, c, frame[8]);
    }
    put(top, left, at(0));
    if (right > left) put(top, right, at(2));
    if (bottom > top) {
        put(bottom, left, at(6));
        if (right > left) put(bottom, right, at(4));
    }
    changed();
}

std::string TextScreen::save(int top, int left, int bottom, int right) const {
    top = clampRow(top), bottom = clampRow(bottom), left = clampCol(left), right = clampCol(right);
    std::string out;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) out.append(cells_, index(r, c), 2);
    return out;
}

void TextScreen::restore(int top, int left, int bottom, int right, std::string_view saved) {
    top = clampRow(top), bottom = clampRow(bottom), left = clampCol(left), right = clampCol(right);
    // Runs on across rows, so the saved bytes fit only a rectangle of the same width; a shorter
    // text leaves the remaining cells as they were.
    size_t at = 0;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right && at + 2 <= saved.size(); ++c, at += 2) {
            cells_[index(r, c)] = saved[at];
            cells_[index(r, c) + 1] = saved[at + 1];
        }
    changed();
}


void paintAtCursor(std::string_view ansiText, unsigned char attr) {
    // The cursor is only read; moving it on after the text is the caller's part.
    const ConsoleOutput& out = consoleOutput();
    textScreen().write(out.row, out.col, codepage::ansiToOem(ansiText), attr);
}

}  // namespace rt
