// Code generation: walks the parse tree and writes p-code. Block bodies are generated into a
// buffer of their own first, because a block's header lists the variables it captures and
// those are known only after its body has been seen.
#include <cstring>
#include <vector>

#include "runtime/error.h"
#include "runtime/expr/ast.h"
#include "runtime/expr/compiler.h"
#include "runtime/expr/lexer.h"
#include "runtime/expr/opcodes.h"
#include "runtime/runtime.h"

namespace rt::expr {

namespace {

// Turns expression text into p-code bytes. The compile functions at the end hand the text to
// generate, which parses it, runs a Gen over the tree and returns the buffer after the closing
// opcodes are added. Gen::value writes operands before their operator and calls itself for the
// children, while assignments and steps go through loadForUpdate and storeAfterUpdate, which must
// agree on what lies on the stack between them. Nested blocks use further Gen objects that share
// one stack of scopes, so a name can be looked up outwards. A SyntaxError raised on the way
// becomes the "&" error, except in scanCalls, which reports it as a result.
constexpr int kStackMargin = 2;

// A block's variables: its parameters, then what it captures from the blocks around it.
struct Scope {
    std::vector<std::string> params;
    struct Capture {
        std::string name;
        uint8_t source;    // 0: the creator's parameter slot, 1: the creator's own capture
        uint16_t index;
    };
    // A capture's position here is the operand of the capture opcodes, and block() writes the list
    // in this order, so entries may only be appended.
    std::vector<Capture> captures;
};

struct Resolved {
    enum Kind { None, Local, Capt } kind = None;
    int index = 0;
};

class Gen {
public:
    // The scopes are held by reference because a body generated into a separate Gen must register
    // its captures where the enclosing generators see them.
    Gen(std::vector<Scope>& scopes) : scopes_(scopes) {}
    std::string out;

    void value(const Node& n);                 // leaves one value
    void store(const Node& target, const Node* value, int compoundOp);
    void storeFromLocal(const Node& target);   // target := parameter 1

private:
    std::vector<Scope>& scopes_;

    [[noreturn]] static void fail(const char* why) { throw SyntaxError{why}; }

