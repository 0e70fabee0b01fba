// The backup's windows on a demo program folder: the choice of job, and a backup to a folder
// driven by keys from the choice to the saved copy.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "app/payroll/library.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/backupform.h"
#include "runtime/lib/trim.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace backupwindow_test {

namespace fs = std::filesystem;
using namespace guitest;

// Serves both to find the choice window by its caption and as the text expected in its control
// 100.
constexpr const char* kChoiceTitle = "Sistema de Seguridad de Datos";

// Reads in binary so that no line-end translation hides a difference. A file that can't be opened
// gives an empty string, so check that it exists before comparing.
std::string bytesOf(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Each test runs with a scratch folder as the current directory, holding a freshly made demo
// program, because paths such as "DEMO1\\" are relative to it.
class BackupWindows : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerShellFunctions();
        app::payroll::attachPayrollToCompanies();
        app::novelties::attachNoveltyTables();
        // Taken before the move to the scratch folder, since TearDown needs it to go back.
        previous_ = fs::current_path();
        folder_ = testsupport::scratchDir();
        fs::current_path(folder_);
        app::declareAccessBookkeeping();
        app::setPublic("ESTACION", rt::Value::string("Z"));
        std::string error;
        // A failure here ends SetUp and skips the test body, but TearDown still runs; previous_ is
        // already set by then.
        ASSERT_TRUE(app::demo::createProgramFolder(folder_.string(), {1, 0}, error)) << error;
        for (const char* name : {"USER", "USERTERMIN"}) app::setPublic(name, rt::Value::string("ABCDEFGH.123\\"));
        app::setPublic("G_CAMINO", rt::Value::string("DEMO1\\"));
        app::setTablePaths();
        app::ui::installScreens();
    }
    void TearDown() override {
        // Tables a test left open are closed before the directory changes, so they don't carry
        // over to the next test.
        rt::runtime().call("DBCLOSEALL");
        fs::current_path(previous_);
    }
    const fs::path& folder() const { return folder_; }

private:
    fs::path previous_, folder_;
};

