/*
 * Cuts a line of script text into typed tokens with their offsets, and into statements at
 * semicolons. The tokenizer makes one pass from left to right, taking the longest piece it
 * recognises at each position. The tokens already collected decide what a "[" means, so the result
 * depends on the order. Nothing is kept between calls. Callers that want the original text back
 * pass the same line and its tokens to the span function.
 */
#include "script/lexer.h"

#include <array>
#include <cctype>

#include "script/pp_error.h"

namespace script {

namespace {

constexpr std::array<std::string_view, 20> kTwoCharOps = {
    "++", "--", "->", ":=", "==", "!=", "<>", ">=", "<=", "+=",
    "-=", "*=", "^=", "**", "/=", "%=", "=>", "^^", "<<", ">>"};
// Characters missing here, such as ";", still become one-character tokens, but of kind Other.
constexpr std::string_view kSingleChars = "+-*\\/:=^!&()[]{}@,|<>#%?$~";
// Written in capitals because the tokenizer raises the line's text to upper case before comparing.
constexpr std::array<std::string_view, 9> kDotWords = {".T.", ".F.", ".Y.", ".N.", ".AND.",
                                                       ".OR.", ".NOT.", ".TRUE.", ".FALSE."};

// After these a "[" indexes instead of opening a string.
bool endsOperand(const std::vector<Token>& toks) {
    // With no token before it, a "[" can only open a string. So "x := [abc]" ends in the string
    // "[abc]", while "a[1]" gives four tokens.
    if (toks.empty()) return false;
    const Token& t = toks.back();
    if (t.kind == TokKind::Ident || t.kind == TokKind::Number || t.kind == TokKind::String ||
        t.kind == TokKind::Macro || t.kind == TokKind::Logical)
        return true;
    return t.text == ")" || t.text == "]" || t.text == "}";
}

// Length of a macro operator at line[i] ("&name", "&name.", "&(...)"), 0 when malformed.
size_t macroLength(std::string_view line, size_t i) {
    // Parentheses are counted so that "&(a+(b))" is taken whole; one left unclosed gives 0.
    size_t j = i + 1;
    if (j < line.size() && line[j] == '(') {
        int depth = 0;
        for (; j < line.size(); ++j) {
            if (line[j] == '(') ++depth;
            else if (line[j] == ')' && --depth == 0) return j + 1 - i;
        }
        return 0;
    }
    if (j >= line.size() || !isNameStart(line[j])) return 0;
    while (j < line.size() && isNameChar(line[j])) ++j;
    if (j < line.size() && line[j] == '.') {
        ++j;   // the terminating point belongs to the macro; a name may follow it
        while (j < line.size() && isNameChar(line[j])) ++j;
    }
    return j - i;
}

}  // namespace

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> toks;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        bool space = false;
        while (i < n && (line[i] == ' ' || line[i] == '\t')) { ++i; space = true; }
        // Blanks at the end of the line produce no token.
        if (i >= n) break;
        Token t;
        t.begin = i;
        t.spaceBefore = space;
        char c = line[i];
        size_t len = 1;
        t.kind = TokKind::Other;
        if (isNameStart(c)) {
            while (i + len < n && isNameChar(line[i + len])) ++len;
            t.kind = TokKind::Ident;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
            if (c == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                len = 2;
                while (i + len < n && std::isxdigit(static_cast<unsigned char>(line[i + len]))) ++len;
            } else {
                while (i + len < n && std::isdigit(static_cast<unsigned char>(line[i + len]))) ++len;
                // The point joins the number only when a digit follows, so "1.AND.x" gives "1",
                // ".AND." and "x", while "1.5" stays one token.
                if (i + len + 1 < n && line[i + len] == '.' &&
                    std::isdigit(static_cast<unsigned char>(line[i + len + 1]))) {
                    ++len;
                    while (i + len < n && std::isdigit(static_cast<unsigned char>(line[i + len]))) ++len;
                }
            }
            t.kind = TokKind::Number;
        } else if (c == '"' || c == '\'') {
            size_t close = line.find(c, i + 1);
            // An unclosed quote runs to the end of the line without an error.
            len = (close == std::string_view::npos ? n : close + 1) - i;
            t.kind = TokKind::String;
        } else if (c == '[' && !endsOperand(toks) && line.find(']', i + 1) != std::string_view::npos) {
            len = line.find(']', i + 1) + 1 - i;
            t.kind = TokKind::String;
        } else if (c == '&') {
            len = macroLength(line, i);
            // A length of 0 must not reach the end of the loop, where the position would stop
            // advancing.
            if (len == 0) raisePP(3010, "Invalid &", "Next-Token");
            t.kind = TokKind::Macro;
        } else if (c == '.') {
            for (std::string_view w : kDotWords) {
                if (i + w.size() <= n && upper(line.substr(i, w.size())) == w) {
                    len = w.size();
                    // Three-character words such as ".T." and the two spelled-out truth values are
                    // literals, after which "[" indexes; ".OR.", ".AND." and ".NOT." are
                    // operators, after which it may open a string.
                    t.kind = w.size() <= 3 || w == ".TRUE." || w == ".FALSE." ? TokKind::Logical
                                                                              : TokKind::Operator;
                    break;
                }
            }
        } else {
            bool two = false;
            // Pairs are tried before single characters, so "a:=b" gives ":=" and not ":" and "=".
            if (i + 1 < n) {
                for (std::string_view op : kTwoCharOps)
                    if (line.substr(i, 2) == op) { two = true; break; }
            }
            len = two ? 2 : 1;
            if (two || kSingleChars.find(c) != std::string_view::npos) t.kind = TokKind::Operator;
        }
        t.end = i + len;
        t.text = std::string(line.substr(i, len));
        toks.push_back(std::move(t));
        i += len;
    }
    return toks;
}

std::string_view tokenSpan(std::string_view line, const std::vector<Token>& toks, size_t from, size_t to) {
    // Also keeps "to - 1" from wrapping when both are 0. Blanks between the tokens are included,
    // those around them are not.
    if (from >= to) return {};
    return line.substr(toks[from].begin, toks[to - 1].end - toks[from].begin);
}

std::vector<std::string> splitStatements(std::string_view line) {
    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"' || c == '\'') {
            size_t close = line.find(c, i + 1);
            size_t stop = close == std::string_view::npos ? line.size() : close + 1;
            cur.append(line.substr(i, stop - i));
            // The loop's own increment then lands just after the closing quote, so a ";" inside
            // quotes never splits.
            i = stop - 1;
        } else if (c == ';') {
            parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The last piece is added even when empty: "a;" gives "a" and "", and an empty line gives one
    // empty part.
    parts.push_back(std::move(cur));
    return parts;
}

}  // namespace script