    void op(Op o) { out.push_back(static_cast<char>(o)); }
    void u8(unsigned v) { out.push_back(static_cast<char>(v & 0xFF)); }
    // Operands are written low byte first: 0x1234 becomes 34 12, and u32 and u64 build on the same
    // order.
    void u16(unsigned v) { u8(v); u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void u64(uint64_t v) { u32(static_cast<uint32_t>(v)); u32(static_cast<uint32_t>(v >> 32)); }
    void ptr(const void* p) { u64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void slot(std::string_view name) { ptr(&runtime().memvars.slot(name)); }
    void opSlot(Op o, std::string_view name) { op(o); slot(name); }
    void opU16(Op o, int v) { op(o); u16(static_cast<unsigned>(v)); }
    void str(std::string_view s) {
        op(OP_PUSHSTR);
        u32(0xFFFFFFFFu);
        u32(static_cast<uint32_t>(s.size()));
        out.append(s);
    }

    // Jumps: the offset counts from the opcode byte and must fit in 16 signed bits.
    size_t jump(Op o) {
        // The position of the opcode is the handle for land(), which overwrites the two zero bytes
        // after it.
        size_t at = out.size();
        op(o);
        u16(0);
        return at;
    }
    void land(size_t at) {
        // A jump written at 10 with 25 bytes in the buffer gets offset 15. Landing is always
        // forward, so only the upper bound needs a check.
        long off = static_cast<long>(out.size()) - static_cast<long>(at);
        if (off > 32767) fail("jump out of range");
        out[at + 1] = static_cast<char>(off & 0xFF);
        out[at + 2] = static_cast<char>((off >> 8) & 0xFF);
    }

    // Searches from the innermost block outwards and records a capture in each block between the
    // use and the owner. If x is parameter 0 of an outer block and is used two blocks further in,
    // the middle block captures it with source 0, index 0, and the inner one captures the middle
    // block's capture with source 1, index 0.
    Resolved resolveAt(int level, const std::string& name) {
        if (level < 0) return {};
        Scope& s = scopes_[static_cast<size_t>(level)];
        for (size_t i = 0; i < s.params.size(); ++i)
            if (s.params[i] == name) return {Resolved::Local, static_cast<int>(i)};
        // An existing capture is reused, so a variable used several times in a block takes one
        // entry.
        for (size_t i = 0; i < s.captures.size(); ++i)
            if (s.captures[i].name == name) return {Resolved::Capt, static_cast<int>(i)};
        // The recursion adds only to the capture lists of outer scopes and never to the scope
        // stack itself, so the reference s stays valid across it.
        Resolved outer = resolveAt(level - 1, name);
        if (outer.kind == Resolved::None) return {};
        // The block header stores the number of captures in one byte.
        if (s.captures.size() >= 255) fail("too many captured variables");
        s.captures.push_back({name, static_cast<uint8_t>(outer.kind == Resolved::Local ? 0 : 1),
                              static_cast<uint16_t>(outer.index)});
        return {Resolved::Capt, static_cast<int>(s.captures.size() - 1)};
    }
    Resolved resolve(const std::string& name) { return resolveAt(static_cast<int>(scopes_.size()) - 1, name); }

    void number(const std::string& text) {
        Value v;
        if (text.size() > 2 && (text[1] == 'x' || text[1] == 'X')) {
            uint64_t acc = 0;
            for (size_t i = 2; i < text.size(); ++i) {
                char c = text[i];
                // Setting bit 0x20 folds a letter to lower case, so both F and f give 15; 0x1F
                // therefore accumulates 1, then 1 * 16 + 15 = 31.
                int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
                acc = acc * 16 + static_cast<uint64_t>(d);
            }
            // The 64 bits are reinterpreted as signed, so sixteen F digits give -1.
            v = Value::integer(static_cast<int64_t>(acc));
        } else {
            v = Value::fromLiteral(text);
        }
        if (v.isInteger()) {
            op(OP_PUSHINT);
            u64(static_cast<uint64_t>(v.asInt64()));
            u16(static_cast<unsigned>(v.width()));
        } else {
            double d = v.asDouble();
            uint64_t bits;
            // Copies the bit pattern of the double, since a cast would convert the number instead.
            std::memcpy(&bits, &d, sizeof bits);
            op(OP_PUSHDBL);
            u64(bits);
            u16(static_cast<unsigned>(v.width()));
            u8(static_cast<unsigned>(v.decimals()));
        }
    }

    void name(const std::string& n) {
        // Block variables win over everything else. Only a name that no enclosing block declares
        // is left to be looked up at run time through PUSHNAME.
        Resolved r = resolve(n);
        if (r.kind == Resolved::Local) opU16(OP_PUSHLOCAL, r.index);
        else if (r.kind == Resolved::Capt) opU16(OP_PUSHCAPT, r.index);
        else opSlot(OP_PUSHNAME, n);
    }

    // The starting index skips children that are not arguments, such as the receiver of a message.
    void args(const Node& n, size_t from) {
        for (size_t i = from; i < n.kids.size(); ++i) value(*n.kids[i]);
    }
    void send(const std::string& msg, size_t argc) {
        // The length goes into a single byte ahead of the name.
        if (msg.size() > 255) fail("message name too long");
        op(OP_SEND);
        u8(static_cast<unsigned>(argc));
        u8(static_cast<unsigned>(msg.size()));
        out.append(msg);
    }
    void block(const Node& n);
    void binary(int tok);
    // The value of `target` with its location kept on the stack for a following store.
    void loadForUpdate(const Node& target);
    void storeAfterUpdate(const Node& target);
    void reference(const Node& target);
};

// A compound assignment shares the opcode of its plain operator, since the storing is written
// separately: both + and += give OP_ADD.
Op binaryOp(int tok) {
    switch (static_cast<Tok>(tok)) {
        case Tok::Plus: case Tok::PlusAssign: return OP_ADD;
        case Tok::Minus: case Tok::MinusAssign: return OP_SUB;
        case Tok::Star: case Tok::StarAssign: return OP_MUL;
        case Tok::Slash: case Tok::SlashAssign: return OP_DIV;
        case Tok::Percent: case Tok::PercentAssign: return OP_MOD;
        case Tok::Power: case Tok::PowerAssign: return OP_POW;
        case Tok::Eq: return OP_EQ;
        case Tok::ExactEq: return OP_EXACTEQ;
        case Tok::Ne: return OP_NE;
        case Tok::Lt: return OP_LT;
        case Tok::Le: return OP_LE;
        case Tok::Gt: return OP_GT;
        case Tok::Ge: return OP_GE;
        case Tok::Dollar: return OP_INSTR;
        default: return OP_NOOP;
    }
}

void Gen::binary(int tok) { op(binaryOp(tok)); }

// Each expression must leave exactly one value, as the callers count on that when they place POP,
// jumps and operators around it.
void Gen::value(const Node& n) {
    switch (n.kind) {
        case NK::Nil: op(OP_PUSHNIL); return;
        case NK::True: op(OP_PUSHTRUE); return;
        case NK::False: op(OP_PUSHFALSE); return;
        case NK::Number: number(n.name); return;
        case NK::String: str(n.name); return;
        case NK::Name: name(n.name); return;
        case NK::Memvar: opSlot(OP_PUSHMEMVAR, n.name); return;
        case NK::Field: opSlot(OP_PUSHFIELD, n.name); return;
        case NK::Aliased: op(OP_PUSHALIASED); slot(n.name); slot(n.extra); return;
        case NK::AreaField: value(*n.kids[0]); opSlot(OP_PUSHAREAFLD, n.extra); return;
        case NK::AliasEval: case NK::AreaEval: {
            const Node& inner = n.kind == NK::AliasEval ? *n.kids[0] : *n.kids[1];
            if (n.kind == NK::AreaEval) value(*n.kids[0]);
            // The body goes into its own buffer because its length is written ahead of it. No
            // scope is added, so names inside resolve just as they do around it and may add
            // captures to the enclosing block.
            Gen body(scopes_);
            body.value(inner);
            body.op(OP_RETVALUE);
            body.op(OP_ENDPROC);
            if (n.kind == NK::AliasEval) opSlot(OP_ALIASEVAL, n.name);
            else op(OP_AREAEVAL);
            u32(static_cast<uint32_t>(body.out.size()));
            // Jump offsets are relative to their own opcode, so the finished body can be appended
            // at any position unchanged.
            out += body.out;
            return;
        }
        case NK::Macro: value(*n.kids[0]); op(OP_MACRO); return;
        case NK::Call: {
            args(n, 0);
            op(OP_CALL);
            ptr(&runtime().symbols.intern(n.name));
            u8(static_cast<unsigned>(n.kids.size()));
            return;
        }
        case NK::CallDyn:
            // The name text goes below the arguments and is not one of them, hence the count of
            // children less one.
            value(*n.kids[0]);
            args(n, 1);
            op(OP_CALLDYN);
            u8(static_cast<unsigned>(n.kids.size() - 1));
            return;
        case NK::Send:
            value(*n.kids[0]);
            args(n, 1);
            send(n.name, n.kids.size() - 1);
            return;
        case NK::SendDyn:
            value(*n.kids[0]);
            value(*n.kids[1]);
            args(n, 2);
            op(OP_SENDDYN);
            u8(static_cast<unsigned>(n.kids.size() - 2));
            return;
        case NK::Index: value(*n.kids[0]); value(*n.kids[1]); op(OP_ARRAYGET); return;
        case NK::ArrayLit:
            args(n, 0);
            opU16(OP_ARRAYLIT, static_cast<int>(n.kids.size()));
            return;
        case NK::Block: block(n); return;
        case NK::Unary:
            value(*n.kids[0]);
            if (static_cast<Tok>(n.op) == Tok::Minus) op(OP_NEG);
            else if (static_cast<Tok>(n.op) == Tok::Not) op(OP_NOT);
            return;   // unary plus leaves the value as it is
        case NK::Binary: value(*n.kids[0]); value(*n.kids[1]); binary(n.op); return;
        case NK::And: case NK::Or: {
            // The jump passes over the right operand, so that side does not run when the left one
            // decides. Nothing else is written for that path, so the left value has to serve as
            // the result.
            value(*n.kids[0]);
            size_t j = jump(n.kind == NK::And ? OP_ANDJUMP : OP_ORJUMP);
            value(*n.kids[1]);
            land(j);
            return;
        }
        case NK::Assign:
            // Zero tells store() that this is a plain assignment with no old value to load.
            store(*n.kids[0], n.kids[1].get(), static_cast<Tok>(n.op) == Tok::Assign ? 0 : n.op);
            return;
        case NK::PreInc: case NK::PreDec: case NK::PostInc: case NK::PostDec: {
            bool inc = n.kind == NK::PreInc || n.kind == NK::PostInc;
            bool post = n.kind == NK::PostInc || n.kind == NK::PostDec;
            // With n at 5, n++ loads 5, increments to 6, stores 6 and steps back to 5 as its
            // result; ++n stops after the store and gives 6.
            loadForUpdate(*n.kids[0]);
            op(inc ? OP_INC : OP_DEC);
            storeAfterUpdate(*n.kids[0]);
            // The old value of a post step: one step back (numbers keep their format).
            if (post) op(inc ? OP_DEC : OP_INC);
            return;
        }
        case NK::IIf: {
            value(*n.kids[0]);
            size_t toElse = jump(OP_JUMPFALSE);
            value(*n.kids[1]);
            size_t toEnd = jump(OP_JUMP);
            // The false path lands after the JUMP that closes the first branch; landing any
            // earlier would make it run that jump and skip the else value.
            land(toElse);
            value(*n.kids[2]);
            land(toEnd);
            return;
        }
        case NK::List:
            for (size_t i = 0; i < n.kids.size(); ++i) {
                value(*n.kids[i]);
                // Every value but the last is dropped, so (a, b, c) evaluates all three and leaves
                // only c.
                if (i + 1 < n.kids.size()) op(OP_POP);
            }
            return;
        case NK::Ref: reference(*n.kids[0]); return;
        case NK::With: op(OP_PUSHWITH); return;
        case NK::Self: op(OP_PUSHSELF); return;
    }
}

void Gen::reference(const Node& target) {
    if (target.kind == NK::Macro) {
        value(*target.kids[0]);
        op(OP_MACROREF);
        return;
    }
    if (target.kind == NK::Name) {
        // A reference follows the same lookup as a read, so taking one inside a nested block also
        // registers the captures.
        Resolved r = resolve(target.name);
        if (r.kind == Resolved::Local) return opU16(OP_PUSHREFLOCAL, r.index);
        if (r.kind == Resolved::Capt) return opU16(OP_PUSHREFCAPT, r.index);
    }
    opSlot(OP_PUSHREFMEMVAR, target.name);
}

void Gen::block(const Node& n) {
    Scope s;
    s.params = n.params;
    // The scope must be in place before the body is generated, since resolve() starts its search
    // at the top of this stack.
    scopes_.push_back(std::move(s));
    Gen body(scopes_);
    // A block without expressions still has to return something, so it yields NIL.
    if (n.kids.empty()) body.op(OP_PUSHNIL);
    for (size_t i = 0; i < n.kids.size(); ++i) {
        body.value(*n.kids[i]);
        if (i + 1 < n.kids.size()) body.op(OP_POP);
    }
    body.op(OP_RETVALUE);
    body.op(OP_ENDPROC);
    // The scope is taken off before the header is written, but only after the body is done,
    // because the captures are collected while the body is generated.
    Scope done = std::move(scopes_.back());
    scopes_.pop_back();
    int stack = maxStackDepth(body.out) + kStackMargin;
    if (stack > 65535) fail("block too complex");
    // The header holds the opcode, two counts, three bytes for each capture, two for the stack and
    // four for the body length. With two captures that makes 1 + 2 + 6 + 2 + 4 = 15 bytes before
    // the body.
    op(OP_MAKEBLOCK);
    u8(static_cast<unsigned>(done.params.size()));
    u8(static_cast<unsigned>(done.captures.size()));
    // A capture of an outer variable goes through every block in between: the creator's
    // own resolution has already registered it there.
    for (const auto& c : done.captures) {
        u8(c.source);
        u16(c.index);
    }
    u16(static_cast<unsigned>(stack));
    u32(static_cast<uint32_t>(body.out.size()));
    out += body.out;
}

// Stack after loadForUpdate: the location's parts (none, area, array+index, object, text)
// followed by the current value.
void Gen::loadForUpdate(const Node& t) {
    switch (t.kind) {
        // Duplicating array and index together lets the read use one pair and the store the other,
        // so a[f()] += 1 calls f once.
        case NK::Index: value(*t.kids[0]); value(*t.kids[1]); op(OP_DUP2); op(OP_ARRAYGET); return;
        case NK::AreaField: value(*t.kids[0]); op(OP_DUP); opSlot(OP_PUSHAREAFLD, t.extra); return;
        case NK::Send: value(*t.kids[0]); op(OP_DUP); send(t.name, 0); return;
        case NK::SendDyn:
            value(*t.kids[0]);
            op(OP_DUP);
            value(*t.kids[1]);
            op(OP_SENDDYN);
            u8(0);
            return;
        // One copy of the text is consumed by the read, the other waits below the value for
        // MACROSTORE.
        case NK::Macro: value(*t.kids[0]); op(OP_DUP); op(OP_MACRO); return;
        default: value(t); return;
    }
}

// Expects the location's parts with the new value on top, as left by either path of store(). The
// stored value has to remain afterwards, because an assignment is itself an expression.
void Gen::storeAfterUpdate(const Node& t) {
    switch (t.kind) {
        case NK::Name: {
            Resolved r = resolve(t.name);
            if (r.kind == Resolved::Local) return opU16(OP_STORELOCAL, r.index);
            if (r.kind == Resolved::Capt) return opU16(OP_STORECAPT, r.index);
            return opSlot(OP_STORENAME, t.name);
        }
        case NK::Memvar: return opSlot(OP_STOREMEMVAR, t.name);
        case NK::Field: return opSlot(OP_STOREFIELD, t.name);
        case NK::Aliased: op(OP_STOREALIASED); slot(t.name); slot(t.extra); return;
        case NK::AreaField: return opSlot(OP_STOREAREAFLD, t.extra);
        case NK::Index: op(OP_ARRAYSET); return;
        // Assigning to a message sends its name with an underscore in front and the value as the
        // one argument: o:color := 1 sends "_" plus the name.
        case NK::Send: send("_" + t.name, 1); return;
        case NK::SendDyn:
            // object, value -> object, "_" + name, value
            value(*t.kids[1]);
            str("_");
            // The first swap puts the underscore below the name so that the addition joins them in
            // the right order; the second brings the value back on top as the argument.
            op(OP_SWAP);
            op(OP_ADD);
            op(OP_SWAP);
            op(OP_SENDDYN);
            u8(1);
            return;
        case NK::Macro: op(OP_MACROSTORE); return;
        // Kinds that have no store opcode are rejected here. The code written so far is lost with
        // the exception, so no partial result gets out.
        default: fail("invalid assignment target");
    }
}

void Gen::store(const Node& target, const Node* val, int compoundOp) {
    if (compoundOp) {
        // The old value is loaded before the right side is evaluated: with x at 3, x += 2 pushes
        // 3, then 2, adds them and stores 5.
        loadForUpdate(target);
        value(*val);
        binary(compoundOp);
        storeAfterUpdate(target);
        return;
    }
    // Plain assignment: the location's parts first, then the value.
    switch (target.kind) {
        case NK::Index: value(*target.kids[0]); value(*target.kids[1]); break;
        case NK::AreaField: value(*target.kids[0]); break;
        case NK::Send: value(*target.kids[0]); break;
        case NK::SendDyn: value(*target.kids[0]); break;
        case NK::Macro: value(*target.kids[0]); break;
        default: break;
    }
    // Without a value expression the value comes from the first parameter of the generated code,
    // so the caller must have reserved that slot.
    if (val) value(*val);
    else opU16(OP_PUSHLOCAL, 0);
    storeAfterUpdate(target);
}

void Gen::storeFromLocal(const Node& target) { store(target, nullptr, 0); }

NodeP parseOrReject(std::string_view text) {
    try {
        return parseText(text);
    } catch (const SyntaxError& e) {
        // rejectText does not return, which is why no return follows the handler.
        rejectText(text, e.why);
    }
}

// Shared frame of the compile functions: the callback decides what is generated and which opcodes
// close it. Errors it throws are reported the same way as parse errors.
template <class Fn>
std::string generate(std::string_view text, int params, Fn&& fn) {
    NodeP tree = parseOrReject(text);
    // The bottom scope stands for the generated code itself. Its parameters get no names and are
    // reached by slot number, as storeFromLocal does.
    std::vector<Scope> scopes(1);
    scopes[0].params.resize(static_cast<size_t>(params));
    Gen g(scopes);
    try {
        fn(g, *tree);
    } catch (const SyntaxError& e) {
        rejectText(text, e.why);
    }
    return std::move(g.out);
}

int stackOf(const std::string& code) { return maxStackDepth(code) + kStackMargin; }

// Unknown is final, because Known replaces only None. If A exists and B does not, A(B()) becomes
// Known at A and Unknown at B. Calls whose name is computed are not counted themselves, but their
// children are still visited.
void scan(const Node& n, CallUse& use) {
    if (n.kind == NK::Call) {
        const Symbol* s = runtime().symbols.find(n.name);
        if (!s || !s->defined()) use = CallUse::Unknown;
        else if (use == CallUse::None) use = CallUse::Known;
    }
    for (const auto& k : n.kids) scan(*k, use);
}

}  // namespace

// The detailed reason is dropped; the error carries only the general description and the rejected
// text.
void rejectText(std::string_view text, std::string_view why) {
    (void)why;
    ErrorInfo e;
    e.genCode = eg::Syntax;
    e.subCode = 1449;
    e.description = "Syntax error";
    e.operation = "&";
    e.args.push_back(Value::string(text));
    throwError(e);
}

std::string compilePiece(std::string_view text, PieceKind kind) {
    return generate(text, 0, [&](Gen& g, const Node& tree) {
        g.value(tree);
        // The expression leaves one value, which a statement must remove to keep the stack level.
        if (kind == PieceKind::Statement) g.out.push_back(static_cast<char>(OP_POP));
        // This must be the last byte, since CodeWriter::piece overwrites exactly that one when it
        // chains pieces.
        g.out.push_back(static_cast<char>(OP_ENDPROC));
    });
}

std::string compileValueCode(std::string_view text, int& maxStack) {
    std::string code = generate(text, 0, [&](Gen& g, const Node& tree) {
        g.value(tree);
        g.out.push_back(static_cast<char>(OP_RETVALUE));
        g.out.push_back(static_cast<char>(OP_ENDPROC));
    });
    maxStack = stackOf(code);
    return code;
}

// Generates with one parameter slot, which holds the value to be stored.
std::string compileStoreCode(std::string_view text, int& maxStack) {
    std::string code = generate(text, 1, [&](Gen& g, const Node& tree) {
        const Node* target = &tree;
        // A message is assignable only without parentheses, so o:name passes and o:name() does
        // not. Macro targets are refused here, although an assignment inside an expression accepts
        // them.
        bool ok = tree.kind == NK::Name || tree.kind == NK::Memvar || tree.kind == NK::Field ||
                  tree.kind == NK::Aliased || tree.kind == NK::AreaField || tree.kind == NK::Index ||
                  (tree.kind == NK::Send && !tree.hasArgs);
        if (!ok) throw SyntaxError{"not assignable"};
        g.storeFromLocal(*target);
        g.out.push_back(static_cast<char>(OP_RETVALUE));
        g.out.push_back(static_cast<char>(OP_ENDPROC));
    });
    maxStack = stackOf(code);
    return code;
}

CallUse scanCalls(std::string_view text) {
    NodeP tree;
    try {
        // Calls the parser directly so that bad text gives a result instead of raising the "&"
        // error.
        tree = parseText(text);
    } catch (const SyntaxError&) {
        return CallUse::Invalid;
    }
    CallUse use = CallUse::None;
    scan(*tree, use);
    return use;
}

}  // namespace rt::expr
