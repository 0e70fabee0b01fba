// The data grid's incremental search at its edges, typed through the queue as a user types: a
// letter that matches nothing, a text past the last key, a key shorter than the field (found by
// its beginning) and one longer (refused, the search starts afresh), a letter in a number order
// (refused too), and a search after the order changed by a double click on a header, which
// starts from an empty text. Over a number order a key is typed digit by digit: each digit is
// kept while some key begins with the digits so far, and the row moves once a key is whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"

namespace gridsearch_test {

using namespace gridtest;
using guitest::GuiScript;

struct Person {
    const char* code;
    const char* name;
    int pay;
};
const Person kPeople[] = {{"0010", "ANA", 150}, {"0020", "BEA", 300}, {"0030", "CARLOS", 450}, {"0040", "DIANA", 600},
                          {"0050", "EVA", 750}};

// S (CODE C4, NAME C10, PAY N6) with a tag per field, made afresh and open shared as S.
void openPeople() {
    call("DBCLOSEALL");
    const std::filesystem::path dir = std::filesystem::current_path() / "gridsearch";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dbf = (dir / "s.dbf").string(), cdx = (dir / "s.cdx").string();
    auto field = [](const char* n, const char* t, int len) { return Value::array({text(n), text(t), num(len), num(0)}); };
    call("DBCREATE", {text(dbf), Value::array({field("CODE", "C", 4), field("NAME", "C", 10), field("PAY", "N", 6)})});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("S"), yes(), yes(false)});
    for (const Person& p : kPeople) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(p.code)});
        call("FIELDPUT", {num(2), text(p.name)});
        call("FIELDPUT", {num(3), num(p.pay)});
    }
    call("DBCOMMIT");
    call("DBUNLOCK");
    for (const char* tag : {"CODE", "NAME", "PAY"}) call("ORDCREATE", {text(cdx), text(tag), text(tag)});
    call("DBGOTOP");
}

// A grid over S in a shown window, a column per field, each with its tag; column `ordered`'s
// order active and the grid on its first row.
Value peopleGrid(const Value& window, int ordered) {
    std::vector<Value> args(29);
    args[2] = num(300), args[3] = num(200), args[7] = window, args[19] = text("S"), args[20] = yes();
    Value grid = sendArgs(call("TSBROWSE"), "New", args);
    send(grid, "LoadFields", {yes(false)});
    for (int i = 1; i <= 3; ++i) {
        Value col = send(grid, "GetColumn", {num(i)});
        win::setData(col, "cOrder", text(i == 1 ? "CODE" : i == 2 ? "NAME" : "PAY"));
    }
    win::setData(grid, "nColOrder", num(0));
    send(grid, "SetOrder", {num(ordered)});
    send(grid, "GoTop");
    return grid;
}

// One case: typed with the order of column `ordered` active; `then` typed after a double click
// on column `reorder`'s header when that is above 0. The search text and the record it ends on.
struct Case {
    const char* what;
    int ordered;
    std::string typed;
    int reorder;
    std::string then;
    std::string seek;
    int64_t record;
};

