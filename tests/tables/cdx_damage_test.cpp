// Damaged, truncated and half-written index files: an error naming the file, never a crash,
// never an endless walk, never wrong rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/tables/cdx.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/source_dir.h"
#include "tests/tables/cdx_defs.h"
#include "tests/tables/cdx_probe.h"

using namespace rt::tables;
namespace fs = std::filesystem;

namespace {

// Builds D.CDX in dir with two tags and returns its path; the bag closes on return, so callers
// work on the file alone. The NOMBRE keys come out distinct because 7919 is prime and does not
// divide keys + 1 for the sizes used here: with 2000 keys, record 1 gets 7919 % 2001 = 1916,
// stored as "K1916".
std::string makeBag(const fs::path& dir, int keys) {
    const std::string path = (dir / "D.CDX").string();
    auto bag = CdxBag::create(path);
    CdxTag& a = bag->addTag(cdxtest::charTag("NOMBRE", 10));
    CdxTag& b = bag->addTag(cdxtest::numberTag("NUM", "NUM"));
    for (int r = 1; r <= keys; ++r) {
        a.insert(cdxkey::character("K" + std::to_string((r * 7919) % (keys + 1)), 10), static_cast<uint32_t>(r));
        // Only the values 0 to 96 occur, so with 2000 keys each one covers 20 or 21 records and
        // equal keys are told apart by record number.
        b.insert(cdxkey::number(r % 97), static_cast<uint32_t>(r));
    }
    return path;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating matters when the new bytes are shorter than the old file, or its tail would survive.
// The stream closes on return, so the next open sees the whole content.
void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(CdxDamage, SoundFileProbesClean) {
    // The control case: an error from the damaged copies means something only if an undamaged bag
    // gives none.
    EXPECT_EQ(cdxprobe::probe(makeBag(testsupport::scratchDir(), 2000)), "");
}

TEST(CdxDamage, TruncatedFileNamesTheFile) {
    const std::string path = makeBag(testsupport::scratchDir(), 2000);
    const std::string full = bytesOf(path);
    // The cuts run from an empty file to one that lacks only its last 100 bytes, and each must be
    // noticed.
    for (size_t cut : {size_t{0}, size_t{20}, size_t{700}, size_t{1500}, full.size() / 2, full.size() - 100}) {
        writeFileBytes(path, full.substr(0, cut));
        const std::string err = cdxprobe::probe(path);
        EXPECT_NE(err, "") << cut;
        EXPECT_NE(err.find("D.CDX"), std::string::npos) << err;
    }
}

TEST(CdxDamage, HalfWrittenFileIsReportedUntilRebuilt) {
    const std::string path = makeBag(testsupport::scratchDir(), 500);
    std::string bytes = bytesOf(path);
    bytes[16] = 1;   // the "being written" mark a killed writer leaves behind
    writeFileBytes(path, bytes);
    try {
        CdxBag::open(path, false, false);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "opened a half-written index";
    } catch (const CdxError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(std::string(e.what()).find("DBREINDEX"), std::string::npos);
    }
    // Recreating the bag (what a rebuild does) makes it usable again.
    auto bag = CdxBag::create(path);
    // The old file held two tags; create starts over without reading them, so the mark does not
    // stop it.
    EXPECT_TRUE(bag->tags().empty());
}

TEST(CdxDamage, FlippedBytesNeverCrashOrHang) {
    const fs::path dir = testsupport::scratchDir();
    const std::string path = makeBag(dir, 1500);
    const std::string good = bytesOf(path);
    std::mt19937 rng(11);
    int errors = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        // Cycles through 1 to 8 changed bytes: round 0 changes one, round 7 eight, round 8 one
        // again.
        const int flips = 1 + round % 8;
        for (int i = 0; i < flips; ++i) {
            const size_t at = std::uniform_int_distribution<size_t>(0, bad.size() - 1)(rng);
            // The new value may equal the old one, so a round can leave the file intact. That is
            // why the test asks for some errors, not one per round.
            bad[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
        writeFileBytes(path, bad);
        // A sound bag of 1500 keys is walked whole within 5000 steps; the limit ends walks that
        // damaged links send round in circles.
        if (!cdxprobe::probe(path, 5000).empty()) ++errors;
    }
    EXPECT_GT(errors, 0);
}

TEST(CdxDamage, CorpusReplays) {
    const fs::path corpus = testsupport::sourceDir() / "tests" / "tables" / "corpus";
    const fs::path dir = testsupport::scratchDir();
    int files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        if (e.path().extension() != ".cdx") continue;
        const fs::path copy = dir / e.path().filename();
        // Replays run on a copy, which keeps the corpus files as they are.
        fs::copy_file(e.path(), copy, fs::copy_options::overwrite_existing);
        // The result is ignored on purpose: a clean read and a CdxError are both fine, and only a
        // crash, a hang or another exception fails.
        cdxprobe::probe(copy.string(), 5000);
        ++files;
    }
    // Without this, a corpus with no .cdx files would pass having tested nothing.
    EXPECT_GT(files, 0);
}

TEST(CdxDamage, BatchMarksTheFileUntilItEnds) {
    const std::string path = makeBag(testsupport::scratchDir(), 100);
    auto bag = CdxBag::open(path, false, false);   // shared, so the test can read the file
    bag->beginBatch();
    ASSERT_GT(bytesOf(path).size(), 16u);
    // Starting a batch does not mark the file; the first change does.
    EXPECT_EQ(bytesOf(path)[16], 0);
    bag->find("NOMBRE")->insert(cdxkey::character("NUEVO", 10), 101);
    EXPECT_EQ(bytesOf(path)[16], 1);   // a process killed now leaves a detectable file
    bag->endBatch();
    EXPECT_EQ(bytesOf(path)[16], 0);
    EXPECT_EQ(bag->find("NOMBRE")->count(), 101u);
}

TEST(CdxDamage, RefusedDuplicateKeepsTheBatch) {
    const std::string path = (testsupport::scratchDir() / "C.CDX").string();
    auto bag = CdxBag::create(path);
    CdxTagDef d = cdxtest::charTag("CAND", 4);
    d.candidate = true;
    CdxTag& tag = bag->addTag(d);
    bag->beginBatch();
    EXPECT_TRUE(tag.insert("AAAA", 1));
    // A refused key is an ordinary error, unlike a failed write: the batch stays usable and the
    // next insert succeeds.
    EXPECT_THROW(tag.insert("AAAA", 2), CdxError);
    EXPECT_TRUE(tag.insert("BBBB", 3));
    bag->endBatch();
    // Closing first makes the count below come from the file, where records 1 and 3 remain.
    bag.reset();
    EXPECT_EQ(CdxBag::open(path, true, false)->find("CAND")->count(), 2u);
}

// A write that fails with a batch's changes pending cannot be trusted in this process either:
// every access fails as the next open will, and only the tags are read, for a rebuild.
TEST(CdxDamage, FailedWriteInABatchLeavesTheBagAnErrorUntilRebuilt) {
    const std::string path = makeBag(testsupport::scratchDir(), 100);
    auto bag = CdxBag::open(path, false, true);
    bag->beginBatch();
    CdxTag* tag = bag->find("NOMBRE");
    tag->insert(cdxkey::character("NUEVO", 10), 101);
    // Stages the failure without a real disk error: the exception unwinds through the write access
    // while both inserts are still pending.
    EXPECT_THROW(
        {
            CdxStore::Access write(bag->store(), true);
            tag->insert(cdxkey::character("OTRO", 10), 102);
            throw CdxError(path, "escritura fallida");
        },
        CdxError);
    try {
        tag->count();
        FAIL() << "a broken bag was read";
    } catch (const CdxError& e) {
        EXPECT_TRUE(e.halfWritten());
    }
    EXPECT_THROW(tag->insert(cdxkey::character("MAS", 10), 103), CdxError);
    // Salvage opens up the tag list only; the insert below still throws.
    bag->store().setSalvage(true);
    EXPECT_EQ(bag->tags().size(), 2u);
    EXPECT_THROW(tag->insert(cdxkey::character("MAS", 10), 103), CdxError);
    bag.reset();   // nothing more is written: the mark stays
    EXPECT_EQ(bytesOf(path)[16], 1);
    EXPECT_THROW(CdxBag::open(path, false, true), CdxError);
}
