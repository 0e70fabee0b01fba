/*
 * Matches a statement's tokens against a rule's pattern and writes the rule's result text. The
 * match functions test the keyword and hand the remaining pattern to Matcher::seq, which recurses
 * into optional clauses and appends a Capture to the Bindings for a marker that matches. Patterns
 * do not mark where an expression ends, so follow lists, the words that may come next, are worked
 * out on the way and cut it short. Captures hold token indexes, not text, so render needs the same
 * Statement that was matched. A failed match can leave captures behind, so start each attempt with
 * fresh bindings.
 */
#include "script/matcher.h"

#include <algorithm>
#include <set>

namespace script {

namespace {

using Follow = std::vector<std::string>;

// The kind is tested as well as the text, so a string token whose text is a bracket does not open
// a group.
bool isOpen(const Token& t) {
    return t.kind == TokKind::Operator && (t.text == "(" || t.text == "[" || t.text == "{");
}
bool isClose(const Token& t) {
    return t.kind == TokKind::Operator && (t.text == ")" || t.text == "]" || t.text == "}");
}

// Operators that leave scanExpr still waiting for an operand. Some, such as "-" and ":", are also
// in binaryOps; which set is consulted depends on whether an operand is due.
const std::set<std::string>& prefixOps() {
    static const std::set<std::string> ops = {"-", "+", "!", "@", "++", "--", ".NOT.", ":"};
    return ops;
}
const std::set<std::string>& binaryOps() {
    static const std::set<std::string> ops = {
        "+", "-", "*", "/", "%", "^", "**", "=", "==", "!=", "<>", "#", "<", ">", "<=", ">=",
        "$", ":=", "+=", "-=", "*=", "/=", "%=", "^=", "->", ":", ".AND.", ".OR.", "<<", ">>", "^^"};
    return ops;
}

bool inFollow(const Token& t, const Follow& f, bool exact) {
    for (const std::string& w : f)
        if (wordMatches(t, w, exact)) return true;
    return false;
}

// First words that can begin a sequence (through leading optional groups).
void firstWords(const std::vector<MatchItem>& items, Follow& out) {
    for (const MatchItem& it : items) {
        if (it.kind == MatchItem::Kind::Literal) { out.push_back(it.text); return; }
        if (it.kind == MatchItem::Kind::Marker) {
            // A restricted marker gives the first word of each choice, so "NO MODIFY" adds "NO".
            // "&" is left out because it is no literal word. Other markers add nothing, and the
            // search ends there.
            if (it.marker == MatchKind::Restricted)
                for (const std::string& w : it.words)
                    if (w != "&") out.push_back(w.substr(0, w.find(' ')));
            return;
        }
        // The group may be absent, so the loop goes on to what follows it: [A] B yields both A and
        // B.
        firstWords(it.items, out);
    }
}

// An optional clause that begins with a word (or a restricted marker, which is a choice of
// words) may come in any order among its neighbours and repeat.
bool keywordLed(const MatchItem& group) {
    // The first item decides, since each branch returns; an empty group is not keyword-led.
    for (const MatchItem& it : group.items) {
        if (it.kind == MatchItem::Kind::Literal) return true;
        if (it.kind == MatchItem::Kind::Marker) return it.marker == MatchKind::Restricted;
        return keywordLed(it);
    }
    return false;
}

// Words that may follow items[idx]: where an expression must give way.
Follow followAfter(const std::vector<MatchItem>& items, size_t idx, const Follow& parent) {
    // For <x> [TO <y>] FROM <z>, the words after <x> are TO and FROM: the optional clause adds its
    // word and the search goes on, while the first required item ends it. The parent's words count
    // only when nothing required remains in this list.
    Follow out;
    for (size_t k = idx + 1; k < items.size(); ++k) {
        const MatchItem& it = items[k];
        if (it.kind == MatchItem::Kind::Optional) { firstWords(it.items, out); continue; }
        std::vector<MatchItem> one{it};
        firstWords(one, out);
        return out;
    }
    out.insert(out.end(), parent.begin(), parent.end());
    return out;
}

// Holds no position of its own: methods take a token index and give back the new one. The end
// index is exclusive.
struct Matcher {
    const Statement& st;
    size_t end;
    bool exact;

