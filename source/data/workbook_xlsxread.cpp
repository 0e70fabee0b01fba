// Reading an .xlsx file into the workbook model (workbook_files.h): the package's parts are
// found through their relationships (root → workbook → sheets, shared strings, styles; sheet →
// comments), read through the run-time's zip library within fixed limits, and parsed by the
// pull reader of workbook_xmlread.h.
//
// Limits, so that a hostile file costs bounded work: no part above kMaxPartBytes inflated, no
// more than kMaxBookBytes read in all, at most kMaxBookCells cells and kMaxBookSheets sheets.
// Any failure is thrown as an XlsxReadFailure and caught once, in readXlsx.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "runtime/lib/codepage.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/zip.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_xmlread.h"

namespace office {

namespace {

// 32 << 20 is 33,554,432 bytes. read() compares the size listed in the zip directory with this
// before inflating, and hands the same figure to the zip library as its own cap.
constexpr uint32_t kMaxPartBytes = 32u << 20;
// Room for four parts of the largest size. The total is spent through XlsxPackage::budget_, so it
// covers relationships, styles, strings, sheets and comments together.
constexpr uint64_t kMaxBookBytes = 128u << 20;
constexpr size_t kMaxBookCells = 1000000;
constexpr size_t kMaxBookSheets = 1024;

// Carries the two things readXlsx gives back, the result and its explanation, so the parsers below
// can return plain values and need no error path of their own.
struct XlsxReadFailure {
    ReadResult result;
    std::string detail;
};

// Being noreturn lets callers use a pointer or an index right after the check that would have
// thrown.
[[noreturn]] void failRead(ReadResult result, std::string detail) { throw XlsxReadFailure{result, std::move(detail)}; }
// `what` completes a Spanish sentence whose subject is the part, so it has to start with a verb:
// "no es XML correcto", "tiene una celda fuera de fila".
[[noreturn]] void badPart(const std::string& part, const std::string& what) {
    failRead(ReadResult::Damaged, "la parte " + part + " " + what);
}

// Sizes are compared first because std::equal takes its length from `a` alone and would run past a
// shorter `b`. The casts matter too: std::tolower is undefined for negative values, which a plain
// char above 0x7F can be.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The zip package: its parts by name (without regard to case, as the format names them). The
// zip library's texts are in the code page; the reader's are UTF-8.
class XlsxPackage {
public:
    // Throws when the zip cannot be opened, so an XlsxPackage that exists has an open archive
    // behind it.
    explicit XlsxPackage(const std::string& path) {
        if (const rt::zip::Error e = zip_.open(path); e.failed()) failRead(ReadResult::Damaged, rt::codepage::ansiToUtf8(e.description));
    }
    // A linear search in archive order; when two entries differ only in case, the first one is
    // taken.
    const rt::zip::EntryInfo* find(const std::string& part) const {
        for (const rt::zip::EntryInfo& e : zip_.entries())
            if (sameName(e.name, part)) return &e;
        return nullptr;
    }
    // The part's bytes; empty for a missing part when `required` is false.
    std::string read(const std::string& part, bool required = true) {
        const rt::zip::EntryInfo* e = find(part);
        if (!e) {
            if (required) failRead(ReadResult::Damaged, "falta la parte " + part);
            return {};
        }
        // Both tests come before any inflating. The second also keeps the subtraction below from
        // wrapping, since budget_ is unsigned: with 10 MB left, a 12 MB part is refused rather
        // than leaving a huge budget.
        if (e->size > kMaxPartBytes || e->size > budget_)
            failRead(ReadResult::TooLarge, "la parte " + part + " ocupa " + std::to_string(e->size / 1024) + " KB");
        // Charged per read, not per part, so reading the same part twice costs twice.
        budget_ -= e->size;
        std::string bytes;
        if (const rt::zip::Error err = zip_.read(*e, bytes, kMaxPartBytes); err.failed())
            failRead(ReadResult::Damaged, rt::codepage::ansiToUtf8(err.description));
        return bytes;
    }

private:
    rt::zip::Reader zip_;
    uint64_t budget_ = kMaxBookBytes;
};

// Relationships of a part: by id, the kind (the last word of its type) and the part it names.
struct PartLink {
    std::string kind;
    // Already passed through partNamed: a full part name without a leading slash, ready for
    // XlsxPackage::read.
    std::string target;
};
using PartLinks = std::map<std::string, PartLink>;

// Keeps the trailing slash so that a file name can be appended directly: "xl/workbook.xml" gives
// "xl/", and a part at the root gives "".
std::string folderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target, relative to the folder of its source, as a part name.
std::string partNamed(const std::string& folder, const std::string& target) {
    // A leading slash means the package root, anything else the source's folder. From
    // "xl/worksheets/", the target "../comments1.xml" joins to "xl/worksheets/../comments1.xml"
    // and comes out as "xl/comments1.xml".
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> pieces;
    size_t start = 0;
    // With `<=` the piece after the last slash is handled as well; at the end slash equals the
    // size, so start becomes size + 1 and the loop stops.
    while (start <= joined.size()) {
        size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string piece = joined.substr(start, slash - start);
        if (piece == "..") {
            // A ".." with nothing left to remove is dropped, so a target cannot climb above the
            // package root.
            if (!pieces.empty()) pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& p : pieces) out += (out.empty() ? "" : "/") + p;
    return out;
}

PartLinks linksOf(XlsxPackage& package, const std::string& part) {
    // "xl/workbook.xml" becomes "xl/_rels/workbook.xml.rels". The empty part name stands for the
    // package itself and becomes "_rels/.rels".
    const std::string relsPart = folderOf(part) + "_rels/" + part.substr(folderOf(part).size()) + ".rels";
    // A part without relationships is normal: the missing part reads as empty text, the reader
    // reports Done at once, and the map stays empty. The string must outlive `x`, which works on
    // views into it.
    const std::string xml = package.read(relsPart, false);
    PartLinks links;
    XmlReader x(xml);
    for (XmlReader::Token t; (t = x.next()) != XmlReader::Token::Done;) {
        if (t == XmlReader::Token::Malformed) badPart(relsPart, "no es XML correcto");
        // An external target is an address outside the package, which must not be resolved to a
        // part name.
        if (t != XmlReader::Token::Start || x.name() != "Relationship" || x.attribute("TargetMode") == "External") continue;
        const std::string type = x.attribute("Type");
        // A type ending in "/relationships/worksheet" gives "worksheet"; without a slash, rfind's
        // npos + 1 is 0 and the whole type is kept. A repeated Id replaces the earlier link.
        links[x.attribute("Id")] = {type.substr(type.rfind('/') + 1), partNamed(folderOf(part), x.attribute("Target"))};
    }
    return links;
}

// Searches in the map's order, which is the text order of the ids ("rId10" before "rId2"), not the
// order in the part. The pointer refers into `links`, so the map must outlive it.
const PartLink* linkOfKind(const PartLinks& links, std::string_view kind) {
    for (const auto& [id, link] : links)
        if (link.kind == kind) return &link;
    return nullptr;
}

// The whole text has to be one number: "12" gives 12, while "", "12a", " 12", "+12" and a value
// too big for int give `otherwise`. Callers pass -1 where 0 would be a valid index.
int intOf(const std::string& text, int otherwise = 0) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : otherwise;
}

// Leading spaces and one plus sign are stepped over by hand because std::from_chars accepts
// neither. The number must reach the end of the text, so "1,5" is refused. Parsing always uses a
// decimal point, whatever the locale.
bool numberOf(const std::string& text, double& v) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    if (begin < end && *begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    return ec == std::errc() && stop == end && begin < end;
}

// An on/off attribute: absent or anything but "0"/"false" is on.
bool flagOf(const XmlReader& x, std::string_view name = "val") {
    // attribute() gives "" for a missing attribute, which counts as on: <b/> means bold. Where
    // absence means off, as for wrapText or customHeight, the caller tests hasAttribute as well.
    const std::string v = x.attribute(name);
    return v != "0" && v != "false";
}

// "FFRRGGBB" (or "RRGGBB") as the model's colour number (0xBBGGRR).
bool colorOf(const std::string& argb, long& out) {
    // On any false return `out` is left alone, so callers keep the default they put there.
    if (argb.size() != 8 && argb.size() != 6) return false;
    // The last six digits drop the alpha pair when there is one.
    const std::string rgb = argb.substr(argb.size() - 6);
    long v = 0;
    const auto [end, ec] = std::from_chars(rgb.data(), rgb.data() + rgb.size(), v, 16);
    if (ec != std::errc() || end != rgb.data() + rgb.size()) return false;
    // Swaps red and blue and leaves green in place: "FFFF8000" is read as 0xFF8000, and the result
    // is 0x0080FF.
    out = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    return true;
}

// The number formats every reader knows without a definition.
std::string builtinFormat(int id) {
    // Consulted by stylesOf only when the styles part defines no format under the id. Ids without
    // a case here become "General".
    switch (id) {
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        case 14: return "dd/mm/yyyy";
        case 22: return "dd/mm/yyyy hh:mm";
        case 49: return "@";
        default: return "General";
    }
}

// Whether numbers under the format are dates: a day, year, hour or second code outside quoted
// text, brackets and escaped characters.
bool isDateFormat(const std::string& code) {
    // Quoted text, brackets and escaped characters are jumped over because their letters are not
    // codes: the "d" in [Red]0.00 and in 0" days" must not turn an amount into a date. An unclosed
    // quote or bracket ends the scan with false.
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string::npos) return false;
            i = close;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string::npos) return false;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // These three take the next character as their operand (a literal, a width or a fill),
            // so it is skipped too.
            ++i;
        } else if (c == 'd' || c == 'y' || c == 'h' || c == 's') {
            return code != "General";
        }
    }
    return false;
}

