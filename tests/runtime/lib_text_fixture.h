// Shared by the text-library tests: SET state restored after each test, calls by name, and
// the wrong-type check every family repeats.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"

namespace rttext {

class LibTextTest : public ::testing::Test {
protected:
    void TearDown() override { rt::runtime().settings = saved_; }
    rt::Settings& settings() { return rt::runtime().settings; }

    static rt::Value call(const char* name, std::initializer_list<rt::Value> args = {}) {
        return rt::runtime().call(name, args);
    }
    static std::string text(const char* name, std::initializer_list<rt::Value> args) {
        return rt::runtime().call(name, args).str();
    }

    // The call raises one argument error (BASE, generic 1) naming the function, and returns
    // what the error block substituted.
    static void expectArgError(const char* name, std::initializer_list<rt::Value> args, int subCode) {
        SCOPED_TRACE(name);
        rt::testing::ErrorCapture capture(rt::Value::string("subst"));
        rt::Value r = rt::runtime().call(name, args);
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::Arg);
        EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), subCode);
        EXPECT_EQ(capture.last(rt::ErrField::SubSystem).str(), "BASE");
        EXPECT_EQ(capture.last(rt::ErrField::Description).str(), "Argument error");
        EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), name);
        EXPECT_TRUE(capture.last(rt::ErrField::CanSubstitute).asLogical());
        const rt::Value& passed = capture.last(rt::ErrField::Args);
        EXPECT_EQ(passed.isArray() ? passed.arr()->size() : 0u, args.size());
        EXPECT_EQ(r.str(), "subst");
    }

    // A table of calls, each raising one argument error with its subcode (what the call then
    // answers is each function's own: most give the substitute, SET-like ones their old value).
    struct BadCall {
        const char* fn;
        std::vector<rt::Value> args;
        int subCode;
    };
    static void expectArgErrors(const std::vector<BadCall>& cases) {
        for (const BadCall& c : cases) {
            SCOPED_TRACE(c.fn);
            rt::testing::ErrorCapture capture(rt::Value::string("subst"));
            rt::runtime().call(c.fn, std::span<const rt::Value>(c.args));
            ASSERT_EQ(capture.errors.size(), 1u);
            EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::Arg);
            EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), c.subCode);
            EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), c.fn);
        }
    }

private:
    rt::Settings saved_ = rt::runtime().settings;
};

inline rt::Value S(const char* s) { return rt::Value::string(s); }
inline rt::Value N(int64_t i) { return rt::Value::integer(i); }
inline rt::Value D(double d, int dec) { return rt::Value::number(d, dec); }
inline rt::Value L(bool b) { return rt::Value::logical(b); }
inline rt::Value Date(int y, int m, int d) { return rt::Value::date(rt::julianFromYMD(y, m, d)); }

}  // namespace rttext
