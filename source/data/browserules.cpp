// The extended browse's window-free rules (browserules.h).
#include "source/data/browserules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace data {

namespace {

// Recursive descent over the formula's text; depth bounds the parentheses.
class FormulaParser {
public:
    // Only a view is kept, so the text must outlive the parser. The position is never rewound, so
    // one parser serves one run.
    explicit FormulaParser(std::string_view t) : t_(t) {}

    std::optional<double> run() {
        // Precedence comes from the call chain sum, product, unary, primary: in "2+3*4" the right
        // side of "+" is read by product as 12, giving 14.
        auto v = sum();
        skipBlanks();
        // The whole text must be used up, so "2 3" fails with the 3 left over. The finite test
        // catches results too large for a double.
        if (!v || at_ != t_.size() || !std::isfinite(*v)) return std::nullopt;
        return v;
    }

private:
    static constexpr int kMaxDepth = 64;

    void skipBlanks() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t')) ++at_;
    }
    // Blanks are skipped even when the character does not match, which is harmless because no rule
    // gives blanks a meaning.
    bool take(char c) {
        skipBlanks();
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    std::optional<double> sum() {
        auto v = product();
        // Looping rather than recursing makes it group from the left: 10-4-3 is 3, not 9.
        while (v) {
            if (take('+')) {
                auto r = product();
                if (!r) return r;
                *v += *r;
            } else if (take('-')) {
                auto r = product();
                if (!r) return r;
                *v -= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> product() {
        auto v = unary();
        while (v) {
            if (take('*')) {
                auto r = unary();
                if (!r) return r;
                *v *= *r;
            } else if (take('/')) {
                auto r = unary();
                // A zero divisor fails the whole formula before the division takes place.
                if (!r || *r == 0) return std::nullopt;
                *v /= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> unary() {
        // Signs may stack and may follow an operator, as in "2*-3". The minus is applied after any
        // "%", so -50% is -0.5.
        if (take('-')) {
            auto v = unary();
            if (v) *v = -*v;
            return v;
        }
        if (take('+')) return unary();
        // "%" belongs to the operand just before it, so 200+10% is 200.1 and not 220.
        auto v = primary();
        while (v && take('%')) *v /= 100;
        return v;
    }
    std::optional<double> primary() {
        if (take('(')) {
            // The 65th open parenthesis is refused. The count is not restored here, since a
            // failure ends the parse.
            if (++depth_ > kMaxDepth) return std::nullopt;
            auto v = sum();
            --depth_;
            if (!v || !take(')')) return std::nullopt;
            return v;
        }
        skipBlanks();
        const size_t start = at_;
        bool digits = false, point = false;
        // Digits with at most one point: ".5" and "5." are read, a lone "." is not. "1e3" stops at
        // the "e" and then fails in run.
        while (at_ < t_.size()) {
            const char c = t_[at_];
            if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
            else if (c == '.' && !point) point = true;
            else break;
            ++at_;
        }
        if (!digits) return std::nullopt;
        // strtod needs a terminated string, which a view does not promise, so the digits are
        // copied.
        return std::strtod(std::string(t_.substr(start, at_ - start)).c_str(), nullptr);
    }

    std::string_view t_;
    size_t at_ = 0;
    int depth_ = 0;
};

constexpr int kSum = 1, kMin = 2, kMax = 4, kCount = 8, kAverage = 9, kPopulation = 57;
// Both deviation types contain this bit (25 = 16+8+1, 57 = 32+16+8+1) and the other types do not.
constexpr int kDeviationBit = 16;

}  // namespace

std::optional<double> evalCellFormula(std::string_view text) { return FormulaParser(text).run(); }

bool isFooterType(int type) {
    switch (type) {
    case kSum: case kMin: case kMax: case kCount: case kAverage: case 25: case kPopulation: return true;
    default: return false;
    }
}

void FooterTotal::reset() {
    // A minimum or maximum starts with no value, so the first one added becomes the extreme
    // instead of competing with 0.
    total = (type == kMin || type == kMax) ? std::nullopt : std::optional<double>(0);
    count = 0;
    sumSq = 0;
}

void FooterTotal::add(double v) {
    ++count;
    if (type == kCount) return;
    if (type == kMin) total = total ? std::min(*total, v) : v;
    else if (type == kMax) total = total ? std::max(*total, v) : v;
    else {
        total = total.value_or(0) + v;
        if (type & kDeviationBit) sumSq += v * v;
    }
}

bool FooterTotal::change(std::optional<double> before, std::optional<double> after) {
    if (before == after) return true;
    if (type == kCount) {
        // Goes up by one when a value appears, down by one when it goes, and stays put when one
        // number replaces another.
        count += (after ? 1 : 0) - (before ? 1 : 0);
        return true;
    }
    if (type == kMax || type == kMin) {
        // With a maximum of 10, a row going from 10 to 12 is settled here, while 10 to 7 answers
        // false below. The caller must then reset and add every row again, as total still holds
        // the old extreme.
        const bool better = after && (!total || (type == kMax ? *after > *total : *after < *total));
        if (better) {
            total = after;
            return true;
        }
        return !(before && total && *before == *total);   // the extreme left: recompute
    }
    if (before) {
        // Takes the old value out, then add puts the new one in and restores the count. sumSq
        // matters only to the deviation types.
        --count;
        total = total.value_or(0) - *before;
        sumSq -= *before * *before;
    }
    if (after) add(*after);
    return true;
}

double FooterTotal::value() const {
    if (type & kDeviationBit) {
        if (count == 0) return 0;
        const double t = total.value_or(0);
        // The sample deviation divides by count - 1, except for a single value, where that would
        // be 0. For 1 and 3, sumSq is 10 and t is 4, so 10 - 16/2 = 2: the sample gives the root
        // of 2, the population 1.
        const double divisor = (type == kPopulation || count == 1) ? count : count - 1;
        const double var = (sumSq - t * t / count) / divisor;
        // Rounding can leave a tiny negative variance, whose root would not be a number.
        return var > 0 ? std::sqrt(var) : 0;
    }
    if (type == kAverage) return count ? total.value_or(0) / count : 0;
    if (type == kCount) return static_cast<double>(count);
    return total.value_or(0);
}

int64_t barPosOfRow(int64_t row, int64_t rows) {
    // Integer division drops the remainder: of 20000 rows, 5000 and 5001 both give position 2500,
    // which reads back as row 5000.
    return rows > kBarScale ? row * kBarScale / rows : row;
}

int64_t rowOfBarPos(int64_t pos, int64_t rows) {
    // Only scaled positions are clamped; up to kBarScale rows the position is the row itself.
    return rows > kBarScale ? std::clamp<int64_t>(pos * rows / kBarScale, 1, rows) : pos;
}

}  // namespace data
