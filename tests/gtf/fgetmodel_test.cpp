// The formatted-text editor's model over a fixed-width device: loading and saving, wrap, typing,
// deleting, the selection as a GTF block, undo and redo, find across soft line ends, overflow.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "source/gtf/fgetmodel.h"

namespace {

using gtf::Editor;
using gtf::Outcome;
using gtf::Pos;

// Every character 10 pixels wide (bold 12), fonts as tall as their entry says; italic fonts
// overhang by 2. Counts the fonts made and released.
class FixedDevice : public gtf::Device {
public:
    // Looking a font up with [] adds a default entry for an id the map lacks, so measuring with a
    // released font would leave an entry behind and upset a later check that the map is empty.
    int extent(gtf::FontId f, std::string_view t) override { return static_cast<int>(t.size()) * (fonts[f].bold ? 12 : 10); }
    // The height is kept as text in the entry and may carry a minus sign, hence the conversion and
    // the absolute value.
    int height(gtf::FontId f) override { return std::abs(static_cast<int>(gtf::numberOf(fonts[f].height))); }
    int ascent(gtf::FontId f) override { return height(f) * 3 / 4; }
    int overhang(gtf::FontId f) override { return fonts[f].italic ? 2 : 0; }
    // Ids count up from 1 and are not reused, so the last id handed out is also the number of
    // fonts made, which can be compared with the releases.
    gtf::FontId makeFont(const gtf::FontEntry& e) override {
        fonts[++made] = e;
        return made;
    }
    void releaseFont(gtf::FontId f) override {
        ++released;
        EXPECT_EQ(fonts.erase(f), 1u) << "font released twice";
    }
    // Holds the live fonts only: making one adds its entry and releasing it takes the entry out,
    // so a second release of the same id finds nothing to erase and fails the test.
    std::map<gtf::FontId, gtf::FontEntry> fonts;
    gtf::FontId made = 0;
    int released = 0;
};

gtf::FontEntry font(const char* face, int height, bool bold = false, bool italic = false) {
    gtf::FontEntry e;
    e.face = face;
    e.height = std::to_string(height);
    e.bold = bold;
    e.italic = italic;
    return e;
}

// An editor 100 pixels wide (ten characters) and 64 high (four lines of 16).
struct Fixture {
    // Must stay declared before the editor: members are destroyed in reverse order, and the editor
    // still releases its fonts through the device while it is being destroyed.
    FixedDevice device;
    Editor ed{device};
    // The size and the default font are set before the load, since wrapping depends on both. With
    // an empty text nothing is loaded and the editor stays as the reset left it.
    explicit Fixture(const std::string& text = "", int width = 100, int height = 64) {
        ed.setSize(width, height);
        ed.reset(font("Arial", 16), 0, 0);
        if (!text.empty()) ed.load(gtf::fromText(text, 0, font("Arial", 16), 0));
    }
    // Gives one string for each line on screen, with "|" marking a hard break. A line that was
    // merely wrapped has no mark, so "uno dos " followed by "tres" is one paragraph and "ab|"
    // followed by "cd" is two.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const gtf::Line& l : ed.lines()) out.push_back(l.text() + (l.hardBreak ? "|" : ""));
        return out;
    }
    void type(const std::string& t) {
        for (char c : t) ed.typeChar(c);
    }
};

using Lines = std::vector<std::string>;

// The text is put together from the same code helpers the format uses, with fonts numbered from 1
// in header order, so the saved text can be compared whole. The length counts a paragraph break as
// two characters: 7 + 2 + 6 = 15.
TEST(FormattedTextModel, ATextWithTwoFontsColoursAndACentredParagraphSavesAsItWasRead) {
    std::string g = gtf::headerText({font("Arial", 16), font("Courier", 20, true)});
    g += gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(0) + "uno " + gtf::fontCode(2) + gtf::colourCode(255) + "dos\r\n";
    g += gtf::alignCode(1) + gtf::fontCode(1) + gtf::colourCode(0) + "centro";
    g += gtf::kSection;
    Fixture f;
    ASSERT_TRUE(f.ed.load(g));
    EXPECT_EQ(f.lines(), (Lines{"uno dos|", "centro"}));
    EXPECT_EQ(f.ed.lines()[0].runs.size(), 2u);
    EXPECT_EQ(f.ed.lines()[1].align, 1);
    EXPECT_EQ(f.ed.save(), g);
    EXPECT_EQ(f.ed.length(), std::string("uno dos\r\ncentro").size());
}

