// Spreadsheet cell addresses (celladdress.h).
#include "source/data/celladdress.h"

#include <algorithm>
#include <cctype>

namespace office {

// Writes row and column numbers as cell addresses and reads such text back into a Rect. Letters
// count in base 26 without a zero digit, so columnLetters takes one off before each digit: 28
// gives B, then 1 gives A, making "AB". A column below 1 gives no letters. In the other direction
// parseRange splits the text at the colon, has parseEnd read each end, and completes and orders
// the corners.
std::string columnLetters(int col) {
    std::string out;
    while (col > 0) {
        --col;
        out.insert(out.begin(), static_cast<char>('A' + col % 26));
        col /= 26;
    }
    return out;
}

std::string cellAddress(int row, int col) { return columnLetters(col) + std::to_string(row); }

std::string rangeAddress(const Rect& r) {
    if (r.row1 == r.row2 && r.col1 == r.col2) return cellAddress(r.row1, r.col1);
    return cellAddress(r.row1, r.col1) + ":" + cellAddress(r.row2, r.col2);
}

namespace {

// One end of a range: letters and/or digits, "$" allowed before each. Missing parts stay 0.
bool parseEnd(std::string_view t, int& row, int& col) {
    size_t i = 0;
    row = col = 0;
    if (i < t.size() && t[i] == '$') ++i;
    long c = 0;
    while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) {
        // The reverse of columnLetters: "AB" is 1, then 1*26+2 = 28.
        c = c * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
        // Checked at each letter, so a long run of letters is refused before it can overflow. XFD
        // is 16384, the last column allowed.
        if (c > kMaxCols) return false;
        ++i;
    }
    if (i < t.size() && t[i] == '$') ++i;
    long r = 0;
    const size_t digits = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        r = r * 10 + (t[i] - '0');
        if (r > kMaxRows) return false;
        ++i;
    }
    // Refuses leftover characters and an end with neither letters nor digits.
    if (i != t.size() || (c == 0 && i == digits)) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return row > 0 || col > 0;
}

std::string_view trimmedView(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

}  // namespace

bool parseRange(std::string_view text, Rect& out) {
    text = trimmedView(text);
    const size_t colon = text.find(':');
    int r1, c1, r2, c2;
    // Without a colon, find answers npos and substr takes the whole text.
    if (!parseEnd(text.substr(0, colon), r1, c1)) return false;
    if (colon == std::string_view::npos) {
        if (r1 == 0 || c1 == 0) return false;   // whole rows and columns need both ends
        r2 = r1;
        c2 = c1;
    } else if (!parseEnd(text.substr(colon + 1), r2, c2)) {
        return false;
    }
    // Both ends must be of one kind: cells, whole columns or whole rows.
    if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return false;
    // The ends are of one kind by now, so testing the first is enough: "A:C" becomes rows 1 to
    // kMaxRows.
    if (r1 == 0) {
        r1 = 1;
        r2 = kMaxRows;
    }
    if (c1 == 0) {
        c1 = 1;
        c2 = kMaxCols;
    }
    // The corners may come in either order: "C9:A1" gives the same Rect as "A1:C9". out is written
    // only on success.
    out = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

}  // namespace office
