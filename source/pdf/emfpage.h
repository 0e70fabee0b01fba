// One recorded page turned into PDF drawing: the device state the records build (pens, brushes,
// fonts, colours, text alignment, mapping, world transform, saved states, clip rectangles) is
// followed record by record, and every drawing record becomes content-stream operators in the
// page's points. A record it cannot translate faithfully is named instead, so that the caller
// can put the page in as a picture.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "source/pdf/dibpixels.h"
#include "source/pdf/emfrecords.h"

namespace pdfout {

// The twelve standard faces: index = family * 4 + bold + 2 * italic, families Helvetica,
// Times and Courier.
constexpr int kStandardFonts = 12;
const char* standardFontName(int index);
// The glyph widths a document declares for each face, by code page 1252 byte (thousandths of
// the size; 0: not declared yet). The first advance the metafiles draw a glyph with becomes its
// width, so that a reader of the text finds each glyph ending where the next begins and keeps
// its words whole; the content stream moves every later glyph from that width to where the
// metafile put it. A glyph never drawn is declared kDeclaredGlyphWidth.
constexpr int kDeclaredGlyphWidth = 600;
using GlyphWidths = std::array<std::array<int, 256>, kStandardFonts>;

struct PageDrawing {
    std::string content;           // content-stream operators; fonts /F<index>, images /Im<n>
    std::set<int> fonts;           // standard faces used
    std::vector<RgbImage> images;  // in the order of their names
    uint32_t untranslated = 0;     // the first record type it cannot translate (0: none)
};

// Translates `page` for a PDF page `pageHeightPt` high; the record sizes the header states
// place it physically (millimetres of the reference device).
// `widths`, shared by the pages of one document, receives the widths of glyphs first drawn here.
PageDrawing translatePage(const emf::Metafile& page, double pageHeightPt, GlyphWidths* widths = nullptr);

}  // namespace pdfout
