// Recursive-descent parser with the language's operator precedence, lowest first:
//   := += -= *= /= %= ^= (right to left), .OR., .AND., .NOT./!, comparisons (= == != <> # < <=
//   > >= $), + -, * / %, ** ^, unary - + and prefix ++ --, then postfix [ ] : ++ -- and ->.
#include <string_view>

#include "runtime/expr/ast.h"
#include "runtime/expr/lexer.h"

namespace rt::expr {

namespace {

// Builds the syntax tree of one text with a single token of lookahead. Each precedence level is a
// method that calls the next tighter one for its operands, from expr down to primary, and postfix
// then wraps what primary returned. On entry to a parsing method tok_ is the first token not yet
// used, and on return it is the first one after the construct. Errors leave as a thrown
// SyntaxError, with no attempt to resume. Two limits hold throughout: nesting_ bounds the
// recursion of the parser, and Node::depth bounds the height of the tree.
class Parser {
public:
    // Loads the first token, so a text that starts with an invalid character already throws from
    // the constructor.
    explicit Parser(std::string_view text) : lex_(text) { advance(); }

    // A top-level "a, b" is accepted and gives a List. An empty text fails in primary with
    // "missing operand", and a stray ")" after a full expression fails here.
    NodeP parseAll() {
        NodeP n = list(Tok::End);
        if (tok_.kind != Tok::End) fail("unexpected text after the expression");
        return n;
    }

private:
    Lexer lex_;
    Token tok_;
    int nesting_ = 0;

    [[noreturn]] void fail(const char* why) { throw SyntaxError{why}; }
    void advance() {
        tok_ = lex_.next();
        // Error tokens are turned into exceptions here, so the other methods never meet one.
        if (tok_.kind == Tok::Error) fail("invalid character");
    }
    bool accept(Tok k) {
        if (tok_.kind != k) return false;
        advance();
        return true;
    }
    void expect(Tok k, const char* why) {
        if (!accept(k)) fail(why);
    }

    // Every recursive entry counts: nested parentheses, unary chains and blocks alike.
    struct Nest {
        // The limit counts guarded calls, not parentheses: each "(" passes through expr, notExpr,
        // unary and primary and so costs four levels.
        explicit Nest(Parser& p) : p_(p) {
            if (++p_.nesting_ > kMaxParseNesting) p_.fail("expression nested too deeply");
        }
        ~Nest() { --p_.nesting_; }
        Parser& p_;
    };

    NodeP node(NK k) {
        auto n = std::make_unique<Node>();
        n->kind = k;
        return n;
    }
    // Null children are skipped, so the number of kids tells how many operands were given.
    NodeP with(NK k, NodeP a, NodeP b = nullptr, NodeP c = nullptr) {
        NodeP n = node(k);
        for (NodeP* kid : {&a, &b, &c})
            if (*kid) add(n, std::move(*kid));
        return n;
    }
    // Keeps depth one above the deepest kid. A long chain such as a + b + c loops in addExpr
    // without raising nesting_, yet each operator makes the tree one level higher, so the height
    // needs this limit of its own. Kids added later by a bare push_back escape the check.
    void add(NodeP& parent, NodeP kid) {
        if (kid->depth + 1 > parent->depth) parent->depth = kid->depth + 1;
        if (parent->depth > kMaxTreeDepth) fail("expression too complex");
        parent->kids.push_back(std::move(kid));
    }

    // a, b, c up to `close` (not consumed).
    NodeP list(Tok close) {
        // A single expression comes back bare; a List node appears only from the first comma on.
        // The closing token is left for the caller to check.
        NodeP first = expr();
        if (tok_.kind != Tok::Comma) return first;
        NodeP l = node(NK::List);
        add(l, std::move(first));
        while (accept(Tok::Comma)) add(l, expr());
        (void)close;
        return l;
    }

    NodeP expr() {
        Nest guard(*this);
        NodeP lhs = orExpr();
        switch (tok_.kind) {
            case Tok::Assign: case Tok::PlusAssign: case Tok::MinusAssign: case Tok::StarAssign:
            case Tok::SlashAssign: case Tok::PercentAssign: case Tok::PowerAssign: {
                // The operator is saved before advance replaces the token; the node keeps it as a
                // Tok number.
                int op = static_cast<int>(tok_.kind);
                if (!isTarget(*lhs)) fail("invalid assignment target");
                advance();
                // The right side is a whole expr again, which makes a := b := c parse as a := (b
                // := c).
                NodeP n = with(NK::Assign, std::move(lhs), expr());
                n->op = op;
                return n;
            }
            default: return lhs;
        }
    }

