// The grid's report through the library's report steps (a recorder stands in for them):
// its heading lines, footer and columns, every row printed once, the grid's place kept; and
// the header and raised-text setters.
#include <gtest/gtest.h>

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/printing/reportbuild.h"

namespace gridreport_test {

using rt::Value;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;
// Evaluates a code block with no arguments. The recorder uses it for the cells, the loop condition
// and the skip; the test uses it for the heading and footer blocks, which give their text only
// when evaluated.
Value eval(const Value& block) { return rt::runtime().evalBlock(block, {}); }

// What the recorder saw: RPTBEGIN's arguments, the columns and the lines printed.
struct Seen {
    // Kept in the order received, since the test picks the arguments by 0-based position: 0 the
    // title lines, 2 the footer, 8 and 9 the output flags, 12 the document name.
    std::vector<Value> begin;
    // One entry per column, padded to nine arguments: 0 holds the heading blocks, 2 the data
    // blocks, 8 the alignment.
    std::vector<std::vector<Value>> columns;
    std::vector<std::string> lines;
    Value report;
};
// The three recording steps are plain functions with no object of their own, so they share this
// one record with the test.
Seen& seen() {
    static Seen s;
    return s;
}

Value recordBegin(win::NewArgs reportArgs) {
    // The class is registered once per process; later reports only create another object of it.
    static bool made = false;
    if (!made) {
        made = true;
        rt::ClassBuilder b("TGridReportRecorder");
        b.data("bSkip").data("nPage");
        // Plays the part of the print loop: while the condition block holds, it records a line,
        // then skips. bSkip is not set in this recorder, so it must be put on the object before
        // Activate runs.
        b.method("Activate", [](rt::Frame& a) {
            const Value skip = win::getData(a.self(), "bSkip");
            // The condition is tested before each line, so an empty grid prints nothing. The guard
            // ends the loop after 50 lines if the skip never reaches the end.
            for (int guard = 0; guard < 50 && eval(a.arg(2)).asLogical(); ++guard) {
                std::string line;
                for (const std::vector<Value>& c : seen().columns) {
                    Value v = eval(c[2].arr()->items[0]);
                    // Each cell ends with a bar, and numbers lose any decimals: "Ana" and 1500
                    // give "Ana|1500|".
                    line += (v.isString() ? v.str() : std::to_string(v.asInt64())) + "|";
                }
                seen().lines.push_back(line);
                // Skipping comes after the line is recorded; done earlier, it would lose the first
                // row.
                eval(skip);
            }
            return Value();
        });
        b.build();
    }
    // Drops the previous report's columns and lines, which would otherwise mix with this one's.
    seen() = Seen{};
    for (const Value& v : reportArgs.values()) seen().begin.push_back(v);
    seen().report = rt::newObject(rt::runtime().classes.find("TGRIDREPORTRECORDER"));
    // An arbitrary page number, for the test to find again in the footer text.
    win::setData(seen().report, "nPage", num(7));
    return seen().report;
}
Value recordColumn(win::NewArgs columnArgs) {
    std::vector<Value> c(columnArgs.values().begin(), columnArgs.values().end());
    // Omitted trailing arguments become empty values, so index 8 can be read whatever the caller
    // passed.
    c.resize(9);
    seen().columns.push_back(c);
    return Value();
}
Value recordEnd() { return seen().report; }

// The recorder standing in for the library's report steps while it lives.
class RecordedReport {
public:
    // The library's steps are copied before the body replaces them, so the destructor has them to
    // put back.
    RecordedReport() : library_(win::reportEngine()) { win::reportEngine() = {recordBegin, recordColumn, recordEnd}; }
    ~RecordedReport() { win::reportEngine() = library_; }
    // A copy's destructor would restore the library's steps while the original still needed the
    // recorder.
    RecordedReport(const RecordedReport&) = delete;
    RecordedReport& operator=(const RecordedReport&) = delete;

private:
    win::ReportEngine library_;
};

// A column over element i of the grid's current array row.
Value arrayColumn(const Value& grid, const char* heading, int i) {
    // The block looks up the array and nAt each time it runs, so the cell follows the grid's row
    // as the report skips.
    Value block = rt::nativeBlock([grid, i](rt::Frame&) {
        const rt::ArrayData* rows = win::getData(grid, "aArray").arr();
        const int64_t at = win::getData(grid, "nAt").asInt64();
        // Both positions count from 1 and must lie within the array: nAt 2 and i 2 read items[1]
        // of items[1], which is 2300.
        return rows->items[static_cast<size_t>(at - 1)].arr()->items[static_cast<size_t>(i - 1)];
    });
    std::vector<Value> args(19);
    args[0] = text(heading), args[1] = block, args[5] = num(80), args[18] = grid;
    return rt::send(call("TSCOLUMN"), "New", args);
}

// A window holding an array grid of two columns (a name and a salary).
struct ArrayGrid {
    Value window, grid;
    ArrayGrid() {
        window = rt::send(call("TWINDOW"), "New", {num(2), num(2), num(25), num(60), text("Plantilla")});
        std::vector<Value> args(29);
        args[0] = num(0), args[1] = num(0), args[2] = num(300), args[3] = num(200);
        args[7] = window, args[20] = Value::logical(true);
        grid = rt::send(call("TSBROWSE"), "New", args);
        auto row = [](const char* name, int salary) { return Value::array({text(name), num(salary)}); };
        rt::send(grid, "SetArray", {Value::array({row("Ana", 1500), row("Luis", 2300), row("Eva", 900)})});
        rt::send(grid, "AddColumn", {arrayColumn(grid, "Nombre", 1)});
        rt::send(grid, "AddColumn", {arrayColumn(grid, "Sueldo", 2)});
    }
    // Runs also when a failed ASSERT leaves the test early, so no window stays behind for the next
    // test.
    ~ArrayGrid() { DestroyWindow(win::windowOf(window)); }
    Value col(int n) const { return rt::send(grid, "GetColumn", {num(n)}); }
};

TEST(GridSetters, HeadersAndRaisedTextsReachTheColumnsNamed) {
    ArrayGrid g;
    // With no column list, the headings and alignments go to the columns in order.
    rt::send(g.grid, "SetHeaders", {num(24), Value(), Value::array({text("Empleado"), text("Pago")}),
                                    Value::array({num(1), num(2)})});
    EXPECT_EQ(win::getData(g.grid, "nHeightHead").asInt64(), 24);
    EXPECT_EQ(win::getData(g.col(1), "cHeading").str(), "Empleado");
    EXPECT_EQ(win::getData(g.col(2), "nHAlign").asInt64(), 2);
    // The lists run parallel to the column list, so their first items belong to column 2 and
    // column 1 keeps its heading.
    rt::send(g.grid, "SetHeaders", {Value(), Value::array({num(2)}), Value::array({text("Sueldo")}), Value(), Value(),
                                    Value(), Value::array({rt::nativeBlock([](rt::Frame&) { return Value(); })})});
    EXPECT_EQ(win::getData(g.col(2), "cHeading").str(), "Sueldo");
    EXPECT_TRUE(win::getData(g.col(2), "bAction").isBlock());
    EXPECT_EQ(win::getData(g.col(1), "cHeading").str(), "Empleado");
    rt::send(g.grid, "Set3DText", {Value::logical(true), Value::logical(false), num(2), num(2), num(255), num(0)});
    EXPECT_FALSE(win::getData(g.col(2), "l3DTextHead").asLogical());
    // A heading set to false differs from one never set, which is nil; the check above does not
    // show which it is.
    EXPECT_TRUE(win::getData(g.col(2), "l3DTextHead").isLogical());
    EXPECT_EQ(win::getData(g.col(2), "nClr3DLHead").asInt64(), 255);
    EXPECT_TRUE(win::getData(g.col(2), "l3DTextCell").isNil());
    EXPECT_TRUE(win::getData(g.col(1), "l3DTextHead").isNil());
    rt::send(g.grid, "Set3DText", {Value::logical(true)});
    EXPECT_TRUE(win::getData(g.col(1), "l3DTextFoot").asLogical());
    // Switching the effect off for the whole grid leaves nil, not false, and also clears what was
    // set on column 2 alone.
    rt::send(g.grid, "Set3DText", {Value::logical(false)});
    EXPECT_TRUE(win::getData(g.col(1), "l3DTextCell").isNil());
    EXPECT_TRUE(win::getData(g.col(2), "l3DTextHead").isNil());
}

TEST(GridReport, PrintsEveryRowUnderItsHeadingsAndKeepsTheGridsPlace) {
    RecordedReport recorder;
    ArrayGrid g;
    const Value& grid = g.grid;
    // Leaves the first row, so the test can tell a restored place from a grid left at the top, and
    // a report from the first row from one that starts at the cursor.
    rt::send(grid, "GoDown");
    ASSERT_EQ(win::getData(grid, "nAt").asInt64(), 2);
    const bool noResetPos = win::getData(grid, "lNoResetPos").asLogical();
    rt::send(grid, "Report", {text("Sueldos"), Value::logical(false), Value(), Value(), text("Nomina")});
    const Seen& s = seen();
    EXPECT_EQ(s.lines, (std::vector<std::string>{"Ana|1500|", "Luis|2300|", "Eva|900|"}));
    ASSERT_GE(s.begin.size(), 13u);
    const rt::ArrayData* title = s.begin[0].arr();
    ASSERT_TRUE(title && title->size() == 2);
    EXPECT_EQ(eval(title->items[0]).str(), "Sueldos");
    // Only the fixed words are compared, as the date and time change with each run.
    EXPECT_EQ(eval(title->items[1]).str().rfind("Fecha: ", 0), 0u) << eval(title->items[1]).str();
    EXPECT_NE(eval(title->items[1]).str().find(" - Hora: "), std::string::npos);
    EXPECT_EQ(eval(s.begin[2].arr()->items[0]).str(), "P\xE1gina:  7");   // code page 1252
    EXPECT_TRUE(s.begin[8].asLogical());    // to the printer, not the screen
    EXPECT_FALSE(s.begin[9].asLogical());
    EXPECT_EQ(s.begin[12].str(), "Nomina");
    ASSERT_EQ(s.columns.size(), 2u);
    EXPECT_EQ(eval(s.columns[0][0].arr()->items[0]).str(), "Nombre");
    EXPECT_EQ(s.columns[0][8].str(), "LEFT");
    EXPECT_EQ(s.columns[1][8].str(), "RIGHT");   // numbers to the right
    EXPECT_EQ(win::getData(grid, "nAt").asInt64(), 2);   // back where it was
    EXPECT_EQ(win::getData(grid, "lNoResetPos").asLogical(), noResetPos);   // its own again
}

}  // namespace gridreport_test
