// Variable files (.mem): exact layout, round trips, name cutting, selection, restore scoping
// and all-or-nothing reading of damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "tests/runtime/error_capture.h"
#include "runtime/memfile.h"
#include "runtime/runtime.h"

namespace rt {
namespace {

// Value::string of a literal is ambiguous (string_view and string&& both fit).
using rt::lib::text;

// Binary mode keeps the bytes exact, as a text stream on Windows would change line ends and stop
// at 0x1A, the end mark of these files. A missing file gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary: it is closed, and so flushed, at the end of the statement, and
    // the file can be read at once. Older contents are dropped.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string hex(std::string_view bytes) {
    std::string out;
    char buf[3];
    // The loop variable must be unsigned: where char is signed, 0xC3 would be passed on as a
    // negative int and no longer print as "c3".
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// The bytes of a double, low byte first, put together by shifts so that the result does not depend
// on the byte order of the machine.
std::string le64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string out;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return out;
}

// A hand-made entry header: name, type byte, bytes 16 and 17.
std::string header(std::string_view name, unsigned char type, unsigned char b16, unsigned char b17) {
    std::string h(32, '\0');
    // Replaces as many zeros as the name is long, so the header stays at 32 bytes. A name of up to
    // 10 characters leaves a zero before the type at byte 11.
    h.replace(0, name.size(), name);
    h[11] = static_cast<char>(type);
    h[16] = static_cast<char>(b16);
    h[17] = static_cast<char>(b17);
    return h;
}

class MemFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mv().clearAll();
        // The file is named after the test, so tests do not meet each other's files even when they
        // run side by side in one folder.
        path_ = std::string("memfile_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".mem";
        std::remove(path_.c_str());
    }
    void TearDown() override {
        mv().clearAll();
        std::remove(path_.c_str());
    }
    static Memvars& mv() { return runtime().memvars; }
    void makePublic(std::string_view name, Value v) {
        mv().declarePublic(name);
        mv().assign(name, std::move(v));
    }
    // Names in the order visible() gives them: privates before publics, the newest private first.
    // Several tests compare this order.
    std::vector<std::string> visibleNames() {
        std::vector<std::string> names;
        for (const auto& entry : mv().visible()) names.push_back(entry.first);
        return names;
    }
    std::string path_;
    // File errors take the default unless a test installs its own block.
    rt::testing::ErrorCapture errors_{Value::logical(false)};
};

TEST_F(MemFileTest, TextEntryLayoutIsExact) {
    // Declared in lower case; the file must hold the name in capitals.
    makePublic("nombre", text("ABC"));
    ASSERT_TRUE(saveMemFile(path_, "NOMBRE"));
    std::string bytes = readBytes(path_);
    // The header, then "ABC" with its zero, then the end mark 0x1A.
    ASSERT_EQ(bytes.size(), 32u + 4u + 1u);
    EXPECT_EQ(hex(bytes.substr(0, 32)),
              "4e4f4d4252450000000000"   // "NOMBRE" padded to 11 bytes
              "c3"                       // 'C' + 128
              "00000000"
              "0400"                     // value length 4: "ABC" and its zero
              "0000000000000000000000000000");
    EXPECT_EQ(hex(bytes.substr(32)), "414243001a");
}