// The cell formats of the styles part, by index, and which of them show numbers as dates.
struct ReadStyles {
    // Runs in parallel with `dates`: stylesOf pushes to both in each pass, and a cell's "s"
    // attribute indexes both.
    std::vector<Style> styles;
    std::vector<bool> dates;
};

struct FontRead {
    // The initial values are what a font keeps for each element it leaves out.
    std::string name = "Calibri";
    double size = 11;
    bool bold = false, italic = false, underline = false;
    long color = 0;
};

// A missing style or one not in the table matches nothing and leaves the edge with the value it
// had.
void borderRead(const std::string& style, Border& b) {
    static const std::pair<const char*, Border> known[] = {
        {"thin", {kLineContinuous, kWeightThin}},   {"hair", {kLineContinuous, kWeightHairline}},
        {"medium", {kLineContinuous, kWeightMedium}}, {"thick", {kLineContinuous, kWeightThick}},
        {"dashed", {-4115, kWeightThin}},           {"dotted", {-4118, kWeightThin}},
        {"double", {-4119, kWeightThin}}};
    for (const auto& [name, border] : known)
        if (style == name) b = border;
}

// Works in two steps. The scan first gathers fonts, fills, borders and formats as lists; only then
// are the cell formats resolved against them. An xf refers to the others by position, so the
// result does not depend on the order of the sections.
ReadStyles stylesOf(const std::string& xml, const std::string& part) {
    std::map<int, std::string> formats;
    std::vector<FontRead> fonts;
    // A fill without a readable colour still takes its place as an empty optional; leaving it out
    // would shift the index of each later fill.
    std::vector<std::optional<long>> fills;
    std::vector<Style> borders;   // only the edges count
    struct XfRead {
        int format = 0, font = 0, fill = 0, border = 0;
        std::string horizontal, vertical;
        bool wrap = false;
        int rotation = 0;
    };
    std::vector<XfRead> xfs;
    XmlReader x(xml);
    for (XmlReader::Token t; (t = x.next()) != XmlReader::Token::Done;) {
        if (t == XmlReader::Token::Malformed) badPart(part, "no es XML correcto");
        if (t != XmlReader::Token::Start) continue;
        const std::string_view n = x.name();
        if (n == "numFmt") {
            formats[intOf(x.attribute("numFmtId"), -1)] = x.attribute("formatCode");
        } else if (x.inside("fonts")) {
            // One entry per <font>, and its child elements then fill in the last entry. Fonts of
            // differential formats (<dxf>) lie outside <fonts>, so they do not disturb the
            // numbering.
            if (n == "font") fonts.emplace_back();
            else if (fonts.empty()) continue;
            else if (n == "b") fonts.back().bold = flagOf(x);
            else if (n == "i") fonts.back().italic = flagOf(x);
            else if (n == "u") fonts.back().underline = x.attribute("val") != "none";
            else if (n == "sz") numberOf(x.attribute("val"), fonts.back().size);
            else if (n == "color") colorOf(x.attribute("rgb"), fonts.back().color);
            else if (n == "name") fonts.back().name = x.attribute("val");
        } else if (x.inside("fills")) {
            if (n == "fill") fills.emplace_back();
            else if (fills.empty()) continue;
            else if (n == "fgColor" && x.inside("patternFill")) {
                long c = 0;
                // Only an explicit rgb value sets the fill. A colour given by theme or index has
                // no such attribute and leaves the fill empty.
                if (colorOf(x.attribute("rgb"), c)) fills.back() = c;
            }
        } else if (x.inside("borders")) {
            if (n == "border") borders.emplace_back();
            else if (borders.empty()) continue;
            else if (n == "left" || n == "start") borderRead(x.attribute("style"), borders.back().left);
            else if (n == "right" || n == "end") borderRead(x.attribute("style"), borders.back().right);
            else if (n == "top") borderRead(x.attribute("style"), borders.back().top);
            else if (n == "bottom") borderRead(x.attribute("style"), borders.back().bottom);
        } else if (x.inside("cellXfs")) {
            // Only the xf elements under cellXfs count, since cells index that list; those under
            // cellStyleXfs form a separate one.
            if (n == "xf") {
                xfs.push_back({intOf(x.attribute("numFmtId")), intOf(x.attribute("fontId")), intOf(x.attribute("fillId")),
                               intOf(x.attribute("borderId")), {}, {}, false, 0});
            } else if (n == "alignment" && !xfs.empty()) {
                xfs.back().horizontal = x.attribute("horizontal");
                xfs.back().vertical = x.attribute("vertical");
                // An absent wrapText means no wrapping, while flagOf alone would read it as on.
                xfs.back().wrap = x.hasAttribute("wrapText") && flagOf(x, "wrapText");
                xfs.back().rotation = intOf(x.attribute("textRotation"));
            }
        }
    }
    ReadStyles out;
    for (const XfRead& xf : xfs) {
        Style s;
        // A format defined in the part wins over the built-in one with the same id.
        auto known = formats.find(xf.format);
        s.numberFormat = known != formats.end() ? known->second : builtinFormat(xf.format);
        // An index outside the list leaves the defaults of Style in place instead of failing the
        // read; fills and borders below follow the same rule.
        if (xf.font >= 0 && xf.font < static_cast<int>(fonts.size())) {
            const FontRead& f = fonts[static_cast<size_t>(xf.font)];
            s.font = f.name;
            s.size = f.size;
            s.bold = f.bold;
            s.italic = f.italic;
            s.underline = f.underline;
            s.color = f.color;
        }
        if (xf.fill >= 0 && xf.fill < static_cast<int>(fills.size())) s.fill = fills[static_cast<size_t>(xf.fill)];
        if (xf.border >= 0 && xf.border < static_cast<int>(borders.size())) {
            const Style& b = borders[static_cast<size_t>(xf.border)];
            s.left = b.left;
            s.right = b.right;
            s.top = b.top;
            s.bottom = b.bottom;
        }
        // Other alignments, such as "justify", fall back to general here, and to bottom in the
        // vertical case below.
        s.hAlign = xf.horizontal == "left" ? kAlignLeft : xf.horizontal == "center" ? kAlignCenter : xf.horizontal == "right" ? kAlignRight : kAlignGeneral;
        s.vAlign = xf.vertical == "center" ? kVAlignCenter : xf.vertical == "top" ? kVAlignTop : kVAlignBottom;
        s.wrap = xf.wrap;
        // Upward angles from 1 to 90 degrees are kept as they are: 45 stays 45, while 135 and 255
        // become 0.
        s.orientation = xf.rotation > 0 && xf.rotation <= 90 ? xf.rotation : 0;
        // The id is tested as well as the code because builtinFormat returns "General" for ids
        // such as 20, which are dates or times all the same. A custom id such as 164 with
        // "yyyy-mm-dd" is caught by its code.
        out.dates.push_back((xf.format >= 14 && xf.format <= 22) || (xf.format >= 45 && xf.format <= 47) || isDateFormat(s.numberFormat));
        out.styles.push_back(std::move(s));
    }
    return out;
}

