// Array and hash functions, called by name.
#include <cstdint>
#include <random>

#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;

namespace {

using ArraysTest = LibTextTest;

// Calls the array and hash functions by name and checks each result as diagnostic text, often with
// the argument array after the call. Tables of plain calls run through expectArrayCases; tests of
// scanning, walking and sorting hand in C++ lambdas as blocks, so they can record arguments, count
// calls, change the array or throw midway. A Value holding an array is a handle to shared
// contents, which is why a test sees in-place changes through the variable it passed. Settings
// such as exact belong to the runtime, not to a call, so a test sets them before the calls that
// depend on them.
Value A(std::initializer_list<Value> items) { return Value::array(std::vector<Value>(items)); }

// The lambdas given here mostly capture test locals by reference, so the block must not be called
// after those locals are gone. Arguments count from 1: f.arg(1) is the first one.
Value block(std::function<Value(Frame&)> fn) { return nativeBlock(std::move(fn)); }

// One call: the result and the first argument afterwards, both as diagnostic text.
struct ArrayCase {
    const char* fn;
    std::vector<Value> args;
    const char* result;
    // Null skips this check. A row without arguments must leave it null, because args[0] would not
    // exist.
    const char* firstAfter;
};

// The rows are const, but that protects only the handles: a function such as ADEL still changes
// the elements behind args[0], and firstAfter is compared with those changed elements.
void expectArrayCases(const std::vector<ArrayCase>& cases) {
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " -> " + c.result);
        Value r = runtime().call(c.fn, std::span<const Value>(c.args));
        EXPECT_EQ(r.debugText(), c.result);
        if (c.firstAfter) {
            EXPECT_EQ(c.args[0].debugText(), c.firstAfter);
        }
    }
}

// AADD gives back the added value, while ASIZE, ADEL and AINS give back the array. ADEL and AINS
// never change the length: deleting position 2 of {1, 2, 3} closes the gap and leaves NIL at the
// end, and inserting there drops the 3 to give {1, NIL, 2}. Positions outside the array, or left
// out, change nothing.
TEST_F(ArraysTest, BuildGrowShrinkInsertDelete) {
    // The INT64_MAX rows guard the range arithmetic: start 2 plus that count would overflow if
    // added directly, yet AFILL must clip the range to the last element and give {1, 0}.
    expectArrayCases({
        {"ARRAY", {N(2)}, "{NIL, NIL}", nullptr},
        {"ARRAY", {N(2), N(3)}, "{{NIL, NIL, NIL}, {NIL, NIL, NIL}}", nullptr},
        {"ARRAY", {N(0)}, "{}", nullptr},
        {"ARRAY", {}, "NIL", nullptr},
        {"AADD", {A({N(1)}), S("x")}, "\"x\"", "{1, \"x\"}"},
        {"AADD", {A({}), A({N(1)})}, "{1}", "{{1}}"},
        {"ASIZE", {A({N(1)}), N(3)}, "{1, NIL, NIL}", "{1, NIL, NIL}"},
        {"ASIZE", {A({N(1), N(2), N(3)}), N(1)}, "{1}", "{1}"},
        {"ASIZE", {A({N(1)}), N(-4)}, "{}", "{}"},
        {"ADEL", {A({N(1), N(2), N(3)}), N(2)}, "{1, 3, NIL}", "{1, 3, NIL}"},
        {"ADEL", {A({N(1), N(2), N(3)}), N(3)}, "{1, 2, NIL}", "{1, 2, NIL}"},
        {"ADEL", {A({N(1), N(2)}), N(5)}, "{1, 2}", "{1, 2}"},
        {"ADEL", {A({N(1), N(2)}), N(0)}, "{1, 2}", "{1, 2}"},
        {"ADEL", {A({}), N(1)}, "{}", "{}"},
        {"ADEL", {A({N(1), N(2)})}, "{1, 2}", "{1, 2}"},
        {"AINS", {A({N(1), N(2), N(3)}), N(2)}, "{1, NIL, 2}", "{1, NIL, 2}"},
        {"AINS", {A({N(1), N(2), N(3)}), N(1)}, "{NIL, 1, 2}", "{NIL, 1, 2}"},
        {"AINS", {A({N(1)}), N(2)}, "{1}", "{1}"},
        {"AINS", {A({}), N(1)}, "{}", "{}"},
        {"AINS", {A({N(1), N(2)})}, "{1, 2}", "{1, 2}"},
        {"ATAIL", {A({N(1), S("z")})}, "\"z\"", nullptr},
        {"ATAIL", {A({})}, "NIL", nullptr},
        {"AFILL", {A({N(1), N(2), N(3), N(4)}), N(0)}, "{0, 0, 0, 0}", nullptr},
        {"AFILL", {A({N(1), N(2), N(3), N(4)}), N(0), N(2)}, "{1, 0, 0, 0}", nullptr},
        {"AFILL", {A({N(1), N(2), N(3), N(4)}), N(0), N(2), N(2)}, "{1, 0, 0, 4}", nullptr},
        {"AFILL", {A({N(1), N(2)}), N(0), N(2), N(9)}, "{1, 0}", nullptr},
        {"AFILL", {A({N(1), N(2)}), N(0), N(5)}, "{1, 2}", nullptr},
        {"AFILL", {A({N(1), N(2)}), N(0), N(1), N(-1)}, "{1, 2}", nullptr},
        {"AFILL", {A({N(1), N(2)}), N(0), N(2), N(INT64_MAX)}, "{1, 0}", nullptr},
        {"AFILL", {A({N(1), N(2)}), N(0), N(INT64_MAX), N(INT64_MAX)}, "{1, 2}", nullptr},
    });
}

