// The PDF writer over recorded pages: pages, paper, text (position, alignment, fitted width,
// faces, accents), rules, boxes, shading and pictures, read back with the poppler tools; and
// what it refuses (damaged pages, pages it cannot translate here) without leaving files behind.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>

#include "runtime/lib/codepage.h"
#include "source/pdf/emfpdf.h"
#include "source/pdf/pdfname.h"
#include "tests/pdf/emfbytes.h"
#include "tests/support/scratch_dir.h"
#ifndef _WIN32
#include "tests/support/command_output.h"
#endif

namespace {

namespace fs = std::filesystem;
using pdftest::EmfBytes;
using pdftest::evenAdvances;

constexpr double kPtPerPx = 72.0 / 600.0;   // the pages are recorded for 600 dots per inch
constexpr uint32_t kTaRight = 2, kTaCenter = 6, kTaBaseline = 24, kTransparent = 1;
constexpr int32_t kBig = -240;              // a 28.8-point font at 600 dpi

// Texts reach the writer in code page 1252, as the run-time holds them.
std::string ansi(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(rt::codepage::utf8ToAnsi(utf8, out)) << utf8;
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A report page: a centred bold title, a Times italic row, a Courier code, a right-aligned
// total, a rule, a shaded box and "Página n".
EmfBytes reportPage(int n) {
    EmfBytes e;
    e.font(1, kBig, 700, false, u"Arial").select(1).backMode(kTransparent);
    e.textAlign(kTaCenter).text(2480, 300, u"Nómina Año", evenAdvances(10, 150));
    e.font(2, kBig, 400, true, u"Times New Roman").select(2).textAlign(0);
    e.text(600, 1000, u"Pérez Juan", evenAdvances(10, 140));
    e.font(3, kBig, 400, false, u"Courier New").select(3);
    e.text(600, 1400, u"E0042", evenAdvances(5, 144));
    e.select(1).textAlign(kTaRight).text(4360, 1800, u"Total 1234", evenAdvances(10, 150));
    e.pen(4, 0, 24, 0x000000).select(4).moveTo(600, 2400).lineTo(4360, 2400);
    e.brush(5, 0, 0xC0C0C0).select(5).pen(6, 5, 0, 0).select(6).rectangle(600, 3000, 1800, 3600);
    e.select(1).textAlign(0).text(600, 6500, u"Página " + std::u16string(1, char16_t(u'0' + n)),
                                  evenAdvances(8, 150));
    return e;
}

std::vector<fs::path> savePages(const fs::path& dir, int count) {
    std::vector<fs::path> pages;
    for (int i = 1; i <= count; ++i) {
        pages.push_back(dir / ("pag-" + std::to_string(i) + ".emf"));
        reportPage(i).save(pages.back());
    }
    return pages;
}

bool write(const std::vector<fs::path>& pages, const fs::path& target, std::string& error,
           const std::string& title = "Nómina de prueba") {
    pdfout::PdfJob job;
    job.title = ansi(title);
    return pdfout::writeEmfPagesAsPdf(pages, job, target, error);
}

// Nothing but the pages and what the test expects is left in `dir`.
size_t leftovers(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() != ".emf") ++n;
    return n;
}

TEST(PdfWriter, RefusesWhatItCannotWriteAndLeavesNothing) {
    const fs::path dir = testsupport::scratchDir();
    std::string error;
    EXPECT_FALSE(write({}, dir / "vacio.pdf", error));
    EXPECT_NE(error.find("no tiene páginas"), std::string::npos) << error;

    // Damaged pages: cut short, a record running past the end, not a metafile, missing.
    const std::string good = reportPage(1).bytes();
    std::string longRecord = good;
    longRecord[108 + 4] = '\x7F';
    longRecord[108 + 6] = '\x7F';
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } damaged[] = {
        {"corto", good.substr(0, good.size() - 20), "registro final"},
        {"largo", longRecord, "dañado"},
        {"texto", std::string(200, 'x'), "dañado"},
        {"cabecera", good.substr(0, 60), "dañado"},
    };
    for (const auto& d : damaged) {
        const fs::path page = dir / (std::string(d.name) + ".emf");
        std::ofstream(page, std::ios::binary) << d.bytes;
        EXPECT_FALSE(write({page}, dir / "malo.pdf", error)) << d.name;
        EXPECT_NE(error.find(d.says), std::string::npos) << d.name << ": " << error;
    }
    EXPECT_FALSE(write({dir / "no-existe.emf"}, dir / "malo.pdf", error));
    EXPECT_NE(error.find("no se puede leer la página 1"), std::string::npos) << error;
    EXPECT_EQ(leftovers(dir), 0u);

