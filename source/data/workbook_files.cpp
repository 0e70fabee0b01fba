// The workbook as an XHTML page (pictures carried in it as PNG) and as a PDF of text pages,
// and the helpers every writer shares (workbook_text.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/lib/codepage.h"
#include "runtime/lib/paths.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_text.h"
#include "source/pdf/pdffile.h"

namespace office {

// Turns a workbook into one XHTML or PDF string in memory and then puts that string on disk in a
// single step. saveHtml and savePdf walk the sheets cell by cell, take each cell's text from
// shown, and end in replaceFile, which writes beside the target and finishes through renameInto.
// The shared helpers keep no state between calls. Text passes through xmlEscape for the page and
// through ansiOf for the PDF, whose lines are measured and cut by bytes. Both savers report
// failure by returning false with a message in `error`.
std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // The cast matters where char is signed: the bytes of UTF-8 sequences, 0x80 and
                // up, would compare as negative and be dropped. XML 1.0 has no place for the other
                // control characters, even escaped.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
        }
    }
    return out;
}

std::string numberXml(double v) {
    // Infinity and NaN would print as words that no reader takes for a number, so 0 stands in for
    // them.
    if (!std::isfinite(v)) return "0";
    char buf[40];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 comes out as 0.3. An exponent appears only
    // from 1e15 up or below 0.0001.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A rectangle of one cell gives "$B$2" rather than "$B$2:$B$2".
std::string absoluteAddress(const Rect& r) {
    auto one = [](int row, int col) { return "$" + columnLetters(col) + "$" + std::to_string(row); };
    if (r.row1 == r.row2 && r.col1 == r.col2) return one(r.row1, r.col1);
    return one(r.row1, r.col1) + ":" + one(r.row2, r.col2);
}

// `error` is touched only on failure. The error_code form of rename keeps a file system error from
// becoming an exception.
bool renameInto(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(rt::paths::resolve(from)), std::filesystem::path(rt::paths::resolve(to)), ec);
    if (ec) error = "No se puede reemplazar el archivo " + to + " (" + ec.message() + ")";
    return !ec;
}

// The old file stays as it was until the new bytes are completely written, because only the final
// rename touches `path`.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string fresh = path + ".nuevo";
    {
        std::ofstream out(rt::paths::resolve(fresh), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk shows in the stream's state only
        // after this; the test must follow it. The file must also be closed before it is renamed.
        out.close();
        if (!out) {
            error = "No se puede escribir el archivo " + path;
            std::error_code ec;
            // A failure to remove the partial file is ignored, so the caller still gets the
            // message about the write.
            std::filesystem::remove(std::filesystem::path(rt::paths::resolve(fresh)), ec);
            return false;
        }
    }
    return renameInto(fresh, path, error);
}

std::string ansiOf(std::string_view utf8) {
    std::string out;
    // The quick way, for texts the code page holds completely; the loop below runs only when the
    // whole conversion fails.
    if (rt::codepage::utf8ToAnsi(utf8, out)) return out;
    // Character by character: what the code page lacks becomes '?'.
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence: "€" starts with 0xE2, so three bytes are
        // converted together. substr stops at the end of the text, so a sequence cut short there
        // is not read past it.
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::string one;
        out += rt::codepage::utf8ToAnsi(utf8.substr(i, n), one) ? one : std::string("?");
        i += n;
    }
    return out;
}

