// The trace log: off by default, time-stamped CR LF lines when on.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;

namespace {

class TraceTest : public ::testing::Test {
protected:
    rttest::SavedRuntimeState saved;
    // Gives the test a folder of its own. The tests use bare file names and the current directory,
    // so they rely on it while they run.
    rttest::ScratchFolder folder;
};

// The pattern ends in a blank, the separator between stamp and text in a log line.
const std::regex kStamp("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} ");

TEST_F(TraceTest, OffUntilAFileIsSet) {
    setTraceFile("");
    EXPECT_FALSE(tracing());
    traceLog("nothing");
    runtime().call("TRACELOG", {Value::string("nothing")});
    // Checks the whole folder, so a log created under any name by either call would be noticed.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

TEST_F(TraceTest, AppendsStampedLines) {
    setTraceFile("trace_lines.log");
    EXPECT_TRUE(tracing());
    traceLog("first");
    traceLog("second");
    // Read in binary mode, since text mode could turn CR LF into a single line end and hide a
    // wrong one.
    std::string text = rttest::readFile("trace_lines.log", true);
    std::regex whole("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} first\r\n"
                     "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} second\r\n");
    EXPECT_TRUE(std::regex_match(text, whole)) << text;
    // An empty name switches tracing off again, and the file already written must not grow.
    setTraceFile("");
    traceLog("third");
    EXPECT_EQ(rttest::readFile("trace_lines.log", true), text);
}

TEST_F(TraceTest, TraceLogFunctionJoinsValues) {
    setTraceFile("trace_fn.log");
    runtime().call("TRACELOG", {Value::string("Error"), Value::integer(42), Value::logical(true)});
    std::string text = rttest::readFile("trace_fn.log", true);
    // The stamp takes 19 characters and the blank after it one more, so the text starts at offset
    // 20.
    EXPECT_EQ(text.substr(20), "Error " + valueText(Value::integer(42)) + " .T.\r\n");
}

TEST(Timestamp, HasDateAndTime) { EXPECT_TRUE(std::regex_match(timestampText() + " ", kStamp)); }

}  // namespace
