// The file and folder dialogs through the helper program "rundlg32" (beside the test program):
// the answer it writes, and the dialog shown here when the helper cannot be used.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <filesystem>
#include <fstream>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "tests/gui/harness.h"

namespace helperdialogs_test {

using rt::Value;
using namespace guitest;

using rt::lib::text;
using rt::lib::call;

std::filesystem::path windowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}

struct ForeignDialog {
    HWND found = nullptr;
};

// A visible dialog window of another process (the helper's).
HWND foreignDialog() {
    ForeignDialog d;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == GetCurrentProcessId() || !IsWindowVisible(h) || classOf(h) != L"#32770") return TRUE;
            reinterpret_cast<ForeignDialog*>(lp)->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&d));
    return d.found;
}

// Ends the process that shows the window, and waits for it.
void endProcessOf(HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(p, 9);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
    }
}

// An active main window of this process, owner of the dialogs.
class HelperDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        main = rt::send(call("TWINDOW"), "New", {Value::integer(1), Value::integer(1), Value::integer(10),
                                                 Value::integer(40), text("Principal")});
        ShowWindow(win::windowOf(main), SW_SHOW);
        SetActiveWindow(win::windowOf(main));
    }
    void TearDown() override {
        // A helper this test started and left with its dialog open would answer the next test.
        for (int i = 0; i < 5; ++i)
            if (HWND left = foreignDialog()) endProcessOf(left);
        win::coreState().fileDialogHelper = "rundlg32";
        if (win::coreState().appWindow == win::windowOf(main)) win::coreState().appWindow = nullptr;
        DestroyWindow(win::windowOf(main));
        EXPECT_FALSE(std::filesystem::exists(windowsFolder() / "rundlg32.ini"));
    }
    // Runs CGETFILE32 with the steps acting on the dialog once it shows (here or in the helper).
    Value getFile(std::initializer_list<Value> args, const std::function<HWND()>& dialog,
                  const std::function<void(HWND)>& onShown) {
        Value result;
        GuiScript script;
        script.waitUntil([&] { return dialog() != nullptr; }).then([&] { onShown(dialog()); });
        script.run([&] { result = call("CGETFILE32", args); });
        return result;
    }
    Value main;
};

TEST_F(HelperDialogs, TheHelperShowsTheDialogAndAnswersTheChosenFile) {
    std::filesystem::path chosen = std::filesystem::absolute("ayuda.txt");
    std::ofstream(chosen) << "x";
    Value r = getFile({text("Texto (*.txt) | *.txt"), text("Abrir con ayuda")}, foreignDialog, [&](HWND dlg) {
        SendMessageW(GetDlgItem(dlg, cmb13), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.wstring().c_str()));
        PostMessageW(dlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    });
    EXPECT_EQ(r.str(), chosen.string());
    EXPECT_EQ(call("NGETFILTER32").asInt64(), 1);
    EXPECT_TRUE(IsWindowEnabled(win::windowOf(main)));
    std::filesystem::remove(chosen);
}

TEST_F(HelperDialogs, AKilledHelperAnswersEmptyAndLeavesTheOwnerEnabled) {
    Value r = getFile({text("informe.txt"), text("Abrir")}, foreignDialog, endProcessOf);
    EXPECT_EQ(r.str(), "");
    EXPECT_TRUE(IsWindowEnabled(win::windowOf(main)));
}

// A helper that ends without answering leaves "working" set: the answer is "", not the name
// written for it.
TEST_F(HelperDialogs, AHelperThatEndsWithoutAnsweringGivesEmptyNotThePreset) {
    win::coreState().fileDialogHelper = "cmd.exe /c exit";
    EXPECT_EQ(call("CGETFILE32", {text("informe.txt"), text("Abrir")}).str(), "");
}

TEST_F(HelperDialogs, WithoutTheHelperOrAWritableIniTheDialogShowsHere) {
    auto here = [] { return findWindow(L"#32770", "Abrir aqui"); };
    auto cancel = [](HWND dlg) { clickButton(GetDlgItem(dlg, IDCANCEL)); };
    win::coreState().fileDialogHelper = "no-existe-rundlg";
    EXPECT_EQ(getFile({text("Texto (*.txt)|*.txt"), text("Abrir aqui")}, here, cancel).str(), "");
    win::coreState().fileDialogHelper = "rundlg32";
    std::filesystem::path ini = windowsFolder() / "rundlg32.ini";
    ASSERT_TRUE(std::filesystem::create_directory(ini));   // a folder in the file's place
    EXPECT_EQ(getFile({text("Texto (*.txt)|*.txt"), text("Abrir aqui")}, here, cancel).str(), "");
    std::filesystem::remove(ini);
}

TEST_F(HelperDialogs, TheHelperShowsTheFolderDialog) {
    std::string windows = windowsFolder().string();
    Value r;
    GuiScript script;
    script.waitUntil([] { return foreignDialog() != nullptr; }).then([] {
        HWND dlg = foreignDialog();
        PostMessageW(dlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    });
    script.run([&] { r = call("CGETDIR32", {text("Carpeta"), text(windows)}); });
    EXPECT_EQ(_stricmp(r.str().c_str(), windows.c_str()), 0) << r.str();
}

}  // namespace helperdialogs_test