namespace {

// The model keeps red in the low byte and CSS wants it first, so the bytes are turned round:
// 0x336699 becomes "#996633".
std::string cssColor(long rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02lx%02lx%02lx", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return buf;
}

// A formula without a stored value shows as its own text; with a value, the value is shown under
// the cell's number format.
std::string shown(const Cell& cell) {
    if (!cell.formula.empty() && cell.value.empty()) return cell.formula;
    return displayText(cell.value, cell.style.numberFormat);
}

// Three bytes become four digits of six bits, and '=' fills the places of missing bytes. The
// single byte "M" (0x4D) gives the indices 19 and 16, so "TQ==".
std::string base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// The pictures whose corner lies on the cell, as images carried in the page.
std::string picturesAt(const Sheet& sheet, int row, int col) {
    std::string out;
    for (const SheetPicture& p : sheet.pictures)
        if (p.row == row && p.col == col)
            out += "<img src=\"data:image/png;base64," + base64(p.png) + "\" width=\"" + std::to_string(p.width) + "\" height=\"" +
                   std::to_string(p.height) + "\" alt=\"\"/>";
    return out;
}

// The cells shown: the used ones and those that carry a picture's corner.
Rect shownArea(const Sheet& sheet) {
    Rect r = sheet.used();
    // used() gives {1,1,1,1} for an empty sheet, which would wrongly pull A1 into the area. The
    // flag makes the first picture replace that rectangle: a lone picture at row 5, column 3 gives
    // just that cell.
    bool any = !sheet.empty();
    for (const SheetPicture& p : sheet.pictures) {
        r = any ? Rect{std::min(r.row1, p.row), std::min(r.col1, p.col), std::max(r.row2, p.row), std::max(r.col2, p.col)}
                : Rect{p.row, p.col, p.row, p.col};
        any = true;
    }
    return r;
}

}  // namespace

bool saveHtml(const Workbook& book, const std::string& path, std::string& error) {
    std::string out = std::string(kXmlHead) +
                      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta http-equiv=\"Content-Type\" "
                      "content=\"text/html; charset=utf-8\"/><title>" +
                      xmlEscape(book.name) + "</title></head><body>\n";
    for (const auto& sheet : book.sheets) {
        out += "<h1>" + xmlEscape(sheet->name) + "</h1>\n<table border=\"1\" cellspacing=\"0\">\n";
        const Rect used = shownArea(*sheet);
        // With neither cells nor pictures the area is still A1, so the condition keeps such a
        // sheet to a table without rows.
        for (int r = used.row1; !(sheet->empty() && sheet->pictures.empty()) && r <= used.row2; ++r) {
            out += "<tr>";
            for (int c = used.col1; c <= used.col2; ++c) {
                const Cell* cell = sheet->find(r, c);
                const std::string pictures = picturesAt(*sheet, r, c);
                if (!cell) {
                    // A picture may lie on a position that holds no cell; it still needs its own
                    // td, and an empty position needs one to keep the columns aligned.
                    out += pictures.empty() ? "<td/>" : "<td>" + pictures + "</td>";
                    continue;
                }
                std::string style;
                if (cell->style.bold) style += "font-weight:bold;";
                if (cell->style.italic) style += "font-style:italic;";
                // Colour 0 is black, the model's default, and is left to the browser. A fill is
                // optional instead, so a black background is still written.
                if (cell->style.color) style += "color:" + cssColor(cell->style.color) + ";";
                if (cell->style.fill) style += "background-color:" + cssColor(*cell->style.fill) + ";";
                if (cell->style.hAlign == kAlignRight) style += "text-align:right;";
                else if (cell->style.hAlign == kAlignCenter) style += "text-align:center;";
                // A comment shows as the cell's tip.
                const std::string title = cell->comment.empty() ? std::string() : " title=\"" + xmlEscape(cell->comment) + "\"";
                out += "<td" + title + (style.empty() ? std::string() : " style=\"" + style + "\"") + ">" + pictures +
                       xmlEscape(shown(*cell)) + "</td>";
            }
            out += "</tr>\n";
        }
        out += "</table>\n";
    }
    out += "</body></html>\n";
    return replaceFile(path, out, error);
}

namespace {

// A page of text lines as PDF drawing operators, at 9 points a character row.
struct PdfLine {
    std::vector<std::pair<double, std::string>> pieces;   // x, code page 1252 text
    // Set for the whole line as soon as one of its cells is bold.
    bool bold = false;
};

// In points: an A4 page lying on its side, with half an inch of margin.
constexpr double kPageWidth = 842, kPageHeight = 595, kMargin = 36, kLineHeight = 12, kFontSize = 9;
// An average width for a proportional font, 4.95 points; the columns are laid out from this
// estimate, not from real glyph widths.
constexpr double kCharWidth = kFontSize * 0.55;

}  // namespace

