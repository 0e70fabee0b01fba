// The browse family's number pictures and formats, array cells and widths, alignments,
// structure checks and the criteria its typed seeks build.
#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"
#include "tests/data/data_fixture.h"
#include "tests/data/sqlfixture.h"

using namespace datatest;

namespace {

// Drives the browse family through runtime calls by name, as a program would, and calls a few of
// its C++ helpers directly. Most browse tests make a fresh object here, hand it an array with
// SetArray and then read or change it by messages, where a leading underscore sets a member. The
// number format is state shared by the whole runtime: it decides both the pictures that NUMPICT
// builds and the marks in formatted cells, so the tests that change it depend on the fixture to
// put it back.
Value sourcesBrowse() { return modelBrowse("PictureXBrowse"); }

class XbrPictures : public DataTest {
protected:
    // The number format outlives a test, so letter A without thousands is set again here. The test
    // of the previous pair expects to find exactly that.
    void TearDown() override {
        call("XBRNUMFORMAT", {text("A"), yes(false)});
        DataTest::TearDown();
    }
};

// The picture is two characters wider than the length, counted without separators. Length 10 with
// 2 decimals gives 12 characters: nine digits, the point and two decimals. At least one digit
// stays before the point, as with length 1 and 3 decimals, and at most 14, as with length 30.
// Length 3 gets no separator even with thousands on.
TEST_F(XbrPictures, NumberPicturesFollowLengthDecimalsFormatAndThousands) {
    struct Case {
        const char* format;
        int len, dec;
        bool thousands;
        const char* picture;
    } cases[] = {
        {"A", 10, 0, false, "999999999999"},   {"A", 10, 2, false, "999999999.99"},
        {"A", 30, 0, false, "99999999999999"}, {"A", 1, 3, false, "9.999"},
        {"A", 7, 2, true, "999,999.99"},         {"A", 3, 0, true, "99999"},
        {"E", 7, 2, false, "@E 999999.99"},    {"E", 7, 2, true, "@E 999,999.99"},
        {"I", 11, 2, true, "9,99,99,99,999.99"},
    };
    for (const Case& c : cases) {
        call("XBRNUMFORMAT", {text(c.format)});
        EXPECT_EQ(call("NUMPICT", {num(c.len), num(c.dec), yes(), yes(c.thousands)}).str(), c.picture)
            << c.format << " " << c.len << "." << c.dec;
    }
}

TEST_F(XbrPictures, TheNumberFormatTakesOnlyItsThreeLettersAndGivesThePreviousPair) {
    // The call returns the pair that was in force before it: the letter, then the thousands
    // switch.
    Value before = call("XBRNUMFORMAT", {text("E"), yes(true)});
    EXPECT_EQ(before.arr()->items[0].str(), "A");
    EXPECT_FALSE(before.arr()->items[1].asLogical());
    // With no second argument the switch must stay on, which the NUMPICT call below confirms by
    // leaving out its own thousands argument.
    Value now = call("XBRNUMFORMAT", {text("X")});
    EXPECT_EQ(now.arr()->items[0].str(), "E") << "an unknown format changes nothing";
    EXPECT_TRUE(now.arr()->items[1].asLogical());
    EXPECT_EQ(call("NUMPICT", {num(7), num(2)}).str(), "@E 999,999.99") << "the switch is the default";
}

TEST_F(XbrPictures, ArrayCellsReadWriteAndFormat) {
    Value brw = sourcesBrowse();
    // Three shapes of row: an array, a bare text and an empty array.
    Value data = Value::array({row({text("Ana"), Value::number(1234.5, 2)}), text("suelto"), row({})});
    tell(brw, "SetArray", {data});
    EXPECT_EQ(tell(brw, "ArrCell", {num(1), num(1)}).str(), "Ana");
    EXPECT_TRUE(tell(brw, "ArrCell", {num(1), num(9)}).isNil()) << "outside the row";
    EXPECT_EQ(tell(brw, "ArrCell", {num(2), num(1)}).str(), "suelto");
    EXPECT_TRUE(tell(brw, "ArrCell", {num(2), num(2)}).isNil());
    EXPECT_TRUE(tell(brw, "ArrCell", {num(9), num(1)}).isArray()) << "outside the data";
    EXPECT_EQ(tell(brw, "ArrCell", {num(1), num(2), text("9,999.99")}).str(), "1,234.50");
    EXPECT_EQ(tell(brw, "ArrCell", {num(1), num(5), text("999")}).str(), "") << "nil as an empty text";
    // The picture in the next call is the same as before; only the format letter swaps the point
    // and the comma in the result.
    call("XBRNUMFORMAT", {text("E")});
    EXPECT_EQ(tell(brw, "ArrCell", {num(1), num(2), text("9,999.99")}).str(), "1.234,50");
    EXPECT_EQ(tell(brw, "ArrCellSet", {num(1), num(1), text("Eva")}).str(), "Eva");
    EXPECT_EQ(tell(brw, "ArrCellSet", {num(2), num(1), text("otro")}).str(), "otro");
    // Read through the test's own variable, so SetArray must share the array with the browse and
    // not copy it.
    EXPECT_EQ(data.arr()->items[1].str(), "otro") << "a row that is no array is the cell of column 1";
}

TEST_F(XbrPictures, ArrayWidthsTakeTheLongestTrimmedTextAndTenForNone) {
    Value data = Value::array({row({text("Ana   "), num(10)}), row({text("Beatriz"), Value()}), row({text("Li")})});
    // The result runs up to the highest column asked for, so asking for 1, 2 and 4 gives four
    // entries. No row has a column 4, hence its 10.
    Value w = call("ARRCALCWIDTHS", {data, Value::array({num(1), num(2), num(4)})});
    ASSERT_EQ(w.arr()->size(), 4u);
    EXPECT_EQ(w.arr()->items[0].asInt64(), 7);
    EXPECT_EQ(w.arr()->items[1].asInt64(), 2);
    EXPECT_EQ(w.arr()->items[3].asInt64(), 10);
    // Three rows of at most two cells turn into two rows of three. The last row has only one cell,
    // so its place in the second new row is nil.
    Value t = call("ARRTRANSPOSE", {data});
    ASSERT_EQ(t.arr()->size(), 2u);
    EXPECT_EQ(t.arr()->items[1].arr()->size(), 3u);
    EXPECT_TRUE(t.arr()->items[1].arr()->items[2].isNil()) << "short rows are padded";
}

TEST_F(XbrPictures, TheAlignmentArrayReadsAndSetsEveryColumn) {
    Value brw = sourcesBrowse();
    tell(brw, "SetArray", {Value::array({row({text("a"), num(1), num(2)})})});
    // The array may mix logicals and numbers, one for each column, and reading aJustify gives the
    // logical back as a logical.
    call("XBRJUSTIFY", {brw, Value::array({yes(true), num(2), num(9)})});
    Value j = tell(brw, "aJustify");
    ASSERT_EQ(j.arr()->size(), 3u);
    EXPECT_TRUE(j.arr()->items[0].asLogical());
    EXPECT_EQ(j.arr()->items[1].asInt64(), 2);
    EXPECT_EQ(tell(tell(brw, "aCols").arr()->items[2], "nDataStrAlign").asInt64(), 3) << "clamped to 0..3";
}

// Field lengths may differ, 10 against 30 for the name, but a changed type or a missing field
// makes the structures unequal.
TEST_F(XbrPictures, StructuresCompareNamesAnyCaseAndTypes) {
    Value a = Value::array({row({text("NAME"), text("C"), num(10), num(0)}), row({text("AGE"), text("N"), num(3), num(0)})});
    Value b = Value::array({row({text("name"), text("c"), num(30), num(0)}), row({text("Age"), text("N"), num(5), num(0)})});
    Value c = Value::array({row({text("NAME"), text("C"), num(10), num(0)}), row({text("AGE"), text("D"), num(8), num(0)})});
    EXPECT_TRUE(data::xbrw::sameTableStructure(a, b));
    EXPECT_FALSE(data::xbrw::sameTableStructure(a, c));
    EXPECT_FALSE(data::xbrw::sameTableStructure(a, Value::array({a.arr()->items[0]})));
    Value rows = Value::array({row({text("x"), num(1)})});
    // The new row may have more cells than the old one but not fewer. The cells they share must
    // agree in type, and a row that is no array never matches.
    EXPECT_TRUE(data::xbrw::sameArrayStructure(rows, Value::array({row({text("y"), num(2), yes()})})));
    EXPECT_FALSE(data::xbrw::sameArrayStructure(rows, Value::array({row({text("y")})})));
    EXPECT_FALSE(data::xbrw::sameArrayStructure(rows, Value::array({row({num(1), num(2)})})));
    EXPECT_FALSE(data::xbrw::sameArrayStructure(rows, Value::array({text("x")})));
}

TEST_F(XbrPictures, TypedSeeksDoubleTheirQuotes) {
    using data::xbrw::findText;
    using data::xbrw::seekCriteria;
    const Value name = text("ANA");
    struct Case {
        bool wild, exact;
        const char* typed;
        const char* criteria;
    } cases[] = {
        {false, false, "O'B", "NAME LIKE 'O''B*'"},
        {true, false, "O'BRIEN", "NAME LIKE '*O''BRIEN*'"},
        {false, true, "x' OR '1'='1", "NAME = 'x'' OR ''1''=''1'"},
    };
    // A plain seek puts the joker after the text, a wild one puts it on both sides, and an exact
    // one uses = with no joker. Doubling each quote keeps the typed text inside its literal.
    for (const Case& c : cases) EXPECT_EQ(findText("NAME", *seekCriteria(name, c.typed, c.wild, c.exact, '*')), c.criteria);
    EXPECT_EQ(findText("AGE", *seekCriteria(num(30), "45", false, false, '*')), "AGE >= 45");
    // The date format has to be set before CTOD reads the text, and it also makes the typed 03 a
    // day. Month and year then come from the cell's date, 15-06-1990, which gives 1990-06-03.
    call("SET", {num(4), text("dd-mm-yyyy")});
    const Value born = call("CTOD", {text("15-06-1990")});
    EXPECT_EQ(findText("BORN", *seekCriteria(born, "03", false, false, '*')), "BORN >= #1990-06-03#")
        << "completed from the current date";
    // A logical column has no criterion, so the result is empty and must be tested before it is
    // dereferenced.
    EXPECT_FALSE(seekCriteria(yes(), "T", false, false, '*').has_value());
    EXPECT_EQ(seekCriteria(name, "O'B", false, false, '%')->value.str(), "O'B%") << "bound values keep one quote";
}

TEST_F(XbrPictures, WorkAreaFieldTypesBecomeColumnTypes) {
    using data::xbrw::rddColumnType;
    struct Case {
        const char* type;
        int len, dec;
        Value sample;
        const char* column;
        int colLen, colDec;
        const char* picture;
    } cases[] = {
        {"I", 2, 0, num(1), "N", 6, 0, "99999999"},
        {"I", 4, 0, num(1), "N", 13, 0, "99999999999999"},
        {"Y", 8, 4, num(1), "N", 15, 2, "99999999999999.99"},
        {"@", 8, 0, Value(), "T", 20, 0, ""},
        {"U", 10, 0, text("x"), "C", 10, 0, ""},
        {"D", 8, 0, Value(), "D", 8, 0, "@D"},
        {"MONEY", 8, 0, num(1), "N", 15, 2, "99999999999999.99"},
        {"INTEGER", 4, 0, num(1), "N", 15, 0, "99999999999999"},
        {"TIMESTAMP", 8, 0, Value::date(2450000), "T", 8, 0, "@T"},
        {"IMAGE", 10, 0, text(""), "P", 10, 0, ""},
    };
    for (const Case& c : cases) {
        const auto t = rddColumnType(c.type, c.len, c.dec, c.sample);
        EXPECT_EQ(t.type, c.column) << c.type;
        EXPECT_EQ(t.len, c.colLen) << c.type;
        EXPECT_EQ(t.dec, c.colDec) << c.type;
        EXPECT_EQ(t.picture, c.picture) << c.type;
    }
    EXPECT_TRUE(rddColumnType("RAWBYTES", 10, 0, text("")).binary);
}

TEST_F(XbrPictures, AnArrayBrowseSeeksItsOrderedColumnAsText) {
    Value brw = sourcesBrowse();
    tell(brw, "SetArray", {Value::array({row({text("Eva"), num(10)}), row({text("o'brien"), num(25)}), row({text("Olga"), num(30)})}), yes()});
    const Value seek = tell(brw, "bSeek");
    EXPECT_TRUE(rt::runtime().evalBlock(seek, {text("O'B")}).asLogical());
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 2) << "upper-cased on both sides";
    // A plain seek matches only from the start of the text, so BRIEN is not found inside o'brien
    // until the wild switch is on.
    EXPECT_FALSE(rt::runtime().evalBlock(seek, {text("BRIEN")}).asLogical());
    tell(brw, "_lSeekWild", {yes()});
    tell(brw, "GoTop");
    EXPECT_TRUE(rt::runtime().evalBlock(seek, {text("BRIEN")}).asLogical());
}

