// Date and date-time functions under SET DATE / EPOCH / CENTURY, and the SET state by number.
#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;

namespace {

using DatesTest = LibTextTest;

// The rows pair a picture of the date with the epoch and century flag in force. CTOD's test
// applies the three members, while DTOC's applies only format and century, since the epoch matters
// only when a two-digit year is read.
struct DateSettings {
    const char* format;
    int epoch;
    bool century;
};

// A two-digit year lands in the hundred years that start at the epoch. With 1950, "49" becomes
// 2049 and "50" becomes 1950; with 1900, "24" is 1924, and with 1980 it is 2024. A four-digit year
// in the text is taken as written. The format decides the order of the parts, and blanks around
// them are ignored.
TEST_F(DatesTest, CtodUnderEachDateEpochAndCentury) {
    struct Case { DateSettings set; const char* text; int y, m, d; };
    const Case cases[] = {
        {{"dd-mm-yyyy", 1950, true}, "01-02-49", 2049, 2, 1},
        {{"dd-mm-yyyy", 1950, true}, "01-02-50", 1950, 2, 1},
        {{"dd-mm-yyyy", 1950, true}, "31-12-1999", 1999, 12, 31},
        {{"dd-mm-yyyy", 1950, true}, "1-2-2024", 2024, 2, 1},
        {{"dd-mm-yy", 1900, false}, "01-02-49", 1949, 2, 1},
        {{"mm/dd/yy", 1900, false}, "02/01/24", 1924, 2, 1},
        {{"mm/dd/yy", 1980, false}, "02/01/24", 2024, 2, 1},
        {{"mm/dd/yyyy", 1950, true}, "02/29/2024", 2024, 2, 29},
        {{"yyyy.mm.dd", 1950, true}, "2024.02.01", 2024, 2, 1},
        {{"yy/mm/dd", 1950, false}, "24/02/01", 2024, 2, 1},
        {{"dd/mm/yy", 1950, false}, "  01 / 02 / 03 ", 2003, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set.format) + " " + c.text);
        settings().dateFormat = c.set.format;
        settings().epoch = c.set.epoch;
        settings().century = c.set.century;
        EXPECT_EQ(call("CTOD", {S(c.text)}).julian(), julianFromYMD(c.y, c.m, c.d));
    }
}

// Text that cannot be a date raises no error: CTOD still returns a date value, with day number 0.
TEST_F(DatesTest, InvalidTextGivesTheEmptyDate) {
    settings().dateFormat = "dd-mm-yyyy";
    settings().epoch = 1950;
    // The rows cover blank text, days and months out of range, letters, and a missing year.
    // 29-02-1900 fails because 1900 divides by 100 but not by 400, so it is no leap year.
    for (const char* text : {"", "  -  -    ", "31-02-2024", "00-01-2024", "01-13-2024", "abc", "01-02", "29-02-1900"}) {
        SCOPED_TRACE(text);
        Value d = call("CTOD", {S(text)});
        ASSERT_TRUE(d.isDate());
        EXPECT_EQ(d.julian(), 0);
    }
}

