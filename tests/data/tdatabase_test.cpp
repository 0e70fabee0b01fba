// The table object over a work area: attaching, the buffer, saves, computed columns, field
// names as messages, seeks and moves in the object's own area.
#include "tests/data/data_fixture.h"

using namespace datatest;

namespace {

// The fixture leaves the table's area selected, so the object's nArea has to equal the current
// SELECT. In a structure row, counted from 0, entry 6 is the picture and entry 7 the field name.
TEST_F(DataTest, AttachesTheAreaWithItsStructureAndOrderingTags) {
    Value db = objectOn("STAFF");
    EXPECT_EQ(tell(db, "nArea").asInt64(), call("SELECT").asInt64());
    EXPECT_EQ(tell(db, "cAlias").str(), "STAFF");
    EXPECT_EQ(tell(db, "FCount").asInt64(), 4);
    Value st = tell(db, "aStruct");
    ASSERT_EQ(st.arr()->size(), 4u);
    for (const Value& r : st.arr()->items) EXPECT_EQ(r.arr()->size(), 9u);
    EXPECT_EQ(st.arr()->items[0].arr()->items[7].str(), "NAME");
    EXPECT_EQ(st.arr()->items[1].arr()->items[7].str(), "AGE");
    EXPECT_EQ(st.arr()->items[2].arr()->items[6].str(), "999999.99");
    EXPECT_EQ(trimmed(tell(db, "NAME")), "ANA");
    // Field positions count from 1 and ignore case, so pay is 3. An unknown name gives 0 rather
    // than an error.
    EXPECT_EQ(tell(db, "FieldPos", {text("pay")}).asInt64(), 3);
    EXPECT_EQ(tell(db, "FieldPos", {text("nothing")}).asInt64(), 0);
}

TEST_F(DataTest, ABufferedAssignmentChangesOnlyTheBufferUntilSave) {
    Value db = objectOn("STAFF");
    // A name with a leading underscore assigns and the bare name reads. FIELDGET asks the work
    // area itself, so it still shows 30 while the buffer already holds 31.
    tell(db, "_AGE", {num(31)});
    EXPECT_EQ(tell(db, "AGE").asInt64(), 31);
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 30);
    EXPECT_TRUE(tell(db, "Modified").asLogical());
    EXPECT_TRUE(tell(db, "Save").asLogical());
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 31);
    EXPECT_FALSE(tell(db, "Modified").asLogical());
    EXPECT_FALSE(call("DBRLOCKLIST").arr()->size() > 0) << "the lock taken for the save is released";
}

// Another terminal (here another area) changes AGE after the object loaded the record; the
// object's save of NAME leaves that AGE as it is.
TEST_F(DataTest, SaveWritesOnlyTheEntriesChangedSinceTheLoad) {
    Value db = objectOn("STAFF");
    // The same file opened again becomes the current area, so the calls below change record 1
    // there while the object still holds the 30 it loaded. Writing the whole buffer back would put
    // that 30 over the 99.
    ASSERT_TRUE(use("staff.dbf", "OTHER"));
    call("DBGOTO", {num(1)});
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    call("FIELDPUT", {num(2), num(99)});
    call("DBUNLOCK");
    tell(db, "_NAME", {text("ANABEL")});
    ASSERT_TRUE(tell(db, "Save").asLogical());
    call("DBGOTO", {num(1)});
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 99);
    EXPECT_EQ(trimmed(call("FIELDGET", {num(1)})), "ANABEL");
}

// Append adds record 5 but keeps the buffer loaded from O'BRIENS. NAME was never assigned, yet it
// must reach the new record, so this save cannot go by changed entries as an ordinary one does.
TEST_F(DataTest, AfterAppendSaveWritesTheWholeBuffer) {
    Value db = objectOn("STAFF");
    tell(db, "GoBottom");
    tell(db, "_PAY", {Value::number(12.5, 2)});
    tell(db, "Append");
    EXPECT_FALSE(rt::runtime().netErr);
    ASSERT_TRUE(tell(db, "Save").asLogical());
    const int64_t rec = tell(db, "RecNo").asInt64();
    EXPECT_EQ(rec, 5);
    // The check reads through the work area because the object would answer from its buffer.
    call("DBSELECTAREA", {text("STAFF")});
    call("DBGOTO", {num(5)});
    EXPECT_EQ(trimmed(call("FIELDGET", {num(1)})), "O'BRIENS");
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(3)}).asDouble(), 12.5);
}

