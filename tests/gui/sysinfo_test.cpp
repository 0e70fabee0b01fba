// System information: the display's facts (each query gives its context back), the version
// names, the library's dialog face name under the application's own, the task list, memory,
// the user and the processor clock.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>

#include "runtime/library.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/winversion.h"
#include "source/winapi/gdi.h"
#include "source/win.h"

namespace sysinfo_test {

using rt::Value;

using rt::lib::call;

TEST(DisplayInfo, AnswersWhatTheDisplayTellsAndKeepsNoContext) {
    // Read before the queries and compared at the end of the test, so a query that kept its
    // context would leave the two counts apart.
    const int contextsBefore = win::gdi::liveCounts().contexts;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    // Colour depth is bits per pixel times planes. At 32 bits the count of colours is 4294967296,
    // which is why the shift below starts from a 64-bit one.
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    // True at exactly 120 pixels per inch and at no other setting, 144 included; the size factor
    // beside it does vary, 120 / 96.0 giving 1.25.
    EXPECT_EQ(call("LARGEFONTS").asLogical(), dpi == 120);
    EXPECT_DOUBLE_EQ(call("DISPFONTPERSIZE").asDouble(), dpi / 96.0);
    EXPECT_EQ(call("COLORSQTY").asInt64(), int64_t{1} << bits);
    Value size = call("SCRRESOLUTION");
    ASSERT_TRUE(size.isArray());
    ASSERT_EQ(size.arr()->size(), 2u);
    EXPECT_EQ(size.arr()->items[0].asInt64(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(size.arr()->items[1].asInt64(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(win::gdi::liveCounts().contexts, contextsBefore);
}

// Pins the two answers to fixed values where the test above derives them from the display; at
// another resolution it is skipped, not failed.
TEST(DisplayInfo, LargeFontsIsFalseAtNinetySixPixelsPerInch) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (dpi != 96) GTEST_SKIP() << "the display runs at " << dpi << " pixels per inch";
    EXPECT_FALSE(call("LARGEFONTS").asLogical());
    EXPECT_DOUBLE_EQ(call("DISPFONTPERSIZE").asDouble(), 1.0);
}

TEST(DisplayInfo, VersionNameAndItsQuestionsAgree) {
    OSVERSIONINFOA v{};
    // GetVersionExA refuses a structure whose size field has not been filled in.
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExA(&v));
    const std::string name = call("CWINVERSION").str();
    EXPECT_EQ(name, rt::windowsVersionName(v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion));
    const struct {
        const char* fn;
        const char* part;
    } questions[] = {{"ISWINVISTA", "Vista"}, {"ISWINXP", "XP"}, {"ISWIN2000", "2000"}, {"ISWIN7", "7"}};
    // A question must answer yes exactly when its part occurs in the name, so a name holding
    // "Vista" and no other part makes ISWINVISTA alone true.
    for (const auto& q : questions) EXPECT_EQ(call(q.fn).asLogical(), name.find(q.part) != std::string::npos) << q.fn;
}

Value applicationFont(rt::Frame&) { return Value::string("Tahoma"); }

// The application's GETSYSFONT wins whichever registers first.
TEST(DisplayInfo, TheApplicationsSysFontWins) {
    // Has to come before defineApplication: the library's own face is answered only while the
    // application has not taken the name.
    EXPECT_EQ(call("GETSYSFONT").str(), "Ms Sans Serif");
    static constexpr rt::NamedFunction kApplication[] = {{"GETSYSFONT", applicationFont}};
    rt::defineApplication(kApplication);
    EXPECT_EQ(call("GETSYSFONT").str(), "Tahoma");
    win::registerDisplayInfoFunctions();   // the library registered again after the application
    EXPECT_EQ(call("GETSYSFONT").str(), "Tahoma");
}

HWND topWindow(const wchar_t* title) {
    return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 80, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(SystemTasks, ATitleSharedByWindowsIsListedOnce) {
    HWND a = topWindow(L"Tarea de nómina"), b = topWindow(L"Tarea de nómina"), c = topWindow(L"Otra tarea");
    ASSERT_TRUE(a && b && c);
    SetActiveWindow(b);
    Value tasks = call("GETTASKS");
    ASSERT_TRUE(tasks.isArray());
    int payroll = 0, other = 0;
    for (const Value& t : tasks.arr()->items) {
        // The task's title is a byte string, so the accented literal goes through uiText to
        // compare equal; each match adds one.
        payroll += t.str() == rt::uiText<u8"Tarea de nómina">;
        other += t.str() == "Otra tarea";
    }
    EXPECT_EQ(payroll, 1);
    EXPECT_EQ(other, 1);
    for (HWND h : {a, b, c}) DestroyWindow(h);
}

TEST(SystemTasks, MemoryUserAndProcessorClock) {
    MEMORYSTATUSEX ms{};
    // GlobalMemoryStatusEx fails unless the length is set first.
    ms.dwLength = sizeof ms;
    ASSERT_TRUE(GlobalMemoryStatusEx(&ms));
    EXPECT_EQ(call("NEXTMEM").asInt64(), static_cast<int64_t>(ms.ullTotalPhys));
    const std::string user = call("WNETGETUSER").str();
    EXPECT_LE(user.size(), 249u);
    const int64_t mhz = call("GETCPUSPEED").asInt64();
    EXPECT_GT(mhz, 0);
    // Holds for whole numbers nearest to a multiple of 33 1/3: 2667 gives 80.01, rounded to 80,
    // and back to 2667, while 2450 gives 73.5, rounded to 74, and comes back as 2467.
    EXPECT_EQ(mhz, std::llround(std::round(static_cast<double>(mhz) * 3 / 100) * 100 / 3)) << "not a usual clock value";
}

}  // namespace sysinfo_test
