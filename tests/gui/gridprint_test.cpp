// The data grid's Report over an array, printed for real: the report engine lays the pages out
// and the file printer records them, and the texts drawn on the pages are read back. Each row
// is printed once under the column headings, with the title, the date and time line and the
// numbered footer; a grid of one row prints that row once; the grid is back on its row after.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "source/winapi/printing.h"
#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"
#include "tests/gui/printedpages.h"

namespace gridprint_test {

using gridwindow::GridWindow;
using guitest::GuiScript;
using rt::Value;
using rt::lib::text;

constexpr const char* kDocument = "Rejilla impresa";

// The texts drawn on every page, trimmed, in order.
std::vector<std::string> printedTexts() {
    std::vector<std::string> texts;
    for (const std::string& page : guitest::printedPages(kDocument)) {
        std::string item;
        for (char c : page) {
            if (c != '|') {
                item += c;
                continue;
            }
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            if (!item.empty()) texts.push_back(item);
            item.clear();
        }
    }
    return texts;
}

void removePages() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(win::printing::filePrinterFolder(), ignored))
        if (entry.path().filename().string().rfind(kDocument, 0) == 0) std::filesystem::remove(entry.path(), ignored);
}

size_t times(const std::vector<std::string>& texts, const std::string& t) {
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), t));
}

TEST(GridPrint, AnArrayGridPrintsEachRowOnceUnderItsHeadingsAndStaysOnItsRow) {
    struct Case {
        std::vector<Value> rows;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {{GridWindow::row("Ana", 1500, true), GridWindow::row("Luis", 2300, false), GridWindow::row("Eva", 900, true)},
         {"Ana", "Luis", "Eva"}},
        {{GridWindow::row("Sola", 700, true)}, {"Sola"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        removePages();
        GridWindow g;
        rt::send(g.grid, "SetArray", {Value::array(c.rows)});
        const int64_t at = static_cast<int64_t>(c.rows.size());
        std::vector<std::string> texts;
        int64_t atAfter = 0;
        bool printed = false;
        gridwindow::withGrid(g, [&](GuiScript& s) {
            // The steps tick on inside the printing dialog's loop: the next one waits for its end.
            s.then([&] {
                rt::send(g.grid, "GoBottom");
                rt::send(g.grid, "Report", {text("Sueldos"), Value::logical(false), Value(), Value(), text(kDocument)});
                printed = true;
            });
            s.waitUntil([&] { return printed; });
            s.then([&] {
                atAfter = g.data("nAt");
                texts = printedTexts();
            });
        });
        ASSERT_FALSE(texts.empty()) << "no page recorded";
        EXPECT_EQ(texts.front(), "Sueldos");
        EXPECT_EQ(texts[1].rfind("Fecha: ", 0), 0u) << texts[1];
        EXPECT_NE(texts[1].find(" - Hora: "), std::string::npos) << texts[1];
        auto heading = std::find(texts.begin(), texts.end(), "Nombre");
        ASSERT_NE(heading, texts.end());
        EXPECT_EQ(*(heading + 1), "Sueldo");
        EXPECT_EQ(times(texts, "Activo"), 0u) << "a check-box column is not printed";
        auto row = heading + 2;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(times(texts, c.names[i]), 1u) << c.names[i] << " printed once";
            ASSERT_LT(row + 1, texts.end());
            EXPECT_EQ(*row, c.names[i]) << "rows in order";
            EXPECT_EQ(*(row + 1), std::to_string(c.rows[i].arr()->items[1].asInt64()));
            row += 2;
        }
        EXPECT_EQ(texts.back(), std::string(rt::uiText<u8"Página:">) + "  1");
        EXPECT_EQ(atAfter, at) << "back on its row";
    }
}

}  // namespace gridprint_test
