// The fixture of the script runner's tests: the application's fixture plus the runner's
// functions, the globals the runner reads, and helpers to write scripts and read the library.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/reports/formatlibrary.h"
#include "app/reports/reports.h"
#include "app/shell/publics.h"
#include "runtime/lib/output.h"
#include "runtime/runtime.h"
#include "tests/app/app_fixture.h"

namespace reportstest {

using apptest::call;
using apptest::num;
using apptest::text;

class ReportsTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app::reports::registerReportFunctions();
        app::setPublic("OAPEJEC", app::newBag({{"nLinEjec", num(0)}}));
        app::setPublic("_FORM", rt::Value::array({text("EXT")}));
        std::filesystem::create_directories(folder() / "PRUEBA");
    }
    void TearDown() override {
        call("DBCLOSEALL");
        rt::Settings& s = rt::runtime().settings;
        s.console = true;
        s.alternate = false;
        rt::consoleOutput().alternate.close();
        AppTest::TearDown();
    }

    void script(const std::string& name, const std::string& body) { writeFile(folder() / "PRUEBA" / name, body); }
    std::string scriptText(const std::string& name) { return readFile(folder() / "PRUEBA" / name); }
    bool scriptThere(const std::string& name) { return std::filesystem::exists(folder() / "PRUEBA" / name); }
    std::string file(const std::string& name) { return readFile(folder() / name); }

    static void run(const std::string& name) { call("EJECUTAR", {text(name)}); }
    static int64_t runningLine() { return rt::send(app::var("OAPEJEC"), "nLinEjec").asInt64(); }
    static std::string stored(const std::string& key) { return app::reports::libraryText(key).value_or("<nada>"); }
};

// Lines joined with CR LF, without one after the last.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

}  // namespace reportstest
