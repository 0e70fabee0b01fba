// The message loop, the modeless registry, accelerators, resources and library errors.
#include <gtest/gtest.h>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "tests/gui/harness.h"

namespace loop_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::call;

// Fills the registry with the handles 1 to 1500 in order, so handle i sits at index i - 1. A
// further handle is refused until one is removed, and removing the same handle twice fails the
// second time.
TEST(Loop, RegistryHolds1500DialogsAndReusesTheFreedSlot) {
    for (int i = 1; i <= 1500; ++i) ASSERT_TRUE(call("REGDIALOG", {num(i)}).asLogical());
    EXPECT_FALSE(call("REGDIALOG", {num(9999)}).asLogical());
    EXPECT_FALSE(call("CANREGDIALOG").asLogical());
    EXPECT_TRUE(call("DEREGDIALOG", {num(700)}).asLogical());
    EXPECT_FALSE(call("DEREGDIALOG", {num(700)}).asLogical());
    EXPECT_TRUE(call("REGDIALOG", {num(9999)}).asLogical());
    // Handle 700 was the 700th registered, so its freed slot is index 699, and 9999 must land
    // exactly there.
    EXPECT_EQ(win::coreState().modeless[699], reinterpret_cast<HWND>(9999));
    // The registry outlives the test, so it is emptied here; slot 699 now holds 9999, which
    // therefore stands in for 700.
    for (int i = 1; i <= 1500; ++i) call("DEREGDIALOG", {num(i == 700 ? 9999 : i)});
    EXPECT_TRUE(call("CANREGDIALOG").asLogical());
}

TEST(Loop, SysRefreshWithAnEmptyQueueAnswersTrue) { EXPECT_TRUE(call("SYSREFRESH").asLogical()); }

// The script posts the quit from inside the running loop and lets SYSREFRESH take it off the
// queue. The run started by Activate must still return, although its own loop never received that
// WM_QUIT.
TEST(Loop, AQuitTakenBySysRefreshStillEndsWinRun) {
    Value w = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), Value::string("Principal")});
    Value refreshed;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(w)) != 0; }).then([&] {
        PostQuitMessage(0);
        refreshed = call("SYSREFRESH");
    });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_FALSE(refreshed.asLogical());
    EXPECT_FALSE(call("LWRUNNING").asLogical());
    DestroyWindow(win::windowOf(w));   // as the application window, its end may post a quit
    MSG m;
    // Takes out a quit that may still be pending; left in the queue, it would end the next test's
    // message loop at once.
    PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(Loop, SetWndAppKeepsTheFirstWindow) {
    // The state is shared between tests, and a window left by an earlier one would be kept instead
    // of 11.
    win::coreState().appWindow = nullptr;
    call("SETWNDAPP", {num(11)});
    call("SETWNDAPP", {num(22)});
    EXPECT_EQ(call("GETWNDAPP").asInt64(), 11);
}

TEST(Loop, AccTableAddKeepsOneEntryPerKeyAndReplacedTablesGo) {
    Value acc = rt::send(call("TACCTABLE"), "New");
    rt::send(acc, "Add", {num('S'), num(8), num(100)});
    // Same key and same flags as the row before, with another command: the row is replaced, so one
    // row remains and its third element is 200.
    rt::send(acc, "Add", {num('S'), num(8), num(200)});
    rt::ArrayData* items = win::getData(acc, "aItems").arr();
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->items[0].arr()->items[2].asInt64(), 200);
    rt::send(acc, "Activate");
    HACCEL first = win::coreState().accelTable;
    EXPECT_NE(first, nullptr);
    Value second = call("SETACCTABLE", {Value::array({Value::array({num('X'), num(0), num(1)})})});
    EXPECT_EQ(win::toHandle<HACCEL>(second), win::coreState().accelTable);
    // With a null buffer the call returns the number of entries. The first table had one, so 0
    // means the handle no longer names a table.
    EXPECT_EQ(CopyAcceleratorTableW(first, nullptr, 0), 0);   // the replaced table was destroyed
    // Without an argument the current table is dropped, which also leaves none for later tests.
    call("SETACCTABLE");
    EXPECT_EQ(win::coreState().accelTable, nullptr);
}

