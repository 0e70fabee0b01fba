// Expressions and their results: precedence, number formats, comparisons, macros, blocks,
// assignments, aliases and TYPE.
#include <gtest/gtest.h>

#include "expr_support.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"

using rt::testing::evalOrError;

namespace {

struct Case {
    const char* text;
    char type;            // type letter of the result
    const char* shown;    // the result's text form, leading blanks dropped
};

// The variables are set up afresh for each case, so a case may change them without affecting the
// next.
class ExprEval : public ::testing::TestWithParam<Case> {
protected:
    // The values refer to each other for the macro cases: CNAME holds the name NX, CPRE holds its
    // first letter, and CFN names a function. AV gets a new array each time because some cases
    // write to its elements.
    void SetUp() override {
        rt::Memvars& m = rt::runtime().memvars;
        m.declarePublic("CNAME");
        m.assign("CNAME", rt::Value::string("NX"));
        m.declarePublic("CPRE");
        m.assign("CPRE", rt::Value::string("N"));
        m.declarePublic("NX");
        m.assign("NX", rt::Value::integer(7));
        m.declarePublic("CEXPR");
        m.assign("CEXPR", rt::Value::string("1+2"));
        m.declarePublic("CFN");
        m.assign("CFN", rt::Value::string("LEN"));
        m.declarePublic("AV");
        m.assign("AV", rt::Value::array({rt::Value::integer(1), rt::Value::integer(2)}));
    }
    void TearDown() override {
        // W1 is not declared in SetUp: it comes into being when a case assigns it, so it is
        // released here along with the others, even after cases that did not use it.
        for (const char* n : {"CNAME", "CPRE", "NX", "CEXPR", "CFN", "AV", "W1"}) rt::runtime().memvars.release(n);
    }
    // As a member, the frame is built before SetUp and outlives TearDown, so the variables are
    // made and released inside it.
    rt::FrameGuard frame_{"EXPRTEST", {}};
};

TEST_P(ExprEval, GivesValueAndType) {
    const Case& c = GetParam();
    // Starts as NIL, which is why a case that ends in an error expects type U.
    rt::Value v;
    EXPECT_EQ(evalOrError(c.text, &v), c.shown) << c.text;
    EXPECT_EQ(v.deref().typeLetter(), c.type) << c.text;
}

// Powers group from the left, so 2**3**2 is 8 squared, 64, not 512. Unary minus binds tighter than
// a power: -2^2 is (-2)^2 = 4. .AND. goes before .OR., and a comma list gives its last value.
INSTANTIATE_TEST_SUITE_P(Precedence, ExprEval, ::testing::Values(
    Case{"1+2*3", 'N', "7"},
    Case{"(1+2)*3", 'N', "9"},
    Case{"10-4-3", 'N', "3"},
    Case{"7%3", 'N', "1"},
    Case{"2**3**2", 'N', "64.00"},
    Case{"-2^2", 'N', "4.00"},
    Case{"2*-3", 'N', "-6"},
    Case{"1+2=3", 'L', ".T."},
    Case{".NOT. 1=2", 'L', ".T."},
    Case{"!.F. .AND. .F.", 'L', ".F."},
    Case{".T. .OR. .F. .AND. .F.", 'L', ".T."},
    Case{"1 < 2 .AND. 2 < 3", 'L', ".T."},
    Case{"(1, 2, 3)", 'N', "3"},
    Case{"1, 2", 'N', "2"}));

// A sum keeps the larger number of decimals, while a product adds them: 2 + 1 gives 3.000. In
// 5.AND..T. the dot belongs to the operator, so the text compiles and fails on its operand types.
// After an operator, [ef] is a string, whereas after a value brackets index it. The gap in {1,, 3}
// counts as an element.
INSTANTIATE_TEST_SUITE_P(Literals, ExprEval, ::testing::Values(
    Case{"1.5", 'N', "1.5"},
    Case{"1.50 + 1", 'N', "2.50"},
    Case{"1.50 * 2.0", 'N', "3.000"},
    Case{"10 / 4", 'N', "2.50"},
    Case{".5", 'N', "0.5"},
    Case{"5. + 1", 'N', "6"},
    Case{"5.AND..T.", 'U', "ERR 1/1078 .AND."},
    Case{"0x1F", 'N', "31"},
    Case{"'ab' + \"cd\" + [ef]", 'C', "abcdef"},
    Case{".Y.", 'L', ".T."},
    Case{".n.", 'L', ".F."},
    Case{"NIL", 'U', "NIL"},
    Case{"{1, 2, {3, 4}}[3][2]", 'N', "4"},
    Case{"{1, 2, {3, 4}}[3, 1]", 'N', "3"},
    Case{"Len({1,, 3})", 'N', "3"},
    Case{"{}", 'A', "{ Array }"}));

// A single = compares only as far as the right operand reaches, so "abcd" = "ab" holds but the
// reverse does not. != negates that same comparison, which makes "abc" != "ab" false. == wants the
// whole strings equal.
INSTANTIATE_TEST_SUITE_P(Compare, ExprEval, ::testing::Values(
    Case{"\"abcd\" = \"ab\"", 'L', ".T."},
    Case{"\"abcd\" == \"ab\"", 'L', ".F."},
    Case{"\"ab\" = \"abcd\"", 'L', ".F."},
    Case{"\"abc\" != \"ab\"", 'L', ".F."},
    Case{"\"abc\" <> \"abd\"", 'L', ".T."},
    Case{"\"abc\" # \"abc\"", 'L', ".F."},
    Case{"'bc' $ 'abcd'", 'L', ".T."},
    Case{"2 >= 2 .AND. 1 <= 0", 'L', ".F."}));

// NoSuchFn is undefined, so evaluating the skipped operand or branch would show an ERR text
// instead of the expected result. A missing third argument of IIF gives NIL.
INSTANTIATE_TEST_SUITE_P(ShortCircuit, ExprEval, ::testing::Values(
    Case{"IIF(.T., 1, NoSuchFn())", 'N', "1"},
    Case{"IF(.F., NoSuchFn(), 'no')", 'C', "no"},
    Case{"IIF(.F., 1)", 'U', "NIL"},
    Case{".F. .AND. NoSuchFn()", 'L', ".F."},
    Case{".T. .OR. NoSuchFn()", 'L', ".T."}));

// The parts of a list run from left to right, so the last one shows what the earlier ones stored.
// W1++ gives the old value 3, --W1 the new value 2.
INSTANTIATE_TEST_SUITE_P(Assignments, ExprEval, ::testing::Values(
    Case{"W1 := 3, W1 += 2, W1", 'N', "5"},
    Case{"W1 := 3, W1++, W1", 'N', "4"},
    Case{"W1 := 3, W1++", 'N', "3"},
    Case{"W1 := 3, --W1", 'N', "2"},
    Case{"W1 := 2, W1 **= 3", 'N', "8.00"},
    Case{"W1 := 'a', W1 += 'b'", 'C', "ab"},
    Case{"AV[2] += 5, AV[2]", 'N', "7"},
    Case{"AV[1]++, AV[1]", 'N', "2"},
    Case{"AV[1] := 'x', AV[1]", 'C', "x"},
    Case{"M->NX := 8, NX", 'N', "8"}));

// The dot in &CPRE.X ends the macro's name, and X is joined to its text: N and X make NX. &CEXPR *
// 2 treats the macro as a unit, (1+2)*2 = 6; pasted in as plain text it would give 5.
INSTANTIATE_TEST_SUITE_P(Macros, ExprEval, ::testing::Values(
    Case{"&CNAME", 'N', "7"},
    Case{"&CNAME + 1", 'N', "8"},
    Case{"&CPRE.X", 'N', "7"},
    Case{"&(CPRE + 'X')", 'N', "7"},
    Case{"&CEXPR * 2", 'N', "6"},
    Case{"&CFN('abc')", 'N', "3"},
    Case{"&CNAME := 9, NX", 'N', "9"},
    Case{"&('AV')[2]", 'N', "2"}));

// In the second case the inner block still sees a = 10 after the outer one has returned, giving
// 15. The third shows that an inner block shares the variable rather than copying it: its
// assignment makes the outer a 2. A parameter without an argument is NIL, and a parameter NX hides
// the public NX.
INSTANTIATE_TEST_SUITE_P(Blocks, ExprEval, ::testing::Values(
    Case{"Eval({|a, b| a * b}, 6, 7)", 'N', "42"},
    Case{"Eval(Eval({|a| {|b| a + b}}, 10), 5)", 'N', "15"},
    Case{"Eval({|a| Eval({|| a := a + 1}), a}, 1)", 'N', "2"},
    Case{"Eval({|a| Eval({|| Eval({|| a * 3})})}, 2)", 'N', "6"},
    Case{"Eval({|| 1, 2, 3})", 'N', "3"},
    Case{"Eval({||})", 'U', "NIL"},
    Case{"Eval({|a| a})", 'U', "NIL"},
    Case{"Eval({|a| a := 4, a * 2})", 'N', "8"},
    Case{"Eval({|NX| NX}, 1)", 'N', "1"},
    Case{"{|| NX}", 'B', "{||...}"}));

// CNAME is overwritten here to supply a message name at run time; SetUp gives it back its value
// for the next case.
INSTANTIATE_TEST_SUITE_P(Sends, ExprEval, ::testing::Values(
    Case{"W1 := ErrorNew(), W1:Description := 'hola', W1:Description", 'C', "hola"},
    Case{"W1 := ErrorNew(), W1:SubCode := 5, W1:SubCode += 2, W1:SubCode", 'N', "7"},
    Case{"W1 := ErrorNew(), W1:Operation := 'op', CNAME := 'Operation', W1:&CNAME", 'C', "op"},
    Case{"W1 := ErrorNew(), W1:&('Gen' + 'Code') := 4, W1:GenCode", 'N', "4"}));

// UI marks a call to an existing function, U an unknown name, and UE a text in error, whether it
// fails to compile (1+) or to evaluate (1 + "a").
INSTANTIATE_TEST_SUITE_P(Type, ExprEval, ::testing::Values(
    Case{"TYPE('1')", 'C', "N"},
    Case{"TYPE('\"a\"')", 'C', "C"},
    Case{"TYPE('{1}')", 'C', "A"},
    Case{"TYPE('{|| 1}')", 'C', "B"},
    Case{"TYPE('.t.')", 'C', "L"},
    Case{"TYPE('NIL')", 'C', "U"},
    Case{"TYPE('Len(\"a\")')", 'C', "UI"},
    Case{"TYPE('NoSuchFn()')", 'C', "U"},
    Case{"TYPE('NoSuchVar')", 'C', "U"},
    Case{"TYPE('1+')", 'C', "UE"},
    Case{"TYPE('1 + \"a\"')", 'C', "UE"},
    Case{"TYPE('&CNAME')", 'C', "N"},
    Case{"TYPE('&CFN(\"a\")')", 'C', "UI"},
    Case{"TYPE('NX + 1')", 'C', "N"},
    Case{"W1 := ErrorNew(), TYPE('W1:SubCode')", 'C', "N"},
    Case{"W1 := ErrorNew(), TYPE('W1:NoSuchMessage')", 'C', "U"}));

// --- work areas --------------------------------------------------------------------------

struct AreaCase {
    const char* text;
    const char* shown;
};

// The areas are rebuilt for each case: the one that adds 1 to EMP->SUELDO expects 1001, although
// others store 5 and 6 there. Declared before the frame, they also outlive it.
class ExprAreas : public ::testing::TestWithParam<AreaCase> {
protected:
    rt::testing::FakeAreas areas_;
    rt::FrameGuard frame_{"EXPRTEST", {}};
};

TEST_P(ExprAreas, ReachFieldsByAlias) {
    rt::Memvars& m = rt::runtime().memvars;
    // The field holds 1000 and the variable 1, so the result tells which of the two was reached.
    m.declarePrivate("SUELDO", rt::Value::integer(1));
    EXPECT_EQ(evalOrError(GetParam().text), GetParam().shown) << GetParam().text;
}

// EMP is the current area, so plain SUELDO reads and writes its field. A parenthesised expression
// after an alias is evaluated with that area current, and the area may be given by alias, number
// or macro. An unknown alias and an unknown field raise different errors, while TYPE answers U for
// the alias.
INSTANTIATE_TEST_SUITE_P(Aliases, ExprAreas, ::testing::Values(
    AreaCase{"SUELDO * 2", "2000"},           // a field hides a variable of the same name
    AreaCase{"M->SUELDO", "1"},
    AreaCase{"FIELD->SUELDO", "1000"},
    AreaCase{"EMP->NOMBRE", "ANA"},
    AreaCase{"CON->CODCON", "A01"},
    AreaCase{"con->codcon", "A01"},
    AreaCase{"CON->(CODCON + '!')", "A01!"},
    AreaCase{"CON->(SUELDO)", "1"},           // no such field there: the variable
    AreaCase{"(2)->CODCON", "A01"},
    AreaCase{"('CON')->CODCON", "A01"},
    AreaCase{"(2)->(CODCON)", "A01"},
    AreaCase{"W1 := 'CON', &W1->CODCON", "A01"},
    AreaCase{"EMP->SUELDO := 5, SUELDO", "5"},
    AreaCase{"SUELDO := 6, EMP->SUELDO", "6"},
    AreaCase{"EMP->SUELDO += 1, EMP->SUELDO", "1001"},
    AreaCase{"TYPE('EMP->NOMBRE')", "C"},
    AreaCase{"TYPE('XX->NOMBRE')", "U"},
    AreaCase{"XX->NOMBRE", "ERR 15/1002 XX"},
    AreaCase{"CON->NOPE", "ERR 14/1003 CON->NOPE"},
    AreaCase{"FIELD->NOPE", "ERR 14/1003 FIELD->NOPE"}));

}  // namespace
