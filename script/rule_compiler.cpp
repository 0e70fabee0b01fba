// Rule text grammar:
//   match  := { word | marker | "[" match "]" }        markers: <id> <id,...> <id: w, ...>
//                                                       <*id*> <(id)> <!id!>; "\" quotes a char
//   result := { text | marker | "[" text-and-markers "]" }   markers: <id> #<id> <"id"> <(id)>
//                                                       <{id}> <.id.> <-id->; groups do not nest
#include "script/stmt_text.h"

#include <algorithm>
#include <optional>
#include <set>

#include "script/lexer.h"
#include "script/pp_error.h"
#include "script/rule_compiler.h"

namespace script {

namespace {

constexpr int kMaxGroupDepth = 64;
const char* const kOp = "Compile-Rule";

// Grammar errors in a rule all go through here; being noreturn, it lets callers carry on without a
// return value after the call.
[[noreturn]] void ruleError(const char* text) { raisePP(2059, text, kOp); }

void skipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// Returns an empty string and leaves i where it was when no name starts there, so callers test for
// empty instead of comparing positions.
std::string readName(std::string_view s, size_t& i) {
    size_t start = i;
    if (i < s.size() && isNameStart(s[i]))
        while (i < s.size() && isNameChar(s[i])) ++i;
    return std::string(s.substr(start, i - start));
}

// Finds "=>" outside quotes.
size_t findArrow(std::string_view s) {
    // The bound is written i + 1 < size because size() - 1 would wrap around on empty text. Quoted
    // stretches are jumped over whole, and a backslash hides the next character, so neither "=>"
    // in quotes nor \=> splits the rule.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '"' || s[i] == '\'') {
            size_t close = s.find(s[i], i + 1);
            if (close == std::string_view::npos) return std::string_view::npos;
            i = close;
        } else if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '=' && s[i + 1] == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Recursive-descent parser for the match side. The position i_ is shared by all methods:
// parseSeq() picks the element by its first character, marker() moves i_ only when it succeeds,
// and literal() takes whatever is left. The text is held as a view, so it must outlive the parser,
// and names() is complete only after parse() has returned.
class MatchParser {
public:
    explicit MatchParser(std::string_view s) : s_(s) {}

    std::vector<MatchItem> parse() {
        std::vector<MatchItem> items = parseSeq(0);
        if (i_ < s_.size()) ruleError("Unclosed Optional group");   // a stray "]"
        return items;
    }
    const std::set<std::string>& names() const { return names_; }

private:
    // Reads items up to the end of the text at depth 0, or up to and including the closing bracket
    // in a group. Each "[" recurses one level deeper: 64 nested groups are accepted, and the 65th
    // raises 9003 before the recursion can exhaust the stack.
    std::vector<MatchItem> parseSeq(int depth) {
        if (depth > kMaxGroupDepth) raisePP(9003, "Internal logic failure", kOp);
        std::vector<MatchItem> items;
        for (;;) {
            skipBlanks(s_, i_);
            if (i_ >= s_.size()) {
                if (depth > 0) ruleError("Unclosed Optional group");
                return items;
            }
            char c = s_[i_];
            if (c == ']') {
                // The bracket is left unread here so that parse() finds text remaining and raises
                // the error.
                if (depth == 0) return items;
                ++i_;
                return items;
            }
            if (c == '[') {
                ++i_;
                MatchItem g;
                g.kind = MatchItem::Kind::Optional;
                g.items = parseSeq(depth + 1);
                // A group such as "[ ]" holds nothing to match and is dropped, so an Optional item
                // has at least one child.
                if (g.items.empty()) continue;
                items.push_back(std::move(g));
                continue;
            }
            if (c == '<') {
                if (auto m = marker()) { items.push_back(std::move(*m)); continue; }
            }
            items.push_back(literal());
        }
    }

