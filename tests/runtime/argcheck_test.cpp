// The shared argument readers, the registration tables and the commands registered as
// procedures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace {

using rt::Value;
using namespace rt::lib;

// What each reader makes of argument 1, with fallbacks "x", 2.5, 7, .T. and "fb".
struct Read {
    std::string text;
    double number = 0;
    int64_t integer = 0;
    bool logical = false;
    Value value;
    bool optBlock = false;
};

// Same type and contents (str, asDouble and asLogical answer empty, 0 and .F. for the other types).
bool same(const Value& a, const Value& b) {
    // The type is compared first because nil and an empty text give the same answers to the three
    // accessors. Contents are compared for values that are equal without being identical, such as
    // two separately built texts.
    return a.typeLetter() == b.typeLetter() &&
           (a.identical(b) || (a.str() == b.str() && a.asDouble() == b.asDouble() && a.asLogical() == b.asLogical()));
}

// The readers need a frame, so they are called inside a native block that gets args as its
// arguments. The block fills r by reference, which holds because evalBlock runs it before this
// function returns.
Read readFirst(std::vector<Value> args) {
    Read r;
    Value block = rt::nativeBlock([&](rt::Frame& f) {
        // Filled by position, so the order of the readers has to follow the order of the fields in
        // Read.
        r = {textOr(f, 1, "x"), numberOr(f, 1, 2.5), intOr(f, 1, 7), boolOr(f, 1, true), valueOr(f, 1, Value::string("fb")),
             rt::lib::optBlock(f, 1)};
        return Value();
    });
    rt::runtime().evalBlock(block, std::span<const Value>(args));
    return r;
}

TEST(ArgCheck, EachReaderTakesItsKindAndFallsBackOnAnyOther) {
    Value aBlock = rt::nativeBlock([](rt::Frame&) { return Value(); });
    struct Case {
        const char* what;
        std::vector<Value> args;
        const char* text;
        double number;
        int64_t integer;
        bool logical;
        Value value;
        bool optBlock;
    };
    // A nil counts as missing, but an empty text is a real text and is not replaced by the
    // fallback. valueOr takes any value that is not nil, intOr drops the decimals (3.75 gives 3),
    // and optBlock accepts a block or nothing at all.
    const Case cases[] = {
        {"missing", {}, "x", 2.5, 7, true, Value::string("fb"), true},
        {"nil", {Value()}, "x", 2.5, 7, true, Value::string("fb"), true},
        {"text", {Value::string("abc")}, "abc", 2.5, 7, true, Value::string("abc"), false},
        {"empty text", {Value::string("")}, "", 2.5, 7, true, Value::string(""), false},
        {"number", {Value::number(3.75, 2)}, "x", 3.75, 3, true, Value::number(3.75, 2), false},
        {"logical", {Value::logical(false)}, "x", 2.5, 7, false, Value::logical(false), false},
        {"block", {aBlock}, "x", 2.5, 7, true, aBlock, true},
    };
    for (const Case& c : cases) {
        // Each row runs every reader on the same argument, so a row shows both the reader that
        // accepts it and those that fall back.
        Read r = readFirst(c.args);
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_DOUBLE_EQ(r.number, c.number) << c.what;
        EXPECT_EQ(r.integer, c.integer) << c.what;
        EXPECT_EQ(r.logical, c.logical) << c.what;
        EXPECT_TRUE(same(r.value, c.value)) << c.what;
        EXPECT_EQ(r.optBlock, c.optBlock) << c.what;
    }
}

TEST(ArgCheck, AllArgsHandsOnWhatWasPassedAndNoMore) {
    for (size_t n : {0u, 1u, 3u}) {
        std::vector<Value> args;
        // Values start at 10, so they cannot be mistaken for their positions or for a zero
        // default.
        for (size_t i = 0; i < n; ++i) args.push_back(Value::integer(static_cast<int64_t>(i) + 10));
        std::vector<Value> seen;
        Value block = rt::nativeBlock([&](rt::Frame& f) {
            std::span<const Value> all = rt::lib::allArgs(f);
            // Copied while the block runs, because the span is a view and does not own the values.
            seen.assign(all.begin(), all.end());
            return Value();
        });
        rt::runtime().evalBlock(block, std::span<const Value>(args));
        // Stops the test on a wrong count, before the loop indexes seen.
        ASSERT_EQ(seen.size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(seen[i].asInt64(), args[i].asInt64()) << i;
    }
}

// Global because countCommand is a plain function with no captures and no result, so counting is
// how the test sees that it ran.
int commandsRun = 0;
void countCommand() { ++commandsRun; }
// The two answers differ so that a call shows which of the two tables it was served from.
Value answerLibrary(rt::Frame&) { return Value::string("library"); }
Value answerApplication(rt::Frame&) { return Value::string("application"); }

TEST(ArgCheck, TextOfReadsTextThroughAReferenceAndNothingElse) {
    // byRef is given the addresses of these cells, so they are declared before the table and
    // outlive it.
    rt::Cell text(Value::string("abc")), number(Value::integer(3));
    const struct {
        const char* what;
        Value value;
        const char* expected;
    } cases[] = {
        {"text", Value::string("abc"), "abc"},
        {"empty text", Value::string(""), ""},
        {"reference to text", Value::byRef(&text), "abc"},
        {"reference to a number", Value::byRef(&number), ""},
        {"number", Value::integer(3), ""},
        {"nil", Value(), ""},
    };
    // A reference is followed, but what it leads to must still be text: the one to a number reads
    // as empty, like the number itself.
    for (const auto& c : cases) EXPECT_EQ(textOf(c.value), c.expected) << c.what;
}

TEST(Registration, ATableRegistersEveryNameAndACommandAnswersNil) {
    // countCommand takes no frame and returns nothing; defineProcedure wraps it so that it fits in
    // the same table as an ordinary function.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ARGCHECK_TEST_ANSWER", answerLibrary}, rt::defineProcedure<countCommand>("ARGCHECK_TEST_COMMAND")};
    rt::defineLibrary(kFunctions);
    EXPECT_EQ(rt::runtime().call("ARGCHECK_TEST_ANSWER").str(), "library");
    // The change is checked, not the total, so the test also holds when it is repeated in one
    // process.
    int before = commandsRun;
    // The command takes no arguments; the one passed is ignored and the answer is nil.
    EXPECT_TRUE(rt::runtime().call("ARGCHECK_TEST_COMMAND", {Value::integer(1)}).isNil());
    EXPECT_EQ(commandsRun, before + 1);
}

TEST(Registration, TheApplicationsTableWinsOverTheLibrarysWhateverTheOrder) {
    static constexpr rt::NamedFunction kApplication[] = {{"ARGCHECK_TEST_BOTH", answerApplication}};
    static constexpr rt::NamedFunction kLibrary[] = {{"ARGCHECK_TEST_BOTH", answerLibrary}};
    // The application's table goes in first, so the library's comes later under the same name and
    // would win if the last registration simply replaced the earlier one.
    rt::defineApplication(kApplication);
    rt::defineLibrary(kLibrary);
    EXPECT_EQ(rt::runtime().call("ARGCHECK_TEST_BOTH").str(), "application");
}

}  // namespace
