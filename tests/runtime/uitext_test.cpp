// Readable literals reach the program in the code page it keeps them in: the same bytes the
// code page tables give, one byte per character, ASCII untouched.
#include <gtest/gtest.h>

#include <string>

#include "runtime/lib/codepage.h"
#include "runtime/lib/uitext.h"

namespace {

TEST(UiText, LiteralsTakeTheBytesOfTheirCodePage) {
    struct Case {
        std::string converted;
        std::string bytes;
    };
    const Case cases[] = {
        {rt::uiText<u8"Diálogo">, "Di\xe1logo"},
        {rt::oemText<u8"Diálogo">, "Di\xa0logo"},
        {rt::uiText<u8"¿ Año ñÑ «»">, "\xbf A\xf1o \xf1\xd1 \xab\xbb"},
        {rt::oemText<u8"¿ Año ñÑ">, "\xa8 A\xa4o \xa4\xa5"},
        {rt::uiText<u8"plain\r\n\"text\"">, "plain\r\n\"text\""},
        {rt::uiText<u8"">, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.converted, c.bytes);
}

TEST(UiText, BothCodePagesAgreeWithTheRunTimesConversion) {
    EXPECT_EQ(rt::codepage::oemToAnsi(rt::oemText<u8"Atención: «Diálogo» ¿Sí?">),
              rt::uiText<u8"Atención: «Diálogo» ¿Sí?">);
}

}  // namespace
