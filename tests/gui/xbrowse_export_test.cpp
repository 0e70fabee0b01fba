// The extended browse's export to our stand-in spreadsheet and office-suite servers: the
// sheet ToExcel leaves (headers, rows pasted through the clipboard with "Ñ" intact, the
// language's true word, the total formula, bold header, frozen panes, the book kept as a file
// when shown) and the files ToCalc stores through its filters.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/data/xbrw.h"
#include "tests/gui/selfregister.h"

namespace xbrowse_export_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;
Value send(const Value& o, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(o, msg, args); }

bool registerOffice(bool on) {
    return guitest::callRegistration(L"officeauto.dll", on ? "DllRegisterServer" : "DllUnregisterServer");
}

std::string tempFolder() {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return dir;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A browse class with the browse's data and methods and no window, over three rows: a name
// with "Ñ", an amount totalled in the footer, a date and a logical.
Value threeRowBrowse() {
    static bool made = false;
    if (!made) {
        made = true;
        rt::ClassBuilder b("ExportTestBrowse");
        data::xbrw::declareBrowse(b, true);
        b.build();
    }
    Value brw = call("EXPORTTESTBROWSE");
    Value rows = Value::array();
    const char* names[] = {rt::uiText<u8"Núñez">, "O'BRIEN", rt::uiText<u8"Ñandú">};
    for (int i = 0; i < 3; ++i)
        rows.arr()->items.push_back(Value::array({text(names[i]), Value::number(1000.25 * (i + 1), 2),
                                                  call("STOD", {text("2024012" + std::to_string(i + 1))}), Value::logical(i != 1)}));
    send(brw, "SetArray", {rows});
    const Value cols = send(brw, "aCols");
    const char* heads[] = {"Nombre", "Sueldo", "Ingreso", "Activo"};
    for (int i = 0; i < 4; ++i) send(cols.arr()->items[static_cast<size_t>(i)], "_cHeader", {text(heads[i])});
    send(cols.arr()->items[1], "_lTotal", {Value::logical(true)});
    return brw;
}

class BrowseExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registerOffice(true)); }
    void TearDown() override { registerOffice(false); }
};

TEST_F(BrowseExport, ToExcelFillsTheSheetAndKeepsTheBook) {
    const std::string kept = tempFolder() + "Book1.xlsx";
    DeleteFileA(kept.c_str());
    Value brw = threeRowBrowse();
    const Value sheet = send(brw, "ToExcel");
    ASSERT_TRUE(sheet.isObject());
    auto cell = [&](int r, int c) { return send(send(sheet, "Cells", {num(r), num(c)}), "Value"); };
    EXPECT_EQ(cell(1, 1).str(), "Nombre");
    EXPECT_EQ(cell(2, 1).str(), rt::uiText<u8"Núñez">);
    EXPECT_EQ(cell(4, 1).str(), rt::uiText<u8"Ñandú">);
    EXPECT_DOUBLE_EQ(cell(3, 2).asDouble(), 2000.5);
    EXPECT_TRUE(cell(2, 4).isLogical() && cell(2, 4).asLogical());
    EXPECT_TRUE(cell(3, 4).isLogical() && !cell(3, 4).asLogical());
    EXPECT_EQ(cell(3, 3).str(), "2024-01-22");
    EXPECT_EQ(send(send(sheet, "Cells", {num(5), num(2)}), "Formula").str(), "=SUBTOTAL(9,B2:B4)");
    EXPECT_TRUE(send(send(send(sheet, "Cells", {num(1), num(3)}), "Font"), "Bold").asLogical());
    Value app = send(call("TOLEAUTO"), "GetActiveObject", {text("Excel.Application")});
    EXPECT_TRUE(send(send(app, "ActiveWindow"), "FreezePanes").asLogical());
    EXPECT_TRUE(send(app, "Visible").asLogical());
    EXPECT_TRUE(exists(kept));
    send(app, "Quit");
}

TEST_F(BrowseExport, ToCalcStoresXlsAndPdf) {
    const std::string base = tempFolder() + "exportacion";
    DeleteFileA((base + ".xls").c_str());
    DeleteFileA((base + ".pdf").c_str());
    Value brw = threeRowBrowse();
    const Value doc = send(brw, "ToCalc", {Value(), Value(), num(1),
                                           Value::array({Value::array({text("XLS"), text(base)}), Value::array({text("PDF"), text(base)})})});
    ASSERT_TRUE(doc.isObject());
    const Value sheet = send(send(doc, "getSheets"), "getByIndex", {num(0)});
    EXPECT_EQ(send(send(sheet, "getCellByPosition", {num(0), num(3)}), "getString").str(), rt::uiText<u8"Ñandú">);
    EXPECT_EQ(send(send(sheet, "getCellByPosition", {num(1), num(4)}), "getFormula").str(), "=SUM(B2:B4)");
    EXPECT_TRUE(exists(base + ".xls"));
    EXPECT_TRUE(exists(base + ".pdf"));
}

}  // namespace xbrowse_export_test
