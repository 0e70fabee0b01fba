// The workbook model (workbook.h): cells, sheets, addresses and shown texts.
#include "source/data/workbook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace office {

// Any number other than left, top and right gives the bottom edge. The reference is to the style's
// own border, so assigning to it changes the style.
Border& Style::edge(int which) {
    switch (which) {
        case kEdgeLeft: return left;
        case kEdgeTop: return top;
        case kEdgeRight: return right;
        default: return bottom;
    }
}

bool operator==(const Border& a, const Border& b) { return a.lineStyle == b.lineStyle && a.weight == b.weight; }

// Asking for a cell creates it, and even an empty one then counts in used(); find() is the way to
// look without adding. The style is taken over only at creation, so a row or column style set
// later does not reach cells already made.
Cell& Sheet::at(int row, int col) {
    auto [it, made] = cells_.try_emplace({row, col});
    if (made) it->second.style = styleFor(row, col);
    return it->second;
}

// A row's style wins over its column's, and the sheet's base applies when neither is set.
const Style& Sheet::styleFor(int row, int col) const {
    if (auto r = rowStyles.find(row); r != rowStyles.end()) return r->second;
    if (auto c = columnStyles.find(col); c != columnStyles.end()) return c->second;
    return base;
}

const Cell* Sheet::find(int row, int col) const {
    auto it = cells_.find({row, col});
    return it == cells_.end() ? nullptr : &it->second;
}

Rect Sheet::used() const {
    if (cells_.empty()) return {};
    // The range starts inside out so that the first cell sets all four sides: a lone cell at row
    // 5, column 3 gives 5, 3, 5, 3. Rows and columns count from 1.
    Rect r{kMaxRows, kMaxCols, 1, 1};
    for (const auto& [at, cell] : cells_) {
        r.row1 = std::min(r.row1, at.first);
        r.row2 = std::max(r.row2, at.first);
        r.col1 = std::min(r.col1, at.second);
        r.col2 = std::max(r.col2, at.second);
    }
    return r;
}

namespace {

// Moves every cell for which `moves` gives a new place; cells it answers {0, 0} for go.
template <typename Fn>
void remap(std::map<std::pair<int, int>, Cell>& cells, Fn moves) {
    // Filling a second map keeps a cell moving from row 3 to row 4 from overwriting the one still
    // waiting there. References from at() and pointers from find() do not survive this, because
    // the old map's cells are destroyed. Cells pushed past the sheet's limits are dropped.
    std::map<std::pair<int, int>, Cell> out;
    for (auto& [at, cell] : cells) {
        const auto to = moves(at.first, at.second);
        if (to.first > 0 && to.second > 0 && to.first <= kMaxRows && to.second <= kMaxCols) out[to] = std::move(cell);
    }
    cells.swap(out);
}

}  // namespace

void Sheet::insertRows(int row, int count) {
    // Inserting 2 rows at row 3 sends row 3 to row 5 and leaves row 2 alone. Pictures, unlike
    // cells, are held at the last row instead of being dropped.
    remap(cells_, [&](int r, int c) { return std::pair{r >= row ? r + count : r, c}; });
    for (SheetPicture& p : pictures)
        if (p.row >= row) p.row = std::min(p.row + count, kMaxRows);
}

void Sheet::insertColumns(int col, int count) {
    remap(cells_, [&](int r, int c) { return std::pair{r, c >= col ? c + count : c}; });
    for (SheetPicture& p : pictures)
        if (p.col >= col) p.col = std::min(p.col + count, kMaxCols);
}

void Sheet::deleteRows(int row, int count) {
    // Deleting 2 rows at row 3 drops rows 3 and 4 and brings row 5 up to 3. A picture anchored in
    // a deleted row is kept and moves to row 3.
    remap(cells_, [&](int r, int c) {
        if (r >= row && r < row + count) return std::pair{0, 0};
        return std::pair{r >= row + count ? r - count : r, c};
    });
    for (SheetPicture& p : pictures)
        if (p.row >= row) p.row = p.row >= row + count ? p.row - count : row;
}

