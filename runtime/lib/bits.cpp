// Bit operations on 32-bit integers, words, bytes and hexadecimal text.
#include <cstdint>
#include <cstdio>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Works on the low 32 bits of numbers: bits32 cuts them out of the 64-bit value, so that -1
// becomes 0xFFFFFFFF, and signed32 reads a 32-bit result back as a signed number. Each library
// function checks its arguments, goes through bits32 and answers a number, a logical or
// hexadecimal text. registerBitFunctions binds the functions to their names.
uint32_t bits32(const Value& v) { return static_cast<uint32_t>(v.asInt64()); }
Value signed32(uint32_t u) { return Value::integer(static_cast<int32_t>(u)); }

bool allNumbers(const Frame& f) {
    for (int i = 1; i <= f.count(); ++i)
        if (!f.arg(i).isNumber()) return false;
    return true;
}

enum class Op { Or, And, Xor };

// NOR/NAND/NXOR(n1, n2, ...): the operation over all arguments.
template <Op op>
Value fold(Frame& f) {
    if (!allNumbers(f)) return raiseArgError(f, kNoClassicSubCode);
    // The start value is the one that changes nothing: all ones for And, zero for Or and Xor. With
    // no arguments it is the result itself, so And then answers -1.
    uint32_t acc = op == Op::And ? 0xFFFFFFFFu : 0u;
    for (int i = 1; i <= f.count(); ++i) {
        uint32_t b = bits32(f.arg(i));
        acc = op == Op::Or ? (acc | b) : op == Op::And ? (acc & b) : (acc ^ b);
    }
    return signed32(acc);
}

Value fnNNot(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    return signed32(~bits32(f.arg(1)));
}

Value fnLAnd(Frame& f) {
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    // True when the two numbers share a set bit: 6 and 3 share bit 1, 4 and 3 share none.
    return Value::logical((bits32(f.arg(1)) & bits32(f.arg(2))) != 0);
}

enum class Piece { LoWord, HiWord, LoByte, HiByte };

template <Piece piece>
Value part(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    uint32_t v = bits32(f.arg(1));
    switch (piece) {
        // Words come back signed and bytes unsigned: 0x0001FFFE has low word -2, high word 1 and
        // low byte 254.
        case Piece::LoWord: return Value::integer(static_cast<int16_t>(v & 0xFFFF));
        case Piece::HiWord: return Value::integer(static_cast<int16_t>(v >> 16));
        case Piece::LoByte: return Value::integer(v & 0xFF);
        case Piece::HiByte: return Value::integer((v >> 8) & 0xFF);
    }
    return Value();
}

Value fnI2Hex(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    char buf[8];
    // The mask keeps the text at four digits, which fits buf with its terminator; without it a
    // negative number would give eight digits and be cut.
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(bits32(f.arg(1)) & 0xFFFF));
    return Value::string(buf);
}

Value fnL2Hex(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    uint32_t v = bits32(f.arg(1));
    char buf[16];
    // Each half is padded to four digits, so the text has eight: 255 gives 000000FF.
    std::snprintf(buf, sizeof buf, "%04X%04X", static_cast<unsigned>(v >> 16), static_cast<unsigned>(v & 0xFFFF));
    return Value::string(buf);
}

}  // namespace

void registerBitFunctions() {
    // The leading N does not negate: NAND of 12 and 10 is 8, NOR of them is 14.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NOR", fold<Op::Or>}, {"NAND", fold<Op::And>}, {"NXOR", fold<Op::Xor>}, {"NNOT", fnNNot}, {"LAND", fnLAnd},
        {"NLOWORD", part<Piece::LoWord>}, {"NHIWORD", part<Piece::HiWord>}, {"NLOBYTE", part<Piece::LoByte>},
        {"NHIBYTE", part<Piece::HiByte>}, {"I2HEX", fnI2Hex}, {"L2HEX", fnL2Hex},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
