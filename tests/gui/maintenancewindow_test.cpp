// The maintenance jobs' dialogs on the screen: general maintenance with four label and thin
// meter pairs, the reindex with two, on the "FondoB1" brush, without a close box, placed over
// the main frame near its bottom; the meters full of their grey-green once their steps end
// (pixels from the screen), the labels as the steps set them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/globals.h"
#include "app/shell/maintenanceform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"

namespace maintenancewindow_test {

using namespace guitest;
using rt::Value;
using rt::lib::call;

constexpr COLORREF kMeterColour = RGB(60, 70, 60);

struct Seen {
    std::string title;
    LONG style = 0;
    int width = 0, height = 0, meters = 0, meterPixels = 0;
    RECT at{};
    std::vector<std::string> labels;
};

Seen runDialog(const app::MaintenanceDialog& dialog) {
    call("SETRESOURCES", {Value::string("RORER.DLL")});
    app::ui::installScreens();
    app::pub::OWIN.set(Value());
    Seen seen;
    app::ui::screen<app::MaintenanceScreen>()->run(dialog, [&](const std::vector<app::MeterPair>& pairs) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            app::sel::SetTotal(pairs[i].meter, {Value::integer(3)});
            app::sel::Set(pairs[i].meter, {Value::integer(3)});
            app::sel::SetText(pairs[i].label, {Value::string("Paso " + std::to_string(i + 1))});
        }
        HWND dlg = findWindow(L"#32770", dialog.title);
        ASSERT_NE(dlg, nullptr);
        // The meters as the display shows them, sampled until every one is full: its bar
        // colour as Set drew it, or the system's shadow colour its later paints use.
        pumpUntil([&] {
            seen.meterPixels = 0;
            for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
                if (classOf(h) != L"TVMETER") continue;
                RECT r{};
                GetWindowRect(h, &r);
                win::ScreenImage shot = win::captureScreen(r);
                seen.meterPixels += shot.countOf(kMeterColour) + shot.countOf(GetSysColor(COLOR_BTNSHADOW));
            }
            return seen.meterPixels >= 161 * 2 * static_cast<int>(pairs.size());
        });
        std::filesystem::create_directories("screenshots");
        saveShown(dlg, "screenshots/maintenance_" + std::to_string(pairs.size()) + ".bmp");
        seen.title = textOf(dlg);
        seen.style = GetWindowLongW(dlg, GWL_STYLE);
        GetWindowRect(dlg, &seen.at);
        seen.width = seen.at.right - seen.at.left;
        seen.height = seen.at.bottom - seen.at.top;
        for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (classOf(h) == L"TVMETER") ++seen.meters;
            else if (!textOf(h).empty()) seen.labels.push_back(textOf(h));
        }
    });
    return seen;
}

TEST(MaintenanceDialogs, GeneralMaintenanceShowsFourPairsOverTheFrame) {
    Seen seen = runDialog(app::generalMaintenanceDialog());
    EXPECT_EQ(seen.title, "Procesando Automantenimiento. Por favor espere.....");
    EXPECT_EQ(seen.width, 356);
    EXPECT_EQ(seen.height, 158);
    EXPECT_EQ(seen.style & WS_SYSMENU, 0);   // no close box
    EXPECT_NE(seen.style & WS_THICKFRAME, 0);
    EXPECT_EQ(seen.meters, 4);
    EXPECT_EQ(seen.labels, (std::vector<std::string>{"Paso 1", "Paso 2", "Paso 3", "Paso 4"}));
    EXPECT_GE(seen.meterPixels, 161 * 2 * 4);
    // Centred over the work area (no main frame), its bottom 45 pixels above the area's.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(seen.at.bottom, area.bottom - 45);
    EXPECT_LE(std::abs((seen.at.left + seen.at.right) - (area.left + area.right)), 1);
}

TEST(MaintenanceDialogs, ReindexShowsTwoPairs) {
    Seen seen = runDialog(app::reindexDialog());
    EXPECT_EQ(seen.title, "Reindexando archivos. Por favor espere.....");
    EXPECT_EQ(seen.height, 106);
    EXPECT_EQ(seen.meters, 2);
    EXPECT_EQ(seen.labels, (std::vector<std::string>{"Paso 1", "Paso 2"}));
}

TEST(MaintenanceDialogs, CentrDlgMetrPutsTheDialogAboveTheRectanglesBottom) {
    const app::PlacedRect at = app::centredAboveBottom({0, 0, 100, 200}, {10, 20, 610, 820});
    EXPECT_EQ(at.left, 320);
    EXPECT_EQ(at.bottom, 565);
    EXPECT_EQ(at.top, 465);
    EXPECT_EQ(app::centredAboveBottom({0, 0, 100, 200}, {10, 20, 610, 820}, 0).bottom, 610);
}

}  // namespace maintenancewindow_test
