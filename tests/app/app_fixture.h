// The fixture of the application's tests: the shell's functions registered, a scripted UI
// port installed, the run-time state the tests change put back, and a folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "runtime/lib/values.h"
#include "app/shell/appstate.h"
#include "app/shell/entry.h"
#include "app/shell/scriptedport.h"
#include "app/shell/uiport.h"
#include "runtime/runtime.h"
#include "tests/support/scratch_dir.h"

namespace apptest {

// Gives each test a scratch folder as current directory and a ScriptedPort that stands in for the
// user interface. SetUp keeps the former port, folder, error block, exit code and fatal handler,
// and TearDown puts them back, so a test may change them freely. A derived fixture has to run this
// SetUp before its own steps, since those steps rely on the folder and the port.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerShellFunctions();
        app::payroll::attachPayrollToCompanies();
        app::novelties::attachNoveltyTables();
        auto p = std::make_unique<app::ui::ScriptedPort>();
        // The raw pointer is taken before the move, because ownership then passes to installPort.
        port_ = p.get();
        previousPort_ = app::ui::installPort(std::move(p));
        previousFolder_ = std::filesystem::current_path();
        folder_ = testsupport::scratchDir();
        // Test processes run side by side: each claims an instance of its own.
        app::appState().instanceName = folder_.filename().string();
        std::filesystem::current_path(folder_);
        rt::Runtime& r = rt::runtime();
        errorBlock_ = r.errorBlock;
        exitCode_ = r.exitCode;
        showFatal_ = r.showFatal;
    }
    void TearDown() override {
        rt::Runtime& r = rt::runtime();
        r.errorBlock = errorBlock_;
        r.exitCode = exitCode_;
        r.showFatal = showFatal_;
        // netErr is cleared rather than restored: SetUp keeps no copy of it.
        r.netErr = false;
        std::filesystem::current_path(previousFolder_);
        app::ui::installPort(std::move(previousPort_));
    }

    // Refers to the port made in SetUp, even while a test has another one installed.
    app::ui::ScriptedPort& port() { return *port_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Binary mode keeps line ends and NUL bytes as stored. A file that cannot be opened reads as
    // an empty string.
    static std::string readFile(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Replaces the whole content. Parent folders are not created, so callers make them first.
    static void writeFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << bytes;
    }

private:
    app::ui::ScriptedPort* port_ = nullptr;
    std::unique_ptr<app::ui::Port> previousPort_;
    std::filesystem::path previousFolder_;
    std::filesystem::path folder_;
    rt::Value errorBlock_;
    int exitCode_ = 0;
    std::function<void(const std::string&)> showFatal_;
};

using rt::lib::text;
using rt::lib::num;
using rt::lib::call;

}  // namespace apptest