TEST(FormattedTextModel, WrapBreaksAtBlanksAndALongWordAtTheLastFittingCharacter) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // Ten characters fit. "uno dos tres" needs 12, so the line ends after the blank behind "dos";
    // "tres cuatro" needs 11 and breaks likewise. The 25 letters have no blank and are cut into
    // 10, 10 and 5. A break at the end of the text leaves an empty last line.
    const Case cases[] = {
        {"uno dos tres cuatro", {"uno dos ", "tres ", "cuatro"}},
        {"abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"ab\r\ncd", {"ab|", "cd"}},
        {"ab\r\n", {"ab|", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f(c.text, 100, 1000);
        EXPECT_EQ(f.lines(), c.lines);
        EXPECT_EQ(f.ed.plainText(), c.text);
    }
}

TEST(FormattedTextModel, TwoRunsInTheSameItalicFontMeasureAsOne) {
    FixedDevice d;
    gtf::FontId it = d.makeFont(font("Times", 16, false, true));
    std::vector<gtf::Run> split{{"ab", it, 0}, {"cd", it, 255}}, whole{{"abcd", it, 0}};
    // The runs differ in colour but share a font. Split, the text comes out one overhang (2
    // pixels) narrower than whole, because this device's extent does not include the overhang.
    EXPECT_EQ(gtf::runsWidth(d, split), gtf::runsWidth(d, whole) - 2);
    // Two characters take 20 pixels and three take 30, so 24 holds two. With the last argument
    // true the nearer edge wins: the third character's middle is at 25, so 24 still gives 2 and 26
    // gives 3.
    EXPECT_EQ(gtf::runsFit(d, whole, 24), 2u);
    EXPECT_EQ(gtf::runsFit(d, whole, 24, true), 2u);
    EXPECT_EQ(gtf::runsFit(d, whole, 26, true), 3u);
}

TEST(FormattedTextModel, TypingReWrapsAndJoinsTheSoftLineBack) {
    Fixture f("uno dos tres", 100, 1000);
    EXPECT_EQ(f.lines(), (Lines{"uno dos ", "tres"}));
    f.ed.moveTo({0, 3});
    f.ed.backSpace();
    f.ed.backSpace();
    f.ed.backSpace();
    // With "uno" gone the paragraph has nine characters and fits on one line, so the soft line is
    // taken back. Seven more letters make 16 and it wraps again after the first blank, with the
    // caret still behind the last letter typed.
    EXPECT_EQ(f.lines(), (Lines{" dos tres"}));
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 0}));
    f.type("abcdefg");
    EXPECT_EQ(f.lines(), (Lines{"abcdefg ", "dos tres"}));
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 7}));
}

TEST(FormattedTextModel, EnterSplitsAndBackspaceAtColumnZeroJoins) {
    Fixture f("abcd", 100, 1000);
    f.ed.moveTo({0, 2});
    f.ed.newLine();
    EXPECT_EQ(f.lines(), (Lines{"ab|", "cd"}));
    EXPECT_EQ(f.ed.state().caret, (Pos{1, 0}));
    f.ed.backSpace();
    EXPECT_EQ(f.lines(), (Lines{"abcd"}));
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 2}));
    f.ed.moveTo({0, 4});
    f.ed.newLine();
    f.type("x");
    EXPECT_EQ(f.ed.plainText(), "abcd\r\nx");
    // Delete at the end of a paragraph joins the next one.
    f.ed.moveTo({0, 4});
    f.ed.del();
    EXPECT_EQ(f.ed.plainText(), "abcdx");
}

