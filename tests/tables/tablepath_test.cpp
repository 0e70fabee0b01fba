// The parts of a table's file name: with its folder, drive or either slash in front, with an
// extension or without, a dot in a folder name not taken for the file's.
#include <gtest/gtest.h>

#include <string>

#include "runtime/tables/tablepath.h"

namespace {

struct NameCase {
    const char* path;
    const char* file;
    const char* base;
};

TEST(TablePath, FileNameAndBaseNameLeaveTheFolderBehind) {
    const NameCase cases[] = {
        {"NMCTATRA.DBF", "NMCTATRA.DBF", "NMCTATRA"},
        {"EMP1\\NMCTTRX1.CDX", "NMCTTRX1.CDX", "NMCTTRX1"},
        {"C:NOMINA", "NOMINA", "NOMINA"},
        {"datos/v1.2/nomina", "nomina", "nomina"},
        {"EMP1\\", "", ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(rt::tables::fileName(c.path), c.file) << c.path;
        EXPECT_EQ(rt::tables::baseName(c.path), c.base) << c.path;
    }
}

}  // namespace
