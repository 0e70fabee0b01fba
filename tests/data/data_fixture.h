// A small staff table with index orders for the table object's tests, and sends by name.
#pragma once

#include "runtime/classes.h"
#include "source/data/datatools.h"
#include "source/data/guarded.h"
#include "source/data/xbrw.h"
#include "tests/tables/table_fixture.h"

namespace datatest {

using namespace tabletest;
using rt::Value;

inline Value tell(const Value& obj, std::string_view msg, std::initializer_list<Value> args = {}) {
    return rt::send(obj, msg, args);
}

// An extended browse without a window: a class named `cls` with the browse's data and methods,
// built the first time it is asked for.
inline Value windowlessBrowse(const std::string& cls) {
    if (!data::callIfDefined(cls, {}).isObject()) {
        rt::ClassBuilder b(cls);
        data::xbrw::declareBrowse(b, true);
        b.build();
    }
    return rt::runtime().call(cls);
}

// STAFF(NAME C 20, AGE N 3, PAY N 9.2, TOTAL N 6) with rows ANA 30, "O'BRIEN" 40, NUÑEZ 50,
// O'BRIENS 60, and the bag staff.cdx: NAME (upper name), AGE.
class DataTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        data::registerDataTools();
        call("DBCREATE", {text(path("staff.dbf")), Value::array({row({text("NAME"), text("C"), num(20), num(0)}),
                                                                   row({text("AGE"), text("N"), num(3), num(0)}),
                                                                   row({text("PAY"), text("N"), num(9), num(2)}),
                                                                   row({text("TOTAL"), text("N"), num(6), num(0)})})});
        EXPECT_TRUE(use("staff.dbf", "STAFF"));
        const char* names[] = {"ANA", "O'BRIEN", "NU\xD1" "EZ", "O'BRIENS"};
        int age = 30;
        for (const char* n : names) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(n)});
            call("FIELDPUT", {num(2), num(age)});
            age += 10;
        }
        call("ORDCREATE", {text(path("staff.cdx")), text("NAME"), text("UPPER(NAME)")});
        call("ORDCREATE", {text(path("staff.cdx")), text("AGE"), text("AGE")});
        call("ORDSETFOCUS", {text("NAME")});
        call("DBUNLOCKALL");
        call("DBGOTOP");
    }

    // A table object attached to the area of ALIAS.
    Value objectOn(const std::string& alias) {
        return tell(rt::runtime().call("TDATABASE"), "New", {text(alias)});
    }
    // Selects another area so that the object's calls cannot lean on the current one.
    void selectElsewhere() {
        call("DBSELECTAREA", {num(0)});
        ASSERT_TRUE(use("staff.dbf", "OTHER"));
        call("DBGOTO", {num(4)});
    }
    std::string trimmed(const Value& v) {
        std::string s = v.str();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

}  // namespace datatest
