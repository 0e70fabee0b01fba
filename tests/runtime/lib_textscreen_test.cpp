// The character screen: cells and attributes of @ ... SAY (DEVOUT, DISPOUT), boxes, SCROLL,
// SAVESCREEN/RESTSCREEN, and the READ machinery driven by keys fed to the keyboard queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/classes.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "tests/runtime/lib_io_helpers.h"

using namespace rt;
using namespace libio_test;

namespace {

// A variable and the block that reads and assigns it.
struct ScreenVar {
    Ref<Cell> cell;
    Value block;
    explicit ScreenVar(Value v) : cell(make<Cell>(std::move(v))) {
        // The block holds its own reference to the cell and not a pointer to this struct, so it
        // keeps working wherever the ScreenVar goes, and both see the same value.
        Ref<Cell> c = cell;
        block = nativeBlock([c](Frame& f) {
            // Arguments count from 1. Called with one the block assigns first, and in both cases
            // it returns the value now held.
            if (f.count() > 0) c->value = f.arg(1);
            return c->value;
        });
    }
    std::string text() const { return cell->value.str(); }
};

TextScreen& screen() { return textScreen(); }

class TextScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = runtime().settings;
        // Output sent to the sink is dropped while a test runs; the tests look at the screen's
        // cells instead.
        consoleOutput().screenSink = [](std::string_view) {};
        screen().clear();
        // The menu prompts are a list apart from the cells, so they are emptied separately.
        screen().prompts.clear();
        keyboard().clear();
        // Without a source, keys come only from the queue. Once that is empty no key can come, and
        // a READ then ends as if by Esc.
        keyboard().inputSource = nullptr;
        // Makes sure that what LASTKEY answers was set by the test itself.
        keyboard().setLastKey(0);
    }
    void TearDown() override {
        runtime().settings = saved_;
        consoleOutput().screenSink = nullptr;
        keyboard().clear();
    }
    // Keys have to be queued before the call that reads them, in the order in which they are to be
    // typed.
    static void feed(std::initializer_list<int> keys) {
        for (int k : keys) keyboard().push(k);
    }

private:
    Settings saved_;
};

// Row `row` from `col` on, `n` characters.
std::string cells(int row, int col, int n) { return screen().rowText(row, col, n); }

TEST_F(TextScreenTest, TheOneScreenIsTheRunTimesOwn) {
    EXPECT_EQ(&textScreen(), &textScreen());
    textScreen().write(3, 4, "ab", 0x1E);
    EXPECT_EQ(textScreen().rowText(3, 4, 2), "ab");
    // Column 5 is the second of the two characters written, so the attribute has to reach beyond
    // the first cell.
    EXPECT_EQ(textScreen().attrAt(3, 5), 0x1E);
}

TEST_F(TextScreenTest, SayWritesCharactersInCodePage850AndTheColourInForce) {
    callFn("SETCOLOR", {text("W+/B")});
    callFn("DEVPOS", {num(2), num(5)});
    callFn("DEVOUT", {text(rt::uiText<u8"Año">)});    // the program's text, code page 1252
    EXPECT_EQ(cells(2, 5, 3), rt::oemText<u8"Año">);   // the screen's, code page 850
    // An attribute is the background times 16 plus the foreground: blue is 1 and bright white 15,
    // which makes 0x1F.
    EXPECT_EQ(screen().attrAt(2, 5), 0x1F);
    // The cell right after the text keeps its old attribute, so the colour covers only what was
    // written.
    EXPECT_EQ(screen().attrAt(2, 8), TextScreen::kPlainAttr);
    // The cursor stands after the text, 5 + 3 = 8, and the next DEVOUT starts from there.
    EXPECT_EQ(consoleOutput().col, 8);

    callFn("DEVOUT", {num(7), text("GR+/R")});   // numbers in their width, the colour given
    EXPECT_EQ(cells(2, 8, 10), "         7");
    EXPECT_EQ(screen().attrAt(2, 17), 0x4E);
    callFn("SETPOS", {num(24), num(78)});
    // Only columns 78 and 79 are left on this row, so "z" is lost and does not wrap. The colour
    // may also be given in numbers: 0/7 is 0x70.
    callFn("DISPOUT", {text("xyz"), text("0/7")});   // cut at the right edge
    EXPECT_EQ(cells(24, 78, 2), "xy");
    EXPECT_EQ(screen().attrAt(24, 78), 0x70);

    struct Case {
        const char* colors;
        int pair;
        int attr;
    };
    // Pairs count from 0, and a pair that the colour string lacks gives 0x70. The star adds the
    // high bit, turning 0x70 into 0xF0. In "15/1,14/4" pair 1 is 14 + 4 * 16 = 0x4E.
    for (const Case& c : std::vector<Case>{{"W+/B", 0, 0x1F}, {"W+/B", 1, 0x70}, {"N/W*", 0, 0xF0},
                                           {"BG/RB", 0, 0x53}, {"15/1,14/4", 1, 0x4E}, {"", 4, 0x70}})
        EXPECT_EQ(colorAttribute(c.colors, c.pair), c.attr) << c.colors << " " << c.pair;
}

