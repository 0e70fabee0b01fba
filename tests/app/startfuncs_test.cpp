// The start-up module's small functions and the main window's texts.
#include "app/shell/startfuncs.h"

#include "app/shell/mainframe.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "runtime/lib/keyboard.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fake_window_library.h"

namespace apptest {
namespace {

using rt::Value;

// A "?" in the mask stands for one character of whatever kind, blanks round the mask are dropped,
// and the lengths must agree, so "ABC" refuses "ABCD". Letter case counts: "a?" refuses "A1".
TEST(StartFunctions, MaskMatches) {
    struct Case {
        const char* mask;
        const char* text;
        bool match;
    } cases[] = {
        {"AB?D", "ABCD", true}, {"AB?D", "ABCE", false}, {"????", "XYZW", true}, {" AB ", "AB", true},
        {"ABC", "ABCD", false}, {"", "", true},          {"a?", "A1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::matchesMask(c.mask, c.text), c.match) << c.mask << " " << c.text;
}

TEST(StartFunctions, JoinsTheNonEmptyItems) {
    // The result opens with one blank and each kept item adds itself and one more. Empty and
    // all-blank items add nothing, which is why an empty list still gives " ".
    EXPECT_EQ(app::joinWithBlanks({"UNO", "", "  ", "DOS"}), " UNO DOS ");
    EXPECT_EQ(app::joinWithBlanks({}), " ");
}

TEST(StartFunctions, MemoryFiguresKeepTheOldLimits) {
    // The figures go in as bytes and come out in KB: 512 << 10 gives 512 and 3 << 20 gives 3072. 8
    // << 30 would be 8388608 KB, so it is cut to 65535.
    app::MemoryFigures f = app::fitMemory({8ull << 30, 512ull << 10, 3ull << 20});
    EXPECT_EQ(f.memory0, 65535);   // 8 GB free: the most an old figure held
    EXPECT_EQ(f.memory2, 512);
    EXPECT_EQ(f.ems, 3072);
    std::string report = app::memoryReport(10, 20, 90, f);
    // Finding the text at position 0 checks only how the report begins; what follows "EMS(M" is
    // left open.
    EXPECT_EQ(report.find("MemUsed: 10\nMemMax : 20\nResources: 90%\nMemory(0): 65535\nMemory(2): 512\nEMS(M"), 0u);
}

TEST(MainFrameTexts, ToolbarLabelsAndTerminalItem) {
    app::ToolbarTexts t = app::toolbarTexts("A & B", "15-01-2026", "Quincenal");
    EXPECT_EQ(t.company.size(), 374u);
    EXPECT_NE(t.company.find("A && B"), std::string::npos);
    EXPECT_EQ(t.period.size(), 386u);
    size_t at = t.period.find('[');
    EXPECT_EQ(t.period.substr(at, 36), "[ 15-01-2026    -    Quincenal ]    ");
    // The bracketed text is 32 characters, so 354 blanks are left to share. The subtraction is
    // unsigned: a text too far left would wrap to a huge number and fail too, and only 177 on each
    // side passes.
    EXPECT_LE(at - (386 - at - 32), 1u);   // centred
    EXPECT_EQ(app::terminalItemText("  ABCDEFGH.123\\  "), "ABCDEFGH.123");
    EXPECT_EQ(app::terminalItemText(""), "");
}

class StartFunctionsByName : public AppTest {};

TEST_F(StartFunctionsByName, BlocksHelpFileAndHelpers) {
    // The first text is the block's body and the second its parameter list, so evaluating it with
    // 2 and 3 gives 5.
    Value b = call("BLOQUE", {text("  a + b "), text("a, b")});
    ASSERT_TRUE(b.isBlock());
    EXPECT_EQ(rt::runtime().evalBlock(b, {num(2), num(3)}).asInt64(), 5);
    EXPECT_TRUE(call("BLK", {text("1")}).isBlock());
    EXPECT_EQ(call("HAZ_SUB", {Value::array({text("A"), text(""), text("B")})}).str(), " A B ");
    EXPECT_TRUE(call("ES_IMAGEN", {text("1?3"), text("123")}).asLogical());
    EXPECT_EQ(call("GETSYSFONT").str(), "Ms Sans Serif");
    EXPECT_EQ(call("CUR_ON").asInt64(), 0);
    EXPECT_TRUE(app::logicalVar("HAYCUR"));
    // The help file is state shared by the whole program, so it is reset first. The setters answer
    // the value they replace: the default name here, and "Tema" on the second SETHELPTOPIC.
    app::helpFile() = app::HelpFile{};
    EXPECT_EQ(call("SETHELPFILE", {text("Otro.chm")}).str(), "DarOziDi.chm");
    EXPECT_EQ(app::helpFile().title, "CHM Kestrune Help");
    EXPECT_EQ(call("SETHELPTOPIC", {text("Tema")}).str(), "");
    EXPECT_EQ(call("SETHELPTOPIC", {text("Otro")}).str(), "Tema");
    for (const char* quiet : {"HELPTOPIC", "HELPSEARCH", "HELPPOPUP", "WINHELP", "BUSOTR"}) EXPECT_TRUE(call(quiet).isNil()) << quiet;
}

TEST_F(StartFunctionsByName, DefOtrGivesTheCallerItsFields) {
    // The guard opens a frame for the calling routine, so the fields DEFOTR makes have a caller to
    // belong to and can be read after it returns.
    rt::FrameGuard caller("LLAMADOR", {});
    call("DEFOTR");
    EXPECT_EQ(app::textVar("XNOMBRE"), std::string(30, ' '));
    EXPECT_EQ(app::textVar("XCAMINO"), std::string(50, ' '));
    EXPECT_EQ(app::textVar("XCOMANDO"), std::string(50, ' '));
}

// TEXTOSAYBAR without a window side, and the closing question: only "Si" closes.
TEST_F(StartFunctionsByName, ClosingQuestionLetsOnlyTheFirstButtonClose) {
    EXPECT_TRUE(call("TEXTOSAYBAR", {text("EMPRESA"), text("01-01-2026"), text("Mensual")}).isNil());
    // Answers are used up in order, one for each question: 2 is "No", 1 is "Si", and 0 is neither
    // button, which must count as a refusal to close.
    port().answer(2).answer(1).answer(0);
    EXPECT_FALSE(app::confirmClose());
    EXPECT_TRUE(app::confirmClose());
    EXPECT_FALSE(app::confirmClose());
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"   &Si   ", "   &No   "}));
    EXPECT_EQ(port().last().message, app::kCloseQuestion);
}

// With a window side: the help closes a window of its title before opening, and F5 with Ctrl
// held tells the current alias instead of the memory figures.
TEST_F(StartFunctionsByName, TheHelpAndTheMemoryKeyAskTheWindowSide) {
    auto side = std::make_unique<FakeWindowLibrary>();
    // The reference is taken before the move, since the installed screen owns the fake afterwards
    // and the test still has to set keys and read what was asked.
    FakeWindowLibrary& windows = *side;
    app::ui::installScreen<app::ui::WindowLibrary>(std::move(side));
    call("HELPINDEX", {text("Ayuda.chm"), text("Ayuda Kestrune")});
    EXPECT_EQ(windows.asked, (std::vector<std::string>{"closeTopWindow Ayuda Kestrune", "shellExecute open HH.EXE"}));
    windows.keysHeld.insert(0x11);   // VK_CONTROL
    call("CHECKMIMEMORIA");
    EXPECT_EQ(port().last().title, "Alias");
    windows.keysHeld.clear();
    call("CHECKMIMEMORIA");
    EXPECT_EQ(port().last().title, "Memoria");
    // The installed side outlives the test, so it is taken out here; other tests of this file
    // expect to run without one.
    app::ui::installScreen<app::ui::WindowLibrary>(nullptr);
}

// INICIAL without a window side: today's date, F5 and F9 bound, the help file of the start.
TEST_F(StartFunctionsByName, InicialSetsTheDateKeysAndHelpFile) {
    // Another name is put in first, so that the check below can pass only if INICIAL sets the file
    // itself.
    app::helpFile().file = "Otro.chm";
    call("INICIAL");
    EXPECT_EQ(app::textVar("G_FECHA").size(), 10u);
    EXPECT_TRUE(rt::keyboard().setKeyAction(0x74).isBlock());   // F5
    EXPECT_TRUE(rt::keyboard().setKeyAction(0x78).isBlock());   // F9
    EXPECT_EQ(app::helpFile().file, "DarOziDi.chm");
    EXPECT_EQ(app::helpFile().title, "Ayuda Kestrune");
    EXPECT_TRUE(app::var("OBTNB14").isNil());
    // Key actions live in the runtime's one keyboard and would otherwise stay bound for the tests
    // that follow.
    rt::keyboard().clearSetKeys();
}

}  // namespace
}  // namespace apptest
