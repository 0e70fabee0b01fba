// TListBox:SetItems and TComboBox:SetItems of 10,000 texts against the native add messages
// into a bare control of the same class, in one run; prints both times and their ratio.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

// Both sides add this many texts, so the printed ratio compares equal work.
constexpr int kItems = 10000;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The same wording as texts(), already in UTF-16, so the native side has no conversion inside its
// timed loop.
std::vector<std::wstring> wideTexts() {
    std::vector<std::wstring> v;
    for (int i = 0; i < kItems; ++i) v.push_back(L"Empleado " + std::to_wstring(i));
    return v;
}

Value texts() {
    std::vector<Value> v;
    for (int i = 0; i < kItems; ++i) v.push_back(Value::string("Empleado " + std::to_string(i)));
    return Value::array(v);
}

// The native side: a bare control filled with one add message per text.
double nativeFill(HWND parent, const wchar_t* cls, DWORD style, UINT add) {
    // Neither style passed by main() asks for sorting, so each add appends at the end and costs no
    // search for a place.
    HWND h = CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 0, 0, 200, 200, parent, nullptr, nullptr, nullptr);
    std::vector<std::wstring> items = wideTexts();
    Clock::time_point t0 = Clock::now();
    // SendMessageW returns once the control has handled the text, so the loop's time holds the
    // whole fill.
    for (const std::wstring& t : items) SendMessageW(h, add, 0, reinterpret_cast<LPARAM>(t.c_str()));
    double ms = msSince(t0);
    DestroyWindow(h);
    return ms;
}

// Ours: the class's New on the window, then SetItems with the texts.
double classFill(const Value& window, const char* cls, int argCount) {
    // Slots not set below stay default Values; argCount must exceed the highest index used, 12.
    std::vector<Value> args(static_cast<size_t>(argCount));
    args[0] = Value::integer(0);
    args[1] = Value::integer(0);
    // The block owns a share of the holder, so the value outlives this function if the control
    // keeps the block. Called with an argument it stores it; in both cases it returns the current
    // value.
    auto holder = std::make_shared<Value>(Value::string(""));
    args[2] = rt::nativeBlock([holder](rt::Frame& f) {
        if (f.count() > 0) *holder = f.arg(1);
        return *holder;
    });
    args[3] = Value::array();
    // The second letter tells the classes apart: for TLISTBOX the window goes in slot 7 and the
    // flag below in 11, for TCOMBOBOX in 6 and 12.
    args[cls[1] == 'L' ? 7 : 6] = window;
    args[12 - (cls[1] == 'L' ? 1 : 0)] = Value::logical(true);   // pixels
    Value control = rt::send(rt::runtime().call(cls), "New", std::span<const Value>(args));
    // Built before the clock starts, as on the native side: only SetItems is timed.
    Value items = texts();
    Clock::time_point t0 = Clock::now();
    rt::send(control, "SetItems", {items});
    double ms = msSince(t0);
    DestroyWindow(win::windowOf(control));
    return ms;
}

}  // namespace

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New",
                       {Value::integer(0), Value::integer(0), Value::integer(20), Value::integer(60), Value::string("Listas")});
    HWND parent = win::windowOf(w);
    double nativeList = nativeFill(parent, L"LISTBOX", LBS_NOTIFY, LB_ADDSTRING);
    double ourList = classFill(w, "TLISTBOX", 22);
    double nativeCombo = nativeFill(parent, L"COMBOBOX", CBS_DROPDOWNLIST, CB_ADDSTRING);
    double ourCombo = classFill(w, "TCOMBOBOX", 23);
    std::printf("%d texts      native ms   SetItems ms   ratio\n", kItems);
    // A ratio above 1 means SetItems is slower: 30 ms against 20 ms prints 1.50.
    std::printf("list box   %12.1f  %12.1f  %6.2f\n", nativeList, ourList, ourList / nativeList);
    std::printf("combo box  %12.1f  %12.1f  %6.2f\n", nativeCombo, ourCombo, ourCombo / nativeCombo);
    DestroyWindow(parent);
    return 0;
}
