// The demo program folder: every table of the installation and of its companies opens with its
// index files, and another DBF reader reads them.
#include <cstdlib>
#include <fstream>

#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;

// Checks the generated demo folder in two ways: through the program's own database calls, and
// through Python's dbfread in a separate process. Both cases take their tables from
// expectedTables(2), whose argument has to fit the folder the fixture generates. The fixed row
// counts depend on those same options.
class DemoTest : public DemoFolderTest {};

TEST_F(DemoTest, EveryTableOpensWithItsIndexFiles) {
    std::vector<app::demo::TableWithBags> tables = app::demo::expectedTables(2);
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(tables.size(), 40u);
    for (const app::demo::TableWithBags& t : tables) {
        ASSERT_TRUE(call("DBUSEAREA", {Value::logical(true), Value(), text(t.table), text("T"), Value::logical(true)})
                        .asLogical())
            << t.table;
        int64_t tags = 0;
        for (const std::string& bag : t.bags) {
            call("ORDLISTADD", {text(bag)});
            int64_t now = call("ORDCOUNT").asInt64();
            // ORDCOUNT covers all orders open in the area, so each index file must raise it; one
            // that did not open would leave it unchanged.
            EXPECT_GT(now, tags) << bag;
            tags = now;
        }
        if (!t.bags.empty()) {
            // Choosing the first order makes DBGOTOP go through the index. An empty table still
            // gives a positive RECNO, so it passes too.
            call("ORDSETFOCUS", {num(1)});
            call("DBGOTOP");
            EXPECT_EQ(call("RECNO").asInt64() > 0, true) << t.table;
        }
        call("DBCLOSEAREA");
    }
    EXPECT_EQ(rowsOf("DEMO1\\NMCTATRA.DBF"), 3);
    EXPECT_EQ(rowsOf("NMCOM.NOM"), 2);
    EXPECT_EQ(rowsOf("SACLAVES.ORG"), 0);
    EXPECT_GT(rowsOf("nmMenu.ini"), 20);
    EXPECT_EQ(rowsOf("DEMO1\\NMESTTRA.DBF"), 72);
}

TEST_F(DemoTest, AnotherDbfReaderReadsEveryTable) {
    // The system's interpreter carries the distribution's dbfread; another one on PATH may not.
    std::string python;
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(candidate) + " -c \"import dbfread\" >/dev/null 2>&1").c_str()) == 0) {
            python = candidate;
            break;
        }
    if (python.empty()) GTEST_SKIP() << "python3-dbfread missing";
    std::ofstream list(folder() / "tables.txt");
    for (const app::demo::TableWithBags& t : app::demo::expectedTables(2)) {
        std::string path = t.table;
        for (char& c : path)
            if (c == '\\') c = '/';
        list << path << "\n";
    }
    // Closed here so that the whole list is on disk before the script reads it.
    list.close();
    std::ofstream script(folder() / "read.py");
    // find matches each part of the path without regard to case, and a part with no match raises
    // an error. list(t) forces every record to be read. Exit code 3 means a wrong row count in
    // NMCTATRA, 4 an unexpected start of ESTRUCTURA in NMBASES.INI.
    script << "import dbfread, os, sys\n"
              "def find(p):\n"
              "    d = '.'\n"
              "    for part in p.split('/'):\n"
              "        d = os.path.join(d, next(n for n in os.listdir(d) if n.lower() == part.lower()))\n"
              "    return d\n"
              "n = 0\n"
              "for line in open('tables.txt'):\n"
              "    t = dbfread.DBF(find(line.strip()), encoding='cp1252', ignorecase=True)\n"
              "    rows = list(t)\n"
              "    n += 1\n"
              "    if line.strip().upper() == 'DEMO1/NMCTATRA.DBF' and len(rows) != 3: sys.exit(3)\n"
              "    if line.strip().upper() == 'NMBASES.INI' and not rows[0]['ESTRUCTURA'].startswith('{{'): sys.exit(4)\n"
              "print(n)\n";
    script.close();
    // The script uses relative names, so it must start in the test's folder. Its output goes to
    // read.out, which is shown if it fails.
    std::string command = "cd \"" + folder().string() + "\" && " + python + " read.py > read.out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(folder() / "read.out");
}

}  // namespace
}  // namespace apptest
