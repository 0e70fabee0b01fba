// The print dialogs list every printer of the layer (the system's, "Impresora en archivo" and
// the PDF printer) and the one chosen with posted keys takes the job: the printer set-up, the
// print dialog of a printer object, and the preview's print dialog each write the document as
// "<title>.pdf" in the folder the PDF printer's settings give. The PDFs are left in the folder
// NOMINA_PDF_OUT names when it is set, where pdf_readback.py reads them with poppler.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/printdialogs.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/printing.h"
#include "source/winapi/wintext.h"
#include "tests/gui/canvas.h"
#include "tests/gui/harness.h"
#include "tests/gui/pdffolder.h"
#include "tests/gui/previewcontrols.h"

namespace printdialogs_test {

namespace fs = std::filesystem;
namespace pr = win::printing;
namespace pd = win::printdialogs;
using guitest::call;
using guitest::num;
using rt::Value;
using rt::lib::text;
using guitest::PdfFolder;

// Drives dialogs that block their caller: most tests queue waits and actions in a GuiScript, then
// make the opening call inside script.run, and check the results once it returns. The steps fill
// local variables captured by reference, so these are declared before the script and outlive its
// run. The chosen printer is state of the printer layer shared by all the tests, which the fixture
// resets around each one. Printer objects are driven through send, which turns a method name into
// a selector.
Value send(const Value& obj, const char* message, std::initializer_list<Value> args = {}) {
    rt::Selector s(message);
    return s(obj, args);
}

// The texts of a combo box's items.
std::vector<std::string> comboItems(HWND combo) {
    std::vector<std::string> items;
    // A count of zero, or CB_ERR (-1), skips the loop and gives an empty list.
    const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // The length leaves out the final null, but CB_GETLBTEXT writes one: it falls on the
        // string's own terminator, so the buffer needs no extra character.
        std::wstring item(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(win::ansiFromWide(item));
    }
    return items;
}

// Keeps the layer's order. The tests compare this list with the combo's items by ==, so a missing,
// extra or reordered printer in the dialog fails them.
std::vector<std::string> printerNames() {
    std::vector<std::string> names;
    for (const pr::PrinterName& p : pr::installed()) names.push_back(p.device);
    return names;
}

// One page with accented text in the printer's default font.
void writeAccentedPage(const Value& p, const std::string& line) {
    // Only the page is closed here, the document stays open. Callers that want the PDF send End
    // afterwards; the preview test passes the object to RPREVIEW instead.
    send(p, "StartPage");
    send(p, "Say", {num(400), num(600), text(line)});
    send(p, "EndPage");
}

using guitest::preview::clickAt;
using guitest::preview::shownInOrder;

// The screenshot of a dialog, kept beside the PDFs (looked at), and its colours counted.
int keepShot(HWND dialog, const std::string& name) {
    const char* out = std::getenv("NOMINA_PDF_OUT");
    // An unset and an empty variable both lead to the temporary folder.
    const fs::path folder = out && *out ? fs::path(out) : fs::temp_directory_path();
    return guitest::saveShown(dialog, (folder / (name + ".bmp")).string());
}

// The printer picked in a dialog stays in the layer after the call, so PRINTERINIT runs before and
// after each test to keep one test's choice out of the next.
class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed even though the test that hides these printers shows them again at its end: when
        // it skips, it returns before that line.
        pr::hideOwnPrinters(false);
        call("PRINTERINIT");
    }
    void TearDown() override { call("PRINTERINIT"); }
};

