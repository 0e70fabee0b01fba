// Test helpers for the file-area functions: calls by name, files written and read byte for
// byte, and the argument-error check every family repeats.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"
#include "tests/runtime/runtime_state.h"

namespace libfilestest {

using rt::Value;

using rt::lib::text;
using rt::lib::num;

using rt::lib::call;

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names of DIRECTORY's rows, sorted.
inline std::vector<std::string> rowNames(const Value& rows) {
    std::vector<std::string> names;
    if (rt::ArrayData* a = rows.arr())
        for (const Value& row : a->items) names.push_back(row.arr()->items[0].str());
    std::sort(names.begin(), names.end());
    return names;
}

// A call with arguments of the wrong type raises BASE/1099 "Argument error" naming the
// function, and the error block's substitute becomes its result.
struct WrongTypeCase {
    const char* function;
    std::vector<Value> args;
};

inline void expectArgumentError(const WrongTypeCase& c) {
    rt::testing::ErrorCapture capture(Value::string("substitute"));
    Value result = rt::runtime().call(c.function, std::span<const Value>(c.args.data(), c.args.size()));
    ASSERT_EQ(capture.errors.size(), 1u) << c.function;
    EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::Arg) << c.function;
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 1099) << c.function;
    EXPECT_EQ(capture.last(rt::ErrField::SubSystem).str(), "BASE") << c.function;
    EXPECT_EQ(capture.last(rt::ErrField::Description).str(), "Argument error") << c.function;
    EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), c.function) << c.function;
    EXPECT_EQ(capture.last(rt::ErrField::Args).arr()->size(), c.args.size()) << c.function;
    EXPECT_EQ(result.str(), "substitute") << c.function;
}

}  // namespace libfilestest
