// Console output: QOUT and QQOUT to the screen, printer and alternate file by the SET state,
// the files' opening rules, the printer position, DEVPOS/DEVOUT and TONE.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/output.h"
#include "tests/runtime/lib_io_helpers.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;
using namespace libio_test;

namespace {

// Calls the console functions by name and compares the exact bytes that arrive at the screen, the
// printer and the alternate file. The fixture works on the one shared ConsoleOutput and the
// runtime's settings, and swaps the screen and printer for strings. A test first sets the SET
// state, then names a file through alternateTo or printerTo, and then makes its calls. An empty
// name ends the output to that file. Whatever a test changes outlives it unless TearDown puts it
// back.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = runtime().settings;
        out().screenSink = [this](std::string_view s) { screen += s; };
        out().printerSink = [this](std::string_view s) { printed += s; };
    }
    void TearDown() override {
        // The order matters: alternateTo also writes the file name into the settings, so the saved
        // settings go back only after it. The files are let go here too, before they are removed
        // below.
        out().alternateTo("", false);
        out().printerTo("", false);
        runtime().settings = saved_;
        // The sinks capture this fixture, which dies after the test, while the shared output
        // object lives on and would call into a dead object.
        out().screenSink = nullptr;
        out().printerSink = nullptr;
        out().toneSink = nullptr;
        // Positions persist in the shared object. PrinterFileAndPosition counts on starting from
        // row 0 and column 0.
        out().prow = out().pcol = out().row = out().col = 0;
        for (const std::string& f : files_) std::remove(f.c_str());
    }
    static ConsoleOutput& out() { return consoleOutput(); }
    static Settings& set() { return runtime().settings; }
    // A file name of this test, removed afterwards.
    std::string file(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name is part of the file name, so two tests cannot share a file: "p.prn"
        // becomes "libio_PrinterFileAndPosition_p.prn".
        std::string f = std::string("libio_") + info->name() + "_" + name;
        // A name asked for twice is listed twice. That does no harm, because the result of the
        // later remove is ignored.
        files_.push_back(f);
        return f;
    }

    std::string screen;
    std::string printed;
    std::vector<std::string> files_;

private:
    Settings saved_;
};

struct OutCall {
    const char* fn;
    std::vector<Value> args;
};

void run(const std::vector<OutCall>& calls) {
    for (const OutCall& c : calls) runtime().call(c.fn, std::span<const Value>(c.args));
}

TEST_F(OutputTest, AlternateFileGetsExactBytes) {
    struct Case {
        const char* name;
        std::vector<OutCall> calls;
        std::string bytes;
    };
    // A number without decimals takes ten characters, so 1 after "a" shows one separating blank
    // plus nine of padding. With two decimals it takes thirteen: nine blanks and "2.50". An empty
    // date keeps its separators.
    const std::vector<Case> cases = {
        {"qout starts with the line break", {{"QOUT", {text("a")}}}, "\r\na"},
        {"values separated by a blank", {{"QOUT", {text("a"), num(1), logical(true)}}}, "\r\na          1 .T."},
        {"qqout has no line break", {{"QQOUT", {text("x"), text("y")}}, {"QQOUT", {text("z")}}}, "x yz"},
        {"empty qout is a line break", {{"QQOUT", {text("a")}}, {"QOUT", {}}, {"QQOUT", {text("b")}}}, "a\r\nb"},
        {"nil, decimals and dates",
         {{"QQOUT", {Value(), Value::number(2.5, 2), Value::date(0)}}},
         "NIL " + std::string(9, ' ') + "2.50   /  /  "},
    };
    set().console = false;
    set().alternate = true;
    for (const Case& c : cases) {
        std::string name = file("alt.txt");
        // Every case reuses the same name. Opening it without the additive flag empties it, so no
        // bytes of the case before are left.
        out().alternateTo(name, false);
        run(c.calls);
        out().alternateTo("", false);
        EXPECT_EQ(rttest::readFile(name, true), c.bytes) << c.name;
    }
    EXPECT_EQ(screen, "");
}

