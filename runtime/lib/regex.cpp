// Regular expressions over PCRE2: the pattern cache, matching, replacing and splitting.
#include "runtime/lib/regex.h"

#include "runtime/lib/codepage.h"

#include <pcre2.h>

#include <algorithm>
#include <array>
#include <list>
#include <unordered_map>
#include <utility>

namespace rt::regex {

class Compiled {
public:
    explicit Compiled(pcre2_code* code) : code_(code) {}
    ~Compiled() { pcre2_code_free(code_); }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    const pcre2_code* code() const { return code_; }
private:
    pcre2_code* code_;
};

namespace {

// Least recently used first out; the key is the options' letter pair plus the pattern.
class PatternCache {
public:
    Pattern find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    void add(const std::string& key, Pattern p) {
        order_.emplace_front(key, std::move(p));
        index_[key] = order_.begin();
        if (order_.size() > kCacheSize) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }
private:
    std::list<std::pair<std::string, Pattern>> order_;
    std::unordered_map<std::string, std::list<std::pair<std::string, Pattern>>::iterator> index_;
};

PatternCache& cache() {
    static PatternCache c;
    return c;
}

std::string errorMessage(int code) {
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(code, buf, sizeof buf);
    return n < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

// PCRE2 wants a readable address even for an empty subject.
PCRE2_SPTR subject(std::string_view text) {
    static const char empty[1] = "";
    return reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : empty);
}

// Code page 1252 text as UTF-8, with the offsets both ways.
struct Utf8Text {
    std::string bytes;
    std::vector<size_t> ansiAt;   // for each UTF-8 byte (and the end): the program's offset
    std::vector<size_t> utf8At;   // for each program byte (and the end): the UTF-8 offset
};

const std::array<std::string, 256>& utf8Encodings() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) t[b] = codepage::ansiToUtf8(std::string(1, static_cast<char>(b)));
        return t;
    }();
    return table;
}

Utf8Text toUtf8(std::string_view ansi) {
    Utf8Text t;
    t.bytes.reserve(ansi.size());
    t.ansiAt.reserve(ansi.size() + 1);
    t.utf8At.reserve(ansi.size() + 1);
    for (size_t i = 0; i < ansi.size(); ++i) {
        const std::string& enc = utf8Encodings()[static_cast<unsigned char>(ansi[i])];
        t.utf8At.push_back(t.bytes.size());
        t.ansiAt.insert(t.ansiAt.end(), enc.size(), i);
        t.bytes += enc;
    }
    t.utf8At.push_back(t.bytes.size());
    t.ansiAt.push_back(ansi.size());
    return t;
}

std::string fromUtf8(const std::string& utf8) {
    std::string ansi;
    return codepage::utf8ToAnsi(utf8, ansi) ? ansi : utf8;
}

struct MatchData {
    explicit MatchData(const Compiled& re) : md(pcre2_match_data_create_from_pattern(re.code(), nullptr)) {}
    ~MatchData() { pcre2_match_data_free(md); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* md;
};

}  // namespace

Pattern compile(std::string_view pattern, Options options, CompileError& error) {
    std::string key;
    key += options.caseSensitive ? 'C' : 'c';
    key += options.multiline ? 'M' : 'm';
    key.append(pattern);
    if (Pattern hit = cache().find(key)) return hit;

    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (!options.caseSensitive) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    int code = 0;
    PCRE2_SIZE offset = 0;
    Utf8Text text = toUtf8(pattern);
    pcre2_code* re = pcre2_compile(subject(text.bytes), text.bytes.size(), flags, &code, &offset, nullptr);
    if (!re) {
        error.message = errorMessage(code);
        error.offset = text.ansiAt[std::min<size_t>(offset, text.bytes.size())];
        return nullptr;
    }
    pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);   // where JIT is missing, matching interprets
    Pattern p = std::make_shared<const Compiled>(re);
    cache().add(key, p);
    return p;
}

// Our subjects are valid UTF-8 by construction.
constexpr uint32_t kMatchOptions = PCRE2_NO_UTF_CHECK;

// PCRE2 stopped without deciding: a limit on backtracking, depth or memory was reached.
bool gaveUp(int rc) {
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
           rc == PCRE2_ERROR_NOMEMORY || rc == PCRE2_ERROR_JIT_STACKLIMIT;
}

