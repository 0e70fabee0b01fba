// Folder and drive functions: DIRECTORY's rows and attribute filters, ADIR, folder creation,
// change and removal with their codes, the current drive, free space, GETENV.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "runtime/lib/fileargs.h"
#include "runtime/lib/paths.h"
#include "tests/runtime/lib_files_support.h"

namespace {

using namespace libfilestest;
using rt::Value;

#ifdef _WIN32
// SetUp creates this file with attribute 2, which hides it on Windows under an ordinary name.
// Elsewhere the leading dot in the other name does the hiding.
constexpr const char* kHiddenName = "secret.txt";
#else
constexpr const char* kHiddenName = ".secret";
#endif

// Tests use relative names inside the scratch folder, so they do not depend on what else is on the
// disk. Members are destroyed in reverse order, so the folder goes before the saved state does.
class DirsTest : public ::testing::Test {
protected:
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder folder;
    void SetUp() override {
        // The five bytes here are the size that the row and ADIR tests expect, and the mixed case
        // of the names lets the patterns prove that case is ignored.
        writeBytes("A1.TXT", "12345");
        writeBytes("b2.dbf", "abc");
        call("MAKEDIR", {text("Sub")});
        // Hidden: by attribute on Windows, by a leading dot elsewhere.
        call("FCLOSE", {call("FCREATE", {text(kHiddenName), num(2)})});
    }
};

// Without attributes only ordinary files are listed. D adds folders, including "." and "..", and H
// adds hidden files; neither drops the ordinary ones. An empty pattern means "*.*", and a folder's
// bare name matches the folder itself, so "SUB" finds nothing without D. A missing folder gives no
// rows, not an error.
TEST_F(DirsTest, AttributeFiltersChooseTheRows) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* pattern;
        const char* attributes;
        Names names;
    };
    const Case cases[] = {
        {"*.*", "", {"A1.TXT", "b2.dbf"}},
        {"", "", {"A1.TXT", "b2.dbf"}},
        {"*.txt", "", {"A1.TXT"}},
        {"?2.*", "", {"b2.dbf"}},
        {"*.*", "D", {".", "..", "A1.TXT", "Sub", "b2.dbf"}},
        {"*.*", "h", {"A1.TXT", "b2.dbf", kHiddenName}},
        {"SUB", "", {}},
        {"SUB", "D", {"Sub"}},
        {"Sub\\", "", {}},
        {"Sub\\*.*", "D", {".", ".."}},
        {"missing\\*.*", "DHS", {}},
    };
    for (const Case& c : cases) {
        Names expected = c.names;
        // The hidden name sorts differently by platform: ".secret" comes before "A1.TXT",
        // "secret.txt" after "b2.dbf". Sorting here lets one table serve both.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rowNames(call("DIRECTORY", {text(c.pattern), text(c.attributes)})), expected)
            << c.pattern << " / " << c.attributes;
    }
}