    // Returns nullopt with i_ still on the "<" when no marker begins there; parseSeq() then reads
    // that character as a literal. Once a name has been seen after "<" there is no way back:
    // anything but a well-formed marker raises, so a literal "<" in front of a name must be
    // written with a backslash.
    std::optional<MatchItem> marker() {
        size_t at = i_ + 1;
        MatchItem m;
        m.kind = MatchItem::Kind::Marker;
        auto finish = [&](MatchKind k, std::string_view closer, const char* err) {
            skipBlanks(s_, at);
            std::string name = readName(s_, at);
            skipBlanks(s_, at);
            if (name.empty() || s_.substr(at, closer.size()) != closer) ruleError(err);
            i_ = at + closer.size();
            m.marker = k;
            m.text = upper(name);
            names_.insert(m.text);
            return m;
        };
        if (at >= s_.size()) return std::nullopt;
        if (s_[at] == '*') { ++at; return finish(MatchKind::Wild, "*>", "Unblanced MP: '<*'"); }
        if (s_[at] == '(') { ++at; return finish(MatchKind::Extended, ")>", "Unblanced MP: '<('"); }
        if (s_[at] == '!') { ++at; return finish(MatchKind::Minimal, "!>", "Unblanced MP: '<!'"); }
        skipBlanks(s_, at);
        if (at >= s_.size() || !isNameStart(s_[at])) return std::nullopt;   // a literal "<"
        std::string name = readName(s_, at);
        skipBlanks(s_, at);
        m.text = upper(name);
        names_.insert(m.text);
        if (at < s_.size() && s_[at] == '>') {
            m.marker = MatchKind::Regular;
            i_ = at + 1;
            return m;
        }
        if (at < s_.size() && s_[at] == ',') {
            ++at;
            skipBlanks(s_, at);
            if (s_.substr(at, 3) != "...") ruleError("Unblanced MP: '<'");
            at += 3;
            skipBlanks(s_, at);
            if (at >= s_.size() || s_[at] != '>') ruleError("Unblanced MP: '<'");
            m.marker = MatchKind::List;
            i_ = at + 1;
            return m;
        }
        if (at < s_.size() && s_[at] == ':') {
            // The list ends at the first ">", so a word cannot contain that character.
            size_t close = s_.find('>', at);
            if (close == std::string_view::npos) ruleError("Unblanced MP: '<:'");
            std::string_view list = s_.substr(at + 1, close - at - 1);
            size_t p = 0;
            // The test is <= so that the last word, which has no comma after it, is handled by the
            // same code. For "ON,OFF" (size 6) p goes 0, 3, 7: the second pass finds no comma,
            // uses 6 as the end, and 7 stops the loop. Empty entries are skipped.
            while (p <= list.size()) {
                size_t comma = list.find(',', p);
                if (comma == std::string_view::npos) comma = list.size();
                std::string w = upper(list.substr(p, comma - p));
                w.erase(0, w.find_first_not_of(" \t"));
                w.erase(w.find_last_not_of(" \t") + 1);
                if (!w.empty()) m.words.push_back(w);
                p = comma + 1;
            }
            if (m.words.empty()) ruleError("Unblanced MP: '<:'");
            m.marker = MatchKind::Restricted;
            i_ = close + 1;
            return m;
        }
        ruleError("Unblanced MP: '<'");
    }

    MatchItem literal() {
        MatchItem lit;
        // After the backslash is stepped over, the character behind it is taken as the start of a
        // literal without being tested for "[", "]" or "<". A backslash at the very end stands for
        // itself.
        if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;   // quoted character
        // The search for the end starts one character on, so the chunk is never empty even when it
        // begins with a bracket or "<".
        size_t stop = i_ + 1;
        while (stop < s_.size() && s_[stop] != ' ' && s_[stop] != '\t' && s_[stop] != '[' &&
               s_[stop] != ']' && s_[stop] != '<' && s_[stop] != '\\')
            ++stop;
        std::string_view chunk = s_.substr(i_, stop - i_);
        std::vector<Token> toks;
        if (chunk.find('&') == std::string_view::npos) toks = tokenize(chunk);
        if (toks.empty()) {
            lit.text = std::string(1, s_[i_]);
            ++i_;
        } else {
            // Only the first token of the chunk is used and i_ moves just past it; the rest is
            // read on the next round of parseSeq(). Token offsets are relative to the chunk, hence
            // the addition.
            lit.text = toks[0].text;
            i_ += toks[0].end;
        }
        return lit;
    }