TEST_F(MemFileTest, HeaderAndValueBytesByType) {
    struct Case {
        const char* label;
        Value value;
        // The type byte is the letter plus 128, so 'N' (0x4E) becomes 0xCE. For numbers byte 16 is
        // the width and byte 17 the decimals; for text the two together are the length, low byte
        // first.
        unsigned char type, b16, b17;
        std::string valueBytes;
    };
    // A width of 300 does not fit in one byte and is written as 255. Dates are stored as a double
    // holding the day number, with 0 for the empty date. Empty text still has length 1 for its
    // zero.
    const Case cases[] = {
        {"number", Value::number(1234.56, 2, 8), 0xCE, 8, 2, le64(1234.56)},
        {"integer", Value::integer(42), 0xCE, 10, 0, le64(42.0)},
        {"wide integer", Value::integer(-7, 300), 0xCE, 255, 0, le64(-7.0)},
        {"date", Value::date(2451545), 0xC4, 1, 0, le64(2451545.0)},
        {"empty date", Value::date(0), 0xC4, 1, 0, le64(0.0)},
        {"true", Value::logical(true), 0xCC, 1, 0, std::string(1, '\1')},
        {"false", Value::logical(false), 0xCC, 1, 0, std::string(1, '\0')},
        {"empty text", text(""), 0xC3, 1, 0, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mv().clearAll();
        makePublic("V", c.value);
        ASSERT_TRUE(saveMemFile(path_));
        std::string bytes = readBytes(path_);
        EXPECT_EQ(hex(bytes), hex(header("V", c.type, c.b16, c.b17) + c.valueBytes + "\x1a"));
    }
}

TEST_F(MemFileTest, RoundTripKeepsValuesTypesAndFormats) {
    struct Case {
        const char* name;      // as declared
        // Names are cut to 10 characters and put in capitals, so "LongVariableName" comes back as
        // "LONGVARIAB".
        const char* restored;  // as found after the restore
        Value value;
    };
    const std::string longText(32000, 'x');
    const Case cases[] = {
        {"LongVariableName", "LONGVARIAB", text("cut")},
        {"MiXeD", "MIXED", text("Mixed case")},
        {"EMPTY", "EMPTY", text("")},
        {"BIG", "BIG", text(longText)},
        {"DEC", "DEC", Value::number(3.14, 2, 6)},
        {"NEG", "NEG", Value::number(-0.5, 3)},
        {"INT", "INT", Value::integer(42)},
        {"HUGE", "HUGE", Value::integer(12345678901LL)},
        {"NODATE", "NODATE", Value::date(0)},
        {"DAY", "DAY", Value::date(2460000)},
        {"YES", "YES", Value::logical(true)},
        {"NO", "NO", Value::logical(false)},
    };
    for (const Case& c : cases) makePublic(c.name, c.value);
    ASSERT_TRUE(saveMemFile(path_, "*"));
    // Without this the restore would assign to the variables still there, and a value it failed to
    // bring back would go unnoticed.
    mv().clearAll();
    ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        // The flag tells a variable that is missing from one that exists and holds nil.
        Value v = mv().get(c.restored, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(v.typeLetter(), c.value.typeLetter());
        if (v.isNumber()) {
            // The file stores each number as a double, so the reader has to work out again whether
            // it was an integer. 12345678901 is beyond 32 bits but still exact in a double.
            EXPECT_EQ(v.isInteger(), c.value.isInteger());
            EXPECT_EQ(v.asDouble(), c.value.asDouble());
            EXPECT_EQ(v.width(), c.value.width());
            EXPECT_EQ(v.decimals(), c.value.decimals());
        } else if (v.isString()) {
            EXPECT_EQ(v.str(), c.value.str());
        } else {
            EXPECT_TRUE(v.identical(c.value));
        }
    }
    EXPECT_EQ(mv().get("BIG").strLen(), 32000u);
}

TEST_F(MemFileTest, TextLongerThanLimitIsCut) {
    makePublic("T", text(std::string(40000, 'a')));
    ASSERT_TRUE(saveMemFile(path_));
    std::string bytes = readBytes(path_);
    // The length is put together from bytes 16 and 17; the casts keep a byte above 127 from
    // turning negative. 32767 counts the closing zero, so 32766 characters of text remain.
    EXPECT_EQ(static_cast<unsigned char>(bytes[16]) | (static_cast<unsigned char>(bytes[17]) << 8), 32767);
    mv().clearAll();
    ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
    EXPECT_EQ(mv().get("T").str(), std::string(32766, 'a'));
}

TEST_F(MemFileTest, NamesCutAlikeKeepFirstInVisibleOrder) {
    // Both names are cut to "ABCDEFGHIJ", and only the first may be written, which gives one
    // header and one 8-byte number.
    makePublic("ABCDEFGHIJ_PUB1", Value::integer(1));
    makePublic("ABCDEFGHIJ_PUB2", Value::integer(2));
    ASSERT_TRUE(saveMemFile(path_));
    EXPECT_EQ(readBytes(path_).size(), 32u + 8u + 1u);   // one entry
    {
        FrameGuard f("F", {});
        mv().declarePrivate("ABCDEFGHIJ_PRIV", Value::integer(3));   // privates come first
        // The array comes first in visible order and is cut to the same name. It is not written,
        // so it must not use up the name either, or the private holding 3 would be lost.
        mv().declarePrivate("ABCDEFGHIJ_ARR", Value::array(1));      // newest, but not storable
        // Saved inside the block, because both privates are gone once the frame ends.
        ASSERT_TRUE(saveMemFile(path_));
    }
    mv().clearAll();
    ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
    EXPECT_EQ(visibleNames(), std::vector<std::string>{"ABCDEFGHIJ"});
    EXPECT_EQ(mv().get("ABCDEFGHIJ").asInt64(), 3);
}

TEST_F(MemFileTest, MaskSelectsVariables) {
    struct Case {
        const char* mask;
        bool like;
        std::vector<std::string> saved;   // restored in file order, shown newest first
    };
    // With like set to false the mask names what to leave out: "" matches nothing and so saves
    // everything, while "*" saves nothing. "ustr_*" also covers USTR_A and USTR_B, so case is
    // ignored.
    const Case cases[] = {
        {"*", true, {"OTHER", "USTR_B", "USTR_A"}},
        {"", false, {"OTHER", "USTR_B", "USTR_A"}},
        {"USTR_*", true, {"USTR_B", "USTR_A"}},
        {"ustr_*", false, {"OTHER"}},
        {"USTR_B", true, {"USTR_B"}},
        {"*", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + (c.like ? " like" : " except"));
        mv().clearAll();
        for (const char* n : {"USTR_A", "USTR_B", "OTHER"}) makePublic(n, Value::integer(1));
        ASSERT_TRUE(saveMemFile(path_, c.mask, c.like));
        mv().clearAll();
        ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);   // privates: newest first
        // The names come back as privates, newest first, so this list is the file order reversed:
        // the file holds USTR_A, USTR_B, OTHER.
        EXPECT_EQ(visibleNames(), c.saved);
    }
}

