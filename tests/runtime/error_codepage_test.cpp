// Error texts of the table engine and of the zip archives come in one code page, the
// run-time's: the console, error.log and the message boxes show them alike.
#include <gtest/gtest.h>

#include <string>

#include "runtime/error.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "tests/runtime/error_capture.h"
#include "tests/runtime/runtime_state.h"

namespace {

using rt::Value;

// Provokes one error from the table engine and one from the zip code and checks that both texts
// use the same encoding. The helper calls a run-time function by name under an ErrorCapture that
// answers false, then returns the text of the error recorded. The test feeds it two damaged files
// and searches each text for one accented word in both encodings.
std::string raisedText(std::string_view function, std::initializer_list<Value> args) {
    rt::testing::ErrorCapture capture(Value::logical(false));
    rt::runtime().call(function, args);
    EXPECT_EQ(capture.errors.size(), 1u) << function;
    // EXPECT_EQ does not stop the function, so the empty case is handled here before back() is
    // used.
    return capture.errors.empty() ? std::string() : rt::errorText(capture.errors.back());
}

TEST(ErrorCodePage, TableAndZipErrorTextsArriveInTheSameCodePage) {
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder scratch;
    // The files exist but their content is invalid, so the errors speak of damage and contain the
    // word searched for, not of a missing file.
    const std::string junk = "not a table and not an archive either";
    ASSERT_EQ(rt::fileio::replaceFile(rt::paths::resolve("BAD.DBF"), junk), 0);
    ASSERT_EQ(rt::fileio::replaceFile(rt::paths::resolve("BAD.ZIP"), junk), 0);

    const std::string table = raisedText("DBUSEAREA", {Value::logical(true), Value(), Value::string("BAD.DBF")});
    const std::string zip = raisedText("ZIPEXTRACTALL", {Value::string("BAD.ZIP"), Value::string("OUT")});

    const std::string damaged = rt::uiText<u8"dañado">;
    // The cast is needed because u8 literals are char8_t in C++20. The ñ takes two bytes in UTF-8,
    // so this form differs from a single-byte code page and reveals a text that was never
    // converted.
    const std::string damagedUtf8 = reinterpret_cast<const char*>(u8"dañado");
    for (const std::string& text : {table, zip}) {
        EXPECT_NE(text.find(damaged), std::string::npos) << text;
        EXPECT_EQ(text.find(damagedUtf8), std::string::npos) << text;
    }
}

}  // namespace
