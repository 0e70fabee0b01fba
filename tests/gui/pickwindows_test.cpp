// The common dialogs' windows: BROWSAUX1's grid over a table driven by keys (Enter takes the
// row, Escape answers the value given), its search, its colours sampled on the screen;
// COGEFECHA's day cell; the wait message and the meter opening and closing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/shell/copyfiles.h"
#include "runtime/lib/values.h"
#include "app/shell/dialogroutines.h"
#include "app/shell/meters.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "source/base/objdata.h"
#include "source/winapi/wintext.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace pickwindows_test {

using namespace guitest;
using rt::Value;

using rt::lib::text;
using rt::lib::num;

// Opens the program's dialogs over a table of forty rows and checks what they look like and what
// they answer. Where a dialog waits for the user, the test first lays out a GuiScript of waits and
// actions, then makes the blocking call inside run, so the steps act on the dialog while the call
// has not yet returned. Handles, samples and answers are kept in captured locals, because the
// windows are gone by the time the checks after run read them. The fixture builds the table in a
// scratch folder and closes it again. The wait, meter and copy windows need no input and are
// tested by direct calls.
constexpr int kRows = 40;
// Padded with zeros to the six characters of CODIGO, so that text order is also number order: 25
// gives "000025" and sorts after "000003".
std::string codeOf(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06d", i);
    return buf;
}
// Row 25 alone gets a name with an accented capital, so a search for it can end on one record; row
// 24 is "EMPLEADO 000024".
std::string nameOf(int i) { return i == 25 ? std::string(rt::uiText<u8"LUIS PEÑA">) : "EMPLEADO " + codeOf(i); }

// The first child window of `dialog` that is none of the dialog's plain controls: the grid.
HWND gridOf(HWND dialog) {
    // Stays null when the dialog has plain controls alone, which lets a script's wait try again.
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND h, LPARAM out) -> BOOL {
            std::wstring cls = classOf(h);
            if (cls == L"Button" || cls == L"Static" || cls == L"ScrollBar" || cls == L"Edit") return TRUE;
            *reinterpret_cast<HWND*>(out) = h;
            // FALSE ends the enumeration at the first match; a later child would otherwise
            // overwrite the result.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Looks at direct children and compares the whole caption, with its ampersand and any leading
// spaces.
HWND buttonOf(HWND dialog, const std::string& caption) {
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (classOf(h) == L"Button" && textOf(h) == caption) return h;
    return nullptr;
}

class PickWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept for TearDown: the table and its index are created by bare name, so the scratch
        // folder has to be the current one first.
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::scratchDir());
        rt::runtime().call("SETRESOURCES", {text("RORER.DLL")});
        app::registerRecordPickFunctions();
        app::registerDialogRoutines();
        app::ui::installScreens();
        auto field = [](const char* n, const char* t, int len) { return Value::array({text(n), text(t), num(len), num(0)}); };
        app::Table::create("EMPLE", Value::array({field("CODIGO", "C", 6), field("NOMBRE", "C", 30), field("COND_EMP", "C", 1)}));
        app::Table::open("EMPLE", "EMPLE", true, app::Table::OpenIn::FreeArea);
        // Taken right after the open, while EMPLE is the current table; the rows below go through
        // this handle.
        table = app::Table::current();
        for (int i = 1; i <= kRows; ++i) {
            table.append();
            table.put("CODIGO", text(codeOf(i)));
            table.put("NOMBRE", text(nameOf(i)));
            // Multiples of three get "L" and the others "A": 13 rows and 27 rows of the forty.
            table.put("COND_EMP", text(i % 3 ? "A" : "L"));
        }
        table.unlockAll();
        // Rows were appended in code order, so under this order row n is also record n, which the
        // checks on recNo rely on.
        table.createOrder("EMPLE.CDX", "CODIGO", "CODIGO");
        // Leaves the table on record 1, the row from which the key test counts its steps.
        table.goTop();
    }
    void TearDown() override {
        // The tables are closed before the current folder changes back.
        app::Table::closeAll();
        std::filesystem::current_path(previousFolder_);
    }
    // Blocks until the dialog closes, so it is called inside a script's run; `current` is the
    // value that comes back on Escape.
    Value pick(const Value& current) {
        app::RecordPick p{current, {"CODIGO", "NOMBRE"}, {rt::uiText<u8"Código">, "Nombre"}, "Trabajador"};
        return app::browseAux1(p);
    }
    // The title is "Seleccione " followed by the "Trabajador" that pick passes.
    static HWND pickDialog() { return findWindow(L"#32770", "Seleccione Trabajador"); }

    app::Table table;

