// The constants screen over a demo company: a new constant, the duplicate and bad names
// refused with nothing written, a change refused while another terminal holds the record
// (the entry kept, saved after the release), a deletion, CHKDUP and CHKSEC by name.
#include "app/payroll/library.h"
#include "app/shell/constants.h"
#include "app/shell/dialogs.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedscreen.h"
#include <utility>
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"
#include "tests/app/holder_child.h"

namespace apptest {
namespace {

using rt::Value;

// The screen's fake: a refused save keeps the form open with what was typed, as the window does.
struct FakeConstantsScreen : app::ConstantsScreen {
    app::ui::ScriptedScreen<app::ConstantsList> lists;
    app::ui::ScriptedScreen<app::ConstantForm> forms;
    // The scripted step's answer is dropped: one showing of the list is the whole visit.
    void list(app::ConstantsList& l) override { lists.show(l); }
    bool edit(app::ConstantForm& f) override {
        // Each pass is one showing of the form. A step that returns true asks to save; false,
        // which is also the answer once no step is left, closes the form without saving. A refused
        // save shows the same f again.
        while (forms.show(f))
            if (f.save(f)) return true;
        return false;
    }
};

// Runs constantsScreen on DEMO1\NMCONSTA.DBF with the fake in place of the window. A case first
// queues what the list does and what is typed, because constantsScreen runs to its end before
// returning, and then checks the rows, the messages and the forms shown.
class ConstantsTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        // With this setting on, deleted records are skipped when a table is walked, so rowsOf
        // drops by one after a deletion. The previous value is kept because the runtime settings
        // outlive the case.
        deleted = std::exchange(rt::runtime().settings.deleted, true);
        app::payroll::registerConceptFunctions();   // INICONST
        auto s = std::make_unique<FakeConstantsScreen>();
        // The pointer is taken before the move leaves s empty. It stays usable only while the fake
        // is installed, that is until TearDown.
        screen = s.get();
        app::ui::installScreen<app::ConstantsScreen>(std::move(s));
        addRow("DEMO1\\NMCONSTA.DBF", {{"CONST", text("TOPE")}, {"DETALLE", text("TOPE")}, {"TIPO", text("N")},
                                       {"VAL_CHAR", text("10.000000")}});
        // Counted after TOPE is added, so a refused entry must leave exactly this number.
        rows = rowsOf("DEMO1\\NMCONSTA.DBF");
    }
    void TearDown() override {
        app::ui::installScreen<app::ConstantsScreen>(nullptr);
        rt::runtime().settings.deleted = deleted;
        DemoFolderTest::TearDown();
    }
    bool deleted = false;
    // The list runs `mode` on the record of `name` (the first record for "").
    void onList(char mode, const std::string& name = "") {
        // mode and name are captured by value because the step runs later, inside constantsScreen,
        // when onList has already returned. The seek acts on the table the screen has open at that
        // moment.
        screen->lists.then([mode, name](app::ConstantsList& l) {
            if (!name.empty()) call("DBSEEK", {text(name)});
            l.act(mode);
            return false;
        });
    }
    static auto typed(std::string name, std::string type, Value value, std::string detail = "DETALLE") {
        // Copies everything for the same reason as onList. The type comes as its letter, such as
        // N, and is turned into the word the form holds; returning true asks for the save.
        return [=](app::ConstantForm& f) {
            f.name = name;
            f.typeWord = app::constantTypeWord(type);
            f.value = value;
            f.detail = detail;
            return true;
        };
    }
    // The title of the last message shown with that text ("" when none) and how many times.
    std::string told(const std::string& message, int* times = nullptr) {
        // Messages pile up during a case, so the count covers all of it and the title is that of
        // the latest match.
        std::string title;
        int n = 0;
        for (const app::ui::Shown& s : port().shown())
            if (s.message == message) title = s.title, ++n;
        if (times) *times = n;
        return title;
    }
    FakeConstantsScreen* screen = nullptr;
    int64_t rows = 0;
};

