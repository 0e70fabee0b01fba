// Profile (INI) functions and TIni: the same answers from the Windows profile calls and from
// our own reader and writer (this test runs on both).
#include <gtest/gtest.h>

#include <string>

#include "runtime/classes.h"
#include "runtime/ops.h"
#include "tests/runtime/lib_files_support.h"

namespace {

using namespace libfilestest;
using rt::Value;

// A name with a folder: the calls look for bare names in the Windows folder.
constexpr const char* kIni = ".\\libini.ini";
// The same file as kIni, in the form the byte helpers take. The tests fill and inspect the file
// through this name and reach it through kIni in the profile calls, so the two must change
// together.
constexpr const char* kIniNative = "libini.ini";

// Nearly every line here feeds an expected result below: "Main" and "main" differ only in case,
// Ksr appears in both, and NoEquals has no "=". Adding, renaming or moving a key or section also
// changes the name lists and the byte counts 55 and 16 in ListsKeysAndSections.
const char* const kSample =
    "; comment line\r\n"
    "[Main]\r\n"
    "Ksr = 0123456789AB\r\n"
    "WkSabado=.t.\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Num = 42\r\n"
    "Hex=0x1F\r\n"
    "Neg=-7\r\n"
    "Junk=12abc\r\n"
    "\r\n"
    "[main]\r\n"
    "Ksr=second\r\n"
    "[Other]\r\n"
    "A=1\r\n";

// gtest builds a new fixture object for each test, so each one starts from a freshly written
// kSample and may change or delete entries without regard to the others.
class IniTest : public ::testing::Test {
protected:
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder folder;
    void SetUp() override { writeBytes(kIniNative, kSample); }

