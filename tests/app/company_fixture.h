// Tests on a company's tables: a program folder with its templates (the test's folder) and a
// company folder EMP1 in it, the application's error handler installed.
#pragma once

#include "app/shell/companytables.h"
#include "app/shell/publics.h"
#include "app/shell/startup.h"
#include "tests/app/app_fixture.h"

namespace apptest {

class CompanyTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        call("ERRORSYS");
        app::declareAccessBookkeeping();
        ASSERT_TRUE(app::writeTemplates(""));
        std::filesystem::create_directories(folder() / "EMP1");
        app::setPublic("G_CAMINO", text("EMP1\\"));
    }
    void TearDown() override {
        call("DBCLOSEALL");
        AppTest::TearDown();
    }
    // The structure and row count of a table, read through a shared open.
    rt::Value structureOf(const std::string& file) {
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(file), text("X"), rt::Value::logical(true)});
        rt::Value s = call("DBSTRUCT");
        call("DBCLOSEAREA");
        return s;
    }
    int64_t rowsOf(const std::string& file) {
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(file), text("X"), rt::Value::logical(true)});
        int64_t n = call("RECCOUNT").asInt64();
        call("DBCLOSEAREA");
        return n;
    }
};

}  // namespace apptest
