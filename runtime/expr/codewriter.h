// Writes procedure code the way a statement compiler chains it: compiled pieces with their
// end-of-procedure replaced by no-op, line numbers, jumps whose offsets are filled in when
// their target arrives, and the instructions that take a variable's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/expr/compiler.h"
#include "runtime/expr/opcodes.h"

namespace rt::expr {

class CodeWriter {
public:
    std::string code;

    // Appends a compiled text (raises the "&" error when the text is rejected).
    void piece(std::string_view text, PieceKind kind);
    void op(Op o) { code.push_back(static_cast<char>(o)); }

    // The line before a statement: the first one absolute as the base, later ones as a
    // one-byte offset from it, or absolute (LINE) when the offset does not fit.
    void line(unsigned n);

    // A forward jump (JUMP, JUMPFALSE, JUMPTRUE, SEQBEGIN, TRYBEGIN, SEQEND, FOREACHNEXT):
    // returns its position for land().
    size_t jump(Op o);
    // Points the jump at `at` to the current end. False when the distance exceeds 16 bits.
    bool land(size_t at);
    // A jump back to `target` (a loop's test). False when the distance exceeds 16 bits.
    bool jumpTo(Op o, size_t target);

    // Instructions naming a variable: PRIVATE (value on the stack), PUBLIC, PUBLICSET,
    // STORENAME / PUSHNAME.
    void named(Op o, std::string_view name);
    // PUSHLOCAL of the n-th (1-based) parameter passed to the procedure.
    void param(int n);
    // PUSHSTATIC / STORESTATIC of static value n (1-based).
    void staticValue(Op o, int n);

    // Ends the code (ENDPROC).
    void finish() { op(OP_ENDPROC); }

private:
    bool haveBase_ = false;
    unsigned base_ = 0;
    void u16(unsigned v) { code.push_back(static_cast<char>(v & 0xFF)); code.push_back(static_cast<char>((v >> 8) & 0xFF)); }
    bool patch(size_t at, long offset);
};

}  // namespace rt::expr
