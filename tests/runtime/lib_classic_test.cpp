// Classic functions by family: IIF, times as text, binary integers, SOUNDEX, the screen
// cursor, settings of READ, function-key names, picture output, system names and RUN.
#include <filesystem>

#include "tests/runtime/lib_text_fixture.h"
#include "runtime/lib/output.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;
using namespace rttext;

namespace {

// Calls the classic functions by name and checks their results as diagnostic text, or, for screen
// functions, the text sent to the console and the cursor position left behind. Plain calls sit in
// tables run by expectCases, and wrong argument types go through expectArgErrors. Console output
// and settings are shared by the whole runtime, so the fixture puts the console back after each
// test. A test that checks screen text calls captureScreen before it writes anything, then
// compares the one string that grows with every output.
class ClassicTest : public LibTextTest {
protected:
    // The sink holds a pointer to this fixture, so it must be cleared before the fixture is
    // destroyed, or later output would write into freed memory. Cursor and display depth are reset
    // because the next test would otherwise start from them.
    void TearDown() override {
        consoleOutput().screenSink = nullptr;
        consoleOutput().row = consoleOutput().col = 0;
        consoleOutput().dispDepth = 0;
        LibTextTest::TearDown();
    }
    // What the screen receives from now on.
    std::string& captureScreen() {
        // The returned reference follows shown_, so a test keeps it once and sees all later output
        // added, never just the latest piece.
        consoleOutput().screenSink = [this](std::string_view s) { shown_ += s; };
        return shown_;
    }

private:
    std::string shown_;
};

struct ClassicCase {
    const char* fn;
    std::vector<Value> args;
    std::string expected;   // the result as diagnostic text
};

// Diagnostic text keeps types apart: the text "1" prints with quotes and the number 1 without.
void expectCases(const std::vector<ClassicCase>& cases) {
    for (const ClassicCase& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " -> " + c.expected);
        EXPECT_EQ(runtime().call(c.fn, std::span<const Value>(c.args)).debugText(), c.expected);
    }
}

constexpr int kNone = 1099;

// A missing third argument gives NIL when the condition is false. A condition that is absent or
// not a logical is an error under both names.
TEST_F(ClassicTest, ConditionalChoice) {
    expectCases({
        {"IIF", {L(true), N(1), S("b")}, "1"},
        {"IIF", {L(false), N(1), S("b")}, "\"b\""},
        {"IIF", {L(false), N(1)}, "NIL"},
        {"IF", {L(true), S("a"), S("b")}, "\"a\""},
    });
    expectArgErrors({{"IIF", {N(1), N(1), N(2)}, 1066}, {"IF", {}, 1066}});
}

// Clock times wrap at 86400 seconds: 86461 reads as 00:01:01 and -1 as 23:59:59. ELAPTIME takes an
// end earlier than the start as the next day, so 23:00 to 01:00 is two hours. AMPM pads a
// converted hour with a blank, as in " 1:05:00 pm", but leaves the zero of "09" alone.
TEST_F(ClassicTest, TimesAsText) {
    expectCases({
        {"SECS", {S("01:02:03")}, "3723"},
        {"SECS", {S("23:59:59")}, "86399"},
        {"SECS", {S("")}, "0"},
        {"TSTRING", {N(3723)}, "\"01:02:03\""},
        {"TSTRING", {N(86400 + 61)}, "\"00:01:01\""},
        {"TSTRING", {N(-1)}, "\"23:59:59\""},
        {"TSTRING", {D(59.9, 1)}, "\"00:00:59\""},
        {"DAYS", {N(86399)}, "0"},
        {"DAYS", {N(200000)}, "2"},
        {"ELAPTIME", {S("10:00:00"), S("12:30:15")}, "\"02:30:15\""},
        {"ELAPTIME", {S("23:00:00"), S("01:00:00")}, "\"02:00:00\""},
        {"ELAPTIME", {S("08:00:00"), S("08:00:00")}, "\"00:00:00\""},
        {"AMPM", {S("00:15:00")}, "\"12:15:00 am\""},
        {"AMPM", {S("09:05:00")}, "\"09:05:00 am\""},
        {"AMPM", {S("12:00:00")}, "\"12:00:00 pm\""},
        {"AMPM", {S("13:05:00")}, "\" 1:05:00 pm\""},
        {"AMPM", {S("23:59:59")}, "\"11:59:59 pm\""},
    });
    // Non-finite counts of seconds read as none.
    EXPECT_EQ(call("TSTRING", {Value::number(1.0 / 0.0, 0)}).str(), "00:00:00");
    expectArgErrors({
        {"SECS", {N(1)}, kNone},
        {"TSTRING", {S("1")}, kNone},
        {"DAYS", {Value()}, kNone},
        {"ELAPTIME", {S("10:00:00"), N(1)}, kNone},
        {"AMPM", {Date(2024, 1, 1)}, kNone},
    });
}

