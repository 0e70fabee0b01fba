// Tokens of an expression text.
#pragma once

#include <string>
#include <string_view>

namespace rt::expr {

enum class Tok {
    End, Error,
    Number, String, Name,      // Name: upper-cased identifier
    MacroVar,                  // &name or &name.suffix: text = name, extra = suffix (may be empty)
    MacroOpen,                 // &(
    True, False, And, Or, Not,
    LParen, RParen, LBracket, RBracket, LBrace, RBrace, Pipe, Comma,
    Plus, Minus, Star, Slash, Percent, Power,
    Inc, Dec,
    Assign, PlusAssign, MinusAssign, StarAssign, SlashAssign, PercentAssign, PowerAssign,
    Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Dollar,
    Arrow, Colon, ColonColon, At,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;    // literal digits, string contents, name, macro variable
    std::string extra;   // macro suffix
};

class Lexer {
public:
    explicit Lexer(std::string_view src) : s_(src) {}
    Token next();
private:
    bool valueEnded_ = false;   // a '[' after a value is an index, otherwise a text
    std::string_view s_;
    size_t i_ = 0;
    Token make(Tok k, std::string text = {});
};

}  // namespace rt::expr