bool savePdf(const Workbook& book, const std::string& path, std::string& error) {
    std::vector<std::vector<PdfLine>> pages;
    // 595 less two margins leaves 523 points, so 43 lines of 12 fit.
    const int perPage = static_cast<int>((kPageHeight - 2 * kMargin) / kLineHeight);
    for (const auto& sheet : book.sheets) {
        if (sheet->empty()) continue;
        const Rect used = sheet->used();
        // Column widths from the longest text, at most 40 characters.
        std::vector<double> x(static_cast<size_t>(used.cols()) + 1, kMargin);
        for (int c = used.col1; c <= used.col2; ++c) {
            // At least four characters, so a narrow or empty column still takes (4 + 2) * 4.95 =
            // 29.7 points. Measuring after ansiOf counts one byte for each character.
            size_t longest = 4;
            for (int r = used.row1; r <= used.row2; ++r)
                if (const Cell* cell = sheet->find(r, c)) longest = std::max(longest, ansiOf(shown(*cell)).size());
            const size_t i = static_cast<size_t>(c - used.col1);
            // Each column's start follows from the one before, with two characters of gap; that is
            // why x has one entry more than there are columns.
            x[i + 1] = x[i] + static_cast<double>(std::min<size_t>(longest, 40) + 2) * kCharWidth;
        }
        std::vector<PdfLine> lines;
        for (int r = used.row1; r <= used.row2; ++r) {
            PdfLine line;
            for (int c = used.col1; c <= used.col2; ++c) {
                const Cell* cell = sheet->find(r, c);
                if (!cell) continue;
                line.bold = line.bold || cell->style.bold;
                std::string t = ansiOf(shown(*cell));
                if (t.size() > 40) t.resize(40);
                line.pieces.emplace_back(x[static_cast<size_t>(c - used.col1)], t);
            }
            // A row without cells is pushed too, as a blank line, so the vertical spacing of the
            // sheet is kept.
            lines.push_back(std::move(line));
        }
        // Each sheet starts on a new page: 100 lines give pages of 43, 43 and 14.
        for (size_t i = 0; i < lines.size(); i += static_cast<size_t>(perPage))
            pages.emplace_back(lines.begin() + static_cast<long>(i),
                               lines.begin() + static_cast<long>(std::min(lines.size(), i + static_cast<size_t>(perPage))));
    }
    // A book without any cells still gets one blank page, so the page tree is not empty.
    if (pages.empty()) pages.emplace_back();

    pdfout::PdfFile pdf;
    // Numbers are reserved before the contents are set because the objects name each other: a page
    // points to its parent, whose list of kids is known only after the last page.
    const int catalog = pdf.reserve(), pagesObj = pdf.reserve(), info = pdf.reserve();
    const int regular = pdf.reserve(), bold = pdf.reserve();
    pdf.set(regular, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.set(bold, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (const auto& page : pages) {
        const int pageObj = pdf.reserve(), content = pdf.reserve();
        std::string ops;
        // The PDF origin is the bottom left corner, so y falls line by line: from 550 for the
        // first baseline to 46 for the 43rd, still above the margin.
        double y = kPageHeight - kMargin - kFontSize;
        for (const PdfLine& line : page) {
            for (const auto& [x, text] : line.pieces)
                ops += "BT /" + std::string(line.bold ? "F2" : "F1") + " " + pdfout::pdfNumber(kFontSize) + " Tf " +
                       pdfout::pdfNumber(x) + " " + pdfout::pdfNumber(y) + " Td " + pdfout::pdfLiteral(text) + " Tj ET\n";
            y -= kLineHeight;
        }
        pdf.setStream(content, "", ops);
        pdf.set(pageObj, "<< /Type /Page /Parent " + std::to_string(pagesObj) + " 0 R /MediaBox [0 0 " +
                             pdfout::pdfNumber(kPageWidth) + " " + pdfout::pdfNumber(kPageHeight) + "] /Resources << /Font << /F1 " +
                             std::to_string(regular) + " 0 R /F2 " + std::to_string(bold) + " 0 R >> >> /Contents " +
                             std::to_string(content) + " 0 R >>");
        kids += std::to_string(pageObj) + " 0 R ";
    }
    pdf.set(pagesObj, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pagesObj) + " 0 R >>");
    pdf.set(info, "<< /Title " + pdfout::pdfTextString(ansiOf(book.name)) + " >>");
    return replaceFile(path, pdf.bytes(catalog, info), error);
}

}  // namespace office
