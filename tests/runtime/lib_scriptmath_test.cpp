// The math module of scripts: series trigonometry, loose conversions, the chart scale,
// HSL colours and COORD.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/memvars.h"
#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;
using rt::testing::ErrorCapture;

namespace {

using ScriptMathTest = LibTextTest;

// Full double precision, unlike the script's own PI, which a test below expects as 3.1415926536;
// the two lie about 1e-11 apart.
constexpr double kPi = std::numbers::pi;

// A({}) is an empty array and not nil; the tables below use both, and COORD is tested with each as
// its window.
Value A(std::vector<Value> items) { return Value::array(std::move(items)); }

// --- trigonometry ---

TEST_F(ScriptMathTest, SineAndCosineOfZero) {
    // Compared without tolerance: at zero the results must be exactly 0 and 1, unlike the table
    // that follows.
    EXPECT_EQ(call("SIN", {N(0)}).asDouble(), 0.0);
    EXPECT_EQ(call("COS", {N(0)}).asDouble(), 1.0);
}

TEST_F(ScriptMathTest, TrigonometryAgreesWithinTheSeriesTolerance) {
    struct Case { const char* fn; double x; double expected; };
    const Case cases[] = {
        {"SIN", kPi / 6, 0.5},          {"SIN", -kPi / 2, -1},          {"SIN", 3, std::sin(3.0)},
        {"SIN", 40, std::sin(40.0)},    {"SIN", -1000, std::sin(-1000.0)},
        {"COS", kPi, -1},               {"COS", 2.5, std::cos(2.5)},    {"COS", 1e4, std::cos(1e4)},
        {"TAN", kPi / 4, 1},            {"TAN", -1, std::tan(-1.0)},
        {"SEC", 0, 1},                  {"SEC", 1, 1 / std::cos(1.0)},
        {"CSC", kPi / 2, 1},            {"COT", kPi / 4, 1},
        {"ATN", 0, 0},                  {"ATN", 0.5, std::atan(0.5)},   {"ATN", 1, kPi / 4},
        {"ATN", -1, -kPi / 4},          {"ATN", 3, std::atan(3.0)},     {"ATN", 10, std::atan(10.0)},
        {"ATN", -10, std::atan(-10.0)}, {"ATN", 100, std::atan(100.0)}, {"ATN", 1e6, std::atan(1e6)},
        {"ASIN", 0.5, kPi / 6},         {"ASIN", -0.99, std::asin(-0.99)},
        {"ACOS", 0.5, kPi / 3},         {"ACOS", 0, kPi / 2},
        {"RADTODEG", kPi / 2, 90},      {"DEGTORAD", 180, kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + "(" + std::to_string(c.x) + ")");
        // The 4 is only the number of decimals the value carries and does not round it. Were kPi /
        // 6 cut to 0.5236, SIN would give about 0.500001 and miss the tolerance below.
        Value r = call(c.fn, {D(c.x, 4)});
        // A failed ASSERT leaves the whole test, so the cases after it are not tried; a failed
        // EXPECT lets the table go on.
        ASSERT_TRUE(r.isNumber());
        // The tolerance is absolute, so RADTODEG's 90 must also come within 2e-8, which is far
        // stricter relative to its size than for results near 1.
        EXPECT_NEAR(r.asDouble(), c.expected, 2e-8);
    }
}

TEST_F(ScriptMathTest, PiAndSigno) {
    Value pi = call("PI");
    // The value is the constant rounded to ten decimals, compared exactly, and its decimals must
    // say 10 as well.
    EXPECT_EQ(pi.asDouble(), 3.1415926536);
    EXPECT_EQ(pi.decimals(), 10);
    struct Case { double x; double sign; };
    // Zero counts as positive: SIGNO(0) is 1, so these cases have no third answer for it. The
    // result carries one decimal although the argument carries three.
    for (Case c : {Case{-3, -1}, Case{-0.001, -1}, Case{0, 1}, Case{2.5, 1}}) {
        Value s = call("SIGNO", {D(c.x, 3)});
        EXPECT_EQ(s.asDouble(), c.sign) << c.x;
        EXPECT_EQ(s.decimals(), 1);
    }
}

// A zero divisor in the formula raises the division's error (generic 5); what the error
// block substitutes goes on through the rest of the formula.
TEST_F(ScriptMathTest, ZeroDivisorsGoThroughTheDivision) {
    struct Case { const char* fn; double x; double afterSubstitutingZero; };
    // ASIN(2) lies outside the domain of the arc sine, yet it too must raise just the one division
    // error. For ACOS(1) the failed quotient counts as 0 and what is left of the formula is half
    // of the ten-decimal PI, not kPi / 2.
    const Case cases[] = {
        {"CSC", 0, 0},       {"COT", 0, 0},     {"ASIN", 1, 0},
        {"ASIN", 2, 0},      {"ACOS", 1, 3.1415926536 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + "(" + std::to_string(c.x) + ")");
        // The error block answers 0, which stands in for the quotient. The capture is made anew
        // for each case, so the count of one error below belongs to this call alone.
        ErrorCapture capture(N(0));
        Value r = call(c.fn, {D(c.x, 1)});
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::ZeroDiv);
        EXPECT_EQ(capture.last(ErrField::Operation).str(), "/");
        EXPECT_TRUE(capture.last(ErrField::CanSubstitute).asLogical());
        // Half of 3.1415926536 differs from kPi / 2 by about 5e-12, so 1e-12 is tight enough to
        // tell which of the two the formula used.
        EXPECT_NEAR(r.asDouble(), c.afterSubstitutingZero, 1e-12);
    }
}

