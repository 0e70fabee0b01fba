// Tests on a whole program folder: the demo generator's, copied into the test's folder, with the
// terminal ABCDEFGH.123 and the globals the shell declares at start.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "app/shell/publics.h"
#include "app/shell/startup.h"
#include "app/shell/tabledefs.h"
#include "tests/app/app_fixture.h"

namespace apptest {

class DemoFolderTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        call("ERRORSYS");
        app::declareAccessBookkeeping();
        app::setPublic("ESTACION", text("Z"));
        ASSERT_NO_FATAL_FAILURE(copyDemoFolder());
        app::setPublic("USER", text("ABCDEFGH.123\\"));
        app::setPublic("USERTERMIN", text("ABCDEFGH.123\\"));
        app::setPublic("XG_CAMINO", text(std::string(30, ' ')));
        app::setPublic("LSELEEMPRE", rt::Value::logical(false));
        app::setPublic("LERRORINIC", rt::Value::logical(false));
        app::setPublic("MEN4", text("Por favor espere ..."));
        app::setPublic("G_CAMINO", text("DEMO1\\"));
        app::setTablePaths();
    }
    void TearDown() override {
        call("DBCLOSEALL");
        // The company and terminal go: later tests start from no company.
        for (const char* name : {"G_CAMINO", "USER", "USERTERMIN", "XG_CAMINO"}) app::setPublic(name, text(""));
        app::setPublic("LSELEEMPRE", rt::Value::logical(false));
        app::setPublic("ESCOGIO_EMPRESA", rt::Value::logical(false));
        AppTest::TearDown();
    }
    static void TearDownTestSuite() { dropDemoTemplate(); }
    virtual app::demo::Options options() const { return {2, 3}; }

    // Opens a table in a new area with its index files, so that what is written reaches them
    // as every write through the program does.
    void useWithIndexes(const std::string& table, bool shared = true) {
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(table), text("W"), rt::Value::logical(shared)});
        const std::string folderPart = table.substr(0, table.find_last_of('\\') + 1);
        if (const app::tables::TableDef* def = app::tables::findTable(table.substr(folderPart.size()))) {
            std::vector<std::string> bags;
            for (const app::tables::Tag& tag : def->tags)
                if (std::find(bags.begin(), bags.end(), tag.bag) == bags.end()) bags.push_back(tag.bag);
            for (const std::string& bag : bags) call("ORDLISTADD", {text(folderPart + bag)});
        }
    }
    // Appends one row to a table, fields by name.
    void addRow(const std::string& table, std::initializer_list<std::pair<const char*, rt::Value>> fields) {
        useWithIndexes(table);
        call("DBAPPEND");
        for (const auto& [name, value] : fields) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCLOSEAREA");
    }
    // Every row of a table gone, its index files emptied too.
    void zapRows(const std::string& table) {
        useWithIndexes(table, false);
        call("__DBZAP");
        call("DBCLOSEAREA");
    }
    int64_t rowsOf(const std::string& table) {
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(table), text("R"), rt::Value::logical(true)});
        int64_t n = 0;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) ++n;
        call("DBCLOSEAREA");
        return n;
    }
    // The first row's field whose key field equals `key`; nil when none.
    rt::Value lookup(const std::string& table, const char* keyField, const std::string& key, const char* field) {
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(table), text("R"), rt::Value::logical(true)});
        rt::Value found;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            std::string k = call("FIELDGET", {call("FIELDPOS", {text(keyField)})}).str();
            k.erase(k.find_last_not_of(' ') + 1);
            if (k == key) {
                found = call("FIELDGET", {call("FIELDPOS", {text(field)})});
                break;
            }
        }
        call("DBCLOSEAREA");
        return found;
    }
    static int64_t year() { return call("YEAR", {call("DATE")}).asInt64(); }
    // A day of this year ("mmdd").
    static rt::Value day(const std::string& mmdd) { return call("STOD", {text(std::to_string(year()) + mmdd)}); }
    static std::string dayText(const std::string& ddmm) { return ddmm + "-" + std::to_string(year()); }
    bool shownMessage(const std::string& text) const {
        // The port in use: a test may have put one of its own in place of the fixture's.
        for (const app::ui::Shown& s : dynamic_cast<app::ui::ScriptedPort&>(app::ui::port()).shown())
            if (s.message == text) return true;
        return false;
    }

private:
    // Making the demo folder costs far more than copying it: it is made once per suite, beside
    // the cases' folders (named after the case that made it, so that processes running cases of
    // one suite side by side never share it), and each case writes only to its own copy.
    void copyDemoFolder() {
        const app::demo::Options wanted = options();
        if (demoTemplate_.empty() || !(templateOptions_ == wanted)) {
            dropDemoTemplate();
            const std::filesystem::path made = folder().parent_path() / (folder().filename().string() + ".demo");
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
            std::string error;
            ASSERT_TRUE(app::demo::createProgramFolder(made.string(), wanted, error)) << error;
            demoTemplate_ = made;
            templateOptions_ = wanted;
        }
        // Entry by entry: copying a folder onto one that exists fails on some run-times.
        for (const auto& entry : std::filesystem::directory_iterator(demoTemplate_)) {
            std::error_code ec;
            std::filesystem::copy(entry.path(), folder() / entry.path().filename(), std::filesystem::copy_options::recursive, ec);
            ASSERT_FALSE(ec) << "cannot copy " << entry.path().string() << " of the demo folder: " << ec.message();
        }
    }
    static void dropDemoTemplate() {
        std::error_code ec;
        if (!demoTemplate_.empty()) std::filesystem::remove_all(demoTemplate_, ec);
        demoTemplate_.clear();
    }

    // The suite's demo folder, made by its first case and removed when the suite ends.
    inline static std::filesystem::path demoTemplate_;
    inline static app::demo::Options templateOptions_;
};

}  // namespace apptest