    // The key is a Value, not a C string, so that a test can pass nil and get the list of key
    // names instead of one entry. The answer is compared as a whole std::string, since such lists
    // hold NUL characters.
    static std::string get(const char* section, Value key, const char* def = "") {
        return call("GETPVPROFSTRING", {text(section), key, text(def), text(kIni)}).str();
    }
    static int64_t getInt(const char* section, const char* key, int64_t def) {
        return call("GETPVPROFINT", {text(section), text(key), num(def), text(kIni)}).asInt64();
    }
    // Key and value are passed on as they come, which lets a test write a value that is not text.
    // The result is the logical success flag of the call.
    static bool write(const char* section, Value key, Value value) {
        return call("WRITEPPROSTRING", {text(section), key, value, text(kIni)}).asLogical();
    }
};

TEST_F(IniTest, ReadsStrings) {
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* result;
    };
    const Case cases[] = {
        {"Main", "Ksr", "", "0123456789AB"},
        {"MAIN", "ksr", "", "0123456789AB"},        // names without regard to case
        {" Main ", " Ksr ", "", "0123456789AB"},    // names asked for are trimmed
        {"main", "Ksr", "", "0123456789AB"},        // the first section of a name is read
        {"Main", "Quoted", "", "  spaced  "},       // matching quotes removed
        {"Main", "Single", "", "x"},
        {"Main", "Half", "", "\"open"},
        {"Main", "Empty", "d", ""},                 // an empty value is a value
        {"Main", "NoEquals", "d", "d"},             // a line without "=" is not
        {"Main", "Missing", "dflt   ", "dflt"},     // defaults lose trailing blanks
        {"Main", "Missing", "\"q\"", "q"},          // and their quotes
        {"Nope", "Ksr", "x", "x"},
        {"Other", "A", "", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(get(c.section, text(c.key), c.def), c.result) << c.section << "/" << c.key;
    // A file that does not exist is no error: the default comes back.
    EXPECT_EQ(call("GETPVPROFSTRING", {text("Main"), text("Ksr"), text("d"), text(".\\absent.ini")}).str(), "d");
}

TEST_F(IniTest, ReadsIntegers) {
    struct Case {
        const char* key;
        int64_t def, result;
    };
    // Reading stops at the first character that does not belong to the number: "12abc" gives 12
    // and "0123456789AB" gives 123456789. 0x1F is read as hexadecimal, 1 * 16 + 15 = 31. The
    // default stands in for a missing key and also for an empty value (9), unlike in the string
    // call, where an empty value is returned. Text without leading digits, such as ".t.", gives 0
    // and not the default 3.
    const Case cases[] = {
        {"Num", 0, 42}, {"Hex", 0, 31}, {"Neg", 0, -7}, {"Junk", 0, 12},
        {"Missing", 5, 5}, {"Empty", 9, 9}, {"Ksr", 0, 123456789}, {"WkSabado", 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(getInt("Main", c.key, c.def), c.result) << c.key;
}

TEST_F(IniTest, ListsKeysAndSections) {
    // A nil key asks for the key names, each followed by a NUL. The length is given explicitly
    // because a std::string made from the bare literal would end at the first NUL.
    EXPECT_EQ(get("Other", Value()), std::string("A\0", 2));
    // NoEquals and the comment line are not listed, and the keys of the later "[main]" are not
    // merged in. The 55 is the sum of each name's length plus one for its NUL, from Ksr (4) to
    // Junk (5).
    EXPECT_EQ(get("Main", Value()),
              std::string("Ksr\0WkSabado\0Quoted\0Single\0Half\0Empty\0Num\0Hex\0Neg\0Junk\0", 55));
    // For a section that does not exist, the list request falls back to the default too.
    EXPECT_EQ(get("Nope", Value(), "none"), "none");
    // A nil section asks for the section names. Both spellings of main are listed, though a lookup
    // by name reaches only the first: 5 + 5 + 6 = 16 bytes.
    EXPECT_EQ(call("GETPVPROFSTRING", {Value(), Value(), text(""), text(kIni)}).str(),
              std::string("Main\0main\0Other\0", 16));
    // The buffer is filled with blanks beforehand so that the checks can tell which bytes the call
    // wrote.
    rt::Cell buffer(Value::string(std::string(64, ' ')));
    EXPECT_EQ(call("GETPVPRFSE", {Value::byRef(&buffer), num(63), text(kIni)}).asInt64(), 16);
    // Bytes 0 to 15 are the list, byte 16 is the NUL that ends it, and byte 17 is still a blank:
    // the call leaves the rest of the buffer as it was.
    EXPECT_EQ(buffer.value.str().substr(0, 18), std::string("Main\0main\0Other\0\0 ", 18));
    // The caller's string keeps its length; it is not cut to the 16 bytes returned.
    EXPECT_EQ(buffer.value.strLen(), 64u);
}

TEST_F(IniTest, WritesUpdatesAndDeletes) {
    EXPECT_TRUE(write("Main", text("Ksr"), text("NEWVALUE")));
    // The section is found without regard to case, so this entry lands in the first one, "[Main]",
    // as the read further down shows. The outer blanks are gone when it is read back.
    EXPECT_TRUE(write("main", text("Added"), text("  lead and trail  ")));
    EXPECT_TRUE(write("Fresh", text("Key"), text("v")));
    EXPECT_TRUE(write("Other", text("Number"), num(12)));   // not text: written as ""
    EXPECT_EQ(get("Main", text("Ksr")), "NEWVALUE");
    EXPECT_EQ(get("Main", text("Added")), "lead and trail");
    EXPECT_EQ(get("Fresh", text("key")), "v");
    // The default "d" tells an entry stored empty from one that was never written.
    EXPECT_EQ(get("Other", text("Number"), "d"), "");
    EXPECT_EQ(get("Main", text("Num")), "42");   // the other lines stay
    // The raw bytes are searched because the profile calls do not report comment lines.
    EXPECT_NE(readBytes(kIniNative).find("; comment line"), std::string::npos);

    EXPECT_TRUE(call("DELINIENTRY", {text("MAIN"), text("num"), text(kIni)}).asLogical());
    EXPECT_EQ(get("Main", text("Num"), "gone"), "gone");
    EXPECT_TRUE(call("DELINISECTION", {text("other"), text(kIni)}).asLogical());
    EXPECT_EQ(get("Other", text("A"), "gone"), "gone");
    // Deleting a section or key that is not there still counts as success.
    EXPECT_TRUE(call("DELINISECTION", {text("NoSuchSection"), text(kIni)}).asLogical());
    EXPECT_TRUE(call("DELINIENTRY", {text("Main"), text("NoSuchKey"), text(kIni)}).asLogical());
    // Fresh was added after the existing sections, Other is gone, and the second "[main]" survived
    // all the writes aimed at its name.
    EXPECT_EQ(call("GETPVPROFSTRING", {Value(), Value(), text(""), text(kIni)}).str(),
              std::string("Main\0main\0Fresh\0", 16));
}

TEST_F(IniTest, WritingCreatesTheFile) {
    EXPECT_TRUE(call("WRITEPPROSTRING", {text("main"), text("Ksr"), text("0ABC"), text(".\\created.ini")}).asLogical());
    EXPECT_EQ(call("GETPVPROFSTRING", {text("MAIN"), text("KSR"), text(""), text(".\\created.ini")}).str(), "0ABC");
    // A missing file is created, but a missing folder is not, and the call reports this with
    // false.
    EXPECT_FALSE(call("WRITEPPROSTRING", {text("main"), text("k"), text("v"), text(".\\nofolder\\x.ini")}).asLogical());
}

// These calls take no file name, so their entry may land outside the scratch folder and outlive
// the test. That is why the section has a name of its own and is deleted at the end. The checks
// are EXPECT and not ASSERT, so a failed one does not skip the deletion; the first check also
// needs the key to be absent at the start.
TEST_F(IniTest, WinIniFunctions) {
    const char* section = "LibIniTestSection";
    EXPECT_EQ(call("GETPROFSTRING", {text(section), text("Key"), text("dflt")}).str(), "dflt");
    EXPECT_EQ(call("GETPROFINT", {text(section), text("Key"), num(7)}).asInt64(), 7);
    EXPECT_TRUE(call("WRITEPROFSTRING", {text(section), text("Key"), text("33")}).asLogical());
    EXPECT_EQ(call("GETPROFSTRING", {text(section), text("key"), text("")}).str(), "33");
    EXPECT_EQ(call("GETPROFINT", {text(section), text("key"), num(7)}).asInt64(), 33);
    EXPECT_TRUE(call("WRITEPROFSTRING", {text(section), Value(), text("")}).asLogical());   // no key: section deleted
    EXPECT_EQ(call("GETPROFSTRING", {text(section), text("Key"), text("gone")}).str(), "gone");
}

// --- TIni ---

Value newIni(const char* file) { return call("TINI", {text(file)}); }
Value send(const Value& o, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(o, msg, args); }

TEST_F(IniTest, TIniNameGetsExtension) {
    EXPECT_EQ(send(newIni("cfg"), "cIniFile").str(), "cfg.ini");
    // An extension already present is kept, and without a file name nothing is appended.
    EXPECT_EQ(send(newIni("cfg.txt"), "cIniFile").str(), "cfg.txt");
    EXPECT_EQ(send(call("TINI"), "cIniFile").str(), "");
    // lAutoSet starts on; the write-back checks in the next test count on it.
    EXPECT_TRUE(send(newIni("cfg"), "lAutoSet").asLogical());
}

// The stored text is turned into the type of the default: "42" into a number and ".t." into true,
// while with a text default "0123456789AB" stays text.
TEST_F(IniTest, TIniGetConvertsByTheDefaultsType) {
    Value ini = newIni(kIni);
    EXPECT_EQ(send(ini, "Get", {text("Main"), text("Num"), num(0)}).asInt64(), 42);
    EXPECT_TRUE(send(ini, "Get", {text("Main"), text("WkSabado"), Value::logical(false)}).asLogical());
    EXPECT_EQ(send(ini, "Get", {text("Main"), text("Ksr"), text("")}).str(), "0123456789AB");
    EXPECT_EQ(send(ini, "Get", {text("Other"), text("A"), Value(), num(0)}).asInt64(), 1);   // type from uVar

    // A default returned is written back while lAutoSet is on.
    EXPECT_EQ(send(ini, "Get", {text("Main"), text("Missing"), num(5)}).asInt64(), 5);
    // The number is stored as plain "5", without the padding that STR would give it.
    EXPECT_EQ(get("Main", text("Missing")), "5");
    EXPECT_EQ(send(ini, "Get", {text("Main"), text("Word"), text("abc")}).str(), "abc");
    EXPECT_EQ(get("Main", text("Word")), "abc");
    // The message with a leading underscore assigns the data that "lAutoSet" reads.
    send(ini, "_lAutoSet", {Value::logical(false)});
    EXPECT_FALSE(send(ini, "Get", {text("Main"), text("Flag"), Value::logical(false)}).asLogical());
    // Asking with a default of its own shows that the file has no Flag entry; the logical result
    // above could not show it.
    EXPECT_EQ(get("Main", text("Flag"), "unwritten"), "unwritten");
}

TEST_F(IniTest, TIniGetDate) {
    Value ini = newIni(kIni);
    EXPECT_TRUE(write("Main", text("Since"), text("25-12-2013")));
    rt::Settings saved = rt::runtime().settings;
    // The stored text is read by the date format in force, so the test must set one in which 25 is
    // the day.
    rt::runtime().settings.dateFormat = "dd-mm-yyyy";
    rt::runtime().settings.century = true;
    Value d = send(ini, "Get", {text("Main"), text("Since"), Value::date(0)});
    // Restored before the ASSERT, which leaves the test at once when it fails.
    rt::runtime().settings = saved;
    ASSERT_TRUE(d.isDate());
    EXPECT_EQ(d.julian(), rt::julianFromYMD(2013, 12, 25));
}

TEST_F(IniTest, TIniSetSectionsAndDeletes) {
    Value ini = newIni(kIni);
    EXPECT_TRUE(send(ini, "Set", {text("Extra"), text("Count"), num(12)}).isNil());
    EXPECT_TRUE(send(ini, "Set", {text("Extra"), text("On"), Value::logical(true)}).isNil());
    EXPECT_EQ(get("Extra", text("Count")), "12");
    // Logicals are stored as ".T.", a form like the ".t." that Get reads back as true.
    EXPECT_EQ(get("Extra", text("On")), ".T.");
    Value sections = send(ini, "Sections");
    ASSERT_TRUE(sections.isArray());
    // Set created the missing section at the end. Both spellings of main appear as separate
    // elements, as in the profile call's list.
    EXPECT_EQ(rttest::show(sections), "{\"Main\", \"main\", \"Other\", \"Extra\"}");
    send(ini, "DelEntry", {text("Extra"), text("On")});
    EXPECT_EQ(get("Extra", text("On"), "gone"), "gone");
    send(ini, "DelSection", {text("Extra")});
    EXPECT_EQ(rttest::show(send(ini, "Sections")), "{\"Main\", \"main\", \"Other\"}");

    writeBytes("nosections.ini", "just=keys\r\n");
    // Keys outside any section yield an empty array, not an array with an empty name.
    EXPECT_EQ(rttest::show(send(newIni(".\\nosections.ini"), "Sections")), "{}");
}

TEST_F(IniTest, WrongArgumentTypes) {
    // Each row has one argument of a wrong type, in a different function or position. The value of
    // WRITEPPROSTRING is absent because another type is accepted there and written as "".
    const WrongTypeCase cases[] = {
        {"GETPVPROFSTRING", {text("s"), text("k"), text("d"), num(5)}},
        {"GETPVPROFSTRING", {num(1), text("k"), text("d"), text(kIni)}},
        {"GETPVPROFINT", {text("s"), num(5), num(0), text(kIni)}},
        {"GETPROFINT", {text("s"), text("k"), text("0")}},
        {"WRITEPPROSTRING", {num(1), text("k"), text("v"), text(kIni)}},
        {"WRITEPROFSTRING", {text("s"), num(1), text("v")}},
        {"DELINISECTION", {text("s"), Value()}},
        {"DELINIENTRY", {text("s"), num(1), text(kIni)}},
        {"GETPVPRFSE", {num(1), num(10), text(kIni)}},
    };
    for (const WrongTypeCase& c : cases) expectArgumentError(c);
    // The captured error is answered with this text, which then becomes the result of the failing
    // Get.
    rt::testing::ErrorCapture capture(Value::string("substitute"));
    EXPECT_EQ(send(newIni(kIni), "Get", {num(1), text("k"), text("d")}).str(), "substitute");
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 1099);
}

}  // namespace
