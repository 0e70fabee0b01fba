// Chaining compiled pieces into procedure code.
#include "runtime/expr/codewriter.h"

#include "runtime/runtime.h"

namespace rt::expr {

// Chains compiled pieces, line marks, jumps and variable instructions into one growing buffer. A
// piece's final end-of-procedure byte is overwritten so that execution runs on into whatever is
// appended next. Jumps are written with an empty offset, which patch fills in, counted from the
// jump's own opcode byte.
void CodeWriter::piece(std::string_view text, PieceKind kind) {
    std::string p = compilePiece(text, kind);
    p.back() = static_cast<char>(OP_NOOP);
    code += p;
}

void CodeWriter::line(unsigned n) {
    // Larger line numbers are all recorded as 65535, the most the operand holds.
    if (n > 0xFFFF) n = 0xFFFF;
    if (!haveBase_) {
        haveBase_ = true;
        base_ = n;
        op(OP_BASELINE);
        u16(n);
    } else if (n >= base_ && n - base_ <= 255) {
        op(OP_LINEOFS);
        code.push_back(static_cast<char>(n - base_));
    } else {
        op(OP_LINE);
        u16(n);
    }
}

size_t CodeWriter::jump(Op o) {
    size_t at = code.size();
    op(o);
    u16(0);
    return at;
}

bool CodeWriter::patch(size_t at, long offset) {
    if (offset < -32768 || offset > 32767) return false;
    // Backward distances are stored in two's complement: -3 becomes the bytes FD FF.
    auto v = static_cast<uint16_t>(static_cast<int16_t>(offset));
    code[at + 1] = static_cast<char>(v & 0xFF);
    code[at + 2] = static_cast<char>(v >> 8);
    return true;
}

bool CodeWriter::land(size_t at) { return patch(at, static_cast<long>(code.size()) - static_cast<long>(at)); }

bool CodeWriter::jumpTo(Op o, size_t target) {
    size_t at = jump(o);
    return patch(at, static_cast<long>(target) - static_cast<long>(at));
}

void CodeWriter::named(Op o, std::string_view name) {
    op(o);
    auto p = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&runtime().memvars.slot(name)));
    for (int i = 0; i < 8; ++i) code.push_back(static_cast<char>((p >> (8 * i)) & 0xFF));
}

void CodeWriter::param(int n) {
    op(OP_PUSHLOCAL);
    u16(static_cast<unsigned>(n > 0 ? n - 1 : 0));
}

void CodeWriter::staticValue(Op o, int n) {
    op(o);
    u16(static_cast<unsigned>(n > 0 ? n - 1 : 0));
}

}  // namespace rt::expr