TEST_F(PrintDialogs, TheSetupListsEveryPrinterAndThePdfPrinterChosenPrintsTheDocumentAsItsTitle) {
    PdfFolder folder;
    // One string serves as both the job's title and the base of the path looked for, so the PDF is
    // found only if the printer names it after the title.
    const std::string document = "Configuracion de la impresora";
    const fs::path pdf = folder.fresh(document);
    HWND dialog = nullptr, list = nullptr;
    std::vector<std::string> items;
    int colours = 0;
    guitest::GuiScript script;
    // The condition also stores the handle: it is tried until the dialog exists, and the later
    // steps use what it found.
    script.waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", pd::kSetupTitle)) != nullptr; })
        .then([&] {
            list = GetDlgItem(dialog, pd::kPrinterList);
            items = comboItems(list);
            SetFocus(list);
            // A posted key is handled later, so the next step waits for the selection to reach
            // index 1. Pressing OK sooner could accept the printer selected before. The wait after
            // it repeats the screenshot until more than 3 colours show, a sign that the dialog has
            // been painted.
            guitest::postKey(list, VK_DOWN);   // from the file printer to the PDF printer, below it
        })
        .waitUntil([&] { return SendMessageW(list, CB_GETCURSEL, 0, 0) == 1; })
        .waitUntil([&] { return (colours = keepShot(dialog, "configurar-impresora")) > 3; })
        .then([&] { guitest::clickButton(GetDlgItem(dialog, IDOK)); })
        .waitUntil([&] { return !IsWindow(dialog); });
    Value dc;
    // The set-up does not return until its dialog closes, so it has to run inside the script,
    // whose steps press OK.
    script.run([&] { dc = call("PRINTERSETUP"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(items, printerNames());
    EXPECT_EQ(items.back(), "PDFCreator");
    EXPECT_GT(colours, 3);
    EXPECT_NE(dc.asInt64(), 0);
    // The returned context is the caller's to release. The name is asked for afterwards, which
    // shows that the choice lives in the layer and not in the context.
    call("DELETEDC", {dc});
    EXPECT_EQ(call("PRNGETNAME").str(), "PDFCreator");

    // The set-up's printer is the one every job then prints on.
    Value p = win::printer::make(document, false, false);
    // The accented letters are single Windows-1252 bytes. The literal is split after F1 because
    // the next letter, a, would be read as one more hex digit.
    writeAccentedPage(p, "N\xF3mina de Jos\xE9 Pe\xF1" "a, a\xF1o 2026");
    send(p, "End");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_TRUE(PdfFolder::isPdf(pdf));
}

TEST_F(PrintDialogs, ThePrintDialogOfAPrinterObjectTakesThePdfPrinterAndItsCopies) {
    PdfFolder folder;
    const std::string document = "Impresion directa";
    const fs::path pdf = folder.fresh(document);
    HWND dialog = nullptr, list = nullptr;
    std::vector<std::string> items;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", pd::kPrintTitle)) != nullptr; })
        .then([&] {
            list = GetDlgItem(dialog, pd::kPrinterList);
            items = comboItems(list);
            // Read before any key is posted, so these two checks show the state in which the
            // dialog opens.
            EXPECT_EQ(guitest::textOf(GetDlgItem(dialog, pd::kCopies)), "1");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, pd::kSelection)));
            SetFocus(list);
            // End reaches the last entry however many printers there are. The wait that follows
            // expects index size - 1, so 1 for a list of two.
            guitest::postKey(list, VK_END);   // the last printer: the PDF printer
        })
        .waitUntil([&] { return SendMessageW(list, CB_GETCURSEL, 0, 0) == static_cast<LRESULT>(items.size()) - 1; })
        .then([&] {
            // The shot has to come before the click on OK, which closes the window.
            keepShot(dialog, "imprimir");
            guitest::clickButton(GetDlgItem(dialog, IDOK));
        })
        .waitUntil([&] { return !IsWindow(dialog); });
    Value p;
    // Here make itself opens the dialog, so p is set only once the script has closed it.
    script.run([&] { p = win::printer::make(document, true, false); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(items, printerNames());
    EXPECT_EQ(send(p, "GetModel").str(), "PDFCreator");
    writeAccentedPage(p, "Se\xF1or Mu\xF1oz: n\xF3mina pagada");
    send(p, "End");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_TRUE(PdfFolder::isPdf(pdf));
}

TEST_F(PrintDialogs, ACancelledPrintDialogGivesNoContextAndTellsNothing) {
    HWND dialog = nullptr;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", pd::kPrintTitle)) != nullptr; })
        .then([&] { guitest::clickButton(GetDlgItem(dialog, IDCANCEL)); })
        .waitUntil([&] { return !IsWindow(dialog); });
    Value dc;
    // The range test passes the same arguments and finds the page range option already ticked.
    script.run([&] { dc = call("GETPRINTDC", {Value(), Value::logical(false), Value::logical(true)}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(dc.asInt64(), 0);
    // Zero is what tells a cancel from a failure: both answer a context of 0, but a missing
    // printer leaves PDERR_NODEFAULTPRN. The printer's name must also still be the one in force
    // after the fixture's PRINTERINIT.
    EXPECT_EQ(call("COMDLGXERR").asInt64(), 0);
    EXPECT_EQ(call("PRNGETNAME").str(), "Impresora en archivo");
}

TEST_F(PrintDialogs, APageRangeChosenIsWhatThePrinterLayerReports) {
    HWND dialog = nullptr;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", pd::kPrintTitle)) != nullptr; })
        .then([&] {
            EXPECT_EQ(IsDlgButtonChecked(dialog, pd::kPageRange), BST_CHECKED);   // asked for pages
            // The fields are filled directly, without keys, so no wait is needed before OK. From
            // and to differ, so a swapped pair would show in the checks below.
            SetWindowTextW(GetDlgItem(dialog, pd::kFromPage), L"2");
            SetWindowTextW(GetDlgItem(dialog, pd::kToPage), L"3");
            SetWindowTextW(GetDlgItem(dialog, pd::kCopies), L"2");
            guitest::clickButton(GetDlgItem(dialog, IDOK));
        })
        .waitUntil([&] { return !IsWindow(dialog); });
    Value dc;
    script.run([&] { dc = call("GETPRINTDC", {Value(), Value::logical(false), Value::logical(true)}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(dc.asInt64(), 0);
    // The context goes first, as the range and the copies are asked of the layer and must outlast
    // it.
    call("DELETEDC", {dc});
    EXPECT_TRUE(call("PRNGETPAGNUMS").asLogical());
    EXPECT_FALSE(call("PRNGETSELECTION").asLogical());
    const Value pages = call("PRNGETPAGES");
    EXPECT_EQ(pages.arr()->items[0].asInt64(), 2);
    EXPECT_EQ(pages.arr()->items[1].asInt64(), 3);
    EXPECT_EQ(call("PRNGETCOPIES").asInt64(), 2);
}

TEST_F(PrintDialogs, WithoutAnyPrinterNoDialogShowsAndTheLayerSaysSo) {
    pr::hideOwnPrinters(true);
    // If printers remain after hiding the layer's own, they belong to the system and the set-up
    // would open its dialog. This test has no script to close it, so it must not go on.
    if (!pr::installed().empty()) GTEST_SKIP() << "this machine has printers of its own";
    EXPECT_EQ(call("PRINTERSETUP").asInt64(), 0);
    EXPECT_EQ(call("COMDLGXERR").asInt64(), PDERR_NODEFAULTPRN);
    pr::hideOwnPrinters(false);
}

TEST_F(PrintDialogs, ThePreviewsPrintDialogSendsThePagesToThePdfPrinterChosen) {
    PdfFolder folder;
    const std::string document = "Vista previa de la nomina";
    const fs::path pdf = folder.fresh(document);
    Value p = win::printer::make(document, false, true);
    writeAccentedPage(p, "Vista previa: \xE1" "rbol, \xF1" "and\xFA, coraz\xF3n");
    HWND wnd = nullptr, dialog = nullptr, list = nullptr;
    std::vector<std::string> items;
    std::string before;
    guitest::GuiScript script;
    // The window alone is not enough, as its buttons may not be visible yet. Waiting for eight of
    // them ensures that index 6, the seventh from the left, exists; at() would throw on a shorter
    // list.
    script.waitUntil([&] { return (wnd = guitest::findWindow(L"TWINDOW", document)) != nullptr && shownInOrder(wnd, L"TBTNBMP").size() >= 8; })
        .then([&] { clickAt(shownInOrder(wnd, L"TBTNBMP").at(6)); })   // the bar's printer button
        .waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] {
            list = GetDlgItem(dialog, 112);
            items = comboItems(list);
            // Taken before the key is posted, so it holds the printer shown when the dialog
            // opened, which is checked after the run.
            before = guitest::textOf(GetDlgItem(dialog, 101));
            SetFocus(list);
            guitest::postKey(list, VK_END);
        })
        .waitUntil([&] { return SendMessageW(list, CB_GETCURSEL, 0, 0) == static_cast<LRESULT>(items.size()) - 1; })
        .then([&] {
            keepShot(dialog, "vista-previa-imprimir");
            // Control 120 accepts the dialog. Once that is gone, the last step posts WM_CLOSE to
            // the preview's own window, so that RPREVIEW can end.
            guitest::clickButton(GetDlgItem(dialog, 120));
        })
        .waitUntil([&] { return !IsWindow(dialog); })
        .then([&] { PostMessageW(wnd, WM_CLOSE, 0, 0); });
    // The setting outlives this test, so it is turned off just for the preview and put back to
    // true, the value the settings test expects to find.
    call("SETMULTIPREVIEW", {Value::logical(false)});
    script.run([&] { call("RPREVIEW", {p}); });
    call("SETMULTIPREVIEW", {Value::logical(true)});
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(items, printerNames());
    EXPECT_EQ(before, "Impresora en archivo");
    // This test never sends End to the printer object, so the PDF has to come from printing inside
    // the preview.
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_TRUE(PdfFolder::isPdf(pdf));
}

}  // namespace printdialogs_test
