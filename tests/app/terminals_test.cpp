// The company's terminals in NMUSERS: who else works in it, the maintenance check and the
// mark at exit.
#include "app/shell/terminals.h"

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/semaphore.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

class TerminalsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::filesystem::create_directories(folder() / "EMP1");
        app::setPublic("G_CAMINO", text("EMP1\\"));
        // USER ends in a backslash while the rows of NMUSERS hold the bare name, so the program
        // has to drop it before comparing.
        app::setPublic("USER", text("ABCDEFGH.123\\"));
        app::setPublic("LSELEEMPRE", Value::logical(true));
        app::setPublic("LERRORINIC", Value::logical(false));
        // The structure comes from the program's own definition; the helpers below rely on its
        // first field being the terminal and the second its S or N mark.
        call("DBCREATE", {text("EMP1\\NMUSERS.DBF"), app::tables::structureOf(*app::tables::findTable("NMUSERS.DBF"))});
    }
    // Closes its area again, since the tests expect area 1 current and free afterwards.
    void addRow(const std::string& terminal, const std::string& active) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMUSERS.DBF"), text("W"), Value::logical(true)});
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(terminal)});
        call("FIELDPUT", {num(2), text(active)});
        call("DBCLOSEAREA");
    }
    // Reads the whole table and gives the last match, or empty text when the terminal has no row.
    // The field's text is compared as it comes, with no trimming here, and the names used are all
    // 12 characters long.
    std::string activeOf(const std::string& terminal) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMUSERS.DBF"), text("R"), Value::logical(true)});
        std::string found;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (call("FIELDGET", {num(1)}).str() == terminal) found = call("FIELDGET", {num(2)}).str();
        call("DBCLOSEAREA");
        return found;
    }
};

TEST_F(TerminalsTest, OnlyOtherActiveTerminalsCount) {
    EXPECT_FALSE(call("TERMINALES_EN_USO").asLogical());   // no rows
    addRow("ABCDEFGH.123", "S");                              // this terminal
    addRow("OTRATERM.001", "N");
    EXPECT_FALSE(call("TERMINALES_EN_USO").asLogical());
    addRow("OTRATERM.002", "S");
    EXPECT_TRUE(call("TERMINALES_EN_USO").asLogical());
    EXPECT_EQ(call("SELECT").asInt64(), 1);   // back where it was, nothing left open
    EXPECT_EQ(call("ALIAS", {num(1)}).str(), "");
}

TEST_F(TerminalsTest, MaintenanceCheckRefusesWhileOthersWork) {
    addRow("OTRATERM.002", "S");
    EXPECT_EQ(call("VERIFUSUA").asInt64(), app::kTerminalsBusy);
    EXPECT_EQ(port().last().message, rt::uiText<u8"Por favor reintente más tarde.\nEn el momento hay Usuarios usando el Sistema.">);
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención.....">);
    // A refused check must leave no semaphore file behind.
    EXPECT_FALSE(std::filesystem::exists(folder() / "EMP1" / "QVSemaph"));
}

TEST_F(TerminalsTest, MaintenanceCheckTakesTheSemaphoreWhenAlone) {
    addRow("ABCDEFGH.123", "S");
    int64_t h = call("VERIFUSUA").asInt64();
    // Zero or more is a semaphore handle, which must be given back through semUnlock; semStatus is
    // false while it is held.
    ASSERT_GE(h, 0);
    EXPECT_FALSE(app::semStatus());
    app::semUnlock(h);
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(TerminalsTest, ExitMarksThisTerminalInactive) {
    addRow("OTRATERM.002", "S");
    addRow("ABCDEFGH.123", "S");
    app::setPublic("LERRORINIC", Value::logical(true));   // a failed login leaves it alone
    call("MIEXIT");
    EXPECT_EQ(activeOf("ABCDEFGH.123"), "S");
    app::setPublic("LERRORINIC", Value::logical(false));
    call("MIEXIT");
    // Only the row of this terminal changes: the other one, added first, keeps its S, so the row
    // is found by name and not by position.
    EXPECT_EQ(activeOf("ABCDEFGH.123"), "N");
    EXPECT_EQ(activeOf("OTRATERM.002"), "S");
}

}  // namespace
}  // namespace apptest
