// User texts written readable in the source: a UTF-8 literal converted, at compile time and
// once per literal, to the code page where the program keeps it.
//
//   rt::uiText<u8"Atención">    code page 1252, the run-time's text: what tables, files,
//                               windows, the console and error.log receive
//   rt::oemText<u8"Diálogo">    code page 850, for the literals that pass through OEMTOANSI
//                               before they are shown
//
// Both are `const char*` to static storage. A character the code page lacks, or a literal
// that is not valid UTF-8, does not compile.
#pragma once

#include "runtime/lib/codepage_pages.h"

#include <cstddef>

namespace rt {

namespace uitext {

// A UTF-8 literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
    char8_t bytes[N]{};
    consteval Utf8Literal(const char8_t (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

template <std::size_t N>
struct Converted {
    char text[N]{};   // never longer than the UTF-8 it comes from
};

template <Utf8Literal L, bool Oem>
consteval Converted<sizeof L.bytes> convert() {
    Converted<sizeof L.bytes> out;
    std::size_t to = 0;
    for (std::size_t at = 0; at + 1 < sizeof L.bytes;) {
        long c = codepage::pages::nextCodePoint(L.bytes, sizeof L.bytes - 1, at);
        int b = c < 0 ? -1 : codepage::pages::findByte(static_cast<char32_t>(c), Oem);
        if (b < 0) throw "a character of the literal has no byte in the code page";
        out.text[to++] = static_cast<char>(b);
    }
    return out;
}

template <Utf8Literal L, bool Oem>
inline constexpr Converted<sizeof L.bytes> kConverted = convert<L, Oem>();

}  // namespace uitext

template <uitext::Utf8Literal L>
inline constexpr const char* uiText = uitext::kConverted<L, false>.text;

template <uitext::Utf8Literal L>
inline constexpr const char* oemText = uitext::kConverted<L, true>.text;

}  // namespace rt