TEST_F(DirsTest, RowHoldsNameSizeDateTimeAttributes) {
    Value rows = call("DIRECTORY", {text("a1.txt")});
    ASSERT_EQ(rows.arr()->size(), 1u);
    const std::vector<Value>& row = rows.arr()->items[0].arr()->items;
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0].str(), "A1.TXT");
    EXPECT_EQ(row[1].asInt64(), 5);
    ASSERT_TRUE(row[2].isDate());
    // One day of tolerance covers a midnight that passes between writing the file and reading
    // today's date.
    EXPECT_NEAR(static_cast<double>(row[2].julian()), static_cast<double>(rt::libfiles::todayJulian()), 1.0);
    EXPECT_TRUE(std::regex_match(row[3].str(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << row[3].str();
    EXPECT_EQ(row[4].str(), "A");
    Value folderRow = call("DIRECTORY", {text("sub"), text("D")}).arr()->items[0];
    EXPECT_EQ(folderRow.arr()->items[1].asInt64(), 0);
    EXPECT_EQ(folderRow.arr()->items[4].str(), "D");
    Value hidden = call("DIRECTORY", {text(kHiddenName), text("H")}).arr()->items[0];
    // Other letters may stand beside H, so only its presence is checked.
    EXPECT_NE(hidden.arr()->items[4].str().find('H'), std::string::npos);
}

TEST_F(DirsTest, ReadOnlyFilesShowR) {
    // Creation attribute 1 makes the file read-only, which shows as R ahead of the usual A.
    call("FCLOSE", {call("FCREATE", {text("locked.txt"), num(1)})});
    Value row = call("DIRECTORY", {text("locked.txt")}).arr()->items[0];
    EXPECT_EQ(row.arr()->items[4].str(), "RA");
    // Windows cannot remove a read-only file with the scratch folder.
    std::filesystem::permissions("locked.txt", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(DirsTest, AdirFillsTheArraysGiven) {
    // The arrays are deliberately the wrong length for the two matches. The third name stays NIL,
    // and the one-element size array takes only the first file's 5 bytes.
    Value names = Value::array(3), sizes = Value::array(1);
    EXPECT_EQ(call("ADIR", {text("*.*"), names, sizes}).asInt64(), 2);
    EXPECT_EQ(names.arr()->items[0].str(), "A1.TXT");
    EXPECT_EQ(names.arr()->items[1].str(), "b2.dbf");
    EXPECT_TRUE(names.arr()->items[2].isNil());
    EXPECT_EQ(sizes.arr()->items[0].asInt64(), 5);
    Value attributes = Value::array(6);
    // Passing an attributes array, the sixth argument, widens the search to folders and hidden
    // files: ".", "..", A1.TXT, Sub, b2.dbf and the hidden file make 6.
    EXPECT_EQ(call("ADIR", {text("*.*"), Value(), Value(), Value(), Value(), attributes}).asInt64(), 6);
}

// The results are Windows error codes on any platform: 0 for success, 183 when the folder exists,
// 3 when its parent is missing, 2 when the folder is absent, and 145 when it is not empty. The
// steps depend on each other, since the folder must be left and emptied before it can be removed.
TEST_F(DirsTest, FolderFunctionsReturnClassicCodes) {
    EXPECT_EQ(call("MAKEDIR", {text("NewDir")}).asInt64(), 0);
    EXPECT_EQ(call("MAKEDIR", {text("NEWDIR")}).asInt64(), 183);
    EXPECT_EQ(call("MAKEDIR", {text("nope\\deeper")}).asInt64(), 3);
    EXPECT_EQ(call("DIRCHANGE", {text("newdir")}).asInt64(), 0);
    std::string here = call("CURDIR").str();
    // "\NewDir" has seven characters, so the last seven of the current folder are compared.
    EXPECT_TRUE(rt::paths::sameName(here.substr(here.size() - 7), "\\NewDir")) << here;
    EXPECT_EQ(call("DIRCHANGE", {text("..")}).asInt64(), 0);
    EXPECT_EQ(call("DIRCHANGE", {text("absent")}).asInt64(), 2);
    writeBytes("NewDir/inside.txt", "x");
    EXPECT_EQ(call("DIRREMOVE", {text("NEWDIR")}).asInt64(), 145);
    call("FERASE", {text("newdir\\inside.txt")});
    EXPECT_EQ(call("DIRREMOVE", {text("NEWDIR")}).asInt64(), 0);
    EXPECT_EQ(call("DIRREMOVE", {text("NEWDIR")}).asInt64(), 2);
}

TEST_F(DirsTest, CurrentDriveAndFreeSpace) {
    std::string drive = call("DISKNAME").str();
    ASSERT_EQ(drive.size(), 1u);
    EXPECT_TRUE(drive[0] >= 'A' && drive[0] <= 'Z');
    EXPECT_EQ(call("CURDRIVE").str(), drive);
    EXPECT_TRUE(call("DISKCHANGE", {text(drive + ":")}).asLogical());
    EXPECT_FALSE(call("DISKCHANGE", {text("1")}).asLogical());
    EXPECT_GT(call("DISKSPACE").asInt64(), 0);
    // Drives are numbered from A as 1, so C gives 'C' - 'A' + 1 = 3.
    EXPECT_EQ(call("DISKSPACE", {num(drive[0] - 'A' + 1)}).asInt64() > 0, true);
}

TEST_F(DirsTest, EnvironmentNamesIgnoreCase) {
#ifdef _WIN32
    _putenv_s("LIBFILES_TEST_VAR", "valor");
#else
    ::setenv("LIBFILES_TEST_VAR", "valor", 1);
#endif
    EXPECT_EQ(call("GETENV", {text("LIBFILES_TEST_VAR")}).str(), "valor");
    EXPECT_EQ(call("GETENV", {text("libfiles_test_var")}).str(), "valor");
    EXPECT_EQ(call("GETE", {text("Libfiles_Test_Var")}).str(), "valor");
    EXPECT_EQ(call("GETENV", {text("LIBFILES_NOT_SET")}).str(), "");
    // The second argument is returned when the variable is not set; without it the result is an
    // empty string.
    EXPECT_EQ(call("GETENV", {text("LIBFILES_NOT_SET"), text("por defecto")}).str(), "por defecto");
}

TEST_F(DirsTest, WrongArgumentTypes) {
    // Optional arguments are checked too once they are given: CURDIR works without one but refuses
    // the number 3.
    const WrongTypeCase cases[] = {
        {"DIRECTORY", {num(1)}},
        {"DIRECTORY", {text("*.*"), num(1)}},
        {"ADIR", {text("*.*"), text("names")}},
        {"CURDIR", {num(3)}},
        {"DISKCHANGE", {num(3)}},
        {"DISKSPACE", {text("C")}},
        {"MAKEDIR", {num(1)}},
        {"DIRREMOVE", {Value()}},
        {"DIRCHANGE", {Value::logical(true)}},
        {"GETENV", {num(1)}},
    };
    for (const WrongTypeCase& c : cases) expectArgumentError(c);
}

}  // namespace
