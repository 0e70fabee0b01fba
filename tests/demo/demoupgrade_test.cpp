// A program folder as an older build left it (no report rows in its menu, no report or user
// scripts, no format library, no additional reports) brought up to this installation by the
// upgrade: what it lacked is back, every table's rows and the user's own changes stay, and a
// second upgrade changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "app/demo/demoscripts.h"
#include "app/demo/demotables.h"
#include "app/shell/tabledefs.h"
#include "app/reports/formatlibrary.h"
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"

namespace demoupgrade_test {

using apptest::call;
using apptest::text;
using rt::Value;
namespace fs = std::filesystem;

// What the older build did not lay out.
constexpr const char* kNewActions[] = {"INFORM1(\"Inf101z.rpo\")", "INFORM1(\"Inf102z.rpo\")", "EMIINFAD()", "INCINFAD()",
                                       "MAKEQVFTE()", "EDITRPO()", "CREAR_VIEW()", "SETSEMANA()"};
constexpr const char* kNewFiles[] = {"PRUEBA/Inf101z.rpo", "PRUEBA/Inf101c.rpo", "PRUEBA/Inf101e.rpo", "PRUEBA/Inf102z.rpo",
                                     "PRUEBA/Inf102c.rpo", "PRUEBA/Inf102e.rpo", "SCRIPTS/Soporte.prg",
                                     "SCRIPTS/INCAPAC01.PRG", "SCRIPTS/CONTAB01.PRG"};

struct MenuLine {
    int64_t position;
    std::string type, caption, action;
};

class DemoUpgrade : public apptest::DemoFolderTest {
protected:
    app::demo::Options options() const override { return {1, 3}; }

    std::vector<MenuLine> menu() {
        std::vector<MenuLine> lines;
        call("DBUSEAREA", {Value::logical(true), Value(), text("nmMenu.ini"), text("M"), Value::logical(true)});
        auto field = [](const char* name) {
            std::string s = call("FIELDGET", {call("FIELDPOS", {text(name)})}).str();
            return s.erase(s.find_last_not_of(' ') + 1);
        };
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (!call("DELETED").asLogical())
                lines.push_back({call("FIELDGET", {call("FIELDPOS", {text("POSITION")})}).asInt64(), field("TYPE"),
                                 field("TEXT"), field("ACTION")});
        call("DBCLOSEAREA");
        std::stable_sort(lines.begin(), lines.end(), [](const MenuLine& a, const MenuLine& b) { return a.position < b.position; });
        return lines;
    }
    static int indexOf(const std::vector<MenuLine>& lines, const std::string& actionPart) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].action.find(actionPart) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    // Every file of the folder and its bytes (the index files aside: an upgrade may build them).
    std::map<std::string, std::string> tableBytes(const fs::path& in) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(in)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".DBF" || ext == ".dbf" || ext == ".FPT" || ext == ".TBL"))
                out[fs::relative(e.path(), folder()).string()] = readFile(e.path());
        }
        return out;
    }
    // The folder made as the older build left it, with changes of the user's own.
    void makeItOld() {
        // In record order, the index built again at the end.
        call("DBUSEAREA", {Value::logical(true), Value(), text("nmMenu.ini"), text("M"), Value::logical(false)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            const std::string action = call("FIELDGET", {call("FIELDPOS", {text("ACTION")})}).str();
            const std::string caption = call("FIELDGET", {call("FIELDPOS", {text("TEXT")})}).str();
            for (const char* gone : kNewActions)
                if (action.find(gone) != std::string::npos) call("DBDELETE");
            // The separator the older Informes menu did not have.
            if (call("FIELDGET", {call("FIELDPOS", {text("TYPE")})}).str() == "2" &&
                call("FIELDGET", {call("FIELDPOS", {text("MEN_H")})}).str().substr(0, 2) == "06")
                call("DBDELETE");
            // The user's own caption for a row the older build had.
            if (caption.find("&Listado de Trabajadores") != std::string::npos)
                call("FIELDPUT", {call("FIELDPOS", {text("TEXT")}), text("Listado del &Personal")});
        }
        call("__DBPACK");
        // A row of the user's own at the end of the menu.
        call("DBGOBOTTOM");
        const int64_t last = call("FIELDGET", {call("FIELDPOS", {text("POSITION")})}).asInt64();
        call("DBAPPEND");
        for (const auto& [name, value] :
             std::initializer_list<std::pair<const char*, Value>>{{"POSITION", Value::integer(last + 5)},
                                                                  {"TYPE", text("1")},
                                                                  {"TEXT", text("Mi &Informe")},
                                                                  {"ACTION", text("{|| EJECUTAR(\"Mio.rpu\") }")}})
            call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCLOSEAREA");
        std::string error;
        ASSERT_TRUE(app::demo::indexTable(*app::tables::findTable("nmMenu.ini"), "", error)) << error;
        for (const char* f : kNewFiles) fs::remove(folder() / f);
        fs::remove(folder() / "nmInici.qv");
        for (const char* f : {"nmFuente.dbf", "nmFuente.dbt", "nmFuente.cdx"}) fs::remove(folder() / f);
        zapRows("NMINFAD.INI");
        std::ofstream(folder() / "PRUEBA" / "Alert1.rpu", std::ios::binary) << "ALERT(\"Mi propio aviso\")\r\n";
    }
};