TEST_F(MemFileTest, OtherTypesAreNotWritten) {
    makePublic("ARR", Value::array(2));
    mv().declarePublic("NIL");
    mv().assign("NIL", Value());
    makePublic("STAMP", Value::dateTime(1000));
    // Saving succeeds although no variable can be stored; the file is then just the end mark.
    ASSERT_TRUE(saveMemFile(path_));
    EXPECT_EQ(readBytes(path_), "\x1a");
}

TEST_F(MemFileTest, RestoreAssignsExistingPublicAndKeepsItPublic) {
    makePublic("X", text("new"));
    ASSERT_TRUE(saveMemFile(path_));
    mv().assign("X", text("old"));
    {
        FrameGuard f("F", {});
        // Restoring inside a frame must still assign the public. A private made here would show
        // "new" inside the frame and leave "old" behind after it.
        ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
        EXPECT_EQ(mv().get("X").str(), "new");
    }
    EXPECT_EQ(mv().scope("X"), MemvarScope::Public);
    EXPECT_EQ(mv().get("X").str(), "new");
}

TEST_F(MemFileTest, RestoreOfUnknownNameMakesPrivateOfCurrentFrame) {
    makePublic("FRESH", Value::integer(5));
    ASSERT_TRUE(saveMemFile(path_));
    mv().clearAll();
    {
        FrameGuard f("F", {});
        ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
        EXPECT_EQ(mv().scope("FRESH"), MemvarScope::Private);
        EXPECT_EQ(mv().get("FRESH").asInt64(), 5);
    }
    // The private ended with its frame, and no public was made in its place.
    EXPECT_FALSE(mv().exists("FRESH"));
}

TEST_F(MemFileTest, RestoreByNameMakesPrivatesOfTheCaller) {
    makePublic("FRESH", Value::integer(5));
    ASSERT_TRUE(runtime().call("__MVSAVE", {text(path_), text("FRE*"), Value::logical(true)}).asLogical());
    mv().clearAll();
    {
        FrameGuard caller("CALLER", {});
        // The restore runs inside a function called by name, yet the private must belong to
        // CALLER. Were it tied to the called function, it would be gone before the next line looks
        // for it.
        ASSERT_TRUE(runtime().call("__MVRESTORE", {text(path_), Value::logical(true)}).asLogical());
        EXPECT_EQ(mv().scope("FRESH"), MemvarScope::Private);
        EXPECT_EQ(mv().get("FRESH").asInt64(), 5);
    }
    EXPECT_FALSE(mv().exists("FRESH"));
}

