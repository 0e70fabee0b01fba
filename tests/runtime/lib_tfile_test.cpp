// TFile and TTxtFile: byte access, counting and searching across block borders, rewrites that
// keep the original when they fail, and the line and key=value views of a text file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/classes.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/filesplice.h"
#include "tests/runtime/lib_files_support.h"

namespace {

using namespace libfilestest;
using rt::Value;

// The file name becomes the first argument of New and the values of more follow it in order, so
// make("TFILE", "nuevo.bin", {num(2)}) sends New with two arguments.
Value make(const char* cls, const std::string& name, std::initializer_list<Value> more = {}) {
    std::vector<Value> args{text(name)};
    args.insert(args.end(), more);
    return rt::send(rt::runtime().call(cls), "New", std::span<const Value>(args.data(), args.size()));
}

Value ask(const Value& o, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(o, msg, args); }
int64_t askInt(const Value& o, const char* msg, std::initializer_list<Value> args = {}) {
    return ask(o, msg, args).asInt64();
}

class FileObjectTest : public ::testing::Test {
protected:
    // The tests name their files relatively and one counts the entries of ".", so they rely on the
    // scratch folder being the current directory and empty at the start. Members are destroyed in
    // reverse order, so the folder goes before the saved state.
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder folder;
};

TEST_F(FileObjectTest, NewOfAMissingFileCreatesANormalEmptyFile) {
    Value f = make("TFILE", "nuevo.bin", {num(2)});   // the mode is no attribute (2 was hidden)
    ASSERT_TRUE(ask(f, "Open").asLogical());
    EXPECT_EQ(askInt(f, "nLen"), 0);
    EXPECT_TRUE(ask(f, "lEoF").asLogical());
    rt::fileio::Entry e;
    ASSERT_EQ(rt::fileio::statEntry("nuevo.bin", e), 0);
    EXPECT_EQ(e.attributes.find('H'), std::string::npos) << e.attributes;
    ask(f, "End");
    // End gives the file up, so Open, which answered true right after New, now answers false.
    EXPECT_FALSE(ask(f, "Open").asLogical());
}

// The seven bytes are 01 FF 7F 80 78 79 7A. Reads move the position on, so the expected values
// depend on the order of the calls.
TEST_F(FileObjectTest, ReadsAndWritesBytesWordsAndStrings) {
    writeBytes("b.bin", std::string("\x01\xFF\x7F\x80xyz", 7));
    Value f = make("TFILE", "b.bin");
    EXPECT_EQ(askInt(f, "nLen"), 7);
    EXPECT_TRUE(ask(f, "lBoF").asLogical());
    EXPECT_EQ(askInt(f, "nGetByte"), 1);
    // Words are stored low byte first: FF 7F reads as 0x7FFF, and the next pair, 80 and 'x'
    // (0x78), as 0x7880.
    EXPECT_EQ(askInt(f, "nGetWord"), 0x7FFF);
    EXPECT_EQ(askInt(f, "nGetWord"), 0x7880);
    // The position is 5 by now, so a request for ten bytes gives the two that remain. At the end
    // of the file nGetByte then answers -1.
    EXPECT_EQ(ask(f, "cGetStr", {num(10)}).str(), "yz");
    EXPECT_EQ(askInt(f, "nGetByte"), -1);
    EXPECT_TRUE(ask(f, "lEoF").asLogical());
    ask(f, "GoTo", {num(5)});
    EXPECT_EQ(askInt(f, "nGetWord"), 'y' | ('z' << 8));
    EXPECT_EQ(askInt(f, "nGetWord"), -1);   // fewer than two bytes left
    ask(f, "GoTop");
    // -2 is written as FE FF, and PutStr goes on from offset 2. Both overwrite in place, so the
    // length is still 7 and the position ends at 4.
    EXPECT_EQ(askInt(f, "PutWord", {num(-2)}), 2);
    EXPECT_EQ(askInt(f, "PutStr", {text("AB")}), 2);
    EXPECT_EQ(askInt(f, "nRecNo"), 4);
    // AppByte answers 8, which equals the length after it (7 + 1), while AppWord and AppStr answer
    // the two bytes they added. The length is then 7 + 1 + 2 + 2 = 12.
    EXPECT_EQ(askInt(f, "AppByte", {num(65)}), 8);
    EXPECT_EQ(askInt(f, "AppWord", {num(0x4443)}), 2);
    EXPECT_EQ(askInt(f, "AppStr", {text("EF")}), 2);
    EXPECT_EQ(askInt(f, "nLen"), 12);
    ask(f, "Close");
    // The literal is split after \xFF because a hexadecimal escape takes in the hexadecimal digits
    // that follow, here A and B. The word 0x4443 shows up as "CD", low byte first.
    EXPECT_EQ(readBytes("b.bin"), std::string("\xFE\xFF" "ABxyzACDEF", 12));
}

// Delimiters that straddle the block borders are counted once; overlapping matches are not.
TEST_F(FileObjectTest, CountsDelimitersAcrossBlockBorders) {
    struct Case {
        std::string content;
        int64_t block;
        std::string delim;
        int64_t expected;
    };
    // With 2047 bytes ahead of it, the CR is the last byte of the first 2048-byte block and the LF
    // the first of the second. The next case uses 2046, so one CR LF ends exactly at the border
    // and another starts there. Seven a's hold "aa" at 0, 2 and 4, hence 3 and not the 6 that
    // overlapping matches would give.
    std::string border(2047, 'x');
    const Case cases[] = {
        {border + "\r\n" + border + "\r\n", 2048, "\r\n", 2},
        {std::string(2046, 'x') + "\r\n\r\n" + border, 2048, "\r\n", 2},
        {"a\r\nb\r\nc\r\nd\r\ne", 3, "\r\n", 4},
        {"a\r\nb\r\nc\r\nd\r\ne", 2, "\r\n", 4},
        {"aaaaaaa", 3, "aa", 3},
        {"", 2048, "\r\n", 0},
        {"sin saltos", 2048, "\r\n", 0},
    };
    for (const Case& c : cases) {
        writeBytes("c.txt", c.content);
        Value f = make("TFILE", "c.txt");
        // The message with the leading underscore assigns the block size. Sizes of 2 and 3 bring
        // block borders inside or next to the delimiters of very short texts.
        ask(f, "_nBufferLen", {num(c.block)});
        // Count covers the whole file wherever the position is, and must put the position back. In
        // the empty file offset 3 lies past the end and is still read back as 3.
        ask(f, "GoTo", {num(3)});
        EXPECT_EQ(askInt(f, "Count", {text(c.delim)}), c.expected) << c.block << " " << c.content.size();
        EXPECT_EQ(askInt(f, "nRecNo"), 3);   // where it was
        ask(f, "End");
    }
}

TEST_F(FileObjectTest, SeeksForwardsAndBackwardsAcrossBlocksWithCase) {
    // "Clave" starts at 3000 and "clave" at 3000 + 5 + 3000 = 6005, so with 64-byte blocks a
    // search has to pass many blocks to reach either one.
    std::string content = std::string(3000, '.') + "Clave" + std::string(3000, '.') + "clave";
    writeBytes("s.txt", content);
    Value f = make("TFILE", "s.txt");
    ask(f, "_nBufferLen", {num(64)});
    EXPECT_TRUE(ask(f, "Seek", {text("Clave")}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 3000);
    // A hit leaves the position on the first byte of the match. One byte further on, just the
    // lower-case "clave" lies ahead, and the search with no third argument tells the cases apart,
    // so it misses.
    ask(f, "Skip", {num(1)});
    EXPECT_FALSE(ask(f, "Seek", {text("Clave")}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 3001);   // a miss stays put
    // The second argument gives the direction, 0 forwards and 1 backwards; a 1 as the third makes
    // the search ignore case.
    EXPECT_TRUE(ask(f, "Seek", {text("CLAVE"), num(0), num(1)}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 6005);
    ask(f, "GoBottom");
    // Going back from the end, the search passes "clave" at 6005 without taking it, because case
    // counts here too.
    EXPECT_TRUE(ask(f, "Seek", {text("Clave"), num(1)}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 3000);
    ask(f, "GoBottom");
    EXPECT_TRUE(ask(f, "Seek", {text("clave"), num(1), num(2)}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 6005);
}

TEST_F(FileObjectTest, InsertedBlanksDeletedAgainGiveTheFileBack) {
    std::string content;
    for (int i = 0; i < 900; ++i) content += std::to_string(i) + ",";
    writeBytes("r.txt", content);
    Value f = make("TFILE", "r.txt");
    ask(f, "GoTo", {num(2100)});
    ASSERT_TRUE(ask(f, "InsBytes", {num(3)}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 2100);
    EXPECT_EQ(askInt(f, "nLen"), static_cast<int64_t>(content.size()) + 3);
    EXPECT_EQ(askInt(f, "nMode"), 18);
    EXPECT_EQ(ask(f, "cGetStr", {num(3)}).str(), "   ");
    // Reading the three blanks moved the position to 2103. DelBytes removes from the current
    // position, so it has to go back to 2100 to take out just what was inserted.
    ask(f, "GoTo", {num(2100)});
    ASSERT_TRUE(ask(f, "DelBytes", {num(3)}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 2100);
    // A count of zero and a missing count are both answered with false; the final comparison shows
    // that they changed nothing.
    EXPECT_FALSE(ask(f, "DelBytes", {num(0)}).asLogical());
    EXPECT_FALSE(ask(f, "InsBytes").asLogical());
    ask(f, "GoBottom");
    ASSERT_TRUE(ask(f, "InsBytes", {num(2)}).asLogical());   // at the end: appended
    ask(f, "End");
    EXPECT_EQ(readBytes("r.txt"), content + "  ");
    EXPECT_FALSE(std::filesystem::exists("r.#$#"));
}

// The copy is made beside the file, named from the file's own name, whatever dots the folder
// has; nothing is left in the folder above.
TEST_F(FileObjectTest, RewritesBesideTheFileInAFolderWithADot) {
    // The copy's name keeps the folder or drive part and cuts the file's own name at its first
    // dot, so "a.b.c" gives "a.#$#". A name without a dot gets the ending added, and the dot in
    // "d.v2" is left alone.
    const struct {
        const char* path;
        const char* copy;
    } names[] = {
        {".\\DATOS\\x.txt", ".\\DATOS\\x.#$#"}, {"d.v2/a.b.c", "d.v2/a.#$#"}, {"plain", "plain.#$#"},
        {"C:x.txt", "C:x.#$#"},
    };
    for (const auto& n : names) EXPECT_EQ(rt::fileio::spliceCopyName(n.path), n.copy) << n.path;

    std::filesystem::create_directory("dat.os");
    writeBytes("dat.os/x.txt", "uno dos");
    // The object gets a backslash path to a file that was created with a slash, so both have to
    // lead to the same place.
    Value f = make("TFILE", "dat.os\\x.txt");
    ask(f, "GoTo", {num(3)});
    ASSERT_TRUE(ask(f, "DelBytes", {num(4)}).asLogical());
    ask(f, "End");
    EXPECT_EQ(readBytes("dat.os/x.txt"), "uno");
    // The folder above may hold dat.os alone and dat.os may hold x.txt alone. A leftover copy, or
    // a file with a backslash in its name, would raise one of the counts.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("dat.os"), std::filesystem::directory_iterator()), 1);
}

TEST_F(FileObjectTest, AFailedRewriteKeepsTheOriginal) {
    std::string content(5000, 'a');
    content[2500] = 'b';
    writeBytes("k.txt", content);
    // A write that fails part-way through the copy.
    rt::fileio::File source;
    ASSERT_EQ(rt::fileio::openFile("k.txt", rt::fileio::Access::Read, rt::fileio::Share::Compat, source), 0);
    // 5000 bytes in 2048-byte blocks take several writes. Failing the second leaves a copy that
    // has been started, which writeSplicedCopy must remove while it passes the error on. Later
    // writes would succeed, so an error that was passed over would show as a wrong result.
    int writes = 0;
    auto failing = [&](rt::fileio::Handle h, const char* b, size_t n, size_t& put) {
        return ++writes == 2 ? rt::fileio::err::DiskFull : rt::fileio::writeFile(h, b, n, put);
    };
    EXPECT_EQ(rt::fileio::writeSplicedCopy(source.handle(), 5000, {100, 10, "x"}, "k.#$#", 2048, failing),
              rt::fileio::err::DiskFull);
    EXPECT_FALSE(std::filesystem::exists("k.#$#"));
    source.close();

    // A copy that cannot be made at all: the object still serves the file as it was.
    std::filesystem::create_directory("k.#$#");
    // A folder now bears the name the copy would get, so the copy cannot be created and each
    // rewrite below has to answer false.
    Value f = make("TFILE", "k.txt");
    ask(f, "GoTo", {num(1)});
    EXPECT_FALSE(ask(f, "DelBytes", {num(10)}).asLogical());
    EXPECT_FALSE(ask(f, "InsBytes", {num(10)}).asLogical());
    EXPECT_EQ(askInt(f, "nRecNo"), 1);
    // Reading the one 'b' at offset 2500 shows that the object still has the file open and reads
    // the right place after two failed rewrites.
    ask(f, "GoTo", {num(2500)});
    EXPECT_EQ(ask(f, "cGetStr", {num(1)}).str(), "b");
    ask(f, "End");
    Value t = make("TTXTFILE", "k.txt");
    EXPECT_FALSE(ask(t, "RepLine", {text("x")}).asLogical());
    EXPECT_FALSE(ask(t, "DelLine").asLogical());
    // The content has no CR LF, so the 5000 bytes count as a single line.
    EXPECT_EQ(askInt(t, "RecCount"), 1);
    ask(t, "End");
    EXPECT_EQ(readBytes("k.txt"), content);
}

// --- TTxtFile ---

std::string lines(const Value& f) {
    std::string all;
    // The walk moves the current line and ends on the last one, so a caller that needs a certain
    // line must go to it again afterwards.
    ask(f, "GoTop");
    // The loop below writes a line before it tests Skip, so an empty file has to leave here or it
    // would show a line it does not have.
    if (askInt(f, "RecCount") == 0) return all;
    do all += std::to_string(askInt(f, "RecNo")) + ":" + ask(f, "cLine").str() + "|";
    while (ask(f, "Skip").asLogical());
    return all;
}

TEST_F(FileObjectTest, WalksLinesBothWays) {
    writeBytes("t.txt", "uno\r\ndos\r\n\r\ncuatro");
    Value f = make("TTXTFILE", "t.txt");
    EXPECT_EQ(askInt(f, "RecCount"), 4);
    EXPECT_EQ(ask(f, "cLine").str(), "uno");
    EXPECT_EQ(lines(f), "1:uno|2:dos|3:|4:cuatro|");
    ask(f, "GoBottom");
    EXPECT_EQ(askInt(f, "RecNo"), 4);
    EXPECT_EQ(ask(f, "cLine").str(), "cuatro");
    EXPECT_TRUE(ask(f, "Skip", {num(-2)}).asLogical());
    EXPECT_EQ(ask(f, "cLine").str(), "dos");
    EXPECT_TRUE(ask(f, "Rewind").asLogical());
    EXPECT_FALSE(ask(f, "Rewind").asLogical());
    EXPECT_EQ(askInt(f, "RecNo"), 1);
    EXPECT_EQ(askInt(f, "Skipper", {num(10)}), 3);
    EXPECT_EQ(askInt(f, "Skipper", {num(-10)}), -3);
    ask(f, "GoTo", {num(3)});
    EXPECT_EQ(askInt(f, "nOffset"), 10);
    ask(f, "End");

    writeBytes("u.txt", "a\r\nb\r\n");   // a final CR LF ends in an empty line
    Value g = make("TTXTFILE", "u.txt");
    EXPECT_EQ(lines(g), "1:a|2:b|3:|");
}

TEST_F(FileObjectTest, AddsInsertsReplacesAndDeletesLines) {
    Value f = make("TTXTFILE", "e.txt");
    EXPECT_EQ(askInt(f, "RecCount"), 0);
    ask(f, "Add", {text("b")});   // no leading CR LF in an empty file
    ask(f, "AppendLn", {text("d")});
    EXPECT_EQ(askInt(f, "RecNo"), 2);
    EXPECT_EQ(readBytes("e.txt"), "b\r\nd");
    struct Step {
        int64_t line;
        const char* op;
        const char* arg;
        const char* after;
    };
    // The steps build on each other, so their order matters. Deleting the last line has to take
    // the CR LF before it as well, or an empty line would stay at the end; deleting the sole line
    // leaves a file with no lines.
    const Step steps[] = {
        {1, "InsLine", "a", "1:a|2:b|3:d|"},
        {3, "InsLine", "c", "1:a|2:b|3:c|4:d|"},
        {1, "RepLine", "A", "1:A|2:b|3:c|4:d|"},   // the first line
        {4, "RepLine", "D", "1:A|2:b|3:c|4:D|"},   // the last line
        {2, "RepLine", "Bee", "1:A|2:Bee|3:c|4:D|"},
        {4, "DelLine", nullptr, "1:A|2:Bee|3:c|"},
        {1, "DelLine", nullptr, "1:Bee|2:c|"},
        {2, "DelLine", nullptr, "1:Bee|"},
        {1, "DelLine", nullptr, ""},
    };
    for (const Step& s : steps) {
        // lines() left the object on the last line in the step before, so the line to work on is
        // set anew.
        ask(f, "GoTo", {num(s.line)});
        EXPECT_TRUE((s.arg ? ask(f, s.op, {text(s.arg)}) : ask(f, s.op)).asLogical()) << s.op << s.line;
        EXPECT_EQ(lines(f), s.after) << s.op << " " << s.line;
    }
    EXPECT_EQ(readBytes("e.txt"), "");
    ask(f, "InsLine", {text("solo")});
    ask(f, "End");
    EXPECT_EQ(readBytes("e.txt"), "solo");
}

TEST_F(FileObjectTest, DeletingTheCurrentLineKeepsPositionNumberAndTextTogether) {
    writeBytes("p.txt", "L1\r\nL2\r\nL3");
    Value f = make("TTXTFILE", "p.txt");
    ask(f, "GoTo", {num(2)});
    ASSERT_TRUE(ask(f, "DelLine").asLogical());
    EXPECT_EQ(askInt(f, "RecNo"), 2);
    EXPECT_EQ(ask(f, "cLine").str(), "L3");
    EXPECT_EQ(askInt(f, "nOffset"), 4);
    // For a text file nRecNo is the line number, here 2, while for TFile above it is a byte
    // offset.
    EXPECT_EQ(askInt(f, "nRecNo"), 2);
    EXPECT_EQ(ask(f, "ReadLine").str(), "L3");
}

TEST_F(FileObjectTest, ReadsAndWritesKeysOfSections) {
    writeBytes("v.ini", "[Uno]\r\nAB=largo\r\nA=corto\r\nN = 42\r\nF=.T.\r\nD=28-02-2013\r\n[Dos]\r\nA=otro");
    Value f = make("TTXTFILE", "v.ini");
    struct Case {
        const char* section;
        const char* key;
        Value def;
        const char* shown;
    };
    // The type of the default decides the type of the answer: with num(0) "N = 42" comes back as a
    // number, shown without quotes, and blanks around the equals sign do no harm. A missing key or
    // section gives the default, or empty text when that is nil. "AB" stands in Uno alone, so the
    // search in Dos must not find it.
    const Case cases[] = {
        {"Uno", "A", Value(), "\"corto\""},      // "A" is not "AB"
        {"Uno", "AB", Value(), "\"largo\""},
        {"Dos", "A", text(""), "\"otro\""},
        {"Uno", "N", num(0), "42"},
        {"Uno", "F", Value::logical(false), ".T."},
        {"Uno", "X", num(7), "7"},
        {"Tres", "A", text("d"), "\"d\""},
        {"Dos", "AB", Value(), "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rttest::show(ask(f, "GetValue", {text(c.section), text(c.key), c.def})), c.shown)
            << c.section << "/" << c.key;
    EXPECT_TRUE(ask(f, "GetValue", {text("Uno"), text("D"), Value::date(0)}).isDate());

    // An existing key is rewritten where it stands, and the A of Dos stays as it was. A new key
    // goes to the end of its section, so Z lands before [Dos]. A new section is set off by an
    // empty line, and the second write to C replaces the first.
    ask(f, "SetValue", {text("Uno"), text("A"), text("nuevo")});
    ask(f, "SetValue", {text("Uno"), text("Z"), num(5)});
    ask(f, "SetValue", {text("Dos"), text("B"), Value::logical(true)});
    ask(f, "SetValue", {text("Tres"), text("C"), text("x")});
    ask(f, "SetValue", {text("Tres"), text("C"), text("y")});
    ask(f, "End");
    EXPECT_EQ(readBytes("v.ini"),
              "[Uno]\r\nAB=largo\r\nA=nuevo\r\nN = 42\r\nF=.T.\r\nD=28-02-2013\r\nZ=5\r\n[Dos]\r\nA=otro\r\nB=.T."
              "\r\n\r\n[Tres]\r\nC=y");
}

}  // namespace