// ACOPY takes source, target, first source position, count and first target position, and returns
// the target. The count is clipped by what is left on both sides: from {1, 2, 3}, start 2, count
// 5, to position 2 of three zeros copies just 2 and 3, giving {0, 2, 3}.
TEST_F(ArraysTest, CopyAndClone) {
    expectArrayCases({
        {"ACOPY", {A({N(1), N(2), N(3)}), A({N(0), N(0)})}, "{1, 2}", nullptr},
        {"ACOPY", {A({N(1), N(2), N(3)}), A({N(0), N(0), N(0), N(0)})}, "{1, 2, 3, 0}", nullptr},
        {"ACOPY", {A({N(1), N(2), N(3)}), A({N(0), N(0), N(0)}), N(2)}, "{2, 3, 0}", nullptr},
        {"ACOPY", {A({N(1), N(2), N(3)}), A({N(0), N(0), N(0)}), N(1), N(1), N(3)}, "{0, 0, 1}", nullptr},
        {"ACOPY", {A({N(1), N(2), N(3)}), A({N(0), N(0), N(0)}), N(2), N(5), N(2)}, "{0, 2, 3}", nullptr},
        {"ACOPY", {A({N(1), N(2)}), A({N(0)}), N(1), N(2), N(9)}, "{0}", nullptr},
        {"ACOPY", {A({}), A({N(0)})}, "{0}", nullptr},
        {"ACOPY", {A({N(1)}), A({N(0)}), N(1), N(INT64_MAX), N(INT64_MAX)}, "{0}", nullptr},
    });
    // Within one array, overlapping ranges copy the elements as they were.
    Value same = A({N(1), N(2), N(3), N(4)});
    // Positions 1 to 3 go to 2 to 4 of the same array. Copying one by one from the front would
    // read values already overwritten and end as {1, 1, 1, 1}.
    runtime().call("ACOPY", {same, same, N(1), N(3), N(2)});
    EXPECT_EQ(same.debugText(), "{1, 1, 2, 3}");
    // The target position lies far past the end, so nothing is copied although the count of 9 is
    // too large as well.
    runtime().call("ACOPY", {same, same, N(1), N(9), N(INT64_MAX)});
    EXPECT_EQ(same.debugText(), "{1, 1, 2, 3}");

    // The same inner array is placed twice, so the clone must make one copy of it and use that in
    // both places, not two separate copies.
    Value inner = A({N(1)});
    Value source = A({inner, inner, S("t")});
    Value copy = runtime().call("ACLONE", {source});
    EXPECT_EQ(copy.debugText(), "{{1}, {1}, \"t\"}");
    EXPECT_FALSE(copy.identical(source));
    EXPECT_FALSE(copy.arr()->items[0].identical(inner));
    EXPECT_TRUE(copy.arr()->items[0].identical(copy.arr()->items[1]));   // sharing kept
    // Changing the original inner array must not show in the clone, which proves that the nested
    // level was copied too.
    inner.arr()->items[0] = N(9);
    EXPECT_EQ(copy.debugText(), "{{1}, {1}, \"t\"}");
}