TEST(FormattedTextModel, TypingIntoASelectionReplacesItAndUndoThenRedo) {
    Fixture f("hola mundo!", 200, 1000);
    f.ed.moveTo({0, 5});
    f.ed.anchorHere();
    f.ed.moveTo({0, 10});
    f.ed.extendToCaret();
    f.type("gente");
    EXPECT_EQ(f.ed.plainText(), "hola gente!");
    // One undo takes back the five typed letters together with the deletion of "mundo", and the
    // selection returns too. The second undo swaps back to the later text, so it serves as the
    // redo.
    f.ed.undo();
    EXPECT_EQ(f.ed.plainText(), "hola mundo!");
    EXPECT_TRUE(f.ed.hasSelection());
    f.ed.undo();
    EXPECT_EQ(f.ed.plainText(), "hola gente!");
    // In overwrite mode too, the character typed over a selection takes its place only.
    f.ed.insert = false;
    f.ed.moveTo({0, 5});
    f.ed.anchorHere();
    f.ed.moveTo({0, 10});
    f.ed.extendToCaret();
    f.type("X");
    EXPECT_EQ(f.ed.plainText(), "hola X!");
}

TEST(FormattedTextModel, ABlockCopiedKeepsItsFontsAndPastesIntoAnotherEditor) {
    std::string g = gtf::headerText({font("Arial", 16), font("Courier", 20, true)});
    g += gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(0) + "uno " + gtf::fontCode(2) + gtf::colourCode(255) + "dos\r\n";
    g += gtf::alignCode(1) + gtf::fontCode(1) + gtf::colourCode(0) + "tres";
    g += gtf::kSection;
    Fixture a;
    a.ed.load(g);
    a.ed.moveTo({0, 4});
    a.ed.anchorHere();
    a.ed.moveTo({1, 2});
    a.ed.extendToCaret();
    std::string block = a.ed.getBlock();
    // The block has a font table of its own, numbered by first use inside the selection: Courier,
    // number 2 in the source, becomes 1 here and Arial becomes 2.
    std::string expect = gtf::headerText({font("Courier", 20, true), font("Arial", 16)});
    expect += gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(255) + "dos\r\n" + gtf::alignCode(1) + gtf::fontCode(2) +
              gtf::colourCode(0) + "tr" + gtf::kSection;
    EXPECT_EQ(block, expect);

    Fixture b("AB", 200, 1000);
    b.ed.moveTo({0, 1});
    EXPECT_EQ(b.ed.paste(block), Outcome::Done);
    EXPECT_EQ(b.lines(), (Lines{"Ados|", "trB"}));
    EXPECT_EQ(b.ed.state().caret, (Pos{1, 2}));
    // Selecting just the pasted part gives the identical block although this editor's font table
    // differs, because the numbers are made anew for each block.
    b.ed.moveTo({0, 1});
    b.ed.anchorHere();
    b.ed.moveTo({1, 2});
    b.ed.extendToCaret();
    EXPECT_EQ(b.ed.getBlock(), block);
}

TEST(FormattedTextModel, PastingTwoPlainLinesSplitsTheLineInTheCurrentFormat) {
    Fixture f("abcd", 200, 1000);
    f.ed.moveTo({0, 2});
    f.ed.paste(gtf::fromText("X\r\nY", 0, font("Arial", 16), 0));
    // The first pasted line joins what stood before the caret and the last one takes the rest of
    // the split line. "Y" and "cd" have the same font and colour, so they end up in a single run.
    EXPECT_EQ(f.lines(), (Lines{"abX|", "Ycd"}));
    EXPECT_EQ(f.ed.lines()[1].runs.size(), 1u);
}