TEST_F(OutputTest, ConsoleOffSilencesTheScreenOnly) {
    set().alternate = true;
    std::string name = file("both.txt");
    out().alternateTo(name, false);
    callFn("QOUT", {text("on")});
    set().console = false;
    callFn("QOUT", {text("off")});
    set().console = true;
    callFn("QQOUT", {text("!")});
    // The "!" follows "on" here because the "off" line never reached the screen. In the file the
    // same "!" follows "off".
    EXPECT_EQ(screen, "\r\non!");
    // The file is read while it is still open, so each call must have delivered its bytes by the
    // time it returns.
    EXPECT_EQ(rttest::readFile(name, true), "\r\non\r\noff!");
}

TEST_F(OutputTest, StandardOutputWithoutASink) {
    out().screenSink = nullptr;
    ::testing::internal::CaptureStdout();
    callFn("QOUT", {text("a")});
    callFn("QQOUT", {text("b")});
    set().console = false;
    callFn("QOUT", {text("hidden")});
    // Standard output gets a plain "\n" as the line break, where a sink gets "\r\n". SET CONSOLE
    // off silences this route as well.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nab");
}

TEST_F(OutputTest, AlternateOffWritesNothingAndAdditiveAppends) {
    std::string name = file("add.txt");
    out().alternateTo(name, false);
    callFn("QQOUT", {text("skipped")});   // SET ALTERNATE still off
    set().alternate = true;
    callFn("QQOUT", {text("one")});
    out().alternateTo(name, true);
    callFn("QQOUT", {text("two")});
    out().alternateTo(name, false);       // not additive: emptied
    callFn("QQOUT", {text("three")});
    out().alternateTo("", false);
    // The last opening discards what earlier calls wrote, so only the text written after it
    // remains.
    EXPECT_EQ(rttest::readFile(name, true), "three");
}

TEST_F(OutputTest, AlternateFileFollowsTheSettingAndTakesTheDefaultExtension) {
    std::string base = file("follow");
    std::string made = base + ".txt";
    // file() registered just the bare name, but the file on disk carries the extension, so it must
    // be listed for removal too.
    files_.push_back(made);
    set().alternate = true;
    set().alternateFile = base;     // as SET() leaves it
    // No alternateTo comes before this call: the output notices the changed setting itself and
    // opens the file when it writes.
    callFn("QQOUT", {text("x")});
    EXPECT_EQ(out().alternate.name(), base);
    out().alternateTo("", false);
    EXPECT_EQ(rttest::readFile(made, true), "x");
}

TEST_F(OutputTest, AlternateToCreatesTheFileAtOnce) {
    std::string name = file("made.log");
    out().alternateTo(name, false);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(set().alternateFile, name);
}

TEST_F(OutputTest, UncreatableFileRaisesCreateError) {
    ErrorCapture cap(logical(false));   // take the default
    out().alternateTo("no_such_folder_libio/x.txt", false);
    // Exactly one error shows that the default answer ends the attempt instead of trying again.
    // ASSERT stops the test before last() would look for an error that was not recorded.
    ASSERT_EQ(cap.errors.size(), 1u);
    EXPECT_EQ(cap.last(ErrField::GenCode).asInt64(), eg::Create);
    EXPECT_EQ(cap.last(ErrField::SubCode).asInt64(), 2013);
    EXPECT_EQ(cap.last(ErrField::FileName).str(), "no_such_folder_libio/x.txt");
    EXPECT_FALSE(out().alternate.isOpen());
}

TEST_F(OutputTest, PrinterFileAndPosition) {
    std::string name = file("p.prn");
    set().console = false;
    set().printer = true;
    out().printerTo(name, false);
    callFn("QOUT", {text("ab")});
    // The line break moves from row 0 to row 1 and column 0, then "ab" advances the column to 2.
    EXPECT_EQ(callFn("PROW").asInt64(), 1);
    EXPECT_EQ(callFn("PCOL").asInt64(), 2);
    callFn("__EJECT");
    EXPECT_EQ(callFn("PROW").asInt64(), 0);
    EXPECT_EQ(callFn("PCOL").asInt64(), 0);
    callFn("SETPRC", {num(5), num(3)});
    EXPECT_EQ(callFn("PROW").asInt64(), 5);
    out().printerTo("", false);
    // SETPRC changed the counters without sending anything, so nothing follows the form feed of
    // __EJECT.
    EXPECT_EQ(rttest::readFile(name, true), "\r\nab\f");
    EXPECT_EQ(printed, "");
}

