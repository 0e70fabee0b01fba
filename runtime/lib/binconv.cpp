// Integers as little-endian binary text and back: I2BIN, W2BIN, L2BIN, BIN2I, BIN2W, BIN2L.
// Writers keep the low 16 or 32 bits; readers take the first bytes of the text, missing ones
// reading as zero.
#include <cstdint>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

template <int Bytes>
Value toBinary(Frame& f) {
    if (!f.arg(1).isNumber()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    auto bits = static_cast<uint64_t>(f.arg(1).asInt64());
    std::string out(Bytes, '\0');
    for (int i = 0; i < Bytes; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return Value::string(std::move(out));
}

template <int Bytes, bool Signed>
Value fromBinary(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    const std::string& t = f.arg(1).str();
    uint64_t bits = 0;
    for (int i = 0; i < Bytes && i < static_cast<int>(t.size()); ++i)
        bits |= static_cast<uint64_t>(static_cast<uint8_t>(t[i])) << (8 * i);
    if (!Signed) return Value::integer(static_cast<int64_t>(bits));
    if (Bytes == 2) return Value::integer(static_cast<int16_t>(bits));
    return Value::integer(static_cast<int32_t>(bits));
}

}  // namespace

void registerBinaryTextFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"I2BIN", toBinary<2>}, {"W2BIN", toBinary<2>}, {"L2BIN", toBinary<4>}, {"BIN2I", fromBinary<2, true>},
        {"BIN2W", fromBinary<2, false>}, {"BIN2L", fromBinary<4, true>},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