// With exact off, an element matches when it begins with the sought text, so "ab" finds "abc" at
// 1; with exact on it goes on to "ab" at 2. The optional start and count limit the search: in {1,
// 2, 1, 1}, looking for 1 from position 2 gives 3, but with a count of 1 only the 2 is examined
// and the result is 0.
TEST_F(ArraysTest, ScanByEqualityFollowsSetExact) {
    struct ScanCase {
        bool exact;
        std::vector<Value> args;
        int64_t expected;
    };
    const std::vector<ScanCase> cases = {
        {false, {A({S("abc"), S("ab")}), S("ab")}, 1},     // a shorter text matches the start
        {true, {A({S("abc"), S("ab")}), S("ab")}, 2},
        {true, {A({S("abc"), S("ab  ")}), S("ab")}, 2},    // trailing blanks ignored
        {false, {A({S("ab"), S("abc")}), S("abc")}, 2},    // a longer text does not
        {false, {A({S("x"), S("")}), S("")}, 1},
        {true, {A({S("x"), S("")}), S("")}, 2},
        {false, {A({S("1"), N(1)}), N(1)}, 2},             // other types: no match, no error
        {false, {A({N(2), D(1.0, 1)}), N(1)}, 2},          // integer and double
        {false, {A({L(false), L(true)}), L(true)}, 2},
        {false, {A({Date(2024, 1, 2), Date(2024, 1, 3)}), Date(2024, 1, 3)}, 2},
        {false, {A({N(0), Value()}), Value()}, 2},
        {false, {A({N(1), N(2)}), N(3)}, 0},
        {false, {A({}), N(3)}, 0},
        {false, {A({N(1), N(2), N(1), N(1)}), N(1), N(2)}, 3},
        {false, {A({N(1), N(2), N(1), N(1)}), N(1), N(2), N(1)}, 0},
        {false, {A({N(1), N(2), N(1), N(1)}), N(1), N(9)}, 0},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.args[0].debugText() + " / " + c.args[1].debugText());
        // Rows of both modes are mixed, so the setting is written for every row instead of being
        // inherited from the one before.
        settings().exact = c.exact;
        // A fresh capture per row ties the check for no errors to this call: comparing a text with
        // a number has to count as no match, not raise an error.
        rt::testing::ErrorCapture capture;
        Value r = runtime().call("ASCAN", std::span<const Value>(c.args));
        EXPECT_TRUE(capture.errors.empty());
        EXPECT_EQ(r.asInt64(), c.expected);
    }
    // Arrays match only themselves.
    Value inner = A({N(1)});
    // The first element has equal contents but is another array, so a comparison by contents would
    // wrongly answer 1.
    EXPECT_EQ(call("ASCAN", {A({A({N(1)}), inner}), inner}).asInt64(), 2);
}

TEST_F(ArraysTest, ScanAndEvalWithBlocks) {
    std::vector<int64_t> seenPositions;
    // ASCAN passes the element and its position, and takes a true answer as the match.
    Value evens = block([&](Frame& f) {
        seenPositions.push_back(f.arg(2).asInt64());
        return L(f.arg(1).asInt64() % 2 == 0);
    });
    // The walk stops at the first true answer: 4 is at position 3, so the block never sees the 6
    // at position 4.
    EXPECT_EQ(call("ASCAN", {A({N(1), N(3), N(4), N(6)}), evens}).asInt64(), 3);
    EXPECT_EQ(seenPositions, (std::vector<int64_t>{1, 2, 3}));
    // The result counts from the start of the array even when the search begins later: 6 is found
    // at 4, not at 1.
    EXPECT_EQ(call("ASCAN", {A({N(1), N(3), N(4), N(6)}), evens, N(4)}).asInt64(), 4);

    int64_t sum = 0;
    // Multiplying element by position makes the sum depend on both arguments. Start 2 with count 2
    // visits 2 and 3 and adds 2*2 + 3*3 = 13.
    Value add = block([&](Frame& f) {
        sum += f.arg(1).asInt64() * f.arg(2).asInt64();
        return Value();
    });
    Value a = A({N(1), N(2), N(3), N(4)});
    EXPECT_TRUE(call("AEVAL", {a, add}).identical(a));
    EXPECT_EQ(sum, 1 + 4 + 9 + 16);
    sum = 0;
    call("AEVAL", {a, add, N(2), N(2)});
    EXPECT_EQ(sum, 4 + 9);

    // A block that changes the array it walks: growth does not extend the walk, shrinking ends it.
    Value grows = A({N(1), N(2)});
    int calls = 0;
    // Each call appends an element, so a walk that read the length again at each step would never
    // end.
    call("AEVAL", {grows, block([&](Frame&) { ++calls; return call("AADD", {grows, N(0)}); })});
    EXPECT_EQ(calls, 2);
    Value shrinks = A({N(1), N(2), N(3)});
    calls = 0;
    call("AEVAL", {shrinks, block([&](Frame&) { ++calls; return call("ASIZE", {shrinks, N(0)}); })});
    EXPECT_EQ(calls, 1);
    calls = 0;
    Value shrinks2 = A({N(1), N(2), N(3)});
    // The block empties the array and answers false. The scan must notice the new length before
    // fetching position 2, and report no match.
    EXPECT_EQ(call("ASCAN", {shrinks2, block([&](Frame&) { ++calls; call("ASIZE", {shrinks2, N(0)}); return L(false); })}).asInt64(), 0);
    EXPECT_EQ(calls, 1);
}

