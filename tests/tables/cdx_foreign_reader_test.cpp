// An independent reader (Perl's XBase::Index, through its index_dump tool) lists the entries
// of our tags in our order. Skipped where the tool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "runtime/tables/cdx.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_dir.h"
#include "tests/tables/cdx_defs.h"

using namespace rt::tables;

namespace {

bool haveReader() {
#ifdef _WIN32
    return false;
#else
    // Both checks are needed, since the module can be present while the index_dump script is not
    // on the PATH.
    return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0 &&
           std::system("command -v index_dump >/dev/null 2>&1") == 0;
#endif
}

// Runs the tool and keeps each printed line that starts with a word followed by a number, in the
// order printed. Other lines are dropped. Reading the key as a word loses its trailing blanks, so
// callers must pad it again before comparing.
std::vector<std::pair<std::string, uint32_t>> dump(const std::string& file, const char* tag, const char* type) {
    std::vector<std::pair<std::string, uint32_t>> out;
#ifndef _WIN32
    const std::string cmd = std::string("index_dump -type=") + type + " '" + file + "' " + tag + " 2>&1";
    std::string printed;
    testsupport::commandOutput(cmd, printed);
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string key;
        uint32_t rec = 0;
        if (in >> key >> rec) out.emplace_back(key, rec);
    }
#else
    (void)file, (void)tag, (void)type;   // the reader runs on POSIX only
#endif
    return out;
}

}  // namespace

TEST(CdxForeignReader, ListsOurTagOrder) {
    if (!haveReader()) GTEST_SKIP() << "Perl XBase::Index not installed";
    const std::string path = (testsupport::scratchDir() / "FOREIGN.CDX").string();
    std::vector<std::pair<std::string, uint32_t>> names, numbers;
    {
        // The inner block closes the bag before the other reader opens the file; the expected
        // lists are declared outside it to outlive the bag.
        auto bag = CdxBag::create(path);
        CdxTag& byName = bag->addTag(cdxtest::charTag("NOMBRE", 12, "UPPER(NOMBRE)"));
        CdxTag& bySalary = bag->addTag(cdxtest::numberTag("SUELDO", "SUELDO"));
        for (uint32_t r = 1; r <= 4000; ++r) {
            char k[16];
            // 4001 is prime, so the 4000 names are all different: record 1 gets 7919 % 4001 =
            // 3918, "EMP03918".
            std::snprintf(k, sizeof k, "EMP%05u", (r * 7919u) % 4001u);
            byName.insert(cdxkey::character(k, 12), r);
            // Values run from -400.5 to 595.5, so both signs occur, and 4000 records share at most
            // 997 values, which tests the order of ties. Record 1 gets 31 - 400.5 = -369.5.
            bySalary.insert(cdxkey::number(static_cast<double>((r * 31u) % 997u) - 400.5), r);
        }
        // Removes 1334 names and leaves 2666; the salary tag keeps all 4000 entries.
        for (uint32_t r = 1; r <= 4000; r += 3) {   // thin the pages out: merges
            char k[16];
            std::snprintf(k, sizeof k, "EMP%05u", (r * 7919u) % 4001u);
            ASSERT_TRUE(byName.erase(cdxkey::character(k, 12), r));
        }
        for (auto* tag : {&byName, &bySalary}) {
            CdxCursor c(*tag);
            auto& out = tag == &byName ? names : numbers;
            for (bool ok = c.first(); ok; ok = c.next()) out.emplace_back(c.key(), c.recno());
        }
    }
    const auto theirNames = dump(path, "NOMBRE", "char");
    // Stops here on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(theirNames.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(theirNames[i].second, names[i].second) << i;
        EXPECT_EQ(cdxkey::character(theirNames[i].first, 12), names[i].first) << i;
    }
    const auto theirNumbers = dump(path, "SUELDO", "num");
    ASSERT_EQ(theirNumbers.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(theirNumbers[i].second, numbers[i].second) << i;
        // Exact comparison works because every value ends in .5, which a double holds without
        // rounding.
        EXPECT_EQ(std::stod(theirNumbers[i].first), cdxkey::toNumber(numbers[i].first)) << i;
    }
}
