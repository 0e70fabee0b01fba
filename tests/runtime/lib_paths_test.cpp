// The path layer: Windows paths in any case reach the files they name; new names keep the
// case given; drive letters map to their roots; ANSI names meet UTF-8 names on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "tests/runtime/lib_files_support.h"

namespace {

using namespace libfilestest;
using rt::Value;

// Checks how paths written the Windows way find files whose names on disk may differ in case,
// separator or encoding. Each test starts with one known file, Empresa1/NMCTATRA.DBF, made under
// the current folder. Most go through the runtime's file functions by name, and some ask the path
// layer directly for its split, its resolved path or its drive roots. The drive roots outlast a
// single call, so a test that changes one has to set it back.
class PathsTest : public ::testing::Test {
protected:
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder folder;
    void SetUp() override {
        std::filesystem::create_directory("Empresa1");
        writeBytes("Empresa1/NMCTATRA.DBF", "employees");
    }
};

TEST_F(PathsTest, OpensWhateverTheCase) {
    // The fourth spelling leaves the folder through ".." and enters it again in another case, and
    // the fifth doubles the separator.
    const char* spellings[] = {
        "EMPRESA1\\nmctatra.dbf", "empresa1\\NMCTATRA.DBF", "Empresa1/NmCtaTra.Dbf",
        ".\\EMPRESA1\\..\\empresa1\\nmctatra.DBF", "EMPRESA1\\\\nmctatra.dbf",
    };
    for (const char* path : spellings) {
        int64_t h = call("FOPEN", {text(path)}).asInt64();
        ASSERT_GE(h, 0) << path;
        // Twenty bytes are asked for and nine come back: a short read is not padded.
        EXPECT_EQ(call("FREADSTR", {num(h), num(20)}).str(), "employees") << path;
        call("FCLOSE", {num(h)});
        EXPECT_TRUE(call("FILE", {text(path)}).asLogical()) << path;
    }
}

TEST_F(PathsTest, NewNamesKeepTheCaseGiven) {
    int64_t h = call("FCREATE", {text("EMPRESA1\\Nuevo.TXT")}).asInt64();
    ASSERT_GE(h, 0);
    call("FCLOSE", {num(h)});
    // EMPRESA1 was matched to the existing Empresa1, so the new file landed beside the old one and
    // no second folder was made.
    EXPECT_EQ(rowNames(call("DIRECTORY", {text("empresa1\\*.*")})),
              (std::vector<std::string>{"NMCTATRA.DBF", "Nuevo.TXT"}));
    EXPECT_EQ(call("MAKEDIR", {text("EMPRESA1\\SubDir")}).asInt64(), 0);
    EXPECT_EQ(rowNames(call("DIRECTORY", {text("Empresa1\\S*"), text("D")})), std::vector<std::string>{"SubDir"});
}

TEST_F(PathsTest, SplitsFolderAndName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\DATA\\file.dbf", "C:\\DATA\\", "file.dbf"},
        {"d:file.dbf", "d:", "file.dbf"},
        {"file.dbf", "", "file.dbf"},
        {"sub/x.txt", "sub/", "x.txt"},
        {"sub\\", "sub\\", ""},
    };
    for (const Case& c : cases) {
        std::string folderPart, namePart;
        // The folder part keeps its closing separator or drive colon, so joining the two parts
        // gives the path back. "sub\\" ends in a separator and so has an empty name.
        rt::paths::splitLast(c.path, folderPart, namePart);
        EXPECT_EQ(folderPart, c.folder) << c.path;
        EXPECT_EQ(namePart, c.name) << c.path;
    }
}

TEST_F(PathsTest, CurrentFolderInApplicationForm) {
    std::string here = call("CURDIR").str();
    std::string leaf = std::filesystem::current_path().filename().string();
    // Guards the subtraction below, which is unsigned and would wrap round if the result were
    // shorter than the folder's name.
    ASSERT_GE(here.size(), leaf.size());
    EXPECT_TRUE(rt::paths::sameName(here.substr(here.size() - leaf.size()), leaf)) << here;
    EXPECT_EQ(here.find('/'), std::string::npos);
    // The leading separator is dropped: a current folder /tmp/x would read tmp\x.
    EXPECT_NE(here.front(), '\\');
}

#ifndef _WIN32
TEST_F(PathsTest, DriveLettersMapToTheirRoots) {
    std::string root = std::filesystem::current_path().string();
    rt::paths::setDriveRoot('Q', root);
    EXPECT_TRUE(call("FILE", {text("Q:\\EMPRESA1\\nmctatra.dbf")}).asLogical());
    EXPECT_TRUE(call("FILE", {text("q:/empresa1/NMCTATRA.DBF")}).asLogical());
    EXPECT_FALSE(call("FILE", {text("R:\\EMPRESA1\\nmctatra.dbf")}).asLogical());   // R: is still "/"
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(rt::paths::resolve("Q:\\Empresa1\\nmctatra.dbf"), root + "/Empresa1/NMCTATRA.DBF");
    EXPECT_EQ(rt::paths::resolve("C:\\"), "/");
    // The mapping is not part of the fixture, so Q: is put back to "/" for the tests that follow.
    rt::paths::setDriveRoot('Q', "/");
}

TEST_F(PathsTest, ExactSpellingWinsOverCaseVariants) {
    writeBytes("a.txt", "lower");
    writeBytes("A.TXT", "upper");
    EXPECT_EQ(call("MEMOREAD", {text("a.txt")}).str(), "lower");
    EXPECT_EQ(call("MEMOREAD", {text("A.TXT")}).str(), "upper");
    // Neither file matches exactly. "A.TXT" sorts first because "A" is byte 65 and "a" is byte 97.
    EXPECT_EQ(call("MEMOREAD", {text("A.txt")}).str(), "upper");   // the first variant in byte order
}

TEST_F(PathsTest, AnsiNamesMeetUtf8NamesOnDisk) {
    // "Nómina.txt" in code page 1252, written by the program; read back upper-cased.
    EXPECT_TRUE(call("MEMOWRIT", {text(rt::uiText<u8"Nómina.txt">), text("pago"), Value::logical(false)}).asLogical());
    EXPECT_TRUE(std::filesystem::exists(u8"N\u00f3mina.txt"));
    // Accented letters must fold too: in code page 1252 "Ó" is byte D3 and "ó" is F3, while the
    // name on disk holds two bytes for that letter.
    EXPECT_EQ(call("MEMOREAD", {text(rt::uiText<u8"NÓMINA.TXT">)}).str(), "pago");
    EXPECT_EQ(rowNames(call("DIRECTORY", {text("N*.txt")})), std::vector<std::string>{rt::uiText<u8"Nómina.txt">});
}
#endif

}  // namespace