// The text of a string item (<si>, <is>, a comment's <text>): its runs, without phonetic guides.
bool runText(XmlReader& x, std::string& out) {
    // Expects the reader just after the start of the enclosing element and leaves it just after
    // its end. The runs are joined without separators: <r><t>To</t></r><r><t>tal</t></r> gives
    // "Total".
    out.clear();
    for (;;) {
        const XmlReader::Token t = x.next();
        if (t == XmlReader::Token::Done || t == XmlReader::Token::Malformed) return false;
        if (t == XmlReader::Token::End && (x.name() == "si" || x.name() == "is" || x.name() == "text")) return true;
        if (t != XmlReader::Token::Start) continue;
        if (x.name() == "rPh") {
            // A phonetic guide holds <t> elements of its own, so the whole element has to be
            // passed over or its reading would be mixed into the text.
            if (!x.skipElement()) return false;
        } else if (x.name() == "t") {
            std::string piece;
            if (!x.elementText(piece)) return false;
            out += piece;
        }
    }
}

std::vector<std::string> sharedStringsOf(const std::string& xml, const std::string& part) {
    std::vector<std::string> list;
    XmlReader x(xml);
    for (XmlReader::Token t; (t = x.next()) != XmlReader::Token::Done;) {
        if (t == XmlReader::Token::Malformed) badPart(part, "no es XML correcto");
        if (t != XmlReader::Token::Start || x.name() != "si") continue;
        std::string s;
        if (!runText(x, s)) badPart(part, "no es XML correcto");
        // Empty items are kept as well: cells name a string by its position, so each <si> must
        // take exactly one place.
        list.push_back(std::move(s));
    }
    return list;
}