TEST(GridSearch, TheEdgesOfTheIncrementalSearch) {
    const std::vector<Case> cases = {
        {"a letter matching nothing is taken back", 2, "bx", 0, "", "B", 2},
        {"a text past the last key moves nothing", 2, "z", 0, "", "", 1},
        {"a key shorter than the field finds by its beginning", 1, "003", 0, "", "003", 3},
        {"a key longer than the field is refused and the search starts afresh", 1, "00300", 0, "", "", 3},
        {"a number order refuses a letter and starts afresh", 3, "4a", 0, "", "", 1},
        {"after the order changes the search starts afresh", 2, "ca", 1, "004", "004", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPeople();
        Value window = picturetest::newShownWindow("Buscar");
        Value grid = peopleGrid(window, c.ordered);
        HWND g = hwnd(grid);
        auto type = [g](const std::string& chars) {
            for (char ch : chars) guitest::postKey(g, 0, static_cast<wchar_t>(static_cast<unsigned char>(ch)));
        };
        std::string seek;
        int64_t record = 0, order = 0;
        GuiScript script;
        script.waitUntil([&] { return IsWindowVisible(g) != 0 && win::getData(grid, "lPainted").asLogical(); })
            .then([&] {
                SetFocus(g);
                type(c.typed);
            });
        if (c.reorder > 0) {
            script.then([&] {
                const int y = static_cast<int>(data(grid, "nHeightHead") / 2);
                PostMessageW(g, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, y));
            });
            script.waitUntil([&] { return data(grid, "nColOrder") == c.reorder; }).then([&] { type(c.then); });
        }
        script.then([&] {
            seek = win::getData(grid, "cSeek").str();
            record = call("RECNO").asInt64();
            order = data(grid, "nColOrder");
            send(window, "End");
        });
        script.run([&] { send(window, "Activate"); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_EQ(seek, c.seek);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(order, c.reorder > 0 ? c.reorder : c.ordered);
        call("DBCLOSEALL");
    }
}

// P (PAY N8.2, tagged) holding `pays` in that order, made afresh and open shared as P; a grid
// over it in `window`, in the PAY order, on its first row.
Value payGrid(const Value& window, std::initializer_list<double> pays) {
    call("DBCLOSEALL");
    const std::filesystem::path dir = std::filesystem::current_path() / "gridsearchpay";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dbf = (dir / "p.dbf").string(), cdx = (dir / "p.cdx").string();
    call("DBCREATE", {text(dbf), Value::array({Value::array({text("PAY"), text("N"), num(8), num(2)})})});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("P"), yes(), yes(false)});
    for (double pay : pays) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), Value::number(pay, 2)});
    }
    call("DBCOMMIT");
    call("DBUNLOCK");
    call("ORDCREATE", {text(cdx), text("PAY"), text("PAY")});
    std::vector<Value> args(29);
    args[2] = num(300), args[3] = num(200), args[7] = window, args[19] = text("P"), args[20] = yes();
    Value grid = sendArgs(call("TSBROWSE"), "New", args);
    send(grid, "LoadFields", {yes(false)});
    win::setData(send(grid, "GetColumn", {num(1)}), "cOrder", text("PAY"));
    win::setData(grid, "nColOrder", num(0));
    send(grid, "SetOrder", {num(1)});
    send(grid, "GoTop");
    return grid;
}

TEST(GridSearch, ANumberKeyIsTypedDigitByDigit) {
    struct NumberCase {
        const char* what;
        std::string typed;
        std::string seek;   // the search text the keys leave
        int64_t record;     // the record they reach (the first row's when no key was whole)
    };
    // Records 1..6 in the order: 9, 9.75, 50, 450, 1200, 3000.
    const std::vector<NumberCase> cases = {
        {"4 and 45 begin 450: the row moves once 450 is whole", "450", "450", 4},
        {"1 begins a key three digits longer", "1200", "1200", 5},
        {"no key begins 46: the 6 is refused", "46", "4", 1},
        {"no key begins 7", "7", "", 1},
        {"50 is a key of its own", "50", "50", 3},
        {"9.7 begins 9.75", "9.75", "9.75", 2},
        {"no key begins 9.5", "9.5", "9.", 1},
        {"no key is negative", "-", "", 1},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        Value window = picturetest::newShownWindow("Buscar");
        Value grid = payGrid(window, {9, 9.75, 50, 450, 1200, 3000});
        HWND g = hwnd(grid);
        std::string seek;
        int64_t record = 0;
        GuiScript script;
        script.waitUntil([&] { return IsWindowVisible(g) != 0 && win::getData(grid, "lPainted").asLogical(); })
            .then([&] {
                SetFocus(g);
                for (char ch : c.typed) guitest::postKey(g, 0, static_cast<wchar_t>(static_cast<unsigned char>(ch)));
            })
            .then([&] {
                seek = win::getData(grid, "cSeek").str();
                record = call("RECNO").asInt64();
                send(window, "End");
            });
        script.run([&] { send(window, "Activate"); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_EQ(seek, c.seek);
        EXPECT_EQ(record, c.record);
        call("DBCLOSEALL");
    }
}

}  // namespace gridsearch_test
