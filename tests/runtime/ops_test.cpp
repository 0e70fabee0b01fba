// Operators: display format after arithmetic, strings and dates, comparisons under SET EXACT,
// the errors raised for bad operands and the operator methods of objects.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/error.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

using namespace rt;

namespace {

using BinaryOp = Value (*)(const Value&, const Value&);

// Goes through the same conversion as a number written in source, so the width and decimals an
// operand brings to an operator come from its spelling: "1.50" has 2 decimals in 4 columns, while
// "1" is an integer in 10.
Value literal(const char* literal) { return Value::fromLiteral(literal); }
using rt::lib::text;

// Restores the SET state a test changes.
class OpsTest : public ::testing::Test {
protected:
    // gtest runs this even after a fatal assertion has ended the test body, so a changed setting
    // does not reach the next test. A derived fixture that overrides it has to call it.
    void TearDown() override { runtime().settings = saved_; }
    Settings& settings() { return runtime().settings; }

private:
    // Copied while the fixture is being constructed, which gtest does anew for each test and
    // before SetUp, so the copy predates whatever the test body changes.
    Settings saved_ = runtime().settings;
};

// --- arithmetic: value, representation and display format ---

struct FormatCase {
    // Shown through SCOPED_TRACE, so a failure inside the loop tells which row it belongs to.
    const char* name;
    BinaryOp op;
    Value a, b;
    // Compared with isInteger(): true when the result has to stay a 64-bit integer, false when it
    // has to be a double, even if its value is whole, as for 10 / 2.
    bool exact;      // an exact integer
    double value;
    int decimals;
    int width;
};

TEST_F(OpsTest, ArithmeticKeepsClassicWidthAndDecimals) {
    const FormatCase cases[] = {
        {"dec_max_on_add", opAdd, literal("1.50"), literal("2.125"), false, 3.625, 3, 14},
        {"dec_max_on_sub", opSub, literal("1.5"), literal("0.25"), false, 1.25, 2, 13},
        {"int_plus_dec", opAdd, literal("1.5"), literal("1"), false, 2.5, 1, 12},
        {"dec_sum_on_mul", opMul, literal("1.5"), literal("2.25"), false, 3.375, 3, 14},
        {"div_set_decimals", opDiv, literal("10"), literal("4"), false, 2.5, 2, 13},
        {"div_even_still_double", opDiv, literal("10"), literal("2"), false, 5.0, 2, 13},
        {"int_add_exact", opAdd, literal("7"), literal("8"), true, 15, 0, 10},
        {"int_sub_exact", opSub, literal("7"), literal("8"), true, -1, 0, 10},
        {"int_mul_exact", opMul, literal("6"), literal("7"), true, 42, 0, 10},
        {"int_mul_wide", opMul, literal("100000"), literal("100000"), true, 1e10, 0, 20},
        {"mod_int", opMod, literal("7"), literal("3"), true, 1, 0, 10},
        {"mod_dividend_sign", opMod, Value::integer(-7), literal("3"), true, -1, 0, 10},
        {"mod_divisor_negative", opMod, literal("7"), Value::integer(-3), true, 1, 0, 10},
        {"mod_double", opMod, literal("7.5"), literal("2"), false, 1.5, 1, 12},
        {"pow_set_decimals", opPow, literal("2"), literal("10"), false, 1024, 2, 13},
        {"add_overflow", opAdd, Value::integer(INT64_MAX), literal("1"), false, 9223372036854775808.0, 0, 20},
        {"sub_overflow", opSub, Value::integer(INT64_MIN), literal("1"), false, -9223372036854775809.0, 0, 20},
        {"mul_overflow", opMul, Value::integer(INT64_MAX), literal("2"), false, 18446744073709551614.0, 0, 20},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Value r = c.op(c.a, c.b);
        // Fatal, because the checks below read the result as a number.
        ASSERT_TRUE(r.isNumber());
        EXPECT_EQ(r.isInteger(), c.exact);
        // Tolerates a few units in the last place. In the overflow rows the neighbouring integers
        // share one double (INT64_MIN - 1 rounds to -2^63), so there it is isInteger() above that
        // shows the switch to double.
        EXPECT_DOUBLE_EQ(r.asDouble(), c.value);
        EXPECT_EQ(r.decimals(), c.decimals);
        EXPECT_EQ(r.width(), c.width);
    }
}

// A double has 53 bits of mantissa, and just below 2^63 its values lie 1024 apart. INT64_MAX - 10
// would round to 2^63 on the way through one, so these results come out right only if the
// operators stay in 64-bit integers.
TEST_F(OpsTest, IntegerArithmeticIsExactPastDoublePrecision) {
    Value big = Value::integer(INT64_MAX - 10);
    EXPECT_EQ(opAdd(big, literal("3")).asInt64(), INT64_MAX - 7);
    EXPECT_EQ(opSub(Value::integer(INT64_MIN + 10), literal("3")).asInt64(), INT64_MIN + 7);
    // The plain C++ expression INT64_MIN % -1 is undefined, since its quotient 2^63 does not fit
    // in 64 bits, and on x86 it traps. The operator has to answer this divisor without performing
    // that division.
    EXPECT_EQ(opMod(Value::integer(INT64_MIN), Value::integer(-1)).asInt64(), 0);
}

// The first quotient relies on the initial setting of 2 decimals: 10 + 1 + 2 = 13 columns, so
// "2.50" has nine blanks before it. With 4 decimals the field grows to 15.
TEST_F(OpsTest, QuotientShowsSetDecimals) {
    EXPECT_EQ(numberText(opDiv(literal("10"), literal("4"))), "         2.50");
    // Changed between two divisions to show that the setting is read when the division is done.
    settings().decimals = 4;
    Value r = opDiv(literal("7"), literal("2"));
    EXPECT_EQ(r.decimals(), 4);
    EXPECT_EQ(numberText(r), "         3.5000");
}

// An integer literal gets the default field of 10 columns, or 20 when it is too long for that, as
// with the 11 digits of 12345678901. A literal with a decimal point is exactly as wide as its
// text. ".5" counts 3 columns rather than 2, because it is shown with a leading zero.
TEST_F(OpsTest, LiteralsTakeTheirWidthFromTheText) {
    struct Case { const char* text; bool exact; int decimals; int width; const char* shown; };
    const Case cases[] = {
        {"123", true, 0, 10, "       123"},
        {"12345678901", true, 0, 20, "         12345678901"},
        {"1.50", false, 2, 4, "1.50"},
        {".5", false, 1, 3, "0.5"},
        {"-1.50", false, 2, 5, "-1.50"},
        {"-7", true, 0, 10, "        -7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value v = Value::fromLiteral(c.text);
        EXPECT_EQ(v.isInteger(), c.exact);
        EXPECT_EQ(v.decimals(), c.decimals);
        EXPECT_EQ(v.width(), c.width);
        EXPECT_EQ(numberText(v), c.shown);
    }
}

// Unlike the binary operators, these keep the operand's own width and decimals instead of working
// out a new field.
TEST_F(OpsTest, UnaryMinusAndStepsKeepTheFormat) {
    Value n = opNeg(Value::number(2.5, 3, 12));
    EXPECT_DOUBLE_EQ(n.asDouble(), -2.5);
    EXPECT_EQ(n.width(), 12);
    EXPECT_EQ(n.decimals(), 3);
    EXPECT_EQ(opNeg(literal("5")).asInt64(), -5);
    EXPECT_EQ(numberText(opNeg(literal("5"))), "        -5");
    // A field as tight as the literal gets a column for the sign.
    EXPECT_EQ(numberText(opNeg(literal("1.50"))), "-1.50");
    // 2^63 is one more than the largest 64-bit integer, so the negation has to become a double.
    // Comparing the texts checks value and field together: 19 digits right-aligned in 20 columns.
    EXPECT_EQ(numberText(opNeg(Value::integer(INT64_MIN))), numberText(Value::number(9223372036854775808.0, 0, 20)));

    // Width 8 is not what 2 decimals would get by default (13), so finding it again proves that
    // the format was carried over.
    Value up = opInc(Value::number(1.25, 2, 8));
    EXPECT_DOUBLE_EQ(up.asDouble(), 2.25);
    EXPECT_EQ(up.width(), 8);
    EXPECT_EQ(up.decimals(), 2);
    Value down = opDec(literal("5"));
    EXPECT_TRUE(down.isInteger());
    EXPECT_EQ(down.asInt64(), 4);
    EXPECT_EQ(down.width(), 10);
    // A date steps by one whole day and stays a date.
    EXPECT_EQ(opInc(Value::date(2451545)).julian(), 2451546);
    EXPECT_EQ(opDec(Value::date(2451545)).julian(), 2451544);
}

// --- strings and dates ---

TEST_F(OpsTest, StringConcatenation) {
    // Minus also joins both strings, but moves the trailing blanks of the left one to the end: "AB
    // " - "CD" gives "ABCD  ". The total length stays the sum of both, even when the left string
    // is all blanks.
    struct Case { BinaryOp op; const char* a; const char* b; const char* result; };
    const Case cases[] = {
        {opAdd, "AB  ", "CD", "AB  CD"},
        {opSub, "AB  ", "CD", "ABCD  "},
        {opSub, "AB", "CD ", "ABCD "},
        {opSub, "   ", "X", "X   "},
        {opAdd, "", "", ""},
    };
    for (const Case& c : cases) {
        // The bar between the operands makes their trailing blanks visible in a failure message.
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        Value r = c.op(text(c.a), text(c.b));
        ASSERT_TRUE(r.isString());
        EXPECT_EQ(r.str(), c.result);
    }
}

// A number counts as days and may stand on either side of a plus. The difference of two dates is
// an integer count of days, negative when the left date is the earlier one: 2451545 - 2451576 =
// -31.
TEST_F(OpsTest, DateArithmetic) {
    Value d = Value::date(2451545);
    EXPECT_EQ(opAdd(d, literal("31")).julian(), 2451576);
    EXPECT_TRUE(opAdd(literal("1"), d).isDate());
    EXPECT_EQ(opAdd(literal("1"), d).julian(), 2451546);
    EXPECT_EQ(opSub(d, literal("1")).julian(), 2451544);
    Value days = opSub(Value::date(2451576), d);
    EXPECT_TRUE(days.isInteger());
    EXPECT_EQ(days.asInt64(), 31);
    EXPECT_EQ(opSub(d, Value::date(2451576)).asInt64(), -31);

    // A datetime is its Julian day number times the 86400000 milliseconds of a day, plus the time
    // of day. The LL suffix is needed because the product, about 2.1e14, does not fit in 32 bits.
    Value t = Value::dateTime(2451545LL * 86400000);
    Value later = opAdd(t, literal("0.5"));
    ASSERT_TRUE(later.isDateTime());
    // A fraction of a day moves the time: 0.5 * 86400000 = 43200000 milliseconds, or 12 hours.
    EXPECT_EQ(later.millis() - t.millis(), 43200000);
    EXPECT_EQ(opSub(t, literal("1")).millis(), 2451544LL * 86400000);
    EXPECT_EQ(opAdd(literal("2"), t).millis(), 2451547LL * 86400000);
}

// --- comparisons ---

TEST_F(OpsTest, CompareStringsBySetExact) {
    // With SET EXACT off, only as many characters as the right string has are compared, so "ABC" =
    // "AB" holds, "AB" = "ABC" does not, and an empty right string equals any left one. With it
    // on, whole strings are compared and trailing blanks do not count. The last column is for ==,
    // where blanks do count.
    struct Case { const char* a; const char* b; bool equalOff; bool equalOn; bool identical; };
    const Case cases[] = {
        {"ABC", "AB", true, false, false},
        {"AB", "ABC", false, false, false},
        {"ABC", "", true, false, false},
        {"", "ABC", false, false, false},
        {"AB ", "AB", true, true, false},
        {"AB", "AB ", false, true, false},
        {"AB", "AB", true, true, true},
        {"", "", true, true, true},
        {"  ", "", true, true, false},
        {"abc", "ABC", false, false, false},
    };
    // Both passes expect the same answer from ==, which shows that it does not depend on the
    // setting.
    for (bool exact : {false, true}) {
        settings().exact = exact;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.a + "\" vs \"" + c.b + "\" exact " + (exact ? "on" : "off"));
            bool equal = exact ? c.equalOn : c.equalOff;
            EXPECT_EQ(opEqual(text(c.a), text(c.b)).asLogical(), equal);
            // Must be the exact complement of = in both modes, including the prefix matches.
            EXPECT_EQ(opNotEqual(text(c.a), text(c.b)).asLogical(), !equal);
            EXPECT_EQ(opExactEqual(text(c.a), text(c.b)).asLogical(), c.identical);
        }
    }
}