TEST_F(TextScreenTest, BoxesDrawTheirFramesAndFillOnlyWhenAsked) {
    callFn("DISPBOX", {num(1), num(1), num(3), num(4)});
    EXPECT_EQ(cells(1, 1, 4), "\xDA\xC4\xC4\xBF");
    EXPECT_EQ(cells(2, 1, 4), "\xB3  \xB3");
    EXPECT_EQ(cells(3, 1, 4), "\xC0\xC4\xC4\xD9");
    // The cursor is left one row and one column inside the top left corner.
    EXPECT_EQ(consoleOutput().row, 2);
    EXPECT_EQ(consoleOutput().col, 2);

    // Frame style 2 draws double lines. With only two rows the box is all border and has no
    // inside.
    callFn("DISPBOX", {num(5), num(0), num(6), num(2), num(2), text("R/W")});
    EXPECT_EQ(cells(5, 0, 3), "\xC9\xCD\xBB");
    EXPECT_EQ(cells(6, 0, 3), "\xC8\xCD\xBC");
    EXPECT_EQ(screen().attrAt(5, 0), 0x74);

    // A letter placed where the inside of the next box will be, so that the fill has something to
    // cover.
    callFn("DEVPOS", {num(11), num(11)});
    callFn("DEVOUT", {text("k")});
    // The first eight bytes go clockwise from the top left corner: corner, top, corner, right
    // side, corner, bottom, corner, left side.
    callFn("DISPBOX", {num(10), num(10), num(12), num(13), text("12345678.")});
    EXPECT_EQ(cells(10, 10, 4), "1223");
    EXPECT_EQ(cells(11, 10, 4), "8..4");   // the ninth byte filled the inside
    EXPECT_EQ(cells(12, 10, 4), "7665");
}

TEST_F(TextScreenTest, ScrollMovesTheRectangleAndClearsWhatItLeaves) {
    // Rows 0 to 3 become "axyz" to "dxyz", so the first letter tells which row a piece of text
    // came from.
    for (int r = 0; r < 4; ++r) {
        callFn("DEVPOS", {num(r), num(0)});
        callFn("DEVOUT", {text(std::string(1, static_cast<char>('a' + r)) + "xyz")});
    }
    callFn("SETCOLOR", {text("W/R")});
    callFn("SCROLL", {num(0), num(0), num(3), num(2), num(1)});   // one row up, columns 0-2
    // Column 3 lies outside the rectangle: its "z" stays on all the rows, and on row 3 it keeps
    // its attribute, while the cells left behind become blanks in the colour in force.
    EXPECT_EQ(cells(0, 0, 4), "bxyz");
    EXPECT_EQ(cells(2, 0, 4), "dxyz");
    EXPECT_EQ(cells(3, 0, 4), "   z");
    EXPECT_EQ(screen().attrAt(3, 0), 0x47);
    EXPECT_EQ(screen().attrAt(3, 3), TextScreen::kPlainAttr);
    // A negative count moves the text down. Only columns 1 and 2 take part, so "b" and "c" stay in
    // place while the "xy" of row 0 goes to row 1.
    callFn("SCROLL", {num(0), num(1), num(1), num(2), num(-1), num(0)});   // down
    EXPECT_EQ(cells(0, 0, 3), "b  ");
    EXPECT_EQ(cells(1, 0, 3), "cxy");
    callFn("SCROLL");   // the whole screen cleared
    EXPECT_EQ(cells(1, 0, 4), "    ");
}

