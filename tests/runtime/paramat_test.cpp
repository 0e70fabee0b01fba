// Arguments of native wrappers read and written as arrays or as themselves.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/lib/paramat.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace {

using rt::Value;
using rt::lib::ParamAt;

// Runs `body` as a wrapper called with `args`; its result array.
template <class Body>
Value wrapper(std::vector<Value> args, Body body) {
    Value result;
    Value block = rt::nativeBlock([&](rt::Frame& f) {
        ParamAt p(f, result);
        body(p);
        return Value();
    });
    rt::runtime().evalBlock(block, std::span<const Value>(args));
    return result;
}

TEST(ParamAt, ReadsElementsOfArraysAndPlainArgumentsAlike) {
    Value list = Value::array({Value::string("uno"), Value::integer(70000), Value::logical(true)});
    wrapper({list, Value::string("solo"), Value::integer(-5)}, [](ParamAt& p) {
        EXPECT_EQ(p.text(1, 1), "uno");
        EXPECT_EQ(p.textLen(1, 1), 3u);
        EXPECT_EQ(p.asLong(1, 2), 70000);
        EXPECT_TRUE(p.asLogical(1, 3));
        EXPECT_TRUE(p.at(1, 4).isNil());   // past the end
        EXPECT_TRUE(p.at(1, 0).isNil());
        EXPECT_EQ(p.text(2, 9), "solo");   // not an array: the argument itself
        EXPECT_EQ(p.asInt(3, 1), -5);
    });
}

TEST(ParamAt, StoresIntoElementsReferencesAndTheResult) {
    Value list = Value::array(1);
    rt::Cell byRef(Value::integer(0));
    Value result = wrapper({list, Value::byRef(&byRef), Value::integer(9)}, [](ParamAt& p) {
        p.storeText(1, 1, "abcdef", 3);
        p.storeDouble(1, 3, 2.5);             // the array grows to reach it
        p.storeDate(1, 2, "20130228");
        p.storeLong(2, 1, 42);
        p.storeInt(3, 1, 1);                  // by value: nothing to write back
        p.storeLogical(ParamAt::kResult, 2, true);
        p.storeDate(ParamAt::kResult, 1, "2013-02");
    });
    const auto& items = list.arr()->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].str(), "abc");
    EXPECT_EQ(items[1].julian(), rt::julianFromYMD(2013, 2, 28));
    EXPECT_DOUBLE_EQ(items[2].asDouble(), 2.5);
    EXPECT_EQ(byRef.value.asInt64(), 42);
    ASSERT_TRUE(result.isArray());
    EXPECT_EQ(result.arr()->items[0].julian(), 0);   // not a date: the empty date
    EXPECT_TRUE(result.arr()->items[1].asLogical());
}

}  // namespace
