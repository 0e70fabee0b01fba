// Call frames: every call, C++ functions included, is a named frame on one call stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt {

class ClassDef;
struct Symbol;

// A frame's parameters and locals live in one stable slot area of the run-time's value
// stack: parameters first (at least as many as were passed), then locals. A C++ function
// called by the interpreter reads its arguments where they lie on the caller's operand stack.
class Frame {
public:
    // --- arguments, 1-based; missing trailing arguments read as nil ---
    int count() const { return pcount; }                 // PCOUNT(): arguments passed
    const Value& arg(int i) const {                        // dereferenced
        if (i < 1 || i > pcount) return noArgument();
        return slots[i - 1].deref();
    }
    bool has(int i) const { return i >= 1 && i <= pcount && !slots[i - 1].deref().isNil(); }
    bool isRef(int i) const { return i >= 1 && i <= pcount && slots[i - 1].isByRef(); }
    // Writes through a by-reference argument; does nothing for a value argument.
    void setRef(int i, Value v) const;
    Value& slot(int i) { return slots[i - 1]; }            // raw parameter/local slot, 1-based

    const Value& self() const { return selfValue; }

    // --- identity for PROCNAME/PROCLINE and the error log ---
    // Names point into storage that outlives the call (symbol table, class, block).
    std::string_view name;       // procedure name as shown ("TPUBLIC:ADD", "(b)MAIN", ...)
    uint32_t line = 0;           // current source line (0 for C++ functions)
    std::string_view module;     // module (source file) name, may be empty
    const Symbol* symbol = nullptr;  // symbol called, when called by name

    Value selfValue;             // object (or other value) a method was sent to
    const ClassDef* methodClass = nullptr;  // class whose method runs (Super starts above it)
    std::string_view message;    // message being sent, for __GETMESSAGE()

    Value* slots = nullptr;      // parameters then locals
    int pcount = 0;              // arguments passed
    int nParams = 0;             // parameter slots (>= pcount)
    int nLocals = 0;             // local slots after the parameters
    size_t privateBase = 0;      // privates created by this frame start here
    size_t stackBase = 0;        // value-stack position of the frame's own slots (its pop cuts back there)
    int depth = 0;

private:
    static const Value& noArgument() {
        static const Value nil;
        return nil;
    }
};

}  // namespace rt