// What the sheets share while they are read.
struct BookRead {
    // References to objects owned by readXlsx, which must outlive this one.
    XlsxPackage& package;
    Workbook& book;
    ReadStyles styles;
    std::vector<std::string> strings;
    // Counted over the whole book, not per sheet, with cells created by comments included.
    size_t cells = 0;

    Cell& cellAt(Sheet& sheet, int row, int col) {
        // Only a cell the sheet does not have yet is counted, so a comment on an existing cell
        // costs nothing. The 1,000,001st new cell throws before sheet.at is reached.
        if (!sheet.find(row, col) && ++cells > kMaxBookCells)
            failRead(ReadResult::TooLarge, "tiene más de " + std::to_string(kMaxBookCells) + " celdas");
        return sheet.at(row, col);
    }
};

// Accepts a single cell. The test for ':' also refuses "A1:A1", whose rectangle is one cell but
// whose text is a range. `row` and `col` are set only on success.
bool cellOf(const std::string& ref, int& row, int& col) {
    Rect r;
    if (!parseRange(ref, r) || r.row1 != r.row2 || r.col1 != r.col2 || ref.find(':') != std::string::npos) return false;
    row = r.row1;
    col = r.col1;
    return true;
}

// One <c> element, just started, into its cell.
void readCell(BookRead& b, Sheet& sheet, XmlReader& x, const std::string& part, int row, int& col) {
    // The attributes are taken before the loop below, because next() replaces them at each start
    // tag.
    const std::string ref = x.attribute("r");
    int cellRow = row;
    // A cell without a reference follows the previous one. `col` belongs to readSheet and carries
    // the position: after "C5" it is 3, so the next bare <c> lands in column 4.
    if (ref.empty()) ++col;
    else if (!cellOf(ref, cellRow, col) || cellRow != row) badPart(part, "tiene una celda mal situada: " + ref);
    if (col < 1 || col > kMaxCols) badPart(part, "tiene una celda fuera de la hoja");
    const std::string type = x.attribute("t");
    // A missing "s" means format 0, the first of the list.
    const int styleIndex = intOf(x.attribute("s"));
    std::string value, formula, inlineText;
    bool hasValue = false, hasInline = false;
    for (;;) {
        const XmlReader::Token t = x.next();
        if (t == XmlReader::Token::End && x.name() == "c") break;
        if (t == XmlReader::Token::Done || t == XmlReader::Token::Malformed) badPart(part, "no es XML correcto");
        if (t != XmlReader::Token::Start) continue;
        bool ok = true;
        // hasValue tells an absent <v> from an empty one. elementText consumes the element's end,
        // so the loop goes on with its next sibling.
        if (x.name() == "v") ok = hasValue = x.elementText(value);
        else if (x.name() == "f") ok = x.elementText(formula);
        else if (x.name() == "is") ok = hasInline = runText(x, inlineText);
        else ok = x.skipElement();
        if (!ok) badPart(part, "no es XML correcto");
    }
    // Reached for cells without a value too, since a blank cell may still carry a style.
    Cell& cell = b.cellAt(sheet, row, col);
    const bool styled = styleIndex >= 0 && styleIndex < static_cast<int>(b.styles.styles.size());
    cell.style = styled ? b.styles.styles[static_cast<size_t>(styleIndex)] : Style{};
    // The cell may already exist if the part names it twice; clearing makes the last one win
    // entirely.
    cell.formula.clear();
    cell.value = {};
    if (!formula.empty()) {
        cell.formula = "=" + formula;   // its value is left to the reader, as when entered
        return;
    }
    if (type == "inlineStr") {
        if (hasInline) cell.value = CellValue::ofText(inlineText);
        return;
    }
    if (!hasValue) return;
    if (type == "s") {
        // The -1 makes an unreadable index fail the range test instead of silently naming string
        // 0.
        const int index = intOf(value, -1);
        if (index < 0 || index >= static_cast<int>(b.strings.size())) badPart(part, "nombra un texto que no existe");
        cell.value = CellValue::ofText(b.strings[static_cast<size_t>(index)]);
    } else if (type == "b") {
        cell.value = CellValue::ofLogical(value == "1" || value == "true");
    } else if (type == "str" || type == "e") {
        // "str" is a formula's text result and "e" an error code such as "#N/A"; both are kept as
        // plain text.
        cell.value = CellValue::ofText(value);
    } else if (type == "d") {
        int y = 0, m = 0, d = 0;
        // Only the leading date is read: "2024-03-15T10:30:00" gives 2024, 3 and 15, and the rest
        // is not looked at.
        if (std::sscanf(value.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) badPart(part, "tiene una fecha mal escrita");
        cell.value = CellValue::ofDate(serialOf(y, m, d));
    } else {
        double n = 0;
        if (!numberOf(value, n)) badPart(part, "tiene un número mal escrito: " + value.substr(0, 40));
        // A date is stored as an ordinary serial number, and only the cell's format tells it
        // apart: 45366 under "dd/mm/yyyy" becomes the date 15/03/2024, under "0" the number.
        // `styled` has already proved the index valid.
        const bool date = styled && b.styles.dates[static_cast<size_t>(styleIndex)];
        cell.value = date ? CellValue::ofDate(n) : CellValue::ofNumber(n);
    }
}

// Runs after the sheet's cells have been read, as readCell resets a cell's value and style. A
// comment on a blank position creates its cell, which counts toward the limit.
void readComments(BookRead& b, Sheet& sheet, const std::string& part) {
    const std::string xml = b.package.read(part);
    std::vector<std::string> authors;
    XmlReader x(xml);
    for (XmlReader::Token t; (t = x.next()) != XmlReader::Token::Done;) {
        if (t == XmlReader::Token::Malformed) badPart(part, "no es XML correcto");
        if (t != XmlReader::Token::Start) continue;
        if (x.name() == "author") {
            std::string name;
            if (!x.elementText(name)) badPart(part, "no es XML correcto");
            // Comments name authors by position, and the lookup sees those collected so far, so
            // the list has to precede the comments in the part.
            authors.push_back(std::move(name));
        } else if (x.name() == "comment") {
            int row = 0, col = 0;
            if (!cellOf(x.attribute("ref"), row, col)) badPart(part, "tiene un comentario fuera de la hoja");
            const int author = intOf(x.attribute("authorId"), -1);
            std::string text;
            // Runs until the end tag of this <comment>. The "ref" and "authorId" attributes were
            // taken above because the first inner start tag replaces them.
            for (XmlReader::Token u; (u = x.next()) != XmlReader::Token::End || x.name() != "comment";) {
                if (u == XmlReader::Token::Done || u == XmlReader::Token::Malformed) badPart(part, "no es XML correcto");
                if (u == XmlReader::Token::Start && x.name() == "text" && !runText(x, text)) badPart(part, "no es XML correcto");
            }
            Cell& cell = b.cellAt(sheet, row, col);
            cell.comment = text;
            cell.commentAuthor = author >= 0 && author < static_cast<int>(authors.size()) ? authors[static_cast<size_t>(author)] : "";
        }
    }
}

void readSheet(BookRead& b, Sheet& sheet, const std::string& part) {
    const std::string xml = b.package.read(part);
    XmlReader x(xml);
    // The current position, shared with readCell. Row 0 means that no <row> has been met yet.
    int row = 0, col = 0;
    for (XmlReader::Token t; (t = x.next()) != XmlReader::Token::Done;) {
        if (t == XmlReader::Token::Malformed) badPart(part, "no es XML correcto");
        if (t != XmlReader::Token::Start) continue;
        const std::string_view n = x.name();
        if (n == "pane" && x.attribute("state") == "frozen") {
            // The split counts the frozen columns and the model holds the first one that scrolls:
            // xSplit 2 gives 3, and a missing split gives 1.
            sheet.freezeCol = intOf(x.attribute("xSplit")) + 1;
            sheet.freezeRow = intOf(x.attribute("ySplit")) + 1;
        } else if (n == "col" && x.hasAttribute("width")) {
            double width = 0;
            // Clamping to the sheet bounds the loop below whatever the file says. A missing "max"
            // reads as 0, and the loop does not run.
            const int first = std::max(intOf(x.attribute("min")), 1), last = std::min(intOf(x.attribute("max")), kMaxCols);
            if (numberOf(x.attribute("width"), width))
                for (int c = first; c <= last; ++c) sheet.columnWidths[c] = width;
        } else if (n == "row") {
            // A row without a number follows the previous one. An unreadable number reads as 0 and
            // is refused by the range test.
            row = x.hasAttribute("r") ? intOf(x.attribute("r")) : row + 1;
            // So that a first cell without a reference lands in column 1.
            col = 0;
            if (row < 1 || row > kMaxRows) badPart(part, "tiene una fila fuera de la hoja");
            double height = 0;
            // Only heights marked as custom are stored; an "ht" without that mark is ignored.
            if (x.hasAttribute("customHeight") && flagOf(x, "customHeight") && numberOf(x.attribute("ht"), height))
                sheet.rowHeights[row] = height;
        } else if (n == "c") {
            if (row < 1) badPart(part, "tiene una celda fuera de fila");
            readCell(b, sheet, x, part, row, col);
        } else if (n == "mergeCell") {
            Rect r;
            if (parseRange(x.attribute("ref"), r)) sheet.merges.push_back(r);
        } else if (n == "sheetProtection") {
            // The element alone does not protect the sheet: its "sheet" attribute must be present
            // and on.
            sheet.protectedSheet = flagOf(x, "sheet") && x.hasAttribute("sheet");
        } else if (n == "pageSetup") {
            // Each setting is written only when the attribute is there, so an absent one adds no
            // key to pageSetup.
            if (const std::string o = x.attribute("orientation"); !o.empty()) sheet.pageSetup["ORIENTATION"] = o == "landscape" ? "2" : "1";
            if (const std::string p = x.attribute("paperSize"); !p.empty()) sheet.pageSetup["PAPERSIZE"] = p;
            if (const std::string z = x.attribute("scale"); !z.empty()) sheet.pageSetup["ZOOM"] = z;
        }
    }
    // Kept in a named variable because `comments` points into it.
    const PartLinks links = linksOf(b.package, part);
    if (const PartLink* comments = linkOfKind(links, "comments")) readComments(b, sheet, comments->target);
}

// The first bytes say what the file is: a zip package, a 97-2003 compound file, or neither.
ReadResult kindOfFile(const std::string& path, std::string& detail) {
    rt::fileio::File file;
    if (const int rc = rt::fileio::openFile(rt::paths::resolve(path), rt::fileio::Access::Read, rt::fileio::Share::DenyWrite, file);
        rc != 0) {
        detail = "el sistema no deja abrirlo (error " + std::to_string(rc) + ")";
        return ReadResult::Unreadable;
    }
    // Eight bytes, the length of the longer signature below.
    char head[8] = {};
    size_t got = 0;
    rt::fileio::readFile(file.handle(), head, sizeof head, got);
    // Holds only the bytes actually read, so a file shorter than a signature fails the size test
    // and is reported as Foreign.
    const std::string bytes(head, got);
    // The first bytes: a zip archive's local header, or the compound file that holds an .xls book.
    static constexpr unsigned char kZip[] = {0x50, 0x4B, 0x03, 0x04};
    static constexpr unsigned char kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // The parameter has to be a reference to the array: passed by value it would decay to a
    // pointer, and sizeof would no longer give 4 or 8.
    auto startsWith = [&](const auto& magic) {
        return bytes.size() >= sizeof magic && std::memcmp(bytes.data(), magic, sizeof magic) == 0;
    };
    if (startsWith(kZip)) return ReadResult::Read;
    if (startsWith(kCompound)) return ReadResult::OldFormat;
    return ReadResult::Foreign;
}

}  // namespace

