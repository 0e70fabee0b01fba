// Automation shortcuts over IDispatch, against the system's file system object.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"

namespace {

using rt::Value;

// The system's file system object is called through the OLE functions by ProgID and member name,
// and the answers are compared as runtime values. One test covers methods with and without an
// argument, the other covers calls that cannot succeed.
constexpr const char* kFso = "Scripting.FileSystemObject";

using rt::lib::call;
using rt::lib::text;

TEST(OleFunctions, InvokeCallsAMethodWithAndWithoutArguments) {
    // FileExists needs a real file in the current directory; the name functions only work on the
    // text given.
    std::ofstream("existe.txt") << "x";
    struct Case {
        std::string method;
        std::string argument;
        std::string shown;
    };
    // The accented names check that text survives the way to the object and back.
    const Case cases[] = {
        {"FileExists", "existe.txt", ".T."},
        {"FileExists", "no-existe.txt", ".F."},
        {"GetBaseName", "C:\\datos\\Liquidación año.txt", "Liquidación año"},
        {"GetExtensionName", "nómina.DBF", "DBF"},
    };
    for (const Case& c : cases) {
        Value got = call("OLEINVOKE", {text(kFso), text(c.method), text(c.argument)});
        // Logicals become ".T." or ".F." so that one table can hold both kinds of answer.
        std::string shown = got.isLogical() ? (got.asLogical() ? ".T." : ".F.") : got.str();
        EXPECT_EQ(shown, c.shown) << c.method << " " << c.argument;
    }
    // Only a ProgID and a method: sent without arguments.
    std::string temp = call("OLEINVOKE", {text(kFso), text("GetTempName")}).str();
    // The name is random, so only its form is checked: eight characters and ".tmp" make 12.
    EXPECT_EQ(temp.size(), 12u) << temp;
    EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp");
    std::remove("existe.txt");
}

// An unknown class, method or property gives nil instead of an error, for reading and for writing
// alike.
TEST(OleFunctions, FailuresAnswerNil) {
    EXPECT_TRUE(call("OLEINVOKE", {text("Nomina.NoExiste"), text("Nada")}).isNil());
    EXPECT_TRUE(call("OLEINVOKE", {text(kFso), text("NoSuchMethod")}).isNil());
    EXPECT_TRUE(call("OLEGETPROPERTY", {text(kFso), text("NoSuchProperty")}).isNil());
    EXPECT_TRUE(call("OLESETPROPERTY", {text(kFso), text("NoSuchProperty"), text("x")}).isNil());
}

}  // namespace