// Mixed types sort by type first: NIL, logicals, numbers, dates, texts. Trailing blanks do not
// count, so "a  " and "a" tie and keep their order. Start 2 with count 3 sorts just the middle of
// {5, 4, 3, 2, 1}, giving {5, 2, 3, 4, 1}.
TEST_F(ArraysTest, SortAscendingByTypeAndValue) {
    expectArrayCases({
        {"ASORT", {A({N(3), N(1), D(2.5, 1), N(-7)})}, "{-7, 1, 2.5, 3}", nullptr},
        {"ASORT", {A({S("b"), S("a  "), S("ab"), S("a")})}, "{\"a  \", \"a\", \"ab\", \"b\"}", nullptr},
        {"ASORT", {A({S("x"), N(2), Date(2024, 5, 1), L(true), Value(), L(false), N(1)})},
         "{NIL, .F., .T., 1, 2, 05/01/24, \"x\"}", nullptr},
        {"ASORT", {A({N(5), N(4), N(3), N(2), N(1)}), N(2), N(3)}, "{5, 2, 3, 4, 1}", nullptr},
        {"ASORT", {A({N(5), N(4), N(3)}), N(2)}, "{5, 3, 4}", nullptr},
        {"ASORT", {A({N(2), N(1)}), N(5)}, "{2, 1}", nullptr},
        {"ASORT", {A({})}, "{}", nullptr},
    });
    // Texts order the same way whatever SET EXACT says.
    settings().exact = true;
    EXPECT_EQ(call("ASORT", {A({S("ab"), S("a")})}).debugText(), "{\"a\", \"ab\"}");
}

TEST_F(ArraysTest, SortWithBlockIsStable) {
    // Pairs {key, original position}; sorted by key with "<" and with "<=", equal keys keep
    // their order both ways.
    auto pairs = [] {
        std::vector<Value> items;
        const int keys[] = {3, 1, 2, 1, 3, 2, 1, 3, 2, 1, 1};
        for (int i = 0; i < 11; ++i) items.push_back(A({N(keys[i]), N(i + 1)}));
        return Value::array(items);
    };
    const char* expected =
        "{{1, 2}, {1, 4}, {1, 7}, {1, 10}, {1, 11}, {2, 3}, {2, 6}, {2, 9}, {3, 1}, {3, 5}, {3, 8}}";
    // NIL for start and count leaves them at their defaults, so the whole array is sorted.
    Value strict = pairs();
    call("ASORT", {strict, Value(), Value(), block([](Frame& f) {
        return L(f.arg(1).arr()->items[0].asInt64() < f.arg(2).arr()->items[0].asInt64());
    })});
    EXPECT_EQ(strict.debugText(), expected);
    Value loose = pairs();
    // For equal keys "<=" answers true in both directions, which breaks the strict ordering that
    // std::sort requires. The sort has to cope with that and still keep tied pairs in their
    // original order.
    call("ASORT", {loose, Value(), Value(), block([](Frame& f) {
        return L(f.arg(1).arr()->items[0].asInt64() <= f.arg(2).arr()->items[0].asInt64());
    })});
    EXPECT_EQ(loose.debugText(), expected);

    Value down = A({N(1), N(3), N(2)});
    call("ASORT", {down, Value(), Value(), block([](Frame& f) { return L(f.arg(1).asInt64() > f.arg(2).asInt64()); })});
    EXPECT_EQ(down.debugText(), "{3, 2, 1}");
}

