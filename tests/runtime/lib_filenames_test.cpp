// File-name functions and logs: name parts, folder tests, entry sizes and dates, unique
// names, the five-level search, and LOGFILE's exact line format.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "runtime/lib/fileargs.h"
#include "runtime/lib/paths.h"
#include "runtime/ops.h"
#include "tests/runtime/lib_files_support.h"

namespace {

using namespace libfilestest;
using rt::Value;

// Names in these tests are relative to the scratch folder. The log tests derive from this class to
// add fixed date settings.
class FileNamesTest : public ::testing::Test {
protected:
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder folder;
};

TEST_F(FileNamesTest, NameParts) {
    struct Case {
        const char* function;
        const char* input;
        const char* result;
    };
    // These functions work on the text alone and return capitals; the paths need not exist.
    // CFILEEXT cuts after the last dot, so "archive.tar.gz" gives "GZ", but CFILENOEXT cuts at the
    // first, so "a.b.c" gives "A". CFILEMASK returns the name only if it holds * or ?. CFILESUBDIR
    // drops the last folder, with or without a closing backslash.
    const Case cases[] = {
        {"CFILEPATH", "c:\\data\\file.dbf", "C:\\DATA\\"},
        {"CFILEPATH", "file.dbf", ""},
        {"CFILEPATH", "d:file.dbf", "D:\\"},
        {"CFILENOPATH", "c:\\data\\file.dbf", "FILE.DBF"},
        {"CFILENOPATH", "d:file.dbf", "FILE.DBF"},
        {"CFILENOPATH", "c:\\data\\", "\\DATA\\"},
        {"CFILENOPATH", "plain.txt", "PLAIN.TXT"},
        {"CFILENAME", "c:\\data\\file.dbf", "FILE.DBF"},
        {"CFILEEXT", "c:\\data\\file.dbf", "DBF"},
        {"CFILEEXT", "archive.tar.gz", "GZ"},
        {"CFILEEXT", "noext", ""},
        {"CFILEEXT", "dot.", ""},
        {"CFILENOEXT", "a.b.c", "A"},
        {"CFILENOEXT", "c:\\x\\  name.txt  ", "NAME"},
        {"CFILEDISC", "c:\\data\\file.dbf", "C:"},
        {"CFILEDISC", "\\data\\file.dbf", ""},
        {"CFILEMASK", "c:\\data\\*.dbf", "*.DBF"},
        {"CFILEMASK", "c:\\data\\file?.txt", "FILE?.TXT"},
        {"CFILEMASK", "c:\\data\\file.dbf", ""},
        {"CFILESUBDIR", "c:\\data\\sub\\", "C:\\DATA\\"},
        {"CFILESUBDIR", "c:\\data\\sub", "C:\\DATA\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(call(c.function, {text(c.input)}).str(), c.result) << c.function << " " << c.input;
}

TEST_F(FileNamesTest, FolderTests) {
    std::filesystem::create_directories("Data/Sub");
    writeBytes("Data/file.txt", "hello");
    // Either slash may close the path and case is ignored, but a file or an empty path is not a
    // folder.
    struct Case {
        const char* path;
        bool folder;
    } cases[] = {
        {"data", true}, {"DATA\\", true}, {"data/", true}, {"data\\sub", true},
        {"missing", false}, {"data\\file.txt", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(call("LISDIR", {text(c.path)}).asLogical(), c.folder) << c.path;
    EXPECT_TRUE(call("LMKDIR", {text("Data\\New")}).asLogical());
    // Creating a folder that already exists counts as failure.
    EXPECT_FALSE(call("LMKDIR", {text("Data\\New")}).asLogical());
    EXPECT_TRUE(call("LCHDIR", {text("data\\new")}).asLogical());
    // Two levels up undoes the move into data\new, so the last checks run from the scratch folder
    // again.
    EXPECT_TRUE(call("LCHDIR", {text("..\\..")}).asLogical());
    EXPECT_FALSE(call("LCHDIR", {text("absent")}).asLogical());
    EXPECT_FALSE(call("LCHDIR").asLogical());
}

TEST_F(FileNamesTest, SizeDateTimeOfTheFirstEntry) {
    writeBytes("sized.txt", "1234567");
    EXPECT_EQ(call("FSIZE", {text("SIZED.TXT")}).asInt64(), 7);
    // A pattern is allowed, and the first matching entry supplies the size. With no match the size
    // is 0, the date empty and the time an empty string.
    EXPECT_EQ(call("FSIZE", {text("s*.txt")}).asInt64(), 7);
    EXPECT_EQ(call("FSIZE", {text("none.txt")}).asInt64(), 0);
    EXPECT_NEAR(static_cast<double>(call("FDATE", {text("sized.txt")}).julian()),
                static_cast<double>(rt::libfiles::todayJulian()), 1.0);
    EXPECT_EQ(call("FDATE", {text("none.txt")}).julian(), 0);
    EXPECT_TRUE(std::regex_match(call("FTIME", {text("sized.txt")}).str(), std::regex("\\d\\d:\\d\\d:\\d\\d")));
    EXPECT_EQ(call("FTIME", {text("none.txt")}).str(), "");
}

TEST_F(FileNamesTest, UniqueNames) {
    EXPECT_EQ(call("CNEWFILENAME", {text("rep"), text("txt")}).str(), "rep1.txt");
    writeBytes("rep1.txt", "");
    // The number rises from 1 until the name is free, and case is ignored: rep1.txt and REP2.TXT
    // are both taken, so the next answer is rep3.txt.
    writeBytes("REP2.TXT", "");
    EXPECT_EQ(call("CNEWFILENAME", {text("rep"), text("txt")}).str(), "rep3.txt");

    std::string first = call("CTEMPFILE").str();
    std::string second = call("CTEMPFILE").str();   // within the same millisecond, most likely
    EXPECT_NE(first, second);
    // The dot stays even when no extension is given.
    EXPECT_TRUE(std::regex_match(first, std::regex("\\d+\\."))) << first;
    std::string withExt = call("CTEMPFILE", {text("tmp\\"), text("dbf")}).str();
    EXPECT_TRUE(std::regex_match(withExt, std::regex("tmp\\\\\\d+\\.dbf"))) << withExt;
    // An extension that brings its own dot does not get a second one.
    EXPECT_TRUE(std::regex_match(call("CTEMPFILE", {text(""), text(".$$$")}).str(), std::regex("\\d+\\.\\$\\$\\$")));
}

// A tree six levels deep (the folder itself and five below) with a hit at every level: the
// search reports the folder and the four levels below it, not the deepest one.
TEST_F(FileNamesTest, FindFileStopsFiveLevelsDeep) {
    // The tree is built with forward slashes, which work on any platform, while the expected
    // results use the backslashes that the search returns.
    std::string path = "Root";
    std::vector<std::string> expected;
    std::string appPath = "Root";
    for (int level = 0; level <= 5; ++level) {
        std::filesystem::create_directories(path);
        writeBytes(path + "/Target.TXT", "x");
        // Levels 0 to 4 give five expected hits, from Root down to L4; the file under L5 is
        // written but must not be found. The results carry "target.txt" as the call spells it,
        // although the disk has "Target.TXT".
        if (level <= 4) expected.push_back(appPath + "\\target.txt");
        path += "/L" + std::to_string(level + 1);
        appPath += "\\L" + std::to_string(level + 1);
    }
    writeBytes("Root/other.txt", "x");
    Value found = call("AFINDFILE", {text("target.txt"), text("Root")});
    ASSERT_TRUE(found.isArray());
    std::vector<std::string> names;
    for (const Value& v : found.arr()->items) names.push_back(v.str());
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    // An array passed as the third argument is filled and returned itself, so the caller's own
    // variable sees the hits.
    Value given = Value::array();
    Value same = call("AFINDFILE", {text("other.txt"), text("Root"), given});
    EXPECT_TRUE(same.identical(given));
    EXPECT_EQ(given.arr()->size(), 1u);
}

TEST_F(FileNamesTest, ShortNamesOfMissingPathsAreBlanks) {
    writeBytes("short.txt", "x");
    // A path that cannot be resolved gives a fixed width of 261 blanks, not an empty string.
    EXPECT_EQ(call("LFN2SFN", {text("absent\\long name.txt")}).str(), std::string(261, ' '));
    std::string s = call("LFN2SFN", {text("short.txt")}).str();
    // The result may carry a folder in front, so only its last nine characters, the length of
    // "short.txt", are compared.
    EXPECT_TRUE(rt::paths::sameName(s.substr(s.size() - 9), "short.txt")) << s;
}

// --- logs ---

class LogTest : public FileNamesTest {
protected:
    void SetUp() override {
        // The whole settings object is kept so that TearDown can put it back. The fixed format and
        // century make the date in a log line predictable.
        saved_ = rt::runtime().settings;
        rt::runtime().settings.dateFormat = "dd-mm-yyyy";
        rt::runtime().settings.century = true;
    }
    void TearDown() override { rt::runtime().settings = saved_; }
    rt::Settings saved_;
};

TEST_F(LogTest, LineFormatIsExact) {
    // Each value is followed by a tab, and NIL writes nothing before its own, hence the two tabs
    // in a row after .T. in the expected text. An empty array leaves just the stamp. APP.LOG must
    // append to app.log, so both lines end up in one file.
    call("LOGFILE", {text("app.log"), Value::array({text("abc"), num(12), Value::logical(true), Value()})});
    call("LOGFILE", {text("APP.LOG"), Value::array({})});
    std::string log = readBytes("app.log");
    std::string date = rt::dateText(rt::libfiles::todayJulian());
    // The date goes into the next pattern unescaped; digits and hyphens match themselves, so its
    // shape is asserted first.
    ASSERT_TRUE(std::regex_match(date, std::regex("\\d\\d-\\d\\d-\\d\\d\\d\\d"))) << date;
    std::regex expected(date + " \\d\\d:\\d\\d:\\d\\d: abc\t12\t\\.T\\.\t\t\r\n" + date + " \\d\\d:\\d\\d:\\d\\d: \r\n");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
}

// A log that cannot be opened, because its folder is missing or its name belongs to a folder, must
// not disturb the program: no error is raised, and the missing folder is not created.
TEST_F(LogTest, UnwritableFileIsSilent) {
    rt::testing::ErrorCapture capture;
    EXPECT_TRUE(call("LOGFILE", {text("nofolder\\app.log"), Value::array({text("x")})}).isNil());
    std::filesystem::create_directory("afolder");
    call("LOGFILE", {text("afolder"), Value::array({text("x")})});
    EXPECT_TRUE(capture.errors.empty());
    EXPECT_FALSE(std::filesystem::exists("nofolder"));
}

TEST_F(LogTest, StackLogNamesEveryCaller) {
    std::vector<Value> args{text("first"), num(7)};
    // The guard puts MYPROC on the call stack until the test ends. The argument vector is declared
    // before it and so outlives it.
    rt::FrameGuard caller("MYPROC", args);
    call("LOGSTACK");
    std::string log = readBytes("stack.txt");
    std::string stamp = "\\d\\d-\\d\\d-\\d\\d\\d\\d \\d\\d:\\d\\d:\\d\\d: ";
    // Four stamped lines are expected: an empty one, the heading, a rule, and the caller's name
    // followed by its arguments, with a tab after each item.
    std::regex expected(stamp + "\t\r\n" + stamp + "LogStack\\(\\) called\t\r\n" + stamp + "=================\t\r\n" +
                        stamp + "MYPROC\tfirst\t7\t\r\n");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
}

TEST_F(FileNamesTest, WrongArgumentTypes) {
    // One wrong argument per row is enough: CNEWFILENAME and LOGFILE get a valid second argument,
    // and AFINDFILE a valid first, so the error can only come from the other one.
    const WrongTypeCase cases[] = {
        {"CFILEPATH", {num(1)}},       {"CFILENOPATH", {Value()}},      {"CFILEEXT", {Value::logical(false)}},
        {"CFILENOEXT", {num(1)}},      {"CFILEDISC", {num(1)}},         {"CFILEMASK", {num(1)}},
        {"CFILESUBDIR", {num(1)}},     {"LISDIR", {num(1)}},            {"FSIZE", {num(1)}},
        {"FDATE", {num(1)}},           {"FTIME", {num(1)}},             {"CNEWFILENAME", {num(1), text("x")}},
        {"CTEMPFILE", {num(1)}},       {"AFINDFILE", {text("x"), num(1)}}, {"LMKDIR", {num(1)}},
        {"LCHDIR", {num(1)}},          {"LFN2SFN", {num(1)}},           {"LOGFILE", {num(1), Value::array()}},
    };
    for (const WrongTypeCase& c : cases) expectArgumentError(c);
}

}  // namespace