    // Parentheses leave no node behind unless "->" follows, so (x) := 1 passes as a plain name. A
    // message with an argument list, even an empty one, is a call and can't be assigned.
    static bool isTarget(const Node& n) {
        switch (n.kind) {
            case NK::Name: case NK::Memvar: case NK::Field: case NK::Aliased: case NK::AreaField:
            case NK::Macro: case NK::Index:
                return true;
            case NK::Send: return !n.hasArgs;
            case NK::SendDyn: return !n.hasArgs;
            default: return false;
        }
    }

    NodeP orExpr() {
        NodeP l = andExpr();
        while (accept(Tok::Or)) l = with(NK::Or, std::move(l), andExpr());
        return l;
    }
    NodeP andExpr() {
        NodeP l = notExpr();
        while (accept(Tok::And)) l = with(NK::And, std::move(l), notExpr());
        return l;
    }
    // Sits above the comparisons, so .NOT. a = b negates the whole of a = b.
    NodeP notExpr() {
        Nest guard(*this);
        if (accept(Tok::Not)) {
            NodeP n = with(NK::Unary, notExpr());
            n->op = static_cast<int>(Tok::Not);
            return n;
        }
        return relExpr();
    }
    NodeP relExpr() {
        NodeP l = addExpr();
        for (;;) {
            Tok k = tok_.kind;
            if (k != Tok::Eq && k != Tok::ExactEq && k != Tok::Ne && k != Tok::Lt && k != Tok::Le &&
                k != Tok::Gt && k != Tok::Ge && k != Tok::Dollar)
                return l;
            advance();
            // Comparisons chain to the left: a = b = c is (a = b) = c.
            l = binary(k, std::move(l), addExpr());
        }
    }
    NodeP addExpr() {
        NodeP l = mulExpr();
        for (;;) {
            Tok k = tok_.kind;
            if (k != Tok::Plus && k != Tok::Minus) return l;
            advance();
            l = binary(k, std::move(l), mulExpr());
        }
    }
    NodeP mulExpr() {
        NodeP l = powExpr();
        for (;;) {
            Tok k = tok_.kind;
            if (k != Tok::Star && k != Tok::Slash && k != Tok::Percent) return l;
            advance();
            l = binary(k, std::move(l), powExpr());
        }
    }
    // Powers group to the left and a sign binds tighter than they do: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 =
    // 64, and -2 ^ 2 is (-2) ^ 2 = 4.
    NodeP powExpr() {
        NodeP l = unary();
        while (tok_.kind == Tok::Power) {
            advance();
            l = binary(Tok::Power, std::move(l), unary());
        }
        return l;
    }
    NodeP binary(Tok k, NodeP l, NodeP r) {
        NodeP n = with(NK::Binary, std::move(l), std::move(r));
        n->op = static_cast<int>(k);
        return n;
    }

    NodeP unary() {
        Nest guard(*this);
        Tok k = tok_.kind;
        // A Not at the start of an operand is taken by notExpr; it gets here only after a tighter
        // operator or sign, and then covers just one operand: in a = !b = c it negates b alone.
        if (k == Tok::Minus || k == Tok::Plus || k == Tok::Not) {
            advance();
            NodeP n = with(NK::Unary, unary());
            n->op = static_cast<int>(k);
            return n;
        }
        if (k == Tok::Inc || k == Tok::Dec) {
            advance();
            // The operand includes its postfix parts, so ++a[1] increments the element. ++a++
            // fails, because a PostInc node is no target.
            NodeP target = unary();
            if (!isTarget(*target)) fail("invalid increment target");
            return with(k == Tok::Inc ? NK::PreInc : NK::PreDec, std::move(target));
        }
        return postfix(primary());
    }

    NodeP postfix(NodeP n) {
        for (;;) {
            if (accept(Tok::LBracket)) {
                do {
                    // Each subscript wraps the previous result, so a[1, 2] gives the same tree as
                    // a[1][2].
                    n = with(NK::Index, std::move(n), expr());
                } while (accept(Tok::Comma));
                expect(Tok::RBracket, "missing ']'");
            } else if (tok_.kind == Tok::Colon) {
                advance();
                n = message(std::move(n));
            } else if (tok_.kind == Tok::Inc || tok_.kind == Tok::Dec) {
                // The operator stays unread when it has nothing to change, so 5++ is rejected by
                // whichever caller finds the leftover token.
                if (!isTarget(*n)) return n;
                NK k = tok_.kind == Tok::Inc ? NK::PostInc : NK::PostDec;
                advance();
                n = with(k, std::move(n));
            } else if (tok_.kind == Tok::Arrow && n->kind == NK::Macro) {
                // &cAlias->field: the macro's text names the work area.
                advance();
                // Only the macro's text is kept: it becomes the area expression, and the Macro
                // node around it is dropped.
                NodeP area = std::move(n->kids[0]);
                n = aliasTail(std::move(area), "");
            } else if (tok_.kind == Tok::Arrow && n->kind == NK::List) {
                // (area)->field or (area)->(expr); List marks a parenthesised expression here.
                advance();
                // This List is the one-element wrapper from primary, so kids[0] is the whole
                // parenthesised expression, even for (a, b)->f.
                NodeP area = std::move(n->kids[0]);
                n = aliasTail(std::move(area), "");
            } else {
                return n;
            }
        }
    }