    std::string_view s_;
    size_t i_ = 0;
    std::set<std::string> names_;
};

// Splits the result side into text and marker parts in one pass. Plain characters gather in a
// buffer that is flushed before each marker or group boundary, which keeps the parts in source
// order. The set of names is held by reference and must outlive the parser; it comes from the
// match side, so a result marker can refer only to a marker matched there.
class ResultParser {
public:
    ResultParser(std::string_view s, const std::set<std::string>& names) : s_(s), names_(names) {}

    std::vector<ResultPart> parse() {
        std::vector<ResultPart> parts;
        std::vector<ResultPart>* out = &parts;
        std::string text;
        auto flush = [&] {
            if (!text.empty()) out->push_back({ResultKind::Text, text, {}});
            text.clear();
        };
        bool inGroup = false;
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\\' && i_ + 1 < s_.size()) {
                text.push_back(s_[i_ + 1]);
                // Quoted strings are copied with their quotes, so brackets and markers inside them
                // stay plain text. Without a closing quote the rest of the text is taken.
                i_ += 2;
            } else if (c == '"' || c == '\'') {
                size_t close = s_.find(c, i_ + 1);
                size_t stop = close == std::string_view::npos ? s_.size() : close + 1;
                text.append(s_.substr(i_, stop - i_));
                i_ = stop;
            } else if (c == '[') {
                if (inGroup) ruleError("Nested repeatable group");
                flush();
                parts.push_back({ResultKind::Group, {}, {}});
                // This pointer into parts stays valid because parts itself does not grow until the
                // group closes: inner parts go to the group's own vector, and a nested "[" raises.
                out = &parts.back().group;
                inGroup = true;
                ++i_;
            } else if (c == ']' && inGroup) {
                flush();
                out = &parts;
                inGroup = false;
                ++i_;
            } else if (auto m = marker()) {
                flush();
                out->push_back(std::move(*m));
            } else {
                text.push_back(c);
                ++i_;
            }
        }
        if (inGroup) ruleError("Unclosed repeatable group");
        flush();
        return parts;
    }

private:
    struct Form {
        std::string_view opener, closer;
        ResultKind kind;
        const char* unbalanced;
        const char* unrecognized;
    };

    std::optional<ResultPart> marker() {
        static const Form forms[] = {
            {"#<", ">", ResultKind::Dumb, "Unbalanced RP '#<'", "Unrecognized RP '<'"},
            {"<-", "->", ResultKind::Nothing, "Unbalanced RP '<-'", "Unrecognized RP '<-'"},
            {"<\"", "\">", ResultKind::Normal, "Unbalanced RP '<\"'", "Unrecgnized RP '<\"'"},
            {"<(", ")>", ResultKind::Smart, "Unbalanced RP '<('", "Unrecognized RP '<('"},
            {"<{", "}>", ResultKind::Blockify, "Unbalanced RP '<{'", "Unreconized RP '<{'"},
            {"<.", ".>", ResultKind::Logify, "Unbalanced RP '<.'", "Unrecognized RP '<.'"},
            {"<", ">", ResultKind::Regular, "Unbalanced RP '<'", "Unrecognized RP '<'"},
        };
        for (const Form& f : forms) {
            // A form applies only if a name follows its opener; otherwise the next form is tried,
            // and if none fits the character becomes plain text.
            if (s_.substr(i_, f.opener.size()) != f.opener) continue;
            size_t at = i_ + f.opener.size();
            skipBlanks(s_, at);
            if (at >= s_.size() || !isNameStart(s_[at])) continue;
            std::string name = upper(readName(s_, at));
            skipBlanks(s_, at);
            // A name that runs to the end of the text raises, whereas in "a <b + c" the name is
            // followed by something other than the closer and the "<" remains text.
            if (at >= s_.size()) ruleError(f.unbalanced);
            if (s_.substr(at, f.closer.size()) != f.closer) continue;   // plain text, e.g. "a <b"
            if (!names_.count(name)) ruleError(f.unrecognized);
            i_ = at + f.closer.size();
            return ResultPart{f.kind, name, {}};
        }
        return std::nullopt;
    }

    std::string_view s_;
    const std::set<std::string>& names_;
    size_t i_ = 0;
};

