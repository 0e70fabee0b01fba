// Regular expressions over PCRE2: the pattern cache, matching, replacing and splitting.
#include "runtime/lib/regex.h"

#include <pcre2.h>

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

    uint32_t flags = 0;
    if (!options.caseSensitive) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* re = pcre2_compile(subject(pattern), pattern.size(), flags, &code, &offset, nullptr);
    if (!re) {
        error.message = errorMessage(code);
        error.offset = offset;
        return nullptr;
    }
    pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);   // where JIT is missing, matching interprets
    Pattern p = std::make_shared<const Compiled>(re);
    cache().add(key, p);
    return p;
}

bool matchesWhole(const Compiled& re, std::string_view text) {
    MatchData data(re);
    return pcre2_match(re.code(), subject(text), text.size(), 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, data.md,
                       nullptr) >= 0;
}

Match search(const Compiled& re, std::string_view text, size_t start) {
    Match m;
    if (start > text.size()) return m;
    MatchData data(re);
    int rc = pcre2_match(re.code(), subject(text), text.size(), start, 0, data.md, nullptr);
    if (rc < 0) return m;
    uint32_t groups = 0;
    pcre2_pattern_info(re.code(), PCRE2_INFO_CAPTURECOUNT, &groups);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.md);
    uint32_t pairs = pcre2_get_ovector_count(data.md);
    for (uint32_t i = 0; i <= groups; ++i) {
        Span s;
        // Groups past the highest one set are left in the ovector as they were: not set.
        if (i < pairs && static_cast<int>(i) < rc && ov[2 * i] != PCRE2_UNSET) {
            s.set = true;
            s.start = ov[2 * i];
            s.length = ov[2 * i + 1] - ov[2 * i];
        }
        m.groups.push_back(s);
    }
    return m;
}

bool replace(const Compiled& re, std::string_view text, std::string_view replacement, bool all,
             std::string& out, std::string& error) {
    uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
    if (all) flags |= PCRE2_SUBSTITUTE_GLOBAL;
    out.assign(text.size() + replacement.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        int rc = pcre2_substitute(re.code(), subject(text), text.size(), 0, flags, nullptr, nullptr,
                                  subject(replacement), replacement.size(),
                                  reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (rc >= 0) {
            out.resize(length);
            return true;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) {
            error = errorMessage(rc);
            return false;
        }
        out.assign(length, '\0');   // the length needed, counted by the failed call
    }
    error = errorMessage(PCRE2_ERROR_NOMEMORY);
    return false;
}

std::vector<std::string> split(const Compiled& re, std::string_view text, size_t maxPieces) {
    std::vector<std::string> pieces;
    size_t cut = 0;    // start of the piece being built
    size_t from = 0;   // where the next search starts
    while ((maxPieces == 0 || pieces.size() + 1 < maxPieces) && from <= text.size()) {
        Match m = search(re, text, from);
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
