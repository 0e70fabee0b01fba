// The demo's "Informes" menu run as the operator does: the employee list's head script asks its
// parameters in the report dialog and its body prints the rows left; the bank file's dialog
// writes the file through the demo's line layout.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
#include "source/winapi/screencapture.h"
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

    // The posted period's rows of the history: per employee, per A or D concept, its amount.
    using Posted = std::map<std::string, std::map<std::string, double>>;
    Posted postedEarningsAndDeductions() {
        Posted posted;
        demoCall("DBUSEAREA", {Value::logical(true), Value(), Value::string("DEMO1\\NMHISTRA.DBF"), Value::string("H"),
                               Value::logical(true)});
        for (demoCall("DBGOTOP"); !demoCall("EOF").asLogical(); demoCall("DBSKIP")) {
            auto field = [](const char* name) { return demoCall("FIELDGET", {demoCall("FIELDPOS", {Value::string(name)})}); };
            std::string code = field("CODCON").str(), employee = field("CODTRA").str();
            employee.erase(employee.find_last_not_of(' ') + 1);
            if (code.empty() || (code[0] != 'A' && code[0] != 'D')) continue;
            posted[employee][code.substr(0, 3)] += field("IMPORTE").asDouble();
        }
        demoCall("DBCLOSEALL");
        return posted;
    }
    // Runs a report's head through INFORM1: the parameter dialog answered with the output
    // chosen (110 the printer, 109 the preview) and "&Imprimir"; with the preview, its first
    // page is kept as a screenshot from the screen and the preview closed.
    void runReport(const std::string& head, const std::string& title, const std::string& document, bool preview,
                   const std::string& shotName = {}) {
        const std::string dialogTitle = std::string(rt::uiText<u8"Interface Preimpresión  :  ">) + title;
        const int output = preview ? 109 : 110;
        HWND dlg = nullptr, wnd = nullptr;
        win::ScreenImage shot;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", dialogTitle)) != nullptr; })
            .then([&] { clickButton(GetDlgItem(dlg, output)); })
            .waitUntil([&] { return IsDlgButtonChecked(dlg, output) == BST_CHECKED; })
            .then([&] { clickButton(GetDlgItem(dlg, 413)); });
        HWND printers = nullptr;
        if (!preview)   // the printer asked first; the one it shows is the file printer
            script.waitUntil([&] { return (printers = findWindow(L"#32770", "Imprimir")) != nullptr; })
                .then([&] { clickButton(GetDlgItem(printers, IDOK)); });
        if (preview)
            script.waitUntil([&] { return (wnd = findWindow(L"TWINDOW", "")) != nullptr && previewShown(document); })
                // The page as the display shows it, read until it shows more than the background;
                // the image checked is the one saved, once.
                .waitUntil([&] {
                    wnd = previewOf(document);
                    shot = guitest::shownImage(wnd);
                    return (shotColours_ = shot.distinctColours()) > 2;
                })
                .then([&] {
                    const fs::path out = previousFolder_ / "screenshots";
                    fs::create_directories(out);
                    win::savePng(shot, (out / shotName).string());
                    PostMessageW(wnd, WM_CLOSE, 0, 0);
                })
                .waitUntil([&] { return !previewShown(document); });
        script.run(
            [&] {
                demoCall("INFORM1", {Value::string(head)});
                // A preview that lives on the program's loop: the loop runs until it closes.
                MSG m;
                while (previewShown(document) && GetMessageW(&m, nullptr, 0, 0) > 0) {
                    TranslateMessage(&m);
                    DispatchMessageW(&m);
                }
            });
        EXPECT_FALSE(script.timedOut()) << head;
    }
    static HWND previewOf(const std::string& document) {
        HWND found = nullptr;
        std::pair<const std::string*, HWND*> wanted(&document, &found);
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM p) -> BOOL {
                auto* want = reinterpret_cast<std::pair<const std::string*, HWND*>*>(p);
                char title[256]{};
                GetWindowTextA(h, title, sizeof title);
                if (IsWindowVisible(h) && std::string(title).find(*want->first) != std::string::npos &&
                    classOf(h) == L"TWINDOW") {
                    *want->second = h;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&wanted));
        return found;
    }
    static bool previewShown(const std::string& document) { return previewOf(document) != nullptr; }
    int shotColours_ = 0;
};

// The printed lines of the pages (texts joined by '|'), split at the employee codes and at
// the totals: the numbers of a text, commas dropped.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    std::string clean;
    for (char c : text)
        if (c != ',') clean += c;
    std::istringstream in(clean);
    for (std::string word; in >> word;) {
        char* end = nullptr;
        double d = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0' && word.find('.') != std::string::npos) out.push_back(d);
    }
    return out;
}

std::vector<std::string> textsOf(const std::vector<std::string>& pages) {
    std::vector<std::string> texts;
    for (const std::string& page : pages) {
        std::string item;
        for (char c : page) {
            if (c == '|') {
                texts.push_back(item);
                item.clear();
            } else {
                item += c;
            }
        }
    }
    return texts;
}

