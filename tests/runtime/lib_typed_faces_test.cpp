// The typed faces C++ calls answer what the functions by name answer for the same arguments,
// under the SET state in force.
#include "tests/runtime/lib_text_fixture.h"

#include "runtime/lib/arrays.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/memolines.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/strings.h"

using namespace rt;
using namespace rttext;

namespace {

using TypedFacesTest = LibTextTest;

Value S(const char* s) { return Value::string(s); }
Value N(int64_t n) { return Value::integer(n); }

TEST_F(TypedFacesTest, DatesAsTheDateFunctions) {
    // Both sides read these settings. With an epoch of 1950 the two-digit year in "1-2-49" falls
    // before 50 and so means 2049.
    settings().dateFormat = "dd-mm-yyyy";
    settings().century = true;
    settings().epoch = 1950;
    // Beside ordinary dates the list has a leap day, a day that does not exist and an empty text.
    // Whatever Julian day comes out is carried through the checks below, so the parts and keys of
    // a blank date are compared too.
    for (const char* typed : {"01-02-2024", "29-02-2024", "31-02-2024", "", "1-2-49"}) {
        SCOPED_TRACE(typed);
        const int64_t jd = lib::dateFromText(typed);
        EXPECT_EQ(jd, call("CTOD", {S(typed)}).julian());
        const Value d = Value::date(jd);
        EXPECT_EQ(lib::dateKey(jd), text("DTOS", {d}));
        EXPECT_EQ(dateText(jd), text("DTOC", {d}));
        // The key goes back into a date by both ways, which also covers the key that a blank date
        // gives.
        EXPECT_EQ(lib::dateFromKey(lib::dateKey(jd)), call("STOD", {S(lib::dateKey(jd).c_str())}).julian());
        EXPECT_EQ(lib::yearOf(jd), call("YEAR", {d}).asInt64());
        EXPECT_EQ(lib::monthOf(jd), call("MONTH", {d}).asInt64());
        EXPECT_EQ(lib::dayOfMonth(jd), call("DAY", {d}).asInt64());
        EXPECT_EQ(lib::dayOfWeek(jd), call("DOW", {d}).asInt64());
    }
    // The keys include a day February does not have, one of seven digits, one of letters, and a
    // year before the epoch, which has no say over four-digit years.
    for (const char* key : {"20240229", "20240230", "2024022", "abcdefgh", "19000101"})
        EXPECT_EQ(lib::dateFromKey(key), call("STOD", {S(key)}).julian()) << key;
    EXPECT_EQ(lib::today(), call("DATE").julian());
}

TEST_F(TypedFacesTest, TextsAsTheTextFunctions) {
    // The byte \xe1 lies outside ASCII, so changing its case or converting it from OEM depends on
    // the code page tables and not on plain letter arithmetic.
    for (const char* s : {"", "abc Def", "\xe1gil", " x "}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(lib::upperCased(s), text("UPPER", {S(s)}));
        EXPECT_EQ(lib::lowerCased(s), text("LOWER", {S(s)}));
        EXPECT_EQ(lib::isEmpty(S(s)), call("EMPTY", {S(s)}).asLogical());
        EXPECT_EQ(codepage::oemTextToAnsi(s), text("OEMTOANSI", {S(s)}));
    }
    EXPECT_EQ(lib::replicated("ab", 3), text("REPLICATE", {S("ab"), N(3)}));
    // A negative count and, further down, a width smaller than the text are edge cases in which
    // both faces have to agree.
    EXPECT_EQ(lib::replicated("ab", -1), text("REPLICATE", {S("ab"), N(-1)}));
    EXPECT_EQ(lib::paddedCenter("ab", 7, '*'), text("PADC", {S("ab"), N(7), S("*")}));
    EXPECT_EQ(lib::paddedCenter("abcdef", 3), text("PADC", {S("abcdef"), N(3)}));
    // These are the empty values of several types: nil, zero, the blank date, false and an array
    // without elements.
    for (const Value& v : {Value(), N(0), Value::date(0), Value::logical(false), Value::array({})}) {
        EXPECT_EQ(lib::isEmpty(v), call("EMPTY", {v}).asLogical());
        EXPECT_EQ(lib::typeLetterOf(v), text("VALTYPE", {v}));
    }
}

TEST_F(TypedFacesTest, PicturesAndMemoLinesAsTheirFunctions) {
    const Value n = Value::number(1234.5, 2);
    // The @E picture exchanges the roles of comma and point, so the typed call has to read the
    // function part of the picture as well as its digits.
    EXPECT_EQ(picture::transform(n, "@E 9,999.99"), text("TRANSFORM", {n, S("@E 9,999.99")}));
    const char* memo = "one two three four five six seven\r\neight";
    EXPECT_EQ(lib::memoLineCount(memo, 10), call("MLCOUNT", {S(memo), N(10)}).asInt64());
    for (int64_t line = 1; line <= 6; ++line)
        EXPECT_EQ(lib::memoLine(memo, 10, line), text("MEMOLINE", {S(memo), N(10), N(line)})) << line;
}

TEST_F(TypedFacesTest, TransformOfAValueNoPictureFormatsRaisesItsArgumentError) {
    // The capture takes the raised error and supplies "subst" as the result in its place, which is
    // why transform returns that text.
    rt::testing::ErrorCapture capture(S("subst"));
    EXPECT_EQ(picture::transform(Value::array({}), "999"), "subst");
    // This one asserts because the two checks after it read the last captured error, which has to
    // exist.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 1122);
    EXPECT_EQ(capture.last(ErrField::Operation).str(), "TRANSFORM");
}

TEST_F(TypedFacesTest, SettingsReadAndWrittenAsSetDoes) {
    settings().dateFormat = "mm/dd/yy";
    settings().century = false;
    settings().decimals = 2;
    settings().exact = false;
    // The setters return the value that was in force before, so this call answers the old format
    // and the new one is read back separately.
    EXPECT_EQ(lib::setTextSetting(setnum::DateFormat, "dd/mm/yyyy"), "mm/dd/yy");
    EXPECT_TRUE(settings().century);   // four year digits
    EXPECT_EQ(lib::textSetting(setnum::DateFormat), call("SET", {N(setnum::DateFormat)}).str());
    // The century switch and the date format are tied both ways: turning it off cuts the year in
    // the format from four digits to two.
    EXPECT_TRUE(lib::setCentury(false));
    EXPECT_EQ(settings().dateFormat, "dd/mm/yy");
    EXPECT_EQ(lib::setNumberSetting(setnum::Decimals, 4), 2);
    EXPECT_EQ(call("SET", {N(setnum::Decimals)}).asInt64(), 4);
    EXPECT_FALSE(lib::setLogicalSetting(setnum::Exact, true));
    EXPECT_TRUE(lib::logicalSetting(setnum::Exact));
    rt::testing::ErrorCapture capture(S("subst"));
    lib::setNumberSetting(setnum::Decimals, -1);   // refused: stays as it was
    EXPECT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(settings().decimals, 4);
}

TEST_F(TypedFacesTest, ScanAsAscan) {
    // With exact off, "a" matches "ab" by its beginning; with exact on it does not. N(4) is in no
    // element and covers the search that finds nothing.
    const Value a = Value::array({S("ab"), N(3), Value::date(5)});
    for (const Value& wanted : {S("a"), N(3), Value::date(5), N(4)}) {
        settings().exact = false;
        EXPECT_EQ(lib::scanArray(a, wanted), call("ASCAN", {a, wanted}).asInt64());
        settings().exact = true;
        EXPECT_EQ(lib::scanArray(a, wanted), call("ASCAN", {a, wanted}).asInt64());
    }
}

}  // namespace
