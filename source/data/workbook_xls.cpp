// The workbook as a 97-2003 workbook (.xls): BIFF8 records in the stream "Workbook" of a
// compound file with 512-byte sectors. Texts are LABEL records in UTF-16 (at most 255
// characters a cell); a formula cell is written as the number it gives (formulaValue) or, when
// the model cannot work it out, as its text. Fonts, number formats, fills (through a palette
// of our colours), borders and alignments become the cells' XF records; frozen panes a PANE.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "source/data/workbook_files.h"
#include "source/data/workbook_text.h"

namespace office {

namespace {

// Builds the whole .xls in memory, from the inner layer outwards. saveXls calls workbookStream,
// which first gathers the distinct cell styles in Tables, writes the workbook-wide records from
// them and appends what sheetStream returns for each sheet; compoundFile then wraps that stream as
// a file. Bytes appends the fields and record frames them. Order matters: Tables collects colours
// and number formats while fonts and XFs are being built, so the records that list them can be
// written only afterwards.
class Bytes {
public:
    std::string data;
    void u8(unsigned v) { data += static_cast<char>(v & 0xFF); }
    // Low byte first, as BIFF and compound files store their integers: 0x0809 is written as 09 08.
    // u32 builds on this in the same order.
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f64(double v) {
        char b[8];
        // Copies the double as the machine holds it, so the result is right only on a
        // little-endian machine.
        std::memcpy(b, &v, 8);
        data.append(b, 8);
    }
    // UTF-16 code units of UTF-8 text (characters beyond the basic plane as '?').
    static std::u16string utf16(const std::string& s) {
        std::u16string out;
        for (size_t i = 0; i < s.size();) {
            const unsigned char b = static_cast<unsigned char>(s[i]);
            char32_t c = b;
            size_t n = 1;
            // Four-byte sequences would need a surrogate pair; one '?' replaces the whole
            // character, so every unit here is a complete character.
            if (b >= 0xF0) { c = '?'; n = 4; }
            else if (b >= 0xE0 && i + 2 < s.size()) { c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F); n = 3; }
            else if (b >= 0xC0 && i + 1 < s.size()) { c = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F); n = 2; }
            out += static_cast<char16_t>(c);
            i += n;
        }
        return out;
    }
    // A text with a 1- or 2-byte count, then the flags byte (1: UTF-16), then the characters.
    void text(const std::string& s, bool shortCount, size_t limit) {
        std::u16string w = utf16(s);
        // The limit counts UTF-16 units, not bytes. With a short count it must not exceed 255, or
        // the count byte would no longer match the characters that follow.
        if (w.size() > limit) w.resize(limit);
        if (shortCount) u8(static_cast<unsigned>(w.size()));
        else u16(static_cast<unsigned>(w.size()));
        u8(1);
        for (char16_t c : w) u16(c);
    }
};

// The frame is a 2-byte type and a 2-byte body length, so each record costs four bytes beyond its
// body; workbookStream relies on that when it computes offsets. The body must fit the 16-bit
// length.
void record(Bytes& out, unsigned type, const std::string& body) {
    out.u16(type);
    out.u16(static_cast<unsigned>(body.size()));
    out.data += body;
}

// Starts both kinds of stream: workbookStream passes 0x0005 for the globals, sheetStream 0x0010
// for a sheet.
std::string bof(unsigned kind) {
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    return b.data;
}

// Distinct formats: the font, number format and colours each cell style needs.
struct Tables {
    // The default style is there from the start as number 0, so a book without cells still has a
    // font and a cell XF.
    std::vector<Style> styles{Style{}};
    std::vector<long> palette;   // our colours, from palette index 8
    std::vector<std::string> formats;

