// The GTF functions callable by name: defaults, nil and the alert for texts of another format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/gtf/gtffuncs.h"

namespace {

using rt::Value;

// Static because recordAlert is a plain function with no object to write to. The list therefore
// outlives each test and has to be emptied in SetUp.
std::vector<std::string>& alerts() {
    static std::vector<std::string> shown;
    return shown;
}

// Takes the place of MSGALERT, so an alert is noted instead of shown. Arguments count from 1, and
// only the first, the message, is kept.
Value recordAlert(rt::Frame& f) {
    alerts().push_back(f.arg(1).str());
    return Value();
}

class GtfFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        gtf::registerGtfFunctions();
        static constexpr rt::NamedFunction kAlert[] = {{"MSGALERT", recordAlert}};
        rt::defineApplication(kAlert);
        // Without this, alerts from an earlier test would break the checks on the exact list.
        alerts().clear();
    }
    static Value call(const char* name, std::initializer_list<Value> args) { return rt::runtime().call(name, args); }
};

TEST_F(GtfFunctions, TxtToGtfWithoutAFontWritesTheSystemEntry) {
    Value g = call("TXTTOGTF", {Value::string("hola")});
    // With the text alone, the entry is "system" with height 14, and alignment and colour are both
    // 0.
    EXPECT_EQ(g.str(), std::string("GTF\x05" "1\x07" "system\x05" "14\x05" "0\x05" "0\x05" "0\x05" "0\x05" "0\x05\x07"
                                   "\x11" "0\x05\x0f" "1\x05\x10" "0\x05" "hola\x07"));
    EXPECT_EQ(call("GTFTOTXT", {g}).str(), "hola");
    EXPECT_TRUE(call("ISGTF", {g}).asLogical());
    EXPECT_TRUE(call("ISRTF", {call("GTFTORTF", {g})}).asLogical());
    // Compares only the text, after a trip through RTF and back.
    EXPECT_EQ(call("GTFTOTXT", {call("RTFTOGTF", {call("GTFTORTF", {g})})}).str(), "hola");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(GtfFunctions, OtherFormatsAnswerNilWithTheirAlert) {
    EXPECT_TRUE(call("GTFTOTXT", {Value::string("texto")}).isNil());
    EXPECT_TRUE(call("GTFTORTF", {Value::string("texto")}).isNil());
    EXPECT_TRUE(call("RTFTOGTF", {Value::string("texto")}).isNil());
    // The order follows the three calls above: each refusal adds exactly one alert, naming the
    // format that was expected.
    EXPECT_EQ(alerts(), (std::vector<std::string>{"The data are not GTF (Get Text Format)!", "The data are not GTF (Get Text Format)!",
                                                  "The data are not RTF (Rich Text Format)!"}));
}

TEST_F(GtfFunctions, Escapes) {
    EXPECT_EQ(call("CODETEXT", {Value::string("\xe9")}).str(), "\\'e9");
    EXPECT_EQ(call("DECODETEXT", {Value::string("\\'E9")}).str(), "\xe9");
    // A nil argument is answered with false.
    EXPECT_FALSE(call("ISGTF", {Value()}).asLogical());
}

}  // namespace
