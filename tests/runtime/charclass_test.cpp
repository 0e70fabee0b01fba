// Text combined with an automation object: the operators use the object's default value
// (its answer to OleValue), and a failure is one argument error for the operator.
#include <gtest/gtest.h>

#include <string>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"

using namespace rt;
using rt::testing::ErrorCapture;

namespace {

Value S(const char* s) { return Value::string(s); }

// Stands in for an automation object: OleValue answers the data xDefault.
Value oleValue(Frame& f) { return send(f.self(), "xDefault"); }

// The class is built once and kept in a static, because registering the same class name a second
// time throws.
const ClassDef* automationStandIn() {
    static const ClassDef* c =
        ClassBuilder("TOleStandIn").data("xDefault").method("OleValue", oleValue).build();
    return c;
}

Value automation(Value defaultValue) {
    Value o = newObject(automationStandIn());
    // A message with a leading underscore assigns the datum of that name, so this sets what
    // OleValue will answer.
    send(o, "_xDefault", {std::move(defaultValue)});
    return o;
}

// An object whose default value is the object itself.
Value selfDefaulting() {
    // The object ends up holding a reference to itself, which keeps it alive after its last
    // outside holder is gone. The test using it must store it in keep_, so that TearDown can break
    // the cycle.
    Value o = newObject(automationStandIn());
    send(o, "_xDefault", {o});
    return o;
}

using Operator = Value (*)(const Value&, const Value&);

// The op text serves twice: as the method name looked up in the class and as the Operation
// expected in the error.
struct OpCase {
    const char* op;
    Operator apply;
    int subCode;
};

// The three equality operators share subcode 1085, so in the error only the Operation text tells
// them apart.
const OpCase kOperators[] = {
    {"+", opAdd, 1081}, {"-", opSub, 1082}, {"=", opEqual, 1085}, {"==", opExactEqual, 1085},
    {"!=", opNotEqual, 1085},
};

// Saves the exact setting around each test, so that a test changing it does not alter comparisons
// in later ones, and clears the default value of the object in keep_.
class CharClassTest : public ::testing::Test {
protected:
    void SetUp() override { exact_ = runtime().settings.exact; }
    void TearDown() override {
        runtime().settings.exact = exact_;
        // The stand-in objects refer to themselves in some tests.
        send(keep_, "_xDefault", {Value()});
    }
    Value keep_ = newObject(automationStandIn());
private:
    bool exact_ = false;
};

TEST_F(CharClassTest, StringOleIsTheCharacterTypeClass) {
    const ClassDef* c = runtime().classes.typeClass(Type::String);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->upper, "STRINGOLE");
    const ClassDef* parent = runtime().classes.find("CHARACTER");
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(c->derivesFrom(parent));
    for (const char* op : {"+", "-", "=", "==", "!="}) EXPECT_NE(c->find(op), nullptr) << op;
}

TEST_F(CharClassTest, TextOperatorsUseTheDefaultValue) {
    struct Case {
        Operator apply;
        const char* text;
        Value defaultValue;
        Value expected;
    };
    // The '-' case moves the trailing blanks of the left text behind the right one: "ab  " and
    // "cd" give "abcd  ". With exact off, '=' is true when the left text begins with the right
    // one, so swapping the two texts changes the answer.
    const Case cases[] = {
        {opAdd, "Total: ", S("12"), S("Total: 12")},
        {opSub, "ab  ", S("cd"), S("abcd  ")},
        {opEqual, "abc", S("ab"), Value::logical(true)},     // '=' compares like text = text
        {opEqual, "ab", S("abc"), Value::logical(false)},
        {opExactEqual, "abc", S("ab"), Value::logical(false)},
        {opExactEqual, "abc", S("abc"), Value::logical(true)},
        {opNotEqual, "abc", S("abc"), Value::logical(false)},
        {opNotEqual, "abc", S("abd"), Value::logical(true)},
    };
    ErrorCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.defaultValue.str());
        Value r = c.apply(S(c.text), automation(c.defaultValue));
        EXPECT_EQ(r.type(), c.expected.type());
        EXPECT_TRUE(r.isString() ? r.str() == c.expected.str() : r.asLogical() == c.expected.asLogical());
    }
    EXPECT_TRUE(capture.errors.empty());
}