    // Every cut of a good page is refused cleanly, never read beyond its bytes.
    const fs::path cut = dir / "cut.emf";
    for (size_t n = 0; n < good.size(); n += 7) {
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << good.substr(0, n);
        EXPECT_FALSE(write({cut}, dir / "malo.pdf", error)) << n;
    }
    EXPECT_EQ(leftovers(dir), 0u);
}

TEST(PdfWriter, NamesTheUntranslatablePageOrDrawsItAsAPicture) {
    const fs::path dir = testsupport::scratchDir();
    auto pages = savePages(dir, 2);
    EmfBytes path = reportPage(2);
    path.rec(59, {});   // a path begins: not translated
    path.save(pages[1]);
    std::string error;
    const bool ok = write(pages, dir / "doc.pdf", error);
#ifdef _WIN32
    // The system plays the page into a picture.
    ASSERT_TRUE(ok) << error;
    const std::string pdf = readFile(dir / "doc.pdf");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
#else
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("la página 2"), std::string::npos) << error;
    EXPECT_NE(error.find("tipo 59"), std::string::npos) << error;
    EXPECT_EQ(leftovers(dir), 0u);
#endif
}

TEST(PdfWriter, ReplacesItsTargetWholeAndNamesFreeFiles) {
    const fs::path dir = testsupport::scratchDir();
    const auto pages = savePages(dir, 1);
    std::ofstream(dir / "Informe.pdf") << "viejo";
    EXPECT_EQ(pdfout::freePdfPath(dir, "Informe"), dir / "Informe (2).pdf");
    std::ofstream(dir / "Informe (2).pdf") << "viejo";
    EXPECT_EQ(pdfout::freePdfPath(dir, "Informe"), dir / "Informe (3).pdf");
    // A document name never leaves the folder nor breaks the file name.
    EXPECT_EQ(pdfout::freePdfPath(dir, "..\\..\\x:y*?. "), dir / ".._.._x_y__.pdf");
    EXPECT_EQ(pdfout::freePdfPath(dir, ""), dir / "documento.pdf");
    EXPECT_EQ(pdfout::freePdfPath(dir, ansi("Nómina")), dir / fs::path(u8"Nómina.pdf"));

    std::string error;
    ASSERT_TRUE(write(pages, dir / "Informe.pdf", error)) << error;
    EXPECT_EQ(readFile(dir / "Informe.pdf").rfind("%PDF-1.4", 0), 0u);
    EXPECT_EQ(readFile(dir / "Informe (2).pdf"), "viejo");
    // The folder is missing: said, nothing written.
    EXPECT_FALSE(write(pages, dir / "falta" / "x.pdf", error));
    EXPECT_NE(error.find("no se puede crear"), std::string::npos) << error;
}

#ifndef _WIN32

// What a poppler tool prints for the PDF (its errors included), runs of blanks as one.
std::string tool(const std::string& command) {
    std::string out;
    EXPECT_TRUE(testsupport::commandOutput(command + " 2>&1", out)) << command << "\n" << out;
    return std::regex_replace(out, std::regex("  +"), " ");
}

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<Word> wordsOf(const fs::path& pdf, int page) {
    const std::string html = tool("pdftotext -enc UTF-8 -bbox -f " + std::to_string(page) + " -l " +
                                  std::to_string(page) + " '" + pdf.string() + "' -");
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

const Word* find(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// One channel of a pixel of a binary PNM picture (P5 grey or P6 colour).
struct Picture {
    int width = 0, height = 0, channels = 1;
    std::string pixels;
    int at(int x, int y, int c = 0) const {
        return static_cast<unsigned char>(pixels[(size_t(y) * width + x) * channels + c]);
    }
    // A colour pixel's channels in quarters of their range: "300" red, "333" white, ...
    std::string quarters(int x, int y) const {
        return std::to_string(at(x, y, 0) / 64) + std::to_string(at(x, y, 1) / 64) + std::to_string(at(x, y, 2) / 64);
    }
};

Picture render(const fs::path& pdf, bool colour) {
    const fs::path prefix = pdf.parent_path() / "render";
    tool(std::string("pdftoppm -r 72 -f 1 -l 1 -singlefile ") + (colour ? "" : "-gray ") + "'" + pdf.string() +
         "' '" + prefix.string() + "'");
    const std::string bytes = readFile(prefix.string() + (colour ? ".ppm" : ".pgm"));
    Picture p;
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    p.channels = magic == "P6" ? 3 : 1;
    p.pixels = bytes.substr(static_cast<size_t>(in.tellg()));
    EXPECT_EQ(p.pixels.size(), size_t(p.width) * p.height * p.channels);
    return p;
}

class PdfWriterRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::scratchDir();
        pdf = dir / "Nómina de prueba.pdf";
        std::string error;
        ASSERT_TRUE(write(savePages(dir, 3), pdf, error)) << error;
    }
    fs::path dir, pdf;
};

