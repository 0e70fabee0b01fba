// The loan screen over a scripted fake in a fortnightly company whose current period is 1-15
// January 2024: the schedule worked by hand, a loan added with its schedule, changed and
// deleted (the chosen row only), a loan with payments kept, a loan of no instalments refused
// with the form kept, another cut date read only, and a row held by another terminal.
#include "app/novelties/loanschedule.h"
#include "app/novelties/loansform.h"
#include "app/shell/tableaccess.h"
#include "tests/app/holder_child.h"
#include "tests/novelties/novelty_fixture.h"

namespace novtest {
namespace {

using nov::LoanForm;
using nov::LoansEntry;

// Drives the loan screen PRESTAMOS with a fake that runs a test's `work` on the open entry and
// answers each loan form from a script. Adding or changing a loan calls back into the fake's
// edit(), which shows the form, saves it and shows it again if the save is refused. Tests queue
// the forms, the answers and `work` before call("PRESTAMOS"), because the whole session happens
// inside that call. Afterwards they compare the rows of NMPRESTM, joined as text, with schedules
// worked by hand.
struct FakeLoans : nov::LoansScreen {
    std::function<void(LoansEntry&)> work;
    app::ui::ScriptedScreen<LoanForm> forms;
    void run(nov::LoansEntryForm& f) override {
        if (work) work(*f.entry);
    }
    // As the window: "&Actualizar" saves, a refused save keeps the form open.
    bool edit(LoanForm& form) override {
        // Each pass uses up one scripted form, so a test needs an entry for every attempt, the
        // refused ones included. The loop ends without saving only when the script leaves the
        // form.
        while (forms.show(form))
            if (form.save(form)) return true;
        return false;
    }
};

// loanRows() joins the values in this order, and the expected strings below depend on it.
const std::initializer_list<const char*> kLoanFields = {"CODTRA",     "FECHCORTE", "FECH_PRM",   "MONTO",
                                                       "VLR_CUOTA",  "NUM_CUOTAS", "FREQ_CUOTA", "SALDO_PRM",
                                                       "VL_ULT_CTA", "FE_ULT_CTA"};

std::function<bool(LoanForm&)> loan(int64_t date, double amount, double instalment, char frequency = 'Q') {
    // Captures by copy, since the callback runs long after loan() has returned.
    return [=](LoanForm& f) {
        f.date = date;
        f.amount = amount;
        f.instalment = instalment;
        f.frequency = frequency;
        // Called once the amounts are set, as after typing them, so the form's derived values
        // follow the new figures.
        nov::loanAmountsTyped(f);
        return true;
    };
}

class LoansTest : public NoveltyTest {
protected:
    void SetUp() override {
        NoveltyTest::SetUp();
        createTable("NMPRESTM.DBF");
        auto fake = std::make_unique<FakeLoans>();
        loans = fake.get();
        app::ui::installScreen<nov::LoansScreen>(std::move(fake));
    }
    void TearDown() override {
        app::ui::installScreen<nov::LoansScreen>(nullptr);
        NoveltyTest::TearDown();
    }
    // The instalment is half the amount, to agree with the fixed count of 2. A balance below the
    // amount makes it a loan with payments; equal figures make it an unpaid one.
    void addLoan(const std::string& employee, Value date, double amount, double balance, Value cut = dateOf(2024, 1, 15)) {
        addRows("NMPRESTM.DBF",
                {{{"CODTRA", text(employee)}, {"FECHCORTE", cut}, {"FECH_PRM", date}, {"MONTO", Value::number(amount, 2)},
                  {"VLR_CUOTA", Value::number(amount / 2, 2)}, {"NUM_CUOTAS", num(2)}, {"FREQ_CUOTA", text("Q")},
                  {"SALDO_PRM", Value::number(balance, 2)}}},
                {"NMPRESTX.CDX"});
    }
    std::vector<std::string> loanRows() { return rows("NMPRESTM.DBF", kLoanFields); }
    LoansEntry& screenOn(const std::string& employee) {
        ok = entry.open();
        entry.typeEmployee(employee);
        return entry;
    }
    FakeLoans* loans = nullptr;
    LoansEntry entry;
    bool ok = false;
};

TEST(LoanSchedule, CountsLastValueAndLastDateWorkedByHand) {
    struct Case {
        double amount, instalment;
        int count;
        double last;
    } cases[] = {
        {1000000, 300000, 4, 100000}, {900000, 300000, 3, 0}, {1000.50, 250, 5, 0.50}, {500, 0, 0, 0}, {0, 10, 0, 0},
    };
    // The count rounds up: 1000000 / 300000 is 3 whole instalments with 100000 left, so 4 with a
    // last one of 100000. When the division is exact the last value is 0, not a full instalment.
    // An instalment of 0 gives a count of 0 instead of dividing by it.
    for (const Case& c : cases) {
        EXPECT_EQ(nov::instalmentCount(c.amount, c.instalment), c.count) << c.amount << " / " << c.instalment;
        EXPECT_DOUBLE_EQ(nov::lastInstalmentValue(c.amount, c.instalment), c.last) << c.amount << " / " << c.instalment;
    }
    struct DateCase {
        char frequency;
        int count;
        int64_t loan, last;
        char payType;
    } dates[] = {
        {'Q', 3, jd(2024, 1, 10), jd(2024, 2, 15), 'Q'},   // 15 Jan, 31 Jan, 15 Feb
        {'M', 3, jd(2024, 1, 10), jd(2024, 3, 31), 'Q'},
        {'Q', 4, jd(2024, 1, 10), jd(2024, 2, 29), 'Q'},
        {'Q', 1, jd(2024, 1, 20), jd(2024, 1, 31), 'Q'},
        {'M', 1, jd(2024, 1, 31), jd(2024, 1, 31), 'M'},
        {'Q', 3, jd(2024, 1, 10), jd(2024, 2, 15), 'O'},   // open periods: the last fortnight end
        {'Q', 0, jd(2024, 1, 10), 0, 'Q'},
    };
    // With 'Q' instalments fall on the 15th and the last day of each month, with 'M' on the last
    // day only. The first is the first such day on or after the loan: a loan of 20 January starts
    // on the 31st, and one made on the 31st counts that same day. A count of 0 gives date 0.
    for (const DateCase& d : dates)
        EXPECT_EQ(nov::lastInstalmentDate(d.frequency, d.count, d.loan, d.payType), d.last)
            << d.frequency << d.count << " " << app::payDateText(d.loan);
}

TEST_F(LoansTest, TheScheduleByName) {
    EXPECT_EQ(call("CALCULNUMCUOTAS", {num(1000000), num(300000)}).asInt64(), 4);
    EXPECT_DOUBLE_EQ(call("CALC_VL_ULT_CTA", {num(1000000), num(300000)}).asDouble(), 100000);
    EXPECT_EQ(call("CALC_FE_ULT_CTA", {num(900), num(300), text("Q"), num(3), dateOf(2024, 1, 10)}).julian(), jd(2024, 2, 15));
    EXPECT_EQ(call("CALC_FE_ULT_CTA", {num(900), num(300), text("M"), num(3), dateOf(2024, 1, 10)}).julian(), jd(2024, 3, 31));
}

TEST_F(LoansTest, ALoanIsAddedWithItsScheduleAndChangedWhileUnpaid) {
    loans->forms.then(loan(jd(2024, 1, 10), 1000000, 300000)).then([](LoanForm& f) {
        EXPECT_DOUBLE_EQ(f.amount, 1000000);   // a change starts from the row's values
        EXPECT_EQ(f.count, 4);
        // The callback changes amount and frequency without calling loanAmountsTyped, yet the row
        // saved has 3 instalments and a new last date, so saving has to work the schedule out
        // again.
        f.amount = 900000;
        f.frequency = 'M';
        return true;
    });
    loans->work = [&](LoansEntry& e) {
        EXPECT_EQ(e.employee(), "E01");
        EXPECT_TRUE(e.add(*loans));
        ASSERT_EQ(e.lines().size(), 1u);
        EXPECT_EQ(e.lines()[0].count, 4);
        // Four fortnights from 10 January are 15 January, 31 January, 15 February and 29 February,
        // the last paying the 100000 left over.
        EXPECT_EQ(loanRows(), (std::vector<std::string>{
                                  "E01|15-01-2024|10-01-2024|1000000|300000|4|Q|1000000|100000|29-02-2024"}));
        EXPECT_TRUE(e.change(0, *loans));
    };
    call("PRESTAMOS");
    // 900000 / 300000 is exactly 3, so the last value is 0, and three month ends lead to 31 March.
    // The balance follows the new amount because nothing has been paid.
    EXPECT_EQ(loanRows(),
              (std::vector<std::string>{"E01|15-01-2024|10-01-2024|900000|300000|3|M|900000|0|31-03-2024"}));
    EXPECT_FALSE(app::aliasInUse("PRESTAMO"));   // closed with the screen
}

TEST_F(LoansTest, NoInstalmentsIsRefusedAndTheFormKept) {
    // Two different refusals: an instalment of 0, then one larger than the loan itself. leave()
    // then closes the form, so add() returns false.
    loans->forms.then(loan(jd(2024, 1, 10), 100000, 0)).then(loan(jd(2024, 1, 10), 100000, 150000)).leave();
    loans->work = [&](LoansEntry& e) { EXPECT_FALSE(e.add(*loans)); };
    call("PRESTAMOS");
    ASSERT_EQ(loans->forms.shown().size(), 3u);   // shown again after each refusal
    EXPECT_EQ(loans->forms.shown()[1].count, 0);
    EXPECT_TRUE(shownText(rt::uiText<u8"Préstamo no grabado: el número de cuotas es 0.">));
    EXPECT_TRUE(loanRows().empty());
}

TEST_F(LoansTest, DeletingRemovesTheChosenRowOnly) {
    // With two identical rows, a deletion that looked for matching values could take both; exactly
    // one may go.
    addLoan("E01", dateOf(2024, 1, 5), 200000, 200000);
    addLoan("E01", dateOf(2024, 1, 5), 200000, 200000);   // the same employee, date, amount and cut date
    addLoan("E02", dateOf(2024, 1, 5), 200000, 200000);
    // The first remove(1) is declined and must change nothing; the second is confirmed.
    port().answer(1).answer(2);   // "  &No  ", then "  &Si  "
    loans->work = [&](LoansEntry& e) {
        ASSERT_EQ(e.lines().size(), 2u);
        EXPECT_FALSE(e.remove(1));
        EXPECT_TRUE(e.remove(1));
        EXPECT_EQ(e.lines().size(), 1u);
    };
    call("PRESTAMOS");
    EXPECT_TRUE(shownText("Seguro desea eliminar Registro ?"));
    EXPECT_EQ(loanRows().size(), 2u);
    EXPECT_EQ(loanRows()[1].substr(0, 3), "E02");
}

TEST_F(LoansTest, ALoanWithPaymentsIsNeitherChangedNorDeleted) {
    // A balance of 150000 on a loan of 200000 means 50000 has been paid, which is what blocks both
    // actions.
    addLoan("E01", dateOf(2024, 1, 5), 200000, 150000);
    std::vector<std::string> before = loanRows();
    loans->work = [&](LoansEntry& e) {
        ASSERT_EQ(e.lines().size(), 1u);
        EXPECT_FALSE(e.change(0, *loans));
        EXPECT_FALSE(e.remove(0));
    };
    call("PRESTAMOS");
    EXPECT_TRUE(loans->forms.shown().empty());
    EXPECT_TRUE(shownText(rt::uiText<u8"Préstamos que ya han tenido abonos o cancelaciones no pueden ser modificados.">));
    EXPECT_TRUE(shownText(rt::uiText<u8"Préstamos que ya han tenido abonos o cancelaciones no pueden ser eliminados.">));
    // The refusal has to come before the confirmation is asked.
    EXPECT_FALSE(shownText("Seguro desea eliminar Registro ?"));
    EXPECT_EQ(loanRows(), before);
}

TEST_F(LoansTest, AnotherCutDateIsReadOnly) {
    addLoan("E01", dateOf(2023, 12, 20), 50000, 50000, dateOf(2023, 12, 31));
    // Makes the second half of December a period that pickCutDate() can offer; the answer queued
    // below takes the first one listed.
    addRows("NMFECNOM.DBF", {{{"FECHA_DES", dateOf(2023, 12, 16)}, {"FECHA_HAS", dateOf(2023, 12, 31)}}}, {"NMFENOX1.CDX"});
    port().answer(0);   // the posted period picked
    loans->work = [&](LoansEntry& e) {
        // The screen opens on the current cut date, 15 January, so the December loan stays hidden
        // until its own date is picked.
        EXPECT_TRUE(e.lines().empty());
        e.pickCutDate();
        EXPECT_EQ(e.cutDate(), jd(2023, 12, 31));
        ASSERT_EQ(e.lines().size(), 1u);
        EXPECT_FALSE(e.add(*loans));
        EXPECT_FALSE(e.remove(0));
    };
    call("PRESTAMOS");
    EXPECT_TRUE(loans->forms.shown().empty());
    EXPECT_TRUE(shownText(rt::uiText<u8"No puede Incluír, Modificar o Borrar datos de períodos diferentes al actual">));
    EXPECT_EQ(loanRows().size(), 1u);
}

TEST_F(LoansTest, ARowHeldElsewhereKeepsTheFormUntilReleased) {
    addLoan("E01", dateOf(2024, 1, 5), 200000, 200000);
    // Record 1 is the loan being changed, so the first save runs into the other terminal's hold.
    auto other = std::make_unique<apptest::LockHolder>(folder(), "EMP1\\NMPRESTM.DBF", 1);
    ASSERT_TRUE(other->holding());
    loans->forms.then(loan(jd(2024, 1, 5), 300000, 100000)).then([&](LoanForm& f) {
        // The release has to happen inside this callback: change() does not return until the form
        // is saved or left. The amount is still the 300000 typed before the refusal, so nothing
        // has to be entered again.
        other->release();   // the other terminal lets go; the same form is saved again
        EXPECT_DOUBLE_EQ(f.amount, 300000);
        return true;
    });
    loans->work = [&](LoansEntry& e) { EXPECT_TRUE(e.change(0, *loans)); };
    call("PRESTAMOS");
    EXPECT_TRUE(shownText("en uso en otra terminal"));
    // 300000 / 100000 is 3 fortnights: 15 January, 31 January and 15 February, with no remainder.
    EXPECT_EQ(loanRows(), (std::vector<std::string>{"E01|15-01-2024|05-01-2024|300000|100000|3|Q|300000|0|15-02-2024"}));
}

}  // namespace
}  // namespace novtest
