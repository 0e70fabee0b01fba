// Editing a table grid's cell while another holder has the record locked: the grid says so,
// stores nothing and keeps no lock; once the record is free the same edit stores. The other
// holder is a second opening of the table in its own work area.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"

namespace gridlock_test {

using namespace gridtest;
using guitest::GuiScript;

// PAGO (CODE C6, SALARY N10.2) with three rows, opened shared as PAGO (the grid's) and OTRO.
void openPayTable() {
    call("DBCLOSEALL");
    std::filesystem::path dir = std::filesystem::current_path() / "gridlock";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dbf = (dir / "pago.dbf").string();
    auto field = [](const char* n, const char* t, int len, int dec) { return Value::array({text(n), text(t), num(len), num(dec)}); };
    call("DBCREATE", {text(dbf), Value::array({field("CODE", "C", 6, 0), field("SALARY", "N", 10, 2)})});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("PAGO"), yes(true), yes(false)});
    for (int i = 1; i <= 3; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(codeOf(i))});
        call("FIELDPUT", {num(2), num(100 * i)});
        call("DBRUNLOCK");
    }
    call("DBGOTOP");
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("OTRO"), yes(true), yes(false)});
    call("DBSELECTAREA", {text("PAGO")});
}

// The salary of record 1 as the other opening reads it.
double otherSalary() {
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(1)});
    call("DBSKIP", {num(0)});
    const double v = field("SALARY").asDouble();
    call("DBSELECTAREA", {text("PAGO")});
    return v;
}

// The locks the grid's work area holds.
size_t gridLocks() {
    call("DBSELECTAREA", {text("PAGO")});
    const rt::ArrayData* locks = call("DBRLOCKLIST").arr();
    return locks ? locks->size() : 0;
}

void inArea(const char* alias, const char* fn, std::initializer_list<Value> args = {}) {
    call("DBSELECTAREA", {text(alias)});
    rt::runtime().call(fn, args);
    call("DBSELECTAREA", {text("PAGO")});
}

// A cell grid over PAGO in the window, a column per field.
Value payGrid(const Value& window) {
    std::vector<Value> args(29);
    args[0] = num(0), args[1] = num(0), args[2] = num(400), args[3] = num(200);
    args[7] = window, args[19] = text("PAGO"), args[20] = yes(), args[24] = yes();
    Value grid = sendArgs(call("TSBROWSE"), "New", args);
    send(grid, "LoadFields", {yes()});
    return grid;
}

TEST(GridEditLocks, LockedRecordIsReportedUntouchedAndStoresOnceFree) {
    openPayTable();
    Value window = picturetest::newShownWindow("Pagos");
    Value grid = payGrid(window);
    HWND g = hwnd(grid);
    std::string boxText;
    auto typeFive = [&] {
        win::setData(grid, "nCell", num(2));
        SetFocus(g);
        guitest::postKey(g, 0, L'5');
    };
    auto editor = [] {
        HWND h = GetFocus();
        return h && guitest::classOf(h) == L"Edit" ? h : nullptr;
    };
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(g) != 0; })
        .then([&] {
            inArea("OTRO", "DBGOTO", {num(1)});
            inArea("OTRO", "RLOCK");
            typeFive();
        })
        .waitUntil([&] { return editor() != nullptr; })
        .then([&] { guitest::postKey(editor(), VK_RETURN); })
        .waitUntil([&] { return guitest::findWindow(L"#32770", "Trata Nuevamente") != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770", "Trata Nuevamente");
            boxText = guitest::messageBoxText(box);
            EXPECT_EQ(otherSalary(), 100.0);
            EXPECT_EQ(gridLocks(), 0u);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        })
        .waitUntil([&] { return guitest::windowGone(L"#32770", "Trata Nuevamente"); })
        .then([&] {
            EXPECT_EQ(gridLocks(), 0u);
            EXPECT_FALSE(win::getData(grid, "lEditing").asLogical());
            inArea("OTRO", "DBRUNLOCK");
            typeFive();
        })
        .waitUntil([&] { return editor() != nullptr; })
        .then([&] { guitest::postKey(editor(), VK_RETURN); })
        .waitUntil([&] { return editor() == nullptr && otherSalary() == 5.0; })
        .then([&] {
            EXPECT_EQ(gridLocks(), 0u);
            EXPECT_TRUE(win::getData(grid, "lUpdated").asLogical());
            send(window, "End");
        });
    script.run([&] { send(window, "Activate"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(boxText, "Registro en Uso");
    call("DBCLOSEALL");
}

// A table grid whose table was closed under it (as its window closes) paints and draws its rows
// without reading the closed area: no error, nothing drawn from it.
TEST(GridEditLocks, AGridWhoseTableWasClosedPaintsWithoutReadingIt) {
    openPayTable();
    Value window = picturetest::newShownWindow("Pagos");
    Value grid = payGrid(window);
    HWND g = hwnd(grid);
    bool drawn = false;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(g) != 0 && win::getData(grid, "lPainted").asLogical(); })
        .then([&] {
            call("DBCLOSEALL");
            send(grid, "DrawSelect");   // three rows counted still
            send(grid, "DrawLine", {num(2)});
            RedrawWindow(g, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            drawn = true;
            send(window, "End");
        });
    script.run([&] { send(window, "Activate"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(drawn);
}

}  // namespace gridlock_test