TEST_F(CharClassTest, SetExactGovernsEqualityWithTheDefaultValue) {
    // The same pair, "abc" and "ab", is equal in the table above; the default value must obey the
    // setting just as plain text does.
    runtime().settings.exact = true;
    EXPECT_FALSE(opEqual(S("abc"), automation(S("ab"))).asLogical());
}

// Each failure raises exactly one error, with the fields of the text operator, and the
// substituted value is the result; the failure inside is not seen by the error block.
TEST_F(CharClassTest, FailuresRaiseOneArgumentErrorForTheOperator) {
    struct Failure {
        const char* why;
        Value x;
    };
    // The last entry has a default object which could itself answer with text. Only one step is
    // followed, so it fails like the others.
    const Failure failures[] = {
        {"no default value", newObject(runtime().classes.find("TObject"))},
        {"default value of another type", automation(Value::integer(5))},
        {"default value that is an object", automation(automation(S("x")))},
    };
    for (const Failure& fl : failures) {
        for (const OpCase& op : kOperators) {
            SCOPED_TRACE(std::string(fl.why) + " " + op.op);
            // A new capture for each pair starts the error list empty, so the count of one below
            // belongs to this operator alone. The answer "subst" becomes the result, even for the
            // comparisons, which otherwise give a logical.
            ErrorCapture capture(S("subst"));
            Value r = op.apply(S("abc"), fl.x);
            ASSERT_EQ(capture.errors.size(), 1u);
            EXPECT_EQ(r.str(), "subst");
            EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::Arg);
            EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), op.subCode);
            EXPECT_EQ(capture.last(ErrField::Severity).asInt64(), es::Error);
            EXPECT_EQ(capture.last(ErrField::SubSystem).str(), "BASE");
            EXPECT_EQ(capture.last(ErrField::Description).str(), "argument error");
            EXPECT_EQ(capture.last(ErrField::Operation).str(), op.op);
            EXPECT_TRUE(capture.last(ErrField::CanSubstitute).asLogical());
            EXPECT_FALSE(capture.last(ErrField::CanDefault).asLogical());
            EXPECT_FALSE(capture.last(ErrField::CanRetry).asLogical());
            const ArrayData* args = capture.last(ErrField::Args).arr();
            ASSERT_NE(args, nullptr);
            ASSERT_EQ(args->size(), 2u);
            EXPECT_EQ(args->items[0].str(), "abc");
            // The error carries the object itself as the right operand, not the default value that
            // was tried.
            EXPECT_TRUE(args->items[1].identical(fl.x));
        }
    }
}

TEST_F(CharClassTest, AnObjectDefaultingToItselfEndsInTheError) {
    Value o = selfDefaulting();
    // Both variables share one object, so clearing the default through keep_ in TearDown also
    // releases this one.
    keep_ = o;
    ErrorCapture capture(S("subst"));
    EXPECT_EQ(opAdd(S("abc"), o).str(), "subst");
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 1081);
}

TEST_F(CharClassTest, TheErrorBlockIsBackAfterAFailure) {
    ErrorCapture capture(S("subst"));
    // Taken after the capture has installed its block. The failed operator must leave this very
    // block in place, or later errors would go elsewhere.
    Value block = runtime().errorBlock;
    opAdd(S("abc"), automation(Value::integer(5)));
    EXPECT_TRUE(runtime().errorBlock.identical(block));
}

TEST_F(CharClassTest, OtherOperatorsAndPlainTextAreUnchanged) {
    ErrorCapture capture(S("subst"));
    EXPECT_EQ(opAdd(S("a"), S("b")).str(), "ab");
    EXPECT_TRUE(capture.errors.empty());
    // '$' and ordering are not the class's: a text and an object do not mix.
    opContains(S("a"), automation(S("abc")));
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 1109);
    // The capital letter matters: the class's own operators report "argument error" in lower case,
    // so this text shows that '$' raised its usual error without going through them.
    EXPECT_EQ(capture.last(ErrField::Description).str(), "Argument error");
}

}  // namespace
