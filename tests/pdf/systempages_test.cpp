// Pages recorded by the system's own metafile calls (as the printer records them) translate
// record for record: text, rules, boxes and fills, none left for a picture.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "source/pdf/emfpage.h"
#include "source/pdf/emfpdf.h"
#include "source/winapi/gdi.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A page drawn through GDI into an enhanced metafile: bold and italic text, right-aligned text,
// a rule, a box, a filled rectangle.
void recordPage(const fs::path& file) {
    const RECT frame{0, 0, 21000, 29700};   // A4 in hundredths of a millimetre
    HDC dc = CreateEnhMetaFileW(nullptr, file.wstring().c_str(), &frame, nullptr);
    ASSERT_NE(dc, nullptr);
    {
        namespace gdi = win::gdi;
        gdi::Font bold(CreateFontW(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial"));
        gdi::Font italic(CreateFontW(-30, 0, 0, 0, FW_NORMAL, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Times New Roman"));
        gdi::Pen pen(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
        gdi::Brush grey(CreateSolidBrush(RGB(192, 192, 192)));
        gdi::Selection font(dc, bold);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 100, 100, L"Nómina Año", 10);
        font.select(italic);
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextOutW(dc, 700, 200, L"Total 1234", 10);
        gdi::Selection line(dc, pen);
        MoveToEx(dc, 100, 300, nullptr);
        LineTo(dc, 700, 300);
        Rectangle(dc, 100, 400, 300, 500);
        const RECT fill{400, 400, 600, 500};
        FillRect(dc, &fill, grey);
    }
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

TEST(PdfSystemPages, EveryRecordOfTheSystemTranslates) {
    const fs::path dir = testsupport::scratchDir();
    const fs::path page = dir / "pagina.emf";
    recordPage(page);
    std::ifstream in(page, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    pdfout::emf::Metafile mf;
    std::string error;
    ASSERT_TRUE(pdfout::emf::readMetafile(bytes, mf, error)) << error;
    const pdfout::PageDrawing d = pdfout::translatePage(mf, 841.89);
    EXPECT_EQ(d.untranslated, 0u);
    EXPECT_TRUE(d.images.empty());
    EXPECT_EQ(d.fonts.count(1), 1u);   // Helvetica-Bold
    EXPECT_EQ(d.fonts.count(6), 1u);   // Times-Italic
    EXPECT_NE(d.content.find(" TJ ET"), std::string::npos);
    EXPECT_NE(d.content.find("re f"), std::string::npos);   // the filled rectangle

    pdfout::PdfJob job;
    job.title = "Prueba";
    ASSERT_TRUE(pdfout::writeEmfPagesAsPdf({page, page}, job, dir / "prueba.pdf", error)) << error;
    std::ifstream pdf(dir / "prueba.pdf", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(pdf), std::istreambuf_iterator<char>()};
    EXPECT_NE(written.find("/Count 2"), std::string::npos);
    EXPECT_EQ(written.find("/Subtype /Image"), std::string::npos);
}

}  // namespace
#endif
