// The resource tracker, the GDI wrappers that feed it, and timers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/gui/harness.h"

namespace gdi_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::call;

// The tracker tests create and delete GDI objects through the runtime's wrappers, call CHECKRES
// and search the text it writes to checkres.txt. They remove that file first, so the report they
// read comes from their own call. Resources still registered would appear in later reports too, so
// each test releases its listed entry once it has read the file. The timer test instead runs a
// window's message loop and lets a script stop it.
std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs fn inside three named frames, as screens calling a wrapper would.
Value fromScreens(const std::function<Value()>& fn) {
    // The blocks nest from the inside out, so INICIO calls MENU, which calls PANTALLA, which calls
    // fn. Capturing by reference is enough because everything runs before this function returns.
    Value inner = rt::nativeBlock([&](rt::Frame&) { return fn(); }, "PANTALLA");
    Value middle = rt::nativeBlock([&](rt::Frame&) { return rt::runtime().evalBlock(inner); }, "MENU");
    Value outer = rt::nativeBlock([&](rt::Frame&) { return rt::runtime().evalBlock(middle); }, "INICIO");
    return rt::runtime().evalBlock(outer);
}

TEST(Tracker, ListsABitmapThatWasNeverDeletedWithItsCallChain) {
    DeleteFileA("checkres.txt");
    Value module = call("SETRESOURCES", {Value::string("RORER.DLL")});
    // The same bitmap is loaded twice so that only the one never deleted may be listed.
    Value kept = fromScreens([&] { return call("LOADBITMAP", {module, Value::string("PRUEBA")}); });
    Value dropped = fromScreens([&] { return call("LOADBITMAP", {module, Value::string("PRUEBA")}); });
    Value brush = call("CREATESOLIDBRUSH", {num(255)});
    ASSERT_NE(kept.asInt64(), 0);
    EXPECT_TRUE(call("DELETEOBJECT", {dropped}).asLogical());
    EXPECT_TRUE(call("DELETEOBJECT", {brush}).asLogical());
    // A number that is not a live handle makes the delete return false.
    EXPECT_FALSE(call("DELETEOBJECT", {num(12345)}).asLogical());
    call("CHECKRES");
    std::string report = readAll("checkres.txt");
    // The chain starts at MENU: the innermost frame, PANTALLA, does not appear between the handle
    // and its callers.
    std::string entry = "BMP," + std::to_string(kept.asInt64()) + ",MENU(0)->INICIO(0)";
    EXPECT_NE(report.find(entry), std::string::npos) << report;
    // The closing comma keeps a handle such as 12 from matching inside 123.
    EXPECT_EQ(report.find("BMP," + std::to_string(dropped.asInt64()) + ","), std::string::npos);
    EXPECT_EQ(report.find("BRUSH"), std::string::npos);
    EXPECT_NE(report.find(std::string(100, '=')), std::string::npos);
    call("DELETEOBJECT", {kept});
}

TEST(Tracker, ATwiceRegisteredHandleLeavesOneEntryPerDelete) {
    DeleteFileA("checkres.txt");
    // Two registrations and one removal leave one entry, so the second search, starting just past
    // the first match, must find nothing.
    call("LXADDRESOURCE", {num(777), Value::string("BRUSH")});
    call("LXADDRESOURCE", {num(777), Value::string("BRUSH")});
    call("LXADDRESOURCE", {num(0), Value::string("FONT")});   // a failed creation is listed, not reported
    call("LXDELRESOURCE", {num(777)});
    call("CHECKRES");
    std::string report = readAll("checkres.txt");
    size_t first = report.find("BRUSH,777,");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(report.find("BRUSH,777,", first + 1), std::string::npos);
    EXPECT_EQ(report.find("FONT,0"), std::string::npos);
    // Removes the remaining registration so that a later report does not list it.
    call("LXDELRESOURCE", {num(777)});
}

TEST(Timer, IdsCountUpAndTheActionRunsInTheLoop) {
    Value w = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), Value::string("Reloj")});
    int ticks = 0;
    Value action = rt::nativeBlock([&](rt::Frame&) {
        ++ticks;
        return Value();
    });
    Value a = rt::send(call("TTIMER"), "New", {num(10), action, w});
    Value b = rt::send(call("TTIMER"), "New", {num(10), action, w});
    // Ids are handed out by New, before either timer is activated.
    EXPECT_EQ(win::getData(b, "nId").asInt64(), win::getData(a, "nId").asInt64() + 1);
    // An id that belongs to no timer returns 0.
    EXPECT_EQ(call("TIMEREVENT", {num(99999)}).asInt64(), 0);
    int64_t id = win::getData(a, "nId").asInt64();
    GuiScript script;
    script.then([&] { rt::send(a, "Activate"); })
        .waitUntil([&] { return ticks >= 3; })
        .then([&] {
            // Stopping and restarting must keep the id.
            rt::send(a, "DeActivate");
            rt::send(a, "Activate");
            EXPECT_EQ(win::getData(a, "nId").asInt64(), id);
            rt::send(a, "End");
            rt::send(b, "End");
            // Both timers end before their window, and ending the window lets Activate return.
            rt::send(w, "End");
        });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_GE(ticks, 3);
}

}  // namespace gdi_test