TEST_F(DemoUpgrade, AnOlderFolderGetsWhatItLacksAndKeepsItsDataAndTheUsersChanges) {
    makeItOld();
    const std::vector<MenuLine> old = menu();
    ASSERT_EQ(indexOf(old, "Inf101z"), -1);
    const std::map<std::string, std::string> data = tableBytes(folder() / "DEMO1");

    std::vector<std::string> added;
    std::string error;
    ASSERT_TRUE(app::demo::upgradeProgramFolder(folder().string(), added, error)) << error;
    EXPECT_FALSE(added.empty());

    const std::vector<MenuLine> now = menu();
    // Every item of the installation is there, once.
    for (const app::demo::MenuRow& r : app::demo::programMenuRows()) {
        if (std::string(r.type) != "1") continue;
        const std::string action = r.action;
        EXPECT_EQ(std::count_if(now.begin(), now.end(), [&](const MenuLine& l) { return l.action == action; }), 1) << action;
    }
    // The new reports follow the bank file in the Informes menu, in the installation's order,
    // a separator before the report tools; the menu's own rows keep their order and positions.
    const int bank = indexOf(now, "DLGMEDIOFN"), reg = indexOf(now, "Inf101z"), slips = indexOf(now, "Inf102z"),
              extra = indexOf(now, "EMIINFAD"), views = indexOf(now, "CREAR_VIEW");
    EXPECT_EQ(reg, bank + 1);
    EXPECT_EQ(slips, bank + 2);
    EXPECT_EQ(now[static_cast<size_t>(bank + 3)].type, "2");
    EXPECT_EQ(extra, bank + 4);
    EXPECT_EQ(now[static_cast<size_t>(views + 1)].type, "3");
    EXPECT_EQ(indexOf(now, "SETSEMANA"), indexOf(now, "NOM0606") + 1);
    for (const MenuLine& o : old) {
        auto same = std::find_if(now.begin(), now.end(), [&](const MenuLine& l) {
            return l.type == o.type && l.caption == o.caption && l.action == o.action && l.position == o.position;
        });
        EXPECT_NE(same, now.end()) << o.caption << " " << o.action;
    }
    EXPECT_NE(indexOf(now, "Mio.rpu"), -1);
    EXPECT_EQ(now[static_cast<size_t>(indexOf(now, "Inf001z"))].caption, "Listado del &Personal");

    // The scripts are back as the installation has them; the user's own stays as it is.
    for (const char* f : kNewFiles) EXPECT_TRUE(fs::exists(folder() / f)) << f;
    EXPECT_TRUE(fs::exists(folder() / "nmInici.qv"));
    std::string installed;
    for (const app::demo::ScriptFile& f : app::demo::scriptFiles()) {
        if (f.path == "PRUEBA/Inf101c.rpo") {
            ASSERT_TRUE(app::demo::installedText(f.text, installed));
        }
    }
    EXPECT_EQ(readFile(folder() / "PRUEBA" / "Inf101c.rpo"), installed);
    EXPECT_EQ(readFile(folder() / "PRUEBA" / "Alert1.rpu"), "ALERT(\"Mi propio aviso\")\r\n");
    // The format library and the additional reports.
    for (const char* name : {"REGISTRO.RPU", "COLILLAS.RPU"})
        EXPECT_NE(app::reports::libraryText(name).value_or("").find("INFORM1("), std::string::npos) << name;
    EXPECT_EQ(rowsOf("NMINFAD.INI"), 2);
    // Every table of the company as it was, byte for byte.
    EXPECT_EQ(tableBytes(folder() / "DEMO1"), data);
}

