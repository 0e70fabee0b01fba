// The expression compiler: a text to p-code (opcodes.def).
//
// Every piece ends with ENDPROC (7), which a caller chaining pieces replaces by NOOP (67).
// A Statement piece leaves the stack as it found it; a Value piece leaves exactly one value
// (what JUMPFALSE, 29, consumes). Names are compiled to pointers to the run-time's memory
// variable slots and symbols, which live as long as the process: the code is only valid in
// the process that compiled it.
//
// A text the compiler rejects raises subsystem "BASE", operation "&", with the text as its
// argument (throwError: the error block must leave by BREAK).
#pragma once

#include <string>
#include <string_view>

namespace rt::expr {

enum class PieceKind { Statement, Value };

std::string compilePiece(std::string_view text, PieceKind kind);

// The code of a text's block: the value, RETVALUE, ENDPROC. `maxStack` gets the stack slots
// the code needs.
std::string compileValueCode(std::string_view text, int& maxStack);
// The code of {|v| <text> := v}: the text must name something assignable.
std::string compileStoreCode(std::string_view text, int& maxStack);

// What a text calls, without running anything (TYPE): Invalid when it does not compile,
// Unknown when it calls a function that does not exist, Known when it calls only existing
// functions, None when it calls none.
enum class CallUse { None, Known, Unknown, Invalid };
CallUse scanCalls(std::string_view text);

// Raises the rejection error for `text` (BASE, "&").
[[noreturn]] void rejectText(std::string_view text, std::string_view why);

}  // namespace rt::expr
