// The extended browse over a table whose deleted rows are hidden, with a filter and a scope:
// wheel turns that bring several rows in at once draw each row that came in, and each row whose
// highlight changed, once, with the table row that belongs there (none skipped, none twice),
// without painting the browse whole; PgDn and Ctrl+End, shown whole, leave the screen on the
// right rows for the turns that follow.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/classes.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"
#include "tests/gui/xbrowserows.h"

namespace xbrowse_screenrows_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr int kRecords = 120;
constexpr int kCellWidth = 80;
const std::string kScopeTop = gridtest::codeOf(8);
const std::string kScopeBottom = gridtest::codeOf(112);

bool deletedRecord(int n) { return n % 5 == 0; }
bool passesFilter(int n) { return n % 3 != 0; }

// The N of each row the browse may show, in key order: inside the scope, not deleted, through the filter.
std::vector<int> shownRecords() {
    std::vector<int> rows;
    for (int n = 1; n <= kRecords; ++n)
        if (gridtest::codeOf(n) >= kScopeTop && gridtest::codeOf(n) <= kScopeBottom && !deletedRecord(n) && passesFilter(n))
            rows.push_back(n);
    return rows;
}

// Each row's cells in a colour of their own, so the screen tells which table row it shows.
COLORREF rowColour(int64_t n) { return RGB(2 * n, 160, 96); }

int64_t fieldN() { return call("FIELDGET", {num(2)}).asInt64(); }

// The cells drawn since the last clear: screen row -> the N of each cell drawn there.
std::map<int64_t, std::vector<int64_t>> drawnCells;
const rt::ClassDef* notingColumn() {
    return xbrowserows::recordingColumn([](int64_t row) { drawnCells[row].push_back(fieldN()); });
}

using xbrowserows::holdKeys;

class XBrowseScreenRows : public ::testing::Test {
protected:
    void SetUp() override {
        deleted = rt::runtime().settings.deleted;
        rt::runtime().settings.deleted = true;
        openTable();
        auto made = xbrowserows::makeBrowse({.source = text("FILAS"),
                                             .windowHeight = 420,
                                             .bottom = 299,
                                             .cellWidth = kCellWidth,
                                             .rowColour = [](const Value&) { return rowColour(fieldN()); },
                                             .columnClass = notingColumn()});
        window = made.window, brw = made.brw;
        screenRows = static_cast<int>(send(brw, "RowCount").asInt64());
        UINT lines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        wheelRows = std::max<int>(1, static_cast<int>(lines));
    }
    void TearDown() override {
        holdKeys({});
        if (window.isObject()) send(window, "End");
        call("DBCLOSEALL");
        rt::runtime().settings.deleted = deleted;
    }

    // FILAS (CODE C6, N N3): records 1..kRecords, every fifth deleted, the CODE order scoped and
    // a filter on N.
    static void openTable() {
        call("DBCLOSEALL");
        const std::filesystem::path dir = std::filesystem::current_path() / "xbrwrows";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string dbf = (dir / "filas.dbf").string();
        call("DBCREATE", {text(dbf), Value::array({Value::array({text("CODE"), text("C"), num(6), num(0)}),
                                                   Value::array({text("N"), text("N"), num(3), num(0)})})});
        call("DBUSEAREA", {yes(), Value(), text(dbf), text("FILAS"), yes(false), yes(false)});
        for (int n = 1; n <= kRecords; ++n) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(gridtest::codeOf(n))});
            call("FIELDPUT", {num(2), num(n)});
            if (deletedRecord(n)) call("DBDELETE");
        }
        const std::string cdx = (dir / "filas.cdx").string();
        call("ORDCREATE", {text(cdx), text("CODE"), text("CODE")});
        call("DBCLOSEAREA");
        call("DBUSEAREA", {yes(), Value(), text(dbf), text("FILAS"), yes(true), yes(false)});
        call("ORDLISTADD", {text(cdx)});
        call("ORDSETFOCUS", {text("CODE")});
        call("ORDSCOPE", {num(0), text(kScopeTop)});
        call("ORDSCOPE", {num(1), text(kScopeBottom)});
        call("DBSETFILTER", {rt::nativeBlock([](rt::Frame&) { return Value::logical(passesFilter(static_cast<int>(fieldN()))); }),
                             text("N % 3 != 0")});
        call("DBGOTOP");
    }

    POINT cellPoint(int row, int column) const { return xbrowserows::cellPoint(brw, kCellWidth, row, column); }
    COLORREF shown(int row, int column) const { return xbrowserows::shownCell(brw, kCellWidth, row, column); }
    // The table row on screen row `row` when the current one is at `at` of `rows` and lit on `lit`.
    int rowAt(size_t at, int lit, int row) const { return rows[at + static_cast<size_t>(row) - static_cast<size_t>(lit)]; }
    // What differs between the screen and the rows shown around the current one; empty when they agree.
    std::string differences(size_t at, int lit) const {
        std::ostringstream out;
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
        for (int row = 1; row <= screenRows; ++row) {
            const int n = rowAt(at, lit, row);
            if (const COLORREF c = shown(row, 2); c != rowColour(n))
                out << "row " << row << " does not show N " << n << " (" << std::hex << c << std::dec << "); ";
            if (shown(row, 1) != (row == lit ? highlight : rowColour(n))) out << "row " << row << (row == lit ? " unlit; " : " lit; ");
        }
        return out.str();
    }
    // Where the browse stands: the current row's place among `rows` and its screen row.
    void readPlace(size_t& at, int& lit) const {
        at = static_cast<size_t>(std::find(rows.begin(), rows.end(), static_cast<int>(fieldN())) - rows.begin());
        lit = static_cast<int>(send(brw, "nRowSel").asInt64());
    }
    // Wheel notches over the second screen row (down below zero); the point goes in screen coordinates.
    void postWheel(int notches) {
        POINT p = cellPoint(2, 2);
        ClientToScreen(hwnd(brw), &p);
        PostMessageW(hwnd(brw), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(WHEEL_DELTA * notches))),
                     MAKELPARAM(p.x, p.y));
    }

    bool deleted = false;
    const std::vector<int> rows = shownRecords();
    Value window, brw;
    int screenRows = 0, wheelRows = 3;
};