    // Returns the position of an equal style, adding it when new. Positions never change, since
    // styles are only appended, and the search compares whole styles, so its cost grows with the
    // number of distinct ones.
    int styleOf(const Style& s) {
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i] == s) return static_cast<int>(i);
        styles.push_back(s);
        return static_cast<int>(styles.size() - 1);
    }
    unsigned colorIndex(long rgb) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == rgb) return static_cast<unsigned>(8 + i);
        // The palette has 56 places, indices 8 to 63. Once it is full, a further new colour falls
        // back to index 8, the first colour gathered.
        if (palette.size() >= 56) return 8;
        palette.push_back(rgb);
        return static_cast<unsigned>(8 + palette.size() - 1);
    }
    unsigned formatOf(const std::string& f) {
        // Formats with a fixed number in BIFF need no record of their own. The others are numbered
        // from 164 in order of first use, so the second custom format is 165, and workbookStream
        // writes them under the same numbers.
        static const std::pair<const char*, unsigned> builtin[] = {{"General", 0}, {"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}, {"@", 49}};
        for (const auto& [t, id] : builtin)
            if (f == t) return id;
        for (size_t i = 0; i < formats.size(); ++i)
            if (formats[i] == f) return static_cast<unsigned>(164 + i);
        formats.push_back(f);
        return static_cast<unsigned>(164 + formats.size() - 1);
    }
};

// The line style decides first; for all other visible lines the weight picks the code, with thin
// as the fallback.
unsigned lineCode(const Border& b) {
    if (!b.shown()) return 0;
    switch (b.lineStyle) {
        case -4115: return 3;   // dashed
        case -4118: return 4;   // dotted
        case -4119: return 6;   // double
        default: break;
    }
    return b.weight == kWeightMedium ? 2 : b.weight == kWeightThick ? 5 : b.weight == kWeightHairline ? 7 : 1;
}

unsigned horizontalCode(int a) { return a == kAlignLeft ? 1 : a == kAlignCenter ? 2 : a == kAlignRight ? 3 : 0; }
unsigned verticalCode(int a) { return a == kVAlignTop ? 0 : a == kVAlignCenter ? 1 : 2; }

std::string fontRecord(const Style& s, Tables& t) {
    Bytes b;
    // The height is stored in twentieths of a point: 11 points become 220.
    b.u16(static_cast<unsigned>(s.size * 20));
    b.u16(s.italic ? 2 : 0);
    // Black, the model's default, becomes the automatic font colour and takes no palette place.
    // Other colours are entered in the palette here, so the palette record must come after all
    // fonts.
    b.u16(s.color == 0 ? 0x7FFF : t.colorIndex(s.color));
    b.u16(s.bold ? 700 : 400);
    b.u16(0);
    b.u8(s.underline ? 1 : 0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.text(s.font, true, 255);
    return b.data;
}

// An XF record: style XFs (the 15 the format requires) or a cell XF over font `font`.
std::string xfRecord(bool styleXf, unsigned font, unsigned format, const Style& s, Tables& t) {
    Bytes b;
    b.u16(font);
    b.u16(format);
    b.u16(styleXf ? 0xFFF5 : 0x0001);   // locked; a style XF's parent is 0xFFF
    // Three fields share the byte: horizontal code, wrap bit, and vertical code from bit 4.
    // Centred both ways with wrap gives 2 + 8 + 16 = 0x1A.
    b.u8(horizontalCode(s.hAlign) | (s.wrap ? 0x08 : 0) | (verticalCode(s.vAlign) << 4));
    // Only upward turns of 1 to 90 degrees are carried over; any other orientation is written as
    // unrotated.
    b.u8(s.orientation > 0 && s.orientation <= 90 ? static_cast<unsigned>(s.orientation) : 0);
    b.u8(0);
    b.u8(styleXf ? 0 : 0xFC);   // the cell XF's own attributes are all used
    b.u32(lineCode(s.left) | (lineCode(s.right) << 4) | (lineCode(s.top) << 8) | (lineCode(s.bottom) << 12) |
          (8u << 16) | (8u << 23));
    const unsigned fill = s.fill ? t.colorIndex(*s.fill) : 64;
    // The bit at 26 selects a solid pattern. A solid pattern is drawn in its foreground colour,
    // which is why the fill goes into the low bits of the next field.
    b.u32(8u | (8u << 7) | (s.fill ? (1u << 26) : 0u));
    b.u16(fill | (65u << 7));
    return b.data;
}

std::string sheetStream(const Sheet& sheet, const std::vector<int>& cellXf) {
    Bytes out;
    record(out, 0x0809, bof(0x0010));
    const Rect used = sheet.used();
    Bytes dim;
    // The first row and column count from 0 and the last ones are one past the end, so B2:D9 gives
    // rows 1 and 9, columns 1 and 4. An empty sheet gets zeros, as used() would report A1.
    dim.u32(sheet.empty() ? 0 : static_cast<uint32_t>(used.row1 - 1));
    dim.u32(sheet.empty() ? 0 : static_cast<uint32_t>(used.row2));
    dim.u16(sheet.empty() ? 0 : static_cast<unsigned>(used.col1 - 1));
    dim.u16(sheet.empty() ? 0 : static_cast<unsigned>(used.col2));
    dim.u16(0);
    record(out, 0x0200, dim.data);
    for (const auto& [col, width] : sheet.columnWidths) {
        // The map runs in ascending order, so the first column past 256 ends the work.
        if (col > 256) break;
        Bytes c;
        c.u16(static_cast<unsigned>(col - 1));
        c.u16(static_cast<unsigned>(col - 1));
        // Widths are in 1/256 of a character, so 10 becomes 2560. The cap of 255 keeps the
        // product, 65280, within 16 bits.
        c.u16(static_cast<unsigned>(std::min(width, 255.0) * 256));
        c.u16(15);
        c.u16(0);
        c.u16(0);
        record(out, 0x007D, c.data);
    }
    size_t i = 0;
    for (const auto& [at, cell] : sheet.cells()) {
        const unsigned xf = static_cast<unsigned>(cellXf[i++]);
        // The test comes after `i` has moved on, so the counter stays in step with cells() even
        // when cells are left out.
        if (at.first > 65536 || at.second > 256) continue;   // beyond the format's sheet
        Bytes c;
        c.u16(static_cast<unsigned>(at.first - 1));
        c.u16(static_cast<unsigned>(at.second - 1));
        c.u16(xf);
        CellValue v = cell.value;
        if (!cell.formula.empty()) {
            const auto n = formulaValue(sheet, cell.formula);
            // The result of the formula is stored as a plain number, so the file holds no live
            // formula. One that formulaValue cannot work out shows its own text instead.
            v = n ? CellValue::ofNumber(*n) : CellValue::ofText(cell.formula);
        }
        switch (v.kind) {
            case CellValue::Kind::Text:
                c.text(v.text, false, 255);
                record(out, 0x0204, c.data);
                break;
            case CellValue::Kind::Logical:
                c.u8(v.number != 0 ? 1 : 0);
                c.u8(0);
                record(out, 0x0205, c.data);
                break;
            // A cell with no value still gets a record, since it may carry a format.
            case CellValue::Kind::Empty: record(out, 0x0201, c.data); break;
            // Numbers and dates share this case; a date is its serial number, and only the number
            // format tells them apart.
            default:
                c.f64(v.number);
                record(out, 0x0203, c.data);
        }
    }
    // The model names the first row or column that scrolls, so 0 and 1 both mean that nothing is
    // frozen.
    const bool frozen = sheet.freezeRow > 1 || sheet.freezeCol > 1;
    Bytes w;
    w.u16(0x06B6 | (frozen ? 0x0108 : 0));
    w.u16(0);
    w.u16(0);
    w.u32(64);
    w.u16(0);
    w.u16(0);
    w.u32(0);
    record(out, 0x023E, w.data);
    if (frozen) {
        Bytes p;
        // Columns and rows held fast, then the first row and column of the moving part. freezeRow
        // 2 with freezeCol 0 gives 0, 1, 1, 0: one row held.
        p.u16(static_cast<unsigned>(std::max(sheet.freezeCol, 1) - 1));
        p.u16(static_cast<unsigned>(std::max(sheet.freezeRow, 1) - 1));
        p.u16(static_cast<unsigned>(std::max(sheet.freezeRow, 1) - 1));
        p.u16(static_cast<unsigned>(std::max(sheet.freezeCol, 1) - 1));
        // The active pane is the one that scrolls: 0 below right, 2 below when only rows are
        // frozen, 1 to the right when only columns are.
        p.u8(sheet.freezeRow > 1 && sheet.freezeCol > 1 ? 0 : sheet.freezeRow > 1 ? 2 : 1);
        p.u8(0);
        record(out, 0x0041, p.data);
    }
    record(out, 0x000A, "");
    return out.data;
}

std::string workbookStream(const Workbook& book) {
    Tables t;
    // Every cell's style, in the order the sheets' streams write them.
    std::vector<std::vector<int>> cellXf;
    // All styles must be known before any font or XF is written. The lists follow the order of
    // cells(), which sheetStream walks again in step with them.
    for (const auto& sheet : book.sheets) {
        std::vector<int> xf;
        for (const auto& [at, cell] : sheet->cells()) xf.push_back(t.styleOf(cell.style));
        cellXf.push_back(std::move(xf));
    }
    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    Bytes cp;
    // 1200 is the code page number of UTF-16, the form in which text() writes.
    cp.u16(1200);
    record(globals, 0x0042, cp.data);
    Bytes win;
    for (unsigned v : {0u, 0u, 0x3000u, 0x2000u, 0x38u, 0u, 0u, 1u, 600u}) win.u16(v);
    record(globals, 0x003D, win.data);
    // Fonts: one per style; index 4 does not exist in the format, so a spare fills it.
    std::vector<unsigned> fontOf;
    unsigned next = 0;
    std::string fonts;
    for (const Style& s : t.styles) {
        if (next == 4) {
            Bytes spare;
            record(spare, 0x0031, fontRecord(Style{}, t));
            fonts += spare.data;
            ++next;
        }
        Bytes f;
        record(f, 0x0031, fontRecord(s, t));
        fonts += f.data;
        fontOf.push_back(next++);
    }
    std::vector<unsigned> formatOf;
    for (const Style& s : t.styles) formatOf.push_back(t.formatOf(s.numberFormat));
    // Kept apart and appended after the number formats, which come first in the stream. Building
    // the XFs also adds the fill colours to the palette.
    std::string xfs;
    // These 15 take numbers 0 to 14, so the XF of the default style is 15, the one sheetStream
    // gives to columns.
    for (int i = 0; i < 15; ++i) {
        Bytes x;
        record(x, 0x00E0, xfRecord(true, 0, 0, Style{}, t));
        xfs += x.data;
    }
    for (size_t i = 0; i < t.styles.size(); ++i) {
        Bytes x;
        record(x, 0x00E0, xfRecord(false, fontOf[i], formatOf[i], t.styles[i], t));
        xfs += x.data;
    }
    globals.data += fonts;
    for (size_t i = 0; i < t.formats.size(); ++i) {
        Bytes f;
        f.u16(static_cast<unsigned>(164 + i));
        f.text(t.formats[i], false, 255);
        record(globals, 0x041E, f.data);
    }
    globals.data += xfs;
    Bytes style;
    style.u16(0x8000);
    style.u8(0);
    style.u8(0xFF);
    record(globals, 0x0293, style.data);
    if (!t.palette.empty()) {
        Bytes pal;
        pal.u16(56);
        // The record lists all 56 places, with white in the unused ones. Written low byte first,
        // the model's 0xBBGGRR lands as red, green, blue and 0.
        for (size_t i = 0; i < 56; ++i) {
            const long rgb = i < t.palette.size() ? t.palette[i] : 0xFFFFFF;
            pal.u32(static_cast<uint32_t>(rgb & 0xFFFFFF));   // red, green, blue bytes, then 0
        }
        record(globals, 0x0092, pal.data);
    }
    // Sheet entries: their streams' offsets are known once the globals' size is.
    std::vector<std::string> sheetNames;
    size_t sheetEntries = 0;
    for (const auto& sheet : book.sheets) {
        Bytes name;
        name.text(sheet->name.substr(0, 31), true, 31);
        sheetNames.push_back(name.data);
        // Frame, fixed fields and name: for "Hoja1" the name takes 1 + 1 + 10 bytes, so the entry
        // takes 22.
        sheetEntries += 4 + 6 + name.data.size();
    }
    // The last 4 bytes are the empty closing record. This sum must match what is written below
    // exactly, or every sheet offset would point to the wrong place.
    const size_t globalsEnd = globals.data.size() + sheetEntries + 4;
    std::vector<std::string> streams;
    for (size_t i = 0; i < book.sheets.size(); ++i) streams.push_back(sheetStream(*book.sheets[i], cellXf[i]));
    size_t offset = globalsEnd;
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        Bytes b;
        b.u32(static_cast<uint32_t>(offset));
        b.u8(0);
        b.u8(0);
        b.data += sheetNames[i];
        record(globals, 0x0085, b.data);
        offset += streams[i].size();
    }
    record(globals, 0x000A, "");
    std::string all = globals.data;
    for (const std::string& s : streams) all += s;
    return all;
}

// The compound file around one stream named "Workbook" (at least 4,096 bytes, so it lives in
// ordinary sectors): header, the stream's sectors, one directory sector, the allocation table.
bool compoundFile(std::string stream, std::string& out, std::string& error) {
    constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
    // The header sets 4,096 bytes as the limit below which a stream belongs in the mini stream,
    // which this file does not have. Short streams are therefore filled with zeros.
    if (stream.size() < 4096) stream.resize(4096, '\0');
    // Taken after the fill to 4,096 but before rounding up to whole sectors, as the directory
    // states the stream's own length.
    const size_t streamSize = stream.size();
    stream.resize((stream.size() + 511) / 512 * 512, '\0');
    const uint32_t n = static_cast<uint32_t>(stream.size() / 512);
    uint32_t fatSectors = 1;
    while ((n + 1 + fatSectors) > fatSectors * 128) ++fatSectors;
    // The header has room for 109 table sectors of 128 entries each. That leaves 13,842 sectors
    // for the stream, about 7 MB; a larger book is refused.
    if (fatSectors > 109) {
        error = "El libro es demasiado grande para el formato 97-2003";
        return false;
    }
    Bytes h;
    for (unsigned b : {0xD0u, 0xCFu, 0x11u, 0xE0u, 0xA1u, 0xB1u, 0x1Au, 0xE1u}) h.u8(b);   // the compound file's signature
    h.data.append(16, '\0');
    h.u16(0x003E);
    h.u16(0x0003);
    h.u16(0xFFFE);
    h.u16(9);
    h.u16(6);
    h.data.append(6, '\0');
    h.u32(0);
    h.u32(fatSectors);
    h.u32(n);          // the directory
    h.u32(0);
    h.u32(4096);
    h.u32(kEnd);
    h.u32(0);
    h.u32(kEnd);
    h.u32(0);
    // The table sectors follow the directory, so they start at n + 1. Together with the 76 bytes
    // before it, this list fills the 512-byte header.
    for (uint32_t i = 0; i < 109; ++i) h.u32(i < fatSectors ? n + 1 + i : kFree);
    Bytes dir;
    // Appends one 128-byte entry. The name takes 64 bytes, and its length counts the closing zero,
    // so "Workbook" has 18. Four entries fill the directory sector.
    auto entry = [&](const char* name, unsigned type, uint32_t child, uint32_t start, uint32_t size) {
        const size_t at = dir.data.size();
        const size_t len = name ? std::strlen(name) : 0;
        for (size_t i = 0; i < len; ++i) dir.u16(static_cast<unsigned char>(name[i]));
        dir.data.resize(at + 64, '\0');
        dir.u16(name ? static_cast<unsigned>((len + 1) * 2) : 0);
        dir.u8(type);
        dir.u8(1);
        dir.u32(kFree);
        dir.u32(kFree);
        dir.u32(child);
        dir.data.append(16 + 4 + 16, '\0');
        dir.u32(start);
        dir.u32(size);
        dir.u32(0);
    };
    entry("Root Entry", 5, 1, kEnd, 0);
    entry("Workbook", 2, kFree, 0, static_cast<uint32_t>(streamSize));
    entry(nullptr, 0, kFree, 0, 0);
    entry(nullptr, 0, kFree, 0, 0);
    Bytes fat;
    // Each sector names the next one. For a stream of 8 sectors, entries 0 to 6 hold 1 to 7 and
    // entry 7 ends the chain; entry 8 is the directory and 9 the table itself.
    for (uint32_t i = 0; i < n; ++i) fat.u32(i + 1 < n ? i + 1 : kEnd);
    fat.u32(kEnd);
    for (uint32_t i = 0; i < fatSectors; ++i) fat.u32(kFatSector);
    while (fat.data.size() < fatSectors * 512) fat.u32(kFree);
    // The order must match the sector numbers used above: stream from 0, directory at n, table
    // from n + 1, counted after the header.
    out = h.data + stream + dir.data + fat.data;
    return true;
}

}  // namespace

bool saveXls(const Workbook& book, const std::string& path, std::string& error) {
    std::string bytes;
    // A book too large for the format fails here, before anything is written to disk.
    if (!compoundFile(workbookStream(book), bytes, error)) return false;
    return replaceFile(path, bytes, error);
}

}  // namespace office
