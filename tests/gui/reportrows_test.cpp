// Sheets of the application printed through the report engine to our file printer: rows handed
// over (REPORTROWS) and an array browse's rows (IMPRBRW), read back from the printed pages.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/screens.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/winapi/printing.h"
#include "tests/gui/canvas.h"
#include "tests/gui/printedpages.h"

namespace reportrows_test {

namespace fs = std::filesystem;
using guitest::call;
using guitest::num;
using guitest::printedPages;
using rt::Value;

using rt::lib::text;

// Both tests print for real, so the fixture empties the output folder around each one; the pages
// read back are then those of the running test alone.
class Sheets : public ::testing::Test {
protected:
    void SetUp() override {
        win::printing::hideOwnPrinters(false);
        call("PRINTERINIT");
        fs::remove_all(win::printing::programFolder() / "IMPRESOS");
        app::ui::installScreens();
    }
    void TearDown() override {
        fs::remove_all(win::printing::programFolder() / "IMPRESOS");
        call("PRINTERINIT");
    }
};

TEST_F(Sheets, RowsHandedOverPrintWithTitleHeadingsAndPageNumbers) {
    std::vector<Value> rows;
    // The labels are "01", "02" and "03"; finding "|03|" later shows that the last row handed over
    // was printed too.
    for (int i = 1; i <= 3; ++i) rows.push_back(Value::array({text("0" + std::to_string(i)), text("08:00"), text("Laboral")}));
    EXPECT_TRUE(call("REPORTROWS", {text("Turnos"), Value::array({text("Turno"), text("De"), text("Tipo")}),
                                    Value::array(rows), Value::logical(false)})
                    .asLogical());
    std::vector<std::string> pages = printedPages();
    ASSERT_EQ(pages.size(), 1u);
    // The bars tie a match to a whole printed text; "Fecha: " has none because the date that
    // follows it changes from day to day.
    for (const char* want : {"|Turnos|", "|Turno|", "|Tipo|", "|03|", "|Laboral|", "Fecha: "})
        EXPECT_NE(pages[0].find(want), std::string::npos) << want << " in " << pages[0];
    // The search starts after the accented letter, so its encoding does not matter.
    EXPECT_NE(pages[0].find("gina:   1|"), std::string::npos) << pages[0];
}

TEST_F(Sheets, AnArrayBrowsePrintsEachRowOnceAndKeepsItsRow) {
    Value window = rt::send(call("TWINDOW"), "New", {num(0), num(0), num(20), num(60), text("Lista de prueba")});
    std::vector<Value> items;
    for (int i = 1; i <= 120; ++i) items.push_back(text("Fila " + std::to_string(i)));
    const Value array = Value::array(items);
    std::vector<Value> args(27);
    // Positions count from zero, so args[20] is the 21st argument of New; those not set here stay
    // nil.
    args[2] = num(300), args[3] = num(200), args[7] = window, args[20] = text("ARRAY"), args[21] = Value::logical(true);
    Value browse = rt::send(call("TCBROWSE"), "New", std::span<const Value>(args));
    rt::send(browse, "SetArray", {array});
    // The cell is worked out from nAt at each evaluation, so the text follows the browse's current
    // row: nAt 7 gives items[6], "Fila 7". Outside 1 to 120 it gives empty text instead of
    // indexing past the array.
    Value data = rt::nativeBlock([array, browse](rt::Frame&) {
        const int64_t at = win::getData(browse, "nAt").asInt64();
        return at >= 1 && at <= 120 ? array.arr()->items[static_cast<size_t>(at - 1)] : text("");
    });
    rt::send(browse, "AddColumn", {rt::send(call("TCCOLUMN"), "New", {text("Nombre"), data})});
    // Starting away from the first row shows both that printing covers rows 1 to 6 and that the
    // position is put back afterwards.
    win::setData(browse, "nAt", num(7));
    EXPECT_TRUE(call("IMPRBRW", {browse, Value(), Value::logical(false)}).asLogical());
    std::vector<std::string> pages = printedPages();
    ASSERT_GE(pages.size(), 2u);
    // Joined, the pages also reveal a row repeated across a page break.
    std::string all;
    for (const std::string& p : pages) all += p;
    for (int i = 1; i <= 120; ++i) {
        // Without the closing bar, "Fila 1" would also match "Fila 10" and "Fila 120".
        const std::string row = "|Fila " + std::to_string(i) + "|";
        const size_t first = all.find(row);
        EXPECT_NE(first, std::string::npos) << row << " in " << all;
        EXPECT_EQ(all.find(row, first + 1), std::string::npos) << row;
    }
    EXPECT_NE(pages[0].find("|Lista de prueba|"), std::string::npos) << pages[0];
    EXPECT_EQ(win::getData(browse, "nAt").asInt64(), 7);
    rt::send(window, "End");
}

}  // namespace reportrows_test
