// The tree the parser builds and the code generator walks. Its depth is bounded at
// construction (kMaxTreeDepth), so walking it recursively cannot exhaust the C++ stack.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt::expr {

constexpr int kMaxTreeDepth = 200;      // nesting of operators, calls, indexes and blocks
constexpr int kMaxParseNesting = 400;   // recursive parser entries (a parenthesis costs about four)

enum class NK {
    Nil, True, False, Number, String,
    Name,          // field of the current area, else memory variable (or a block parameter)
    Memvar,        // M->name
    Field,         // FIELD->name
    Aliased,       // name->field: name = alias, extra = field
    AreaField,     // (expr)->field: kids[0] area, extra = field
    AliasEval,     // name->(list): name = alias, kids[0] the list
    AreaEval,      // (expr)->(list): kids[0] area, kids[1] list
    Macro,         // &...: kids[0] the text
    Call,          // name(args): kids = args
    CallDyn,       // &name(args): kids[0] the name text, then args
    Send,          // kids[0] receiver, name = message, kids[1..] args; hasArgs set by "("
    SendDyn,       // kids[0] receiver, kids[1] message text, kids[2..] args
    Index,         // kids[0][kids[1]]
    ArrayLit,      // {kids}
    Block,         // {|params| kids}
    Unary,         // op: Minus, Plus, Not
    Binary,        // op: operator token
    And, Or,
    Assign,        // op: Assign or a compound operator; kids[0] target, kids[1] value
    PreInc, PreDec, PostInc, PostDec,
    IIf,           // kids[0] condition, kids[1] then, kids[2] else
    List,          // (a, b, c): the last value
    Ref,           // @target (an argument passed by reference)
    With,          // the object of WITH OBJECT (a leading ':')
    Self,          // Self (a leading '::')
};

struct Node {
    NK kind;
    int op = 0;                 // Tok value for Unary/Binary/Assign
    std::string name;
    std::string extra;
    bool hasArgs = false;
    std::vector<std::string> params;        // Block
    std::vector<std::unique_ptr<Node>> kids;
    int depth = 1;
};

using NodeP = std::unique_ptr<Node>;

// Parses a whole text as a comma list. Throws SyntaxError on rejection.
struct SyntaxError {
    std::string why;
};
NodeP parseText(std::string_view text);

}  // namespace rt::expr
