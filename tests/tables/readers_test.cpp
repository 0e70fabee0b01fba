// Independent readers agree with our rows: python3-dbfread and Perl's XBase read what the
// engine wrote (DBF and FPT), and the engine reads what XBase wrote. Skipped when the reader
// is not installed, and on Windows.
#include "runtime/ops.h"
#include "tests/support/command_output.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;
using rt::Value;

namespace {

#ifndef _WIN32

// The output of a shell command; false when it could not run or failed.
bool runCommand(const std::string& command, std::string& out) { return testsupport::commandOutput(command, out); }

// Runs the probe with its output thrown away, so the answer rests on the exit status alone. A
// false leads to a skip, not a failure.
bool has(const std::string& probe) {
    std::string out;
    return runCommand(probe + " >/dev/null 2>&1", out);
}

// One fixed interpreter serves both the probe and the reading script, so a module found by the
// first is there for the second.
const char* kPython = "/usr/bin/python3";

// Adds a sample table small enough for a reader's whole output to be written out as one expected
// text. Its rows cover a negative amount, an empty date, a false logical, a deleted row and a long
// memo.
class ReadersTest : public TableTest {
protected:
    // NAME C10, AMOUNT N10.2, DAY D, OK L, NOTE M; three rows, the second deleted.
    void writeSample(bool extraTypes) {
        std::vector<Value> rows = {row({text("NAME"), text("C"), num(10), num(0)}),
                                   row({text("AMOUNT"), text("N"), num(10), num(2)}),
                                   row({text("DAY"), text("D"), num(8), num(0)}),
                                   row({text("OK"), text("L"), num(1), num(0)}),
                                   row({text("NOTE"), text("M"), num(10), num(0)})};
        // The extra columns come after the five common ones, so field numbers 1 to 5 hold with or
        // without them.
        if (extraTypes) {
            rows.push_back(row({text("COUNT"), text("I"), num(4), num(0)}));
            rows.push_back(row({text("RATE"), text("B"), num(8), num(2)}));
        }
        call("DBCREATE", {text(path("sample.dbf")), Value::array(rows)});
        ASSERT_TRUE(use("sample.dbf", "S", false));
        struct R {
            const char* name;
            double amount;
            int y, m, d;
            bool ok;
            const char* note;
        } data[] = {{"Ana", 12.5, 2024, 1, 31, true, "hola memo"},
                    {"Luis", -3.25, 1999, 12, 31, false, "borrada"},
                    {"Eva", 0, 0, 0, 0, true, std::string(300, 'z').c_str()}};
        std::string longNote(300, 'z');
        int i = 0;
        for (const R& r : data) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(r.name)});
            call("FIELDPUT", {num(2), Value::number(r.amount, 2)});
            // Year 0 marks the empty date and is passed on as day number 0, without a conversion.
            call("FIELDPUT", {num(3), Value::date(r.y ? rt::julianFromYMD(r.y, r.m, r.d) : 0)});
            call("FIELDPUT", {num(4), yes(r.ok)});
            call("FIELDPUT", {num(5), text(i == 2 ? longNote : std::string(r.note))});
            if (extraTypes) {
                // Gives -7, 993 and 1993, so the integer column holds a negative value as well as
                // larger ones.
                call("FIELDPUT", {num(6), num(i * 1000 - 7)});
                call("FIELDPUT", {num(7), Value::number(i + 0.25, 2)});
            }
            // Marked after its fields are filled, so the row keeps its data for a reader that
            // shows deleted rows.
            if (i == 1) call("DBDELETE");
            ++i;
        }
        // Closing finishes the last append and lets go of the files before another program reads
        // them.
        call("DBCLOSEAREA");
    }
};

TEST_F(ReadersTest, DbfreadReadsOurRowsAndMemos) {
    if (!has(std::string(kPython) + " -c 'import dbfread'")) GTEST_SKIP() << "python3-dbfread is not installed";
    writeSample(true);
    // Prints 12 characters of the memo and its full length beside them, so a long memo is checked
    // without filling the output.
    std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1])\n"
        "for r in t:\n"
        "    print('|'.join(['%s' % r['NAME'], '%.2f' % r['AMOUNT'], str(r['DAY']), str(r['OK']), r['NOTE'][:12], str(len(r['NOTE'])), str(r['COUNT']), '%.2f' % r['RATE']]))\n";
    writeBytes(dir / "read.py", script);
    std::string out;
    ASSERT_TRUE(runCommand(std::string(kPython) + " " + path("read.py") + " " + path("sample.dbf"), out)) << out;
    // Luis is absent because dbfread leaves deleted records out when iterating. Eva has index 2,
    // hence 2 * 1000 - 7 = 1993 and 2 + 0.25 = 2.25.
    EXPECT_EQ(out,
              "Ana|12.50|2024-01-31|True|hola memo|9|-7|0.25\n"
              "Eva|0.00|None|True|zzzzzzzzzzzz|300|1993|2.25\n");
}