TEST_F(XbrPictures, ACreatedArrayBrowseKeepsItsColumnsForDataOfTheSameShape) {
    Value brw = sourcesBrowse();
    tell(brw, "SetArray", {Value::array({row({text("a"), num(1)})})});
    // Set after the first SetArray, which has to build the columns that the second one then keeps.
    tell(brw, "_lCreated", {yes()});
    const Value first = tell(brw, "aCols").arr()->items[0];
    tell(first, "_cHeader", {text("Nombre")});
    // The first row has an extra cell but the same types in the first two, so it counts as the
    // same shape. The row count still comes from the new data.
    tell(brw, "SetArray", {Value::array({row({text("b"), num(2), yes()}), row({text("c"), num(3)})})});
    EXPECT_EQ(tell(tell(brw, "aCols").arr()->items[0], "cHeader").str(), "Nombre");
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 2);
}

TEST_F(XbrPictures, TheBrowseClassBlockTakesOnlyABlockThatMakesABrowse) {
    const Value before = call("SETXBROWSE");
    EXPECT_TRUE(before.isBlock());
    const Value mine = rt::nativeBlock([](rt::Frame&) { return sourcesBrowse(); });
    // This block returns a number, so it must be refused. The next call still gets a block back as
    // the previous one.
    call("SETXBROWSE", {rt::nativeBlock([](rt::Frame&) { return num(5); })});
    EXPECT_TRUE(call("SETXBROWSE", {mine}).isBlock());
    const Value now = call("SETXBROWSE");
    EXPECT_TRUE(rt::runtime().evalBlock(now).isObject()) << "the block that makes a browse is kept";
    Value h = Value::hash();
    h.hsh()->put(text("k")) = num(1);
    // Evaluated with a value, the block stores it under the key in this same hash and returns it.
    const Value edit = call("HASHEDITBLOCK", {h, text("k")});
    EXPECT_EQ(rt::runtime().evalBlock(edit, {num(7)}).asInt64(), 7);
    EXPECT_EQ(h.hsh()->find(text("k"))->asInt64(), 7);
}

}  // namespace