    // After ':': a message name or &macro, with optional arguments.
    NodeP message(NodeP receiver) {
        NodeP n;
        if (tok_.kind == Tok::Name) {
            n = with(NK::Send, std::move(receiver));
            n->name = tok_.text;
            advance();
        } else if (tok_.kind == Tok::MacroVar || tok_.kind == Tok::MacroOpen) {
            NodeP text = macroText();
            n = with(NK::SendDyn, std::move(receiver), std::move(text));
        } else {
            fail("missing message name");
        }
        if (accept(Tok::LParen)) {
            // Tells o:m() from o:m, which have the same kids. Arguments are added behind the
            // receiver and, for a macro message, behind its text.
            n->hasArgs = true;
            arguments(n);
        }
        return n;
    }

    // The text of &name[.suffix] or &(expr); the current token is the macro.
    NodeP macroText() {
        Nest guard(*this);
        if (tok_.kind == Tok::MacroOpen) {
            advance();
            NodeP inner = list(Tok::RParen);
            expect(Tok::RParen, "missing ')'");
            return inner;
        }
        NodeP var = node(NK::Name);
        var->name = tok_.text;
        std::string suffix = tok_.extra;
        advance();
        if (suffix.empty()) return var;
        NodeP s = node(NK::String);
        s->name = suffix;
        // The suffix is joined at run time: &cName.x builds cName + "x", without the dot.
        NodeP n = binary(Tok::Plus, std::move(var), std::move(s));
        return n;
    }

    // Arguments after '(' up to ')'; empty positions are NIL, '@' passes by reference.
    void arguments(NodeP& call) {
        // Called with "(" already consumed. f() has no arguments, while f(,) has two, both NIL,
        // and f(1,) has 1 and NIL.
        if (accept(Tok::RParen)) return;
        for (;;) {
            if (tok_.kind == Tok::Comma || tok_.kind == Tok::RParen) {
                add(call, node(NK::Nil));
            } else if (accept(Tok::At)) {
                NodeP target = unary();
                // Checked after parsing the full operand, so @a[1] and @a++ are refused along with
                // fields.
                if (target->kind != NK::Name && target->kind != NK::Memvar && target->kind != NK::Macro)
                    fail("invalid reference");
                add(call, with(NK::Ref, std::move(target)));
            } else {
                add(call, expr());
            }
            // The count covers all kids, so a receiver or a macro text uses up one of the 255.
            // Calls and sends hold their argument count in a single byte.
            if (call->kids.size() > 255) fail("too many arguments");
            if (accept(Tok::RParen)) return;
            expect(Tok::Comma, "missing ')'");
        }
    }

    // The area comes either from areaExpr or, when that is null, from alias. Where the field name
    // goes depends on the node: extra for AreaField and Aliased, name for Memvar and Field.
    NodeP aliasTail(NodeP areaExpr, const std::string& alias) {
        if (tok_.kind == Tok::Name) {
            std::string field = tok_.text;
            advance();
            if (areaExpr) {
                NodeP n = with(NK::AreaField, std::move(areaExpr));
                n->extra = field;
                return n;
            }
            NodeP n;
            if (alias == "M" || alias == "MEMVAR") n = node(NK::Memvar);
            else if (alias == "FIELD" || alias == "_FIELD") n = node(NK::Field);
            else {
                n = node(NK::Aliased);
                n->extra = field;
                n->name = alias;
                return n;
            }
            n->name = field;
            return n;
        }
        if (accept(Tok::LParen)) {
            NodeP inner = list(Tok::RParen);
            expect(Tok::RParen, "missing ')'");
            if (areaExpr) return with(NK::AreaEval, std::move(areaExpr), std::move(inner));
            // These prefixes choose a kind of variable rather than a work area, so there is no
            // area to evaluate the expression in.
            if (alias == "M" || alias == "MEMVAR" || alias == "FIELD" || alias == "_FIELD") fail("invalid alias");
            NodeP n = with(NK::AliasEval, std::move(inner));
            n->name = alias;
            return n;
        }
        fail("missing field name after '->'");
    }

