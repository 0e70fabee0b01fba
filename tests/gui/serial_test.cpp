// The serial port against a device played by serial_device.py on a pseudo-terminal that the
// wine prefix links as COM5; the settings each parity gives; a port that does not exist.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/winapi/serialport.h"
#include "tests/gui/hostshell.h"
#include "tests/support/file_wait.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/source_dir.h"

namespace {

using rt::Value;
using namespace std::chrono_literals;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the device; wine runs host programs without a handle to wait on, so the marks in
// the folder say how far it got.
bool startDevice(const std::string& folder) {
    std::string script = testsupport::sourceDir().string() + "/tests/gui/serial_device.py";
    std::wstring cmd = L"Z:\\usr\\bin\\python3 " + std::wstring(script.begin(), script.end()) + L" " +
                       std::wstring(folder.begin(), folder.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    return true;
}

TEST(SerialPort, TalksToTheDeviceOnCom5) {
    testsupport::ScratchFolder folder;
    std::string host = guitest::hostPath(folder.path());
    if (host.empty() || GetFileAttributesW(L"Z:\\usr\\bin\\python3") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "needs wine's drive Z: and python3";
    ASSERT_TRUE(startDevice(host));
    ASSERT_TRUE(testsupport::waitForFile(folder.path() / "ready", 20s));

    // A refused setting (3 data bits) leaves the port closed.
    EXPECT_FALSE(call("INIT_PORT", {text("COM5"), num(9600), num(3), num(0), num(1)}).asLogical());
    EXPECT_FALSE(call("OUTCHR", {text("x")}).asLogical());

    ASSERT_TRUE(call("INIT_PORT", {text("COM5"), num(9600), num(8), num(3), num(1)}).asLogical());
    EXPECT_TRUE(call("OUTCHR", {text("hola")}).asLogical());
    ASSERT_TRUE(testsupport::waitForFile(folder.path() / "received", 20s));
    EXPECT_EQ(readText(folder.path() / "received"), "hola 9600");
    ASSERT_TRUE(testsupport::waitForFile(folder.path() / "sent", 20s));

    EXPECT_EQ(call("INCHR", {num(10)}).str(), "abc");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call("INCHR", {num(10)}).str(), "");   // nothing waiting: the read time-out ends it
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(call("INBUFSIZE").asInt64(), 0);

    call("UNINT_PORT");
    EXPECT_FALSE(call("OUTCHR", {text("x")}).asLogical());
    EXPECT_EQ(call("INCHR", {num(10)}).str(), "");
    std::ofstream(folder.path() / "done") << "";
}

TEST(SerialPort, APortThatDoesNotExistAnswersFalse) {
    EXPECT_FALSE(call("INIT_PORT", {text("COM9"), num(9600), num(8), num(0), num(1)}).asLogical());
    EXPECT_EQ(call("INCHR", {num(5)}).str(), "");
    EXPECT_EQ(call("INBUFSIZE").asInt64(), 0);
    EXPECT_FALSE(call("OUTCHR", {text("x")}).asLogical());
}

TEST(SerialPort, SettingsBecomeTheSystemsCodes) {
    struct Case {
        int parity, stopBits;
        BYTE parityCode;
        bool checked;
        BYTE stopCode;
    };
    const Case cases[] = {
        {0, 1, NOPARITY, false, ONESTOPBIT},
        {1, 2, ODDPARITY, true, TWOSTOPBITS},
        {2, 3, MARKPARITY, true, ONE5STOPBITS},   // our 2 is the system's mark (3)
        {3, 1, EVENPARITY, true, ONESTOPBIT},     // and our 3 its even (2)
    };
    for (const Case& c : cases) {
        DCB dcb{};
        dcb = win::withSettings(dcb, {19200, 7, c.parity, c.stopBits});
        EXPECT_EQ(dcb.BaudRate, 19200u);
        EXPECT_EQ(dcb.ByteSize, 7);
        EXPECT_EQ(dcb.Parity, c.parityCode) << c.parity;
        EXPECT_EQ(dcb.fParity != 0, c.checked) << c.parity;
        EXPECT_EQ(dcb.StopBits, c.stopCode) << c.stopBits;
    }
}

}  // namespace
