#include "grid/model/gridrules.h"

#include <algorithm>
#include <cctype>

#include "runtime/ops.h"

namespace gridmodel {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

void lowerConnectives(std::string& s) {
    for (std::string_view word : {" A ", " De ", " En ", " Y ", " O "}) {
        std::string low(word);
        std::transform(low.begin(), low.end(), low.begin(), lower);
        for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) s.replace(at, word.size(), low);
    }
}

}  // namespace

std::string properName(std::string_view text) {
    size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::string s(text.substr(first, last - first + 1));
    std::transform(s.begin(), s.end(), s.begin(), lower);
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
        if (blank == std::string::npos) text.pop_back();
        else if (blank == 3 || blank == 6) text[blank - 2] = ' ';
        else if (blank > 0) text[blank - 1] = ' ';
    } else {
        refused = true;
    }
    text.resize(kEmptyDateText.size(), ' ');
    return text;
}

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
    return static_cast<int64_t>(static_cast<double>(pos) * kBarMax / static_cast<double>(rows));
}

int64_t realPos(int64_t thumb, int64_t rows) {
    if (rows <= kBarMax) return thumb;
    return static_cast<int64_t>(static_cast<double>(thumb) / kBarMax * static_cast<double>(rows));
}

}  // namespace gridmodel