TEST_F(ScriptMathTest, NonNumbersAreArgumentErrors) {
    std::vector<BadCall> cases;
    // The text "1" looks like a number but is refused all the same: these functions do not convert
    // their argument.
    for (const char* fn : {"SIN", "COS", "TAN", "ATN", "SEC", "CSC", "COT", "ASIN", "ACOS", "RADTODEG",
                           "DEGTORAD", "SIGNO", "DETMAXVAL", "RGB2HSL"})
        cases.push_back({fn, {S("1")}, 1099});
    // A missing argument is refused with the same subcode as one of the wrong type.
    cases.push_back({"SIN", {}, 1099});
    // The optional second argument is checked too: when given it must be a logical, so the text
    // "T" will not do.
    cases.push_back({"DETMAXVAL", {N(5), S("T")}, 1099});
    cases.push_back({"HSL2RGB", {N(0), S("0"), N(0)}, 1099});
    expectArgErrors(cases);
}

// SEC is the secant; the date-time function of that name is gone.
TEST_F(ScriptMathTest, SecIsTheSecant) {
    // The cosine of kPi / 3 is 0.5, so its secant is 1 / 0.5 = 2.
    EXPECT_NEAR(call("SEC", {D(kPi / 3, 4)}).asDouble(), 2, 1e-8);
    expectArgError("SEC", {Value::dateTime(86400000)}, 1099);
}

// --- conversions ---

TEST_F(ScriptMathTest, AsNumber) {
    // ASNUMBER of a date gives the days from it to today, so the expected 10 is built from the
    // script's own DATE and not from a fixed day.
    Value today = call("DATE");
    struct Case { Value u; int64_t expected; };
    // Text becomes the sum of its bytes: "AB" is 65 + 66 = 131. Bytes count as unsigned, so \xE9
    // is 233 and not negative. Nil, an empty text and an array all give 0.
    const Case cases[] = {
        {S("AB"), 131},  {S("\xE9"), 233},   {S(""), 0},  {L(true), 1},         {L(false), 0},
        {Value(), 0},    {A({N(1)}), 0},     {Value::date(today.julian() - 10), 10},
    };
    for (const Case& c : cases) EXPECT_EQ(call("ASNUMBER", {c.u}).asInt64(), c.expected) << c.u.debugText();
    // A number passes through unchanged, and its decimals with it.
    Value n = D(2.75, 2);
    Value same = call("ASNUMBER", {n});
    EXPECT_EQ(same.asDouble(), 2.75);
    EXPECT_EQ(same.decimals(), 2);
}

