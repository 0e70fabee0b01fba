// The p-code instruction set (opcodes.def) as an enum, with the per-opcode tables the
// compiler, the linker, the VM and the disassembler share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt::expr {

enum class Layout : uint8_t { NONE, I16, U8, U16, INT, DBL, STR, PTR, SYM, PTR2, MSG, BLOCK, BODY, PTRBODY };

enum Op : uint8_t {
#define OP(name, num, layout, effect, doc) OP_##name = num,
#include "runtime/expr/opcodes.def"
#undef OP
};

constexpr int kVarEffect = 1000;   // marks an effect that depends on the operand

struct OpInfo {
    const char* name;   // nullptr for an unused number
    Layout layout;
    int effect;
    const char* doc;
};

namespace detail {
constexpr OpInfo opInfo(int num) {
    switch (num) {
#define OP(name, n, layout, effect, doc) case n: return OpInfo{#name, Layout::layout, effect, doc};
#define VAR kVarEffect
#include "runtime/expr/opcodes.def"
#undef VAR
#undef OP
        default: return OpInfo{nullptr, Layout::NONE, 0, nullptr};
    }
}
constexpr std::array<OpInfo, 256> opTable() {
    std::array<OpInfo, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = opInfo(i);
    return t;
}
}  // namespace detail

// Indexed by opcode number.
inline constexpr std::array<OpInfo, 256> kOpInfo = detail::opTable();

// --- little-endian operand access (the code string may sit at any alignment) ---
inline uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t readI16(const uint8_t* p) { return static_cast<int16_t>(readU16(p)); }
inline uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t readU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
template <class T>
T* readPtr(const uint8_t* p) { return reinterpret_cast<T*>(static_cast<uintptr_t>(readU64(p))); }
inline double readF64(const uint8_t* p) {
    uint64_t bits = readU64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Bytes of the instruction at `p` (opcode included; a block's or body's code not included),
// or 0 when it does not fit in the `avail` bytes left or the opcode is unknown.
size_t instrLength(const uint8_t* p, size_t avail);
// Stack effect of the instruction at `p` (operand-dependent ones resolved).
int effectOf(const uint8_t* p);
// Highest stack depth a linear walk of the code reaches (an upper bound for code whose
// branches are balanced); -1 when the code is malformed or pops below its start.
int maxStackDepth(std::string_view code);

// One instruction per line: offset, name, operands; nested bodies indented.
std::string disassemble(std::string_view code);

}  // namespace rt::expr