    // One expression from pos; returns its end (pos when there is none).
    size_t scanExpr(size_t pos, const Follow& stop) const {
        // Operand and operator take turns. In "a + b c" the scan takes a, + and b, then finds c
        // where an operator is due and stops, returning pos + 3.
        bool operand = true;
        size_t i = pos;
        while (i < end) {
            const Token& t = st.toks[i];
            if (operand) {
                if (t.kind == TokKind::Ident && inFollow(t, stop, exact)) break;
                if (t.kind == TokKind::Operator && prefixOps().count(upper(t.text))) { ++i; continue; }
                // A bracketed group counts as one operand, so stop words and commas inside it do
                // not end the expression.
                if (isOpen(t)) { i = skipGroup(st.toks, i, end); operand = false; continue; }
                if (t.kind == TokKind::Ident || t.kind == TokKind::Number || t.kind == TokKind::String ||
                    t.kind == TokKind::Logical || t.kind == TokKind::Macro) {
                    ++i;
                    operand = false;
                    continue;
                }
                break;
            }
            if (t.kind != TokKind::Operator || inFollow(t, stop, exact)) break;
            // After an operand a bracket is a call or an index, so f(x)[1] remains one expression.
            // A "{" here ends it instead.
            if (t.text == "(" || t.text == "[") { i = skipGroup(st.toks, i, end); continue; }
            if (t.text == "++" || t.text == "--") { ++i; continue; }
            if (binaryOps().count(upper(t.text))) { ++i; operand = true; continue; }
            break;
        }
        return i;
    }

    // Tokens a word of a restricted marker takes at pos (a word may be several, "NO MODIFY";
    // "&" stands for any macro); 0 when it does not match.
    size_t restrictedWord(const std::string& word, size_t pos) const {
        // Reads the token without a bounds check; the caller must make sure that pos is below end.
        if (word == "&") return st.toks[pos].kind == TokKind::Macro ? 1 : 0;
        // The word goes through the lexer so that its pieces line up with statement tokens: "NO
        // MODIFY" needs two tokens and returns 2.
        std::vector<Token> parts = tokenize(word);
        if (parts.empty() || pos + parts.size() > end) return 0;
        for (size_t k = 0; k < parts.size(); ++k)
            if (!wordMatches(st.toks[pos + k], parts[k].text, exact)) return 0;
        return parts.size();
    }