TEST_F(ScriptMathTest, AsString) {
    // The settings are changed without being put back here, because the fixture's TearDown
    // restores the saved copy.
    settings().dateFormat = "dd-mm-yyyy";
    settings().century = true;
    struct Case { Value u; const char* expected; };
    // The integer 12 comes out right-aligned in ten places, eight blanks and two digits. Logicals
    // become "1" and "0"; nil and an array give an empty text.
    const Case cases[] = {
        {N(12), "        12"}, {Date(2024, 2, 1), "01-02-2024"},
        {S("text"), "text"},   {L(true), "1"},             {L(false), "0"},
        {Value(), ""},         {A({}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text("ASSTRING", {c.u}), c.expected) << c.u.debugText();
    // For numbers the rule is agreement with STR, so the test compares the two functions and does
    // not spell out widths and decimals again.
    for (Value n : {D(3.25, 2), D(-1.5, 1), N(-7)}) EXPECT_EQ(text("ASSTRING", {n}), text("STR", {n}));
}

TEST_F(ScriptMathTest, UValToNumKeepsTextThatIsNoNumber) {
    struct Case { Value u; Value expected; };
    // Text is read as far as it makes a number, so " 3.5x" gives 3.5. Of the texts here that are
    // worth zero only "0" turns into a number; "0.00", "abc" and the empty text come back as they
    // were. Values that are neither text nor number give 0.
    const Case cases[] = {
        {S("abc"), S("abc")}, {S("0.00"), S("0.00")}, {S(""), S("")},   {S("0"), N(0)},
        {S("12"), N(12)},     {S(" 3.5x"), D(3.5, 1)}, {N(7), N(7)},    {Value(), N(0)},
        {L(true), N(0)},      {Date(2024, 1, 1), N(0)},
    };
    for (const Case& c : cases) {
        Value r = call("UVALTONUM", {c.u});
        SCOPED_TRACE(c.u.debugText());
        // The type is settled before the values are compared, since the branch below picks its
        // comparison by the type of the result.
        ASSERT_EQ(r.type(), c.expected.type());
        if (r.isString()) EXPECT_EQ(r.str(), c.expected.str());
        else EXPECT_EQ(r.asDouble(), c.expected.asDouble());
    }
}

TEST_F(ScriptMathTest, LRetLogical) {
    struct Case { Value u; bool expected; };
    // Apart from a true logical, only the single capital "T" counts as true here. The number 1 and
    // nil give false and raise nothing.
    const Case cases[] = {
        {L(true), true}, {L(false), false}, {S("T"), true}, {S("t"), false}, {S("TT"), false},
        {S(""), false},  {S("F"), false},   {N(1), false},  {Value(), false},
    };
    for (const Case& c : cases) {
        Value r = call("LRETLOGICAL", {c.u});
        ASSERT_TRUE(r.isLogical()) << c.u.debugText();
        EXPECT_EQ(r.asLogical(), c.expected) << c.u.debugText();
    }
}

// --- chart helpers ---

TEST_F(ScriptMathTest, DetMaxVal) {
    // A nil signedFlag means that the second argument is left out of the call, not that nil is
    // passed.
    struct Case { double x; Value signedFlag; double expected; };
    // The magnitude is rounded up to a quarter of its leading power of ten: 1234 has steps of 250
    // and gives 1250, 7.6 has steps of 0.25 and gives 7.75, 0.0042 has steps of 0.00025 and gives
    // 0.00425. A value already on a step, such as 1500, stays. The sign survives only when the
    // flag is true.
    const Case cases[] = {
        {1234, Value(), 1250},   {-1234, L(true), -1250}, {-1234, Value(), 1250}, {-1234, L(false), 1250},
        {1000, Value(), 1000},   {1001, Value(), 1250},   {1999, Value(), 2000},  {1500, Value(), 1500},
        {7.6, Value(), 7.75},    {123456, Value(), 125000}, {5e12, Value(), 5e12}, {0.3, Value(), 0.3},
        {0.0042, Value(), 0.00425}, {0, L(true), 0},
    };
    for (const Case& c : cases) {
        std::vector<Value> args = {D(c.x, 4)};
        if (!c.signedFlag.isNil()) args.push_back(c.signedFlag);
        Value r = runtime().call("DETMAXVAL", std::span<const Value>(args));
        // The tolerance scales with the expected value, since the table runs from 0.00425 to 5e12.
        // For an expected 0 it is 0 as well, so that case must be exact.
        EXPECT_NEAR(r.asDouble(), c.expected, std::fabs(c.expected) * 1e-12) << c.x;
    }
}

// The ASSERTs protect the element reads below, but they leave only this helper; the calling test
// continues. A tolerance of 0 demands exact values.
void expectTriple(const Value& r, double a, double b, double c, double tolerance) {
    ASSERT_TRUE(r.isArray());
    ASSERT_EQ(r.arr()->size(), 3u);
    EXPECT_NEAR(r.arr()->items[0].asDouble(), a, tolerance);
    EXPECT_NEAR(r.arr()->items[1].asDouble(), b, tolerance);
    EXPECT_NEAR(r.arr()->items[2].asDouble(), c, tolerance);
}

TEST_F(ScriptMathTest, RgbToHslOnThe239Scale) {
    // The arguments are either three components or one negative number that packs a colour as red
    // + 256 * green + 65536 * blue.
    struct Case { std::vector<Value> args; double h, s, l; };
    // For 64, 128, 192 the lightness is the middle of 64 and 192, that is 128 of 255. Saturation
    // is (192 - 64) / (510 - 256) = 64 / 127. Blue is largest, so the hue is 4 + (64 - 128) / 128
    // = 3.5 sectors of 239 / 6 each. Greys have no spread between their components, and hue and
    // saturation are then 0.
    const Case cases[] = {
        {{N(255), N(0), N(0)}, 0, 239, 119.5},
        {{N(0), N(255), N(0)}, 239.0 / 3, 239, 119.5},
        {{N(0), N(0), N(255)}, 239.0 * 2 / 3, 239, 119.5},
        {{N(255), N(0), N(128)}, 240 - 239.0 / 6 * 128 / 255, 239, 119.5},   // negative hue + 240
        {{N(128), N(128), N(128)}, 0, 0, 239.0 * 128 / 255},
        {{N(255), N(255), N(255)}, 0, 0, 239},
        {{N(64), N(128), N(192)}, 239.0 / 6 * 3.5, 239 * 64.0 / 127, 239 * 128.0 / 255},
        {{N(-0xFF0000)}, 239.0 * 2 / 3, 239, 119.5},                       // a colour number: blue
        {{N(-(64 + 128 * 256 + 192 * 65536))}, 239.0 / 6 * 3.5, 239 * 64.0 / 127, 239 * 128.0 / 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0].debugText());
        expectTriple(runtime().call("RGB2HSL", std::span<const Value>(c.args)), c.h, c.s, c.l, 1e-6);
    }
}

TEST_F(ScriptMathTest, HslToRgbInvertsAndTruncates) {
    expectTriple(call("HSL2RGB", {N(0), N(239), D(119.5, 1)}), 255, 0, 0, 0);
    expectTriple(call("HSL2RGB", {N(0), N(0), N(239)}), 255, 255, 255, 0);
    expectTriple(call("HSL2RGB", {N(0), N(0), N(0)}), 0, 0, 0, 0);
    // 120 / 239 * 255 is 128.03, so a grey of the scale's middle lands on 128.
    expectTriple(call("HSL2RGB", {N(0), N(0), N(120)}), 128, 128, 128, 0);   // 128.03 truncated
    expectTriple(call("HSL2RGB", {N(500), N(999), N(999)}), 255, 255, 255, 0);   // kept within 0-255
    // Round trips for hues of the first five sectors come back within one unit.
    const int colours[][3] = {{255, 0, 0}, {10, 200, 30}, {0, 0, 255}, {64, 128, 192}, {200, 180, 20}, {1, 2, 3}};
    for (const auto& rgb : colours) {
        Value hsl = call("RGB2HSL", {N(rgb[0]), N(rgb[1]), N(rgb[2])});
        // This reference points into the array held by hsl, which therefore has to stay alive
        // until HSL2RGB has been called.
        const auto& h = hsl.arr()->items;
        Value back = call("HSL2RGB", {h[0], h[1], h[2]});
        SCOPED_TRACE(std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]));
        expectTriple(back, rgb[0], rgb[1], rgb[2], 1);
        // The components must be integer values, not doubles that happen to be whole, although the
        // HSL numbers they come from have fractions.
        for (const Value& v : back.arr()->items) EXPECT_TRUE(v.isInteger());
    }
}

