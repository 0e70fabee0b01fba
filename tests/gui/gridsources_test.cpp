// The data grid over a table's rows, a work area's or a table object's, as a user meets them:
// Delete asks, and the row leaves the table (another opening reads it) and the grid, unless the
// grid's delete block says no; a deleted row shown is recalled by the same key; the grid's own
// lock block that cannot take the record refuses the edit and stores nothing; a column marked
// by SetIndexCols takes the cursor along when its key moves the row in the order. Keys posted
// through the queue, message boxes answered by their buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/gui/gridrows.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"

namespace gridsources_test {

using namespace gridtest;
using guitest::GuiScript;

enum class Source { Area, Object };
const char* nameOf(Source s) { return s == Source::Area ? "work area" : "table object"; }

HWND focusedEdit() {
    HWND h = GetFocus();
    return h && guitest::classOf(h) == L"Edit" ? h : nullptr;
}

// T (NAME C10: uno, dos, tres) made afresh, open shared as T (the grid's) and as OTRO, which
// reads and locks behind the grid's back; a grid over T, or over a table object of T, in a
// shown window.
class GridSources : public ::testing::Test {
protected:
    void SetUp() override {
        hidden = rt::runtime().settings.deleted;
        dir = openNames("gridsources", "OTRO");
    }
    void TearDown() override {
        call("DBCLOSEALL");
        rt::runtime().settings.deleted = hidden;
    }
    void makeGrid(Source source, bool cellMode = false) {
        window = picturetest::newShownWindow("Filas");
        std::vector<Value> args(29);
        args[2] = num(300), args[3] = num(200), args[7] = window, args[19] = text("T"), args[20] = yes(), args[24] = yes(cellMode);
        grid = sendArgs(call("TSBROWSE"), "New", args);
        send(grid, "LoadFields", {yes(false)});
        if (source == Source::Object) {
            send(grid, "SetoDBF", {send(call("TDATABASE"), "New", {text("T")})});
            send(grid, "GoTop");
        }
        g = hwnd(grid);
    }
    // Runs the steps once the grid has painted itself with the focus, then closes the window.
    void run(const std::function<void(GuiScript&)>& steps) {
        GuiScript script;
        script.waitUntil([&] { return IsWindowVisible(g) != 0 && win::getData(grid, "lPainted").asLogical(); }).then([&] {
            SetFocus(g);
        });
        steps(script);
        script.then([&] { send(window, "End"); });
        script.run([&] { send(window, "Activate"); });
        EXPECT_FALSE(script.timedOut());
    }
    // What the other opening reads of record `rec`.
    template <class Read>
    auto elsewhere(int rec, Read read) {
        call("DBSELECTAREA", {text("OTRO")});
        call("DBGOTO", {num(rec)});
        call("DBSKIP", {num(0)});
        auto v = read();
        call("DBSELECTAREA", {text("T")});
        return v;
    }
    bool deletedElsewhere(int rec) {
        return elsewhere(rec, [] { return call("DELETED").asLogical(); });
    }
    std::string nameElsewhere(int rec) {
        return elsewhere(rec, [] { return trimmed(call("FIELDGET", {num(1)})); });
    }
    size_t gridLocks() {
        call("DBSELECTAREA", {text("T")});
        const rt::ArrayData* locks = call("DBRLOCKLIST").arr();
        return locks ? locks->size() : 0;
    }
    // Down (posted) until the cursor is on `row`, then Delete, answering the question with `answer`;
    // the question's title and text are kept.
    void deleteRowAnswering(GuiScript& s, int row, int answer) {
        s.then([this, row] {
            for (int i = 1; i < row; ++i) guitest::postKey(g, VK_DOWN);
        });
        s.waitUntil([this, row] { return data(grid, "nRowPos") == row; });
        s.then([this] { guitest::postKey(g, VK_DELETE); });
        s.waitUntil([] { return guitest::findWindow(L"#32770", "Confirmar") != nullptr; });
        s.then([this, answer] {
            HWND box = guitest::findWindow(L"#32770", "Confirmar");
            question = guitest::messageBoxText(box);
            guitest::clickButton(GetDlgItem(box, answer));
        });
        s.waitUntil([] { return guitest::windowGone(L"#32770", "Confirmar"); });
    }

