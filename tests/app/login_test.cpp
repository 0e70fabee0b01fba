// The login against SACLAVES.ORG: a scripted password screen pressing its button.
#include "app/shell/login.h"

#include "app/shell/loginform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/scopedtable.h"
#include "app/shell/tabledefs.h"
#include "runtime/error.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/selector.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

// The password screen: each text typed is one press of "&Ingresar"; when the texts run out
// the operator closes the dialog.
struct TypedPasswords : app::LoginScreen {
    // Each test fills this before login(). A run does not use the texts up, so a second login
    // types the same ones again.
    std::vector<std::string> typed;
    // Neither counter is reset by run(), so a test that logs in more than once zeroes the one it
    // checks.
    int runs = 0, presses = 0;
    // Returns true only when a press answers Close, leaving the texts after it untyped. False
    // stands for the operator closing the dialog, which an empty list does at once.
    bool run(const std::function<app::LoginPress(const std::string&)>& press) override {
        ++runs;
        for (const std::string& t : typed) {
            ++presses;
            if (press(t) == app::LoginPress::Close) return true;
        }
        return false;
    }
};

// One row of the operators' table, in the order CLAVE, NOMBRE, CAMINO, V01.
struct Operator {
    const char* password;
    const char* name;
    const char* folder;
    const char* v01;
};

class LoginTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto s = std::make_unique<TypedPasswords>();
        // The raw pointer is taken before the move, because the installed screen belongs to the
        // screen registry from then on.
        screen_ = s.get();
        app::ui::installScreen<app::LoginScreen>(std::move(s));
        app::setPublic("OPSWUS", app::newBag({{"xg_Camino", text("")}, {"xg_Clave", text("")}, {"cUsuario", text("")}}));
        app::setPublic("LERRORINIC", Value::logical(false));
        app::setPublic("G_PRIOR", Value());
    }
    void TearDown() override {
        call("DBCLOSEALL");
        app::ui::installScreen<app::LoginScreen>(nullptr);
        AppTest::TearDown();
    }
    // Makes the table anew from its definition; an empty list leaves a table without rows.
    void operators(std::initializer_list<Operator> rows) {
        app::Table::create(app::kOperatorsTable, app::tables::structureOf(*app::tables::findTable(app::kOperatorsTable)));
        app::ScopedTable t(app::kOperatorsTable, "W", false);
        for (const Operator& o : rows) {
            t->append();
            t->put("CLAVE", text(o.password));
            t->put("NOMBRE", text(o.name));
            t->put("CAMINO", text(o.folder));
            t->put("V01", text(o.v01));
        }
        t->unlock();
    }
    // QVPAS; false when it ended the program.
    bool login() {
        // A refused login ends the program by throwing QuitSignal. Catching it here lets the test
        // go on and look at the exit code and the publics.
        try {
            app::login();
            return true;
        } catch (const rt::QuitSignal&) {
            return false;
        }
    }
    // Counts over everything the port has shown so far, so a test with several logins compares the
    // count before and after. The cast is there because port() is not const.
    int wrongMessages() const {
        int n = 0;
        for (const app::ui::Shown& s : const_cast<LoginTest*>(this)->port().shown())
            n += s.message == "Password incorrecto !" && s.title == rt::uiText<u8"Atención">;
        return n;
    }
    std::string bagText(const char* message) {
        rt::Selector sel(message);
        return sel(app::var("OPSWUS")).str();
    }
    // Needs G_PRIOR to be the array of name and value pairs a login with operators leaves; without
    // operators it is the text "1". The name must match exactly, and "?" means no such field.
    std::string right(const char* field) {
        for (const Value& pair : app::var("G_PRIOR").arr()->items)
            if (pair.arr()->items[0].str() == field) return pair.arr()->items[1].str();
        return "?";
    }
    TypedPasswords* screen_ = nullptr;
};

