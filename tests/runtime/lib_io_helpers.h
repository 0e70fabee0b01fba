// Shared by the keys, output, variable-block and get tests: value builders, calls by name and
// the check of an argument error.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"

namespace libio_test {

using ErrorCapture = rt::testing::ErrorCapture;

using rt::lib::text;
using rt::lib::num;
inline rt::Value logical(bool b) { return rt::Value::logical(b); }

inline rt::Value callFn(std::string_view name, std::initializer_list<rt::Value> args = {}) {
    return rt::runtime().call(name, args);
}

// The last error captured is BASE/1 "Argument error" for `operation`, allowing substitution.
inline void expectArgError(const rt::testing::ErrorCapture& cap, std::string_view operation) {
    ASSERT_FALSE(cap.errors.empty()) << operation;
    EXPECT_EQ(cap.last(rt::ErrField::SubSystem).str(), "BASE");
    EXPECT_EQ(cap.last(rt::ErrField::GenCode).asInt64(), rt::eg::Arg);
    EXPECT_EQ(cap.last(rt::ErrField::Description).str(), "Argument error");
    EXPECT_EQ(cap.last(rt::ErrField::Operation).str(), operation);
    EXPECT_TRUE(cap.last(rt::ErrField::CanSubstitute).asLogical());
}

}  // namespace libio_test
