// Bags attached, created or rebuilt while the current record holds unwritten changes: once
// the record is written, every tag of every bag lists each record exactly once, under the key
// its stored fields give.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/tables/cdx.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;

namespace {

// What a case does to the STAFF area, in the case's own words.
class Steps {
public:
    Steps(std::filesystem::path dir, bool shared) : dir_(std::move(dir)), shared_(shared) {}
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    std::set<std::string> bags;   // every bag the case listed or made

    void add(const std::string& bag) {
        bags.insert(bag);
        call("ORDLISTADD", {text(at(bag))});
    }
    void clear() { call("ORDLISTCLEAR"); }
    // Record `rec` gets a new name (in its notes as well), left unwritten.
    void change(int rec, const std::string& name) {
        call("DBGOTO", {num(rec)});
        if (shared_) {
            ASSERT_TRUE(call("DBRLOCK").asLogical());
        }
        call("FIELDPUT", {num(1), text(name)});
        call("FIELDPUT", {num(2), text(name)});
        ASSERT_TRUE(currentArea().dirty());
    }
    // A new record with this name, left unwritten.
    void append(const std::string& name) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(name)});
        call("FIELDPUT", {num(2), text(name)});
    }
    void write() {
        call("DBCOMMIT");
        call("DBUNLOCK");
    }
    void create(const std::string& bag, const std::string& tag, const std::string& key) {
        bags.insert(bag);
        call("ORDCREATE", {text(at(bag)), text(tag), text(key)});
    }
    // The next ORDCREATE replaces the order list (ORDCONDSET's 13th argument, additive).
    void replacingList() {
        std::vector<Value> args(12);
        args.push_back(yes(false));
        rt::runtime().call("ORDCONDSET", args);
    }
    void destroy(const std::string& tag) { call("ORDDESTROY", {text(tag)}); }
    void reindex() { call("DBREINDEX"); }

private:
    static rt::tables::WorkArea& currentArea() { return *rt::tables::areas().current(); }
    std::filesystem::path dir_;
    bool shared_;
};

struct Case {
    const char* name;
    bool exclusiveOnly;
    void (*run)(Steps&);
    int record = 3;                   // the record the change ends in, and its name
    const char* written = "CHANGED";
};

const Case kCases[] = {
    {"bag added to an area without orders", false,
     [](Steps& s) { s.change(3, "CHANGED"); s.add("staff.cdx"); }},
    {"second bag added", false,
     [](Steps& s) { s.add("staff.cdx"); s.change(3, "CHANGED"); s.add("other.cdx"); }},
    {"bag listed again after clearing", false,
     [](Steps& s) { s.add("staff.cdx"); s.change(3, "CHANGED"); s.clear(); s.add("staff.cdx"); }},
    {"list cleared", false,
     [](Steps& s) { s.add("staff.cdx"); s.add("other.cdx"); s.change(3, "CHANGED"); s.clear(); }},
    {"tag created in a new bag", false,
     [](Steps& s) { s.add("staff.cdx"); s.change(3, "CHANGED"); s.create("new.cdx", "NEWTAG", "NAME"); }},
    {"tag created in an open bag", false,
     [](Steps& s) { s.add("staff.cdx"); s.change(3, "CHANGED"); s.create("staff.cdx", "NEWTAG", "UPPER(NAME)"); }},
    {"bag made anew with one tag", false,
     [](Steps& s) { s.add("staff.cdx"); s.change(3, "CHANGED"); s.create("fresh.cdx", "", "NAME"); }},
    {"tag created replacing the order list", false,
     [](Steps& s) {
         s.add("staff.cdx");
         s.add("other.cdx");
         s.change(3, "CHANGED");
         s.replacingList();
         s.create("new.cdx", "NEWTAG", "NAME");
     }},
    {"tag destroyed", false,
     [](Steps& s) { s.add("staff.cdx"); s.change(3, "CHANGED"); s.destroy("BYUPPER"); }},
    {"bag catching up on appends it missed", false,
     [](Steps& s) {
         s.append("LATE");
         s.write();
         s.change(3, "CHANGED");
         s.add("staff.cdx");
     }},
    {"bag added to an area with a new record", false,
     [](Steps& s) { s.add("other.cdx"); s.append("NEWROW"); s.add("staff.cdx"); }, 7, "NEWROW"},
    {"bags rebuilt", true,
     [](Steps& s) { s.add("staff.cdx"); s.add("other.cdx"); s.change(3, "CHANGED"); s.reindex(); }},
};