TEST_F(LoginTest, TwoWrongPasswordsAreToldAndTheRightOneLogsIn) {
    operators({{"SECRETO", "ANA", "DEMO1\\", "1011"}});
    screen_->typed = {"malo", "otro", "SECRETO"};
    ASSERT_TRUE(login());
    EXPECT_EQ(screen_->presses, 3);
    EXPECT_EQ(wrongMessages(), 2);
    EXPECT_EQ(bagText("cUsuario"), "ANA");
    EXPECT_EQ(app::textVar("XG_CLAVE"), "SECRETO");
    EXPECT_EQ(rt::lib::trimmed(app::textVar("XG_CAMINO")), "DEMO1\\");
    // Only the leading characters are compared, so blanks filling up the field do not matter.
    EXPECT_EQ(right("V01").substr(0, 4), "1011");
    EXPECT_EQ(right("CLAVE").substr(0, 7), "SECRETO");
    EXPECT_FALSE(app::Table::byAlias("Pas").isOpen());
}

TEST_F(LoginTest, ThirdFailureOrAClosedDialogEndsTheProgram) {
    struct Case {
        std::vector<std::string> typed;
        // With three wrong texts the first two are told and the third ends the program silently,
        // so "SECRETO" is never pressed. "uno" alone gives one message before the dialog closes.
        // The empty and the blank text are both told as wrong, although one operator's password is
        // empty.
        int messages;
    } cases[] = {{{"uno", "dos", "tres", "SECRETO"}, 2}, {{}, 0}, {{"uno"}, 1}, {{"", "  "}, 2}};
    operators({{"SECRETO", "ANA", "DEMO1\\", "1"}, {"", "SIN CLAVE", "DEMO1\\", "1"}});
    for (const Case& c : cases) {
        screen_->typed = c.typed;
        screen_->presses = 0;
        int before = wrongMessages();
        // Cleared for each case, so the code checked below comes from this login and not from the
        // case before.
        rt::runtime().exitCode = 0;
        EXPECT_FALSE(login());
        EXPECT_EQ(rt::runtime().exitCode, app::kLoginRefusedExit);
        EXPECT_TRUE(app::logicalVar("LERRORINIC"));
        EXPECT_EQ(wrongMessages() - before, c.messages);
        EXPECT_EQ(screen_->presses, std::min<int>(3, static_cast<int>(c.typed.size())));
        EXPECT_FALSE(app::Table::byAlias("Pas").isOpen());
        app::setPublic("LERRORINIC", Value::logical(false));
    }
    rt::runtime().exitCode = 0;
}

TEST_F(LoginTest, LowerCaseAndBlanksMatchAndTheFirstOfTwoEqualPasswordsGivesTheRights) {
    // Both rows match the typed text once case and blanks are ignored; "0111" rather than "1111"
    // shows that the first row won.
    operators({{"SECRETO", "ANA", "DEMO1\\", "0111"}, {"secreto", "LUIS", "DEMO2\\", "1111"}});
    screen_->typed = {" secreto "};
    ASSERT_TRUE(login());
    EXPECT_EQ(right("V01").substr(0, 4), "0111");
    EXPECT_EQ(rt::lib::trimmed(bagText("cUsuario")), "ANA");
    // The public keeps the text as typed, blanks and lower case included, not the table's form.
    EXPECT_EQ(app::textVar("XG_CLAVE"), " secreto ");
    EXPECT_EQ(wrongMessages(), 0);
}

TEST_F(LoginTest, AnEmptyOrMissingTableAsksNothing) {
    // The missing table comes first: login() has to create the file itself, as the last check of
    // the loop shows. The second pass starts from a table with no rows.
    for (bool present : {false, true}) {
        if (present) operators({});
        else std::filesystem::remove(folder() / app::kOperatorsTable);
        screen_->runs = 0;
        ASSERT_TRUE(login());
        EXPECT_EQ(screen_->runs, 0);
        EXPECT_EQ(app::var("G_PRIOR").str(), "1");
        EXPECT_TRUE(std::filesystem::exists(folder() / app::kOperatorsTable));
    }
}

TEST_F(LoginTest, TheOperatorLoggedInIsShown) {
    call("USUAACTUAL");
    EXPECT_EQ(port().last().message, "Usuario: Sistema de Seguridad no inicializado");
    operators({{"SECRETO", "ANA", "DEMO1\\", "1"}});
    screen_->typed = {"secreto"};
    ASSERT_TRUE(login());
    call("USUAACTUAL");
    EXPECT_EQ(port().last().message, "Usuario: ANA");
    EXPECT_EQ(call("CLAVPSW").asInt64(), 1);
}

}  // namespace
}  // namespace apptest