TEST_F(ConstantsTest, ANewNumericConstantKeepsSixDecimalsTrimmedAndIsLoaded) {
    onList('I');
    screen->forms.then(typed("tasa_1", "N", Value::number(12.5, 2)));
    app::constantsScreen();
    // 12.5 is stored as text with six decimals, 12.500000, which is nine characters. The tenth
    // compared is the field's padding, which shows that nothing follows the decimals. The name
    // typed in lower case is found in upper case.
    EXPECT_EQ(lookup("DEMO1\\NMCONSTA.DBF", "CONST", "TASA_1", "VAL_CHAR").str().substr(0, 10), "12.500000 ");
    EXPECT_EQ(lookup("DEMO1\\NMCONSTA.DBF", "CONST", "TASA_1", "TIPO").str(), "N");
    EXPECT_DOUBLE_EQ(app::var("TASA_1").asDouble(), 12.5);   // loaded on leaving
    EXPECT_EQ(screen->forms.shown().front().title, "Adicionar Constante");
}

TEST_F(ConstantsTest, ADuplicateNameSaysSoAndWritesNothing) {
    onList('I');
    screen->forms.then(typed("TOPE", "N", Value::integer(1)));
    app::constantsScreen();
    EXPECT_EQ(told("Constante ya existe"), rt::uiText<u8"Atención.....!!!">);
    EXPECT_EQ(rowsOf("DEMO1\\NMCONSTA.DBF"), rows);
    ASSERT_EQ(screen->forms.shown().size(), 2u);   // kept open with what was typed, then left
    EXPECT_EQ(screen->forms.shown()[1].name, "TOPE");
}

TEST_F(ConstantsTest, NamesThatAreNoVariableNamesAreRefused) {
    const char* refused = rt::uiText<u8"El nombre de la Constante no es válido:\ndebe empezar por una letra o _ y "
                                     u8"llevar solo letras, dígitos o _ (hasta 10).">;
    int times = 0;
    // In order: empty, blanks only, a leading digit, an inner blank, a hyphen, a dot, and 14
    // characters where 10 is the limit.
    for (const char* name : {"", "   ", "1TASA", "TASA UNO", "TASA-1", "T.1", "DEMASIADOLARGO"}) {
        onList('I');
        screen->forms.then(typed(name, "C", text("X")));
        app::constantsScreen();
        // told counts from the start of the case, so each pass compares with the count before it:
        // 1 after the first name, 7 after the last.
        int before = times;
        EXPECT_EQ(told(refused, &times), app::kAttention) << name;
        EXPECT_EQ(times, before + 1) << name;
        EXPECT_EQ(rowsOf("DEMO1\\NMCONSTA.DBF"), rows) << name;
    }
    EXPECT_TRUE(app::isConstantName("_T1"));
}

TEST_F(ConstantsTest, AValueOfTheWrongKindOrTooLargeIsRefused) {
    // A number too large to keep, a text given as a number and a text given as a date. Only the
    // row count is checked, not the message.
    for (auto [type, value] : {std::pair<const char*, Value>{"N", Value::number(1e13, 0)}, {"N", text("5")}, {"D", text("x")}}) {
        onList('I');
        screen->forms.then(typed("NUEVA", type, value));
        app::constantsScreen();
        EXPECT_EQ(rowsOf("DEMO1\\NMCONSTA.DBF"), rows) << type;
    }
}

