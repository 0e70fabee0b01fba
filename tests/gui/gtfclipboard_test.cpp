// The formatted texts on the clipboard: GTF, RTF and plain text put together, read back in
// that order of preference, whole whatever their length.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/ownerdrawn.h"

namespace gtfclipboard_test {

using rt::Value;
using namespace ownerdrawn;

// The clipboard's owner: a window of the library's, for the test's life.
struct Owner {
    Value window = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(5), num(20), text("Portapapeles")});
    ~Owner() { DestroyWindow(win::windowOf(window)); }
    Value handle() const { return win::getData(window, "hWnd"); }
};

Value clipData(const Owner& o) { return call("GETFCLIPDATA", {o.handle()}); }

TEST(FormattedClipboard, GtfComesFirstThenRtfThenPlainText) {
    Owner o;
    Value gtf = call("TXTTOGTF", {text("uno")});
    Value rtf = call("GTFTORTF", {gtf});
    ASSERT_TRUE(call("SETFCLIPDATA", {o.handle(), text("uno"), gtf, rtf}).asLogical());
    EXPECT_EQ(clipData(o).str(), gtf.str());
    ASSERT_TRUE(call("SETFCLIPDATA", {o.handle(), text("dos"), Value(), rtf}).asLogical());
    EXPECT_EQ(clipData(o).str(), rtf.str());
    ASSERT_TRUE(call("SETFCLIPDATA", {o.handle(), text("tres")}).asLogical());
    EXPECT_EQ(clipData(o).str(), "tres");
}

TEST(FormattedClipboard, ALongTextGoesWhole) {
    Owner o;
    std::string body(70000, 'x');
    Value gtf = call("TXTTOGTF", {text(body)});
    ASSERT_TRUE(call("SETFCLIPDATA", {o.handle(), text(body), gtf}).asLogical());
    Value back = clipData(o);
    EXPECT_EQ(back.str().size(), gtf.str().size());
    EXPECT_EQ(call("GTFTOTXT", {back}).str(), body);
}

}  // namespace gtfclipboard_test