    // Tries one marker at pos without touching the bindings; nullopt means no match. A capture
    // that is returned has at least one element, which the renderer loops over.
    std::optional<Capture> marker(const MatchItem& m, size_t pos, const Follow& stop) const {
        Capture c;
        c.from = pos;
        switch (m.marker) {
        case MatchKind::Regular: {
            size_t e = scanExpr(pos, stop);
            if (e == pos) return std::nullopt;
            c.to = e;
            break;
        }
        case MatchKind::List: {
            size_t p = pos;
            for (;;) {
                size_t e = scanExpr(p, stop);
                // Elements may be empty. For "a,,b" at token 0 the ranges are 0-1, 2-2 and 3-4, so
                // the gap keeps its place in the result.
                c.elements.emplace_back(p, e);
                p = e;
                if (p < end && st.toks[p].text == "," && st.toks[p].kind == TokKind::Operator) { ++p; continue; }
                break;
            }
            if (p == pos) return std::nullopt;
            c.to = p;
            return c;
        }
        case MatchKind::Restricted: {
            if (pos >= end) return std::nullopt;
            size_t taken = 0;
            // The first word that matches wins, so order matters: with "NO" listed before "NO
            // MODIFY", only one token would be taken.
            for (const std::string& w : m.words) {
                taken = restrictedWord(w, pos);
                if (taken) break;
            }
            if (!taken) return std::nullopt;
            c.to = pos + taken;
            break;
        }
        case MatchKind::Wild: {
            size_t e = pos;
            // Runs to the next follow word or the end, and may succeed with no tokens at all.
            // Groups are stepped over whole, so a follow word inside brackets does not stop it.
            while (e < end && !inFollow(st.toks[e], stop, exact)) {
                e = isOpen(st.toks[e]) ? skipGroup(st.toks, e, end) : e + 1;
            }
            c.to = e;
            break;
        }
        case MatchKind::Extended: {
            if (pos >= end) return std::nullopt;
            const Token& t = st.toks[pos];
            size_t e;
            if (isOpen(t) && t.text == "(") {
                e = skipGroup(st.toks, pos, end);
            } else if (t.kind == TokKind::Macro || t.kind == TokKind::String) {
                e = pos + 1;
            } else {
                if (t.text == "," || isClose(t) || inFollow(t, stop, exact)) return std::nullopt;
                e = pos + 1;
                // Tokens written without a space between them belong to the same bare name; a
                // space, a comma or a closing bracket ends it.
                while (e < end && !st.toks[e].spaceBefore && st.toks[e].text != "," && !isClose(st.toks[e]))
                    ++e;
            }
            c.to = e;
            break;
        }
        case MatchKind::Minimal: {
            if (pos >= end) return std::nullopt;
            const Token& t = st.toks[pos];
            if (t.kind != TokKind::Ident && t.kind != TokKind::Macro) return std::nullopt;
            c.to = pos + 1;
            break;
        }
        }
        // Markers other than lists get one element that spans the whole capture, so rendering need
        // not tell them apart.
        c.elements.emplace_back(c.from, c.to);
        return c;
    }

    // Matches items from idx on, moving pos and filling b as it goes. Choices are greedy and are
    // not undone later. On false, pos and b may already have changed, which is why optional
    // clauses are tried on copies.
    bool seq(const std::vector<MatchItem>& items, size_t idx, size_t& pos, Bindings& b, const Follow& parent) const {
        while (idx < items.size()) {
            const MatchItem& it = items[idx];
            if (it.kind == MatchItem::Kind::Optional && !keywordLed(it)) {
                // A clause that starts with a free marker stands where it is written, once:
                // matched anywhere and repeatedly it would swallow the other clauses.
                Bindings trial = b;
                size_t p = pos;
                // A clause that matches without using a token is dropped along with its trial
                // bindings, so it leaves no empty capture.
                if (seq(it.items, 0, p, trial, followAfter(items, idx, parent)) && p > pos) {
                    b = std::move(trial);
                    pos = p;
                }
                ++idx;
                continue;
            }
            if (it.kind == MatchItem::Kind::Optional) {
                size_t runEnd = idx;
                while (runEnd < items.size() && items[runEnd].kind == MatchItem::Kind::Optional &&
                       keywordLed(items[runEnd]))
                    ++runEnd;
                Follow groupFollow;
                // Any clause of the run may come next, so the first words of all of them end an
                // expression. With [FROM <a>] [TO <b>], the text "TO x FROM y" stops <b> before
                // FROM.
                for (size_t g = idx; g < runEnd; ++g) firstWords(items[g].items, groupFollow);
                Follow after = followAfter(items, runEnd - 1, parent);
                groupFollow.insert(groupFollow.end(), after.begin(), after.end());
                // Optional clauses in a row match in any order, each as often as it appears.
                bool progress = true;
                // After a match the search restarts at the first clause of the run. Only a match
                // that moves pos counts as progress, so the loop must end.
                while (progress && pos < end) {
                    progress = false;
                    for (size_t g = idx; g < runEnd; ++g) {
                        Bindings trial = b;
                        size_t p = pos;
                        if (seq(items[g].items, 0, p, trial, groupFollow) && p > pos) {
                            b = std::move(trial);
                            pos = p;
                            progress = true;
                            break;
                        }
                    }
                }
                idx = runEnd;
                continue;
            }
            if (it.kind == MatchItem::Kind::Literal) {
                if (pos >= end || !wordMatches(st.toks[pos], it.text, exact)) return false;
                ++pos;
                ++idx;
                continue;
            }
            auto c = marker(it, pos, followAfter(items, idx, parent));
            if (!c) return false;
            pos = c->to;
            // Appends rather than replaces: a marker in a clause that matched twice has two
            // captures, in statement order.
            b[it.text].push_back(std::move(*c));
            ++idx;
        }
        return true;
    }
};

std::string quoted(std::string_view s) {
    // Picks a delimiter that the text does not contain: double quotes first, then single quotes,
    // and square brackets when both occur inside.
    char q = s.find('"') == std::string_view::npos ? '"' : s.find('\'') == std::string_view::npos ? '\'' : 0;
    if (q) return std::string(1, q) + std::string(s) + q;
    return "[" + std::string(s) + "]";
}

// A macro stands for its variable: "&cVar." -> cVar, "&(expr)" -> (expr).
std::string macroOperand(std::string_view s) {
    // Drops the first character unchecked, so the text must come from a macro token.
    s.remove_prefix(1);
    if (!s.empty() && s.back() == '.' && s.front() != '(') s.remove_suffix(1);
    return std::string(s);
}

struct Renderer {
    const Bindings& b;
    const Statement& st;