TEST_F(DemoReports, TheRegisterShowsEachPostedEmployeesNetAndTheCompanyTotals) {
    // The register's page files are named after its document, "Registro de Nómina"; where the
    // file system cannot hold an accented name (wine under a C locale, as ctest runs it) they
    // are named in plain letters: printed either way, never lost in silence.
    postFirstFortnight();
    const Posted posted = postedEarningsAndDeductions();
    ASSERT_FALSE(posted.empty());
    const std::string document = rt::uiText<u8"Registro de Nómina">;
    runReport(app::demo::kPayrollRegisterHead, document, document, false);
    const std::vector<std::string> texts = textsOf(printedPages(document));
    ASSERT_FALSE(texts.empty()) << "nothing printed";
    // The texts of a line in order: the code, the name, then the three amounts.
    std::map<std::string, std::vector<double>> lines;
    std::vector<double> totals;
    bool header = false;
    auto amountsAfter = [&](size_t i) {
        std::vector<double> out;
        for (size_t k = i + 2; k < i + 5 && k < texts.size(); ++k) {
            std::vector<double> n = numbersIn(texts[k]);
            if (n.size() == 1) out.push_back(n[0]);
        }
        return out;
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        if (t.rfind("E0", 0) == 0 && t.size() == 7) lines[t] = amountsAfter(i);
        if (t == "TOTALES DE LA EMPRESA") totals = amountsAfter(i);
        if (t.find("Periodo del ") != std::string::npos) header = true;
    }
    EXPECT_TRUE(header);
    EXPECT_EQ(lines.size(), posted.size());
    double earnings = 0, deductions = 0;
    for (const auto& [employee, concepts] : posted) {
        double a = 0, d = 0;
        for (const auto& [code, amount] : concepts) (code[0] == 'A' ? a : d) += amount;
        earnings += a;
        deductions += d;
        ASSERT_EQ(lines[employee].size(), 3u) << employee;
        EXPECT_NEAR(lines[employee][0], a, 0.005) << employee;
        EXPECT_NEAR(lines[employee][1], -d, 0.005) << employee;
        EXPECT_NEAR(lines[employee][2], a + d, 0.005) << employee << ": the net is the sum of the posted rows";
    }
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_NEAR(totals[0], earnings, 0.005);
    EXPECT_NEAR(totals[1], -deductions, 0.005);
    EXPECT_NEAR(totals[2], earnings + deductions, 0.005);
    bool company = false, page = false;
    for (const std::string& t : texts) {
        company = company || t.find(rt::uiText<u8"Empresa de Demostración 1">) != std::string::npos;
        page = page || t.find(rt::uiText<u8"Página:   1">) != std::string::npos;
    }
    EXPECT_TRUE(company);
    EXPECT_TRUE(page);
}

TEST_F(DemoReports, EachPayslipListsTheEmployeesPostedConceptsAndTheNet) {
    postFirstFortnight();
    const Posted posted = postedEarningsAndDeductions();
    const std::string document = "Comprobantes de Pago";
    runReport(app::demo::kPayslipsHead, document, document, false);
    const std::vector<std::string> texts = textsOf(printedPages(document));
    ASSERT_FALSE(texts.empty()) << "nothing printed";
    // The slips one after the other: a slip starts at its title line.
    std::map<std::string, std::map<std::string, double>> shown;
    std::map<std::string, double> nets;
    std::map<std::string, std::string> banks;
    // A concept's line: its code, its name, the quantity and the amount, one text each.
    std::string employee;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        auto numberAt = [&](size_t k) {
            std::vector<double> n = k < texts.size() ? numbersIn(texts[k]) : std::vector<double>{};
            return n.empty() ? -1e99 : n.back();
        };
        if (t.rfind("Trabajador: ", 0) == 0) employee = t.substr(12, t.find(' ', 12) - 12);
        else if (!employee.empty() && t.size() == 3 && (t[0] == 'A' || t[0] == 'D') && std::isdigit(static_cast<unsigned char>(t[1])))
            shown[employee][t] = numberAt(i + 3);
        else if (t == "NETO A PAGAR") nets[employee] = numberAt(i + 1);
        else if (t.rfind("Banco: ", 0) == 0) banks[employee] = t;
    }
    EXPECT_EQ(shown.size(), posted.size());
    for (const auto& [code, concepts] : posted) {
        double net = 0;
        for (const auto& [item, amount] : concepts) {
            net += amount;
            EXPECT_NEAR(shown[code][item], amount, 0.005) << code << " " << item;
        }
        EXPECT_EQ(shown[code].size(), concepts.size()) << code;
        EXPECT_NEAR(nets[code], net, 0.005) << code;
        EXPECT_NE(banks[code].find("Cuenta: "), std::string::npos) << code;
    }
}

TEST_F(DemoReports, BothReportsShowInThePreview) {
    postFirstFortnight();
    const std::string registerTitle = rt::uiText<u8"Registro de Nómina">;
    runReport(app::demo::kPayrollRegisterHead, registerTitle, registerTitle, true, "registro_preview.png");
    EXPECT_GT(shotColours_, 2) << "the register's preview page";
    runReport(app::demo::kPayslipsHead, "Comprobantes de Pago", "Comprobantes de Pago", true, "comprobantes_preview.png");
    EXPECT_GT(shotColours_, 2) << "the payslips' preview page";
}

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
    script.run([] { demoCall("INFORM1", {Value::string(app::demo::kEmployeeListHead)}); });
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
    script.run([] { demoCall("DLGMEDIOFN", {Value::string("BANCO DEMO"), Value::string("BANCO.TXT")}); });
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