TEST_F(ClassicTest, IntegersAsBinaryText) {
    struct BinCase {
        const char* fn;
        int64_t n;
        // Values containing zero bytes are built with an explicit length, because a plain literal
        // would end at the first zero.
        std::string bytes;
    };
    // The low byte comes first. 70000 is 0x11170; its low 16 bits, 0x1170, are written as 70 11.
    const std::vector<BinCase> writes = {
        {"I2BIN", 1, std::string("\x01\x00", 2)},
        {"I2BIN", -2, "\xFE\xFF"},
        {"I2BIN", 70000, std::string("\x70\x11", 2)},   // low 16 bits
        {"W2BIN", 65535, "\xFF\xFF"},
        {"L2BIN", 65536, std::string("\x00\x00\x01\x00", 4)},
        {"L2BIN", -1, "\xFF\xFF\xFF\xFF"},
    };
    for (const BinCase& c : writes) EXPECT_EQ(call(c.fn, {N(c.n)}).str(), c.bytes) << c.fn << " " << c.n;
    // BIN2I and BIN2L read signed values and BIN2W unsigned ones: FE FF is -2 for BIN2I, and FF FF
    // is 65535 for BIN2W.
    const std::vector<BinCase> reads = {
        {"BIN2I", -2, "\xFE\xFF"},
        {"BIN2I", 1, std::string("\x01\x00", 2)},
        {"BIN2W", 65535, "\xFF\xFF"},
        {"BIN2L", -1, "\xFF\xFF\xFF\xFF"},
        {"BIN2L", 65536, std::string("\x00\x00\x01\x00", 4)},
        {"BIN2L", 1, "\x01"},        // missing bytes read as zero
        {"BIN2I", 0, ""},
        {"BIN2I", 0x0201, "\x01\x02\x03"},   // bytes past the integer ignored
    };
    for (const BinCase& c : reads) EXPECT_EQ(call(c.fn, {Value::string(c.bytes)}).asInt64(), c.n) << c.fn;
    // Round trip of a value the application saves.
    EXPECT_EQ(call("BIN2I", {call("I2BIN", {N(-12345)})}).asInt64(), -12345);
    expectArgErrors({{"I2BIN", {S("1")}, kNone}, {"L2BIN", {}, kNone}, {"BIN2I", {N(1)}, kNone},
                     {"BIN2W", {Value()}, kNone}, {"BIN2L", {L(true)}, kNone}, {"W2BIN", {S("")}, kNone}});
}

// The result is a letter and three digits, filled up with zeros. In "Tymczak" m gives 5, the
// adjacent c and z share a single 2, and k gives another 2 after the vowel: T522. Characters
// before the first letter are skipped, and a text without letters gives "0000".
TEST_F(ClassicTest, Soundex) {
    expectCases({
        {"SOUNDEX", {S("Robert")}, "\"R163\""},
        {"SOUNDEX", {S("Rupert")}, "\"R163\""},
        {"SOUNDEX", {S("Ashcraft")}, "\"A261\""},   // H between equal codes: counted once
        {"SOUNDEX", {S("Tymczak")}, "\"T522\""},    // a vowel between: counted twice
        {"SOUNDEX", {S("Pfister")}, "\"P236\""},    // the first letter's own code
        {"SOUNDEX", {S("lee")}, "\"L000\""},
        {"SOUNDEX", {S("  o'Hara")}, "\"O600\""},
        {"SOUNDEX", {S("")}, "\"0000\""},
        {"SOUNDEX", {S("123")}, "\"0000\""},
    });
    expectArgErrors({{"SOUNDEX", {N(1)}, kNone}});
}

