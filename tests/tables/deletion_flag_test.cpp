// Deleting and recalling rows under orders: an order whose key or FOR condition looks at the
// deletion flag follows it, every other order keeps its entries, and a row deleted and then
// changed before it is written moves its keys all the same; shared or exclusive, and after the
// bag is opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tables/table_fixture.h"

using namespace tabletest;

namespace {

struct FlagOrderCase {
    const char* name;
    const char* key;
    const char* forText;   // "" when none
    bool keyShowsFlag;     // the key starts with "D" or "L" by the flag
    bool onlyLiveRows;     // the FOR condition leaves deleted rows out
};

const FlagOrderCase kFlagOrderCases[] = {
    {"plain", "NAME", "", false, false},
    {"number", "STR(AGE,3)+NAME", "", false, false},
    {"live", "NAME", "!DELETED()", false, true},
    {"flagkey", "IIF(DELETED(),'D','L')+NAME", "", true, false},
};

class DeletionFlagTest : public TableTest {
protected:
    static constexpr int kRows = 12;

    struct Row {
        std::string name;
        int age = 0;
        bool deleted = false;
    };

    void makeTable(bool shared) {
        call("DBCREATE", {text(path("flags.dbf")), Value::array({row({text("NAME"), text("C"), num(10), num(0)}),
                                                                  row({text("AGE"), text("N"), num(3), num(0)})})});
        ASSERT_TRUE(use("flags.dbf", "F", shared));
        for (int i = 1; i <= kRows; ++i) {
            rows_.push_back({"N" + std::to_string((i * 7) % kRows + 10), 90 - i});
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(rows_.back().name)});
            call("FIELDPUT", {num(2), num(rows_.back().age)});
        }
        call("DBUNLOCK");
        for (const FlagOrderCase& c : kFlagOrderCases) {
            call("ORDCONDSET", {*c.forText ? text(c.forText) : Value()});
            call("ORDCREATE", {text(path("flags.cdx")), text(c.name), text(c.key)});
        }
    }

    void lockRow(int rec) {
        call("DBGOTO", {num(rec)});
        ASSERT_TRUE(call("DBRLOCK", {num(rec)}).asLogical());
    }

    // Each order's records in key order, walked with deleted rows shown, against the rows.
    void expectEveryOrderFollowsTheRows(const std::string& when) {
        rt::runtime().settings.deleted = false;
        for (const FlagOrderCase& c : kFlagOrderCases) {
            std::vector<std::pair<std::string, int>> want;
            for (int r = 1; r <= kRows; ++r) {
                const Row& x = rows_[static_cast<size_t>(r - 1)];
                if (c.onlyLiveRows && x.deleted) continue;
                std::string key = x.name;
                key.resize(10, ' ');
                if (std::string(c.key).rfind("STR", 0) == 0) {
                    std::string age = std::to_string(x.age);
                    key = std::string(3 - age.size(), ' ') + age + key;
                }
                if (c.keyShowsFlag) key = (x.deleted ? "D" : "L") + key;
                want.emplace_back(key, r);
            }
            std::sort(want.begin(), want.end());
            std::vector<int> expected, walked;
            for (const auto& w : want) expected.push_back(w.second);
            call("ORDSETFOCUS", {text(c.name)});
            for (call("DBGOTOP"); !call("EOF").asLogical() && walked.size() <= kRows; call("DBSKIP"))
                walked.push_back(static_cast<int>(call("RECNO").asInt64()));
            EXPECT_EQ(walked, expected) << when << ", order " << c.name;
            EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), static_cast<int64_t>(expected.size())) << when << ", order " << c.name;
        }
    }

    void run(bool shared) {
        ASSERT_NO_FATAL_FAILURE(makeTable(shared));
        // Deleted, recalled, deleted twice over, and deleted then renamed before the write.
        for (int rec : {2, 5, 9, 11}) {
            ASSERT_NO_FATAL_FAILURE(lockRow(rec));
            call("DBDELETE");
            rows_[static_cast<size_t>(rec - 1)].deleted = true;
            call("DBUNLOCK");
        }
        ASSERT_NO_FATAL_FAILURE(lockRow(5));
        call("DBRECALL");
        rows_[4].deleted = false;
        call("DBUNLOCK");
        ASSERT_NO_FATAL_FAILURE(lockRow(9));
        call("DBDELETE");
        call("DBUNLOCK");
        ASSERT_NO_FATAL_FAILURE(lockRow(7));
        call("DBDELETE");
        call("FIELDPUT", {num(1), text("A1")});
        call("FIELDPUT", {num(2), num(5)});
        rows_[6] = {"A1", 5, true};
        call("DBUNLOCK");
        ASSERT_NO_FATAL_FAILURE(lockRow(11));
        call("DBRECALL");
        call("FIELDPUT", {num(1), text("Z9")});
        rows_[10] = {"Z9", rows_[10].age, false};
        call("DBUNLOCK");
        expectEveryOrderFollowsTheRows("after the changes");
        call("DBCLOSEAREA");
        ASSERT_TRUE(use("flags.dbf", "F", shared));
        call("ORDLISTADD", {text(path("flags.cdx"))});
        expectEveryOrderFollowsTheRows("opened again");
    }

    std::vector<Row> rows_;
};

}  // namespace

TEST_F(DeletionFlagTest, OrdersFollowTheFlagOnlyWhereTheyLookAtItShared) { run(true); }

TEST_F(DeletionFlagTest, OrdersFollowTheFlagOnlyWhereTheyLookAtItExclusive) { run(false); }