// With another area current, the object's moves, buffer and save all act on its own area.
TEST_F(DataTest, MovesAndSavesUseTheObjectsOwnArea) {
    Value db = objectOn("STAFF");
    ASSERT_TRUE(use("staff.dbf", "OTHER"));
    call("DBGOTO", {num(4)});
    tell(db, "GoTop");
    EXPECT_EQ(trimmed(tell(db, "NAME")), "ANA");
    // Skip follows the name order, from ANA in record 1 to record 3, whereas GoTo below takes a
    // record number, and record 2 is O'BRIEN.
    tell(db, "Skip");
    // The literal is in two pieces because the E would otherwise be read as one more hex digit of
    // the escape.
    EXPECT_EQ(trimmed(tell(db, "NAME")), "NU\xD1" "EZ");
    tell(db, "GoTo", {num(2)});
    EXPECT_EQ(trimmed(tell(db, "NAME")), "O'BRIEN");
    tell(db, "_AGE", {num(41)});
    ASSERT_TRUE(tell(db, "Save").asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 4) << "the current area stays where it was";
    EXPECT_EQ(call("ALIAS").str(), "OTHER");
    call("DBGOTO", {num(2)});
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 41);
    // Record 4 is where the current area stood during the save; its 60 shows that the 41 did not
    // land there.
    call("DBGOTO", {num(4)});
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 60);
    tell(db, "GoBottom");
    EXPECT_EQ(trimmed(tell(db, "NAME")), "O'BRIENS");
    tell(db, "KeyGoTo", {num(1)});
    EXPECT_EQ(trimmed(tell(db, "NAME")), "ANA");
    // Skipper answers the rows really moved: from the first of four rows, a request for 10 gives
    // 3.
    EXPECT_EQ(tell(db, "Skipper", {num(10)}).asInt64(), 3);
    EXPECT_EQ(tell(db, "KeyCount").asInt64(), 4);
}

TEST_F(DataTest, AComputedColumnNamedAfterAFieldTakesTheFirstFreeSuffix) {
    Value db = objectOn("STAFF");
    // Four fields come first, so the new column is number 5. Asking for TOTAL gives TOTAL01, and
    // asking again, with that name now taken too, gives TOTAL02.
    EXPECT_EQ(tell(db, "AddCol", {text("TOTAL"), text("Self:AGE * 2")}).asInt64(), 5);
    EXPECT_EQ(tell(db, "FieldName", {num(5)}).str(), "TOTAL01");
    EXPECT_EQ(tell(db, "TOTAL01").asInt64(), 60);
    EXPECT_EQ(tell(db, "AddCol", {text("TOTAL"), num(7)}).asInt64(), 6);
    EXPECT_EQ(tell(db, "FieldName", {num(6)}).str(), "TOTAL02");
    // The type comes from the computed value, N for the 60 above. The column's entry in aFldNames
    // is empty, as no field stands behind it.
    Value row = tell(db, "aStruct").arr()->items[4];
    EXPECT_EQ(row.arr()->items[1].str(), "N");
    EXPECT_EQ(tell(db, "aFldNames").arr()->items[4].str(), "");
    tell(db, "Skip");
    // The second row has AGE 50, so 100 shows that the expression is worked out for the row now
    // loaded and not just once in AddCol.
    EXPECT_EQ(tell(db, "TOTAL01").asInt64(), 100);
}

// A failing expression does not make AddCol fail. Its text becomes the column's value, with type C
// and the length of that text, 20 characters.
TEST_F(DataTest, AComputedColumnWhoseBlockFailsBecomesItsValue) {
    Value db = objectOn("STAFF");
    const int64_t col = tell(db, "AddCol", {text("BAD"), text("Self:NOSUCHFIELD + 1")}).asInt64();
    // A column number of 0 would wrap to a huge index in the col - 1 below.
    ASSERT_GT(col, 0);
    EXPECT_EQ(tell(db, "BAD").str(), "Self:NOSUCHFIELD + 1");
    Value row = tell(db, "aStruct").arr()->items[static_cast<size_t>(col - 1)];
    EXPECT_EQ(row.arr()->items[1].str(), "C");
    EXPECT_EQ(row.arr()->items[2].asInt64(), 20);
}

TEST_F(DataTest, MapColGivesAFieldASecondName) {
    Value db = objectOn("STAFF");
    EXPECT_TRUE(tell(db, "MapCol", {text("AGE"), text("EDAD")}).asLogical());
    EXPECT_EQ(tell(db, "EDAD").asInt64(), 30);
    EXPECT_EQ(tell(db, "FieldName", {num(2)}).str(), "EDAD");
    // NAME already belongs to another field, so the mapping is refused.
    EXPECT_FALSE(tell(db, "MapCol", {text("PAY"), text("NAME")}).asLogical());
}

TEST_F(DataTest, UnknownNamesRaiseTheGenericErrors) {
    Value db = objectOn("STAFF");
    Value readErr = errorOf([&] { tell(db, "NOSUCH"); });
    Value writeErr = errorOf([&] { tell(db, "_NOSUCH", {num(1)}); });
    ASSERT_FALSE(readErr.isNil());
    ASSERT_FALSE(writeErr.isNil());
    // Reading an unknown name and assigning to one carry different subcodes, so an error handler
    // can tell the two apart.
    EXPECT_EQ(rt::errorField(readErr, rt::ErrField::SubCode).asInt64(), 1004);
    EXPECT_EQ(rt::errorField(writeErr, rt::ErrField::SubCode).asInt64(), 1005);
    // LONGERNAME1 has eleven characters; with lTenChars on, reading it gives nil and raises
    // nothing.
    tell(db, "_lTenChars", {yes()});
    EXPECT_TRUE(tell(db, "LONGERNAME1").isNil());
}

