// Bad files: a truncated or corrupt DBF or FPT gives an error object naming the file, never a
// crash or an endless loop; the checked-in fuzz corpus replays through the same reader.
#include <filesystem>

#include "tests/support/source_dir.h"
#include "tests/tables/fuzz/table_input.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;
using rt::Value;

namespace {

// Builds one valid table with a memo, damages copies of its bytes in memory and checks which file
// the reader's error names. sample() yields the DBF and FPT images, the damage test alters them,
// and errorFileFor() packs both into one input for readTableInput. The corpus tests skip that
// packing and hand stored files to the same reader as they are.
class CorruptionTest : public TableTest {
protected:
    // A valid table with a memo: its two images.
    void sample(std::string& dbf, std::string& fpt) {
        call("DBCREATE", {text(path("good.dbf")), Value::array({row({text("NAME"), text("C"), num(8), num(0)}),
                                                                 row({text("NOTE"), text("M"), num(10), num(0)})})});
        EXPECT_TRUE(use("good.dbf", "G", false));
        for (int i = 0; i < 3; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text("row" + std::to_string(i))});
            call("FIELDPUT", {num(2), text("memo text " + std::to_string(i))});
        }
        call("DBCLOSEAREA");
        dbf = readBytes(dir / "good.dbf");
        fpt = readBytes(dir / "good.fpt");
    }

    // Feeds the images to the reader; the name of the file the error named ("" when none).
    std::string errorFileFor(const std::string& dbf, const std::string& fpt, bool* opened = nullptr) {
        std::string input(2, '\0');
        // The DBF's size goes first in two bytes, low byte first: 300 bytes give 0x2C 0x01. An
        // image of 65536 bytes or more would not fit.
        input[0] = static_cast<char>(dbf.size() & 0xFF);
        input[1] = static_cast<char>(dbf.size() >> 8);
        input += dbf + fpt;
        std::string file;
        bool ok = readTableInput(reinterpret_cast<const uint8_t*>(input.data()), input.size(), dir.string(), &file);
        if (opened) *opened = ok;
        return std::filesystem::path(file).filename().string();
    }
};

TEST_F(CorruptionTest, GoodSampleReadsWithoutErrors) {
    std::string dbf, fpt;
    sample(dbf, fpt);
    bool opened = false;
    EXPECT_EQ(errorFileFor(dbf, fpt, &opened), "");
    EXPECT_TRUE(opened);
}

TEST_F(CorruptionTest, EachDamageNamesTheDamagedFile) {
    std::string dbf, fpt;
    sample(dbf, fpt);
    struct Case {
        const char* what;
        std::string dbf, fpt;
        const char* file;
    };
    // A record takes 19 bytes (delete flag, 8 for NAME, 10 for NOTE), so cutting 20 damages the
    // third record even if an end-of-file byte follows it.
    std::string fewRecords = dbf.substr(0, dbf.size() - 20);
    std::string badVersion = dbf;
    badVersion[0] = '\x07';
    std::string badRecordLen = dbf;
    badRecordLen[10] = '\x55';
    std::string hugeHeader = dbf;
    hugeHeader[8] = '\xFF';
    hugeHeader[9] = '\xFF';
    std::string badPointer = dbf;
    // Takes only the low byte of the header length, so the header must stay under 256 bytes; 1
    // passes the delete flag and 8 passes NAME. The new pointer is ten characters wide, which
    // keeps the image's size.
    size_t firstMemo = static_cast<unsigned char>(dbf[8]) + 1 + 8;
    badPointer.replace(firstMemo, 10, "  99999999");
    std::string cutMemo = fpt.substr(0, 600);
    std::string longMemo = fpt;
    // Sets the high byte of the first memo's big-endian length, which follows its 4-byte type, so
    // a short text claims about two billion bytes.
    longMemo[512 + 4] = '\x7F';
    Case cases[] = {
        {"header cut", dbf.substr(0, 20), fpt, "fuzz.dbf"},
        {"records cut", fewRecords, fpt, "fuzz.dbf"},
        {"unknown version", badVersion, fpt, "fuzz.dbf"},
        {"record length", badRecordLen, fpt, "fuzz.dbf"},
        {"header length", hugeHeader, fpt, "fuzz.dbf"},
        {"memo pointer", badPointer, fpt, "fuzz.fpt"},
        {"memo file cut", dbf, cutMemo, "fuzz.fpt"},
        {"memo length", dbf, longMemo, "fuzz.fpt"},
        {"memo header cut", dbf, fpt.substr(0, 4), "fuzz.fpt"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorFileFor(c.dbf, c.fpt), c.file) << c.what;
}

TEST_F(CorruptionTest, CorpusReplaysWithoutCrashing) {
    auto corpus = testsupport::sourceDir() / "tests" / "tables" / "corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::string bytes = readBytes(entry.path());
        readTableInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.string());
        ++files;
    }
    // Without a minimum, an empty corpus directory would pass with nothing read.
    EXPECT_GT(files, 5);
}

// The walks over an order of each corpus table end (as the table fuzz target drives them).
TEST_F(CorruptionTest, CorpusTablesWalkTheirOrderToAnEnd) {
    auto corpus = testsupport::sourceDir() / "tests" / "tables" / "corpus";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::string bytes = readBytes(entry.path());
        // Starts true, so an input for which the reader leaves the flag alone passes.
        bool walksEnded = true;
        readTableInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.string(), nullptr, &walksEnded);
        EXPECT_TRUE(walksEnded) << entry.path();
    }
}

}  // namespace