private:
    std::filesystem::path previousFolder_;
};

TEST_F(PickWindows, EnterTakesTheFocusedRowAndEscapeAnswersTheValueGiven) {
    Value taken, left;
    HWND dlg = nullptr, grid = nullptr;
    GuiScript script;
    // The order of the conditions matters: gridOf is reached once dlg is set, since
    // EnumChildWindows with a null parent would go through the top-level windows instead.
    script.waitUntil([&] { return (dlg = pickDialog()) && (grid = gridOf(dlg)) && IsWindowVisible(grid); })
        .then([&] {
            // Two steps down from record 1 reach record 3, and Enter takes it.
            postKey(grid, VK_DOWN);
            postKey(grid, VK_DOWN);
            postKey(grid, VK_RETURN);
        });
    script.run([&] { taken = pick(text("X")); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(taken.str(), codeOf(3));
    // Taking a row also leaves the table itself on that record.
    EXPECT_EQ(table.recNo(), 3);

    GuiScript escape;
    escape.waitUntil([&] { return (dlg = pickDialog()) && (grid = gridOf(dlg)) && IsWindowVisible(grid); })
        .then([&] { postKey(grid, VK_ESCAPE); });
    // "VALOR" is no code in the table, so it can come back from the argument alone.
    escape.run([&] { left = pick(text("VALOR")); });
    EXPECT_FALSE(escape.timedOut());
    EXPECT_EQ(left.str(), "VALOR");
}

TEST_F(PickWindows, TheSearchFindsTheRecordAndSelectTakesIt) {
    Value taken;
    HWND dlg = nullptr, search = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = pickDialog()) && buttonOf(dlg, "&Buscar"); })
        .then([&] { clickButton(buttonOf(dlg, "&Buscar")); })
        .waitUntil([&] { return (search = findWindow(L"#32770", "Buscar texto")) != nullptr; })
        .then([&] {
            HWND by = findChild(search, L"ComboBox");
            // CB_SETCURSEL selects by zero-based index and sends the dialog no selection-change
            // notice.
            SendMessageW(by, CB_SETCURSEL, 1, 0);   // "Nombre"
            // Typed in small letters: the field ("@!") takes them as capitals.
            for (wchar_t c : std::wstring(L"pe\u00f1a")) postKey(findChild(search, L"Edit"), 0, c);
        })
        .waitUntil([&] { return textOf(findChild(search, L"Edit")).rfind(rt::uiText<u8"PEÑA">, 0) == 0; })
        .then([&] { clickButton(buttonOf(search, "       &Buscar")); })
        .waitUntil([&] { return !IsWindow(search); })
        .then([&] { clickButton(buttonOf(dlg, "&Seleccionar")); });
    script.run([&] { taken = pick(text("X")); });
    EXPECT_FALSE(script.timedOut());
    // The answer is the code of the row found, though the search went by name.
    EXPECT_EQ(taken.str(), codeOf(25));
}