TEST_F(ArraysTest, SortSurvivesHostileBlocks) {
    // Random answers: some permutation of the elements, no fault.
    std::mt19937 random(7);
    std::vector<Value> items;
    for (int i = 0; i < 200; ++i) items.push_back(N(i));
    Value a = Value::array(items);
    call("ASORT", {a, Value(), Value(), block([&](Frame&) { return L(random() % 2 == 0); })});
    std::vector<int64_t> seen;
    // Once sorted, the collected values must be exactly 0 to 199, which shows that no element was
    // lost or doubled. The order ASORT left is not checked, since random answers define none.
    for (const Value& v : a.arr()->items) seen.push_back(v.asInt64());
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);

    // A block that leaves to a recovery point: the array is as it was.
    Value b = A({N(3), N(2), N(1)});
    int calls = 0;
    // The throw comes on the second comparison, when the sort has already acted on one answer. The
    // array must still read {3, 2, 1}, so no partial order may reach it.
    Value breaking = block([&](Frame&) -> Value {
        if (++calls == 2) throw BreakSignal{N(0)};
        return L(true);
    });
    EXPECT_THROW(call("ASORT", {b, Value(), Value(), breaking}), BreakSignal);
    EXPECT_EQ(b.debugText(), "{3, 2, 1}");

    // A block that empties the array while it is sorted.
    Value c = A({N(3), N(2), N(1)});
    // The first comparison cuts the array to {3}, so later ones need elements kept elsewhere. The
    // sorted order 1, 2, 3 is then written back only as far as the array now reaches, giving {1}.
    call("ASORT", {c, Value(), Value(), block([&](Frame& f) {
        call("ASIZE", {c, N(1)});
        return L(f.arg(1).asInt64() < f.arg(2).asInt64());
    })});
    EXPECT_EQ(c.debugText(), "{1}");
}

TEST_F(ArraysTest, Hashes) {
    // Arguments are key and value pairs. The repeated "b" replaces the value 1 with 2 but keeps
    // its first place, so there are two entries.
    Value h = call("HASH", {S("b"), N(1), N(7), S("x"), S("b"), N(2)});
    EXPECT_EQ(h.debugText(), "{\"b\"=>2, 7=>\"x\"}");
    EXPECT_EQ(call("LEN", {h}).asInt64(), 2);
    EXPECT_EQ(call("HASH").debugText(), "{=>}");
    EXPECT_EQ(call("VALTYPE", {call("HASH")}).str(), "H");
}

// Most functions share the code 1099, while AADD, ASIZE and AEVAL each expect their own. HASH
// refuses a key without a value, and NIL as a key.
TEST_F(ArraysTest, WrongTypesAreArgumentErrors) {
    Value blk = block([](Frame&) { return Value(); });
    const int kNone = 1099;
    expectArgErrors({
        {"ARRAY", {S("3")}, kNone},
        {"ARRAY", {N(2), L(true)}, kNone},
        {"AADD", {S("a"), N(1)}, 1123},
        {"ASIZE", {A({}), S("2")}, 2023},
        {"ASIZE", {Value(), N(2)}, 2023},
        {"ADEL", {N(1), N(1)}, kNone},
        {"ADEL", {A({N(1)}), S("1")}, kNone},
        {"AINS", {Value(), N(1)}, kNone},
        {"ASCAN", {S("abc"), S("a")}, kNone},
        {"ASCAN", {A({}), N(1), S("1")}, kNone},
        {"AEVAL", {A({N(1)}), N(1)}, 2017},
        {"AEVAL", {S("x"), blk}, 2017},
        {"AEVAL", {A({N(1)}), blk, L(true)}, 2017},
        {"ACOPY", {A({N(1)}), S("x")}, kNone},
        {"ACOPY", {A({N(1)}), A({N(1)}), N(1), N(1), S("1")}, kNone},
        {"ACLONE", {S("x")}, kNone},
        {"ATAIL", {N(1)}, kNone},
        {"AFILL", {N(1), N(0)}, kNone},
        {"ASORT", {S("x")}, kNone},
        {"ASORT", {A({N(1)}), Value(), Value(), S("x")}, kNone},
        {"HASH", {S("a")}, kNone},
        {"HASH", {Value(), N(1)}, kNone},
    });
    expectArgError("AADD", {N(1), N(2)}, 1123);
}

TEST_F(ArraysTest, SizesBeyondTheLimitAreBoundErrors) {
    // The last case multiplies out to 10,000,000,000 elements although neither dimension looks
    // extreme. The cast to int64_t is needed because shifting a plain int by 40 is undefined.
    for (auto args : {std::vector<Value>{N(-1)}, std::vector<Value>{N(int64_t(1) << 40)},
                      std::vector<Value>{N(100000), N(100000)}}) {
        rt::testing::ErrorCapture capture;
        runtime().call("ARRAY", std::span<const Value>(args));
        // ASSERT stops the test here when no error was recorded, because the next line reads the
        // last one.
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::Bound);
    }
    rt::testing::ErrorCapture capture;
    Value a = A({N(1)});
    runtime().call("ASIZE", {a, N(int64_t(1) << 40)});
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::Bound);
    // A refused size must leave the array untouched.
    EXPECT_EQ(a.debugText(), "{1}");
}

}  // namespace
