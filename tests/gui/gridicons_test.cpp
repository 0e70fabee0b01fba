// The grid's icon view over the staff table: icons on a 50-pixel grid with their captions in
// white on navy, on the screen; nAtIcon finds the icon under a point; a click posted through
// the queue selects the icon under the pointer; the mouse over an icon gives it the focused
// look, which the icon before gives up, and a move over the icon that has it draws nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/gui/bmpfile.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"

namespace gridicons_test {

using namespace gridtest;
using ownerdrawn::pump;

constexpr COLORREF kNavy = RGB(0, 0, 128);

class GridIcons : public ::testing::Test {
protected:
    void SetUp() override {
        openStaff();
        grid = staffGrid(window);
        win::setData(grid, "lIconView", yes());
        win::setData(grid, "bIconText", rt::nativeBlock([](rt::Frame&) { return call("RECNO"); }));
        InvalidateRect(hwnd(grid), nullptr, TRUE);
        pump();
    }
    void TearDown() override {
        send(window, "End");
        call("DBCLOSEALL");
    }
    Value window, grid;
};

TEST_F(GridIcons, TheIconUnderAPointCountsAlongTheRows) {
    RECT r{};
    GetClientRect(hwnd(grid), &r);
    const int64_t perRow = r.right / 50;
    EXPECT_EQ(send(grid, "nAtIcon", {num(20), num(20)}).asInt64(), 1);
    EXPECT_EQ(send(grid, "nAtIcon", {num(20), num(70)}).asInt64(), 2);
    EXPECT_EQ(send(grid, "nAtIcon", {num(70), num(20)}).asInt64(), perRow + 1);
    EXPECT_EQ(send(grid, "nAtIcon", {num(20), num(50)}).asInt64(), 0) << "between two icons";
}

TEST_F(GridIcons, IconsAndCaptionsShowAndAClickSelectsTheIconUnderThePointer) {
    std::vector<char> file;
    auto shoot = [&] {
        guitest::saveScreenshot(hwnd(grid), "gridicons.bmp");
        std::ifstream in("gridicons.bmp", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    RECT w{};
    GetWindowRect(hwnd(grid), &w);
    POINT origin{0, 0};
    ClientToScreen(hwnd(grid), &origin);
    auto at = [&](int x, int y) { return guitest::bmpPixel(file, origin.x - w.left + x, origin.y - w.top + y) & 0xFFFFFF; };
    // Each caption's band (row + 35 .. row + 48) holds navy, the space between icons none.
    auto navyIn = [&](int left, int top) {
        int n = 0;
        for (int y = top + 35; y < top + 48; ++y)
            for (int x = left - 5; x < left + 40; ++x) n += at(x, y) == kNavy;
        return n;
    };
    // The screen shows the paint a moment after it is made: wait for it, bounded (3 s).
    shoot();
    for (int tries = 0; tries < 30 && navyIn(10, 10) <= 5; ++tries) {
        pump();
        Sleep(100);
        shoot();
    }
    EXPECT_GT(navyIn(10, 10), 5) << "the first caption";
    EXPECT_GT(navyIn(60, 60), 5) << "a caption of the second row";
    EXPECT_EQ(navyIn(10, 10) > 0 ? at(10 + 45, 10 + 40) : 0u, 0xFFFFFFu & GetSysColor(COLOR_WINDOW)) << "none between icons";
    int inIcon = 0;
    for (int y = 10; y < 42; ++y)
        for (int x = 10; x < 42; ++x) inIcon += at(x, y) != (GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    EXPECT_GT(inIcon, 20) << "the first icon";
    EXPECT_EQ(call("RECNO").asInt64(), 1) << "the work area is back on the first record drawn";

    PostMessageW(hwnd(grid), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(125, 25));
    PostMessageW(hwnd(grid), WM_LBUTTONUP, 0, MAKELPARAM(125, 25));
    pump();
    EXPECT_EQ(data(grid, "nRowPos"), 3);
}

// Icons 1 and 2 of the view as the screen shows them, read until `settled` holds of them (3 s).
struct TwoIcons {
    win::ScreenImage image;
    POINT origin{};
    COLORREF at(int icon, int x, int y) const { return image.colourAt(origin.x + 10 + 50 * (icon - 1) + x, origin.y + 10 + y); }
};
TwoIcons readIcons(HWND h, const std::function<bool(const TwoIcons&)>& settled) {
    TwoIcons shown;
    RECT w{};
    GetWindowRect(h, &w);
    POINT client{0, 0};
    ClientToScreen(h, &client);
    shown.origin = {client.x - w.left, client.y - w.top};
    for (int tries = 0; tries < 30; ++tries) {
        pump();
        shown.image = guitest::shownImage(h);
        if (settled(shown)) break;
        Sleep(100);
    }
    return shown;
}

// The focused look of a plain pixel of an icon: red and green halved, blue halved plus 64.
COLORREF focusedLook(COLORREF p) { return RGB(GetRValue(p) / 2, GetGValue(p) / 2, GetBValue(p) / 2 + 64); }

// Of icon n's pixels: how many show the focused look of the plain picture, and how many show
// neither it nor the plain pixel.
std::pair<int, int> focusedPixels(const TwoIcons& now, const TwoIcons& plain, int n) {
    int focused = 0, other = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const COLORREF p = plain.at(n, x, y), q = now.at(n, x, y);
            if (q == focusedLook(p) && q != p) ++focused;
            else if (q != p) ++other;
        }
    return {focused, other};
}

bool samePixels(const TwoIcons& a, const TwoIcons& b, int n) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (a.at(n, x, y) != b.at(n, x, y)) return false;
    return true;
}

TEST_F(GridIcons, TheMouseOverAnIconFocusesItAndTheIconBeforeIsPlainAgain) {
    HWND h = hwnd(grid);
    RECT w{};
    GetWindowRect(h, &w);
    SetCursorPos(w.right + 40, w.bottom + 40);   // the real pointer away, so only the posted moves count
    const COLORREF pane = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
    auto drawn = [&](const TwoIcons& t) {
        int n = 0;
        for (int y = 0; y < 32; ++y) n += t.at(1, 16, y) != pane;
        return n > 5;
    };
    const TwoIcons plain = readIcons(h, drawn);
    ASSERT_TRUE(drawn(plain)) << "the icons show";
    struct Step {
        int x;        // the pointer's x, over icon `over`
        int over;
        int before;   // the icon that had the look, plain again (0: none)
    };
    for (const Step step : {Step{75, 2, 0}, Step{25, 1, 2}}) {
        SCOPED_TRACE(step.over);
        PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(step.x, 25));
        const TwoIcons now = readIcons(h, [&](const TwoIcons& t) { return focusedPixels(t, plain, step.over).first > 20; });
        const auto [focused, other] = focusedPixels(now, plain, step.over);
        EXPECT_GT(focused, 20) << "icon " << step.over << " in the focused look";
        EXPECT_EQ(other, 0);
        if (step.before) {
            EXPECT_TRUE(samePixels(now, plain, step.before)) << "icon " << step.before << " plain again";
        }
        EXPECT_EQ(data(grid, "nIconPos"), step.over);
        CreateDirectoryA("screenshots", nullptr);
        win::savePng(now.image, "screenshots/gridicons_focus" + std::to_string(step.over) + ".png");
    }
    // DrawIcon draws the look, or the plain icon, at the place of the icon named.
    send(grid, "DrawIcon", {num(2), yes()});
    send(grid, "DrawIcon", {num(1), yes(false)});
    const TwoIcons drawnAgain = readIcons(h, [&](const TwoIcons& t) { return focusedPixels(t, plain, 2).first > 20; });
    EXPECT_GT(focusedPixels(drawnAgain, plain, 2).first, 20);
    EXPECT_TRUE(samePixels(drawnAgain, plain, 1));
}

// A grid whose DrawIcon counts its calls before drawing as the grid's own does.
int64_t& iconDraws() {
    static int64_t n = 0;
    return n;
}
Value iconCountingGrid() {
    static const rt::ClassDef* made = [] {
        rt::ClassBuilder b("TIconDrawCounter", {"TSBrowse"});
        b.method("DrawIcon", [](rt::Frame& f) {
            static const rt::Selector kDrawIcon("DrawIcon");
            ++iconDraws();
            const Value args[] = {f.arg(1), f.arg(2)};
            return kDrawIcon.sendSuper(f.self(), f.methodClass, args);
        });
        return b.build();
    }();
    return rt::newObject(made);
}

TEST(GridIconDraws, AMoveOverTheFocusedIconDrawsNothingUntilTheViewIsDrawnAgain) {
    openStaff();
    Value window;
    Value grid = staffGrid(window, iconCountingGrid());
    win::setData(grid, "lIconView", yes());
    HWND h = hwnd(grid);
    RECT w{};
    GetWindowRect(h, &w);
    SetCursorPos(w.right + 40, w.bottom + 40);   // the real pointer away, so only the posted moves count
    InvalidateRect(h, nullptr, TRUE);
    pump();
    const COLORREF pane = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
    const TwoIcons plain = readIcons(h, [&](const TwoIcons& t) {
        int n = 0;
        for (int y = 0; y < 32; ++y) n += t.at(2, 16, y) != pane;
        return n > 5;
    });
    auto moveTo = [&](int x) {
        PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(x, 25));
        pump();
    };
    iconDraws() = 0;
    struct Step {
        const char* what;
        int x;            // over icon 1 at 25, icon 2 at 75
        bool repaint;     // the whole view drawn again first
        int64_t draws;    // DrawIcon calls so far
    };
    for (const Step step : {Step{"icon 2 takes the look", 75, false, 1}, Step{"again over icon 2: nothing", 75, false, 1},
                            Step{"icon 1 takes it from icon 2", 25, false, 3}, Step{"again over icon 1: nothing", 25, false, 3},
                            Step{"after a whole paint icon 1 is plain: drawn again", 25, true, 4}}) {
        SCOPED_TRACE(step.what);
        if (step.repaint) {
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
            EXPECT_EQ(data(grid, "nIconPos"), 0) << "the paint leaves every icon plain";
        }
        moveTo(step.x);
        EXPECT_EQ(iconDraws(), step.draws);
        const int over = step.x == 25 ? 1 : 2;
        EXPECT_EQ(data(grid, "nIconPos"), over);
        // The screen keeps the look the first move drew.
        const TwoIcons now = readIcons(h, [&](const TwoIcons& t) { return focusedPixels(t, plain, over).first > 20; });
        EXPECT_GT(focusedPixels(now, plain, over).first, 20) << "icon " << over << " in the focused look";
        if (step.x == 75 && step.draws == 1) {
            CreateDirectoryA("screenshots", nullptr);
            win::savePng(now.image, "screenshots/gridicons_focus_kept.png");
        }
    }
    send(window, "End");
    call("DBCLOSEALL");
}

}  // namespace gridicons_test
