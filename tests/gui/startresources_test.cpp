// Start-up loads the resource library as the current resource module; a missing library is
// told to the user and ends the program with exit code 1.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "tests/gui/harness.h"

namespace startresources_test {

using namespace guitest;

class StartResources : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();   // the window side loads the library
    }
    void TearDown() override {
        app::ui::installPort(std::move(previous_));
        rt::runtime().exitCode = 0;
        rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});   // as the other tests expect
    }

private:
    std::unique_ptr<app::ui::Port> previous_;
};

TEST_F(StartResources, TheResourceLibraryBecomesTheCurrentModule) {
    app::loadResourceLibrary();
    HMODULE rorer = GetModuleHandleW(L"RORER.DLL");
    ASSERT_NE(rorer, nullptr);
    EXPECT_EQ(win::toHandle<HMODULE>(rt::runtime().call("GETRESOURCES")), rorer);
    rt::runtime().call("FREERESOURCES");
    EXPECT_EQ(GetModuleHandleW(L"RORER.DLL"), nullptr);   // unloaded at exit
}

TEST_F(StartResources, AMissingLibraryIsToldAndEndsWithCodeOne) {
    std::string shown;
    bool quit = false;
    GuiScript script;
    HWND dlg = nullptr;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770")) != nullptr; }).then([&] {
        shown = textOf(GetDlgItem(dlg, 100));
        clickButton(GetDlgItem(dlg, 101));
    });
    script.run([&] {
        try {
            app::loadResourceLibrary("NOEXISTE.DLL");
        } catch (const rt::QuitSignal&) {
            quit = true;
        }
    });
    EXPECT_TRUE(quit);
    EXPECT_EQ(rt::runtime().exitCode, 1);
    EXPECT_NE(shown.find("No se pudo cargar la biblioteca de recursos NOEXISTE.DLL"), std::string::npos) << shown;
    EXPECT_EQ(rt::runtime().call("GETRESOURCES").asInt64(),
              win::handleValue(GetModuleHandleW(nullptr)).asInt64());   // no library is current
}

}  // namespace startresources_test
