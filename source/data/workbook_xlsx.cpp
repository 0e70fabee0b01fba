// The workbook as an .xlsx file: the XML parts of the open workbook format, zipped by the
// run-time's zip library. Texts go to a shared-string table; styles are gathered into one
// list of distinct cell formats; frozen panes, column widths, merges and page set-up follow;
// a sheet's pasted pictures make its drawing part, each picture a PNG of the book's media; its
// comments make a comments part, with the legacy drawing of note shapes that shows them.
// Reading the file back is workbook_xlsxread.cpp's.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "runtime/lib/paths.h"
#include "runtime/lib/zip.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_text.h"

namespace office {

namespace {

// The built-in number format ids the readers know without a definition.
int builtinFormatId(const std::string& f) {
    // Only an exact, case-sensitive match counts. The -1 makes formatId register the text as a
    // custom format instead.
    static const std::pair<const char*, int> known[] = {{"General", 0}, {"0", 1},         {"0.00", 2},
                                                         {"#,##0", 3},  {"#,##0.00", 4}, {"@", 49}};
    for (const auto& [text, id] : known)
        if (f == text) return id;
    return -1;
}

// The colour holds red in its lowest byte and blue in its third, so the bytes are turned round for
// the file's alpha-red-green-blue order. 0x0000FF, pure red, gives "FFFF0000"; the leading FF is a
// fixed, opaque alpha.
std::string argb(long rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "FF%02lX%02lX%02lX", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return buf;
}

// The line style is looked at first, so a dashed edge stays dashed whatever its weight. Only a
// style not listed here falls through to the weight, and an unlisted weight ends as "thin".
const char* borderStyle(const Border& b) {
    switch (b.lineStyle) {
        case -4115: return "dashed";
        case -4118: return "dotted";
        case -4119: return "double";
        default: break;
    }
    switch (b.weight) {
        case kWeightHairline: return "hair";
        case kWeightMedium: return "medium";
        case kWeightThick: return "thick";
        default: return "thin";
    }
}

// A nullptr means that no attribute is written, which leaves the reader on the format's general
// alignment.
const char* horizontal(int a) {
    switch (a) {
        case kAlignLeft: return "left";
        case kAlignCenter: return "center";
        case kAlignRight: return "right";
        default: return nullptr;
    }
}

// As with horizontal, nullptr leaves the attribute out. The format then aligns to the bottom, so
// that case needs no entry here.
const char* vertical(int a) {
    switch (a) {
        case kVAlignCenter: return "center";
        case kVAlignTop: return "top";
        default: return nullptr;
    }
}

// Distinct styles and what they are made of, in the order the styles part lists them.
struct StyleTable {
    // The default style is there from the start and keeps index 0. sheetXml relies on this when it
    // omits the style attribute for 0, and the "Normal" cell style points at font 0 and border 0.
    std::vector<Style> styles{Style{}};
    std::vector<std::string> customFormats;

    // The returned index goes straight into a cell's s attribute, so entries are only appended and
    // never moved or removed. The search is linear: its cost grows with the number of distinct
    // styles for each cell written.
    int indexOf(const Style& s) {
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i] == s) return static_cast<int>(i);
        styles.push_back(s);
        return static_cast<int>(styles.size() - 1);
    }
    // Ids below 164 are kept for built-in formats, so custom ones are numbered from there by their
    // place in customFormats: the first gets 164, the second 165. xml() counts from the same base
    // when it defines them.
    int formatId(const std::string& f) {
        if (const int id = builtinFormatId(f); id >= 0) return id;
        for (size_t i = 0; i < customFormats.size(); ++i)
            if (customFormats[i] == f) return 164 + static_cast<int>(i);
        customFormats.push_back(f);
        return 164 + static_cast<int>(customFormats.size() - 1);
    }