// `book` should come in without sheets, because print areas and the active tab are matched by
// position in book.sheets. Sheets are added as they are read and a failure does not remove them,
// so the book is complete only when Read is returned.
ReadResult readXlsx(const std::string& path, Workbook& book, std::string& detail) {
    detail.clear();
    if (const ReadResult kind = kindOfFile(path, detail); kind != ReadResult::Read) return kind;
    try {
        XlsxPackage package(path);
        const PartLinks root = linksOf(package, "");
        const PartLink* main = linkOfKind(root, "officeDocument");
        // A zip without a workbook is some other kind of document, hence Foreign rather than
        // Damaged.
        if (!main || !package.find(main->target)) {
            detail = "no tiene libro";
            return ReadResult::Foreign;
        }
        const std::string workbookPart = main->target;
        const PartLinks links = linksOf(package, workbookPart);
        BookRead b{package, book, {}, {}, 0};
        // Styles and strings are loaded before any sheet because readCell resolves both on the
        // spot. Either part may be absent; without styles each cell gets a default Style.
        if (const PartLink* styles = linkOfKind(links, "styles")) b.styles = stylesOf(package.read(styles->target), styles->target);
        if (const PartLink* strings = linkOfKind(links, "sharedStrings"))
            b.strings = sharedStringsOf(package.read(strings->target), strings->target);

        const std::string xml = package.read(workbookPart);
        struct SheetEntry {
            std::string name, part;
        };
        std::vector<SheetEntry> entries;
        // Keyed by sheet position and applied further down, since the sheets do not exist in the
        // book until the whole workbook part has been scanned.
        std::map<int, std::string> printAreas;
        int activeTab = 0;
        XmlReader x(xml);
        for (XmlReader::Token t; (t = x.next()) != XmlReader::Token::Done;) {
            if (t == XmlReader::Token::Malformed) badPart(workbookPart, "no es XML correcto");
            if (t != XmlReader::Token::Start) continue;
            if (x.name() == "sheet") {
                // The attribute is written "r:id"; the reader drops the prefix, so it is asked for
                // as "id".
                auto link = links.find(x.attribute("id"));
                if (link == links.end() || link->second.kind != "worksheet") continue;   // charts and the like
                if (entries.size() >= kMaxBookSheets) failRead(ReadResult::TooLarge, "tiene demasiadas hojas");
                entries.push_back({x.attribute("name"), link->second.target});
            } else if (x.name() == "workbookView") {
                activeTab = intOf(x.attribute("activeTab"));
            } else if (x.name() == "workbookProtection") {
                book.protectedStructure = x.hasAttribute("lockStructure") && flagOf(x, "lockStructure");
            } else if (x.name() == "definedName" && x.attribute("name") == "_xlnm.Print_Area") {
                // A print area without a sheet gets key -1, which matches no position.
                const int sheet = intOf(x.attribute("localSheetId"), -1);
                std::string area;
                if (!x.elementText(area)) badPart(workbookPart, "no es XML correcto");
                // "Hoja1!$A$1:$D$20" leaves "$A$1:$D$20". Without a '!', npos + 1 is 0 and the
                // text is kept whole.
                printAreas[sheet] = area.substr(area.rfind('!') + 1);
            }
        }
        if (entries.empty()) badPart(workbookPart, "no tiene hojas");
        for (const SheetEntry& e : entries) {
            Sheet& sheet = book.addSheet(e.name);
            if (auto area = printAreas.find(static_cast<int>(book.sheets.size()) - 1); area != printAreas.end())
                sheet.pageSetup["PRINTAREA"] = area->second;
            readSheet(b, sheet, e.part);
        }
        // A tab number outside the sheets that were read falls back to the first sheet.
        book.activeSheet = activeTab >= 0 && activeTab < static_cast<int>(book.sheets.size()) ? activeTab : 0;
        return ReadResult::Read;
    } catch (const XlsxReadFailure& f) {
        detail = f.detail;
        return f.result;
    } catch (const std::bad_alloc&) {
        detail = "no cabe en la memoria";
        return ReadResult::TooLarge;
    }
}

}  // namespace office