// Makes the key by which a rule is found again: outer blanks go, inner runs of blanks become one
// space, and case is folded. "list   <x>" and "LIST <X>" give the same key, but "<x,...>" and "<x,
// ...>" do not, since a blank is never removed entirely.
std::string canonicalText(std::string_view s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\t') { blank = true; continue; }
        if (blank && !out.empty()) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return upper(out);
}

using stmt_text::trim;

// The first item must be a literal because it becomes the rule's keyword; a rule opening with a
// marker or an optional group raises 9003. The keyword is then left out of items, which hold only
// what follows it.
MatchRule buildMatch(std::string_view matchText, bool exact, std::set<std::string>* names) {
    MatchParser mp(matchText);
    std::vector<MatchItem> items = mp.parse();
    if (items.empty() || items.front().kind != MatchItem::Kind::Literal)
        raisePP(9003, "Internal logic failure", kOp);
    MatchRule rule;
    rule.keyword = items.front().text;
    rule.items.assign(std::make_move_iterator(items.begin() + 1), std::make_move_iterator(items.end()));
    rule.exact = exact;
    rule.canonical = canonicalText(matchText);
    if (names) *names = mp.names();
    return rule;
}

}  // namespace

CompiledRule compileRule(std::string_view body, bool exact) {
    size_t arrow = findArrow(body);
    if (arrow == std::string_view::npos) ruleError("Missing => in #directive");
    CompiledRule r;
    std::set<std::string> names;
    r.match = buildMatch(trim(body.substr(0, arrow)), exact, &names);
    ResultParser rp(trim(body.substr(arrow + 2)), names);
    r.result.parts = rp.parse();
    return r;
}

MatchRule compileMatchOnly(std::string_view body, bool exact) {
    size_t arrow = findArrow(body);
    return buildMatch(trim(arrow == std::string_view::npos ? body : body.substr(0, arrow)), exact, nullptr);
}

// Unlike rules, a define keeps the case of its name in both keyword and canonical text, and is
// marked exact.
CompiledRule compileDefine(std::string_view body) {
    body = trim(body);
    size_t i = 0;
    std::string name = readName(body, i);
    if (name.empty()) raisePP(9003, "Internal logic failure", kOp);
    CompiledRule r;
    r.match.keyword = name;
    r.match.exact = true;
    std::set<std::string> params;
    // The parenthesis must touch the name: "F(x) x" has a parameter, while "F (x)" is a plain
    // define whose value is "(x)".
    if (i < body.size() && body[i] == '(') {
        size_t close = body.find(')', i);
        if (close == std::string_view::npos) raisePP(9003, "Internal logic failure", kOp);
        r.match.pseudoFunction = true;
        std::string_view list = body.substr(i + 1, close - i - 1);
        for (const Token& t : tokenize(list))
            if (t.kind == TokKind::Ident) { r.match.params.push_back(t.text); params.insert(t.text); }
        i = close + 1;
    }
    r.match.canonical = name;
    std::string_view value = trim(body.substr(i));
    // Tells "#define DEBUG", which has no value, from a define with replacement text; in the first
    // case parts stays empty.
    r.result.hasValue = !value.empty();
    if (!r.result.hasValue) return r;
    if (!r.match.pseudoFunction) {
        r.result.parts.push_back({ResultKind::Text, std::string(value), {}});
        return r;
    }
    // Parameters inside the value become regular markers; strings stay as written.
    std::vector<Token> toks = tokenize(value);
    // Marks the end of the last parameter copied, so the text between parameters keeps its exact
    // spacing. For "ADD(a, b) a + b" the value is "a + b": a covers 0 to 1, b starts at 4, so the
    // parts are marker a, text " + ", marker b, and no tail remains.
    size_t last = 0;
    for (const Token& t : toks) {
        if (t.kind != TokKind::Ident || !params.count(t.text)) continue;
        if (t.begin > last) r.result.parts.push_back({ResultKind::Text, std::string(value.substr(last, t.begin - last)), {}});
        r.result.parts.push_back({ResultKind::Regular, t.text, {}});
        last = t.end;
    }
    if (last < value.size()) r.result.parts.push_back({ResultKind::Text, std::string(value.substr(last)), {}});
    return r;
}

}  // namespace script
