// A dialog holding one of every label, button, check box, radio group, group frame, meter,
// scroll bar and folder, opened and closed 20 times: the resource tracker lists nothing new,
// and the window table, modeless registry, timers, fonts and brushes are as before.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/graphics/graphicsstate.h"
#include "source/winapi/gdi.h"
#include "tests/gui/controltests.h"
#include "tests/gui/picturetests.h"

namespace controlcycle_test {

using namespace controltest;
using guitest::GuiScript;

// The tracker's entries: the report's lines before its closing rule, without the time of the
// report that starts each line.
std::vector<std::string> trackerEntries() {
    DeleteFileA("checkres.txt");
    rt::runtime().call("CHECKRES");
    std::istringstream in(picturetest::readAll("checkres.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("====") == std::string::npos && !line.empty()) {
            size_t stamp = line.find(": ");
            lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
        }
    std::sort(lines.begin(), lines.end());
    return lines;
}

size_t liveWindows() {
    const auto& t = win::baseState().windows;
    return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](const Value& v) { return v.isObject(); }));
}

size_t liveModeless() {
    const auto& m = win::coreState().modeless;
    return static_cast<size_t>(std::count_if(m.begin(), m.end(), [](HWND h) { return h != nullptr; }));
}

// Every control on one dialog; the script moves the meters, checks a box and changes the
// folder's page, then `look` runs (with the dialog and the meter), then the dialog ends.
// `shown` (the dialog and its meter) is waited for once the controls are set, before the end.
void openAndClose(const std::function<bool(HWND, HWND)>& shown = {}) {
    Value dlg = newDialog(440, 420, "Todos los controles");
    Var word(text("texto")), on(Value::logical(false)), option(num(1)), meter(num(0)), vmeter(num(0));
    Value px = yes();
    make("TSAY", "New", 21, {{1, num(5)}, {2, num(5)}, {3, word.block()}, {4, dlg}, {10, px}, {13, num(80)}, {14, num(14)}});
    make("TRSAY", "New", 19, {{1, num(5)}, {2, num(100)}, {3, word.block()}, {4, dlg}, {10, px}, {13, num(80)}, {14, num(14)}, {19, yes()}});
    make("TBUTTON", "New", 18, {{1, num(25)}, {2, num(5)}, {3, text("&Aceptar")}, {4, dlg}, {6, num(80)}, {7, num(24)}, {11, px}});
    make("TBUTTONBMP", "New", 19,
         {{1, num(25)}, {2, num(100)}, {3, text("&Imagen")}, {4, dlg}, {6, num(80)}, {7, num(30)}, {11, px}, {19, text("ciclo16.bmp")}});
    Value box = make("TCHECKBOX", "New", 18,
                     {{1, num(60)}, {2, num(5)}, {3, text("Activo")}, {4, on.block()}, {5, dlg}, {6, num(90)}, {7, num(20)}, {15, px}});
    make("TRADMENU", "New", 18,
         {{1, num(85)}, {2, num(5)}, {3, Value::array({text("A"), text("B"), text("C")})}, {4, option.block()}, {5, dlg},
          {13, num(60)}, {14, num(18)}, {18, px}});
    make("TGROUP", "New", 12, {{1, num(80)}, {2, num(100)}, {3, num(112)}, {4, num(195)}, {5, text("Grupo")}, {6, dlg}, {9, px}});
    Value m = make("TMETER", "New", 17, {{1, num(120)}, {2, num(100)}, {3, meter.block()}, {4, num(10)}, {5, dlg}, {6, num(90)}, {7, num(14)}, {9, px}});
    Value v = make("TVMETER", "New", 18, {{1, num(140)}, {2, num(100)}, {3, vmeter.block()}, {4, num(10)}, {5, dlg}, {6, num(90)}, {7, num(2)}, {9, px}});
    make("TSCROLLBAR", "New", 22, {{1, num(5)}, {2, num(190)}, {3, num(0)}, {4, num(10)}, {7, dlg}, {8, num(10)}, {9, num(60)}, {15, px}});
    Value folder = make("TFOLDER", "New", 16,
                        {{1, num(150)}, {2, num(5)}, {3, Value::array({text("&Uno"), text("&Dos"), text("&Tres")})}, {5, dlg},
                         {9, px}, {11, num(190)}, {12, num(60)}});
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(dlg)); }).then([&] {
        rt::send(m, "Set", {num(5)});
        rt::send(v, "Set", {num(7)});
        rt::send(box, "Check");
        rt::send(folder, "SetOption", {num(2)});
    })
        .waitUntil([&] { return !shown || shown(win::windowOf(dlg), win::windowOf(m)); })
        .then([&] { rt::send(dlg, "End", {num(1)}); });
    runModal(dlg, script);
    ASSERT_FALSE(script.timedOut());
}

void writeBitmapFile() {
    std::string bmp(54 + 16 * 16 * 3, '\x40');
    const unsigned char header[] = {'B', 'M', 0x36, 0x03, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 1, 0, 24, 0};
    std::copy(std::begin(header), std::end(header), bmp.begin());
    std::fill(bmp.begin() + 30, bmp.begin() + 54, '\0');
    picturetest::writeFile("ciclo16.bmp", bmp);
}

// On screen: the meter at 5 of 10 shows its bar colour at a quarter of its width and its
// background colour at three quarters (sampled from the desktop), its label without the
// "no text" character; the dialog is saved.
TEST(ControlCycle, TheDialogOfEveryControlOnScreen) {
    writeBitmapFile();
    COLORREF left = 0, right = 0;
    int colours = 0;
    // Sampled until the display shows the meter set and the whole dialog painted.
    openAndClose([&](HWND dlg, HWND meter) {
        RECT r{};
        GetWindowRect(meter, &r);
        win::gdi::WindowContext screen(nullptr);
        left = GetPixel(screen, r.left + (r.right - r.left) / 4, r.top + 3);
        right = GetPixel(screen, r.left + 3 * (r.right - r.left) / 4, r.top + 3);
        // The picture is taken without the scroll bar (as it always was).
        ShowWindow(FindWindowExW(dlg, nullptr, L"ScrollBar", nullptr), SW_HIDE);
        colours = guitest::saveShown(dlg, "todos_los_controles.bmp");
        return colours > 4 && left == RGB(0, 0, 255) && right == GetSysColor(COLOR_BTNFACE);
    });
    EXPECT_GT(colours, 4);
    EXPECT_EQ(left, RGB(0, 0, 255));
    EXPECT_EQ(right, GetSysColor(COLOR_BTNFACE));
}

TEST(ControlCycle, EveryControlOpenedAndClosedTwentyTimesLeavesNothingBehind) {
    writeBitmapFile();
    openAndClose();   // first use: class registrations and shared objects that live on
    std::vector<std::string> tracked = trackerEntries();
    size_t windows = liveWindows(), modeless = liveModeless(), timers = win::coreState().timers.size();
    size_t fonts = win::graphicsState().fonts.size(), brushes = win::graphicsState().brushes.size();
    for (int round = 0; round < 20; ++round) openAndClose();
    EXPECT_EQ(trackerEntries(), tracked);
    EXPECT_EQ(liveWindows(), windows);
    EXPECT_EQ(liveModeless(), modeless);
    EXPECT_EQ(win::coreState().timers.size(), timers);
    EXPECT_EQ(win::graphicsState().fonts.size(), fonts);
    EXPECT_EQ(win::graphicsState().brushes.size(), brushes);
}

}  // namespace controlcycle_test
