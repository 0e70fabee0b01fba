// The error log's window as the operator uses it: its print button makes the report
// "Registro de Errores" of the selected entry, read back from the preview's page, and the
// log's browse has the focus again.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/entry.h"
#include "app/shell/errorhandler.h"
#include "app/shell/screens.h"
#include "runtime/classes.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/windowtable.h"
#include "source/winapi/printing.h"
#include "tests/gui/harness.h"
#include "tests/gui/spooledpage.h"
#include "tests/support/scratch_dir.h"

namespace errorlog_test {

using namespace guitest;
using rt::Value;

// Runs the error log screen against entries written beforehand with writeErrorLog, and checks what
// it shows and prints. Each test queues steps on a GuiScript, then starts the screen through
// _SHOWERROR inside run; the steps find the log window, read it and press its buttons while that
// call is in progress. Results are kept in locals captured by reference and checked after run
// returns. The helpers locate the log, its browse and the preview's page file anew at each poll,
// so a step can wait for a window that does not exist yet.
class ErrorLogScreens : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerShellFunctions();
        scratch_ = std::make_unique<testsupport::ScratchFolder>();
        win::printing::hideOwnPrinters(false);
        rt::runtime().call("PRINTERINIT");
        app::ui::installScreens();
    }
    void TearDown() override {
        // Work areas are closed before the scratch folder object is released, so no table is still
        // open when it goes.
        rt::runtime().call("DBCLOSEALL");
        rt::runtime().call("PRINTERINIT");
        scratch_.reset();
    }

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
};

// The log's window: its title follows the screen's width.
HWND logWindow() {
    // The two titles differ only in the capital P: a screen 1024 wide gives "programa", one 640
    // wide "Programa".
    return findWindow(L"#32770", GetSystemMetrics(SM_CXSCREEN) < 800 ? "Registro de Errores del Programa"
                                                                      : "Registro de Errores del programa");
}

// The page file the preview shows first (its visible page control's caption), empty when none.
std::string firstPageFile(HWND preview) {
    std::string file;
    // The callback captures nothing, so the result travels through the LPARAM. It returns false
    // once a caption is stored, which ends the enumeration at the first match.
    EnumChildWindows(
        preview,
        [](HWND h, LPARAM l) -> BOOL {
            auto* found = reinterpret_cast<std::string*>(l);
            if (classOf(h) == L"TMETAFILE" && IsWindowVisible(h) && !textOf(h).empty()) *found = textOf(h);
            return found->empty();
        },
        reinterpret_cast<LPARAM>(&file));
    return file;
}

// Tells the browse by the class of the object bound to the window, not by its window class; a null
// handle is answered before the lookup.
bool isGrid(HWND h) { return h && rt::className(win::objectFromHwnd(h)) == "TSBROWSE"; }

// The log's browse, null when none.
HWND gridOf(HWND log) {
    for (HWND h = GetWindow(log, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (isGrid(h)) return h;
    return nullptr;
}

bool browseHasTheFocus(HWND log) {
    HWND focus = GetFocus();
    // The null test matters: with no focus and no browse, both handles would be null and compare
    // equal.
    return focus && focus == gridOf(log);
}

TEST_F(ErrorLogScreens, TheBrowseShowsOnlyTheDateTimeAndNameOfEachEntry) {
    ASSERT_TRUE(app::writeErrorLog("Error BASE/1003", "texto"));
    HWND log = nullptr;
    std::vector<std::string> headings;
    GuiScript script;
    script.waitUntil([&] { return (log = logWindow()) != nullptr; }).then([&] {
        const Value grid = win::objectFromHwnd(gridOf(log));
        // If the columns are not an array, headings stays empty and the comparison after the run
        // fails.
        if (const rt::ArrayData* columns = win::getData(grid, "aColumns").arr())
            for (const Value& c : columns->items) headings.push_back(win::getData(c, "cHeading").str());
        clickButton(GetDlgItem(log, 202));
    });
    script.run([] { rt::runtime().call("_SHOWERROR"); });
    EXPECT_FALSE(script.timedOut());
    // The third heading depends on the same 800 pixel limit as the window title.
    const char* name = GetSystemMetrics(SM_CXSCREEN) < 800 ? "Descripcion del error" : "Nombre del error";
    EXPECT_EQ(headings, (std::vector<std::string>{"Fecha", "Hora", name}));
}

TEST_F(ErrorLogScreens, PrintingPreviewsTheEntryInLinesOf65AndGivesTheBrowseTheFocusBack) {
    // The entry as the handler stores it, in code page 850: a line of 75 characters.
    const std::string stored = std::string(rt::oemText<u8"Aplicación:">) + "\r\n" + std::string(65, 'a') +
                               std::string(10, 'b') + "\r\nfin";
    ASSERT_TRUE(app::writeErrorLog("Error BASE/1003", stored));
    HWND log = nullptr, preview = nullptr;
    PageRecords page;
    bool focusKept = false;
    GuiScript script;
    script.waitUntil([&] { return (log = logWindow()) != nullptr; })
        .then([&] { clickButton(GetDlgItem(log, 201)); })   // "&Imprimir"
        .waitUntil([&] { return (preview = findWindow(L"TWINDOW", "Registro de Errores")) != nullptr && !firstPageFile(preview).empty(); })
        .then([&] { page = readPage(firstPageFile(preview)); })
        .waitUntil([&] { return browseHasTheFocus(log); })
        .then([&] {
            focusKept = browseHasTheFocus(log);   // a tick later, still there
            // Posted, not sent, so this step returns before the preview handles the close; the
            // next wait holds back "&Salir" until that window is gone.
            PostMessageW(preview, WM_CLOSE, 0, 0);
        })
        .waitUntil([&] { return !IsWindow(preview); })
        .then([&] { clickButton(GetDlgItem(log, 202)); });   // "&Salir"
    script.run([] { rt::runtime().call("_SHOWERROR"); });
    EXPECT_FALSE(script.timedOut()) << "steps done: " << script.stepsDone();
    EXPECT_TRUE(focusKept);
    const rt::lib::LocalNow now = rt::lib::localNow();
    // The accented texts are expected in the interface's encoding although the entry was stored in
    // code page 850, so this also checks the conversion.
    for (const std::string& want :
         {"ERROR DEL PROGRAMA " + rt::process::executablePath(), "Fecha :" + rt::dateText(now.julian),
          std::string(rt::uiText<u8"Página   1">), std::string(rt::uiText<u8"Descripción del error">),
          std::string(rt::uiText<u8"Aplicación:">), std::string(65, 'a'), std::string(10, 'b'), std::string("fin")})
        EXPECT_TRUE(page.hasText(want)) << want;
    bool timeShown = false;
    // The exact time cannot be known in advance, so a text that starts with "Hora :" is enough.
    for (const auto& written : page.texts) timeShown = timeShown || written.first.rfind("Hora :", 0) == 0;
    EXPECT_TRUE(timeShown);
}

}  // namespace errorlog_test