TEST(FormattedTextModel, FindMatchesAcrossASoftLineEnd) {
    Fixture f("uno dos tres", 100, 1000);
    ASSERT_EQ(f.lines(), (Lines{"uno dos ", "tres"}));
    EXPECT_TRUE(f.ed.find("dos tr", false));
    // The caret goes to the start of the match and the anchor to its end, here on the next line.
    // The last check shows that upper and lower case are told apart.
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 4}));
    EXPECT_EQ(f.ed.state().anchor, (Pos{1, 2}));
    EXPECT_FALSE(f.ed.find("dos tr", true));
    EXPECT_FALSE(f.ed.find("Dos", false));
}

TEST(FormattedTextModel, WithoutAVerticalBarAnOverflowIsRefusedAndTheTextKept) {
    Fixture f("", 100, 32);   // two lines of 16
    f.ed.vscroll = false;
    f.type("uno dos tres");
    EXPECT_EQ(f.lines(), (Lines{"uno dos ", "tres"}));
    // A third line of 16 would not fit in 32 pixels. The string tried next would wrap into four
    // lines and is refused whole: none of its characters stay, not even those that would have
    // fitted.
    EXPECT_EQ(f.ed.newLine(), Outcome::Refused);
    EXPECT_EQ(f.ed.plainText(), "uno dos tres");
    EXPECT_EQ(f.ed.typeString(" cuatro cinco"), Outcome::Refused);
    EXPECT_EQ(f.ed.plainText(), "uno dos tres");
}

TEST(FormattedTextModel, MovesAcrossLinesAndWords) {
    Fixture f("uno dos tres\r\nfin", 100, 1000);
    ASSERT_EQ(f.lines(), (Lines{"uno dos ", "tres|", "fin"}));
    f.ed.moveTo({1, 0});
    f.ed.prevChar();   // before the blank the line was wrapped at
    // Column 8 of the first line and column 0 of the second are the same place in the text, so one
    // step back must cross the blank and land on column 7, or the caret would seem to stand still.
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 7}));
    f.ed.nextChar();
    EXPECT_EQ(f.ed.state().caret, (Pos{1, 0}));
    f.ed.moveTo({1, 2});
    f.ed.prevWord();
    EXPECT_EQ(f.ed.state().caret, (Pos{1, 0}));
    f.ed.prevWord();
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 4}));
    f.ed.nextWord();
    EXPECT_EQ(f.ed.state().caret, (Pos{1, 0}));
    f.ed.prevLine();
    EXPECT_EQ(f.ed.state().caret, (Pos{0, 0}));
    // The caret is already at the start, so there is nowhere to move and the answer is false; the
    // move to the end does change it and answers true.
    EXPECT_FALSE(f.ed.top());
    EXPECT_TRUE(f.ed.bottom());
    EXPECT_EQ(f.ed.state().caret, (Pos{2, 3}));
}

TEST(FormattedTextModel, FormatsSplitRunsAndEqualFontsAreShared) {
    Fixture f("abcdef", 200, 1000);
    f.ed.moveTo({0, 2});
    f.ed.anchorHere();
    f.ed.moveTo({0, 4});
    f.ed.extendToCaret();
    size_t fonts = f.ed.fonts().size();
    f.ed.setFormat(font("Arial", 16), 255);   // equal to the table's font: shared, not made
    EXPECT_EQ(f.ed.fonts().size(), fonts);
    ASSERT_EQ(f.ed.lines()[0].runs.size(), 3u);
    EXPECT_EQ(f.ed.lines()[0].runs[1].text, "cd");
    EXPECT_EQ(f.ed.lines()[0].runs[1].colour, 255);
    f.ed.setAlign(2);
    EXPECT_EQ(f.ed.lines()[0].align, 2);
}

TEST(FormattedTextModel, EveryFontMadeIsReleasedOnceUndoSnapshotsIncluded) {
    FixedDevice d;
    {
        // The inner scope destroys the editor, and with it the fonts its text and undo snapshot
        // hold, before the device's counts are compared.
        Editor ed(d);
        ed.setSize(100, 1000);
        ed.reset(font("Arial", 16), 0, 0);
        ed.typeString("abc");
        ed.selectAll();
        ed.setFormat(font("Courier", 20, true), std::nullopt);
        ed.undo();
        ed.undo();
        ed.load(gtf::fromText("x", 0, font("Times", 12), 0));
    }
    EXPECT_EQ(d.released, d.made);
    EXPECT_TRUE(d.fonts.empty());
}