TEST_F(OutputTest, PrinterDeviceNamesGoToThePrinterSink) {
    set().console = false;
    set().printer = true;
    out().printerTo("LPT1", false);
    callFn("QQOUT", {text("raw")});
    EXPECT_EQ(printed, "raw");
    // A device name is not treated as a file name, neither with the printer extension nor without
    // it.
    EXPECT_FALSE(std::filesystem::exists("LPT1.prn"));
    EXPECT_FALSE(std::filesystem::exists("LPT1"));
}

TEST_F(OutputTest, DevPosAndDevOutOnThePrinter) {
    struct Case {
        int fromRow, fromCol;
        int64_t row, col;
        std::string bytes;
    };
    // Moving down sends one line break per row and then blanks from column 0. Moving right sends
    // just the difference, 4 to 6 being two blanks. Moving left on the same row needs a carriage
    // return first, so 4 to 2 gives "\r" and two blanks.
    const std::vector<Case> cases = {
        {0, 0, 2, 3, "\r\n\r\n   "},
        {1, 4, 1, 6, "  "},
        {1, 4, 1, 2, "\r  "},
        {3, 0, 1, 0, "\f\r\n"},   // a row above starts a new page
    };
    set().device = "PRINTER";
    for (const Case& c : cases) {
        printed.clear();
        // The start is set directly, so a case does not depend on where the previous one ended.
        out().prow = c.fromRow;
        out().pcol = c.fromCol;
        callFn("DEVPOS", {num(c.row), num(c.col)});
        EXPECT_EQ(printed, c.bytes) << c.row << "," << c.col;
        EXPECT_EQ(out().prow, c.row);
        EXPECT_EQ(out().pcol, c.col);
    }
    callFn("DEVOUT", {text("v")});
    // The string still holds the positioning bytes of the last case, so just its final character
    // is compared.
    EXPECT_EQ(printed.back(), 'v');
    EXPECT_EQ(screen, "");
}

TEST_F(OutputTest, DevPosAndDevOutOnTheScreen) {
    set().console = false;   // DEVOUT writes to the screen whatever SET CONSOLE says
    callFn("DEVPOS", {num(4), num(9)});
    EXPECT_EQ(out().row, 4);
    EXPECT_EQ(out().col, 9);
    callFn("DEVOUT", {num(7), text("W/N")});
    // DEVPOS sent no bytes, it only recorded the position. The number fills ten characters, which
    // takes the column from 9 to 19, and the colour argument adds nothing to the text.
    EXPECT_EQ(screen, "         7");
    EXPECT_EQ(out().col, 19);
}

TEST_F(OutputTest, ToneGoesToItsHook) {
    std::vector<double> heard;
    callFn("TONE", {num(440), num(2)});   // silent without a hook
    out().toneSink = [&](double freq, double dur) { heard = {freq, dur}; };
    callFn("TONE", {num(440), num(2)});
    EXPECT_EQ(heard, (std::vector<double>{440, 2}));
}

TEST_F(OutputTest, WrongTypesRaiseArgumentErrors) {
    struct Row {
        const char* fn;
        std::vector<Value> args;
    };
    const std::vector<Row> rows = {
        {"DEVPOS", {text("1"), num(1)}},
        {"DEVPOS", {num(1)}},
        {"DEVOUT", {text("x"), num(7)}},
        {"SETPRC", {num(1), logical(true)}},
        {"TONE", {text("440")}},
    };
    for (const Row& r : rows) {
        ErrorCapture cap(text("sub"));
        // The value given to the capture becomes the result of the failed call, which proves that
        // the function took the substitute.
        EXPECT_EQ(runtime().call(r.fn, std::span<const Value>(r.args)).str(), "sub") << r.fn;
        expectArgError(cap, r.fn);
    }
    // DEVOUT with a good value but a wrong colour must fail before it writes anything.
    EXPECT_EQ(screen, "");
}

}  // namespace