TEST_F(TextScreenTest, RestScreenPutsBackExactlyWhatSaveScreenTook) {
    callFn("SETCOLOR", {text("GR+/B")});
    callFn("DEVPOS", {num(3), num(3)});
    callFn("DEVOUT", {text("hola")});
    Value saved = callFn("SAVESCREEN", {num(3), num(3), num(4), num(5)});
    // Two rows of three columns are six cells.
    ASSERT_EQ(saved.str().size(), 12u);   // two bytes a cell
    // A cell is its character followed by its attribute: "h", then yellow 14 on blue 16, which is
    // 0x1E.
    EXPECT_EQ(saved.str().substr(0, 2), std::string("h\x1E"));
    // The whole screen is kept, so the comparison below also notices a change outside the
    // rectangle and in the attributes.
    const std::string whole = screen().save(0, 0, 24, 79);
    callFn("DISPBOX", {num(3), num(3), num(4), num(5), text("XXXXXXXX*")});
    // Makes sure that the box really changed something; otherwise the equality after RESTSCREEN
    // would prove nothing.
    EXPECT_NE(screen().save(0, 0, 24, 79), whole);
    callFn("RESTSCREEN", {num(3), num(3), num(4), num(5), saved});
    EXPECT_EQ(screen().save(0, 0, 24, 79), whole);

    // This pair takes no rectangle and passes no value: the second call puts back what the first
    // one kept.
    callFn("__XSAVESCREEN");
    callFn("DISPBOX", {num(0), num(0), num(24), num(79), num(2)});
    callFn("__XRESTSCREEN");
    EXPECT_EQ(screen().save(0, 0, 24, 79), whole);
}

// VALID comes before WHEN in the parameters. The messages with a leading underscore assign the
// blocks, and nil leaves the get without that condition.
Value newGet(int row, int col, const ScreenVar& v, Value valid = Value(), Value when = Value()) {
    Value get = callFn("GETNEW", {num(row), num(col), v.block, text("v")});
    send(get, "_POSTBLOCK", {valid});
    send(get, "_PREBLOCK", {when});
    return get;
}

TEST_F(TextScreenTest, ReadOfTwoGetsWithARefusingValidUpAndEscape) {
    enum { kHome = 1, kUp = 5, kEnter = 13, kEsc = 27 };
    ScreenVar first(text("abc")), second(text("xyz"));
    // The block counts through a reference to this local, which holds because the block is used
    // only inside this test.
    int validCalls = 0;
    Value refuseZ = nativeBlock([&](Frame& f) {
        ++validCalls;
        EXPECT_TRUE(f.arg(1).obj() != nullptr);   // VALID is given the get
        // VARGET already answers the edited text, so the variable is assigned before VALID is
        // asked.
        return logical(send(f.arg(1), "VARGET").str()[0] != 'Z');
    });
    Value list = Value::array({newGet(4, 10, first, refuseZ), newGet(5, 10, second)});
    EXPECT_EQ(cells(4, 10, 3), "   ");   // not yet: the READ shows them
    // "Z" overwrites the "a" and Enter is refused, so the first get keeps the focus. Home goes
    // back to its start, "Q" replaces the "Z" and Enter moves on. "W" edits the second get, Up
    // stores it and returns to the first, and Esc ends the READ there.
    feed({'Z', kEnter, kHome, 'Q', kEnter, 'W', kUp, kEsc});
    // The answer is true because values were changed, although the last key was Esc.
    EXPECT_TRUE(callFn("READMODAL", {list}).asLogical());
    EXPECT_EQ(first.text(), "Qbc");
    EXPECT_EQ(second.text(), "Wyz");
    EXPECT_EQ(validCalls, 2);   // "Zbc" refused, "Qbc" taken; Esc asks nothing
    EXPECT_EQ(callFn("LASTKEY").asInt64(), kEsc);
    EXPECT_EQ(cells(4, 10, 3), "Qbc");
    EXPECT_EQ(cells(5, 10, 3), "Wyz");
    EXPECT_EQ(screen().attrAt(4, 10), 0x70);   // unselected pair of the default colours
}

TEST_F(TextScreenTest, ReadEndsAsEscapeWhenNoKeyCanComeAndSkipsGetsWhoseWhenRefuses) {
    ScreenVar first(text("ab")), second(text("cd"));
    Value never = nativeBlock([](Frame&) { return logical(false); });
    Value list = Value::array({newGet(1, 1, first, Value(), never), newGet(2, 1, second)});
    EXPECT_FALSE(callFn("READMODAL", {list}).asLogical());   // nothing typed: ends as Esc
    EXPECT_EQ(callFn("LASTKEY").asInt64(), 27);

    // The same list is read again. The first get is still skipped, so "K" goes into the second,
    // and Enter on the last get ends the READ.
    feed({'K', 13});
    EXPECT_TRUE(callFn("READMODAL", {list}).asLogical());
    EXPECT_EQ(first.text(), "ab");
    EXPECT_EQ(second.text(), "Kd");
    EXPECT_EQ(callFn("LASTKEY").asInt64(), 13);
    EXPECT_FALSE(callFn("READMODAL", {Value::array({})}).asLogical());
}