// COORD works on the caller's AWINDOW and ACOORD; each test makes them privates of a frame
// of its own.
class CoordTest : public ScriptMathTest {
protected:
    void declare(Value window, Value coord) {
        runtime().memvars.declarePrivate("AWINDOW", std::move(window));
        runtime().memvars.declarePrivate("ACOORD", std::move(coord));
    }
    // ACOORD is looked up by name on each call, because COORD may have put a new array into the
    // variable since the last look.
    static std::vector<double> coords() {
        std::vector<double> out;
        for (const Value& v : runtime().memvars.get("ACOORD").arr()->items) out.push_back(v.asDouble());
        return out;
    }
    // As a member it exists before the test body runs, so declare() already finds the frame, and
    // it lasts until the fixture is destroyed after TearDown.
    FrameGuard frame_{"COORDTEST", {}};
};

TEST_F(CoordTest, AnEmptyWindowStoresTheCoordinatesUnchanged) {
    declare(A({}), A({N(1), N(2), N(3), N(4)}));
    // The new point goes into the first two elements and the point that was there moves to the
    // last two, so the old 3 and 4 drop out. The arguments 30 and 40 leave no trace in the result.
    call("COORD", {N(10), N(20), N(30), N(40)});
    EXPECT_EQ(coords(), (std::vector<double>{10, 20, 1, 2}));
    // A true fifth argument swaps the two coordinates before they are stored: 10, 20 becomes 20,
    // 10.
    call("COORD", {N(10), N(20), Value(), Value(), L(true)});
    EXPECT_EQ(coords(), (std::vector<double>{20, 10, 10, 20}));
}

