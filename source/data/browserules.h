// Window-free rules of the extended browse: the formula a cell edit may type, the footer's
// aggregates kept as rows change, and the vertical bar's scale over long row counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace data {

// A typed formula after its "=": numbers, + - * /, parentheses, and "%" standing for "/100".
// Anything else (names, functions, other operators), a division by zero or more than 64
// nested parentheses: nullopt, and the cell keeps its value.
std::optional<double> evalCellFormula(std::string_view text);

// Footer aggregate types: 1 sum, 2 minimum, 4 maximum, 8 count, 9 average, 25 sample and 57
// population standard deviation.
bool isFooterType(int type);

struct FooterTotal {
    explicit FooterTotal(int aggregate = 1) : type(aggregate) { reset(); }

    int type;
    std::optional<double> total;   // nil for a minimum or maximum over no values
    int64_t count = 0;
    double sumSq = 0;

    void reset();
    void add(double v);
    // A row's value changed from `before` to `after` (nullopt: no numeric value). False when
    // the change cannot be kept incrementally (the old extreme left): recompute every row.
    bool change(std::optional<double> before, std::optional<double> after);
    // What the footer shows: the deviation, the average, the count, or the total (0 when none).
    double value() const;
};

// The vertical bar's range is 1..Min(10000, rows): positions scale above 10000 rows, and a
// scaled position reads back as a row within 1..rows. Every browse's bar but the data grid's.
constexpr int64_t kBarScale = 10000;
int64_t barPosOfRow(int64_t row, int64_t rows);
int64_t rowOfBarPos(int64_t pos, int64_t rows);

}  // namespace data
