// One fuzz input for the expression compiler and machine: compile it as both piece kinds,
// disassemble it, and evaluate it the way TYPE does (function calls answered, never made,
// so no input can reach files, the screen or the process). Errors are expected; crashes,
// hangs and stack exhaustion are what the fuzzer looks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/error.h"
#include "runtime/expr/compiler.h"
#include "runtime/expr/macro.h"
#include "runtime/expr/opcodes.h"
#include "runtime/runtime.h"

namespace exprfuzz {

inline void exercise(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::runtime();
    rt::FrameGuard frame("EXPRFUZZ", {});
    rt::ErrorBlockScope errors(rt::breakBlock());
    for (auto kind : {rt::expr::PieceKind::Value, rt::expr::PieceKind::Statement}) {
        try {
            std::string code = rt::expr::compilePiece(text, kind);
            (void)rt::expr::disassemble(code);
        } catch (const rt::BreakSignal&) {
        }
    }
    try {
        (void)rt::typeOfText(text);
    } catch (const rt::BreakSignal&) {
    }
}

}  // namespace exprfuzz
