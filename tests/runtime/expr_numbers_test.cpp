// The expression machine works out two numbers itself: its results must be the operators' own,
// to the bit, the width and the decimals, and a zero divisor must still raise its error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expr_support.h"
#include "runtime/expr/macro.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/workarea.h"

// File-local names in a namespace of this file's own: the test programs compile in batches.
namespace expr_numbers_test {

using rt::testing::evalOrError;

using OpFn = rt::Value (*)(const rt::Value&, const rt::Value&);

struct Operator {
    const char* text;
    OpFn fn;
};

const Operator kOperators[] = {
    {"+", rt::opAdd}, {"-", rt::opSub}, {"*", rt::opMul}, {"/", rt::opDiv},
    {"=", rt::opEqual}, {"!=", rt::opNotEqual}, {"<", rt::opLess}, {"<=", rt::opLessEqual},
    {">", rt::opGreater}, {">=", rt::opGreaterEqual},
};

// Operands as a formula's source would write them: integers, decimals, the integer limits
// (where sums, differences and products leave the exact integers) and mixtures.
struct Operands {
    const char* a;
    const char* b;
};

const Operands kOperands[] = {
    {"7", "3"}, {"-7", "2"}, {"1.50", "2.25"}, {"0.1", "0.2"}, {"2500000", "1.5"},
    {"9223372036854775807", "1"}, {"-9223372036854775807", "5"}, {"4294967296", "4294967296"},
    {"123456789012", "3.5"}, {"3", "3.00"}, {"-0.5", "-0.50"}, {"1300000", "2500000"},
};

// Same type, same exactness, same bits, same width and decimals.
::testing::AssertionResult sameValue(const rt::Value& x, const rt::Value& y) {
    if (x.typeLetter() != y.typeLetter()) return ::testing::AssertionFailure() << "types differ";
    if (x.isLogical()) {
        if (x.asLogical() == y.asLogical()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "logicals differ";
    }
    double dx = x.asDouble(), dy = y.asDouble();
    if (x.isInteger() != y.isInteger() || x.asInt64() != y.asInt64() || std::memcmp(&dx, &dy, sizeof dx) != 0)
        return ::testing::AssertionFailure() << "numbers differ: " << dx << " and " << dy;
    if (x.width() != y.width() || x.decimals() != y.decimals())
        return ::testing::AssertionFailure() << "formats differ: " << x.width() << "," << x.decimals() << " and "
                                             << y.width() << "," << y.decimals();
    return ::testing::AssertionSuccess();
}

class ExprNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Memvars& m = rt::runtime().memvars;
        m.declarePublic("NA");
        m.declarePublic("NB");
    }
    void TearDown() override {
        rt::runtime().memvars.release("NA");
        rt::runtime().memvars.release("NB");
    }
    void set(const rt::Value& a, const rt::Value& b) {
        rt::runtime().memvars.assign("NA", a);
        rt::runtime().memvars.assign("NB", b);
    }
    rt::FrameGuard frame_{"EXPRNUMBERS", {}};
};

TEST_F(ExprNumbers, TheMachineGivesWhatTheOperatorGives) {
    for (const Operands& o : kOperands) {
        for (bool swapped : {false, true}) {
            rt::Value a = rt::Value::fromLiteral(swapped ? o.b : o.a);
            rt::Value b = rt::Value::fromLiteral(swapped ? o.a : o.b);
            set(a, b);
            for (const Operator& op : kOperators) {
                std::string text = std::string("NA ") + op.text + " NB";
                rt::Value byMachine = rt::runtime().evalBlock(rt::compileBlock(text));
                EXPECT_TRUE(sameValue(byMachine, op.fn(a, b))) << (swapped ? o.b : o.a) << " " << op.text << " "
                                                               << (swapped ? o.a : o.b);
            }
        }
    }
}

TEST_F(ExprNumbers, AZeroDivisorStillRaisesItsError) {
    set(rt::Value::integer(10), rt::Value::integer(0));
    EXPECT_EQ(evalOrError("NA / NB"), "ERR 5/1340 /");
    set(rt::Value::number(10.5, 1), rt::Value::number(0.0, 2));
    EXPECT_EQ(evalOrError("NA / NB"), "ERR 5/1340 /");
}

TEST_F(ExprNumbers, OperandsOfOtherTypesStillGoToTheOperators) {
    set(rt::Value::string("AB"), rt::Value::integer(1));
    EXPECT_EQ(evalOrError("NA + NB"), "ERR 1/1081 +");
    EXPECT_EQ(evalOrError("NB < NA"), "ERR 1/1073 <");
    set(rt::Value::string("ANA MARIA"), rt::Value::string("ANA"));
    EXPECT_EQ(evalOrError("NA = NB"), ".T.");
    EXPECT_EQ(evalOrError("NA + NB"), "ANA MARIAANA");
    set(rt::Value::date(2456308), rt::Value::integer(2));
    EXPECT_EQ(evalOrError("NA + NB > NA"), ".T.");
}

// With the table layer's field access and no area in use, a name is the variable: the layer
// answers that the area is not in use, and no position is looked up for the name.
TEST_F(ExprNumbers, AnAreaNotInUseHasNoFieldsToSearch) {
    rt::FieldAccess& fa = rt::fieldAccess();
    const rt::FieldAccess saved = fa;
    rt::tables::registerFieldAccess();
    rt::tables::AreaRegistry& areas = rt::tables::areas();
    const int previous = areas.currentNumber();
    areas.select(0);   // the lowest free area
    set(rt::Value::integer(40), rt::Value::integer(2));
    const std::string shown = evalOrError("NA + NB");
    uint64_t layout = 0;
    int pos = 7;
    rt::Value out;
    const int answer = fa.readFn(fa.context, 0, "NA", layout, pos, out);
    areas.select(previous);
    fa = saved;
    EXPECT_EQ(shown, "42");
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(pos, 7) << "no position looked up in an area not in use";
}

}  // namespace expr_numbers_test