    std::string element(ResultKind kind, std::pair<size_t, size_t> e) const {
        std::string_view text = tokenSpan(st.line, st.toks, e.first, e.second);
        // Must come before the token is read: an empty last list element can start one past the
        // final token.
        if (text.empty()) return {};
        const Token& first = st.toks[e.first];
        bool single = e.second - e.first == 1;
        switch (kind) {
        case ResultKind::Normal:
            if (single && first.kind == TokKind::Macro) return macroOperand(text);
            return quoted(text);
        case ResultKind::Smart:
            if (single && first.kind == TokKind::Macro) return macroOperand(text);
            if (single && (first.kind == TokKind::String || first.kind == TokKind::Number)) return std::string(text);
            // Left unquoted only if the opening bracket closes at the very end. "(a)" qualifies;
            // in "(a)+(b)" the group ends after three of seven tokens, so the text is quoted.
            if (first.text == "(" && skipGroup(st.toks, e.first, e.second) == e.second) return std::string(text);
            return quoted(text);
        case ResultKind::Blockify:
            if (first.text == "{" && e.second - e.first > 1 && st.toks[e.first + 1].text == "|")
                return std::string(text);
            return "{|| " + std::string(text) + " }";
        default:
            return std::string(text);
        }
    }

    // A null capture means that the marker did not match: it gives .F. for Logify, an empty quoted
    // string for Dumb and nothing for the rest. Dumb and Regular use the whole range, commas
    // included, while the other kinds go element by element.
    std::string capture(ResultKind kind, const Capture* c) const {
        switch (kind) {
        case ResultKind::Nothing: return {};
        case ResultKind::Logify: return c ? ".T." : ".F.";
        case ResultKind::Dumb: return quoted(c ? tokenSpan(st.line, st.toks, c->from, c->to) : "");
        case ResultKind::Regular: return c ? std::string(tokenSpan(st.line, st.toks, c->from, c->to)) : "";
        default: break;
        }
        if (!c) return {};
        std::string out;
        for (size_t i = 0; i < c->elements.size(); ++i) {
            if (i) out += ",";
            out += element(kind, c->elements[i]);
        }
        return out;
    }

