// The two 8-bit code pages the application's text lives in: DOS (OEM, code page 850) and
// Windows (ANSI, code page 1252), with conversions of our own so that every platform gives
// the same bytes whatever its locale.
//
// Both code pages agree with ASCII on bytes 0..127, which every conversion keeps. A byte of
// one page whose character the other page lacks becomes kCodePageFallback ('?', the byte the
// Windows conversions put for a character they cannot map).
#pragma once

#include <string>
#include <string_view>

namespace rt::codepage {

constexpr unsigned char kCodePageFallback = '?';

// Byte for byte, same length.
std::string oemToAnsi(std::string_view text);
std::string ansiToOem(std::string_view text);
// OEMTOANSI: converted only when the text holds a byte 129..168, which in this application's
// texts only DOS text does; any other text as it is.
std::string oemTextToAnsi(std::string_view text);
// True when the converted byte is the fallback for want of an equivalent.
bool oemHasAnsi(unsigned char b);
bool ansiHasOem(unsigned char b);

// Letters upper-cased the way Windows does for code page 1252: a-z, the accented letters,
// s/z caron, oe and y diaeresis; the sharp s and the micro sign have no upper form.
unsigned char ansiUpper(unsigned char b);
std::string ansiUpper(std::string_view text);
// Equal without regard to case (code page 1252 rules).
bool ansiEqualNoCase(std::string_view a, std::string_view b);

// One code page 1252 byte as a Unicode code point, and back (-1 when the code point has no
// byte). The five bytes the code page leaves undefined stand for the C1 controls of their
// number, as Windows has them.
char32_t ansiCodePoint(unsigned char b);
int ansiByteOf(char32_t c);

// Code page 1252 text to UTF-8 and back (file names on POSIX systems). A UTF-8 sequence
// that is invalid or has no code page 1252 equivalent makes utf8ToAnsi fail (false).
std::string ansiToUtf8(std::string_view text);
bool utf8ToAnsi(std::string_view utf8, std::string& out);

}  // namespace rt::codepage
