// A termination's entry cut short (the process ended between its writes): its pending note is
// found when the novelty screen opens again and whatever part reached the tables is undone,
// leaving the employee as before it (the first settlement of a rehired employee kept); a whole
// entry leaves no note; while another terminal holds a table the note waits for the next open.
#include "tests/novelties/novelty_fixture.h"

#include <filesystem>
#include <fstream>

#include "app/novelties/terminationjournal.h"
#include "runtime/lib/uitext.h"
#include "tests/app/holder_child.h"

namespace novtest {
namespace {

class TerminationCutShort : public NoveltyTest {
protected:
    // What a termination of E01 on 12 January 2024 left when the process ended after its
    // settlement and its novelty row, before the note was removed.
    void cutShortAfterItsWrites() {
        ASSERT_TRUE(nov::notePendingTermination({"E01", jd(2024, 1, 12), "20240112", "09:30:00", "A"}));
        addRows("NMLIQUID.DBF", {{{"CODTRA", text("E01")}, {"FEC_LIQ", dateOf(2024, 1, 12)}, {"COND_ANT", text("A")}}},
                {"NMLIQUIX.CDX"});
        addRows("NMHISLIQ.DBF", {{{"CODTRA", text("E01")}, {"FECH_LIQ", dateOf(2024, 1, 12)}}}, {"NMHISLIX.CDX"});
        addRows("nmvNoved.tbl",
                {{{"CODTRA", text("E01")}, {"NOV_TIP", text("2")}, {"NOV_CLA", text("22")}, {"FEC_FIN", dateOf(2024, 1, 12)},
                  {"FEC_INI", dateOf(2024, 1, 12)}, {"DIAREG", text("20240112")}, {"HORAREG", text("09:30:00")}}},
                {});
        setEmployee("E01", {{"COND_EMP", text("L")}});
    }
    bool noted() { return std::filesystem::exists(folder() / "EMP1" / "nmLiqPen.txt"); }
};

TEST_F(TerminationCutShort, TheNextOpenUndoesItAndSaysSo) {
    settledIn2023("E01");
    cutShortAfterItsWrites();
    ASSERT_TRUE(entry_.open());
    EXPECT_TRUE(shownText(rt::uiText<u8"no terminó de grabarse">));
    EXPECT_FALSE(noted());
    EXPECT_EQ(employeeStatus("E01"), "A");
    EXPECT_TRUE(rows("NMVNOVED.TBL", {"CODTRA"}).empty());
    EXPECT_EQ(rows("NMLIQUID.DBF", {"CODTRA", "FEC_LIQ"}), (std::vector<std::string>{"E01|31-05-2023"}));
    EXPECT_EQ(rows("NMHISLIQ.DBF", {"CODTRA", "FECH_LIQ"}), (std::vector<std::string>{"E01|31-05-2023"}));
    // Entered again, it is stored whole.
    entry_.typeEmployee("E01");
    enters("2", "22", [](nov::ClassForm& f) { f.novelty.start = jd(2024, 1, 12); });
    ASSERT_TRUE(entry_.add(*fake_));
    EXPECT_EQ(employeeStatus("E01"), "L");
    EXPECT_FALSE(noted());
}

TEST_F(TerminationCutShort, AWholeEntryLeavesNoNoteAndANoteCutShortIsDropped) {
    openEntryOn("E02");
    enters("2", "21", [](nov::ClassForm& f) { f.novelty.start = jd(2024, 1, 10); });
    ASSERT_TRUE(entry_.add(*fake_));
    EXPECT_FALSE(noted());
    EXPECT_FALSE(nov::pendingTermination());
    entry_.close();
    // A note the process did not finish writing: no table was written after it.
    std::ofstream(folder() / "EMP1" / "nmLiqPen.txt") << "E02\n2024";
    EXPECT_FALSE(nov::pendingTermination());
    EXPECT_FALSE(noted());
    EXPECT_EQ(employeeStatus("E02"), "L");
}

TEST_F(TerminationCutShort, WhileATableIsHeldElsewhereTheNoteWaits) {
    cutShortAfterItsWrites();
    {
        apptest::LockHolder other(folder(), "EMP1\\NMHISLIQ.DBF", 0);
        ASSERT_TRUE(other.holding());
        ASSERT_TRUE(entry_.open());
        EXPECT_TRUE(noted());
        EXPECT_EQ(employeeStatus("E01"), "L");
        entry_.close();
    }
    ASSERT_TRUE(entry_.open());
    EXPECT_FALSE(noted());
    EXPECT_EQ(employeeStatus("E01"), "A");
    EXPECT_TRUE(rows("NMLIQUID.DBF", {"CODTRA"}).empty());
}

}  // namespace
}  // namespace novtest