TEST_F(XBrowseScreenRows, WheelTurnsDrawEachRowThatCameInOnceWithItsTableRow) {
    ASSERT_GE(screenRows, wheelRows + 2);
    ASSERT_GT(static_cast<int>(rows.size()), 3 * screenRows);
    size_t at = 0;
    int lit = 1;
    ASSERT_TRUE(guitest::pumpUntil([&] { return differences(at, lit).empty(); })) << "the first paint: " << differences(at, lit);
    EXPECT_EQ(fieldN(), rows.front());

    // One wheel notch (down below zero), a move of wheelRows rows; the model says where it goes
    // and which screen rows it draws: those that came in with the scroll and those whose
    // highlight changed.
    auto turn = [&](int notch, const std::string& what) {
        const bool down = notch < 0;
        const int last = static_cast<int>(rows.size()) - 1;
        const int moved = down ? std::min(wheelRows, last - static_cast<int>(at)) : std::min(wheelRows, static_cast<int>(at));
        const int from = lit;
        const int to = down ? std::min(screenRows, from + moved) : std::max(1, from - moved);
        const int scrolled = down ? -(moved - (to - from)) : moved - (from - to);
        std::map<int64_t, std::vector<int64_t>> expected;
        at = down ? at + static_cast<size_t>(moved) : at - static_cast<size_t>(moved);
        lit = to;
        const int columns = static_cast<int>(send(brw, "aCols").arr()->size());
        auto draws = [&](int row) { expected[row] = std::vector<int64_t>(static_cast<size_t>(columns), rowAt(at, lit, row)); };
        if (moved > 0) {
            for (int i = 0; i < std::abs(scrolled); ++i) draws(scrolled > 0 ? 1 + i : screenRows - i);
            if (const int old = from + scrolled; old >= 1 && old <= screenRows) draws(old);
            draws(to);
        }
        const int64_t wholePaints = send(brw, "nWholePaints").asInt64();
        drawnCells.clear();
        postWheel(notch);
        const bool agreed = guitest::pumpUntil([&] { return differences(at, lit).empty(); }, 5000);
        pump(20);
        EXPECT_TRUE(agreed) << what << ": waited for the screen to show it: " << differences(at, lit);
        EXPECT_EQ(fieldN(), rows[at]) << what;
        EXPECT_EQ(send(brw, "nRowSel").asInt64(), lit) << what;
        EXPECT_EQ(drawnCells, expected) << what << ": the rows drawn (screen row: N of each cell)";
        EXPECT_EQ(send(brw, "nWholePaints").asInt64(), wholePaints) << what << ": the browse was painted whole";
    };
    // A whole page shown by a key: the screen agrees with where the browse says it stands.
    auto key = [&](std::vector<int> held, UINT vk, const std::string& what) {
        holdKeys(held);
        const int64_t before = send(brw, "nWholePaints").asInt64();
        guitest::postKey(hwnd(brw), vk);
        const bool painted = guitest::pumpUntil([&] { return send(brw, "nWholePaints").asInt64() > before; }, 5000);
        holdKeys({});
        pump(20);
        EXPECT_TRUE(painted) << what << ": waited for the browse to be shown whole";
        readPlace(at, lit);
        ASSERT_LT(at, rows.size()) << what << ": the current row " << fieldN() << " is not one the browse may show";
        EXPECT_TRUE(guitest::pumpUntil([&] { return differences(at, lit).empty(); }, 5000))
            << what << ": waited for the screen to show it: " << differences(at, lit);
    };

    for (int i = 1; i <= screenRows / wheelRows + 3; ++i) turn(-1, "wheel down " + std::to_string(i) + " from the top");
    guitest::saveShown(hwnd(brw), "xbrowse_screenrows.bmp");
    key({}, VK_NEXT, "PgDn");
    for (int i = 1; i <= 2; ++i) turn(-1, "wheel down " + std::to_string(i) + " after PgDn");
    key({VK_CONTROL}, VK_END, "Ctrl+End");
    EXPECT_EQ(fieldN(), rows.back()) << "Ctrl+End reaches the scope's last row shown";
    turn(-1, "wheel down at the last row");
    for (int i = 1; i <= screenRows / wheelRows + 3; ++i) turn(1, "wheel up " + std::to_string(i) + " from the last row");
    // Back to the scope's top a notch at a time: the last notches move fewer rows than a whole turn.
    while (at > 0) turn(1, "wheel up to the scope's first row at " + std::to_string(rows[at]));
    EXPECT_EQ(fieldN(), rows.front());
}

}  // namespace xbrowse_screenrows_test