TEST_F(ConstantsTest, AChangeWaitsForTheRecordAndKeepsWhatWasTyped) {
    int64_t record = 0;
    {
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONSTA.DBF"), text("W"), Value::logical(true)});
        // The lock is taken by record number, so the table is walked to find it. CONST is padded
        // with blanks, hence the comparison of its start only.
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (call("FIELDGET", {num(1)}).str().rfind("TOPE", 0) == 0) record = call("RECNO").asInt64();
        call("DBCLOSEAREA");
    }
    // Record numbers start at 1, so 0 means that TOPE was not found.
    ASSERT_GT(record, 0);
    LockHolder other(folder(), "DEMO1\\NMCONSTA.DBF", record);
    // Without the lock the first save would succeed and the second form would never be shown.
    ASSERT_TRUE(other.holding());
    screen->lists.then([record](app::ConstantsList& l) {
        call("DBGOTO", {num(record)});
        l.act('M');
        return false;
    });
    // The first save meets the lock and is refused, so the form comes back. The second step checks
    // the entry, releases the record and asks again, and this time the save goes through. The
    // order matters: releasing any earlier would leave no refusal to test.
    screen->forms.then(typed("TOPE", "N", Value::number(20.25, 2), "TOPE NUEVO"))
        .then([&](app::ConstantForm& f) {
            EXPECT_EQ(f.detail, "TOPE NUEVO");   // the entry is kept
            other.release();
            return true;
        });
    app::constantsScreen();
    EXPECT_TRUE(shownMessage(rt::uiText<u8"Registro no está disponible.">));
    EXPECT_EQ(screen->forms.shown().size(), 2u);
    EXPECT_EQ(lookup("DEMO1\\NMCONSTA.DBF", "CONST", "TOPE", "VAL_CHAR").str().substr(0, 10), "20.250000 ");
    EXPECT_EQ(lookup("DEMO1\\NMCONSTA.DBF", "CONST", "TOPE", "DETALLE").str().substr(0, 10), "TOPE NUEVO");
    EXPECT_EQ(rowsOf("DEMO1\\NMCONSTA.DBF"), rows);
}

TEST_F(ConstantsTest, ADeletionAsksFirst) {
    onList('B', "TOPE");
    // The answer is queued before the screen runs because the question is asked inside it. Answer
    // 2 keeps the record and answer 1 deletes it.
    port().answer(2);
    app::constantsScreen();
    EXPECT_EQ(rowsOf("DEMO1\\NMCONSTA.DBF"), rows);
    onList('B', "TOPE");
    port().answer(1);
    app::constantsScreen();
    EXPECT_EQ(rowsOf("DEMO1\\NMCONSTA.DBF"), rows - 1);
    EXPECT_TRUE(lookup("DEMO1\\NMCONSTA.DBF", "CONST", "TOPE", "TIPO").isNil());
}

TEST_F(ConstantsTest, DuplicateChecksByNameSpareTheRecordBeingChanged) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONSTA.DBF"), text("C"), Value::logical(true)});
    // DBSEEK needs an order, so the index file is opened before the search by name.
    call("ORDLISTADD", {text("DEMO1\\NMCOSTX1.CDX")});
    ASSERT_TRUE(call("DBSEEK", {text("TOPE")}).asLogical());
    int64_t tope = call("RECNO").asInt64();
    call("DBGOTOP");
    int64_t top = call("RECNO").asInt64();
    // lreg is the record being changed, or kAdding for a new one; free is the expected answer.
    // CHKDUP takes the padded key, CHKSEC a condition as text.
    struct Case {
        const char* fn;
        const char* arg;
        int64_t lreg;
        bool free;
    };
    for (const Case& c : {Case{"CHKDUP", "TOPE      ", app::kAdding, false}, Case{"CHKDUP", "TOPE      ", tope, true},
                          Case{"CHKDUP", "NINGUNA   ", app::kAdding, true},
                          Case{"CHKSEC", "TRIM(CONST)=='TOPE'", app::kAdding, false},
                          Case{"CHKSEC", "TRIM(CONST)=='TOPE'", tope, true}}) {
        // LREG is how the checks learn which record to spare, so it is set before each call. TOPE
        // is taken for a new record but free when LREG is its own number.
        app::setPublic("LREG", num(c.lreg));
        EXPECT_EQ(call(c.fn, {text(c.arg), text("Constante")}).asLogical(), c.free) << c.fn << " " << c.arg;
        EXPECT_EQ(call("RECNO").asInt64(), top);   // the record is put back
    }
    call("DBCLOSEAREA");
}

}  // namespace
}  // namespace apptest
