// PP_COMPILELINE and PARSELINEPCODE: procedures compiled line by line into the caller's
// arrays, then bound and run.
#include <gtest/gtest.h>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/value.h"
#include "script_run_support.h"

namespace {

using rt::Value;

using rt::lib::num;
using rt::lib::text;

// The arrays and the count play the part of the caller's variables and carry the state of the
// compilation from one line to the next. Each entry of procs holds the name, the code as a string
// and the list of blocks still open, in that order.
struct LineCompile : ::testing::Test {
    Value procs = Value::array(), lists = Value::array();
    rt::Cell count;

    void SetUp() override { scripttest::ensureRegistered(); }

    void line(const std::string& l, int n) {
        rt::runtime().call("PP_COMPILELINE", {text(l), num(n), procs, lists, Value::byRef(&count)});
    }
    std::string field(size_t proc, size_t f) const { return procs.arr()->items[proc].arr()->items[f].str(); }
    const std::vector<Value>& openOf(size_t proc) const {
        return procs.arr()->items[proc].arr()->items[2].arr()->items;
    }
    // A call whose error is expected: the error breaks out and comes back as its line.
    static std::string failing(std::vector<Value> args) {
        rt::ErrorBlockScope scope(rt::breakBlock());
        return scripttest::runCapturing("PP_COMPILELINE", std::move(args));
    }
    std::string run() {
        // Binding comes first: PP_EXEC runs the procedures that this call has prepared in procs.
        rt::runtime().call("PP_GENDYNPROCEDURES", {procs, num(1)});
        return scripttest::runCapturing("PP_EXEC", {procs, lists, count.value});
    }
};

TEST_F(LineCompile, ProceduresGrowLineByLineAndRunOnceBound) {
    // A semicolon separates statements, so one line can open a procedure and give it its first
    // statement.
    line("PP_PROC_INIT START ; QOut( 'init' )", 1);
    line("PP_PROC MAIN", 2);
    line("PP__LOCALS( { \"x := 2\" } )", 3);
    line("PP__IF x > 1", 4);
    ASSERT_EQ(procs.arr()->size(), 2u);
    EXPECT_EQ(field(1, 0), "MAIN");
    ASSERT_EQ(openOf(1).size(), 1u);   // the IF, still open
    EXPECT_EQ(openOf(1)[0].arr()->items[0].str(), "I");
    // An open block records its kind and the line that opened it, here 4.
    EXPECT_EQ(openOf(1)[0].arr()->items[1].asInt64(), 4);
    EXPECT_NE(field(1, 1).back(), '\x07');   // unended while the IF is open
    line("QOut( 'big', x ) ; PP__ENDIF", 5);
    EXPECT_TRUE(openOf(1).empty());
    // The ENDIF closes the last open block, so the code gets its end byte and can be run.
    EXPECT_EQ(field(1, 1).back(), '\x07');
    EXPECT_EQ(count.value.asInt64(), 2);
    ASSERT_EQ(lists.arr()->size(), 2u);
    const auto& inits = lists.arr()->items[0].arr()->items;
    ASSERT_EQ(inits.size(), 1u);
    // The first list holds the positions, counted from 1, of the INIT procedures. START is
    // procedure 1, and run() shows it executing before MAIN.
    EXPECT_EQ(inits[0].asInt64(), 1);
    EXPECT_TRUE(lists.arr()->items[1].arr()->items.empty());
    EXPECT_EQ(run(), "\ninit\nbig          2");
}

TEST_F(LineCompile, ParseLinePcodeCompilesOneStatement) {
    auto parse = [&](const std::string& s, int n) {
        rt::runtime().call("PARSELINEPCODE", {text(s), num(n), num(0), procs, lists});
    };
    parse("PP_PROC ONE", 1);
    parse("QOut( 'a;b' )", 2);
    // PARSELINEPCODE is given no count to fill in, so the test sets it before PP_EXEC reads it.
    count.value = num(static_cast<int64_t>(procs.arr()->size()));
    EXPECT_EQ(run(), "\na;b");
}

TEST_F(LineCompile, AnErrorEndsTheCompilationUntilTheArrayIsEmptied) {
    line("PP_PROC MAIN", 1);
    std::string err = failing({text("PP__ENDDO"), num(7), procs, lists, Value::byRef(&count)});
    EXPECT_NE(err.find("Error PP/2028 ENDDO does not match WHILE"), std::string::npos) << err;
    // The line reported is the number passed by the caller, 7, although this is only the second
    // line compiled.
    EXPECT_NE(err.find("MAIN(7)"), std::string::npos) << err;
    err = failing({text("QOut( 1 )"), num(8), procs, lists, Value::byRef(&count)});
    // After an error even a correct line is refused with 9007.
    EXPECT_NE(err.find("Error PP/9007"), std::string::npos) << err;
    // Emptying the array is what starts a new compilation; the same array object can be used
    // again.
    procs.arr()->items.clear();
    line("PP_PROC AGAIN ; QOut( 'again' )", 1);
    EXPECT_EQ(run(), "\nagain");
}

TEST_F(LineCompile, ArraysAreRequired) {
    // The array of procedures is NIL here, and the count is left out.
    std::string err = failing({text("QOut( 1 )"), num(1), Value(), lists});
    EXPECT_NE(err.find("Error PP/9004 Invalid parameters"), std::string::npos) << err;
}

}  // namespace