    // Call this once all sheets are written, because sheetXml is what fills the style list. It is
    // not const, since resolving the number formats can add to customFormats.
    std::string xml() {
        std::vector<int> formatIds;
        for (const Style& s : styles) formatIds.push_back(formatId(s.numberFormat));
        std::string fonts, fills, borders, xfs;
        // Each style gets its own font, fill and border, even where two styles share one. The
        // style's index thereby serves as font id and border id with no further lookup tables.
        for (size_t i = 0; i < styles.size(); ++i) {
            const Style& s = styles[i];
            fonts += "<font>";
            if (s.bold) fonts += "<b/>";
            if (s.italic) fonts += "<i/>";
            if (s.underline) fonts += "<u/>";
            fonts += "<sz val=\"" + numberXml(s.size) + "\"/><color rgb=\"" + argb(s.color) + "\"/><name val=\"" +
                     xmlEscape(s.font) + "\"/></font>";
            // An unfilled style still writes a fill. Leaving it out would shift the fill ids of
            // all the styles after it.
            if (s.fill) fills += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + argb(*s.fill) + "\"/></patternFill></fill>";
            else fills += "<fill><patternFill patternType=\"none\"/></fill>";
            borders += "<border>";
            const std::pair<const char*, const Border*> edges[] = {
                {"left", &s.left}, {"right", &s.right}, {"top", &s.top}, {"bottom", &s.bottom}};
            for (const auto& [name, b] : edges) {
                // A hidden edge is written as an empty element, which draws no line. The edges
                // follow the order the schema asks for: left, right, top, bottom, then diagonal.
                if (b->shown()) borders += std::string("<") + name + " style=\"" + borderStyle(*b) + "\"><color auto=\"1\"/></" + name + ">";
                else borders += std::string("<") + name + "/>";
            }
            borders += "<diagonal/></border>";
            const std::string n = std::to_string(i);
            // Fills 0 and 1 are the format's reserved ones: ours follow from 2.
            xfs += "<xf numFmtId=\"" + std::to_string(formatIds[i]) + "\" fontId=\"" + n + "\" fillId=\"" +
                   std::to_string(i + 2) + "\" borderId=\"" + n + "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\"" +
                   " applyFill=\"1\" applyBorder=\"1\" applyAlignment=\"1\">";
            const char* h = horizontal(s.hAlign);
            const char* v = vertical(s.vAlign);
            // The alignment element appears only when something in it departs from the defaults.
            if (h || v || s.wrap || s.orientation) {
                xfs += "<alignment";
                if (h) xfs += std::string(" horizontal=\"") + h + "\"";
                if (v) xfs += std::string(" vertical=\"") + v + "\"";
                if (s.wrap) xfs += " wrapText=\"1\"";
                // Only angles from 1 to 90 are written, as degrees; any other value leaves the
                // rotation attribute out.
                if (s.orientation > 0 && s.orientation <= 90) xfs += " textRotation=\"" + std::to_string(s.orientation) + "\"";
                xfs += "/>";
            }
            xfs += "</xf>";
        }
        std::string formats;
        for (size_t i = 0; i < customFormats.size(); ++i)
            formats += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" + xmlEscape(customFormats[i]) + "\"/>";
        const std::string count = std::to_string(styles.size());
        // The groups stand in the order the schema fixes: number formats, fonts, fills, borders,
        // then the formats that refer to them by position. The fill count is two higher than the
        // others because of the reserved pair written first.
        return std::string(kXmlHead) +
               "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
               (formats.empty() ? "" : "<numFmts count=\"" + std::to_string(customFormats.size()) + "\">" + formats + "</numFmts>") +
               "<fonts count=\"" + count + "\">" + fonts + "</fonts><fills count=\"" + std::to_string(styles.size() + 2) +
               "\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>" +
               fills + "</fills><borders count=\"" + count + "\">" + borders +
               "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
               "<cellXfs count=\"" + count + "\">" + xfs + "</cellXfs>"
               "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    }
};

// The list gives the order of the strings part and the map finds a text's place in it. Both grow
// together in of(), so an index handed out earlier stays valid.
struct SharedStrings {
    std::vector<std::string> list;
    std::map<std::string, int> index;
    int of(const std::string& s) {
        // The list's present size is offered as the new index. If the text is already known,
        // emplace inserts nothing and yields the old entry, so "a", "b", "a" return 0, 1, 0.
        auto [it, added] = index.emplace(s, static_cast<int>(list.size()));
        if (added) list.push_back(s);
        return it->second;
    }
    std::string xml() const {
        std::string out = std::string(kXmlHead) + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                          std::to_string(list.size()) + "\" uniqueCount=\"" + std::to_string(list.size()) + "\">";
        // Without the preserve attribute, a reader may drop blanks at the start or end of a text.
        for (const std::string& s : list) out += "<si><t xml:space=\"preserve\">" + xmlEscape(s) + "</t></si>";
        return out + "</sst>";
    }
};

// The relationship ids a sheet's part refers to; empty for what it lacks.
struct SheetRelIds {
    // Filled by packageParts when it writes the sheet's relationships and used by sheetXml; the
    // ids must agree in both parts or the reader cannot find the drawing.
    std::string drawing, legacyDrawing;
};

// Besides returning the sheet's XML, this adds the styles and texts it meets to the two shared
// tables, so it has to run before either is written out. The elements follow the schema's fixed
// sequence, and a new one must be put in at its proper place.
std::string sheetXml(const Sheet& sheet, bool selected, const SheetRelIds& ids, StyleTable& styles, SharedStrings& strings) {
    std::string out = std::string(kXmlHead) +
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    const Rect used = sheet.used();
    out += "<dimension ref=\"" + rangeAddress(used) + "\"/>";
    out += std::string("<sheetViews><sheetView workbookViewId=\"0\"") + (selected ? " tabSelected=\"1\"" : "") + ">";
    // freezeRow and freezeCol name the first row and column that still scroll; 1 or less freezes
    // nothing in that direction. With freezeRow 2 and no frozen column, r is 2 and c is 1: ySplit
    // is 1, the top left cell is A2 and the active pane is "bottomLeft".
    if (sheet.freezeRow > 1 || sheet.freezeCol > 1) {
        const int r = std::max(sheet.freezeRow, 1), c = std::max(sheet.freezeCol, 1);
        out += "<pane";
        if (c > 1) out += " xSplit=\"" + std::to_string(c - 1) + "\"";
        if (r > 1) out += " ySplit=\"" + std::to_string(r - 1) + "\"";
        out += " topLeftCell=\"" + cellAddress(r, c) + "\" activePane=\"" +
               (r > 1 && c > 1 ? "bottomRight" : r > 1 ? "bottomLeft" : "topRight") + "\" state=\"frozen\"/>";
    }
    out += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    // The schema does not accept an empty cols element, hence the test. Each width covers a single
    // column, so min and max are equal.
    if (!sheet.columnWidths.empty()) {
        out += "<cols>";
        for (const auto& [col, width] : sheet.columnWidths)
            out += "<col min=\"" + std::to_string(col) + "\" max=\"" + std::to_string(col) + "\" width=\"" +
                   numberXml(width) + "\" customWidth=\"1\"/>";
        out += "</cols>";
    }
    out += "<sheetData>";
    // Zero means that no row is open yet; rows count from 1, so it cannot clash with a real one.
    int openRow = 0;
    auto closeRow = [&] {
        if (openRow) out += "</row>";
    };
    // This relies on the cells coming row by row. If a row's cells were scattered, the same row
    // element would be opened more than once.
    for (const auto& [at, cell] : sheet.cells()) {
        const auto [row, col] = at;
        // A change of row closes the previous element before the next opens. The last one has no
        // successor and is closed after the loop.
        if (row != openRow) {
            closeRow();
            openRow = row;
            out += "<row r=\"" + std::to_string(row) + "\"";
            if (auto h = sheet.rowHeights.find(row); h != sheet.rowHeights.end())
                out += " ht=\"" + numberXml(h->second) + "\" customHeight=\"1\"";
            out += ">";
        }
        // Index 0 is what the format assumes when the attribute is missing, so default cells are
        // written without it.
        const int s = styles.indexOf(cell.style);
        out += "<c r=\"" + cellAddress(row, col) + "\"" + (s ? " s=\"" + std::to_string(s) + "\"" : "");
        const CellValue& v = cell.value;
        // A formula takes precedence over the stored value. The file keeps formulas without their
        // equals sign, so "=A1+1" becomes "A1+1". The computed number is added only when
        // formulaValue yields one.
        if (!cell.formula.empty()) {
            out += "><f>" + xmlEscape(cell.formula.substr(cell.formula[0] == '=' ? 1 : 0)) + "</f>";
            if (const auto v = formulaValue(sheet, cell.formula)) out += "<v>" + numberXml(*v) + "</v>";
            out += "</c>";
        } else if (v.kind == CellValue::Kind::Text) {
            // Type "s" tells the reader that the number is a position in the shared strings, not
            // the cell's value.
            out += " t=\"s\"><v>" + std::to_string(strings.of(v.text)) + "</v></c>";
        } else if (v.kind == CellValue::Kind::Logical) {
            out += std::string(" t=\"b\"><v>") + (v.number != 0 ? "1" : "0") + "</v></c>";
        } else if (v.kind == CellValue::Kind::Empty) {
            // An empty cell is still written, since it may carry a style such as a fill or a
            // border.
            out += "/>";
        } else {
            // Every kind not handled above is written as a number, which needs no type attribute.
            // A new kind of value would land here unless it gets its own branch.
            out += "><v>" + numberXml(v.number) + "</v></c>";
        }
    }
    closeRow();
    out += "</sheetData>";
    // The schema wants the protection after the cell data and ahead of the merges.
    if (sheet.protectedSheet) out += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>";
    if (!sheet.merges.empty()) {
        out += "<mergeCells count=\"" + std::to_string(sheet.merges.size()) + "\">";
        for (const Rect& m : sheet.merges) out += "<mergeCell ref=\"" + rangeAddress(m) + "\"/>";
        out += "</mergeCells>";
    }
    auto setup = [&](const char* key) {
        // A missing key and an empty value both come back as an empty string, so the tests below
        // need not tell them apart.
        auto it = sheet.pageSetup.find(key);
        return it == sheet.pageSetup.end() ? std::string() : it->second;
    };
    // The settings are held as texts. A zoom of "0" writes no scale, and an orientation of "2"
    // means landscape while any other non-empty value means portrait.
    const std::string orientation = setup("ORIENTATION"), paper = setup("PAPERSIZE"), zoom = setup("ZOOM");
    if (!orientation.empty() || !paper.empty() || !zoom.empty()) {
        out += "<pageSetup";
        if (!paper.empty()) out += " paperSize=\"" + xmlEscape(paper) + "\"";
        if (!zoom.empty() && zoom != "0") out += " scale=\"" + xmlEscape(zoom) + "\"";
        if (!orientation.empty()) out += std::string(" orientation=\"") + (orientation == "2" ? "landscape" : "portrait") + "\"";
        out += "/>";
    }
    // The sheet's pictures, then the shapes its comments are shown in.
    if (!ids.drawing.empty()) out += "<drawing r:id=\"" + ids.drawing + "\"/>";
    // The schema places this after the drawing element, so the two must not change places.
    if (!ids.legacyDrawing.empty()) out += "<legacyDrawing r:id=\"" + ids.legacyDrawing + "\"/>";
    return out + "</worksheet>";
}

// The drawing part of a sheet's pictures, each anchored by its top-left corner on its cell
// with its own size (EMU: 9525 a pixel), its picture the drawing's relationship rId<n>.
std::string drawingXml(const Sheet& sheet) {
    // Being a long long, the factor makes the products below at least 64 bits wide. A picture 100
    // pixels wide comes to 952500.
    constexpr long long kEmuPerPixel = 9525;
    std::string out = std::string(kXmlHead) +
                      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    for (size_t i = 0; i < sheet.pictures.size(); ++i) {
        // Anchors count rows and columns from 0 and the sheet from 1, hence the subtraction: a
        // picture at row 3, column 2 is anchored at row 2, column 1. Its rId is its place in the
        // list plus one, the same number addDrawing gives the matching relationship.
        const SheetPicture& p = sheet.pictures[i];
        const std::string n = std::to_string(i + 1);
        // The size is needed twice, in the anchor and in the shape's own transform, and both use
        // this one text so that they agree.
        const std::string ext = "cx=\"" + std::to_string(p.width * kEmuPerPixel) + "\" cy=\"" + std::to_string(p.height * kEmuPerPixel) + "\"";
        out += "<xdr:oneCellAnchor><xdr:from><xdr:col>" + std::to_string(p.col - 1) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
               std::to_string(p.row - 1) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext " + ext +
               "/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(i + 2) + "\" name=\"Imagen " + n +
               "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId" +
               n + "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " + ext +
               "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
    }
    return out + "</xdr:wsDr>";
}

// The id and target are inserted without escaping, so they must hold nothing that XML treats
// specially. The callers pass only generated ids and part names. The type is just the last segment
// of the relationship address.
std::string relationship(const std::string& id, const char* type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
           "\" Target=\"" + target + "\"/>";
}

std::string relationships(const std::string& items) {
    return std::string(kXmlHead) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + items +
           "</Relationships>";
}

// A sheet's drawing, its relationships to the pictures and the pictures; `media` counts the
// pictures of the whole book.
void addDrawing(const Sheet& sheet, const std::string& n, int& media, std::vector<std::pair<std::string, std::string>>& parts,
                std::string& types) {
    std::string pictureRels;
    for (size_t i = 0; i < sheet.pictures.size(); ++i) {
        // The counter is shared by the whole book, because all images lie in one folder, while the
        // rIds start again with each drawing. If the first sheet has two pictures, the second
        // sheet's first is image3.png, yet still rId1.
        const std::string image = "image" + std::to_string(++media) + ".png";
        parts.emplace_back("xl/media/" + image, sheet.pictures[i].png);
        pictureRels += relationship("rId" + std::to_string(i + 1), "image", "../media/" + image);
    }
    parts.emplace_back("xl/drawings/drawing" + n + ".xml", drawingXml(sheet));
    parts.emplace_back("xl/drawings/_rels/drawing" + n + ".xml.rels", relationships(pictureRels));
    // Only the drawing needs an override; the images are covered by the default for the png
    // extension.
    types += "<Override PartName=\"/xl/drawings/drawing" + n + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>";
}

// The comments part of a sheet: its authors once each, then each comment at its cell.
std::string commentsXml(const Sheet& sheet) {
    // Authors are found while walking the cells but must precede the comments in the part, so the
    // comments are collected apart and joined on at the end.
    std::vector<std::string> authors;
    std::string list;
    for (const auto& [at, cell] : sheet.cells()) {
        if (cell.comment.empty()) continue;
        auto author = std::find(authors.begin(), authors.end(), cell.commentAuthor);
        // insert returns an iterator to the new element, which is needed because growing the
        // vector can invalidate the old one. Its distance from the start is the author's id:
        // authors X, Y, X give 0, 1, 0.
        if (author == authors.end()) author = authors.insert(authors.end(), cell.commentAuthor);
        list += "<comment ref=\"" + cellAddress(at.first, at.second) + "\" authorId=\"" + std::to_string(author - authors.begin()) +
                "\"><text><t xml:space=\"preserve\">" + xmlEscape(cell.comment) + "</t></text></comment>";
    }
    std::string out = std::string(kXmlHead) + "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors>";
    for (const std::string& a : authors) out += "<author>" + xmlEscape(a) + "</author>";
    return out + "</authors><commentList>" + list + "</commentList></comments>";
}

// The legacy drawing that shows a sheet's comments: one hidden note shape beside each
// commented cell, in the shape ids block of the sheet's number.
std::string commentShapesXml(const Sheet& sheet, int sheetNumber) {
    // The note shape type is defined once and each shape refers to it by id. The idmap entry
    // claims this sheet's block of shape ids, which must match the numbers worked out below.
    std::string out =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"" +
        std::to_string(sheetNumber) +
        "\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/>"
        "</v:shapetype>";
    int shape = 0;
    for (const auto& [at, cell] : sheet.cells()) {
        if (cell.comment.empty()) continue;
        const int row = at.first - 1, col = at.second - 1;   // counted from 0
        // The note begins one row above its cell, except on the first row, where there is nothing
        // above and it is held at 0.
        const int top = std::max(row - 1, 0);
        ++shape;
        // Ids start after the sheet number times 1024, so the first note on sheet 2 is 2049. The
        // anchor lists column, offset, row and offset for the top left corner, then the same for
        // the bottom right. For cell C5, row is 4, col is 2 and top is 3, so the box runs from
        // column 3, row 3 to column 5, row 7. The Row and Column elements tie the shape to its
        // cell.
        out += "<v:shape id=\"_x0000_s" + std::to_string(sheetNumber * 1024 + shape) +
               "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;"
               "height:59.25pt;z-index:" + std::to_string(shape) +
               ";visibility:hidden\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
               "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/><v:textbox "
               "style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></v:textbox><x:ClientData ObjectType=\"Note\">"
               "<x:MoveWithCells/><x:SizeWithCells/><x:Anchor>" + std::to_string(col + 1) + ", 15, " + std::to_string(top) + ", 2, " +
               std::to_string(col + 3) + ", 15, " + std::to_string(top + 4) + ", 16</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" +
               std::to_string(row) + "</x:Row><x:Column>" + std::to_string(col) + "</x:Column></x:ClientData></v:shape>";
    }
    return out + "</xml>";
}

// Uses the same test as commentsXml and commentShapesXml, so those parts are made only when they
// will hold at least one comment.
bool hasComments(const Sheet& sheet) {
    return std::any_of(sheet.cells().begin(), sheet.cells().end(), [](const auto& c) { return !c.second.comment.empty(); });
}

// The Types element is left open on purpose: packageParts adds an override for each sheet, drawing
// and comments part, then closes it. An override outranks the default for the xml extension.
const char kContentTypesHead[] =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";

// The entry point of the package: a reader starts here to find the workbook part. The XML
// declaration is put in front by packageParts.
const char kRootRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The parts of the package, by entry name.
std::vector<std::pair<std::string, std::string>> packageParts(const Workbook& book) {
    // One style table and one string table serve all the sheets, since the book has a single part
    // for each.
    StyleTable styles;
    SharedStrings strings;
    std::vector<std::pair<std::string, std::string>> parts;
    std::string types = std::string(kXmlHead) + kContentTypesHead;
    std::string sheetsXml, rels, names;
    int media = 0;
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const Sheet& sheet = *book.sheets[i];
        // The sheet's relationships: its pictures' drawing, its comments and their shapes.
        SheetRelIds ids;
        std::string sheetRels;
        // Relationship ids are local to the sheet and handed out as needed. With pictures and
        // comments the drawing is rId1, the comments rId2 and their shapes rId3; with comments
        // alone they are rId1 and rId2.
        int nextRel = 0;
        if (!sheet.pictures.empty()) {
            addDrawing(sheet, n, media, parts, types);
            ids.drawing = "rId" + std::to_string(++nextRel);
            sheetRels += relationship(ids.drawing, "drawing", "../drawings/drawing" + n + ".xml");
        }
        if (hasComments(sheet)) {
            parts.emplace_back("xl/comments" + n + ".xml", commentsXml(sheet));
            parts.emplace_back("xl/drawings/vmlDrawing" + n + ".vml", commentShapesXml(sheet, static_cast<int>(i) + 1));
            // This id is not kept in ids: no element of the sheet refers to the comments part,
            // which readers find by its relationship type.
            sheetRels += relationship("rId" + std::to_string(++nextRel), "comments", "../comments" + n + ".xml");
            ids.legacyDrawing = "rId" + std::to_string(++nextRel);
            sheetRels += relationship(ids.legacyDrawing, "vmlDrawing", "../drawings/vmlDrawing" + n + ".vml");
            types += "<Override PartName=\"/xl/comments" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml\"/>";
        }
        // A sheet without pictures or comments gets no relationships part.
        if (!sheetRels.empty()) parts.emplace_back("xl/worksheets/_rels/sheet" + n + ".xml.rels", relationships(sheetRels));
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                           sheetXml(sheet, static_cast<int>(i) == book.activeSheet, ids, styles, strings));
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // The sheet's number, counted from 1, serves as sheet id, relationship id and file name
        // alike, so these agree with the relationship added next.
        sheetsXml += "<sheet name=\"" + xmlEscape(sheet.name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        // The print area becomes a defined name bound to its sheet by localSheetId, which counts
        // from 0, unlike sheetId: the second sheet has 1. An area that parseRange rejects is left
        // out and the save goes on.
        if (auto area = sheet.pageSetup.find("PRINTAREA"); area != sheet.pageSetup.end() && !area->second.empty()) {
            Rect r;
            if (parseRange(area->second, r))
                names += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + std::to_string(i) + "\">'" +
                         xmlEscape(sheet.name) + "'!" + xmlEscape(absoluteAddress(r)) + "</definedName>";
        }
    }
    // Styles and shared strings take the ids after the last sheet, so they cannot collide: with
    // three sheets they are rId4 and rId5.
    const std::string nextId = std::to_string(book.sheets.size() + 1);
    rels += "<Relationship Id=\"rId" + nextId +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    rels += "<Relationship Id=\"rId" + std::to_string(book.sheets.size() + 2) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    // Written after the loop, which has gathered the sheet list and the defined names. The
    // schema's order holds here too: protection, views, sheets, names.
    parts.emplace_back("xl/workbook.xml",
                       std::string(kXmlHead) +
                           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                           (book.protectedStructure ? "<workbookProtection lockStructure=\"1\"/>" : "") +
                           "<bookViews><workbookView activeTab=\"" + std::to_string(book.activeSheet) +
                           "\"/></bookViews><sheets>" + sheetsXml + "</sheets>" +
                           (names.empty() ? "" : "<definedNames>" + names + "</definedNames>") + "</workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels",
                       std::string(kXmlHead) +
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                           "</Relationships>");
    // The two tables are complete only now that all the sheets have been through sheetXml. Written
    // earlier, they would lack entries that cells refer to by index.
    parts.emplace_back("xl/styles.xml", styles.xml());
    parts.emplace_back("xl/sharedStrings.xml", strings.xml());
    parts.emplace_back("_rels/.rels", std::string(kXmlHead) + kRootRels);
    // Goes last because each step above may still have added a type.
    parts.emplace_back("[Content_Types].xml", types + "</Types>");
    return parts;
}

}  // namespace

