// The GTF ("Get Text Format") text format of the formatted-text editor: fonts, colours and
// paragraph alignment in an 8-bit byte string, with its conversions to and from plain text and
// RTF. Portable: no windows, no run-time values; the functions callable by name are in
// gtffuncs.cpp.
//
// Layout, byte for byte (control bytes: 5 ends a field, 7 a section, 15 font code, 16 colour
// code, 17 alignment code; line breaks CR LF):
//   "GTF" 5 "1" 7                      header: tag and version
//   { face 5 height 5 width 5 bold 5 italic 5 underline 5 strike 5 } 7   font table (fonts 1, 2, ...)
//   body: 17 digit 5 | 15 number 5 | 16 rgb 5 | text runs | CR LF       codes stay in force
//   7                                   end
// Readers never trust their input: a stray control byte inside text reads as a blank, a code
// without its 5, a missing final 7 or a font number beyond the table never read out of bounds
// (an unknown font is the "system" font, an unknown colour black).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gtf {

constexpr char kField = 5, kSection = 7, kFontCode = 15, kColourCode = 16, kAlignCode = 17;

// One entry of the font table, its numbers kept as the decimal texts they are written as.
struct FontEntry {
    std::string face = "system";
    std::string height = "14";   // pixels; negative: a character height
    std::string width = "0";     // average character width in pixels
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool operator==(const FontEntry&) const = default;
};

// The font an entry stands for: a width equal to height x 0.44 (compared as two-decimal texts)
// marks a font of default width, made with width 0 and height -|height|.
struct FontSpec {
    std::string face;
    int height = 0, width = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
};
bool isDefaultWidth(const FontEntry& e);
FontSpec fontOf(const FontEntry& e);

// One element of a body, in order.
struct Element {
    enum Kind { Align, Font, Colour, Text } kind = Text;
    int64_t value = 0;        // Align: 0 left, 1 centre, 2 right; Font: 1-based entry; Colour: RGB
    std::string text;         // Text: the run, control bytes turned into blanks
    bool hardBreak = false;   // Text: the run ended at a CR LF
};

struct Document {
    std::vector<FontEntry> fonts;
    std::vector<Element> body;
    // The entry a font code names; the default "system" entry for a number beyond the table.
    FontEntry font(int64_t number) const;
};

// --- tests and escapes ---
// True when the characters before the first byte 5 are exactly "GTF".
bool isGtf(std::string_view text);
// True when the text contains "\rtf", or has none and begins with "rtf" in any case.
bool isRtf(std::string_view text);
// Every byte above "~" as \'hh (lower case), a backslash before every backslash and brace.
std::string codeText(std::string_view text);
// \'hh (either case) back to its byte, \\ \{ \} to the character; any other backslash stays.
std::string decodeText(std::string_view text);

// --- reading ---
// The document; nullopt when the tag before the first byte 5 is not "GTF".
std::optional<Document> read(std::string_view gtf);
// The plain text: runs with their CR LF, no codes.
std::string plainText(const Document& doc);

// --- writing ---
std::string fontEntryText(const FontEntry& e);
// Header and font table up to and with the byte 7 that ends the table.
std::string headerText(const std::vector<FontEntry>& fonts);
std::string alignCode(int64_t align);
std::string fontCode(int64_t number);
std::string colourCode(int64_t rgb);
// A whole text in one font, alignment and colour; a text that already starts with a GTF header
// comes back unchanged. Control bytes inside the text are written as blanks.
std::string fromText(std::string_view text, int64_t align, const FontEntry& font, int64_t colour);
// True when the text begins with the GTF header up to its first byte 7.
bool hasHeader(std::string_view text);

// --- RTF ---
std::string toRtf(const Document& doc);
// nullopt when the text is not RTF.
std::optional<std::string> fromRtf(std::string_view rtf);

// Decimal text of a number as the format writes it: integers without decimals.
std::string numberText(double v);
// The leading number of a text (blanks, sign, digits, decimals), 0 when there is none.
double numberOf(std::string_view text);

}  // namespace gtf
