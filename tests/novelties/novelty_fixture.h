// A fortnightly company for the novelty screen's tests: the novelty, vacation and settlement
// tables beside the payroll's, three employees (one code with a quote in it), a scripted
// novelty screen and a stand-in for the settlement the termination calls by name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/novelties/noveltyform.h"
#include "app/novelties/noveltystore.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"
#include "tests/payroll/posting_fixture.h"

namespace novtest {

using namespace paytest;
namespace nov = app::novelties;

inline int64_t jd(int y, int m, int d) { return rt::julianFromYMD(y, m, d); }

struct FakeNoveltyScreen : nov::NoveltyScreen {
    app::ui::ScriptedScreen<nov::NoveltyEntryForm> screen;
    app::ui::ScriptedScreen<nov::KindForm> kinds;
    app::ui::ScriptedScreen<nov::ClassForm> classes;
    void run(nov::NoveltyEntryForm& f) override { screen.show(f); }
    bool chooseKind(nov::KindForm& f) override { return kinds.show(f); }
    bool editClass(nov::ClassForm& f) override { return classes.show(f); }
};

// What the stand-in settlement saw and does.
struct SettlementLog {
    int calls = 0;
    std::string actions;          // the actions it was called with, in order
    bool lockedWhileRunning = true;
    bool refuse = false;
};
SettlementLog& settlementLog();
// Steps 11 and 13 of a settlement in their smallest form: on entry a settlement row (COND_ANT
// the employee's status, which becomes "L") and a history row; on a change both rows of the
// termination date before the change moved to the new date.
rt::Value standInSettlement(rt::Frame& f);

class NoveltyTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* file : {"nmvNoved.tbl", "nmvVacac.tbl", "NMHISLIQ.DBF"}) createTable(file);
        addEmployee("E01", 3000, 0);
        addEmployee("E02", 900, 0);
        addEmployee("O'NEIL", 1500, 0);
        for (const char* code : {"E01", "E02", "O'NEIL"}) setEmployee(code, {{"COND_EMP", text("A")}});
        addConcepts({{"A00", "", "SUELDO/2"}, {"A01", "", "35"}, {"D00", "", "CON_A00*0.04"}, {"D01", "", "CON_A00*0.04"}});
        settlementLog() = {};
        rt::runtime().symbols.defineApplication(nov::kSettlementFunction, standInSettlement);
        auto fake = std::make_unique<FakeNoveltyScreen>();
        fake_ = fake.get();
        app::ui::installScreen<nov::NoveltyScreen>(std::move(fake));
    }
    void TearDown() override {
        entry_.close();
        app::ui::installScreen<nov::NoveltyScreen>(nullptr);
        PostingTest::TearDown();
    }

    void createTable(const std::string& name) {
        const app::tables::TableDef* def = app::tables::findTable(name);
        ASSERT_NE(def, nullptr) << name;
        std::vector<Value> fields;
        for (const app::tables::Field& f : def->fields)
            fields.push_back(Value::array({text(f.name), text(std::string(1, f.type)), num(f.len), num(f.dec)}));
        call("DBCREATE", {text("EMP1\\" + def->file), Value::array(std::move(fields))});
        indexTable(*def);
    }
    void setEmployee(const std::string& code, std::initializer_list<std::pair<const char*, Value>> fields) {
        editRow("NMCTATRA.DBF", "CODTRA", code, fields);
    }
    // The first row whose `keyField` is `key`, changed.
    void editRow(const std::string& file, const char* keyField, const std::string& key,
                 std::initializer_list<std::pair<const char*, Value>> fields) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("EDIT"), Value::logical(false)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {call("FIELDPOS", {text(keyField)})}).str()) == key) break;
        EXPECT_FALSE(call("EOF").asLogical()) << key;
        for (const auto& [name, value] : fields) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCOMMIT");
        call("DBCLOSEAREA");
    }
    // The rows not deleted, each as its named fields joined by "|".
    std::vector<std::string> rows(const std::string& file, std::initializer_list<const char*> fields) {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("LOOK"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            std::string row;
            for (const char* f : fields) {
                Value v = call("FIELDGET", {call("FIELDPOS", {text(f)})});
                std::string part = paytextOf(v);
                if (v.isNumber()) part = std::to_string(v.asInt64());
                row += (row.empty() ? "" : "|") + rt::lib::rightTrimmed(part);
            }
            out.push_back(row);
        }
        call("DBCLOSEAREA");
        return out;
    }
    std::string employeeStatus(const std::string& code) {
        return lookupText("NMCTATRA.DBF", code, "COND_EMP");
    }
    std::string lookupText(const std::string& file, const std::string& code, const char* field) {
        for (const std::string& r : rows(file, {"CODTRA", field}))
            if (r.substr(0, r.find('|')) == code) return r.substr(r.find('|') + 1);
        return "?";
    }

    // The operator's steps for one novelty: the kind chosen, then the class dialog filled.
    void enters(const std::string& type, const std::string& cls, std::function<void(nov::ClassForm&)> fill) {
        fake_->kinds.then([type, cls](nov::KindForm& k) {
            k.type = type;
            k.cls = cls;
            return true;
        });
        fake_->classes.then([fill](nov::ClassForm& f) {
            fill(f);
            return true;
        });
    }
    void openEntryOn(const std::string& employee) {
        ASSERT_TRUE(entry_.open());
        entry_.typeEmployee(employee);
        ASSERT_EQ(entry_.employee(), employee);
    }
    // A first termination settled in 2023, before the employee's rehire.
    void settledIn2023(const std::string& employee) {
        addRows("NMLIQUID.DBF", {{{"CODTRA", text(employee)}, {"FEC_LIQ", dateOf(2023, 5, 31)}, {"COND_ANT", text("A")}}},
                {"NMLIQUIX.CDX"});
        addRows("NMHISLIQ.DBF",
                {{{"CODTRA", text(employee)}, {"FECH_LIQ", dateOf(2023, 5, 31)}, {"SUELDO", Value::number(2500, 2)}}},
                {"NMHISLIX.CDX"});
    }

    FakeNoveltyScreen* fake_ = nullptr;
    nov::NoveltyEntry entry_;
};

}  // namespace novtest
