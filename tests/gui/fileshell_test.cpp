// Long names, drives and text padded to a width in pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/winapi/drives.h"
#include "source/winapi/wintext.h"

namespace {

using rt::Value;

using rt::lib::call;
using rt::lib::text;

// Each test reaches runtime functions by name through call and checks the answer against Windows
// itself or against a property such as the measured width. Only the first test touches the disk,
// making a folder and a file in the current directory and removing them at its end. The padding
// test measures its results with GETTEXTWIDTH instead of comparing fixed strings, since the number
// of fill characters depends on the font.
TEST(FileShell, ShortPathsComeBackInTheirLongForm) {
    CreateDirectoryA("Carpeta de nombre largo", nullptr);
    std::ofstream("Carpeta de nombre largo\\Archivo de prueba.txt") << "x";
    char full[MAX_PATH] = {}, shortPath[MAX_PATH] = {};
    GetFullPathNameA("Carpeta de nombre largo\\Archivo de prueba.txt", MAX_PATH, full, nullptr);
    // GetShortPathNameA returns 0 for a file that does not exist, so the file is created first.
    ASSERT_GT(GetShortPathNameA(full, shortPath, MAX_PATH), 0u);
    EXPECT_EQ(call("SFN2LFN", {text(shortPath)}).str(), full);
    // Forward slashes and surrounding blanks must give the same long path.
    std::string slashed = shortPath;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    EXPECT_EQ(call("SFN2LFN", {text("  " + slashed + " ")}).str(), full);
    // A missing file gives an empty string, while a bare root comes back as it is.
    EXPECT_EQ(call("SFN2LFN", {text("C:\\no\\existe.txt")}).str(), "");
    EXPECT_EQ(call("SFN2LFN", {text("C:\\")}).str(), "C:\\");
    DeleteFileA("Carpeta de nombre largo\\Archivo de prueba.txt");
    RemoveDirectoryA("Carpeta de nombre largo");
}

TEST(FileShell, DrivesIncludeTheSystemDrive) {
    Value drives = call("ADRIVES", {});
    bool hasC = false;
    for (const Value& d : drives.arr()->items) hasC = hasC || d.str() == "C:";
    EXPECT_TRUE(hasC);
    EXPECT_FALSE(call("ISCDROM", {text("C:\\")}).asLogical());
}

TEST(FileShell, LocalDrivesAreTheSystemsRootsHoweverMany) {
    Value drives = call("GETLOCALDRIVES", {});
    ASSERT_TRUE(drives.isArray());
    bool hasC = false;
    for (const Value& d : drives.arr()->items) hasC = hasC || d.str() == "C:\\";
    EXPECT_TRUE(hasC);
    // Twenty drives, more than a fixed 78-character answer holds.
    std::string twenty;
    // Builds "c:\" plus a null for 'c' to 'v': 20 entries of 4 characters, 80 in all. The roots
    // come back in upper case.
    for (char d = 'c'; d < 'c' + 20; ++d) twenty += std::string(1, d) + ":\\" + std::string(1, '\0');
    std::vector<std::string> roots = win::driveRoots(twenty);
    ASSERT_EQ(roots.size(), 20u);
    EXPECT_EQ(roots.front(), "C:\\");
    EXPECT_EQ(roots.back(), "V:\\");
    EXPECT_EQ(call("GETDRIVETYPE", {text("C:\\")}).str(), "Hard Drive");
}

TEST(FileShell, PaddingReachesTheWidthInPixels) {
    auto width = [](const std::string& s) { return call("GETTEXTWIDTH", {Value::integer(0), text(s)}).asInt64(); };
    std::string right = call("XPADR", {text("Total"), Value::integer(120), text(".")}).str();
    EXPECT_EQ(right.rfind("Total", 0), 0u);
    EXPECT_GE(width(right), 120);
    // One dot fewer must fall short of 120, so the padding stops at the first character that
    // reaches the width.
    EXPECT_LT(width(right.substr(0, right.size() - 1)), 120);
    std::string left = call("XPADL", {text("9"), Value::integer(60)}).str();
    EXPECT_EQ(left.back(), '9');
    EXPECT_GE(width(left), 60);
    std::string centred = call("XPADC", {text("  Hola  "), Value::integer(200)}).str();
    size_t at = centred.find("Hola");
    ASSERT_NE(at, std::string::npos);
    // The 4 is the length of "Hola". The casts keep the difference signed when the left side is
    // the longer one.
    EXPECT_LE(static_cast<int64_t>(centred.size() - at - 4) - static_cast<int64_t>(at), 1);
    // A width smaller than the text trims the blanks but cuts no letters.
    EXPECT_EQ(call("XPADC", {text(" Hola "), Value::integer(1)}).str(), "Hola");
}

}  // namespace
