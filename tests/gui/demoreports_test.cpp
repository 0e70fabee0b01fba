// The demo's "Informes" menu run as the operator does: the employee list's head script asks its
// parameters in the report dialog and its body prints the rows left; the bank file's dialog
// writes the file through the demo's line layout.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "app/payroll/library.h"
#include "app/payroll/posting.h"
#include "app/reports/reports.h"
#include "app/shell/company.h"
#include "app/shell/publics.h"
#include "app/shell/startup.h"
#include "runtime/lib/uitext.h"
#include "source/printing/printdialogs.h"
#include "source/winapi/printing.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/pdffolder.h"
#include "tests/gui/printedpages.h"

namespace demoreports_test {

using namespace guitest;
using rt::Value;
namespace fs = std::filesystem;

class DemoReports : public DemoScreensTest {
protected:
    void SetUp() override {
        DemoScreensTest::SetUp();
        app::reports::registerReportFunctions();   // the program registers them at its start
        win::printing::hideOwnPrinters(false);
        demoCall("PRINTERINIT");
        fs::remove_all(win::printing::programFolder() / "IMPRESOS");
        app::setPublic("OAINF", app::newBag({{"cElInf", Value::string("")}, {"nElEstado", Value::integer(2)},
                                             {"lFiltEst", Value::logical(false)}}));
    }
    // The bank file needs a posted period: the demo company entered as the company pick
    // enters it, its first fortnight posted without questions as the automatic posting does.
    void postFirstFortnight() {
        // The program's dates are day first, as its start-up sets them.
        previousDateFormat_ = demoCall("SET", {Value::integer(rt::setnum::DateFormat), Value::string("dd-mm-yyyy")});
        app::payroll::attachPayrollToCompanies();
        app::payroll::registerPayrollDateFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        const Value reportBag = app::var("OAINF");
        app::declareWindowGlobals();   // OAP1, the posting's switches
        app::setPublic("OAINF", reportBag);
        app::declareWorkingGlobals();
        demoCall("DBUSEAREA", {Value::logical(true), Value(), Value::string("NMCOM.NOM"), Value::string("Control"), Value::logical(true)});
        demoCall("DBGOTO", {Value::integer(1)});
        app::activateCompany();
        demoCall("DBCLOSEALL");
        rt::send(app::var("OAP1"), "_lActuAutom", {Value::logical(true)});
        app::payroll::postPayroll();
        demoCall("DBCLOSEALL");
    }
    void TearDown() override {
        if (previousDateFormat_.isString()) demoCall("SET", {Value::integer(rt::setnum::DateFormat), previousDateFormat_});
        fs::remove_all(win::printing::programFolder() / "IMPRESOS");
        demoCall("PRINTERINIT");
        DemoScreensTest::TearDown();
    }
    Value previousDateFormat_;
};

TEST_F(DemoReports, TheEmployeeListAsksItsParametersAndPrintsEveryActiveEmployee) {
    const std::string title = std::string(rt::uiText<u8"Interface Preimpresión  :  ">) + "Listado de Trabajadores";
    HWND dlg = nullptr, printers = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(dlg, 110)); })   // to the printer
        .waitUntil([&] { return IsDlgButtonChecked(dlg, 110) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 413)); })
        .waitUntil([&] { return (printers = findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(printers, IDOK)); });   // on the printer it shows: the file printer
    script.run([] { demoCall("INFORM1", {Value::string(app::demo::kEmployeeListHead)}); });
    EXPECT_FALSE(script.timedOut());

    std::vector<std::string> pages = printedPages();
    ASSERT_EQ(pages.size(), 1u);
    for (const char* want : {"|Listado de Trabajadores|", "|Departamento|", "|Sueldo|", "|E000001|", "|E000002|"})
        EXPECT_NE(pages[0].find(want), std::string::npos) << want << " in " << pages[0];
}

// "Impresora" asks which printer; the PDF printer chosen with posted keys writes the report as
// "<title>.pdf" where the PDF printer's settings say (read back by pdf_readback.py).
TEST_F(DemoReports, TheEmployeeListOnThePdfPrinterIsWrittenAsItsTitle) {
    PdfFolder pdfs;
    const std::filesystem::path pdf = pdfs.fresh("Informes Kestrune 2013");
    const std::string title = std::string(rt::uiText<u8"Interface Preimpresión  :  ">) + "Listado de Trabajadores";
    HWND dlg = nullptr, printers = nullptr, list = nullptr;
    LRESULT count = 0;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(dlg, 110)); })   // to the printer
        .waitUntil([&] { return IsDlgButtonChecked(dlg, 110) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 413)); })
        .waitUntil([&] { return (printers = findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] {
            list = GetDlgItem(printers, win::printdialogs::kPrinterList);
            count = SendMessageW(list, CB_GETCOUNT, 0, 0);
            SetFocus(list);
            postKey(list, VK_END);   // the last printer: the PDF printer
        })
        .waitUntil([&] { return count > 0 && SendMessageW(list, CB_GETCURSEL, 0, 0) == count - 1; })
        .then([&] { clickButton(GetDlgItem(printers, IDOK)); });
    script.run([] { demoCall("INFORM1", {Value::string(app::demo::kEmployeeListHead)}); }, 30000);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(demoCall("PRNGETNAME").str(), "PDFCreator");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    EXPECT_TRUE(PdfFolder::isPdf(pdf));
    EXPECT_TRUE(printedPages().empty());   // nothing went to the file printer
}

TEST_F(DemoReports, TheBankFileHasTheCompanyHeaderAndOneLinePerDepositedEmployee) {
    postFirstFortnight();
    const std::string title = std::string(rt::uiText<u8"Generación de Diskette - ">) + "BANCO DEMO";
    HWND dlg = nullptr, done = nullptr, asked = nullptr;
    auto question = [] {
        for (HWND h = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); h; h = FindWindowExW(nullptr, h, L"#32770", nullptr))
            if (IsWindowVisible(h) && textOf(GetDlgItem(h, 102)) == "  &No  ") return h;
        return HWND{};
    };
    std::string told;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(dlg, 400)); })
        .waitUntil([&] { return (done = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) != nullptr; })
        .then([&] {
            told = messageBoxText(done);
            clickButton(GetDlgItem(done, IDOK));
        })
        .waitUntil([&] { return (asked = question()) != nullptr; })   // see or print the report? No
        .then([&] { clickButton(GetDlgItem(asked, 102)); });   // and the dialog closes
    script.run([] { demoCall("DLGMEDIOFN", {Value::string("BANCO DEMO"), Value::string("BANCO.TXT")}); }, 30000);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(told, rt::uiText<u8"Proceso finalizado con éxito">);
    EXPECT_EQ(findWindow(L"#32770", title), nullptr);

    std::ifstream file(folder_ / "DEMO1" / "BANCO.TXT", std::ios::binary);
    ASSERT_TRUE(file) << "no BANCO.TXT in the company folder";
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line.substr(0, line.find('\r')));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 3), "01N") << lines[0];
    EXPECT_NE(lines[0].find("1200301"), std::string::npos) << lines[0];
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].substr(0, 9), "02" + std::to_string(4500000 + i)) << lines[static_cast<size_t>(i)];
        EXPECT_EQ(lines[static_cast<size_t>(i)].size(), 2u + 17 + 2 + 15 + 30) << lines[static_cast<size_t>(i)];
    }
}

}  // namespace demoreports_test