TEST_F(TextScreenTest, EscapeUndoesTheGetBeingEditedAndReadKillEndsTheRead) {
    ScreenVar v(text("abc"));
    // The typed "XY" never reaches the variable, and with nothing stored the READ answers false.
    feed({'X', 'Y', 27});
    EXPECT_FALSE(callFn("READMODAL", {Value::array({newGet(1, 1, v)})}).asLogical());
    EXPECT_EQ(v.text(), "abc");

    Value kill = nativeBlock([](Frame&) {
        // READKILL only asks for the end. The block then returns true, so the value being checked
        // is still accepted and "Mbc" stays.
        callFn("READKILL", {logical(true)});
        return logical(true);
    });
    ScreenVar other(text("q"));
    feed({'M', 13, 'N', 13});
    Value list = Value::array({newGet(1, 1, v, kill), newGet(2, 1, other)});
    EXPECT_TRUE(callFn("READMODAL", {list}).asLogical());
    EXPECT_EQ(v.text(), "Mbc");
    EXPECT_EQ(other.text(), "q");   // the READ ended before the second get
}

TEST_F(TextScreenTest, RangeCheckRefusesOutsideItsBounds) {
    ScreenVar n(num(5));
    Value get = newGet(1, 1, n);
    send(get, "SETFOCUS");
    // The variable holds 5, outside 1 to 3, yet the check passes because the get has not been
    // edited.
    EXPECT_TRUE(callFn("RANGECHECK", {get, Value(), num(1), num(3)}).asLogical());   // unchanged
    send(get, "OVERSTRIKE", {text("9")});   // marks the get changed
    send(get, "VARPUT", {num(9)});
    EXPECT_FALSE(callFn("RANGECHECK", {get, Value(), num(1), num(3)}).asLogical());
    // The message stands flush right in the top row: 12 characters from column 68 reach column 79.
    EXPECT_EQ(cells(0, 68, 12), "Rango: 1 - 3");
    EXPECT_TRUE(callFn("RANGECHECK", {get, Value(), num(1), num(99)}).asLogical());
}

TEST_F(TextScreenTest, MenuToMovesTheBarAndAnswersTheChoice) {
    enum { kDown = 24, kEnter = 13, kEsc = 27 };
    ScreenVar choice(num(1));
    // The prompts are set up again before each menu, because __MENUTO empties the list when it is
    // done.
    auto prompts = [] {
        callFn("__ATPROMPT", {num(3), num(5), text("Altas")});
        callFn("__ATPROMPT", {num(4), num(5), text("Bajas")});
        callFn("__ATPROMPT", {num(5), num(5), text("Consultas")});
    };
    prompts();
    EXPECT_EQ(cells(4, 5, 5), "Bajas");
    // The bar starts on the variable's value, 1, so three steps down go to 2, to 3 and again to 3.
    feed({kDown, kDown, kDown, kEnter});   // no wrap: stays on the last
    EXPECT_EQ(callFn("__MENUTO", {choice.block, text("v")}).asInt64(), 3);
    // The choice is returned and also stored in the variable through its block.
    EXPECT_EQ(choice.cell->value.asInt64(), 3);
    prompts();
    // A letter picks the prompt that begins with it, whatever its case, and needs no Enter.
    feed({'b'});
    EXPECT_EQ(callFn("__MENUTO", {choice.block, text("v")}).asInt64(), 2);
    prompts();
    feed({kEsc});
    EXPECT_EQ(callFn("__MENUTO", {choice.block, text("v")}).asInt64(), 0);
    EXPECT_TRUE(screen().prompts.empty());
}

TEST_F(TextScreenTest, AcceptAndInputReadALine) {
    keyboard().pushText("12+3\r");
    // __INPUT evaluates what was typed as an expression, so "12+3" comes back as the number 15.
    EXPECT_EQ(callFn("__INPUT", {text("? ")}).asInt64(), 15);
    keyboard().pushText("hoja\x08z\r");
    // The backspace \x08 removes the "a", and "z" takes its place. __ACCEPT returns the text as
    // typed.
    EXPECT_EQ(callFn("__ACCEPT").str(), "hojz");
    EXPECT_TRUE(callFn("__INPUT").isNil());   // nothing typed
}

}  // namespace
