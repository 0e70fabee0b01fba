/*
 * Plain calculations on their arguments, with nothing kept between calls. The text helpers build
 * titles and edit the search date, and numberKeySpans turns typed digits into intervals of values.
 * The range functions must be given the same direction flag for one range, since it swaps the
 * comparisons and the sign of the row count. barPosition and realPos are only approximate inverses
 * once a table outgrows the bar.
 */
#include "grid/model/gridrules.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "runtime/ops.h"

namespace gridmodel {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

void lowerConnectives(std::string& s) {
    for (std::string_view word : {" A ", " De ", " En ", " Y ", " O "}) {
        std::string low(word);
        std::transform(low.begin(), low.end(), low.begin(), lower);
        // The replacement has the same length and the search resumes one character on, so the
        // blank shared by two repeats of a word can open the next match.
        for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) s.replace(at, word.size(), low);
    }
}

}  // namespace

std::string properName(std::string_view text) {
    size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::string s(text.substr(first, last - first + 1));
    std::transform(s.begin(), s.end(), s.begin(), lower);
    // "CLI.NOMBRE" becomes "Cli.Nombre"; once the name holds a blank, a point no longer starts a
    // capital.
    char mark = s.find(' ') == std::string::npos ? '.' : ' ';
    s[0] = upper(s[0]);
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] == mark) s[i] = upper(s[i]);
    lowerConnectives(s);
    return s;
}

std::string dateSearchKey(std::string text, int64_t key, bool& refused) {
    refused = false;
    text.resize(kEmptyDateText.size(), ' ');
    size_t blank = text.find(' ');
    if (key >= '0' && key <= '9') {
        if (blank == std::string::npos) refused = true;
        else text[blank] = static_cast<char>(key);
    } else if (key == 8) {
        // With no blank left the last digit goes, and the resize below pads the text again. In
        // "12/  /    " the first blank is 3, just after a slash, so index 1 is cleared and the
        // slash stays. An empty date is left as it is and is not refused.
        if (blank == std::string::npos) text.pop_back();
        else if (blank == 3 || blank == 6) text[blank - 2] = ' ';
        else if (blank > 0) text[blank - 1] = ' ';
    } else {
        refused = true;
    }
    text.resize(kEmptyDateText.size(), ' ');
    return text;
}

std::vector<NumberSpan> numberKeySpans(std::string_view typed) {
    const bool negative = typed.starts_with('-');
    if (negative) typed.remove_prefix(1);
    if (negative && typed.empty()) return {{-DBL_MAX, 0, true, false}};
    const size_t point = typed.find('.');
    const std::string_view whole = typed.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : typed.substr(point + 1);
    const auto digits = [](std::string_view t) { return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if (!digits(whole) || !digits(decimals) || (whole.size() > 1 && whole[0] == '0') ||
        whole.size() + decimals.size() > static_cast<size_t>(kNumberKeyDigits) || (whole.empty() && point == std::string_view::npos))
        return {};
    // The text as a whole number of its last digit's units: "4.5" is 45 tenths. A span of
    // magnitudes is then [n, n + 1) of those units, scaled by each further digit of a key.
    double units = 0;
    for (char c : whole) units = units * 10 + (c - '0');
    for (char c : decimals) units = units * 10 + (c - '0');
    const double unit = std::pow(10.0, static_cast<double>(decimals.size()));
    std::vector<NumberSpan> spans;
    auto add = [&](double from, double to) {
        // Mirroring swaps the ends and which one is included: "-4" first gives -5 < key <= -4.
        if (negative) spans.push_back({-to, -from, false, from > 0});   // "-0" is no key's beginning
        else spans.push_back({from, to, true, false});
    };
    // A point fixes the count of whole digits and no longer key begins with 0, so one span is
    // enough: "4.5" gives 4.5 up to but not including 4.6.
    if (point != std::string_view::npos || units == 0) {
        add(units / unit, (units + 1) / unit);
        return spans;
    }
    double scale = 1;
    // "4" gives [4, 5), [40, 50), [400, 500) and so on, one span for each length up to 15 digits.
    for (size_t length = whole.size(); length <= static_cast<size_t>(kNumberKeyDigits); ++length, scale *= 10)
        add(units * scale, (units + 1) * scale);
    return spans;
}

// Rows count from 1. Ascending from first key 10, the key before is 9 and key 12 is row 3;
// descending from 50 it is 51 and key 48 is row 3.
int64_t rowOfKey(int64_t key, int64_t keyBefore, bool descending) { return descending ? keyBefore - key : key - keyBefore; }

int64_t keyBeforeRange(int64_t firstKey, bool descending) { return firstKey + (descending ? 1 : -1); }

// The comparison is strict, so a key equal to the bound is not yet past it.
bool pastBound(const rt::Value& a, const rt::Value& b, bool descending) {
    return (descending ? rt::opLess(a, b) : rt::opGreater(a, b)).asLogical();
}

bool keyInRange(const rt::Value& key, const rt::Value& lower, const rt::Value& upper, bool descending) {
    // The key stands on the left of every comparison, as in "field >= lower": a text bound
    // then takes in every key it is a prefix of, whichever way the range runs.
    if (descending) return rt::opLessEqual(key, lower).asLogical() && rt::opGreaterEqual(key, upper).asLogical();
    return rt::opGreaterEqual(key, lower).asLogical() && rt::opLessEqual(key, upper).asLogical();
}

int64_t barMaximum(int64_t rows) { return std::min(rows, kBarMax); }

int64_t barPosition(int64_t pos, int64_t rows) {
    if (rows <= kBarMax) return pos;
    // The product is taken in double, so a large position cannot overflow an integer. With 131070
    // rows, position 1000 is written as 500, and so is 1001 after truncation.
    return static_cast<int64_t>(static_cast<double>(pos) * kBarMax / static_cast<double>(rows));
}

// Expects the same row count that barPosition was given. In a long table one thumb step covers
// several rows, so the row read back may differ from the one written.
int64_t realPos(int64_t thumb, int64_t rows) {
    if (rows <= kBarMax) return thumb;
    return static_cast<int64_t>(static_cast<double>(thumb) / kBarMax * static_cast<double>(rows));
}

}  // namespace gridmodel
