// AAT: the first position at which any of several texts begins.
#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace {

using rt::Value;

Value texts(std::initializer_list<const char*> list) {
    std::vector<Value> items;
    for (const char* t : list) items.push_back(Value::string(t));
    return Value::array(items);
}

TEST(Aat, FindsTheFirstPositionWhereAnyTextBegins) {
    struct Case {
        Value list;
        Value text;
        int64_t expected;
    } cases[] = {
        {texts({"cd", "b"}), Value::string("abcd"), 2},        // the earliest position wins, not the list order
        {texts({"b", "cd"}), Value::string("abcd"), 2},
        {texts({"xyz"}), Value::string("abcd"), 0},
        {texts({"abcde"}), Value::string("abcd"), 0},          // longer than the text: never a match
        {texts({"cd"}), Value::string("abcd"), 3},             // a match that ends the text
        {texts({"x", "dz"}), Value::string("abcd"), 0},        // "dz" runs past the end
        {texts({""}), Value::string("abcd"), 1},               // an empty text matches at once
        {texts({"a"}), Value::string(""), 0},                  // an empty text is never searched
        {texts({}), Value::string("abcd"), 0},
        {Value::array({Value::integer(1), Value::string("d")}), Value::string("abcd"), 4},   // non-texts skipped
        {Value(), Value::string("abcd"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.str());
        EXPECT_EQ(rt::runtime().call("AAT", {c.list, c.text}).asInt64(), c.expected);
    }
}

}  // namespace