TEST_F(BackupWindows, TheChoiceShowsItsTitleAndThreeButtonsAndCancelLeaves) {
    HWND dlg = nullptr;
    std::string title, backup, restore, cancel;
    RECT at{};
    bool shown = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", kChoiceTitle)) != nullptr; }).then([&] {
        // Everything is read while the dialog is open and kept in locals, because the click on 203
        // closes it and its handles stop being valid.
        shown = IsWindowVisible(GetDlgItem(dlg, 201)) && IsWindowVisible(GetDlgItem(dlg, 202)) && IsWindowVisible(GetDlgItem(dlg, 203));
        title = textOf(GetDlgItem(dlg, 100));
        backup = textOf(GetDlgItem(dlg, 201));
        restore = textOf(GetDlgItem(dlg, 202));
        cancel = textOf(GetDlgItem(dlg, 203));
        GetWindowRect(dlg, &at);
        clickButton(GetDlgItem(dlg, 203));
    });
    script.run([] { rt::runtime().call("SELEBACRES"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(title, kChoiceTitle);
    EXPECT_EQ(backup, "&Iniciar Copia");
    EXPECT_EQ(restore, "&Recuperar Copia");
    EXPECT_EQ(cancel, "&Cancelar");
    // GetWindowRect gives screen coordinates, so 230 and 75 are measured from the screen's corner,
    // not from a parent window.
    EXPECT_EQ(at.left, 230);
    EXPECT_EQ(at.top, 75);
    EXPECT_TRUE(shown);
    // A completed backup leaves DEMO1.PK1 in the program folder, as the next test shows, so its
    // absence means that cancelling started nothing.
    EXPECT_FALSE(fs::exists(folder() / "DEMO1.PK1"));
}

TEST_F(BackupWindows, ABackupToAFolderDrivenByKeysWritesTheCopy) {
    fs::create_directories(folder() / "COPIAS");
    const std::string job = "Backup Kestrune Ostrivan";
    HWND compress = nullptr, save = nullptr;
    std::string destinationShown;
    // Posts to the focused control, so each window must open with the focus on the control that
    // leads onward; otherwise the next wait is never met.
    auto enter = [] { postKey(GetFocus(), VK_RETURN); };
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", kChoiceTitle) != nullptr; })
        .then(enter)
        .waitUntil([&] { return findWindow(L"#32770", "ZIP Kestrune  -  Seleccione Empresa a Respaldar") != nullptr; })
        .then(enter)
        .waitUntil([&] { return findWindow(L"#32770", job) != nullptr; })
        .then(enter)
        .waitUntil([&] {
            compress = findWindow(L"#32770", job + "  -  Comprimiendo Archivos");
            // The window appearing is not enough: Enter has to wait until its control 400 is
            // enabled.
            return compress && IsWindowEnabled(GetDlgItem(compress, 400));
        })
        .then(enter)
        .waitUntil([&] { return (save = findWindow(L"#32770", job + "  -  Guardar Copia de Seguridad")) != nullptr; })
        .then([&] {
            HWND edit = GetDlgItem(save, 140);
            destinationShown = rt::lib::rightTrimmed(textOf(edit));
            SendMessageW(edit, EM_SETSEL, 0, -1);   // what is typed replaces the proposal
            for (char c : std::string("COPIAS")) postKey(edit, 0, static_cast<wchar_t>(c));
            postKey(edit, VK_RETURN);
        })
        .waitUntil([&] { return findWindow(L"#32770", job + "  -  Guardar Copia de Seguridad") == nullptr; });
    script.run([] { rt::runtime().call("SELEBACRES"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(destinationShown, "A:");
    // Asserted rather than expected, because bytesOf would return an empty string for a missing
    // copy and the comparison below would say little.
    ASSERT_TRUE(fs::exists(folder() / "COPIAS" / "DEMO1.PK1"));
    EXPECT_EQ(bytesOf(folder() / "COPIAS" / "DEMO1.PK1"), bytesOf(folder() / "DEMO1.PK1"));
    // The temporary file in the company's folder must be gone once the backup ends.
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / "LXBACKUP.TMP"));
}

// The restore's origin is a library edit field: what is typed over the proposal (all of it
// selected, or after it) is the origin, and Enter in the field presses "&Continuar".
TEST_F(BackupWindows, TheOriginTypedAndEnterInItsFieldContinue) {
    auto* screen = app::ui::screen<app::BackupScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* proposed;
        bool replace;
        const char* typed;
        std::string taken;
    };
    // The first case selects the whole proposal, so the typed path replaces it. The second goes to
    // the end first, so "D:\\RESPALDO" followed by "\\DEMO2.PK1" gives "D:\\RESPALDO\\DEMO2.PK1".
    const Case cases[] = {
        {"A:\\DEMO1.PK1", true, "C:\\COPIAS\\DEMO1.PK1", "C:\\COPIAS\\DEMO1.PK1"},
        {"D:\\RESPALDO", false, "\\DEMO2.PK1", "D:\\RESPALDO\\DEMO2.PK1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app::OriginForm form;
        // The same member carries the proposal in and the accepted origin out.
        form.origin = c.proposed;
        HWND dlg = nullptr;
        std::string fieldClass;
        GuiScript script;
        // Waits for the field as well as the window, since the steps below use control 140 at
        // once.
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr && GetDlgItem(dlg, 140) != nullptr; })
            .then([&] {
                HWND edit = GetDlgItem(dlg, 140);
                // Turns the window handle into the runtime object behind it, to prove that the
                // field is the library's TGET and not a bare Windows edit.
                fieldClass = rt::className(rt::runtime().call("OWNDFROMHWND", {rt::Value::handle(reinterpret_cast<uint64_t>(edit))}));
                SetFocus(edit);
                if (c.replace) SendMessageW(edit, EM_SETSEL, 0, -1);
                else postKey(edit, VK_END);
            })
            .then([&] {
                HWND edit = GetDlgItem(dlg, 140);
                // Going through unsigned char keeps a byte above 127 from being sign-extended into
                // a different wide character.
                for (const char* p = c.typed; *p; ++p) postKey(edit, 0, static_cast<wchar_t>(static_cast<unsigned char>(*p)));
                postKey(edit, VK_RETURN);
            });
        bool accepted = false;
        script.run([&] { accepted = screen->chooseOrigin(form); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(accepted);
        EXPECT_EQ(fieldClass, "TGET");
        EXPECT_EQ(form.origin, c.taken);
    }
}

}  // namespace backupwindow_test