TEST_F(PdfWriterRead, ThreeA4PagesWithTheTitleAndNoToolErrors) {
    const std::string info = tool("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size: 595.28 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title: Nómina de prueba"), std::string::npos) << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    const std::string text = tool("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    for (const char* expected : {"Nómina Año", "Pérez Juan", "E0042", "Total 1234", "Página 3"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(leftovers(dir), 1u);   // the PDF alone: nothing beside it
}

TEST_F(PdfWriterRead, FacesByNameWeightAndSlant) {
    const std::string fonts = tool("pdffonts '" + pdf.string() + "'");
    for (const char* face : {"Helvetica-Bold", "Times-Italic", "Courier "})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << "\n" << fonts;
    EXPECT_NE(fonts.find("WinAnsi"), std::string::npos) << fonts;
}

TEST_F(PdfWriterRead, TextStandsWhereItWasRecordedAlignedAndFitted) {
    const auto words = wordsOf(pdf, 2);
    // Left-aligned: starts at its reference; each glyph where the recorded advances put it.
    const Word* code = find(words, "E0042");
    ASSERT_NE(code, nullptr);
    EXPECT_NEAR(code->xMin, 600 * kPtPerPx, 0.5);
    const Word* juan = find(words, "Juan");
    ASSERT_NE(juan, nullptr);
    EXPECT_NEAR(juan->xMin, (600 + 6 * 140) * kPtPerPx, 0.5);
    // Right-aligned: ends at its reference, so it starts the recorded width before it.
    const Word* total = find(words, "Total");
    const Word* amount = find(words, "1234");
    ASSERT_NE(total, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(total->xMin, (4360 - 1500) * kPtPerPx, 0.5);
    EXPECT_NEAR(amount->xMin, (4360 - 600) * kPtPerPx, 0.5);
    // Centred, and the top of the text at its reference: its baseline the face's ascent (0.905
    // of the size) lower, where the reader puts the word's top at its own ascent (0.718) above.
    const Word* title = find(words, "Nómina");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->xMin, (2480 - 750) * kPtPerPx, 0.5);
    EXPECT_NEAR(title->yMin, 300 * kPtPerPx + (0.905 - 0.718) * 240 * kPtPerPx, 0.5);
}

TEST_F(PdfWriterRead, RulesBoxesAndShadingOnTheComputedPixels) {
    const Picture p = render(pdf, false);
    ASSERT_GE(p.width, 595);
    ASSERT_GE(p.height, 842);
    // The rule: 24 pixels (2.9 points) thick at y = 2400 (288 points), from x 72 to 523.
    EXPECT_LT(p.at(300, 288), 64);
    EXPECT_GT(p.at(300, 283), 200);
    EXPECT_GT(p.at(300, 293), 200);
    EXPECT_LT(p.at(75, 288), 64);
    EXPECT_GT(p.at(60, 288), 200);
    // The shaded box, without outline: grey 0xC0 over (72..216, 360..432), white around.
    EXPECT_NEAR(p.at(144, 396), 0xC0, 6);
    EXPECT_NEAR(p.at(73, 361), 0xC0, 6);
    EXPECT_NEAR(p.at(214, 430), 0xC0, 6);
    EXPECT_GT(p.at(70, 396), 240);
    EXPECT_GT(p.at(218, 396), 240);
    EXPECT_GT(p.at(144, 357), 240);
    EXPECT_GT(p.at(144, 435), 240);
}

