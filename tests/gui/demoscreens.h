// The fixture of the application screens' window tests: a demo program folder of its own with
// its first company current (deleted rows hidden, as the program runs), the resource library,
// the window port and every screen's window side installed.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "app/payroll/library.h"
#include "app/shell/dialogs.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/runtime.h"
#include "source/bars/msgbarface.h"
#include "source/base/objdata.h"
#include "source/core/windowface.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/gui/mainbar.h"
#include "tests/support/scratch_dir.h"

namespace guitest {

// Types the characters into an edit control through the queue.
inline void typeInto(HWND edit, const std::string& chars) {
    SetFocus(edit);
    for (char c : chars) postKey(edit, 0, static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

// Types into a library edit field as a user does: the focus to it, Home, then each character
// through the queue (under a picture each overwrites the mask's next position).
inline void typeOver(HWND field, const std::string& chars) {
    SetFocus(field);
    postKey(field, VK_HOME);
    for (char c : chars) postKey(field, 0, static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

// What the program has while its screens' fields are typed in: dates as "dd-mm-yyyy" and a
// main window OWIN whose message bar says why a field refused.
class ProgramWindowBar {
public:
    // The bar's message; "" while it shows its idle text.
    std::string message() const { return main_.told(); }
    // The bar back to its idle text, so the next message is a new one.
    void clear() const { main_.clear(); }

private:
    edits::DateFormat dates_{"dd-mm-yyyy"};
    MainWindowWithBar main_;
};

// Steps that wait for the screen's "Atención....." notice, keep its text in `message` and close
// it (the steps after it run once it is gone).
inline GuiScript& readNotice(GuiScript& script, std::string& message) {
    return script.waitUntil([] { return findWindow(L"#32770", app::kAttention) != nullptr; })
        .then([&message] {
            HWND told = findWindow(L"#32770", app::kAttention);
            message = messageBoxText(told);
            PostMessageW(told, WM_COMMAND, IDOK, 0);
        })
        .waitUntil([] { return findWindow(L"#32770", app::kAttention) == nullptr; });
}

class DemoScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        folder_ = testsupport::scratchDir();
        std::filesystem::current_path(folder_);
        demoCall("SETRESOURCES", {rt::Value::string("RORER.DLL")});
        app::registerShellFunctions();
        deleted_ = std::exchange(rt::runtime().settings.deleted, true);
        app::declareAccessBookkeeping();
        std::string error;
        ASSERT_TRUE(app::demo::createProgramFolder(folder_.string(), {1, 2}, error)) << error;
        for (auto [name, value] : {std::pair<const char*, const char*>{"G_CAMINO", "DEMO1\\"}, {"USER", "ABCDEFGH.123\\"},
                                   {"G_ID", "OP"}, {"ESTACION", "Z"}})
            app::setPublic(name, rt::Value::string(value));
        app::setTablePaths();
        previousPort_ = app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
    }
    void TearDown() override {
        demoCall("DBCLOSEALL");
        app::ui::installPort(std::move(previousPort_));
        rt::runtime().settings.deleted = deleted_;
        std::filesystem::current_path(previousFolder_);
    }
    static rt::Value demoCall(const char* fn, std::initializer_list<rt::Value> args = {}) {
        return rt::runtime().call(fn, args);
    }

    std::filesystem::path folder_, previousFolder_;
    std::unique_ptr<app::ui::Port> previousPort_;
    bool deleted_ = false;
};

// The novelty screens' fixture: the demo company paid fortnightly, its payroll date 15 January
// 2024 (the current period 1-15 January), the payroll's date functions registered.
class FortnightScreensTest : public DemoScreensTest {
protected:
    void SetUp() override {
        DemoScreensTest::SetUp();
        app::payroll::registerPayrollDateFunctions();
        app::novelties::attachNoveltyTables();
        app::setPublic("G_TIPONOM", rt::Value::string("Q"));
        app::setPublic("G_FECHA", rt::Value::string("15-01-2024"));
    }
};

}  // namespace guitest
