// The p-code machine: linked code, blocks and procedures made of it, and the interpreter.
//
// A running piece of code uses its frame's slots: the parameters first, then its operand
// stack (the frame's local slots, as many as the compiler's stack-depth bound asks for), so
// evaluating a formula allocates nothing beyond what its operators and calls do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/frame.h"
#include "runtime/symbols.h"
#include "runtime/value.h"

namespace rt::expr {

// A code string ready to run: its text literals made into values once.
class Code final : public HeapObj {
public:
    Code() : HeapObj(HeapKind::Other) {}
    std::string bytes;
    std::vector<Value> consts;
};

// Checks that the code is a sequence of whole instructions and builds its constants.
// Returns null for malformed code.
Ref<Code> linkCode(std::string bytes);
// Raises "Invalid executable code" (generic 32, subcode 9100) for code that cannot run.
[[noreturn]] void invalidCode(std::string_view where);

// A block over a body inside linked code.
class PcodeBlock final : public BlockData {
public:
    PcodeBlock(Ref<Code> code, uint32_t start, int params, int stack, std::string name);
    ~PcodeBlock() override;
    Value run(Frame& f) override;
    std::string sourceText() const override;
    void forEachChild(void (*fn)(HeapObj*, void*), void* ctx) override;
    void clearChildren() override;

    std::vector<Value> captures;   // by-reference values (cells) of the creator's variables
    Value self;                    // Self where the block was made
    std::string source;            // the text a block compiled from text came from

private:
    Ref<Code> code_;
    uint32_t start_;
    std::string name_;
};

// Code bound to a function name. `depth` is the code's stack bound (maxStackDepth); the frame
// gets twice that, and a loop found deeper than `depth` when it jumps back stops with
// "Invalid executable code" before it can outgrow its slots.
class PcodeProcedure final : public Procedure {
public:
    PcodeProcedure(Ref<Code> code, int depth, Value entry)
        : code_(std::move(code)), stack_(2 * depth + 4), loopDepth_(depth + 2), entry_(std::move(entry)) {}
    Value run(Frame& f) override;
    int localSlots() const override { return stack_; }
    const Value& entry() const { return entry_; }
    std::vector<Value> statics;    // PUSHSTATIC / STORESTATIC

private:
    Ref<Code> code_;
    int stack_;
    int loopDepth_;
    Value entry_;
};

}  // namespace rt::expr