TEST_F(CoordTest, WorldToWindowWithTheColumnAxisMirrored) {
    // Window rows 10..110 and columns 20..220; world rows -5..5 and columns 100..300.
    declare(A({N(10), N(20), N(110), N(220), N(-5), N(100), N(5), N(300)}), A({N(7), N(8), N(0), N(0)}));
    // Row 0 is halfway from -5 to 5, so it lands at 10 + 0.5 * 100 = 60. Column 150 is a quarter
    // of the way from 100 to 300 and is measured from the right edge: 220 - 0.25 * 200 = 170.
    call("COORD", {N(0), N(150)});
    EXPECT_EQ(coords(), (std::vector<double>{60, 170, 7, 8}));
    call("COORD", {N(150), N(5), Value(), Value(), L(true)});   // swapped: row 5, column 150
    EXPECT_EQ(coords(), (std::vector<double>{110, 170, 60, 170}));
    // The lowest world row with the highest world column is the top left corner of the window, 10
    // and 20, because only the columns are mirrored.
    call("COORD", {N(-5), N(300)});
    EXPECT_EQ(coords(), (std::vector<double>{10, 20, 110, 170}));
}

TEST_F(CoordTest, ACoordThatIsNoArrayBecomesOne) {
    // A nil window behaves like the empty one above, so the coordinates are stored without
    // scaling.
    declare(Value(), Value());
    call("COORD", {N(3), N(4)});
    ASSERT_EQ(runtime().memvars.get("ACOORD").arr()->size(), 4u);
    EXPECT_EQ(coords()[0], 3);
    EXPECT_EQ(coords()[1], 4);
}

TEST_F(CoordTest, ErrorsOfCoord) {
    {
        // A world of no height: the division's error; a substituted 0 puts every row at the top.
        declare(A({N(10), N(20), N(110), N(220), N(5), N(100), N(5), N(300)}), A({}));
        // The capture begins after the variables are declared, so the single error counted below
        // comes from COORD itself.
        ErrorCapture capture(N(0));
        call("COORD", {N(0), N(150)});
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::ZeroDiv);
        // With the quotient replaced by 0 the row is 10 + 0 * 100. The column has a divisor of its
        // own and is still worked out as usual.
        EXPECT_EQ(coords()[0], 10);
        EXPECT_EQ(coords()[1], 170);
    }
    {
        // A window of fewer than eight numbers.
        runtime().memvars.assign("AWINDOW", A({N(1), N(2), N(3)}));
        ErrorCapture capture;
        call("COORD", {N(0), N(150)});
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::Arg);
        EXPECT_EQ(capture.last(ErrField::Operation).str(), "COORD");
    }
}

TEST_F(ScriptMathTest, CoordWithoutItsVariablesRaisesVariableDoesNotExist) {
    FrameGuard frame("COORDTEST", {});
    // The test means something only while no AWINDOW is visible, so that is made sure of before
    // the call.
    ASSERT_FALSE(runtime().memvars.exists("AWINDOW"));
    ErrorCapture capture;
    EXPECT_TRUE(call("COORD", {N(1), N(2)}).isNil());
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 1003);
    // Only AWINDOW is reported, in a single error, although this test declares no ACOORD either.
    EXPECT_EQ(capture.last(ErrField::Operation).str(), "AWINDOW");
}

}  // namespace
