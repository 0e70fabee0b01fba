// What the record and column browse tests share: a staff table of 2,000 rows (names with
// "Ñ", accents and "O'BRIEN"; tags CODE, NAME and HIRED) made in the test folder, opened shared twice
// (WBRW for the browse, OTRO as another terminal), a window holding a browse, and the rows the
// browse paints read back as it draws them (DrawWatch over its rows).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "source/base/drawwatch.h"
#include "source/browses/wbrwline.h"
#include "tests/gui/gridtests.h"

namespace wbrowsetest {

using namespace gridtest;

constexpr int kStaff = 2000;

inline std::string staffName(int i) {
    static const char* const names[] = {"ALONSO", rt::uiText<u8"NÚÑEZ">, "O'BRIEN", rt::uiText<u8"PÉREZ">, "RUIZ",
                                        rt::uiText<u8"MUÑOZ">, "TORRES"};
    return std::string(names[i % 7]) + " " + codeOf(i);
}

// WBRW (CODE C6, NAME C30, SALARY N10.2, HIRED D, ACTIVE L), CODE order, record 1 current.
inline void openStaffTable() {
    call("DBCLOSEALL");
    const std::filesystem::path dir = std::filesystem::current_path() / "wbrowse";
    const std::string dbf = (dir / "wbrw.dbf").string(), cdx = (dir / "wbrw.cdx").string();
    if (!std::filesystem::exists(dir / "ready")) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto field = [](const char* n, const char* t, int len, int dec) {
            return Value::array({text(n), text(t), num(len), num(dec)});
        };
        call("DBCREATE", {text(dbf), Value::array({field("CODE", "C", 6, 0), field("NAME", "C", 30, 0),
                                                   field("SALARY", "N", 10, 2), field("HIRED", "D", 8, 0),
                                                   field("ACTIVE", "L", 1, 0)})});
        call("DBUSEAREA", {yes(), Value(), text(dbf), text("WBRW"), yes(false), yes(false)});
        const Value start = call("STOD", {text("20100101")});
        for (int i = 1; i <= kStaff; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(codeOf(i))});
            call("FIELDPUT", {num(2), text(staffName(i))});
            call("FIELDPUT", {num(3), num(100 * i)});
            call("FIELDPUT", {num(4), rt::opAdd(start, num(i))});
            call("FIELDPUT", {num(5), yes(i % 2 == 0)});
        }
        call("ORDCREATE", {text(cdx), text("CODE"), text("CODE")});
        call("ORDCREATE", {text(cdx), text("NAME"), text("NAME")});
        call("ORDCREATE", {text(cdx), text("HIRED"), text("HIRED")});
        call("DBCLOSEAREA");
        FILE* ready = std::fopen((dir / "ready").string().c_str(), "w");
        if (ready) std::fclose(ready);
    }
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("OTRO"), yes(true), yes(false)});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("WBRW"), yes(true), yes(false)});
    call("ORDLISTADD", {text(cdx)});
    call("ORDSETFOCUS", {text("CODE")});
    call("DBGOTOP");
}

// A test over the staff table with four-digit years: SetUp opens the table (the fixture then
// makes its window and browse); TearDown ends the window, closes the tables and puts the years
// back.
class StaffTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        century = rt::runtime().settings.century;
        rt::runtime().settings.century = true;
        openStaffTable();
    }
    void TearDown() override {
        if (window.isObject()) send(window, "End");
        call("DBCLOSEALL");
        rt::runtime().settings.century = century;
    }
    bool century = false;
    Value window, browse;
};

// A window 640 x 400 holding a TWBrowse (New) over WBRW at 0,0, 600 x 300 pixels.
inline Value staffBrowse(Value& window, const char* cls = "TWBROWSE") {
    window = picturetest::newShownWindow("Personal");
    MoveWindow(hwnd(window), 0, 0, 640, 400, TRUE);
    std::vector<Value> args(27);
    args[2] = num(600);
    args[3] = num(300);
    args[7] = window;
    args[20] = text("WBRW");
    args[21] = yes();
    return sendArgs(call(cls), "New", args);
}

inline std::string trim(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// While it lives, a function called by name answers through `fn` instead.
class Replaced {
public:
    Replaced(std::string name, rt::NativeFn fn) : name_(std::move(name)) {
        previous_ = rt::runtime().symbols.bindNative(name_, fn);
    }
    ~Replaced() { rt::runtime().symbols.restore(name_, previous_); }
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

private:
    std::string name_;
    rt::Binding previous_;
};

// The data rows the browse paints, each row's first `columns` cells trimmed and joined by a
// tab, by screen row (1 = first under the header).
inline std::map<int, std::string> paintedRows(const Value& browse, int columns = 2) {
    win::DrawWatch<win::BrowseRow> painted;
    InvalidateRect(hwnd(browse), nullptr, TRUE);
    UpdateWindow(hwnd(browse));
    std::map<int, std::string> rows;
    for (const win::BrowseRow& c : painted.drawn()) {
        const int row = c.row;
        const rt::ArrayData* cells = c.cells.deref().arr();
        if (row < 1 || !cells) continue;
        std::string line;
        for (int i = 0; i < columns && i < static_cast<int>(cells->size()); ++i)
            line += (i ? "\t" : "") + trim(cells->items[static_cast<size_t>(i)].isString() ? cells->items[static_cast<size_t>(i)].str() : "");
        rows[row] = line;
    }
    return rows;
}

// CODE and NAME of record n, as a painted row.
inline std::string recordLine(int n) { return codeOf(n) + "\t" + trim(staffName(n)); }

}  // namespace wbrowsetest