// Until the final rename, only the work folder and the temporary archive are written, so a save
// that fails earlier does not touch a file already at the path. On failure it returns false with a
// message in error.
bool saveXlsx(const Workbook& book, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    // The parts wait in a folder beside the file; the archive is built under a temporary name.
    const std::string work = path + ".partes";
    const std::string archive = path + ".nuevo";
    // Passing an error code keeps the removals and the folder creation from throwing. The
    // removals' results are ignored, as there is often nothing to remove.
    std::error_code ec;
    const fs::path workNative(rt::paths::resolve(work));
    // Clears what an interrupted save may have left, so that old parts do not mix with the new
    // ones.
    fs::remove_all(workNative, ec);
    fs::remove(fs::path(rt::paths::resolve(archive)), ec);
    // create_directories returns false when the folder already exists, so the second test accepts
    // that case.
    bool ok = fs::create_directories(workNative, ec) || fs::is_directory(workNative);
    if (!ok) error = "No se puede crear la carpeta de trabajo " + work;
    rt::zip::Writer zip;
    if (ok) {
        const rt::zip::Error e = zip.open(archive);
        if (e.failed()) {
            error = e.description + ": " + archive;
            ok = false;
        }
    }
    int n = 0;
    // The parts are built only if the archive could be opened; otherwise the loop runs over an
    // empty list.
    for (const auto& [entry, bytes] : ok ? packageParts(book) : std::vector<std::pair<std::string, std::string>>{}) {
        // Part files are simply numbered, since entry names hold slashes and would need
        // subfolders. The real name is passed to the archive as the entry.
        const std::string file = work + "\\parte" + std::to_string(++n);
        // Binary mode keeps the run-time from translating line ends, which would corrupt the PNG
        // data.
        std::ofstream out(rt::paths::resolve(file), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing comes before the test because a failed flush may show only then, and because the
        // zip writer needs the complete file.
        out.close();
        // A failed write is turned into the same kind of error as a failed add, so one branch
        // handles both.
        const rt::zip::Error e = out ? zip.add(file, entry) : rt::zip::Error{1, 0, "No se puede escribir", file};
        if (e.failed()) {
            error = e.description + ": " + entry;
            ok = false;
            break;
        }
    }
    // After a good run, a failure to close counts as a failed save, since the archive may be
    // incomplete.
    if (ok) {
        const rt::zip::Error e = zip.close();
        if (e.failed()) {
            error = e.description;
            ok = false;
        }
    } else {
        // The result is ignored here so that the first error, already in the message, is not
        // overwritten.
        zip.close();
    }
    // The part files are removed whether the save worked or not, and only once the archive is
    // closed.
    fs::remove_all(workNative, ec);
    if (ok) ok = renameInto(archive, path, error);
    // Also covers a failed rename, so no half-finished archive stays beside the workbook.
    if (!ok) fs::remove(fs::path(rt::paths::resolve(archive)), ec);
    return ok;
}

}  // namespace office
