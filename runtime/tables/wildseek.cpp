// The wildcard seek of the controlling order: the order is walked from the top (or on from the
// current record) and each record's key text is matched against the pattern.
#include "runtime/tables/orders.h"

namespace rt::tables {
namespace {

// "*" any run of characters, "?" any one; compared byte for byte (an order upper-cases its
// keys itself). One backtrack point per "*".
bool wildMatches(std::string_view pattern, std::string_view text) {
    size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The key as text without the padding the order stores it with.
std::string_view trimmedKey(const std::string& key) {
    std::string_view k = key;
    while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
    return k;
}

}  // namespace

bool OrderSet::wildSeek(const std::string& pattern, bool fromNext, bool backward) {
    if (focus_ == 0) return false;
    const int dir = backward ? -1 : 1;
    if (!fromNext) {
        if (backward) wa_.goBottom();
        else wa_.goTop();
    } else {
        wa_.skip(dir);
    }
    while (!wa_.eof() && !wa_.bof()) {
        const Value key = currentKey();
        if (key.isString() && wildMatches(pattern, trimmedKey(key.str()))) {
            wa_.setFound(true);
            return true;
        }
        wa_.skip(dir);
    }
    if (!wa_.eof()) wa_.goTo(0);   // past the top: end of file, as a failed seek leaves it
    wa_.setFound(false);
    return false;
}

}  // namespace rt::tables
