// The extended browse's report with groups and totals, as the browse hands it to the report
// engine (a stand-in records the columns): a group column is not a report column, a totalled
// column goes by its value with its total switched on, and the set-up block runs before the
// columns and, when it asks with 2, after the report is ended.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/reportstandin.h"

namespace xbrowse_report_test {

using namespace wbrowsetest;

struct Added {
    std::string title;
    bool total = false;
    Value data;
};

std::vector<Added>& added() {
    static std::vector<Added> a;
    return a;
}

Value recordColumn(win::NewArgs columnArgs) {
    const std::span<const Value> a = columnArgs.values();
    const Value title = a[0].arr()->items[0];
    added().push_back({rt::runtime().evalBlock(title).str(), a[6].asLogical(), a[2].arr()->items[0]});
    return fakeAddColumn(columnArgs);
}

Value rows() {
    Value a = Value::array();
    const char* areas[] = {"Norte", "Norte", "Sur"};
    for (int i = 0; i < 3; ++i) a.arr()->items.push_back(Value::array({text(areas[i]), text("Emp" + std::to_string(i)), num(100 * (i + 1))}));
    return a;
}

TEST(XBrowseGroupedReport, GroupsLeaveTheColumnsAndTotalsGoByValue) {
    StandInReport engine;
    win::reportEngine().addColumn = recordColumn;
    added().clear();
    Value window = picturetest::newShownWindow("Informe");
    Value brw = send(call("TXBROWSE"), "New", {window});
    call("XBRWSETDATASOURCE", {brw, rows()});
    Value amount = send(brw, "aCols").arr()->items[2];
    send(amount, "_nFooterType", {num(1)});
    send(brw, "CreateFromCode");
    std::vector<int64_t> setUps;
    const Value setUp = rt::nativeBlock([&](rt::Frame& f) {
        setUps.push_back(f.arg(3).asInt64());
        return num(2);
    });
    send(brw, "Report", {text("Por zona"), yes(), yes(), setUp, num(1)});
    send(window, "End");
    ASSERT_EQ(added().size(), 2u) << "the group column is not printed as a column";
    EXPECT_EQ(added()[0].title, "B");
    EXPECT_FALSE(added()[0].total);
    EXPECT_EQ(added()[1].title, "C");
    EXPECT_TRUE(added()[1].total);
    EXPECT_EQ(setUps, (std::vector<int64_t>{1, 2}));
    ASSERT_EQ(PrintedLines::lines().size(), 3u);
}

// The report's preview takes the focus; once the report is done the browse has it back, so a
// key typed then moves the browse's row.
TEST(XBrowseReportFocus, KeysAfterAReportMoveTheBrowsesRow) {
    StandInReport engine;
    Value window = picturetest::newShownWindow("Informe");
    Value brw = send(call("TXBROWSE"), "New", {window});
    call("XBRWSETDATASOURCE", {brw, rows()});
    send(brw, "CreateFromCode");
    HWND preview = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 260, 120, 20, hwnd(window), nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(preview, nullptr);
    SetFocus(hwnd(brw));
    const Value setUp = rt::nativeBlock([preview](rt::Frame&) {
        SetFocus(preview);   // as the preview's window does
        return Value();
    });
    send(brw, "Report", {text("Foco"), yes(), yes(), setUp});
    ASSERT_EQ(PrintedLines::lines().size(), 3u);
    EXPECT_EQ(GetFocus(), hwnd(brw)) << "the browse has the focus back";
    guitest::postKey(GetFocus(), VK_DOWN);
    EXPECT_TRUE(guitest::pumpUntil([&] { return send(brw, "nArrayAt").asInt64() == 2; }, 5000))
        << "waited for the key to move the browse to row 2: at " << send(brw, "nArrayAt").asInt64();
    send(window, "End");
}

}  // namespace xbrowse_report_test
