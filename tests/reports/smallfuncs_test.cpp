// The small public functions: next codes, notes and coins, calculator steps, codes and texts,
// spreadsheet columns, civil status, centred texts, the list editor's bounds and a name looked
// up by its code.
#include <gtest/gtest.h>

#include "app/reports/smallfuncs.h"
#include "source/chat/chatchannel.h"
#include "tests/reports/reports_fixture.h"

namespace reportstest {
namespace {

using rt::Value;
namespace rep = app::reports;

TEST(SmallFunctions, NextCodesCarryOverDigitsAndLetters) {
    struct Case {
        const char* code;
        const char* next;
    } cases[] = {{"A9", "B0"}, {"Z9", "A0"}, {"1-9", "2-0"}, {"E001", "E002"}, {"AZ", "BA"}, {"x", "x"}};
    // The last character is raised first and a carry moves left: in A9 the 9 becomes 0 and A
    // becomes B. The hyphen is passed over, so 1-9 gives 2-0. A carry out of the first place is
    // lost, so Z9 wraps to A0 at the same length. A lower-case letter is left alone.
    for (const Case& c : cases) EXPECT_EQ(rep::nextCode(c.code), c.next) << c.code;
}

TEST(SmallFunctions, NotesAndCoinsFillTheMask) {
    const std::string mask = "XX|XX|XX|XX|XX|XX|XX|XX|XX|XX|XX";
    // Each XX takes a count, right-aligned in two places, and the bars stay. A count of zero
    // leaves its two places blank.
    EXPECT_EQ(rep::notesAndCoins(1786.30, mask), " 3| 2| 1| 1| 1| 1|  | 1|  | 1| 1");
    EXPECT_EQ(rep::notesAndCoins(0, "XX"), "  ");
}

TEST(SmallFunctions, CalculatorTextsAndColumns) {
    EXPECT_DOUBLE_EQ(rep::calculate(27, "R", 0), 27);
    // R takes a root: the cube root of 27 is 3. A degree of 0 gives back the first number, just as
    // dividing by 0 gives 0 instead of an error.
    EXPECT_DOUBLE_EQ(rep::calculate(27, "R", 3), 3);
    EXPECT_DOUBLE_EQ(rep::calculate(200, "%", 15), 30);
    EXPECT_DOUBLE_EQ(rep::calculate(5, "/", 0), 0);
    EXPECT_DOUBLE_EQ(rep::calculate(2, "^", 10), 1024);
    EXPECT_EQ(rep::codesOf(" AB "), "65,66");
    EXPECT_EQ(rep::textOfCodes("65,66"), "AB");
    EXPECT_EQ(rep::civilStatus("C"), "Casado ");
    // An unknown code gives seven blanks, the same width as a known one.
    EXPECT_EQ(rep::civilStatus("X"), "       ");
    struct Column {
        long long n;
        const char* letters;
    } columns[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}};
    // The letters have no zero, so Z (26) is followed by AA (27), and ZZ (26 * 26 + 26 = 702) by
    // AAA.
    for (const Column& c : columns) EXPECT_EQ(rep::columnLetters(c.n), c.letters) << c.n;
    EXPECT_EQ(rep::centred("ab", 6), "  ab  ");
}

TEST_F(ReportsTest, BoundsAndNamesByCode) {
    call("CRDOTR");
    EXPECT_EQ(app::numberVar("TOPE"), 7);
    EXPECT_EQ(app::numberVar("COLDER"), 75);
    EXPECT_EQ(app::numberVar("MARGEN"), 1);
    call("MATE", {num(27), text("R"), num(0)});
    // MATE leaves its result in the variable OP1.
    EXPECT_EQ(app::numberVar("OP1"), 27);

    Value fields = Value::array({Value::array({text("CODIGO"), text("C"), num(4), num(0)}),
                                 Value::array({text("NOMBRE"), text("C"), num(15), num(0)})});
    call("DBCREATE", {text("BANCOS.DBF"), fields});
    call("DBUSEAREA", {Value::logical(true), Value(), text("BANCOS.DBF"), text("BAN"), Value::logical(false)});
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("B01")});
    call("FIELDPUT", {num(2), text("BANCO UNO")});
    call("ORDCREATE", {text("BANCOS.CDX"), text("COD"), text("CODIGO")});
    // The code is passed padded to the four characters of CODIGO, and the name comes back at the
    // field's full width of 15.
    EXPECT_EQ(call("NOMCOD", {text("B01 "), text("BAN")}).str(), "BANCO UNO      ");
    // The text for an unknown code is cut to the same 15 characters.
    EXPECT_EQ(call("NOMCOD", {text("B99 "), text("BAN")}).str(), "***** No regist");
    EXPECT_TRUE(call("ESTA", {text("BAN"), text("B01 ")}).asLogical());
    EXPECT_FALSE(call("ESTA", {text("BAN"), text("B99 ")}).asLogical());
}

}  // namespace
}  // namespace reportstest

namespace reportstest {
namespace {

TEST_F(ReportsTest, MsgChatSaysALineOnAChannelAndASecondTerminalReadsIt) {
    const std::string host = folder().string() + "/";
    chat::Channel luis(host, "Avisos", "LUIS");
    // LUIS has to be in the channel before the message is sent, as he is the one who reads it
    // back.
    ASSERT_EQ(luis.join(), chat::Channel::Join::Joined);
    EXPECT_TRUE(call("MSGCHAT", {text("cierre a las 5"), text("Avisos"), text(host), text("NOMINA")}).asLogical());
    EXPECT_EQ(luis.poll().lines, std::vector<std::string>{"<NOMINA> cierre a las 5"});
    // A nickname already in the channel cannot say anything under it.
    EXPECT_FALSE(call("MSGCHAT", {text("otra"), text("Avisos"), text(host), text("LUIS")}).asLogical());
    // The poll above already took the first line, so an empty answer means the refused call wrote
    // nothing.
    EXPECT_TRUE(luis.poll().lines.empty());
}

}  // namespace
}  // namespace reportstest