// Four year digits appear if either the format has yyyy or century is on: "dd-mm-yy" with century
// gives 2024, and "yyyy.mm.dd" without century also gives 2024. Only yy with century off shortens
// the year to 24.
TEST_F(DatesTest, DtocFollowsFormatAndCentury) {
    struct Case { DateSettings set; const char* text; };
    const Value d = Date(2024, 2, 1);
    const Case cases[] = {
        {{"dd-mm-yyyy", 1950, true}, "01-02-2024"},
        {{"dd-mm-yy", 1950, false}, "01-02-24"},
        {{"dd-mm-yy", 1950, true}, "01-02-2024"},
        {{"mm/dd/yy", 1900, false}, "02/01/24"},
        {{"yyyy.mm.dd", 1900, false}, "2024.02.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings().dateFormat = c.set.format;
        settings().century = c.set.century;
        EXPECT_EQ(call("DTOC", {d}).str(), c.text);
    }
    settings().dateFormat = "dd-mm-yyyy";
    // The empty date keeps the separators and the width of the format: two blanks, two blanks,
    // then four for yyyy. This is the same blank text that CTOD turns back into day number 0.
    EXPECT_EQ(call("DTOC", {Value::date(0)}).str(), "  -  -    ");
}

TEST_F(DatesTest, PartsNamesAndStrings) {
    const Value d = Date(2024, 2, 29);   // a Thursday
    EXPECT_EQ(call("YEAR", {d}).asInt64(), 2024);
    EXPECT_EQ(call("MONTH", {d}).asInt64(), 2);
    EXPECT_EQ(call("DAY", {d}).asInt64(), 29);
    // Days of the week count from Sunday as 1, so Thursday is 5.
    EXPECT_EQ(call("DOW", {d}).asInt64(), 5);
    EXPECT_EQ(call("DOW", {Date(2024, 3, 3)}).asInt64(), 1);   // Sunday
    EXPECT_EQ(call("CDOW", {d}).str(), "Thursday");
    EXPECT_EQ(call("CMONTH", {d}).str(), "February");
    EXPECT_EQ(call("DTOS", {d}).str(), "20240229");
    EXPECT_EQ(call("STOD", {S("20240229")}).julian(), d.julian());

    // On the empty date the numeric parts are 0 and the names are empty strings, but DTOS returns
    // eight blanks, so its result has the same width as for a real date.
    const Value empty = Value::date(0);
    EXPECT_EQ(call("YEAR", {empty}).asInt64(), 0);
    EXPECT_EQ(call("DOW", {empty}).asInt64(), 0);
    EXPECT_EQ(call("CDOW", {empty}).str(), "");
    EXPECT_EQ(call("CMONTH", {empty}).str(), "");
    EXPECT_EQ(call("DTOS", {empty}).str(), "        ");
    // STOD needs eight digits that form a real date. February 30, a seven-character string, blanks
    // and letters give the empty date instead of an error.
    for (const char* bad : {"20240230", "2024021", "        ", "abcdefgh"}) EXPECT_EQ(call("STOD", {S(bad)}).julian(), 0) << bad;
}

TEST_F(DatesTest, LastDayOfMonth) {
    // The argument may be a date or a bare month number. A date brings its year, so February is 29
    // days in 2000 and 28 in 1900; the number 2 has no year and gives 28. Month 13 and text give 0
    // rather than an error.
    struct Case { Value arg; int64_t days; };
    const Case cases[] = {
        {Date(2000, 2, 29), 29}, {Date(1900, 2, 10), 28}, {Date(2024, 4, 1), 30}, {N(2), 28},
        {N(12), 31}, {N(13), 0}, {S("x"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(call("LASTDAYOM", {c.arg}).asInt64(), c.days) << c.arg.debugText();
    int64_t thisMonth = call("LASTDAYOM", {call("DATE")}).asInt64();
    // The empty date is treated as today, so it must give the length of the current month, not 0.
    EXPECT_EQ(call("LASTDAYOM", {Value::date(0)}).asInt64(), thisMonth);
}

// The clock's values cannot be known in advance, so these checks test types, shapes and ranges
// only.
TEST_F(DatesTest, ClockFunctions) {
    Value today = call("DATE");
    ASSERT_TRUE(today.isDate());
    EXPECT_GT(today.julian(), julianFromYMD(2020, 1, 1));
    std::string t = call("TIME").str();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
    // A day has 24 * 3600 = 86400 seconds, and the upper bound is exclusive.
    double s = call("SECONDS").asDouble();
    EXPECT_GE(s, 0);
    EXPECT_LT(s, 86400);
    EXPECT_TRUE(call("DATETIME").isDateTime());
}

TEST_F(DatesTest, DateTimesFromPartsAndText) {
    settings().dateFormat = "dd-mm-yyyy";
    settings().century = true;
    // The parts go in as year, month, day, hour, minute, second, whatever the date format says.
    // The rest of the test reaches this same moment by other routes and compares milliseconds.
    Value t = call("DATETIME", {N(2024), N(2), N(1), N(13), N(5), N(9)});
    ASSERT_TRUE(t.isDateTime());
    // Without a second argument TTOC follows the date format. With 1 it gives fourteen digits with
    // no separators, and with 2 only the time of day.
    EXPECT_EQ(call("TTOC", {t}).str(), "01-02-2024 13:05:09");
    EXPECT_EQ(call("TTOC", {t, N(1)}).str(), "20240201130509");
    EXPECT_EQ(call("TTOC", {t, N(2)}).str(), "13:05:09");
    EXPECT_EQ(call("TTOD", {t}).julian(), julianFromYMD(2024, 2, 1));
    EXPECT_EQ(call("HOUR", {t}).asInt64(), 13);
    EXPECT_EQ(call("MINUTE", {t}).asInt64(), 5);
    EXPECT_EQ(call("DTOT", {Date(2024, 2, 1), S("13:05:09")}).millis(), t.millis());
    // The time may also be a count of seconds into the day: 13 * 3600 + 5 * 60 + 9 = 47109, the
    // same as "13:05:09".
    EXPECT_EQ(call("DTOT", {Date(2024, 2, 1), N(13 * 3600 + 5 * 60 + 9)}).millis(), t.millis());
    EXPECT_EQ(call("CTOT", {S("01-02-2024 13:05:09")}).millis(), t.millis());
    EXPECT_EQ(call("CTOT", {S("nonsense")}).millis(), 0);
    // February 30 gives an empty date-time of 0 milliseconds, just as unreadable text does in CTOT
    // above.
    EXPECT_EQ(call("DATETIME", {N(2024), N(2), N(30)}).millis(), 0);
    // YEAR and DTOS take a date-time as well as a date, and use its date part.
    EXPECT_EQ(call("YEAR", {t}).asInt64(), 2024);
    EXPECT_EQ(call("DTOS", {t}).str(), "20240201");
}

// A wrong type raises an argument error, unlike a bad value of the right type, which yields an
// empty result. STOD, TTOC, HOUR and DTOT share code 1099; the other functions here have codes of
// their own. HOUR refuses a plain date, although YEAR accepts a date-time.
TEST_F(DatesTest, WrongTypesRaiseArgumentErrors) {
    expectArgError("CTOD", {N(1)}, 1119);
    expectArgError("DTOC", {S("01-02-2024")}, 1118);
    expectArgError("DTOS", {N(1)}, 1120);
    expectArgError("YEAR", {S("x")}, 1112);
    expectArgError("MONTH", {N(1)}, 1113);
    expectArgError("DAY", {Value()}, 1114);
    expectArgError("DOW", {N(1)}, 1115);
    expectArgError("CMONTH", {N(1)}, 1116);
    expectArgError("CDOW", {N(1)}, 1117);
    expectArgError("STOD", {N(20240101)}, 1099);
    expectArgError("TTOC", {S("x")}, 1099);
    expectArgError("HOUR", {Date(2024, 1, 1)}, 1099);
    expectArgError("DTOT", {S("x")}, 1099);
}

// --- the SET state ---

TEST_F(DatesTest, SetReturnsTheOldValueAndSetsTheNew) {
    // Logical settings accept a logical or the words ON and OFF in either case, and are read back
    // as logicals. Device text is stored in capitals, so "printer" comes back as "PRINTER".
    struct Case { int number; Value newValue; Value expectedOld; Value expectedNew; };
    const Case cases[] = {
        {setnum::Exact, L(true), L(false), L(true)},
        {setnum::Fixed, S("ON"), L(false), L(true)},
        {setnum::Decimals, N(4), N(2), N(4)},
        {setnum::DateFormat, S("dd-mm-yyyy"), S("mm/dd/yy"), S("dd-mm-yyyy")},
        {setnum::Epoch, N(1950), N(1900), N(1950)},
        {setnum::Exclusive, L(false), L(true), L(false)},
        {setnum::Deleted, S("on"), L(false), L(true)},
        {setnum::Cancel, L(false), L(true), L(false)},
        {setnum::Console, S("OFF"), L(true), L(false)},
        {setnum::Printer, L(true), L(false), L(true)},
        {setnum::Bell, L(true), L(false), L(true)},
        {setnum::Confirm, L(true), L(false), L(true)},
        {setnum::Insert, L(true), L(false), L(true)},
        {setnum::Exit, L(true), L(false), L(true)},
        {setnum::Wrap, L(true), L(false), L(true)},
        {setnum::Scoreboard, L(false), L(true), L(false)},
        {setnum::Path, S("C:\\DATA"), S(""), S("C:\\DATA")},
        {setnum::Default, S("C:\\TMP"), S(""), S("C:\\TMP")},
        {setnum::Device, S("printer"), S("SCREEN"), S("PRINTER")},
        {setnum::TypeAhead, N(100), N(50), N(100)},
        {setnum::AutoOpen, L(true), L(false), L(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Fresh settings before each row make expectedOld the default value and keep the rows
        // independent of their order.
        settings() = Settings();
        // With a value, SET stores it and returns the previous one; the call below, without a
        // value, only reads. Comparing debug text lets one table hold logicals, numbers and
        // strings.
        EXPECT_EQ(call("SET", {N(c.number), c.newValue}).debugText(), c.expectedOld.debugText());
        EXPECT_EQ(call("SET", {N(c.number)}).debugText(), c.expectedNew.debugText());
    }
}

TEST_F(DatesTest, SetFieldsAreWhatOthersRead) {
    settings() = Settings();
    call("SET", {N(setnum::Deleted), L(true)});
    call("SET", {N(setnum::Epoch), N(1950)});
    // For the alternate file, the third argument is the additive flag, stored in its own field
    // beside the name.
    call("SET", {N(setnum::AltFile), S("out.txt"), L(true)});
    EXPECT_TRUE(settings().deleted);
    EXPECT_EQ(settings().epoch, 1950);
    EXPECT_EQ(settings().alternateFile, "out.txt");
    EXPECT_TRUE(settings().alternateAdditive);
    EXPECT_EQ(settings().outputFilesGeneration, 1);
    // An empty name clears the alternate file, and leaving out the flag puts additive back to
    // false.
    call("SET", {N(setnum::AltFile), S("")});
    EXPECT_EQ(settings().alternateFile, "");
    EXPECT_FALSE(settings().alternateAdditive);
    EXPECT_TRUE(call("SET", {N(99)}).isNil());
}

// The century flag and the year width in the format must agree, whichever one is changed. Turning
// century on rewrites yy to yyyy, turning it off shortens it again, and storing a yyyy format
// turns century on.
TEST_F(DatesTest, CenturyAndDateFormatStayInStep) {
    settings() = Settings();
    call("SET", {N(setnum::DateFormat), S("dd-mm-yy")});
    EXPECT_FALSE(call("__SETCENTURY").asLogical());
    // The result is false although century is now on, because the call returns the setting it
    // replaced. The format check below proves the change.
    EXPECT_FALSE(call("__SETCENTURY", {L(true)}).asLogical());
    EXPECT_EQ(settings().dateFormat, "dd-mm-yyyy");
    EXPECT_EQ(call("DTOC", {Date(2024, 2, 1)}).str(), "01-02-2024");
    call("__SETCENTURY", {S("OFF")});
    EXPECT_EQ(settings().dateFormat, "dd-mm-yy");
    EXPECT_EQ(call("DTOC", {Date(2024, 2, 1)}).str(), "01-02-24");
    call("SET", {N(setnum::DateFormat), S("dd/mm/yyyy")});
    EXPECT_TRUE(settings().century);
}

TEST_F(DatesTest, SetHelpersReturnTheOldValue) {
    settings() = Settings();
    EXPECT_TRUE(call("SETCANCEL", {L(false)}).asLogical());
    EXPECT_FALSE(settings().cancel);
    EXPECT_EQ(call("SETCOLOR", {S("W+/B")}).str(), "W/N,N/W,N,N,N/W");
    EXPECT_EQ(settings().color, "W+/B");
    EXPECT_EQ(call("SETCURSOR", {N(0)}).asInt64(), 1);
    Value block = nativeBlock([](Frame&) { return Value(); });
    call("__SETFORMAT", {block});
    // The stored block must be the very same one, not merely a similar one. Calling __SETFORMAT
    // without an argument then clears it to NIL.
    EXPECT_TRUE(settings().formatBlock.identical(block));
    call("__SETFORMAT");
    EXPECT_TRUE(settings().formatBlock.isNil());
}

TEST_F(DatesTest, SetRejectsValuesOfTheWrongType) {
    settings() = Settings();
    // The capture records the errors raised, so the calls can finish and show their results: a
    // rejected value leaves the setting alone, and SET returns the current one.
    rt::testing::ErrorCapture capture;
    EXPECT_EQ(call("SET", {N(setnum::Decimals), S("4")}).asInt64(), 2);
    EXPECT_EQ(settings().decimals, 2);
    EXPECT_FALSE(call("SET", {N(setnum::Exact), S("maybe")}).asLogical());
    EXPECT_FALSE(settings().exact);
    call("SET", {N(setnum::Decimals), N(-1)});
    EXPECT_EQ(settings().decimals, 2);
    // One error is expected for each rejected value: "4" as text, the word "maybe", and -1
    // decimals. The count is asserted first because last() needs an error to read.
    ASSERT_EQ(capture.errors.size(), 3u);
    EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::Arg);
    EXPECT_EQ(capture.last(ErrField::Operation).str(), "SET");
    expectArgError("SET", {S("x")}, 2020);
    // A second capture starts with an empty list, so the count of 1 belongs to SETCANCEL alone.
    rt::testing::ErrorCapture cancelCapture;
    EXPECT_TRUE(call("SETCANCEL", {N(1)}).asLogical());
    ASSERT_EQ(cancelCapture.errors.size(), 1u);
    EXPECT_EQ(cancelCapture.last(ErrField::Operation).str(), "SETCANCEL");
}

}  // namespace

namespace {

// The day-number formulas as the textbook gives them, in signed arithmetic with every
// division written out: the run-time's own must agree on every day it can hold.
int64_t textbookJulian(int y, int m, int d) {
    // Counting years from March puts the leap day last. For 1 January 2000, a = 1, yy = 6799 and
    // mm = 10, so the sum is 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 = 2451545. The 4800 keeps
    // the divisions on positive numbers, where truncation equals rounding down.
    int64_t a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

bool textbookLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

TEST(DayNumbers, AgreeWithTheTextbookFormulasOnEveryDayFromYearOneTo9999) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The counter is seeded once and then grows by one per day across month and year ends. The
    // textbook formula is checked against it first, so a gap or a repeated number is caught even
    // if both formulas shared it.
    int64_t expected = textbookJulian(1, 1, 1);
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int last = m == 2 && textbookLeap(y) ? 29 : days[m - 1];
            // Day 0 and the day after the month's last must give 0, not roll into the neighbouring
            // month: 31 April is not 1 May.
            ASSERT_EQ(julianFromYMD(y, m, 0), 0) << y << "-" << m;
            ASSERT_EQ(julianFromYMD(y, m, last + 1), 0) << y << "-" << m;
            for (int d = 1; d <= last; ++d, ++expected) {
                ASSERT_EQ(textbookJulian(y, m, d), expected);
                ASSERT_EQ(julianFromYMD(y, m, d), expected) << y << "-" << m << "-" << d;
                // The way back must give the same year, month and day, so both directions are
                // tested on each day.
                int yy = 0, mm = 0, dd = 0;
                ymdFromJulian(expected, yy, mm, dd);
                ASSERT_TRUE(yy == y && mm == m && dd == d) << expected;
            }
        }
    }
    // Years run from 1 to 9999; anything outside, like a month or day out of range, gives 0.
    struct Invalid { int y, m, d; } invalid[] = {{0, 1, 1}, {10000, 1, 1}, {2024, 0, 1}, {2024, 13, 1}, {2024, 1, -1}, {1900, 2, 29}};
    for (const Invalid& c : invalid) EXPECT_EQ(julianFromYMD(c.y, c.m, c.d), 0) << c.y << "-" << c.m << "-" << c.d;
    // Starting from -1 shows that the function itself writes the zeros for day number 0.
    int y = -1, m = -1, d = -1;
    ymdFromJulian(0, y, m, d);
    EXPECT_TRUE(y == 0 && m == 0 && d == 0);
    ymdFromJulian(-5, y, m, d);
    EXPECT_TRUE(y == 0 && m == 0 && d == 0);
}

}  // namespace
