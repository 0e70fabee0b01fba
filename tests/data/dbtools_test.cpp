// The work-area tools, the ordering tags of a structure, the table object feeding a browse,
// and the table object against a second terminal holding its record.
#include "tests/data/data_fixture.h"
#include "tests/support/file_wait.h"
#include "tests/tables/worker_process.h"

using namespace datatest;

namespace {

TEST_F(DataTest, FreeAliasSkipsTheNumberedOnesInUse) {
    ASSERT_TRUE(use("staff.dbf", "TDF"));
    EXPECT_EQ(call("CGETNEWALIAS", {text("TDF")}).str(), "TDF002");
    ASSERT_TRUE(use("staff.dbf", "TDF002"));
    EXPECT_EQ(call("CGETNEWALIAS", {text("TDF")}).str(), "TDF003");
    EXPECT_EQ(call("CGETNEWALIAS", {text("XYZ")}).str(), "XYZ");
    Value areas = call("AGETWORKAREAS");
    ASSERT_EQ(areas.arr()->size(), 3u);
    EXPECT_EQ(areas.arr()->items[2].str(), "TDF002");
}

TEST_F(DataTest, OrderNamesComeCapitalisedInOrder) {
    call("ORDCREATE", {text(path("staff.cdx")), text("A"), text("NAME")});
    call("ORDCREATE", {text(path("staff.cdx")), text("B"), text("AGE")});
    call("ORDCREATE", {text(path("staff.cdx")), text("C"), text("PAY")});
    Value names = call("GETORDNAMES");
    std::vector<std::string> got;
    for (const Value& v : names.arr()->items) got.push_back(v.str());
    EXPECT_EQ(got, (std::vector<std::string>{"Name", "Age", "A", "B", "C"}));
}

// A field takes the order that names it earliest, and one without a FOR condition over one
// with it; aliases and function names are not fields.
TEST_F(DataTest, OrderTagInfoPrefersEarlierKeysWithoutConditions) {
    call("ORDCONDSET", {text("AGE > 30")});
    call("ORDCREATE", {text(path("staff.cdx")), text("PAYFOR"), text("PAY")});
    call("ORDCREATE", {text(path("staff.cdx")), text("PAYALL"), text("STR(AGE)+STR(STAFF->TOTAL)+STR(PAY)")});
    call("ORDCREATE", {text(path("staff.cdx")), text("LATE"), text("STR(TOTAL)+STR(AGE)")});
    Value st = call("DBSTRUCT");
    call("ORDERTAGINFO", {st});
    auto tag = [&](size_t i) { return st.arr()->items[i].arr()->items[7].str(); };
    EXPECT_EQ(tag(0), "NAME");
    EXPECT_EQ(tag(1), "AGE");
    EXPECT_EQ(tag(2), "PAYALL");
    EXPECT_EQ(tag(3), "LATE");
}

TEST_F(DataTest, DupRecordAppendsAnUnlockedCopy) {
    call("DBGOTO", {num(2)});
    EXPECT_TRUE(call("DUPRECORD").asLogical());
    EXPECT_EQ(call("LASTREC").asInt64(), 5);
    EXPECT_EQ(call("RECNO").asInt64(), 5);
    EXPECT_EQ(trimmed(call("FIELDGET", {num(1)})), "O'BRIEN");
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 40);
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
}

TEST_F(DataTest, ObjectDataNamesAreTheAssignableOnesSorted) {
    Value db = objectOn("STAFF");
    Value names = call("AODATA", {db});
    std::vector<std::string> got;
    for (const Value& v : names.arr()->items) got.push_back(v.str());
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_NE(std::find(got.begin(), got.end(), "nArea"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "cAlias"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "GoTop"), got.end());
}

// A stand-in browse: the data SetXBrowse fills and an AddCol giving column objects.
Value fakeBrowse() {
    static bool made = false;
    if (!made) {
        made = true;
        rt::ClassBuilder col("FakeXCol");
        for (const char* d : {"cHeader", "bEditValue", "cDataType", "nDataLen", "nDataDec", "cSortOrder", "bOnPostEdit"})
            col.data(d);
        col.method("Value", rt::nativeBlock([](rt::Frame& f) {
            Value block = rt::send(f.arg(1), "bEditValue");
            return rt::runtime().evalBlock(block, {f.arg(2)});
        }));
        col.build();
        rt::ClassBuilder brw("FakeXBrowse");
        for (const char* d : {"oDbf", "bGoTop", "bGoBottom", "bSkip", "bBof", "bEof", "bBookMark", "bKeyNo",
                              "bKeyCount", "nDataType", "bOnRowLeave", "bSeek", "lSeekWild", "aCols"})
            brw.data(d);
        brw.method("AddCol", rt::nativeBlock([](rt::Frame& f) {
            Value c = rt::runtime().call("FAKEXCOL");
            Value cols = rt::send(f.arg(1), "aCols");
            if (!cols.isArray()) {
                cols = Value::array();
                rt::send(f.arg(1), "_aCols", {cols});
            }
            cols.arr()->items.push_back(c);
            return c;
        }));
        brw.build();
    }
    return rt::runtime().call("FAKEXBROWSE");
}