// Glyphs of unequal advances, as a proportional face draws them (Arial's at 240 pixels): each
// glyph is declared as wide as it was drawn, so a reader of the text keeps every word whole
// ("TOTALES", not "TO TA LES").
TEST(PdfWriterText, WordsOfWideAndNarrowGlyphsReadWhole) {
    const fs::path dir = testsupport::scratchDir();
    const std::map<char16_t, int32_t> advance{{u'T', 147}, {u'O', 187}, {u'A', 160}, {u'L', 133}, {u'E', 160}, {u'S', 160},
                                              {u' ', 67},  {u'D', 173}, {u'M', 200}, {u'P', 160}, {u'R', 173}};
    const std::u16string line = u"TOTALES DE LA EMPRESA";
    std::vector<int32_t> dx;
    for (char16_t c : line) dx.push_back(advance.at(c));
    EmfBytes e;
    e.font(1, kBig, 700, false, u"Arial").select(1).backMode(kTransparent).textAlign(0);
    e.text(600, 1000, line, dx).text(600, 1400, u"MATERIAL", {200, 160, 147, 160, 173, 53, 160, 133});
    e.save(dir / "p.emf");
    std::string error;
    ASSERT_TRUE(write({dir / "p.emf"}, dir / "t.pdf", error)) << error;
    const std::string text = tool("pdftotext -enc UTF-8 '" + (dir / "t.pdf").string() + "' -");
    EXPECT_NE(text.find("TOTALES DE LA EMPRESA"), std::string::npos) << text;
    EXPECT_NE(text.find("MATERIAL"), std::string::npos) << text;
}

TEST(PdfWriterPicture, PicturesColoursAndBoxOutlines) {
    const fs::path dir = testsupport::scratchDir();
    // A 2x2 picture (red, green / blue, white) over 144 x 144 points at (72, 72); a red box
    // outline 36 pixels wide; blue text.
    EmfBytes e;
    e.picture(600, 600, 1200, 1200, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    e.pen(1, 0x10000, 36, 0x0000FF).select(1).brush(2, 1, 0).select(2).rectangle(2400, 600, 3600, 1800);
    e.font(3, -480, 700, false, u"Arial").select(3).backMode(kTransparent).textColour(0xFF0000);
    e.textAlign(kTaBaseline).text(600, 3000, u"IIII", evenAdvances(4, 200));
    const fs::path page = dir / "p.emf", pdf = dir / "p.pdf";
    e.save(page);
    std::string error;
    ASSERT_TRUE(write({page}, pdf, error)) << error;
    const Picture p = render(pdf, true);
    auto rgb = [&](int x, int y) { return p.quarters(x, y); };
    EXPECT_EQ(rgb(100, 100), "300");   // red
    EXPECT_EQ(rgb(180, 100), "030");   // green
    EXPECT_EQ(rgb(100, 180), "003");   // blue
    EXPECT_EQ(rgb(180, 180), "333");   // white
    // The box: its outline on the edge, its inside empty (a hollow brush).
    EXPECT_EQ(rgb(288, 144), "300");
    EXPECT_EQ(rgb(360, 72), "300");
    EXPECT_EQ(rgb(360, 144), "333");
    // The blue text: some pixel on its first stroke, just above the baseline at 360 points.
    bool blue = false;
    for (int x = 72; x < 110 && !blue; ++x) blue = rgb(x, 345) == "003";
    EXPECT_TRUE(blue);
    const std::string images = tool("pdfimages -list '" + pdf.string() + "'");
    EXPECT_NE(images.find("rgb"), std::string::npos) << images;
}

TEST(PdfWriterPicture, MappingModesSavedStatesAndClipping) {
    const fs::path dir = testsupport::scratchDir();
    // Tenths of a millimetre, y upwards: a black square over 10..30 mm; then, clipped to
    // 0..20 mm in a saved state, a red one over 0..50 mm; the state restored, a blue one over
    // 40..50 mm that no clip cuts.
    EmfBytes e;
    e.rec(17, {2}).pen(1, 5, 0, 0).select(1);
    e.brush(2, 0, 0x000000).select(2).rectangle(100, -100, 300, -300);
    e.rec(33, {}).rec(30, {0, 0, 200, -200});
    e.brush(3, 0, 0x0000FF).select(3).rectangle(0, 0, 500, -500);
    e.rec(34, {-1});
    e.brush(4, 0, 0xFF0000).select(4).rectangle(400, -400, 500, -500);
    const fs::path page = dir / "p.emf", pdf = dir / "p.pdf";
    e.save(page);
    std::string error;
    ASSERT_TRUE(write({page}, pdf, error)) << error;
    const Picture p = render(pdf, true);
    auto rgb = [&](int x, int y) { return p.quarters(x, y); };
    EXPECT_EQ(rgb(20, 20), "300");     // 7 mm: red, inside the clip
    EXPECT_EQ(rgb(42, 42), "300");     // 15 mm: red over black
    EXPECT_EQ(rgb(70, 70), "000");     // 25 mm: black, the red cut by the clip
    EXPECT_EQ(rgb(100, 100), "333");   // 35 mm: nothing
    EXPECT_EQ(rgb(128, 128), "003");   // 45 mm: blue, the clip gone with the state
}

#endif

}  // namespace
