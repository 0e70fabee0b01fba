// The extended browse over work areas: a created browse keeps its columns for a table of the
// same structure and makes new ones for another; lOemAnsi stores written texts in the OEM
// set; the thousands switch reaches the spreadsheet number formats.
#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "tests/data/data_fixture.h"

using namespace datatest;

namespace {

// Drives browses that have no window by calling the runtime's functions and object members by
// name. A test makes a browse, hands XBRWSETDATASOURCE an alias, and then reads the columns back
// or posts edits, checking them against FIELDGET on the current work area. STAFF is already open
// when a test body starts. The selected area is state shared by all these calls, so the order of
// selecting, opening and closing tables matters.
Value newRddBrowse() { return windowlessBrowse("RDDXBROWSE"); }

class XBrowseOverAreas : public DataTest {
protected:
    // A browse over STAFF, created, with the first column's width set by the user.
    Value createdOverStaff() {
        Value brw = newRddBrowse();
        call("XBRWSETDATASOURCE", {brw, text("STAFF")});
        tell(brw, "_lCreated", {yes()});
        // New columns have a nil width, so a later 77 can only come from this very column object.
        tell(cols(brw).front(), "_nWidth", {num(77)});
        return brw;
    }
    static std::vector<Value> cols(const Value& brw) { return tell(brw, "aCols").arr()->items; }
};

TEST_F(XBrowseOverAreas, ATableOfTheSameStructureKeepsTheColumns) {
    Value brw = createdOverStaff();
    const Value first = cols(brw).front();
    // Selecting area 0 picks an unused area, so staff.dbf opens a second time and STAFF stays open
    // beside it.
    call("DBSELECTAREA", {num(0)});
    ASSERT_TRUE(use("staff.dbf", "SAME"));
    // Each area has its own record pointer: this moves SAME only, which lets the value read below
    // show which area the kept column uses.
    call("DBGOTO", {num(3)});
    call("XBRWSETDATASOURCE", {brw, text("SAME")});
    ASSERT_EQ(cols(brw).size(), 4u);
    EXPECT_TRUE(cols(brw).front().identical(first)) << "the same column objects";
    EXPECT_EQ(tell(first, "nWidth").asInt64(), 77);
    // The literal is split because a hex escape would otherwise take the following E as another
    // digit.
    EXPECT_EQ(trimmed(tell(first, "Value")), "NU\xD1" "EZ") << "read from the new area";
    EXPECT_EQ(tell(brw, "cAlias").str(), "SAME");
}

TEST_F(XBrowseOverAreas, AnotherStructureOrAClosedTableMakesNewColumns) {
    Value brw = createdOverStaff();
    call("DBCREATE", {text(path("codes.dbf")), Value::array({row({text("CODE"), text("C"), num(5), num(0)})})});
    call("DBSELECTAREA", {num(0)});
    ASSERT_TRUE(use("codes.dbf", "CODES"));
    call("XBRWSETDATASOURCE", {brw, text("CODES")});
    ASSERT_EQ(cols(brw).size(), 1u);
    EXPECT_EQ(tell(cols(brw).front(), "cHeader").str(), "CODE");

    // The table the columns were made for is gone: a table of its old structure gets new ones.
    Value again = createdOverStaff();
    call("DBSELECTAREA", {num(0)});
    ASSERT_TRUE(use("staff.dbf", "SAME"));
    // DBCLOSEAREA closes the current area, so STAFF has to be selected first or SAME would be
    // closed instead.
    call("DBSELECTAREA", {text("STAFF")});
    call("DBCLOSEAREA");
    call("XBRWSETDATASOURCE", {again, text("SAME")});
    ASSERT_EQ(cols(again).size(), 4u);
    EXPECT_TRUE(tell(cols(again).front(), "nWidth").isNil());
}

TEST_F(XBrowseOverAreas, OemAnsiStoresWrittenTextsInTheOemSet) {
    const std::string typed = "N\xFA\xF1" "ez";   // "Núñez" in code page 1252
    for (const bool oem : {false, true}) {
        Value brw = newRddBrowse();
        tell(brw, "_lOemAnsi", {yes(oem)});
        call("XBRWSETDATASOURCE", {brw, text("STAFF")});
        const Value name = tell(brw, "aCols").arr()->items[0];
        const Value age = tell(brw, "aCols").arr()->items[1];
        tell(name, "PostEdit", {text(typed)});
        tell(age, "PostEdit", {num(44)});
        // Read with FIELDGET and not through the column, so that a conversion on reading cannot
        // hide what was stored; the trim drops the field's padding blanks.
        const std::string stored = trimmed(call("FIELDGET", {num(1)}));
        EXPECT_EQ(stored, oem ? call("ANSITOOEM", {text(typed)}).str() : typed) << "lOemAnsi " << oem;
        EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 44) << "numbers as they are";
    }
}

TEST_F(XBrowseOverAreas, AColumnMadeByNameReadsWritesAndIsTypedFromItsField) {
    Value brw = newRddBrowse();
    call("XBRWSETDATASOURCE", {brw, text("STAFF")});
    const Value col = tell(brw, "AddCol");
    EXPECT_TRUE(call("SETCOLFROMRDD", {col, text("PAY"), text("Sueldo")}).identical(col));
    EXPECT_EQ(tell(col, "cHeader").str(), "Sueldo");
    EXPECT_EQ(tell(col, "cDataType").str(), "N");
    EXPECT_EQ(tell(col, "nDataLen").asInt64(), 9);
    EXPECT_EQ(tell(col, "nDataDec").asInt64(), 2);
    EXPECT_DOUBLE_EQ(tell(col, "Value").asDouble(), call("FIELDGET", {num(3)}).asDouble());
    tell(col, "PostEdit", {Value::number(1234.5, 2)});
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(3)}).asDouble(), 1234.5);
    const Value byPosition = tell(brw, "AddCol");
    // Without a header argument the field's own name, here that of field 1, becomes the header.
    call("SETCOLFROMRDD", {byPosition, num(1)});
    EXPECT_EQ(tell(byPosition, "cHeader").str(), "NAME");
    EXPECT_TRUE(call("SETCOLFROMRDD", {tell(brw, "AddCol"), text("NOSUCH")}).isNil());
}

TEST_F(XBrowseOverAreas, TheThousandsSwitchReachesTheSpreadsheetFormats) {
    // The call hands back the previous settings as a two-item array. The checks below are EXPECTs,
    // which do not end the test on failure, so the last line still puts the settings back.
    const Value before = call("XBRNUMFORMAT", {text("A"), yes(true)});
    EXPECT_EQ(call("CLP2XLNUMPIC", {text("")}).str(), "#,##0");
    // Two digits after the picture's point give two zeros in the format, with or without the
    // thousands mark.
    EXPECT_EQ(call("CLP2XLNUMPIC", {text("999999.99")}).str(), "#,##0.00");
    call("XBRNUMFORMAT", {text("A"), yes(false)});
    EXPECT_EQ(call("CLP2XLNUMPIC", {text("")}).str(), "0");
    EXPECT_EQ(call("CLP2XLNUMPIC", {text("999999.99")}).str(), "0.00");
    call("XBRNUMFORMAT", {before.arr()->items[0], before.arr()->items[1]});
}

}  // namespace