TEST(FormattedTextModel, ACloneCopiesTheTextIntoItsOwnFonts) {
    Fixture a("uno dos tres", 100, 1000);
    a.ed.moveTo({1, 2});
    FixedDevice other;
    Editor b(other);
    b.setSize(100, 1000);
    b.reset(font("Courier", 20), 0, 0);
    b.copyFrom(a.ed);
    EXPECT_EQ(b.plainText(), a.ed.plainText());
    EXPECT_EQ(b.state().caret, (Pos{1, 2}));
    // A font id means something only to the device that made it, so the clone's runs have to name
    // fonts living in its own device.
    for (const gtf::Line& l : b.lines())
        for (const gtf::Run& r : l.runs) EXPECT_TRUE(other.fonts.count(r.font));
}

TEST(FormattedTextModel, DamagedTextsLoadWithoutReadingOutOfBounds) {
    // The literals are cut after each hex escape because an escape swallows the hex digits that
    // follow: "\x05" and "1" written together would be read as one character, 0x51.
    const std::string texts[] = {
        "GTF\x05",
        "GTF\x05" "1\x07\x07\x0f" "9\x05" "ab",          // a font beyond the table, no final 7
        "GTF\x05" "1\x07\x07\x10" "x",                   // a code without its 5
        "GTF\x05" "1\x07" "Arial\x05" "1",               // an entry cut short
    };
    for (const std::string& t : texts) {
        Fixture f;
        EXPECT_TRUE(f.ed.load(t));
        EXPECT_FALSE(f.ed.lines().empty());
        f.ed.save();
    }
    Fixture f;
    EXPECT_FALSE(f.ed.load("plain"));
}

TEST(FormattedTextModel, EnterAtTheEndOfAWrappedLineStartsAnEmptyParagraph) {
    Fixture f("uno dos tres", 100, 1000);
    ASSERT_EQ(f.lines(), (Lines{"uno dos ", "tres"}));
    f.ed.moveTo({0, 8});
    f.ed.newLine();
    // Enter here does not just harden the soft end, which would put "tres" directly below: it also
    // opens an empty paragraph, where the caret waits for the "x".
    EXPECT_EQ(f.lines(), (Lines{"uno dos |", "|", "tres"}));
    f.type("x");
    EXPECT_EQ(f.lines(), (Lines{"uno dos |", "x|", "tres"}));
    // At the text's end the new last line has no break: saved and read again, the same lines.
    f.ed.moveTo({2, 4});
    f.ed.newLine();
    EXPECT_EQ(f.lines(), (Lines{"uno dos |", "x|", "tres|", ""}));
    std::string saved = f.ed.save();
    Fixture g;
    g.ed.load(saved);
    EXPECT_EQ(g.lines(), f.lines());
}

TEST(FormattedTextModel, ALineKeepsItsIdentityThroughEditsAndLosesItWhenJoinedAway) {
    Fixture f("uno dos tres\r\nfin", 100, 1000);
    ASSERT_EQ(f.lines(), (Lines{"uno dos ", "tres|", "fin"}));
    uint64_t first = f.ed.lineId(0), second = f.ed.lineId(1), last = f.ed.lineId(2);
    EXPECT_EQ(f.ed.lineId(0), first);
    EXPECT_NE(first, second);
    f.ed.moveTo({0, 0});
    f.type("a");
    // The 99 stands for an identity that was not found: it is no index in this text, so a lost
    // line fails the comparison.
    EXPECT_EQ(f.ed.lineOf(first).value_or(99), 0u);
    EXPECT_EQ(f.ed.lineOf(last, 0).value_or(99), 2u);   // a wrong hint is looked past
    f.ed.moveTo({2, 0});
    f.ed.backSpace();                      // "fin" joins the paragraph above
    EXPECT_FALSE(f.ed.lineOf(last).has_value());
    EXPECT_GT(f.ed.lineId(f.ed.lines().size() - 1), last);   // identities are never given twice
    f.ed.undo();
    EXPECT_EQ(f.ed.lineOf(last).value_or(99), 2u);   // the snapshot's lines are the same lines
}