// Ordering follows the same rule as equality. With SET EXACT off "ABC" and "AB" are equal over the
// two characters of the right string, so >= holds and > fails, whereas "AB" really is less than
// "ABC". For the unsigned bytes, 0xE9 is 233 and sorts after 'z' (122); as a signed char it would
// be -23 and sort before it.
TEST_F(OpsTest, StringOrdering) {
    struct Case { bool exact; BinaryOp op; const char* a; const char* b; bool result; };
    const Case cases[] = {
        {false, opGreaterEqual, "ABC", "AB", true},
        {false, opGreater, "ABC", "AB", false},
        {false, opLess, "AB", "ABC", true},
        {false, opLessEqual, "AB", "ABC", true},
        {false, opGreater, "B", "AB", true},
        {false, opLess, "AB", "B", true},
        {false, opLessEqual, "", "A", true},
        {false, opGreater, "\xE9", "z", true},   // bytes compare unsigned
        {true, opGreater, "ABC", "AB", true},
        {true, opLess, "AB", "AB ", false},
        {true, opLessEqual, "AB", "AB ", true},
        {true, opLess, "AB", "AB C", true},
        {true, opGreaterEqual, "AB", "ABC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        settings().exact = c.exact;
        EXPECT_EQ(c.op(text(c.a), text(c.b)).asLogical(), c.result);
    }
}

// The table relies on SET EXACT being off at first, since its rows choose the mode through the
// third argument. Swapping the operands is not symmetric in the inexact mode: "ABC" against "AB"
// gives 0, "AB" against "ABC" gives a negative result.
TEST_F(OpsTest, CompareStringsSign) {
    struct Case { const char* a; const char* b; bool exact; int sign; };
    const Case cases[] = {
        {"ABC", "AB", false, 0},  {"AB", "ABC", false, -1}, {"ABD", "ABC", false, 1},
        {"ABC", "AB", true, 1},   {"AB ", "AB", true, 0},   {"", "   ", true, 0},
        {"AB", "AC", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int r = compareStrings(c.a, c.b, c.exact);
        // Reduces the result to -1, 0 or 1, because only its sign is being tested, not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    settings().exact = true;   // SET EXACT forces whole-string comparison
    // The same operands and the same false argument gave 0 in the first row of the table.
    EXPECT_GT(compareStrings("ABC", "AB", false), 0);
}

// INT64_MAX and INT64_MAX - 1 become the same double, so the two big_ints rows hold only if
// integers are compared as integers. NIL may be tested for equality with other types and simply
// differs, without an error. Arrays are == only when they are the same array. $ looks for the left
// string in the right one, minds case and does not find an empty string.
TEST_F(OpsTest, CompareOtherTypes) {
    Value arr = Value::array(2);
    // Same size and same contents as arr, so only identity can tell the two apart.
    Value other = Value::array(2);
    struct Case { const char* name; BinaryOp op; Value a, b; bool result; };
    const Case cases[] = {
        {"int_eq_double", opEqual, literal("2"), literal("2.0"), true},
        {"int_lt_double", opLess, literal("1"), literal("1.5"), true},
        {"big_ints_exact", opEqual, Value::integer(INT64_MAX), Value::integer(INT64_MAX - 1), false},
        {"big_ints_order", opLess, Value::integer(INT64_MAX - 1), Value::integer(INT64_MAX), true},
        {"date_eq", opEqual, Value::date(10), Value::date(10), true},
        {"date_gt", opGreater, Value::date(11), Value::date(10), true},
        {"datetime_lt", opLess, Value::dateTime(5), Value::dateTime(6), true},
        {"false_lt_true", opLess, Value::logical(false), Value::logical(true), true},
        {"true_eq_true", opEqual, Value::logical(true), Value::logical(true), true},
        {"logical_ne", opNotEqual, Value::logical(true), Value::logical(false), true},
        {"nil_eq_nil", opEqual, Value(), Value(), true},
        {"nil_eq_number", opEqual, Value(), literal("1"), false},
        {"string_eq_nil", opEqual, text("A"), Value(), false},
        {"nil_ne_number", opNotEqual, Value(), literal("1"), true},
        {"nil_ne_nil", opNotEqual, Value(), Value(), false},
        {"nil_exact_string", opExactEqual, Value(), text(""), false},
        {"array_exact_self", opExactEqual, arr, arr, true},
        {"array_exact_other", opExactEqual, arr, other, false},
        {"number_exact", opExactEqual, literal("1.0"), literal("1"), true},
        {"contains", opContains, text("B"), text("ABC"), true},
        {"contains_case", opContains, text("b"), text("ABC"), false},
        {"contains_empty", opContains, text(""), text("ABC"), false},
        {"contains_longer", opContains, text("ABCD"), text("ABC"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value r = c.op(c.a, c.b);
        // An operand error would return the error handler's substitute instead of a comparison
        // result, so the type is checked before the value is read.
        ASSERT_TRUE(r.isLogical());
        EXPECT_EQ(r.asLogical(), c.result);
    }
    EXPECT_FALSE(opNot(Value::logical(true)).asLogical());
    EXPECT_TRUE(opNot(Value::logical(false)).asLogical());
}

// The cell stands once on the left and once on the right. Each time the operator has to work with
// the 4 inside it, not with a value of type ByRef, which would be a type mismatch.
TEST_F(OpsTest, OperandsByReferenceAreFollowed) {
    Value cell = Value::fromHeap(Type::ByRef, new Cell(literal("4")), true);
    EXPECT_EQ(opAdd(cell, literal("1")).asInt64(), 5);
    EXPECT_TRUE(opEqual(literal("4"), cell).asLogical());
}

// --- errors: substituted by the error block ---

// Installs an error block that records the error object and substitutes a value.
class OpsErrorTest : public OpsTest {
protected:
    // The block captures this, so it may stay installed only while the fixture exists; TearDown
    // takes it out again. It reads substitute_ when it runs, which lets a test choose another
    // substitute after SetUp.
    void SetUp() override {
        saved_ = runtime().errorBlock;
        runtime().errorBlock = nativeBlock([this](Frame& f) {
            ++calls_;
            // Keeps only the latest error; calls_ tells whether there was more than one.
            error_ = f.arg(1);
            return substitute_;
        });
    }
    void TearDown() override {
        runtime().errorBlock = saved_;
        error_ = Value();
        // The override replaces the base version, so without this call the settings would not be
        // restored.
        OpsTest::TearDown();
    }

    Value substitute_ = Value::integer(0);
    Value error_;
    int calls_ = 0;

private:
    // Holds the previous error block. It is separate from the private member of the same name in
    // OpsTest, which holds the settings.
    Value saved_;
};

// Until raiseSubst hands errors to the error block, nothing here can be observed.
#define REQUIRE_ERROR_MODULE() ASSERT_GT(calls_, 0)

// Integer and decimal operands share one code per operator, 1340 for / and 1341 for %. Whatever
// the handler returns becomes the result.
TEST_F(OpsErrorTest, ZeroDivisorIsSubstituted) {
    struct Case { BinaryOp op; Value a, b; int subCode; const char* operation; };
    const Case cases[] = {
        {opDiv, literal("1"), literal("0"), 1340, "/"},
        {opDiv, literal("1.5"), literal("0.00"), 1340, "/"},
        {opMod, literal("7"), literal("0"), 1341, "%"},
        {opMod, literal("7.5"), literal("0.0"), 1341, "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subCode);
        // Reset for each row; otherwise an error from an earlier row would satisfy the check that
        // this one raised its own.
        calls_ = 0;
        Value r = c.op(c.a, c.b);
        REQUIRE_ERROR_MODULE();
        EXPECT_EQ(calls_, 1);
        // The substitute comes back unchanged: even 1.5 / 0.00 gives the integer 0, not a double
        // with the decimals of a quotient.
        EXPECT_TRUE(r.isInteger());
        EXPECT_EQ(r.asInt64(), 0);
        ErrorInfo e = errorInfo(error_);
        EXPECT_EQ(e.genCode, eg::ZeroDiv);
        EXPECT_EQ(e.subCode, c.subCode);
        EXPECT_EQ(e.description, "Zero divisor");
        EXPECT_EQ(e.operation, c.operation);
        EXPECT_TRUE(e.canSubstitute);
        ASSERT_EQ(e.args.size(), 2u);
        // The error carries the operands themselves in their original order, left one first.
        EXPECT_TRUE(e.args[0].identical(c.a));
        EXPECT_TRUE(e.args[1].identical(c.b));
    }
}

// Each operator has its own subcode. Some rows mark limits that are easy to miss: an array cannot
// be compared with = even to itself, although == allows it; NIL has equality but no order; a date
// and a datetime do not compare; two dates cannot be added; and a date cannot be subtracted from a
// number.
TEST_F(OpsErrorTest, TypeMismatchRaisesArgumentError) {
    Value arr = Value::array(1);
    struct Case { BinaryOp op; Value a, b; int subCode; const char* operation; };
    const Case cases[] = {
        {opExactEqual, text("A"), literal("1"), 1070, "=="},
        {opEqual, arr, arr, 1071, "="},
        {opNotEqual, literal("1"), text("1"), 1072, "<>"},
        {opLess, Value(), Value(), 1073, "<"},
        {opLessEqual, Value::date(1), Value::dateTime(1), 1074, "<="},
        {opGreater, Value::logical(true), literal("1"), 1075, ">"},
        {opGreaterEqual, text("A"), Value::date(1), 1076, ">="},
        {opAdd, text("A"), literal("1"), 1081, "+"},
        {opAdd, Value(), literal("1"), 1081, "+"},
        {opAdd, Value::date(1), Value::date(1), 1081, "+"},
        {opSub, literal("1"), Value::date(1), 1082, "-"},
        {opMul, text("A"), literal("2"), 1083, "*"},
        {opDiv, literal("1"), text("A"), 1084, "/"},
        {opMod, Value::logical(true), literal("1"), 1085, "%"},
        {opPow, literal("2"), Value(), 1088, "^"},
        {opContains, text("A"), arr, 1109, "$"},
    };
    // A string that none of these operators could have computed, so finding it in the result
    // proves that it came from the handler.
    substitute_ = text("subst");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subCode);
        calls_ = 0;
        Value r = c.op(c.a, c.b);
        REQUIRE_ERROR_MODULE();
        EXPECT_EQ(r.str(), "subst");
        ErrorInfo e = errorInfo(error_);
        EXPECT_EQ(e.genCode, eg::Arg);
        EXPECT_EQ(e.subCode, c.subCode);
        EXPECT_EQ(e.description, "Argument error");
        EXPECT_EQ(e.operation, c.operation);
        EXPECT_EQ(e.args.size(), 2u);
    }
}

// A string is a wrong operand for all four operators. The argument list then holds one value
// instead of two.
TEST_F(OpsErrorTest, UnaryMismatchRaisesArgumentError) {
    using UnaryOp = Value (*)(const Value&);
    struct Case { UnaryOp op; int subCode; const char* operation; };
    const Case cases[] = {
        {opNeg, 1080, "-"}, {opNot, 1077, ".NOT."}, {opInc, 1086, "++"}, {opDec, 1087, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subCode);
        calls_ = 0;
        Value r = c.op(text("A"));
        REQUIRE_ERROR_MODULE();
        EXPECT_EQ(r.asInt64(), 0);
        ErrorInfo e = errorInfo(error_);
        EXPECT_EQ(e.genCode, eg::Arg);
        EXPECT_EQ(e.subCode, c.subCode);
        EXPECT_EQ(e.operation, c.operation);
        ASSERT_EQ(e.args.size(), 1u);
        EXPECT_EQ(e.args[0].str(), "A");
    }
}

// --- operator methods ---

Value timesHundred(Frame& f) { return Value::integer(f.arg(1).asInt64() * 100); }
Value alwaysTrue(Frame&) { return Value::logical(true); }
// Puts the receiver and the argument count into the result, so a test can see how the operator
// passed its operands.
Value textPlusObject(Frame& f) { return Value::string(f.self().str() + "+" + std::to_string(f.count())); }

// Leaves owner unset, because the class it will belong to is not known here; whoever stores the
// method in a class fills it in.
Method nativeMethod(const char* name, NativeFn fn) {
    Method m;
    m.name = name;
    m.kind = MethodKind::Native;
    m.native = fn;
    return m;
}

class OpsMethodTest : public OpsErrorTest {
protected:
    OpsMethodTest() {
        def_.name = def_.upper = "OPSOPERAND";
        def_.methods["+"] = nativeMethod("+", timesHundred);
        def_.methods["=="] = nativeMethod("==", alwaysTrue);
        // Runs after the insertions and by reference, since the map holds its own copies of the
        // methods and those are the ones that need their owner.
        for (auto& [name, m] : def_.methods) m.owner = &def_;
    }
    // The methods point back to it as their owner, so it is a member that lasts for the whole test
    // rather than a local of the constructor.
    ClassDef def_;
};

// The method gets the right operand as its first argument, so obj + 3 gives 3 * 100 = 300. The ==
// check uses two distinct objects, which would be unequal by identity.
TEST_F(OpsMethodTest, LeftObjectAnswersOperators) {
    Value obj = newObject(&def_);
    ASSERT_TRUE(obj.isObject() && answers(obj, "+"));
    EXPECT_EQ(opAdd(obj, literal("3")).asInt64(), 300);
    // An operator method takes precedence over identity.
    EXPECT_TRUE(opExactEqual(obj, newObject(&def_)).asLogical());

    // Only the left operand is asked; a missing method is a type mismatch.
    calls_ = 0;
    opAdd(literal("3"), obj);
    opMul(obj, literal("3"));
    ASSERT_GT(calls_, 0);
    // One error for 3 + obj, where the object stands on the right, and one for obj * 3, as the
    // class defines no "*".
    EXPECT_EQ(calls_, 2);
}

TEST_F(OpsMethodTest, StringWithObjectGoesToTheCharacterClass) {
    ClassDef textClass;
    textClass.name = textClass.upper = "OPSTEXT";
    textClass.methods["+"] = nativeMethod("+", textPlusObject);
    Method contains;
    contains.name = "$";
    contains.kind = MethodKind::Block;
    // A block method is handed the receiver as its first argument and the operand as its second,
    // hence a count of 2. The native method above reaches the receiver through self() and counts
    // only the operand.
    contains.block = nativeBlock([](Frame& f) {
        return Value::logical(f.count() == 2 && f.arg(1).str() == "ab" && f.arg(2).isObject());
    });
    textClass.methods["$"] = contains;
    for (auto& [name, m] : textClass.methods) m.owner = &textClass;

    // The class attached to a type is shared by the whole runtime and textClass is a local, so the
    // previous one must be put back before this test returns.
    const ClassDef* previous = runtime().classes.typeClass(Type::String);
    runtime().classes.attachToType(Type::String, &textClass);
    Value obj = newObject(&def_);
    // Only recorded here and asserted after the class is detached. A fatal assertion at this point
    // would return at once and leave the runtime pointing at a destroyed local.
    bool attached = runtime().classes.typeClass(Type::String) == &textClass && obj.isObject();
    Value sum = attached ? opAdd(text("ab"), obj) : Value();
    Value has = attached ? opContains(text("ab"), obj) : Value();
    Value plain = attached ? opAdd(text("ab"), text("c")) : Value();
    runtime().classes.attachToType(Type::String, previous);
    ASSERT_TRUE(attached);

    EXPECT_EQ(sum.str(), "ab+1");
    EXPECT_TRUE(has.asLogical());
    // Two strings still concatenate by the built-in rule although the attached class has a "+"
    // method; that method would have given "ab+1".
    EXPECT_EQ(plain.str(), "abc");
}

}  // namespace