TEST(Resources, LibrariesAreCachedByNameWithoutRegardToCase) {
    // Starts from an empty cache, so the first SETRESOURCES has to load the library itself.
    call("FREERESOURCES");
    Value a = call("SETRESOURCES", {Value::string("RORER.DLL")});
    Value b = call("SETRESOURCES", {Value::string("roRer.dll")});
    ASSERT_NE(a.asInt64(), 0);
    EXPECT_EQ(a.asInt64(), b.asInt64());
    EXPECT_EQ(call("GETRESOURCES").asInt64(), a.asInt64());
    EXPECT_EQ(call("LOADSTRING", {a, num(1)}).str(), rt::uiText<u8"Sistema de Nómina">);
    EXPECT_NE(call("FINDRESOURCE", {a, Value::string("PRUEBA"), num(5)}).asInt64(), 0);
    EXPECT_EQ(call("SETRESOURCES", {Value::string("NOEXISTE.DLL")}).asInt64(), 0);
    // A failed load does not keep the earlier library current: the executable's own module becomes
    // the current one.
    EXPECT_EQ(call("GETRESOURCES").asInt64(), win::handleValue(GetModuleHandleW(nullptr)).asInt64());
    EXPECT_EQ(call("SETRESOURCES").asInt64(), 0);
    call("FREERESOURCES");
    EXPECT_NE(call("SETRESOURCES", {Value::string("RORER.DLL")}).asInt64(), 0);
}

TEST(Resources, MoreThanSixteenLibrariesFitTheCache) {
    call("FREERESOURCES");
    const char* system[] = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "comctl32.dll",
                            "ole32.dll", "oleaut32.dll", "comdlg32.dll", "version.dll", "winmm.dll", "ws2_32.dll",
                            "shlwapi.dll", "imm32.dll", "msvcrt.dll", "rpcrt4.dll", "setupapi.dll", "crypt32.dll"};
    std::vector<int64_t> handles;
    // The first pass loads all 18 libraries; the second must get the same handle for each name,
    // which fails if an entry was dropped or overwritten past the sixteenth.
    for (const char* name : system) handles.push_back(call("SETRESOURCES", {Value::string(name)}).asInt64());
    for (size_t i = 0; i < std::size(system); ++i)
        EXPECT_EQ(call("SETRESOURCES", {Value::string(system[i])}).asInt64(), handles[i]) << system[i];
    // The name atoms and the modules are kept in separate lists, which must stay equal in length.
    EXPECT_EQ(win::baseState().resourceAtoms.size(), win::baseState().resourceModules.size());
    call("FREERESOURCES");
}

TEST(LibraryErrors, TableRows) {
    Value e3 = call("_LXGENERROR", {num(3), Value::string("TDialog")});
    EXPECT_EQ(rt::errorField(e3, rt::ErrField::Severity).asInt64(), 3);
    EXPECT_FALSE(rt::errorField(e3, rt::ErrField::CanDefault).asLogical());
    EXPECT_EQ(rt::errorField(e3, rt::ErrField::SubSystem).str(), "Lumtrax");
    Value e4 = call("_LXGENERROR", {num(4)});
    EXPECT_EQ(rt::errorField(e4, rt::ErrField::SubSystem).str(), "BASE");
    EXPECT_EQ(rt::errorField(e4, rt::ErrField::SubCode).asInt64(), 5300);
    EXPECT_TRUE(rt::errorField(e4, rt::ErrField::CanDefault).asLogical());
    // A code without a row gives nil, not an error object with default fields.
    EXPECT_TRUE(call("_LXGENERROR", {num(7)}).isNil());
}

}  // namespace loop_test

namespace loop_test {

using rt::Value;
using namespace guitest;

// Kept at namespace level because the recorder is a plain function and cannot capture a local of
// the test.
std::vector<int64_t> commands;   // the commands the probe window received

Value commandRecorder(rt::Frame& f) {
    // The low word of a WM_COMMAND wParam is the command; an accelerator sets the high word to 1,
    // so 0x101F5 is recorded as 501.
    commands.push_back(f.arg(1).asInt64() & 0xFFFF);
    return Value();
}

TEST(Loop, TheAcceleratorTableTurnsKeysIntoCommandsOfTheApplicationWindow) {
    rt::ClassBuilder b("TAccelProbe", {"TWindow"});
    b.method("Command", commandRecorder);
    const rt::ClassDef* probe = b.build();
    Value w = rt::send(rt::newObject(probe), "New", {Value::integer(1), Value::integer(1), Value::integer(10), Value::integer(40),
                                                     Value::string("Atajos")});
    // The first application window is kept, so one left by an earlier test would receive the
    // commands in place of the probe.
    win::coreState().appWindow = nullptr;
    Value acc = rt::send(rt::runtime().call("TACCTABLE"), "New");
    rt::send(acc, "Add", {Value::integer(VK_F5), Value::integer(0), Value::integer(501)});
    rt::send(acc, "Activate");
    GuiScript script;
    // The key is posted only once the window is visible, and the window ends only after the
    // command has arrived; ending it sooner would stop the loop before the key was translated.
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(w)) != 0; })
        .then([&] { postKey(win::windowOf(w), VK_F5); })
        .waitUntil([&] { return !commands.empty(); })
        .then([&] {
            rt::send(acc, "End");
            rt::send(w, "End");
        });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_EQ(commands, (std::vector<int64_t>{501}));
    EXPECT_EQ(win::coreState().accelTable, nullptr);
}

}  // namespace loop_test
