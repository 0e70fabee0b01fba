// What the machine tells about its tasks, memory, user and processor: GETTASKS, NEXTMEM,
// WNETGETUSER and GETCPUSPEED.
#include <windows.h>

#include <intrin.h>

#include <cmath>
#include <vector>

#include "runtime/lib/process.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// The titles of the top-level windows from the first of the active window's level along the
// next-window chain; a title that a listed one already matches under the run-time's default
// comparison ("=", not exact unless SET EXACT is on) is left out.
Value fnGetTasks(Frame&) {
    HWND start = GetActiveWindow();
    HWND h = start ? GetWindow(start, GW_HWNDFIRST) : GetTopWindow(nullptr);
    std::vector<Value> titles;
    for (; h; h = GetWindow(h, GW_HWNDNEXT)) {
        Value title = Value::string(windowText(h));
        bool listed = false;
        for (const Value& t : titles)
            if (rt::opEqual(t, title).asLogical()) {
                listed = true;
                break;
            }
        if (!listed) titles.push_back(title);
    }
    return Value::array(std::move(titles));
}

Value fnNextMem(Frame&) { return Value::integer(rt::process::machineFacts().memoryBytes); }

// The network's name of the current user (up to 249 characters, in code page 1252), read
// through mpr.dll loaded for the call.
Value fnWNetGetUser(Frame&) {
    constexpr DWORD kMaxName = 249;
    using GetUser = DWORD(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);
    std::string name;
    if (HMODULE mpr = LoadLibraryW(L"mpr.dll")) {
        if (auto get = reinterpret_cast<GetUser>(reinterpret_cast<void*>(GetProcAddress(mpr, "WNetGetUserW")))) {
            wchar_t buf[kMaxName + 1] = {};
            DWORD size = kMaxName + 1;
            if (get(nullptr, buf, &size) == NO_ERROR) name = ansiFromWide(buf);
        }
        FreeLibrary(mpr);
    }
    return Value::string(name);
}

// The processor clock in MHz: time-stamp ticks over 1/32 s of the performance counter, rounded
// to the nearest third of 100 MHz (133, 233, 2400, 3200, ...), the steps clocks are sold in.
Value fnGetCpuSpeed(Frame&) {
    LARGE_INTEGER frequency, start, now;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return Value::integer(0);
    const LONGLONG span = frequency.QuadPart / 32;
    QueryPerformanceCounter(&start);
    const unsigned long long ticks0 = __rdtsc();
    do QueryPerformanceCounter(&now);
    while (now.QuadPart - start.QuadPart < span);
    const unsigned long long ticks = __rdtsc() - ticks0;
    const double seconds = static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    const double mhz = static_cast<double>(ticks) / seconds / 1e6;
    constexpr double kStep = 100.0 / 3.0;
    return Value::integer(std::llround(std::round(mhz / kStep) * kStep));
}

}  // namespace

void registerSystemTaskFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETTASKS", fnGetTasks}, {"NEXTMEM", fnNextMem}, {"WNETGETUSER", fnWNetGetUser}, {"GETCPUSPEED", fnGetCpuSpeed},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