TEST_F(ReadersTest, PerlXBaseReadsOurRowsAndMemos) {
    if (!has("perl -MXBase -e 1")) GTEST_SKIP() << "Perl XBase is not installed";
    writeSample(false);
    std::string out;
    ASSERT_TRUE(runCommand("perl -MXBase -e 'my $t = XBase->new(shift) or die XBase->errstr; "
                           "for my $i (0 .. $t->last_record) { my ($del, @v) = $t->get_record($i); "
                           "print join(\"|\", $del ? 1 : 0, $v[0], $v[1], $v[2], $v[3], length($v[4])), \"\\n\"; }' " +
                               path("sample.dbf"),
                           out));
    // Unlike dbfread, get_record also returns the deleted row, with its mark in front, so Luis
    // starts with 1. His line ends in 7, the length of borrada.
    EXPECT_EQ(out, "0|Ana|12.5|20240131|1|9\n1|Luis|-3.25|19991231|0|7\n0|Eva|0||1|300\n");
}

TEST_F(ReadersTest, WeReadWhatPerlXBaseWrote) {
    if (!has("perl -MXBase -e 1")) GTEST_SKIP() << "Perl XBase is not installed";
    std::string out;
    // Runs inside the test directory, since the script names p.dbf without a path.
    ASSERT_TRUE(runCommand("cd " + dir.string() + " && perl -MXBase -e '"
                           "my $t = XBase->create(name => \"p.dbf\", version => 0xF5, field_names => [\"NAME\",\"AMOUNT\",\"DAY\",\"OK\",\"NOTE\"], "
                           "field_types => [\"C\",\"N\",\"D\",\"L\",\"M\"], field_lengths => [10,10,8,1,10], field_decimals => [0,2,0,0,0]) or die XBase->errstr; "
                           "$t->set_record(0, \"Ana\", 12.5, \"20240131\", 1, \"hola memo\"); "
                           "$t->set_record(1, \"Luis\", -3.25, \"19991231\", 0, \"otra linea\"); $t->delete_record(1); "
                           "$t->set_record(2, \"Eva\", 0, \"\", 1, \"\"); $t->close;'",
                           out));
    ASSERT_TRUE(use("p.dbf", "P"));
    EXPECT_EQ(call("LASTREC").asInt64(), 3);
    // XBase's record 0 is our record 1, and the name comes back padded to the 10 characters of its
    // field.
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "Ana       ");
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(2)}).asDouble(), 12.5);
    EXPECT_EQ(call("FIELDGET", {num(3)}).julian(), rt::julianFromYMD(2024, 1, 31));
    EXPECT_EQ(call("FIELDGET", {num(5)}).str(), "hola memo");
    call("DBSKIP");
    EXPECT_TRUE(call("DELETED").asLogical());
    EXPECT_EQ(call("FIELDGET", {num(5)}).str(), "otra linea");
    call("DBSKIP");
    EXPECT_EQ(call("FIELDGET", {num(5)}).str(), "");
    EXPECT_EQ(call("FIELDGET", {num(3)}).julian(), 0);
    // And our own memo written into their file reads back through both.
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    // Row 3 held an empty memo, so this gives it text for the first time. The close that follows
    // completes the write before Perl reads it.
    call("FIELDPUT", {num(5), text("nuestra")});
    call("DBCLOSEAREA");
    // Record 2 counted from 0 is our row 3. The deletion mark comes first in the returned list, so
    // the fifth field is at index 5.
    ASSERT_TRUE(runCommand("perl -MXBase -e 'my $t = XBase->new(shift); my @v = $t->get_record(2); print $v[5];' " + path("p.dbf"), out));
    EXPECT_EQ(out, "nuestra");
}

#endif

}  // namespace