TEST_F(DataTest, UnbufferedWritesGoToTheRecordUnderALockReleasedAfterwards) {
    Value db = objectOn("STAFF");
    // SetBuffer answers the new state. From here an assignment reaches the record at once, with no
    // Save, and the empty lock list shows that its lock lasts no longer than the write.
    EXPECT_FALSE(tell(db, "SetBuffer", {yes(false)}).asLogical());
    EXPECT_EQ(tell(db, "_AGE", {num(33)}).asInt64(), 33);
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 33);
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
}

// Blank keeps each field's type and width: NAME becomes 20 spaces and AGE becomes 0. RollBack
// brings ANA back, so the record itself was not touched.
TEST_F(DataTest, BlankEmptiesTheBufferByType) {
    Value db = objectOn("STAFF");
    EXPECT_FALSE(tell(db, "Blank").asLogical());
    EXPECT_EQ(tell(db, "NAME").str(), std::string(20, ' '));
    EXPECT_EQ(tell(db, "AGE").asInt64(), 0);
    tell(db, "RollBack");
    EXPECT_EQ(trimmed(tell(db, "NAME")), "ANA");
}

TEST_F(DataTest, DeleteAndRecallOnlyChangeTheOtherState) {
    Value db = objectOn("STAFF");
    EXPECT_TRUE(tell(db, "Delete").asLogical());
    EXPECT_TRUE(tell(db, "Deleted").asLogical());
    // The record is already deleted, so nothing changes and the answer is false; ReCall below
    // follows the same rule.
    EXPECT_FALSE(tell(db, "Delete").asLogical());
    EXPECT_TRUE(tell(db, "ReCall").asLogical());
    EXPECT_FALSE(tell(db, "ReCall").asLogical());
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
}

TEST_F(DataTest, SeeksUpperCaseForAnUpperOrderAndSeekWildcards) {
    Value db = objectOn("STAFF");
    ASSERT_TRUE(use("staff.dbf", "OTHER"));
    // The lower-case key finds NUÑEZ because it is raised to match the upper-case order, and a key
    // shorter than the name is enough.
    EXPECT_TRUE(tell(db, "Seek", {text("nu")}).asLogical());
    EXPECT_EQ(tell(db, "AGE").asInt64(), 50);
    EXPECT_TRUE(tell(db, "Seek", {text("*BRIEN*"), Value(), yes()}).asLogical());
    EXPECT_EQ(trimmed(tell(db, "NAME")), "O'BRIEN");
    // The third argument turns wildcards on and the fourth goes on from the current row. The first
    // search stops at O'BRIEN, this one at O'BRIENS, and the next finds no more and ends at Eof.
    EXPECT_TRUE(tell(db, "Seek", {text("*BRIEN*"), Value(), yes(), yes()}).asLogical());
    EXPECT_EQ(trimmed(tell(db, "NAME")), "O'BRIENS");
    EXPECT_FALSE(tell(db, "Seek", {text("*BRIEN*"), Value(), yes(), yes()}).asLogical());
    EXPECT_TRUE(tell(db, "Eof").asLogical());
    // The question mark stands for exactly one character, so O'BRIEN does not match and O'BRIENS
    // does. Without the fourth argument the search does not depend on the Eof position left
    // before.
    EXPECT_TRUE(tell(db, "Seek", {text("O'BRIEN?"), Value(), yes()}).asLogical());
    EXPECT_EQ(tell(db, "AGE").asInt64(), 60);
    EXPECT_EQ(call("ALIAS").str(), "OTHER");
}

TEST_F(DataTest, SkipRunsTheEndBlocks) {
    Value db = objectOn("STAFF");
    int eofs = 0, bofs = 0;
    tell(db, "_bEoF", {rt::nativeBlock([&](rt::Frame&) { ++eofs; return Value(); })});
    tell(db, "_bBoF", {rt::nativeBlock([&](rt::Frame&) { ++bofs; return Value(); })});
    // The object starts on its first row, so stepping back runs bBoF. GoBottom alone runs neither
    // block; the Skip after it runs bEoF.
    tell(db, "Skip", {num(-1)});
    tell(db, "GoBottom");
    tell(db, "Skip");
    EXPECT_EQ(bofs, 1);
    EXPECT_EQ(eofs, 1);
}

TEST_F(DataTest, UseOpensInANewAreaUnderAFreeAlias) {
    Value db = tell(rt::runtime().call("TDATABASE"), "New", {Value(), text(path("staff.dbf"))});
    // TDF is taken before the object opens its file, so Use has to find another alias, TDF002.
    // Deactivate then sets nArea to 0.
    ASSERT_TRUE(use("staff.dbf", "TDF"));
    EXPECT_TRUE(tell(db, "Use").asLogical());
    EXPECT_EQ(tell(db, "cAlias").str(), "TDF002");
    EXPECT_GT(tell(db, "nArea").asInt64(), 0);
    EXPECT_EQ(tell(db, "RecCount").asInt64(), 4);
    tell(db, "Deactivate");
    EXPECT_EQ(tell(db, "nArea").asInt64(), 0);
}

}  // namespace
