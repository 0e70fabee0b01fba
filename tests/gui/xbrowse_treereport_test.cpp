// The extended browse's report of a tree, printed on our file printer and read back from its
// pages: the tree opened fully (a closed branch's leaves print too), only the leaves print,
// each under the texts of the branches above it (a heading as each changes), a leaf on a
// shallower level under its own branch alone; with rows selected, the selected leaves in
// selection order; afterwards the tree is collapsed and the browse stands on the branch that
// holds the item it was on.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "source/winapi/printing.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/printedpages.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_treereport_test {

using namespace wbrowsetest;

constexpr const char* kTitle = "Personal por zona";

// An item with its leaves one level down.
void branch(const char* prompt, std::initializer_list<const char*> leaves) {
    call("_TREEITEM", {text(prompt)});
    call("TREEBEGIN");
    for (const char* leaf : leaves) call("_TREEITEM", {text(leaf)});
    call("TREEEND");
}

// Norte (Ventas (Ana, Luis), Compras (Eva)), Sur (Ventas (Rosa), Íñigo): Íñigo is a leaf of
// the second level.
Value zones() {
    Value tree = call("TREEBEGIN");
    call("_TREEITEM", {text("Norte")});
    call("TREEBEGIN");
    branch("Ventas", {rt::uiText<u8"Ana Peña">, "Luis Ruiz"});
    branch("Compras", {rt::uiText<u8"Eva Muñoz">});
    call("TREEEND");
    call("_TREEITEM", {text("Sur")});
    call("TREEBEGIN");
    branch("Ventas", {rt::uiText<u8"Rosa Díaz">});
    call("_TREEITEM", {text(rt::uiText<u8"Íñigo Sanz">)});
    call("TREEEND");
    call("TREEEND");
    return tree;
}

std::string trimmedText(const std::string& s) {
    const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The texts drawn on the document's pages, in order, those naming an item only.
std::vector<std::string> itemTextsPrinted(const std::set<std::string>& items) {
    std::vector<std::string> out;
    for (const std::string& page : guitest::printedPages(kTitle)) {
        size_t from = 0;
        for (size_t bar = page.find('|'); bar != std::string::npos; from = bar + 1, bar = page.find('|', from)) {
            const std::string t = trimmedText(page.substr(from, bar - from));
            if (items.count(t)) out.push_back(t);
        }
    }
    return out;
}

TEST(XBrowseTreeReport, LeavesPrintUnderTheirBranchesAndTheTreeIsCollapsedAfter) {
    const std::string ana = rt::uiText<u8"Ana Peña">, eva = rt::uiText<u8"Eva Muñoz">, rosa = rt::uiText<u8"Rosa Díaz">,
                      inigo = rt::uiText<u8"Íñigo Sanz">;
    const std::set<std::string> items = {"Norte", "Ventas", ana, "Luis Ruiz", "Compras", eva, "Sur", rosa, inigo};
    struct Case {
        const char* what;
        std::vector<int64_t> selected;   // bookmarks, as the tree shows before the report
        std::vector<std::string> printed;
    };
    // Before the report the tree shows 1 Norte, 2 Ventas, 3 Ana, 4 Luis, 5 Compras (closed),
    // 6 Sur, 7 Ventas, 8 Rosa, 9 Íñigo.
    const Case cases[] = {
        {"every leaf, a closed branch's too", {}, {"Norte", "Ventas", ana, "Luis Ruiz", "Compras", eva, "Sur", "Ventas", rosa, inigo}},
        {"the selected leaves in selection order, a selected branch left out", {8, 4, 1}, {"Sur", "Ventas", rosa, "Norte", "Ventas", "Luis Ruiz"}},
    };
    const std::filesystem::path folder = win::printing::filePrinterFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& stem : win::printing::pageFileStems(kTitle))
            for (int n = 1; n <= 3; ++n) std::filesystem::remove(folder / (stem + "-" + std::to_string(n) + ".emf"));
        Value tree = zones();
        send(tree, "OpenAll");
        Value window = picturetest::newShownWindow("Zonas");
        Value brw = send(call("TXBROWSE"), "New", {window});
        send(brw, "SetTree", {tree});
        send(brw, "CreateFromCode");
        ownerdrawn::pump();
        // Compras closed before the report, and the browse on Ana Peña, under Norte.
        send(brw, "BookMark", {num(5)});
        const Value compras = send(brw, "oTreeItem");
        ASSERT_EQ(send(compras, "cPrompt").str(), "Compras");
        send(compras, "Close");
        send(brw, "BookMark", {num(3)});
        ASSERT_EQ(send(send(brw, "oTreeItem"), "cPrompt").str(), ana);
        Value marks = Value::array();
        for (int64_t m : c.selected) marks.arr()->items.push_back(num(m));
        send(brw, "_aSelected", {marks});

        ASSERT_TRUE(win::printing::usePrinter(win::printing::kFilePrinter));
        const Value printed = send(brw, "Report", {text(kTitle), yes(false)});
        win::printing::reset();
        EXPECT_TRUE(printed.asLogical());
        EXPECT_EQ(itemTextsPrinted(items), c.printed) << "each branch once as a heading, each leaf once as a row";
        EXPECT_EQ(send(brw, "KeyCount").asInt64(), 2) << "the tree is collapsed";
        EXPECT_EQ(send(send(brw, "oTreeItem"), "cPrompt").str(), "Norte") << "on the branch that holds the item it was on";
        send(window, "End");
    }
}

}  // namespace xbrowse_treereport_test