TEST_F(MemFileTest, DamagedFileChangesNoVariable) {
    // A valid file: X (an existing public, first) then Y (a new name).
    std::string valid = header("X", 0xC3, 4, 0) + std::string("new", 4) +
                        header("Y", 0xCE, 10, 0) + le64(7.0) + "\x1a";
    struct Case {
        const char* label;
        std::string bytes;
    };
    std::string badType = valid;
    // Y's header starts after X's 32-byte header and 4-byte value, and its type is at byte 11.
    // 0xC1 is 'A' plus 128, a type these files do not hold.
    badType[32 + 4 + 11] = static_cast<char>(0xC1);
    std::string badName = valid;
    // Y's name now begins with a digit.
    badName[32 + 4] = '1';
    // The first case ends 5 bytes into Y's 8-byte number, the second 20 bytes into its header.
    // "Text without room" claims 0x0100 = 256 bytes where only five follow.
    const Case cases[] = {
        {"truncated mid-value", valid.substr(0, 32 + 4 + 32 + 5)},
        {"truncated header", valid.substr(0, 32 + 4 + 20)},
        {"bad type byte", badType},
        {"text without room", header("X", 0xC3, 0x00, 0x01) + "abc\x1a"},
        {"garbled name", badName},
        {"date not a number", header("X", 0xC4, 1, 0) + le64(std::nan("")) + "\x1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mv().clearAll();
        makePublic("X", text("old"));
        writeBytes(path_, c.bytes);
        EXPECT_EQ(restoreMemFile(path_), MemFileStatus::Corrupt);
        EXPECT_EQ(mv().get("X").str(), "old");
        EXPECT_FALSE(mv().exists("Y"));
    }
    mv().clearAll();
    makePublic("X", text("old"));
    writeBytes(path_, valid);   // the undamaged file does restore
    EXPECT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
    EXPECT_EQ(mv().get("X").str(), "new");
    EXPECT_EQ(mv().get("Y").asInt64(), 7);
}

TEST_F(MemFileTest, ReaderAcceptsPlainTypeLettersAndMissingEndMark) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Type letters without the added 128 are accepted, and so is a file that ends right after a
    // whole entry. The first case also has names in lower case, which are found in capitals below.
    const Case cases[] = {
        {"plain letters, no end mark",
         header("a", 'C', 3, 0) + std::string("hi", 3) + header("n", 'N', 6, 2) + le64(1.25) +
             header("d", 'D', 1, 0) + le64(2451545.0) + header("l", 'L', 1, 0) + "\1"},
        {"bytes after the end mark ignored",
         header("A", 0xC3, 3, 0) + std::string("hi", 3) + header("N", 0xCE, 6, 2) + le64(1.25) +
             header("D", 0xC4, 1, 0) + le64(2451545.0) + header("L", 0xCC, 1, 0) + "\1" + "\x1a" + "junk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mv().clearAll();
        writeBytes(path_, c.bytes);
        ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
        EXPECT_EQ(mv().get("A").str(), "hi");
        EXPECT_EQ(mv().get("N").asDouble(), 1.25);
        EXPECT_EQ(mv().get("N").width(), 6);
        EXPECT_EQ(mv().get("N").decimals(), 2);
        EXPECT_EQ(mv().get("D").julian(), 2451545);
        EXPECT_TRUE(mv().get("L").asLogical());
        EXPECT_EQ(visibleNames().size(), 4u);
    }
}

TEST_F(MemFileTest, NumbersReadBackByTheirWidthAndDecimals) {
    struct Case {
        double stored;
        unsigned char width, decimals;
        bool integer;
        int expectWidth, expectDecimals;
    };
    // Only a whole number stored with 0 decimals becomes an integer: 5.0 with 2 decimals and 5.5
    // with none both stay doubles. A stored width of 0 is replaced by a default, 10 for -12 and 12
    // for 2.5 with one decimal.
    const Case cases[] = {
        {5.0, 8, 0, true, 8, 0},       // integral without decimals: an exact integer
        {5.0, 8, 2, false, 8, 2},      // decimals keep it a double
        {5.5, 4, 0, false, 4, 0},      // not integral
        {-12.0, 0, 0, true, 10, 0},    // no width: the default
        {2.5, 0, 1, false, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        mv().clearAll();
        writeBytes(path_, header("N", 0xCE, c.width, c.decimals) + le64(c.stored) + "\x1a");
        ASSERT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
        Value v = mv().get("N");
        EXPECT_EQ(v.isInteger(), c.integer);
        EXPECT_EQ(v.asDouble(), c.stored);
        EXPECT_EQ(v.width(), c.expectWidth);
        EXPECT_EQ(v.decimals(), c.expectDecimals);
    }
}

TEST_F(MemFileTest, EmptyFileRestoresNothing) {
    writeBytes(path_, "");
    // No bytes at all counts as a file without entries, not as a damaged one.
    EXPECT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
    writeBytes(path_, "\x1a");
    EXPECT_EQ(restoreMemFile(path_), MemFileStatus::Ok);
    EXPECT_TRUE(visibleNames().empty());
}

TEST_F(MemFileTest, MissingFileChangesNoVariable) {
    makePublic("X", text("old"));
    EXPECT_EQ(restoreMemFile("memfile_no_such_file.mem"), MemFileStatus::OpenFailed);
    EXPECT_EQ(mv().get("X").str(), "old");
    EXPECT_EQ(visibleNames().size(), 1u);
    // Called by name, the restore reports the failure as false and not as a status.
    EXPECT_FALSE(runtime().call("__MVRESTORE", {text("memfile_no_such_file.mem")}).asLogical());
}

TEST_F(MemFileTest, SaveReplacesExistingFileAndLeavesNoTemporary) {
    // The old file is longer than the 34 bytes to come, so writing over it without cutting it off
    // would leave a tail that the comparison below catches.
    writeBytes(path_, std::string(1000, 'z'));
    makePublic("K", Value::logical(true));
    ASSERT_TRUE(saveMemFile(path_));
    EXPECT_EQ(readBytes(path_), header("K", 0xCC, 1, 0) + "\1\x1a");
    // rfind from position 0 matches only at the start, so this looks for any file whose name is
    // the target's name, a dot and something more.
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind(path_ + ".", 0), 0u) << e.path();
}

TEST_F(MemFileTest, UnwritableTargetFailsWithoutFile) {
    makePublic("K", Value::logical(true));
    EXPECT_FALSE(saveMemFile("memfile_no_such_dir/out.mem"));
    // The missing folder must not be created on the way.
    EXPECT_FALSE(std::filesystem::exists("memfile_no_such_dir"));
    EXPECT_FALSE(runtime().call("__MVSAVE", {text("memfile_no_such_dir/out.mem")}).asLogical());
}

TEST_F(MemFileTest, FileErrorsReachTheErrorBlock) {
    std::vector<ErrorInfo> seen;
    // This block takes over from the one errors_ installed. It holds seen by reference, and scope
    // is declared after seen, so the block is taken down before the list goes.
    ErrorBlockScope scope(nativeBlock([&seen](Frame& f) {
        seen.push_back(errorInfo(f.arg(1)));
        // The answer depends on the length of the list: true for the first error, which retries,
        // and false for the second, which takes the default. That is why a file that cannot be
        // opened gives two entries.
        return Value::logical(seen.size() == 1 && seen.back().canRetry);   // retry once, then take the default
    }));
    makePublic("K", Value::logical(true));
    EXPECT_FALSE(saveMemFile("memfile_no_such_dir/out.mem"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].genCode, eg::Create);
    EXPECT_EQ(seen[0].description, "Create error");
    EXPECT_EQ(seen[0].fileName, "memfile_no_such_dir/out.mem");
    EXPECT_NE(seen[0].osCode, 0);
    EXPECT_TRUE(seen[0].canRetry && seen[0].canDefault);

    // Clearing also restarts the retry, since the block decides by the number of errors seen.
    seen.clear();
    EXPECT_EQ(restoreMemFile("memfile_no_such_file.mem"), MemFileStatus::OpenFailed);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].genCode, eg::Open);
    EXPECT_EQ(seen[0].description, "Open error");
    EXPECT_EQ(seen[0].fileName, "memfile_no_such_file.mem");
    EXPECT_TRUE(seen[0].canRetry && seen[0].canDefault);

    seen.clear();
    writeBytes(path_, header("X", 0xC1, 1, 0) + "\x1a");
    EXPECT_EQ(restoreMemFile(path_), MemFileStatus::Corrupt);
    // Reading damaged contents again would not help, so this error does not offer a retry. The
    // block answers false at once and is called a single time.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].genCode, eg::Corruption);
    EXPECT_EQ(seen[0].description, "Corrupt variable file");
    EXPECT_EQ(seen[0].fileName, path_);
    EXPECT_TRUE(seen[0].canDefault);
    EXPECT_FALSE(seen[0].canRetry);
}

}  // namespace
}  // namespace rt