bool matchesWhole(const Compiled& re, std::string_view text, std::string& failure) {
    MatchData data(re);
    Utf8Text t = toUtf8(text);
    int rc = pcre2_match(re.code(), subject(t.bytes), t.bytes.size(), 0,
                         kMatchOptions | PCRE2_ANCHORED | PCRE2_ENDANCHORED, data.md, nullptr);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) failure = errorMessage(rc);
    return rc >= 0;
}

namespace {

// The first match at or after the program's offset `start` of a converted subject.
Match searchIn(const Compiled& re, const Utf8Text& t, size_t start) {
    Match m;
    if (start >= t.utf8At.size()) return m;
    MatchData data(re);
    int rc = pcre2_match(re.code(), subject(t.bytes), t.bytes.size(), t.utf8At[start], kMatchOptions, data.md, nullptr);
    if (rc < 0) {
        if (rc != PCRE2_ERROR_NOMATCH) m.failure = errorMessage(rc);
        return m;
    }
    uint32_t groups = 0;
    pcre2_pattern_info(re.code(), PCRE2_INFO_CAPTURECOUNT, &groups);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.md);
    uint32_t pairs = pcre2_get_ovector_count(data.md);
    for (uint32_t i = 0; i <= groups; ++i) {
        Span s;
        // Groups past the highest one set are left in the ovector as they were: not set.
        if (i < pairs && static_cast<int>(i) < rc && ov[2 * i] != PCRE2_UNSET) {
            s.set = true;
            s.start = t.ansiAt[ov[2 * i]];
            s.length = t.ansiAt[ov[2 * i + 1]] - s.start;
        }
        m.groups.push_back(s);
    }
    return m;
}

}  // namespace

Match search(const Compiled& re, std::string_view text, size_t start) {
    if (start > text.size()) return Match();
    return searchIn(re, toUtf8(text), start);
}

Replaced replace(const Compiled& re, std::string_view text, std::string_view replacement, bool all,
                 std::string& out, std::string& error) {
    uint32_t flags = kMatchOptions | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
    if (all) flags |= PCRE2_SUBSTITUTE_GLOBAL;
    Utf8Text t = toUtf8(text);
    Utf8Text r = toUtf8(replacement);
    std::string buffer(t.bytes.size() + r.bytes.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = buffer.size();
        int rc = pcre2_substitute(re.code(), subject(t.bytes), t.bytes.size(), 0, flags, nullptr, nullptr,
                                  subject(r.bytes), r.bytes.size(),
                                  reinterpret_cast<PCRE2_UCHAR*>(buffer.data()), &length);
        if (rc >= 0) {
            buffer.resize(length);
            out = fromUtf8(buffer);
            return Replaced::Done;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) {
            error = errorMessage(rc);
            return gaveUp(rc) ? Replaced::GaveUp : Replaced::BadReplacement;
        }
        buffer.assign(length, '\0');   // the length needed, counted by the failed call
    }
    error = errorMessage(PCRE2_ERROR_NOMEMORY);
    return Replaced::GaveUp;
}

std::vector<std::string> split(const Compiled& re, std::string_view text, size_t maxPieces, std::string& failure) {
    std::vector<std::string> pieces;
    Utf8Text t = toUtf8(text);
    size_t cut = 0;    // start of the piece being built
    size_t from = 0;   // where the next search starts
    while ((maxPieces == 0 || pieces.size() + 1 < maxPieces) && from <= text.size()) {
        Match m = searchIn(re, t, from);
        if (!m.failure.empty()) {
            failure = m.failure;
            return {};
        }
        if (!m.found()) break;
        size_t start = m.groups[0].start;
        size_t end = start + m.groups[0].length;
        if (start == end && (start == 0 || start >= text.size() || start == cut)) {
            from = start + 1;   // an empty match at an end or just after a cut cuts nothing
            continue;
        }
        pieces.emplace_back(text.substr(cut, start - cut));
        cut = end;
        from = start == end ? end + 1 : end;
    }
    pieces.emplace_back(text.substr(cut));
    return pieces;
}

}  // namespace rt::regex