class AttachWhileChangingTest : public TableTest {
protected:
    // STAFF (NAME C 10, NOTES M holding the name too) with rows R1..R6; staff.cdx holds
    // BYNAME (NAME), BYUPPER (UPPER(NAME)) and BYNOTES (PADR(NOTES, 10)), other.cdx holds
    // ONAME (NAME). Everything closed afterwards.
    void makeTableAndBags() {
        call("DBCREATE", {text(path("staff.dbf")), Value::array({row({text("NAME"), text("C"), num(10), num(0)}),
                                                                   row({text("NOTES"), text("M"), num(10), num(0)})})});
        ASSERT_TRUE(use("staff.dbf", "STAFF", false));
        for (int i = 1; i <= 6; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text("R" + std::to_string(i))});
            call("FIELDPUT", {num(2), text("R" + std::to_string(i))});
        }
        call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
        call("ORDCREATE", {text(path("staff.cdx")), text("BYUPPER"), text("UPPER(NAME)")});
        call("ORDCREATE", {text(path("staff.cdx")), text("BYNOTES"), text("PADR(NOTES, 10)")});
        call("ORDCREATE", {text(path("other.cdx")), text("ONAME"), text("NAME")});
        call("DBCLOSEAREA");
    }

    // The stored name of every record, read with no order open.
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        EXPECT_TRUE(use("staff.dbf", "STAFF", false));
        const int64_t n = call("RECCOUNT").asInt64();
        for (int64_t r = 1; r <= n; ++r) {
            call("DBGOTO", {num(r)});
            names.push_back(call("FIELDGET", {num(1)}).str());
            std::string notes = call("FIELDGET", {num(2)}).str();
            notes.resize(names.back().size(), ' ');
            EXPECT_EQ(notes, names.back()) << "record " << r;
        }
        call("DBCLOSEAREA");
        return names;
    }

    // Every tag of each bag: each record once, under its stored name.
    void expectBagsMatch(const std::set<std::string>& bags, const std::vector<std::string>& names) {
        for (const std::string& file : bags) {
            auto bag = rt::tables::CdxBag::open(path(file), true, true);
            for (rt::tables::CdxTag* tag : bag->tags()) {
                SCOPED_TRACE(file + " " + tag->name());
                std::multimap<uint32_t, std::string> keys;
                rt::tables::CdxCursor c(*tag);
                for (bool ok = c.first(); ok; ok = c.next()) keys.emplace(c.recno(), c.key());
                EXPECT_EQ(keys.size(), names.size());
                for (size_t r = 1; r <= names.size(); ++r) {
                    const auto [from, to] = keys.equal_range(static_cast<uint32_t>(r));
                    std::vector<std::string> got;
                    for (auto it = from; it != to; ++it) got.push_back(it->second);
                    EXPECT_EQ(got, std::vector<std::string>{names[r - 1]}) << "record " << r;
                }
            }
        }
    }
};

}  // namespace

TEST_F(AttachWhileChangingTest, WrittenChangeReachesEveryBagOnce) {
    for (const Case& c : kCases) {
        for (bool shared : {true, false}) {
            if (shared && c.exclusiveOnly) continue;
            SCOPED_TRACE(std::string(c.name) + (shared ? " (shared)" : " (exclusive)"));
            dir = testsupport::scratchDir();
            makeTableAndBags();
            ASSERT_TRUE(use("staff.dbf", "STAFF", shared));
            Steps steps(dir, shared);
            c.run(steps);
            steps.write();
            call("DBCLOSEALL");
            const std::vector<std::string> names = storedNames();
            ASSERT_GE(names.size(), static_cast<size_t>(c.record));
            EXPECT_EQ(names[static_cast<size_t>(c.record - 1)], (std::string(c.written) + "          ").substr(0, 10));
            expectBagsMatch(steps.bags, names);
        }
    }
}