TEST_F(DemoUpgrade, ASecondUpgradeChangesNothing) {
    makeItOld();
    std::vector<std::string> added;
    std::string error;
    ASSERT_TRUE(app::demo::upgradeProgramFolder(folder().string(), added, error)) << error;
    std::map<std::string, std::string> before;
    for (const char* f : {"nmMenu.ini", "nmMenux1.cdx", "nmFuente.dbf", "nmFuente.dbt", "NMINFAD.INI"}) before[f] = readFile(folder() / f);
    added.clear();
    ASSERT_TRUE(app::demo::upgradeProgramFolder(folder().string(), added, error)) << error;
    EXPECT_TRUE(added.empty()) << added.front();
    for (const auto& [f, bytes] : before) EXPECT_EQ(readFile(folder() / f), bytes) << f;
}

// A library of the user's own texts keeps them where they are; the installation's follow.
TEST_F(DemoUpgrade, TheUsersLibraryTextsStayAndTheInstallationsFollowThem) {
    for (const char* f : {"nmFuente.dbf", "nmFuente.dbt", "nmFuente.cdx"}) fs::remove(folder() / f);
    const std::string own = "ALERT(\"propio\")\r\n";
    std::ofstream(folder() / "nmFuente.dbt", std::ios::binary) << own;
    call("DBCREATE", {text("nmFuente.dbf"), Value::array({Value::array({text("NOMBRE"), text("C"), Value::integer(12), Value::integer(0)}),
                                                         Value::array({text("BEGIN"), text("N"), Value::integer(10), Value::integer(0)}),
                                                         Value::array({text("LENGTH"), text("N"), Value::integer(10), Value::integer(0)})})});
    addRow("nmFuente.dbf", {{"NOMBRE", text("PROPIO.RPU")}, {"BEGIN", Value::integer(0)},
                            {"LENGTH", Value::integer(static_cast<int64_t>(own.size()))}});
    ASSERT_EQ(app::reports::libraryText("PROPIO.RPU").value_or(""), own);
    std::vector<std::string> added;
    std::string error;
    ASSERT_TRUE(app::demo::upgradeProgramFolder(folder().string(), added, error)) << error;
    EXPECT_EQ(app::reports::libraryText("PROPIO.RPU").value_or(""), own);
    EXPECT_NE(app::reports::libraryText("REGISTRO.RPU").value_or("").find("INFORM1("), std::string::npos);
    EXPECT_EQ(readFile(folder() / "nmFuente.dbt").substr(0, own.size()), own);
}

TEST_F(DemoUpgrade, AFolderThatIsNoProgramFolderIsRefusedAndLeftAlone) {
    const fs::path empty = folder() / "VACIA";
    fs::create_directories(empty);
    std::vector<std::string> added;
    std::string error;
    EXPECT_FALSE(app::demo::upgradeProgramFolder(empty.string(), added, error));
    EXPECT_NE(error.find("NMCOM.NOM"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(empty));
}

}  // namespace demoupgrade_test