    // A marker outside a repeated group: every capture, one after the other.
    std::string all(const ResultPart& p) const {
        auto it = b.find(p.text);
        if (it == b.end() || it->second.empty()) return capture(p.kind, nullptr);
        if (p.kind == ResultKind::Logify) return ".T.";
        std::string out;
        for (size_t i = 0; i < it->second.size(); ++i) {
            if (i) out += p.kind == ResultKind::Regular ? ", " : ",";
            out += capture(p.kind, &it->second[i]);
        }
        return out;
    }

    std::string group(const std::vector<ResultPart>& parts) const {
        // The group is written once per capture of its most often matched marker. If none of its
        // markers matched, the count stays 0 and the fixed text vanishes too.
        size_t count = 0;
        for (const ResultPart& p : parts) {
            if (p.kind == ResultKind::Text) continue;
            auto it = b.find(p.text);
            if (it != b.end()) count = std::max(count, it->second.size());
        }
        std::string out;
        for (size_t i = 0; i < count; ++i) {
            for (const ResultPart& p : parts) {
                if (p.kind == ResultKind::Text) { out += p.text; continue; }
                auto it = b.find(p.text);
                const Capture* c = nullptr;
                // A marker with fewer captures repeats its last one: with one capture in a group
                // written three times, index 0 is used each time.
                if (it != b.end() && !it->second.empty()) c = &it->second[std::min(i, it->second.size() - 1)];
                out += capture(p.kind, c);
            }
        }
        return out;
    }
};

}  // namespace

size_t skipGroup(const std::vector<Token>& toks, size_t i, size_t end) {
    // toks[i] must be the opening bracket. For "( a [ 1 ] )" the depth goes 1, 2, 1, 0 and the
    // result is i + 6.
    int depth = 0;
    for (; i < end; ++i) {
        if (isOpen(toks[i])) ++depth;
        else if (isClose(toks[i]) && --depth == 0) return i + 1;
    }
    return end;
}

bool wordMatches(const Token& t, std::string_view word, bool exact) {
    std::string u = upper(t.text);
    std::string w = upper(word);
    if (u == w) return true;
    if (exact || t.kind != TokKind::Ident) return false;
    // For MODIFY, "MODI" is accepted and "MOD" is too short. Tokens other than identifiers never
    // get this far and need the full text.
    return u.size() >= 4 && u.size() < w.size() && w.compare(0, u.size(), u) == 0;
}

bool matchCommand(const MatchRule& rule, const Statement& st, Bindings& b) {
    if (st.toks.empty() || !wordMatches(st.toks[0], rule.keyword, rule.exact)) return false;
    Matcher m{st, st.toks.size(), rule.exact};
    size_t pos = 1;
    // The keyword is token 0, so matching starts at 1. Tokens left over after the pattern make the
    // rule fail.
    return m.seq(rule.items, 0, pos, b, {}) && pos == st.toks.size();
}

std::optional<size_t> matchTranslate(const MatchRule& rule, const Statement& st, size_t at, Bindings& b) {
    if (at >= st.toks.size() || !wordMatches(st.toks[at], rule.keyword, rule.exact)) return std::nullopt;
    Matcher m{st, st.toks.size(), rule.exact};
    size_t pos = at + 1;
    // Tokens after the match are allowed here, unlike in matchCommand; the returned index tells
    // the caller where they begin.
    if (!m.seq(rule.items, 0, pos, b, {})) return std::nullopt;
    return pos;
}

std::string render(const ResultRule& result, const Bindings& b, const Statement& st) {
    Renderer r{b, st};
    std::string out;
    // Parts are written in order with nothing added between them, so spacing has to come from the
    // text parts.
    for (const ResultPart& p : result.parts) {
        if (p.kind == ResultKind::Text) out += p.text;
        else if (p.kind == ResultKind::Group) out += r.group(p.group);
        else out += r.all(p);
    }
    return out;
}

}  // namespace script
