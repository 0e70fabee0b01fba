// Splits an expression text into tokens. Names and dotted words are case-insensitive.
#include "runtime/expr/lexer.h"

#include <cctype>

namespace rt::expr {

namespace {
// Cuts expression text into tokens, one for each call of next(), which skips blanks and then
// chooses by the first character. The read position moves forward through the text, and every
// token is built by make(), which also notes whether it could end a value. That note is the only
// context kept between tokens, and it decides whether an opening bracket starts a text or an
// index. Operators are tried from longest to shortest.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The cast matters for bytes above 127, which may be negative as char and are not valid arguments
// for the ctype functions.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}
}  // namespace

Token Lexer::make(Tok k, std::string text) {
    // After a name, a closing bracket or another token that can end a value, "[" is an index. In
    // a[1] it is a bracket token, but in x + [abc] it opens the text abc.
    valueEnded_ = k == Tok::Number || k == Tok::String || k == Tok::Name || k == Tok::MacroVar ||
                  k == Tok::RParen || k == Tok::RBracket || k == Tok::RBrace || k == Tok::True ||
                  k == Tok::False || k == Tok::Inc || k == Tok::Dec;
    Token t;
    t.kind = k;
    t.text = std::move(text);
    return t;
}

Token Lexer::next() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    // At the end of the text each further call returns End again.
    if (i_ >= s_.size()) return make(Tok::End);
    char c = s_[i_];
    // Gives a zero character past the end, so lookahead needs no bounds check.
    auto peek = [&](size_t k) { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; };