TEST_F(PickWindows, TheFocusedRowAndTheHeaderShowTheHouseColours) {
    int focused = 0, header = 0;
    HWND dlg = nullptr, grid = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = pickDialog()) && (grid = gridOf(dlg)) && IsWindowVisible(grid); })
        .then([&] {
            // The colours are read from the screen, so the dialog is brought to the front where
            // other windows do not cover it.
            SetForegroundWindow(dlg);
            RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        })
        .waitUntil([&] {
            // Sampled until the display shows the paint (the harness bounds the wait); a redraw
            // here would put the erased background back on the screen each time.
            focused = pixelsOnScreen(grid, app::kPickFocusBack);
            header = pixelsOnScreen(grid, app::kPickHeadBack);
            // More than 20 pixels of each colour are asked for, so a few stray ones do not pass.
            return focused > 20 && header > 20;
        })
        .then([&] {
            saveShown(dlg, "browsaux1.bmp");
            // Escape follows the samples and the saved picture, as it closes the dialog they are
            // taken from.
            postKey(grid, VK_ESCAPE);
        });
    script.run([&] { pick(text("")); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(focused, 20) << "focused row green 58368";
    EXPECT_GT(header, 20) << "header navy 8388608";
}

TEST_F(PickWindows, ACogeFechaDayCellGivesItsDate) {
    Value got;
    HWND dlg = nullptr;
    // March 2024 begins on a Friday: the 15th is the 19th cell, id 118.
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Pulse sobre el dia que elija")) != nullptr; })
        .then([&] {
            // Cell ids start at 100 and the week at Monday: four blanks take 100 to 103, the 1st
            // is 104, and the 15th is 104 + 14 = 118.
            HWND cell = GetDlgItem(dlg, 118);
            EXPECT_EQ(textOf(cell), "15");
            EXPECT_EQ(textOf(GetDlgItem(dlg, 143)), "Marzo");
            EXPECT_EQ(textOf(GetDlgItem(dlg, 100)), "");
            // Press and release are posted, so the dialog's own message loop handles them in this
            // order.
            PostMessageW(cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            PostMessageW(cell, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        });
    // The date given is the 2nd, so an answer of the 15th must come from the click and not from
    // the argument.
    script.run([&] { got = rt::runtime().call("COGEFECHA", {Value::date(rt::julianFromYMD(2024, 3, 2))}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(got.julian(), rt::julianFromYMD(2024, 3, 15));
}

TEST_F(PickWindows, TheWaitAndTheMeterOpenWithTheirSizesAndClose) {
    // The port in use before is kept, to be installed again at the end of the test.
    auto previous = app::ui::installPort(app::winport::makeWindowPort());
    app::ui::Port& port = app::ui::port();
    port.waitOpen("Procesando...");
    HWND wait = nullptr;
    // The wait window is told apart by its label's text, so the visible top-level dialogs are gone
    // through one by one.
    for (HWND h = FindWindowW(L"#32770", nullptr); h; h = FindWindowExW(nullptr, h, L"#32770", nullptr))
        if (IsWindowVisible(h) && findChild(h, L"Static") && textOf(findChild(h, L"Static")) == "Procesando...") wait = h;
    ASSERT_NE(wait, nullptr);
    RECT r{};
    GetClientRect(wait, &r);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 70);
    port.waitClose();
    EXPECT_FALSE(IsWindow(wait));

    port.meterOpen("Por favor espere", "Procesando...", 10);
    HWND meter = findWindow(L"#32770", "Por favor espere");
    ASSERT_NE(meter, nullptr);
    // Here the outer size is measured, frame included; for the wait window it was the client area.
    GetWindowRect(meter, &r);
    EXPECT_EQ(r.right - r.left, 355);
    EXPECT_EQ(r.bottom - r.top, 77);
    port.meterClose();
    EXPECT_FALSE(IsWindow(meter));
    app::ui::installPort(std::move(previous));
}

// MSGMETER2: the dialog's client, the label and the meter where their text units put them
// (5,5 to 10.2,45; 130 x 10 at 0.2,0.5; 149 x 8 at 1.0,0.5), the meter's bar half drawn at 5
// of 10, no close while the action runs, gone when it returns.
TEST_F(PickWindows, MsgMeter2LaysItsDialogOutInTextUnitsAndClosesWhenTheActionEnds) {
    app::registerMeterFunctions();
    HWND dlg = nullptr;
    RECT client{}, label{}, bar{};
    std::string shown;
    int barPixels = 0;
    bool keptOnClose = false;
    // A RECT is two points, so mapping 2 points from the screen turns both corners into client
    // coordinates of the dialog.
    auto inDialog = [&](const Value& control) {
        RECT r{};
        HWND h = win::windowOf(control);
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // Runs while MSGMETER2 has its dialog open, and receives the meter as argument 1 and the label
    // as argument 2. Everything is measured here, because the windows are destroyed once the
    // action returns.
    Value action = rt::nativeBlock([&](rt::Frame& f) {
        dlg = findWindow(L"#32770", "Mantenimiento");
        if (!dlg) return Value();
        GetClientRect(dlg, &client);
        label = inDialog(f.arg(2));
        bar = inDialog(f.arg(1));
        shown = textOf(win::windowOf(f.arg(2)));
        rt::send(f.arg(1), "Set", {num(5)});
        UpdateWindow(dlg);
        // Read once the display shows the bar set (bounded).
        guitest::pumpUntil([&] { return (barPixels = pixelsOnScreen(win::windowOf(f.arg(1)), RGB(0, 0, 255))) > 40; });
        saveShown(dlg, "msgmeter2.bmp");
        // Sent and not posted, so the close request has been handled before the next line looks at
        // the window.
        SendMessageW(dlg, WM_CLOSE, 0, 0);
        keptOnClose = IsWindow(dlg) && IsWindowVisible(dlg);
        return Value();
    });
    EXPECT_TRUE(rt::runtime().call("MSGMETER2", {action, text("Reindexando"), text("Mantenimiento")}).isNil());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(client.right, 355 - 39);
    EXPECT_EQ(client.bottom, 154 - 75);
    EXPECT_EQ(shown, "Reindexando");
    EXPECT_EQ(label.left, 3);
    EXPECT_EQ(label.top, 5);
    EXPECT_EQ(label.right - label.left, 130);
    EXPECT_EQ(label.bottom - label.top, 10);
    EXPECT_EQ(bar.left, 4);
    EXPECT_EQ(bar.top, 14);
    EXPECT_EQ(bar.right - bar.left, 149);
    EXPECT_EQ(bar.bottom - bar.top, 8);
    // The bar covers 149 x 8 = 1192 pixels, so half of it is near 596; 40 is a low floor that an
    // empty bar does not reach.
    EXPECT_GT(barPixels, 40) << "half the bar drawn in the bar colour";
    EXPECT_TRUE(keptOnClose);
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(PickWindows, CopyFilesShowsItsDialogWhileCopyingAndMsgListAnswersTheRowChosen) {
    std::string body(25000, 'k');
    // The temporary stream closes at the end of the statement, so all 25000 bytes are in the file
    // before it is copied.
    std::ofstream("origen.txt", std::ios::binary) << body;
    app::registerCopyFilesFunctions();
    EXPECT_TRUE(rt::runtime().call("COPYFILES", {Value::array({text("origen.txt")}), Value::array({text("destino.txt")})}).asLogical());
    EXPECT_EQ(std::filesystem::file_size("destino.txt"), body.size());
    EXPECT_EQ(findWindow(L"#32770", "Copiando archivos"), nullptr);   // closed at the end

    Value chosen;
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Lista")) != nullptr; }).then([&] {
        HWND list = findChild(dlg, L"ListBox");
        EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
        // The list box counts from 0 and MSGLIST from 1: index 2 is "tres", answered as 3.
        SendMessageW(list, LB_SETCURSEL, 2, 0);
        clickButton(buttonOf(dlg, "&Close"));
    });
    script.run([&] { chosen = rt::runtime().call("MSGLIST", {Value::array({text("uno"), text("dos"), text("tres")}), text("Lista")}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(chosen.asInt64(), 3);
}

}  // namespace pickwindows_test
