// The employee history query: the first history row of an employee and concept, the
// concept's messages with that row's values, an empty history refused.
#include "app/novelties/historyquery.h"
#include "runtime/lib/uitext.h"
#include "tests/novelties/novelty_fixture.h"

namespace novtest {
namespace {

// Runs the history query NOM0306 with a scripted screen, whose queued callback types into the
// query and reads the results while the form is shown. The query begins and ends inside
// call("NOM0306"), so history rows and callback must be in place before it. The fixture installs
// the fake for each test and removes it afterwards.
struct FakeHistoryQuery : nov::HistoryQueryScreen {
    app::ui::ScriptedScreen<nov::HistoryQueryForm> screen;
    void run(nov::HistoryQueryForm& f) override { screen.show(f); }
};

class HistoryQueryTest : public NoveltyTest {
protected:
    void SetUp() override {
        NoveltyTest::SetUp();
        auto fake = std::make_unique<FakeHistoryQuery>();
        query_ = fake.get();
        app::ui::installScreen<nov::HistoryQueryScreen>(std::move(fake));
    }
    void TearDown() override {
        app::ui::installScreen<nov::HistoryQueryScreen>(nullptr);
        NoveltyTest::TearDown();
    }
    void addHistory(const char* employee, const char* code, Value from, Value to, double amount, double v1) {
        addRows("NMHISTRA.DBF",
                {{{"CODTRA", text(employee)}, {"CODCON", text(code)}, {"DESDE", from}, {"HASTA", to},
                  {"IMPORTE", Value::number(amount, 2)}, {"VARIAC_1", Value::number(v1, 2)}}},
                {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    }
    FakeHistoryQuery* query_ = nullptr;
};

TEST_F(HistoryQueryTest, AnEmptyHistoryIsSaidAndNothingShown) {
    call("NOM0306");
    EXPECT_TRUE(query_->screen.shown().empty());
    EXPECT_EQ(port().last().message, rt::uiText<u8"No hay información en el histórico">);
    // SELECT gives 0 for an alias that is not open, so this checks that the refused query left its
    // table closed.
    EXPECT_EQ(call("SELECT", {text("NMHISTRA")}).asInt64(), 0);
}

TEST_F(HistoryQueryTest, TheFirstRowOfTheEmployeeAndConcept) {
    addRows("NMDESCRI.DBF", {{{"CODCON", text("A00")}, {"MENSA1", text("Horas")}}}, {"NMDECRX1.CDX"});
    // The rows go in against their date order, so the row expected is the last one written. Taking
    // E01's first row as stored would give 1500 and 4 instead of 1400 and 2.
    addHistory("E02", "A00", dateOf(2023, 12, 1), dateOf(2023, 12, 15), 450, 8);
    addHistory("E01", "A00", dateOf(2023, 12, 16), dateOf(2023, 12, 31), 1500, 4);
    addHistory("E01", "A00", dateOf(2023, 12, 1), dateOf(2023, 12, 15), 1400, 2);
    query_->screen.then([](nov::HistoryQueryForm& f) {
        nov::HistoryQuery& q = *f.query;
        // Typed in lower case on purpose: the query still has to find "E01".
        q.typeEmployee("e01");
        q.typeConcept("A00");
        EXPECT_EQ(q.from(), jd(2023, 12, 1));
        EXPECT_EQ(q.to(), jd(2023, 12, 15));
        EXPECT_EQ(q.amount(), 1400);
        // The label comes from the concept's MENSA1 and the number from VARIAC_1 of the row found,
        // shown with two decimals.
        EXPECT_EQ(q.messages(), (app::payroll::ValueList{{"Horas", "        2.00", 1}}));
        return true;
    });
    call("NOM0306");
    EXPECT_EQ(query_->screen.shown().size(), 1u);
}

}  // namespace
}  // namespace novtest
