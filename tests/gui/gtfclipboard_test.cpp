// The formatted texts on the clipboard: GTF, RTF and plain text put together, read back in
// that order of preference, whole whatever their length.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/runtime.h"
#include "tests/gui/ownerdrawn.h"

namespace {

using rt::Value;
using namespace guitest;

Value clipData() { return call("GETFCLIPDATA", {num(0)}); }

TEST(FormattedClipboard, GtfComesFirstThenRtfThenPlainText) {
    Value gtf = call("TXTTOGTF", {text("uno")});
    Value rtf = call("GTFTORTF", {gtf});
    ASSERT_TRUE(call("SETFCLIPDATA", {num(0), text("uno"), gtf, rtf}).asLogical());
    EXPECT_EQ(clipData().str(), gtf.str());
    ASSERT_TRUE(call("SETFCLIPDATA", {num(0), text("dos"), Value(), rtf}).asLogical());
    EXPECT_EQ(clipData().str(), rtf.str());
    ASSERT_TRUE(call("SETFCLIPDATA", {num(0), text("tres")}).asLogical());
    EXPECT_EQ(clipData().str(), "tres");
}

TEST(FormattedClipboard, ALongTextGoesWhole) {
    std::string body(70000, 'x');
    Value gtf = call("TXTTOGTF", {text(body)});
    ASSERT_TRUE(call("SETFCLIPDATA", {num(0), text(body), gtf}).asLogical());
    Value back = clipData();
    EXPECT_EQ(back.str().size(), gtf.str().size());
    EXPECT_EQ(call("GTFTOTXT", {back}).str(), body);
}

}  // namespace
