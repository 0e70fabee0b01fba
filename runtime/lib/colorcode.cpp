// Colours as source text (CCLRTOCODE) and colour channel arithmetic (NRGBADD, NRGBRESET).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/colorcode.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Turns colour numbers, arrays and blocks into source text, and does arithmetic on the three 8-bit
// channels of a colour number. colorCode writes the text, calling itself for array items and for
// what a block answers; colorAsCode hands it to C++ callers and to the registered function. The
// two channel functions share the loop in `channels` and supply only the rule for one channel.
const char* const kCrLf = "\r\n";

struct NamedColor {
    const char* name;
    int64_t value;
};

// First match wins: 12632256 is "CLR_HGRAY".
const NamedColor kNamedColors[] = {
    {"CLR_BLACK", 0},           {"CLR_BLUE", 8388608},    {"CLR_GREEN", 32768},      {"CLR_CYAN", 8421376},
    {"CLR_RED", 128},           {"CLR_MAGENTA", 8388736}, {"CLR_BROWN", 32896},      {"CLR_HGRAY", 12632256},
    {"CLR_LIGHTGRAY", 12632256}, {"CLR_GRAY", 8421504},    {"CLR_HBLUE", 16711680},   {"CLR_HGREEN", 65280},
    {"CLR_HCYAN", 16776960},    {"CLR_HRED", 255},        {"CLR_HMAGENTA", 16711935}, {"CLR_YELLOW", 65535},
    {"CLR_WHITE", 16777215},
};

// Never cuts: a text longer than n stays whole and pushes the columns after it to the right.
std::string padRight(std::string s, size_t n) {
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
}

std::string indented(const std::string& text) {
    std::string out = "   ";
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A line break that ends the text gets no indent, which would otherwise leave a last line
        // of blanks.
        if (text[i] == '\n' && i + 1 < text.size()) out += "   ";
    }
    return out;
}

bool isEmptyValue(const Value& v) {
    switch (v.type()) {
        case Type::Nil: return true;
        case Type::Number: return v.asDouble() == 0;
        case Type::String: return v.str().find_first_not_of(" \t\r\n") == std::string::npos;
        // colorCode relies on this case: it returns early for an array without items and can then
        // read items[0] unchecked.
        case Type::Array: return v.arr()->size() == 0;
        case Type::Logical: return !v.asLogical();
        default: return false;
    }
}

// A number with up to 4 decimals, trailing zeros (and a bare point) removed.
std::string shortNumber(const Value& n) {
    std::string s = numberDigits(n, 4);
    // Without this test a whole number would lose its own zeros, 100 becoming 1. With a point,
    // 0.5000 becomes 0.5 and 2.0000 becomes 2.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string colorCode(const Value& v0) {
    const Value& v = v0.deref();
    if (isEmptyValue(v)) return "";
    if (v.isNumber()) {
        int64_t n = v.asInt64();
        for (const NamedColor& c : kNamedColors)
            if (c.value == n) return c.name;
        char buf[64];
        // Red is the lowest byte and blue the third: 1193046, which is 0x123456, gives red 86,
        // green 52 and blue 18.
        std::snprintf(buf, sizeof buf, "RGB(%4d,%4d,%4d )", static_cast<int>(n & 0xFF),
                      static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
        return buf;
    }
    if (v.isArray()) {
        const auto& items = v.arr()->items;
        // The first item decides the layout for the whole array: if it is an array, the items are
        // written one to a line, each by its own call; otherwise the number of items picks the
        // form.
        if (items[0].deref().isArray()) {
            std::string out = std::string("{ ;") + kCrLf;
            for (size_t i = 0; i < items.size(); ++i)
                out += "   " + colorCode(items[i]) + (i + 1 < items.size() ? ", ;" : "  ;") + kCrLf;
            return out + "}";
        }
        switch (items.size()) {
            case 1: return "{ " + colorCode(items[0]) + " }";
            case 2: return "{ " + padRight(colorCode(items[0]) + ",", 23) + padRight(colorCode(items[1]), 22) + " }";
            default:
                return "{ " + padRight(shortNumber(items[0].deref()) + ",", 8) + padRight(colorCode(items[1]) + ",", 23) +
                       padRight(colorCode(items[2]), 22) + " }";
        }
    }
    if (v.isBlock()) {
        // The block really runs, once for each logical, so its side effects happen twice.
        std::string whenTrue = colorCode(runtime().evalBlock(v, {Value::logical(true)}));
        std::string whenFalse = colorCode(runtime().evalBlock(v, {Value::logical(false)}));
        // Equal texts mean that the argument made no difference, so the block is written without a
        // parameter.
        if (whenTrue == whenFalse) {
            if (whenTrue.find('\n') == std::string::npos) return "{ || " + whenTrue + " }";
            return std::string("{ || ;") + kCrLf + indented(whenTrue) + " ;" + kCrLf + "}";
        }
        // The written condition is negated, so the text for .F. has to come first.
        return std::string("{ | lInvert | If( ! lInvert, ;") + kCrLf + indented(whenFalse) + ",;" + kCrLf +
               indented(whenTrue) + " ;" + kCrLf + ") }";
    }
    return valueText(v);
}

Value fnCClrToCode(Frame& f) { return Value::string(colorAsCode(f.arg(1))); }

// The colour's channels changed by `adjust` (channel value, argument) and clamped to 0-255.
template <class Adjust>
Value channels(Frame& f, Adjust adjust) {
    for (int i = 1; i <= 4; ++i)
        if (!optNumber(f, i)) return raiseArgError(f, kNoClassicSubCode);
    int64_t color = f.arg(1).asInt64();
    int64_t out = 0;
    for (int k = 0; k < 3; ++k) {
        // Channel k sits at bit 8 * k and takes its change from argument k + 2, argument 1 being
        // the colour.
        int64_t channel = (color >> (8 * k)) & 0xFF;
        // Clamping keeps a result inside its own byte: 250 + 10 gives 255 instead of carrying into
        // the next channel, and 5 - 10 gives 0 instead of setting all the higher bits.
        int64_t changed = std::clamp<int64_t>(adjust(channel, f.arg(k + 2)), 0, 255);
        out |= changed << (8 * k);
    }
    return Value::integer(out);
}

Value fnNRgbAdd(Frame& f) {
    return channels(f, [](int64_t c, const Value& a) { return c + a.asInt64(); });
}

Value fnNRgbReset(Frame& f) {
    // A nil argument keeps the channel, while 0 sets it to 0.
    return channels(f, [](int64_t c, const Value& a) { return a.isNil() ? c : a.asInt64(); });
}

}  // namespace

std::string colorAsCode(const Value& colour) { return colorCode(colour); }

void registerColorCodeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CCLRTOCODE", fnCClrToCode}, {"NRGBADD", fnNRgbAdd}, {"NRGBRESET", fnNRgbReset},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