    bool hidden = false;
    std::filesystem::path dir;
    Value window, grid;
    HWND g = nullptr;
    std::string question;
};

// With deleted rows hidden, a row deleted leaves the table and the grid; the cursor stays on
// its row, or moves up one when the last row went. The grid's delete block is asked first, with
// the record and the grid, and its false keeps the row: over a table object too.
TEST_F(GridSources, DeleteTakesTheRowOutOfTheTableAndTheGridUnlessItsBlockSaysNo) {
    struct Case {
        Source source;
        bool blockSays;
        int row;
        std::vector<std::string> shown;
        int cursor;   // 0-based row of the cursor afterwards
    };
    const std::vector<Case> cases = {
        {Source::Area, true, 2, {"uno", "tres"}, 1},       {Source::Object, true, 2, {"uno", "tres"}, 1},
        {Source::Area, true, 3, {"uno", "dos"}, 1},        {Source::Object, true, 3, {"uno", "dos"}, 1},
        {Source::Area, false, 2, {"uno", "dos", "tres"}, 1}, {Source::Object, false, 2, {"uno", "dos", "tres"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.source) << ", block says " << c.blockSays << ", row " << c.row);
        SetUp();
        rt::runtime().settings.deleted = true;
        makeGrid(c.source);
        std::vector<std::pair<int64_t, bool>> asked;   // record, grid given
        send(grid, "SetDeleteMode", {yes(), yes(), rt::nativeBlock([&](rt::Frame& f) {
                                          asked.emplace_back(f.arg(1).asInt64(), f.arg(2).isObject());
                                          return yes(c.blockSays);
                                      })});
        std::vector<std::string> shown;
        int cursor = -1;
        run([&](GuiScript& s) {
            deleteRowAnswering(s, c.row, IDYES);
            s.then([&] {
                shown = guitest::shownRows(g);
                cursor = guitest::cursorRow(g);
            });
        });
        EXPECT_EQ(question, "\xBF Eliminar Registro ?");   // in the Windows code page
        EXPECT_EQ(asked, (std::vector<std::pair<int64_t, bool>>{{c.row, true}}));
        EXPECT_EQ(deletedElsewhere(c.row), c.blockSays);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_EQ(gridLocks(), 0u) << "the grid keeps no lock";
        TearDown();
    }
}

// With deleted rows shown, Delete on a deleted row brings it back: the other opening reads it
// undeleted and the grid still shows every row.
TEST_F(GridSources, DeleteOnADeletedRowShownRecallsIt) {
    for (Source source : {Source::Area, Source::Object}) {
        SCOPED_TRACE(nameOf(source));
        SetUp();
        rt::runtime().settings.deleted = false;
        call("DBSELECTAREA", {text("OTRO")});
        call("DBGOTO", {num(2)});
        ASSERT_TRUE(call("DBRLOCK", {num(2)}).asLogical());
        call("DBDELETE");
        call("DBCOMMIT");
        call("DBUNLOCK");
        call("DBSELECTAREA", {text("T")});
        ASSERT_TRUE(deletedElsewhere(2));
        makeGrid(source);
        send(grid, "SetDeleteMode", {yes(), yes()});
        std::vector<std::string> shown;
        run([&](GuiScript& s) {
            deleteRowAnswering(s, 2, IDYES);
            s.then([&] { shown = guitest::shownRows(g); });
        });
        EXPECT_FALSE(deletedElsewhere(2)) << "recalled";
        EXPECT_EQ(shown, (std::vector<std::string>{"uno", "dos", "tres"}));
        EXPECT_EQ(gridLocks(), 0u);
        TearDown();
    }
}

// A grid with a lock block of its own: the block gets the value typed and answers whether the
// record was taken. When another opening holds the record the block cannot take it: the edit
// ends, nothing is stored and no message shows (the block speaks for itself); once the record
// is free the same edit is stored, and the grid keeps no lock either way.
TEST_F(GridSources, AnOwnLockBlockThatCannotTakeTheRecordRefusesTheEditSilently) {
    struct Case {
        bool heldElsewhere;
        std::string stored;
    };
    for (const Case& c : {Case{true, "uno"}, Case{false, "zeta"}}) {
        SCOPED_TRACE(testing::Message() << "held elsewhere " << c.heldElsewhere);
        SetUp();
        makeGrid(Source::Area, true);
        win::setData(send(grid, "GetColumn", {num(1)}), "lEdit", yes());
        std::vector<std::string> given;
        win::setData(grid, "bRecLock", rt::nativeBlock([&](rt::Frame& f) {
                         given.push_back(trimmed(f.arg(1)));
                         return call("DBRLOCK");
                     }));
        if (c.heldElsewhere) {
            call("DBSELECTAREA", {text("OTRO")});
            ASSERT_TRUE(call("DBRLOCK", {num(1)}).asLogical());
            call("DBSELECTAREA", {text("T")});
        }
        HWND editor = nullptr;
        std::string box;
        run([&](GuiScript& s) {
            s.then([&] { guitest::postKey(g, 0, L'z'); })
                .waitUntil([&] { return (editor = focusedEdit()) != nullptr; })
                .then([&] {
                    for (wchar_t ch : std::wstring(L"eta")) guitest::postKey(editor, 0, ch);
                })
                .waitUntil([&] { return IsWindow(editor) && guitest::textOf(editor).rfind("zeta", 0) == 0; })
                .then([&] { guitest::postKey(editor, VK_RETURN); })
                .waitUntil([&] {
                    return !win::getData(grid, "lEditing").asLogical() || guitest::findWindow(L"#32770") != nullptr;
                })
                .then([&] {
                    if (HWND h = guitest::findWindow(L"#32770")) {
                        box = guitest::textOf(h) + ": " + guitest::messageBoxText(h);
                        PostMessageW(h, WM_COMMAND, IDOK, 0);
                    }
                })
                .waitUntil([&] { return !win::getData(grid, "lEditing").asLogical(); });
        });
        EXPECT_EQ(box, "") << "the grid's own block speaks for itself";
        EXPECT_EQ(given, std::vector<std::string>{"zeta"});
        EXPECT_EQ(nameElsewhere(1), c.stored);
        EXPECT_EQ(gridLocks(), 0u);
        TearDown();
    }
}

// Over the NAME order (dos, tres, uno) the first row's name edited to "zeta" moves its record to
// the end of the order. A column marked as an index column (SetIndexCols, by a list or by
// numbers, 0 ignored) takes the cursor along to the record's new row; unmarked, the cursor stays.
TEST_F(GridSources, AnIndexColumnTakesTheCursorAlongWhenItsKeyMovesTheRow) {
    struct Case {
        const char* how;
        std::vector<Value> marks;
        int cursor;
    };
    const std::vector<Case> cases = {
        {"unmarked", {}, 0},
        {"by a list", {Value::array({num(1)})}, 2},
        {"by numbers", {num(0), num(1)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        call("ORDCREATE", {text((dir / "t.cdx").string()), text("NAME"), text("NAME")});
        call("ORDSETFOCUS", {text("NAME")});
        call("DBGOTOP");
        makeGrid(Source::Area, true);
        win::setData(send(grid, "GetColumn", {num(1)}), "lEdit", yes());
        if (!c.marks.empty()) sendArgs(grid, "SetIndexCols", c.marks);
        HWND editor = nullptr;
        int cursor = -1;
        std::vector<std::string> shown;
        run([&](GuiScript& s) {
            s.then([&] { guitest::postKey(g, 0, L'z'); })
                .waitUntil([&] { return (editor = focusedEdit()) != nullptr; })
                .then([&] {
                    for (wchar_t ch : std::wstring(L"eta")) guitest::postKey(editor, 0, ch);
                    guitest::postKey(editor, VK_RETURN);
                })
                .waitUntil([&] { return !win::getData(grid, "lEditing").asLogical(); })
                .then([&] {
                    cursor = guitest::cursorRow(g);
                    if (c.cursor > 0) shown = guitest::shownRows(g);
                });
        });
        EXPECT_EQ(nameElsewhere(2), "zeta");
        EXPECT_EQ(call("RECNO").asInt64(), 2) << "the grid stays on the edited record";
        EXPECT_EQ(cursor, c.cursor);
        if (c.cursor > 0) {
            EXPECT_EQ(shown, (std::vector<std::string>{"tres", "uno", "zeta"}));
        }
        TearDown();
    }
}

// Inspect names the one property it has an inspector for; that inspector hands its value back.
TEST_F(GridSources, InspectGivesABlockForTheColumnsOnly) {
    makeGrid(Source::Area);
    const Value inspector = send(grid, "Inspect", {text("aColumns")});
    ASSERT_TRUE(inspector.isBlock());
    EXPECT_EQ(rt::runtime().evalBlock(inspector, {num(7)}).asInt64(), 7);
    EXPECT_TRUE(send(grid, "Inspect", {text("nAt")}).isNil());
    EXPECT_TRUE(send(grid, "Inspect").isNil());
    send(window, "End");
}

}  // namespace gridsources_test