TEST(FormattedTextModel, LinesAddedAndRemovedKeepTheCaretOnItsCharacter) {
    Fixture f("uno\r\ndos\r\ntres", 200, 1000);
    f.ed.moveTo({1, 2});
    gtf::Line extra;
    extra.runs = {gtf::Run{"nueva", f.ed.state().font, 255}};
    extra.hardBreak = true;
    f.ed.insertLine(1, extra);
    EXPECT_EQ(f.lines(), (Lines{"uno|", "nueva|", "dos|", "tres"}));
    // The new line went in above the caret's line, so the row moves from 1 to 2 while the column
    // stays; removing a line above moves it back in the same way.
    EXPECT_EQ(f.ed.state().caret, (Pos{2, 2}));
    // An index beyond the end appends.
    f.ed.insertLine(SIZE_MAX, extra);
    EXPECT_EQ(f.lines().back(), "nueva|");
    f.ed.removeLine(0);
    EXPECT_EQ(f.ed.state().caret, (Pos{1, 2}));
    f.ed.removeLine(1);   // the caret's own line: it goes to the start of the one taking its place
    EXPECT_EQ(f.ed.state().caret, (Pos{1, 0}));
    Fixture one("solo", 200, 1000);
    one.ed.removeLine(0);
    // Removing the only line leaves an empty one in its place, so there is still a line for the
    // caret to stand on.
    EXPECT_EQ(one.lines(), (Lines{""}));
}

TEST(FormattedTextModel, OneLinesRunsAreEditedInPlaceAndReadAsABody) {
    Fixture f("abcdef", 200, 1000);
    gtf::FontId arial = f.ed.state().font;
    f.ed.putText(0, 3, "XY");
    EXPECT_EQ(f.lines(), (Lines{"abcXYdef"}));
    // With the last argument true the text is written over what is there, "z" for "a", instead of
    // being inserted.
    f.ed.putText(0, 0, "z", true);
    EXPECT_EQ(f.lines(), (Lines{"zbcXYdef"}));
    // The end column is not included: 3 to 5 takes out "XY" and leaves "def". The ranges of the
    // two calls below work the same way.
    f.ed.eraseText(0, 3, 5);
    EXPECT_EQ(f.lines(), (Lines{"zbcdef"}));
    f.ed.formatRange(0, 1, 3, std::nullopt, 255);
    ASSERT_EQ(f.ed.lines()[0].runs.size(), 3u);
    // A body has no header, so its font numbers refer to the editor's own table and make sense
    // only there.
    EXPECT_EQ(f.ed.bodyOf(0, 1, 3), gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(255) + "bc");
    // A body in the editor's numbering goes back in with its formats; a new font is added.
    std::string body = gtf::fontCode(1) + gtf::colourCode(65280) + "V" + "\r\n";
    f.ed.putBody(0, SIZE_MAX, body);
    // The column beyond the end means the end of the line, and the line break in the body gives
    // the line its hard break.
    EXPECT_EQ(f.lines(), (Lines{"zbcdefV|"}));
    EXPECT_EQ(f.ed.lines()[0].runs.back().colour, 65280);
    EXPECT_EQ(f.ed.lines()[0].runs.back().font, arial);
    f.ed.putBody(0, 0, gtf::fontCode(9) + "w");   // beyond the table: the default entry
    EXPECT_EQ(f.ed.lines()[0].text(), "wzbcdefV");
    EXPECT_EQ(f.ed.bodyOf(0).substr(f.ed.bodyOf(0).size() - 2), "\r\n");
}

}  // namespace