Sheet& Workbook::addSheet(std::string sheetName, int at) {
    auto sheet = std::make_unique<Sheet>(std::move(sheetName));
    // The reference is taken before the pointer is moved into the list. It stays good when the
    // list grows, since only pointers shift and not the sheet.
    Sheet& s = *sheet;
    // Positions count from 0; a negative one or one past the end appends.
    if (at < 0 || at > static_cast<int>(sheets.size())) sheets.push_back(std::move(sheet));
    else sheets.insert(sheets.begin() + at, std::move(sheet));
    return s;
}

Sheet* Workbook::sheetNamed(std::string_view sheetName) {
    for (auto& s : sheets) {
        // The comparison below reads as many characters from sheetName as the sheet's name has, so
        // the lengths must match first.
        if (s->name.size() != sheetName.size()) continue;
        if (std::equal(s->name.begin(), s->name.end(), sheetName.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return s.get();
    }
    return nullptr;
}

std::optional<double> formulaValue(const Sheet& sheet, const std::string& formula) {
    std::string f;
    for (char c : formula)
        if (c != ' ') f += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t open = f.find('(');
    // The emptiness test comes first because f[0] and back() need a character. A closing bracket
    // at the very end also guarantees that the length computed below is not negative.
    if (f.empty() || f[0] != '=' || open == std::string::npos || f.back() != ')') return std::nullopt;
    // For "=SUM(A1:B2)" the bracket is at 4, so the name is "SUM" and the inside is the 5
    // characters "A1:B2".
    std::string name = f.substr(1, open - 1), inside = f.substr(open + 1, f.size() - open - 2);
    // 1 average, 2 count, 4 max, 5 min, 9 sum: the subtotal numbers.
    int function = 0;
    // "=SUBTOTAL(9,A1:A3)" yields function 9 and the range "A1:A3". Either separator is accepted,
    // and a function number without a case in the switch below ends in nullopt.
    if (name == "SUBTOTAL" || name == "SUBTOTALES") {
        const size_t cut = inside.find_first_of(",;");
        if (cut == std::string::npos) return std::nullopt;
        function = std::atoi(inside.substr(0, cut).c_str());
        inside = inside.substr(cut + 1);
    } else {
        static const std::pair<const char*, int> names[] = {{"SUM", 9},     {"SUMA", 9},    {"SUMME", 9}, {"SOMME", 9},
                                                            {"SOMA", 9},    {"SOMMA", 9},   {"AVERAGE", 1}, {"COUNT", 2},
                                                            {"MAX", 4},     {"MIN", 5}};
        for (const auto& [n, code] : names)
            if (name == n) function = code;
    }
    Rect r;
    if (!function || !parseRange(inside, r)) return std::nullopt;
    double sum = 0, lo = 0, hi = 0;
    int count = 0;
    for (const auto& [at, cell] : sheet.cells()) {
        if (!r.contains(at.first, at.second) || cell.value.kind != CellValue::Kind::Number) continue;
        const double v = cell.value.number;
        // The first number sets both bounds. Starting from 0 instead would make the minimum of 5
        // and 8 come out as 0.
        lo = count ? std::min(lo, v) : v;
        hi = count ? std::max(hi, v) : v;
        sum += v;
        ++count;
    }
    switch (function) {
        // A range without numbers averages to 0 instead of dividing by zero; its sum, maximum and
        // minimum are 0 too.
        case 1: return count ? sum / count : 0;
        case 2: return count;
        case 4: return hi;
        case 5: return lo;
        case 9: return sum;
        default: return std::nullopt;
    }
}

double serialOf(int year, int month, int day) {
    // Days from the civil calendar (proleptic Gregorian), then shifted to 30-12-1899.
    const int y = month <= 2 ? year - 1 : year;
    // Years start in March here, which puts the leap day last. For 2024-01-01 y is 2023, so era is
    // 5, yoe 23, doy 306 and doe 8706; that makes 19723 days since 1970 and the serial 45292.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468;   // since 1970-01-01
    return static_cast<double>(days + 25569);
}

void dateOf(double serial, int& year, int& month, int& day) {
    // The floor drops the time of day. Serial 45292 gives z = 739191, then era 5, doe 8706, yoe
    // 23, doy 306 and mp 10, which is 1 January; January and February add the year back, giving
    // 2024.
    long z = static_cast<long>(std::floor(serial)) - 25569 + 719468;
    // Integer division rounds towards zero, so negative values are shifted first to round down: z
    // = -1 belongs to era -1, not 0.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The date under a format made of d, m, y runs and separators ("dd/mm/yyyy", "yyyy-mm-dd").
std::string dateText(double serial, const std::string& format) {
    int y, m, d;
    dateOf(serial, y, m, d);
    std::string out;
    const std::string f = lower(format);
    // Each run of one repeated character is a unit, and its length picks the form: 5 March 2024 is
    // "5/3/24" under "d/m/yy" and "05/03/2024" under "dd/mm/yyyy". Quotes and backslashes print
    // nothing, other characters print as they are.
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        size_t n = 1;
        while (i + n < f.size() && f[i + n] == c) ++n;
        char buf[16];
        if (c == 'd') std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d);
        else if (c == 'm') std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", m);
        else if (c == 'y') std::snprintf(buf, sizeof buf, n >= 3 ? "%04d" : "%02d", n >= 3 ? y : y % 100);
        else if (c == '"' || c == '\\') buf[0] = 0;
        else std::snprintf(buf, sizeof buf, "%.*s", static_cast<int>(n), f.c_str() + i);
        out += buf;
        i += n;
    }
    return out;
}

// A number under "0", "0.00", "#,##0.00", "#.##0,00" (grouped with a point, comma decimals).
std::string numberText(double v, const std::string& format) {
    // Only the part before the first semicolon is used, for negative numbers as well; their minus
    // sign is added below.
    const std::string section = format.substr(0, format.find(';'));
    const bool commaDecimals = section.find("#.##0") != std::string::npos;
    const char decimalSign = commaDecimals ? ',' : '.';
    const char groupSign = commaDecimals ? '.' : ',';
    const size_t dot = section.find(decimalSign);
    int decimals = 0;
    if (dot != std::string::npos)
        while (dot + 1 + decimals < section.size() && section[dot + 1 + decimals] == '0') ++decimals;
    const bool grouped = section.find(std::string("#") + groupSign) != std::string::npos;
    char buf[64];
    // Rounding happens here on the absolute value, so grouping never meets a sign. -1234567.5
    // under "#,##0.00" prints as "1234567.50" and ends as "-1,234,567.50".
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::string digits = buf, fraction;
    if (const size_t p = digits.find('.'); p != std::string::npos) {
        fraction = digits.substr(p + 1);
        digits.resize(p);
    }
    // Working from the right keeps the places still to come unaffected by separators already
    // inserted.
    if (grouped)
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, groupSign);
    // The sign depends on the rounded digits: -0.004 with two decimals shows "0.00", not "-0.00".
    std::string out = (v < 0 && std::strtod(buf, nullptr) != 0 ? "-" : "") + digits;
    if (decimals > 0) out += decimalSign + fraction;
    return out;
}

std::string generalText(double v) {
    char buf[32];
    // Ten significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and trailing zeros
    // are dropped. Larger numbers turn to exponents: 12345678901 shows as 1.23456789e+10.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

std::string displayText(const CellValue& v, const std::string& numberFormat) {
    switch (v.kind) {
        case CellValue::Kind::Empty: return "";
        case CellValue::Kind::Text: return v.text;
        case CellValue::Kind::Logical: return v.number != 0 ? "TRUE" : "FALSE";
        case CellValue::Kind::Date:
            return dateText(v.number, numberFormat == "General" || numberFormat.empty() ? "dd/mm/yyyy" : numberFormat);
        case CellValue::Kind::Number: break;
    }
    if (numberFormat.empty() || numberFormat == "General" || numberFormat == "@") return generalText(v.number);
    const std::string f = lower(numberFormat);
    // A plain number is shown as a date when its format has a day or a year in it; an "m" alone
    // does not decide it.
    if (f.find('y') != std::string::npos || f.find('d') != std::string::npos) return dateText(v.number, numberFormat);
    return numberText(v.number, numberFormat);
}

}  // namespace office