    // A leading dot starts a number only before a digit: .5 is a number, .T. is left to the dot
    // branch below.
    if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
        size_t b = i_;
        if (c == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            i_ += 2;
            while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            return make(Tok::Number, std::string(s_.substr(b, i_ - b)));
        }
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        // The dot belongs to the number when a digit follows, as in 1.5.
        if (i_ < s_.size() && s_[i_] == '.' && isDigit(peek(1))) {
            ++i_;
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        } else if (i_ < s_.size() && s_[i_] == '.' && !std::isalpha(static_cast<unsigned char>(peek(1)))) {
            ++i_;   // "5." is 5 with no decimals; "5.AND." leaves the dot to the operator
        }
        return make(Tok::Number, std::string(s_.substr(b, i_ - b)));
    }
    if (isNameStart(c)) {
        size_t b = i_;
        while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
        return make(Tok::Name, upper(s_.substr(b, i_ - b)));
    }
    if (c == '"' || c == '\'' || (c == '[' && !valueEnded_)) {
        char close = c == '[' ? ']' : c;
        // There are no escapes: the text runs to the first matching closer, so a quote of one kind
        // has to be enclosed in another.
        size_t e = s_.find(close, i_ + 1);
        // The position does not move on this error, so calling again gives the same error; the
        // caller has to stop.
        if (e == std::string_view::npos) return make(Tok::Error, "unterminated text");
        std::string body(s_.substr(i_ + 1, e - i_ - 1));
        i_ = e + 1;
        return make(Tok::String, std::move(body));
    }
    if (c == '.') {
        // .T. .F. .Y. .N. .AND. .OR. .NOT.
        size_t e = i_ + 1;
        while (e < s_.size() && std::isalpha(static_cast<unsigned char>(s_[e]))) ++e;
        // Needs at least one letter between two dots, so ".." is an error, as is a dotted word
        // that is not in the list below.
        if (e < s_.size() && s_[e] == '.' && e > i_ + 1) {
            std::string w = upper(s_.substr(i_ + 1, e - i_ - 1));
            Tok k = Tok::Error;
            if (w == "T" || w == "Y") k = Tok::True;
            else if (w == "F" || w == "N") k = Tok::False;
            else if (w == "AND") k = Tok::And;
            else if (w == "OR") k = Tok::Or;
            else if (w == "NOT") k = Tok::Not;
            if (k != Tok::Error) {
                i_ = e + 1;
                return make(k);
            }
        }
        return make(Tok::Error, "unexpected '.'");
    }
    if (c == '&') {
        // The parenthesis is consumed together with the "&", so the parser gets one opening token
        // for both.
        if (peek(1) == '(') {
            i_ += 2;
            return make(Tok::MacroOpen);
        }
        if (isNameStart(peek(1))) {
            size_t b = ++i_;
            while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
            Token t = make(Tok::MacroVar, upper(s_.substr(b, i_ - b)));
            if (i_ < s_.size() && s_[i_] == '.') {
                // &name. ends the variable; name characters right after it are a suffix.
                size_t sb = ++i_;
                while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
                // The suffix keeps its case, unlike the variable name: &dir.x1 gives the name DIR
                // and the suffix x1. A dot with nothing after it is consumed and leaves the suffix
                // empty.
                t.extra = std::string(s_.substr(sb, i_ - sb));
            }
            return t;
        }
        return make(Tok::Error, "unexpected '&'");
    }
    auto two = [&](char a, char b) { return c == a && peek(1) == b; };
    auto take = [&](size_t n, Tok k) { i_ += n; return make(k); };
    // The three-character operator comes first, otherwise **= would be split into ** and =.
    if (c == '*' && peek(1) == '*' && peek(2) == '=') return take(3, Tok::PowerAssign);
    if (two('*', '*')) return take(2, Tok::Power);
    if (two(':', '=')) return take(2, Tok::Assign);
    if (two(':', ':')) return take(2, Tok::ColonColon);
    if (two('+', '+')) return take(2, Tok::Inc);
    // Pairs are taken greedily, so a--1 reads as a, a decrement and 1; subtracting a negative
    // number needs a space between the signs.
    if (two('-', '-')) return take(2, Tok::Dec);
    if (two('+', '=')) return take(2, Tok::PlusAssign);
    if (two('-', '=')) return take(2, Tok::MinusAssign);
    if (two('*', '=')) return take(2, Tok::StarAssign);
    if (two('/', '=')) return take(2, Tok::SlashAssign);
    if (two('%', '=')) return take(2, Tok::PercentAssign);
    if (two('^', '=')) return take(2, Tok::PowerAssign);
    if (two('-', '>')) return take(2, Tok::Arrow);
    if (two('=', '=')) return take(2, Tok::ExactEq);
    if (two('!', '=') || two('<', '>')) return take(2, Tok::Ne);
    if (two('<', '=')) return take(2, Tok::Le);
    if (two('>', '=')) return take(2, Tok::Ge);
    switch (c) {
        case '(': return take(1, Tok::LParen);
        case ')': return take(1, Tok::RParen);
        case '[': return take(1, Tok::LBracket);
        case ']': return take(1, Tok::RBracket);
        case '{': return take(1, Tok::LBrace);
        case '}': return take(1, Tok::RBrace);
        case '|': return take(1, Tok::Pipe);
        case ',': return take(1, Tok::Comma);
        case '+': return take(1, Tok::Plus);
        case '-': return take(1, Tok::Minus);
        case '*': return take(1, Tok::Star);
        case '/': return take(1, Tok::Slash);
        case '%': return take(1, Tok::Percent);
        case '^': return take(1, Tok::Power);
        case '=': return take(1, Tok::Eq);
        case '#': return take(1, Tok::Ne);
        case '<': return take(1, Tok::Lt);
        case '>': return take(1, Tok::Gt);
        case '$': return take(1, Tok::Dollar);
        case '!': return take(1, Tok::Not);
        case ':': return take(1, Tok::Colon);
        case '@': return take(1, Tok::At);
        default: break;
    }
    // Unlike the other errors, this one steps over the character it rejects.
    ++i_;
    return make(Tok::Error, "unexpected character");
}

}  // namespace rt::expr