TEST_F(ClassicTest, ScreenCursorAndDisplayNesting) {
    std::string& shown = captureScreen();
    call("SETPOS", {N(5), N(10)});
    EXPECT_EQ(call("ROW").asInt64(), 5);
    EXPECT_EQ(call("COL").asInt64(), 10);
    call("DISPOUT", {S("abc")});
    call("DISPOUT", {N(7)});
    // A number is written ten wide, so "abc" moves the column from 10 to 13 and the 7 moves it on
    // to 23.
    EXPECT_EQ(shown, "abc         7");
    EXPECT_EQ(call("COL").asInt64(), 23);
    // DISPOUT never goes to the printer.
    settings().device = "PRINTER";
    call("DISPOUT", {S("x")});
    EXPECT_EQ(shown, "abc         7x");
    // A negative row is raised to 0.
    call("SETPOS", {N(-3), N(2)});
    EXPECT_EQ(call("ROW").asInt64(), 0);

    EXPECT_EQ(call("MAXROW").asInt64(), 24);
    EXPECT_EQ(call("MAXCOL").asInt64(), 79);
    // The size asked for is a count of rows and columns, whereas MAXROW and MAXCOL are the last
    // positions, one less.
    EXPECT_TRUE(call("SETMODE", {N(25), N(80)}).asLogical());
    EXPECT_FALSE(call("SETMODE", {N(50), N(80)}).asLogical());
    EXPECT_TRUE(call("ISCOLOR").asLogical());

    call("DISPBEGIN");
    call("DISPBEGIN");
    EXPECT_EQ(call("DISPCOUNT").asInt64(), 2);
    call("DISPEND");
    call("DISPEND");
    // One DISPEND more than there were DISPBEGINs: the depth stays at 0 instead of going negative.
    call("DISPEND");
    EXPECT_EQ(call("DISPCOUNT").asInt64(), 0);
    expectArgErrors({{"SETPOS", {S("1"), N(1)}, kNone}, {"DISPOUT", {S("a"), N(1)}, kNone},
                     {"NOSNOW", {N(1)}, kNone}, {"SETMODE", {S("25")}, kNone}});
}

TEST_F(ClassicTest, PictureAndStandardOutput) {
    std::string& shown = captureScreen();
    // "@E" swaps the roles of comma and point, so the picture 9,999.99 shows 1234 as 1.234,00.
    call("DEVOUTPICT", {N(1234), S("@E 9,999.99")});
    EXPECT_EQ(shown, "1.234,00");
    call("DEVOUTPICT", {S("abc"), S("@!")});
    EXPECT_EQ(shown, "1.234,00ABC");

    ::testing::internal::CaptureStdout();
    // Items are separated by one blank, and the number keeps its width of ten, so ten blanks stand
    // between "a" and 1.
    call("OUTSTD", {S("a"), N(1), L(true)});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a          1 .T.");
    EXPECT_EQ(shown, "1.234,00ABC");   // not through the screen
    expectArgErrors({{"DEVOUTPICT", {N(1), N(2)}, kNone}, {"DEVOUTPICT", {Value(), S("9")}, kNone}});
}

TEST_F(ClassicTest, ReadSettingsAndFunctionKeys) {
    settings().readExit = false;
    // With an argument the function returns the old setting and then stores the new one, so the
    // answer is still false here. Without one it only reads.
    EXPECT_FALSE(call("READEXIT", {L(true)}).asLogical());
    EXPECT_TRUE(settings().readExit);
    EXPECT_TRUE(call("READEXIT").asLogical());
    settings().insert = true;
    EXPECT_TRUE(call("READINSERT", {L(false)}).asLogical());
    EXPECT_FALSE(settings().insert);

    expectCases({
        {"FKLABEL", {N(1)}, "\"F1\""},
        {"FKLABEL", {N(40)}, "\"F40\""},
        {"FKLABEL", {N(41)}, "\"\""},
        {"FKLABEL", {N(0)}, "\"\""},
        {"FKMAX", {}, "40"},
    });
    expectArgErrors({{"READEXIT", {N(1)}, kNone}, {"READINSERT", {S("x")}, kNone}, {"FKLABEL", {S("1")}, kNone}});
}

TEST_F(ClassicTest, SystemNamesAndRun) {
    // These names depend on the machine, so only their presence or type can be checked.
    EXPECT_FALSE(call("OS").str().empty());
    EXPECT_FALSE(call("VERSION").str().empty());
    EXPECT_TRUE(call("NETNAME").isString());

    rttest::ScratchFolder folder;
    call("__RUN", {S("echo made> run.txt")});
    // The file must exist as soon as __RUN returns, so the call has to wait for the command. Both
    // use a relative name and rely on the same current folder.
    EXPECT_TRUE(std::filesystem::exists("run.txt"));
    expectArgErrors({{"__RUN", {N(1)}, kNone}});
}

}  // namespace
