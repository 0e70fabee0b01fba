// The extended browse's report grouped by zone with the salaries totalled, printed on the PDF
// printer: the PDF is named after the report's title, and beside it the test leaves the texts
// its pages must show in order (each zone's heading and subtotal, then the grand total), the
// sums read straight from the table by another area. pdf_readback.py reads the PDF back with
// pdftotext and checks them.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/lib/codepage.h"
#include "runtime/lib/uitext.h"
#include "source/winapi/printing.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/pdffolder.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_reportpdf_test {

using namespace wbrowsetest;

constexpr const char* kTitle = "Sueldos por zona";

struct Person {
    const char* zone;
    const char* name;
    double salary;
};
// In zone order, as the report groups consecutive rows.
const Person kPeople[] = {
    {rt::uiText<u8"Montaña">, rt::uiText<u8"Ana Peña">, 1250.50},
    {rt::uiText<u8"Montaña">, "Luis Ruiz", 980.25},
    {"Norte", rt::uiText<u8"Eva Muñoz">, 1500.00},
    {"Norte", rt::uiText<u8"Juan Pérez">, 1320.75},
    {"Norte", rt::uiText<u8"Rosa Díaz">, 1100.10},
    {"Sur", rt::uiText<u8"Íñigo Sanz">, 2000.00},
};

// ZONAS (ZONA C10, NOMBRE C20, SUELDO N10.2) made afresh and open as XREP, and as XLEE for reading.
void makeTable() {
    call("DBCLOSEALL");
    const std::filesystem::path dir = std::filesystem::current_path() / "xbrwreport";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dbf = (dir / "zonas.dbf").string();
    auto field = [](const char* n, const char* t, int len, int dec) { return Value::array({text(n), text(t), num(len), num(dec)}); };
    call("DBCREATE", {text(dbf), Value::array({field("ZONA", "C", 10, 0), field("NOMBRE", "C", 20, 0), field("SUELDO", "N", 10, 2)})});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("XLEE"), yes(true), yes(false)});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("XREP"), yes(true), yes(false)});
    for (const Person& p : kPeople) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(p.zone)});
        call("FIELDPUT", {num(2), text(p.name)});
        call("FIELDPUT", {num(3), Value::number(p.salary, 2)});
    }
    call("DBCOMMIT");
    call("DBGOTOP");
}

// Each zone's salaries and the grand total, as another area reads the table.
std::vector<std::pair<std::string, double>> sumsReadDirectly(double& grand) {
    std::vector<std::pair<std::string, double>> sums;
    grand = 0;
    call("DBSELECTAREA", {text("XLEE")});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        const std::string zone = trim(call("FIELDGET", {num(1)}).str());
        const double salary = call("FIELDGET", {num(3)}).asDouble();
        if (sums.empty() || sums.back().first != zone) sums.push_back({zone, 0});
        sums.back().second += salary;
        grand += salary;
    }
    call("DBSELECTAREA", {text("XREP")});
    return sums;
}

TEST(XBrowseReportPdf, GroupsSubtotalsAndTheGrandTotalReachThePdf) {
    guitest::PdfFolder pdfs;
    const std::filesystem::path pdf = pdfs.fresh(kTitle);
    makeTable();
    Value window = picturetest::newShownWindow("Informe");
    Value brw = send(call("TXBROWSE"), "New", {window});
    call("XBRWSETDATASOURCE", {brw, text("XREP"), yes(), yes(false), Value::array({text("ZONA"), text("NOMBRE"), text("SUELDO")})});
    Value salary = send(brw, "aCols").arr()->items[2];
    send(salary, "_nFooterType", {num(1)});
    send(brw, "CreateFromCode");
    ownerdrawn::pump();

    ASSERT_TRUE(win::printing::usePrinter(win::printing::kPdfPrinter));
    const Value printed = send(brw, "Report", {text(kTitle), yes(false), yes(), Value(), num(1)});
    win::printing::reset();
    send(window, "End");
    EXPECT_TRUE(printed.asLogical());
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    EXPECT_TRUE(guitest::PdfFolder::isPdf(pdf));

    // The texts the pages must show, in order, beside the PDF (UTF-8, one a line).
    double grand = 0;
    const auto sums = sumsReadDirectly(grand);
    ASSERT_EQ(sums.size(), 3u);
    const Value picture = send(salary, "cEditPicture");
    auto shown = [&](double v) { return trim(call("ALLTRIM", {call("TRANSFORM", {Value::number(v, 2), picture})}).str()); };
    std::ofstream expected(std::filesystem::path(pdf).replace_extension(".expected"), std::ios::binary);
    for (const auto& [zone, sum] : sums)
        expected << rt::codepage::ansiToUtf8("ZONA " + zone) << "\n" << shown(sum) << "\n";
    expected << shown(grand) << "\n";
    call("DBCLOSEALL");
}

}  // namespace xbrowse_reportpdf_test
