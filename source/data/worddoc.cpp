// The word-processor stand-in's document model: box overflow and text edits that carry the
// comment anchors along.
#include "source/data/worddoc.h"

#include <algorithm>
#include <cmath>

namespace worddoc {

bool Box::overflowing() const {
    if (width <= 0) return !text.empty();
    const double perLine = std::max(1.0, std::floor(width / (size * 0.5)));
    double lines = 0;
    size_t start = 0;
    // A final carriage return opens no line of its own.
    const size_t last = !text.empty() && text.back() == L'\r' ? text.size() - 1 : text.size();
    while (start <= last) {
        size_t end = text.find(L'\r', start);
        if (end == std::wstring::npos || end > last) end = last;
        lines += std::max(1.0, std::ceil(static_cast<double>(end - start) / perLine));
        start = end + 1;
    }
    return lines * size * 1.2 > height;
}

std::pair<long, long> Document::replace(long start, long end, const std::wstring& with) {
    const long s = std::clamp(start, 0L, size()), e = std::clamp(end, s, size());
    const long added = static_cast<long>(with.size());
    text.replace(static_cast<size_t>(s), static_cast<size_t>(e - s), with);
    // Where an anchor at p lands; `isEnd` tells an end anchor, which stays put at an insertion point.
    auto moved = [&](long p, bool isEnd) {
        if (p < s) return p;
        if (p > e || (p == e && (e > s || !isEnd))) return p + added - (e - s);
        if (p == s) return p;
        return s + std::min(p - s, added);   // inside the replaced span
    };
    for (auto& c : comments) {
        c->start = moved(c->start, false);
        c->end = std::max(c->start, moved(c->end, true));
    }
    return {s, s + added};
}

}  // namespace worddoc