    NodeP primary() {
        Nest guard(*this);
        switch (tok_.kind) {
            case Tok::Number: {
                NodeP n = node(NK::Number);
                n->name = tok_.text;
                advance();
                return n;
            }
            case Tok::String: {
                NodeP n = node(NK::String);
                n->name = tok_.text;
                advance();
                return n;
            }
            case Tok::True: advance(); return node(NK::True);
            case Tok::False: advance(); return node(NK::False);
            case Tok::Name: return namePrimary();
            case Tok::MacroVar: case Tok::MacroOpen: {
                NodeP text = macroText();
                if (accept(Tok::LParen)) {
                    NodeP call = with(NK::CallDyn, std::move(text));
                    arguments(call);
                    return call;
                }
                return with(NK::Macro, std::move(text));
            }
            case Tok::LParen: {
                advance();
                NodeP inner = list(Tok::RParen);
                expect(Tok::RParen, "missing ')'");
                // Wrapped in a one-element list so that "(x)->f" can be told from "x->f".
                if (tok_.kind == Tok::Arrow) return with(NK::List, std::move(inner));
                return inner;
            }
            case Tok::LBrace: return braces();
            case Tok::Colon: advance(); return message(node(NK::With));
            case Tok::ColonColon: advance(); return message(node(NK::Self));
            default: fail("missing operand");
        }
    }

    NodeP namePrimary() {
        std::string name = tok_.text;
        advance();
        // NIL and SELF are reserved only when they stand alone; before "(" or "->" they are an
        // ordinary function or alias name.
        if (name == "NIL" && tok_.kind != Tok::LParen && tok_.kind != Tok::Arrow) return node(NK::Nil);
        if (name == "SELF" && tok_.kind != Tok::LParen && tok_.kind != Tok::Arrow) return node(NK::Self);
        if (accept(Tok::LParen)) {
            NodeP call = node(NK::Call);
            call->name = name;
            arguments(call);
            // With two or three arguments the call becomes a conditional and a missing third is
            // NIL: IF(a, b) has the kids a, b, NIL. With another count it stays a call of that
            // name. The bare push_back is enough, since a leaf can't raise a node that already has
            // kids.
            if ((name == "IIF" || name == "IF") && (call->kids.size() == 2 || call->kids.size() == 3)) {
                call->kind = NK::IIf;
                if (call->kids.size() == 2) call->kids.push_back(node(NK::Nil));
            }
            return call;
        }
        if (accept(Tok::Arrow)) return aliasTail(nullptr, name);
        NodeP n = node(NK::Name);
        n->name = name;
        return n;
    }

    // {a, b} array literal or {|p1, p2| e1, e2} block.
    NodeP braces() {
        advance();
        if (accept(Tok::Pipe)) {
            NodeP b = node(NK::Block);
            if (!accept(Tok::Pipe)) {
                for (;;) {
                    if (tok_.kind != Tok::Name) fail("invalid block parameter");
                    // Names arrive upper-cased, so {|a, A| a} counts as a duplicate.
                    for (const auto& p : b->params)
                        if (p == tok_.text) fail("duplicate block parameter");
                    b->params.push_back(tok_.text);
                    advance();
                    if (accept(Tok::Pipe)) break;
                    expect(Tok::Comma, "missing '|'");
                }
                if (b->params.size() > 255) fail("too many block parameters");
            }
            // {|| } is valid and gives a Block without kids. Once there is a body, each comma
            // needs an expression after it, unlike in an array literal.
            if (!accept(Tok::RBrace)) {
                do {
                    add(b, expr());
                } while (accept(Tok::Comma));
                expect(Tok::RBrace, "missing '}'");
            }
            return b;
        }
        NodeP a = node(NK::ArrayLit);
        if (accept(Tok::RBrace)) return a;
        for (;;) {
            // Empty positions count as elements: {} has none, {1,} has two, 1 and NIL.
            if (tok_.kind == Tok::Comma || tok_.kind == Tok::RBrace) add(a, node(NK::Nil));
            else add(a, expr());
            // OP_ARRAYLIT carries its element count in 16 bits, which hold at most 65535.
            if (a->kids.size() > 65535) fail("array literal too long");
            if (accept(Tok::RBrace)) break;
            expect(Tok::Comma, "missing '}'");
        }
        return a;
    }
};

}  // namespace

// Returns a complete tree or throws SyntaxError. The parser lives only for this call, so a failed
// text leaves no state behind for the next one.
NodeP parseText(std::string_view text) {
    Parser p(text);
    return p.parseAll();
}

}  // namespace rt::expr