TEST_F(DataTest, SetXBrowseBindsNavigationAndColumnsToTheObject) {
    Value db = objectOn("STAFF");
    Value brw = fakeBrowse();
    tell(brw, "_lSeekWild", {yes()});
    tell(db, "SetXBrowse", {brw, Value(), yes()});
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 16);
    EXPECT_TRUE(tell(brw, "oDbf").identical(db));
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 4u);
    EXPECT_EQ(tell(cols.arr()->items[0], "cHeader").str(), "NAME");
    EXPECT_EQ(tell(cols.arr()->items[0], "cSortOrder").str(), "NAME");
    EXPECT_EQ(tell(cols.arr()->items[2], "nDataDec").asInt64(), 2);
    EXPECT_EQ(rt::runtime().evalBlock(tell(brw, "bSkip"), {num(2)}).asInt64(), 2);
    EXPECT_EQ(tell(db, "AGE").asInt64(), 40);
    EXPECT_EQ(rt::runtime().evalBlock(tell(brw, "bKeyCount")).asInt64(), 4);
    EXPECT_TRUE(rt::runtime().evalBlock(tell(brw, "bSeek"), {text("*BRIENS*")}).asLogical());
    EXPECT_EQ(tell(db, "AGE").asInt64(), 60);
    // An edit ended by Enter goes to the buffer, leaving the row saves it; Esc writes nothing.
    Value age = cols.arr()->items[1];
    rt::runtime().evalBlock(tell(age, "bOnPostEdit"), {age, num(61), num(13)});
    rt::runtime().evalBlock(tell(age, "bOnPostEdit"), {age, num(1), num(27)});
    EXPECT_EQ(tell(db, "AGE").asInt64(), 61);
    rt::runtime().evalBlock(tell(brw, "bOnRowLeave"));
    call("DBGOTO", {num(4)});
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 61);
}

// A second terminal (the tables' worker) holding the staff table: `how` is "rlock1" or
// "flock". The table is opened again here as STAFF once it holds.
class HeldRecordTest : public DataTest {
protected:
    std::unique_ptr<WorkerProcess> holdStaff(const std::string& how) {
        call("DBCLOSEALL");
        auto w = std::make_unique<WorkerProcess>(std::vector<std::string>{"hold", path("staff.dbf"), how, dir.string()});
        testsupport::waitForFile(dir / "ready", std::chrono::seconds(30));
        EXPECT_TRUE(std::filesystem::exists(dir / "ready")) << "the worker never held the table";
        EXPECT_TRUE(use("staff.dbf", "STAFF"));
        return w;
    }
    void release(WorkerProcess& w) {
        writeBytes(dir / "release", "x");
        EXPECT_EQ(w.wait(), 0);
    }
};

// Another terminal holds record 1: the unbuffered write runs bNetError and answers its
// result; Save and Delete are refused without touching the record.
TEST_F(HeldRecordTest, ARefusedLockRunsTheNetErrorBlockAndWritesNothing) {
    auto worker = holdStaff("rlock1");
    call("DBGOTO", {num(1)});
    Value db = objectOn("STAFF");
    int refusals = 0;
    tell(db, "_bNetError", {rt::nativeBlock([&](rt::Frame&) {
             ++refusals;
             return text("refused");
         })});
    tell(db, "_AGE", {num(77)});
    EXPECT_EQ(tell(db, "Save").str(), "refused");
    tell(db, "SetBuffer", {yes(false)});
    EXPECT_EQ(tell(db, "_AGE", {num(78)}).str(), "refused");
    EXPECT_EQ(refusals, 2);
    EXPECT_FALSE(tell(db, "Delete").asLogical());
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 30);
    EXPECT_FALSE(call("DELETED").asLogical());
    release(*worker);
}

}  // namespace

namespace {

// Another terminal holds the table's file lock: the copy cannot be appended and nothing is.
TEST_F(HeldRecordTest, DupRecordRefusedByAFileLockAddsNothing) {
    auto worker = holdStaff("flock");
    call("DBGOTO", {num(2)});
    EXPECT_FALSE(call("DUPRECORD").asLogical());
    EXPECT_EQ(call("LASTREC").asInt64(), 4);
    release(*worker);
}

// The wildcard seek backwards, and over an order whose keys are numbers (nothing matches).
TEST_F(DataTest, WildSeekBackwardsAndOverNumericKeys) {
    EXPECT_TRUE(call("ORDWILDSEEK", {text("O'BRIEN*"), yes(false), yes(true)}).asLogical());
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 60);
    EXPECT_TRUE(call("ORDWILDSEEK", {text("O'BRIEN*"), yes(true), yes(true)}).asLogical());
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 40);
    EXPECT_FALSE(call("ORDWILDSEEK", {text("O'BRIEN*"), yes(true), yes(true)}).asLogical());
    EXPECT_TRUE(call("EOF").asLogical());
    call("ORDSETFOCUS", {text("AGE")});
    EXPECT_FALSE(call("ORDWILDSEEK", {text("*")}).asLogical());
    EXPECT_FALSE(call("FOUND").asLogical());
}

}  // namespace
