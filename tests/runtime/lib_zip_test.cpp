// Zip archives: round trip by name with progress callbacks, archives of the zip tools and
// with data descriptors read back, hostile entry names refused with nothing written, damaged
// archives refused with no file left under its final name, links in the target folder never
// followed, temporary names that no entry can take, and the limits refused clearly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/lib/fileio.h"
#include "runtime/lib/values.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/zip.h"
#include "runtime/lib/zipformat.h"
#include "tests/runtime/error_capture.h"
#include "tests/runtime/runtime_state.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using rt::Value;
namespace fs = std::filesystem;
namespace zf = rt::zip::format;

using rt::lib::text;
using rt::lib::call;

// Files through the path layer, as the program names them.
void put(const std::string& appPath, const std::string& bytes) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the file missing.
    ASSERT_EQ(rt::fileio::replaceFile(rt::paths::resolve(appPath), bytes), 0) << appPath;
}
std::string get(const std::string& appPath) {
    // A fatal ASSERT needs a function that returns void, so a failed read is recorded with EXPECT
    // and whatever out holds is returned.
    std::string out;
    EXPECT_EQ(rt::fileio::readWhole(rt::paths::resolve(appPath), out), 0) << appPath;
    return out;
}
bool present(const std::string& appPath) { return rt::fileio::exists(rt::paths::resolve(appPath)); }
void folder(const std::string& appPath) { rt::fileio::makeFolder(rt::paths::resolve(appPath)); }

// Names in a folder, recursively, "/" between folders.
std::vector<std::string> tree(const std::string& nativeFolder) {
    std::vector<std::string> names;
    // A folder that does not exist gives the same empty list as an empty one.
    if (!fs::exists(nativeFolder)) return names;
    for (const auto& e : fs::recursive_directory_iterator(nativeFolder))
        names.push_back(fs::relative(e.path(), nativeFolder).generic_string());
    // The directory iterator promises no order; sorting lets the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// On Windows the answer is always no, so the steps that need a command line tool are left out
// there.
bool haveTool(const char* tool) {
#ifdef _WIN32
    (void)tool;
    return false;
#else
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

// A link at `at` to `to` (relative to the link's folder, "/" between folders), as another
// program may have left one in a target folder; false where none can be made here.
bool makeLink(const std::string& to, const std::string& at, bool folder) {
#ifdef _WIN32
    std::string windowsTo = to;
    // The target is stored in the link as text, so it needs the separators Windows itself
    // resolves.
    std::replace(windowsTo.begin(), windowsTo.end(), '/', '\\');
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    // A reported success is not enough: the link must also be seen as one by isLink, the check
    // that decides the result on each path that gets as far as making a link.
    if (CreateSymbolicLinkA(at.c_str(), windowsTo.c_str(), flags) && rt::fileio::isLink(at)) return true;
    // Under wine, which makes no links of its own, the host's tool makes one (wine shows a link
    // to a folder as a reparse point, one to a file as the file). Wine cannot wait for a host
    // process: the link is looked for until it shows, for 10 s at the most.
    rt::process::Child ln("/bin/ln", {"-s", to, at});
    if (!ln.started()) return false;
    ln.detach();
    for (int i = 0; i < 500 && !rt::fileio::exists(at); ++i) Sleep(20);
#else
    // With an error code the calls do not throw; a failure shows up as false from isLink below.
    std::error_code ec;
    if (folder) fs::create_directory_symlink(to, at, ec);
    else fs::create_symlink(to, at, ec);
#endif
    return rt::fileio::isLink(at);
}

// Pseudo-random bytes from a fixed seed: the same on each run, and without repeats that deflate
// could use.
std::string incompressible(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245 + 12345;
        // The top byte is taken because the low bits of such a generator, which wraps at 32 bits,
        // repeat after a short cycle.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// An archive built by hand, to hold what our writer never writes.
struct Crafted {
    std::string name;
    std::string data;
    bool deflate = true;
    bool descriptor = false;   // sizes and CRC after the data, zero in the local header
};

// The bytes of an archive with, for each entry in order, where its local header and its packed
// data begin. Tests use the offsets to damage one chosen spot.
struct CraftedArchive {
    std::string bytes;
    std::vector<size_t> localOffsets;
    std::vector<size_t> dataOffsets;
};

std::string rawDeflate(const std::string& data) {
    z_stream zs{};
    // Negative window bits make zlib write a bare deflate stream, without its own header and
    // checksum, as a zip entry needs.
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can take, so the single deflate call
    // below can finish without a second buffer.
    std::string out(deflateBound(&zs, data.size()) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Writes the entries one after another, collects their directory records on the side, then appends
// the directory and the end record. Names go in unchecked, which is how the tests get hostile ones
// into an archive.
CraftedArchive craft(const std::vector<Crafted>& entries) {
    CraftedArchive a;
    std::string directory;
    for (const Crafted& c : entries) {
        std::string packed = c.deflate ? rawDeflate(c.data) : c.data;
        rt::zip::EntryInfo e;
        e.name = e.rawName = c.name;
        e.madeBy = 20;
        e.needed = 20;
        e.flags = c.descriptor ? 8 : 0;
        e.method = c.deflate ? 8 : 0;
        // A DOS date: the year offset from bit 9 up, the month in bits 5 to 8, the day in the low
        // five bits.
        e.dosDate = (40 << 9) | (3 << 5) | 7;
        // The CRC is taken over the unpacked data, whatever the method.
        e.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(c.data.data()), static_cast<uInt>(c.data.size())));
        e.compressedSize = static_cast<uint32_t>(packed.size());
        e.size = static_cast<uint32_t>(c.data.size());
        // Must be read before the local header is appended, while the size of the archive is still
        // the start of this entry.
        e.localOffset = static_cast<uint32_t>(a.bytes.size());
        rt::zip::EntryInfo local = e;
        // Only the local copy is zeroed. The directory record made from e keeps the real values,
        // so a reader has to take them from there.
        if (c.descriptor) local.crc = local.compressedSize = local.size = 0;
        a.localOffsets.push_back(a.bytes.size());
        a.bytes += zf::localHeader(local);
        a.dataOffsets.push_back(a.bytes.size());
        a.bytes += packed;
        if (c.descriptor) {
            // The signature of a data descriptor; CRC, packed size and unpacked size follow in
            // that order.
            zf::put32(a.bytes, 0x08074b50);
            zf::put32(a.bytes, e.crc);
            zf::put32(a.bytes, e.compressedSize);
            zf::put32(a.bytes, e.size);
        }
        directory += zf::centralRecord(e);
    }
    // The directory starts where the last entry ends, so this is taken before the directory is
    // appended.
    uint32_t at = static_cast<uint32_t>(a.bytes.size());
    a.bytes += directory;
    a.bytes += zf::endRecord(entries.size(), static_cast<uint32_t>(directory.size()), at);
    return a;
}

class ZipTest : public ::testing::Test {
protected:
    // Declared before scratch, so it is built first and destroyed last.
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder scratch;

    // Runs the call expecting one error; returns the error object.
    static Value expectError(std::string_view name, std::initializer_list<Value> args, int genCode) {
        // The error is answered with false, which then becomes the result of the failed call.
        rt::testing::ErrorCapture capture(Value::logical(false));
        Value r = rt::runtime().call(name, args);
        EXPECT_FALSE(r.asLogical());
        EXPECT_EQ(capture.errors.size(), 1u) << name;
        // Without this, last() and back() below would be used on an empty list; the caller gets
        // nil after the count has already failed.
        if (capture.errors.empty()) return Value();
        EXPECT_EQ(capture.last(rt::ErrField::SubSystem).str(), "BASE");
        EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), genCode)
            << capture.last(rt::ErrField::Description).str();
        EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), name);
        return capture.errors.back();
    }
};

TEST_F(ZipTest, RoundTripByNameKeepsPathsAndReportsProgress) {
    std::string table;
    // The lines differ only in a number that repeats every 97 rows, so this table deflates to well
    // under a tenth of its size, as checked further down.
    for (int i = 0; i < 5000; ++i) table += "EMPLEADO " + std::to_string(i % 97) + " SUELDO 1500.00\r\n";
    const std::string noise = incompressible(200000);
    const std::string accented = rt::uiText<u8"NÓMINA AÑO.TXT">;
    folder("EMPRESA1");
    folder("EMPRESA1\\SUB");
    put("EMPRESA1\\NMCTATRA.DBF", table);
    put("EMPRESA1\\FOTO.BMP", noise);
    put("EMPRESA1\\VACIO.TXT", "");
    put("EMPRESA1\\SUB\\" + accented, "acentos");

    std::vector<std::pair<int64_t, int64_t>> steps;
    // The block gets the bytes done and the total, and frame arguments count from 1. It holds
    // steps by reference, so steps must outlive it.
    Value progress = rt::nativeBlock([&](rt::Frame& f) {
        steps.emplace_back(f.arg(1).asInt64(), f.arg(2).asInt64());
        return Value();
    });
    for (const char* file : {"EMPRESA1\\NMCTATRA.DBF", "EMPRESA1\\FOTO.BMP", "EMPRESA1\\VACIO.TXT"}) {
        // Each file is judged on its own steps. The empty file has to report too: its first and
        // last step are both 0 of 0.
        steps.clear();
        EXPECT_TRUE(call("ZIPADDFILE", {text("COPIA.PK1"), text(file), progress}).asLogical()) << file;
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().first, 0);
        EXPECT_EQ(steps.back().first, steps.back().second);   // ends at the file's size
    }
    // From inside the company folder, under the name the restore expects.
    ASSERT_EQ(rt::paths::changeFolder("EMPRESA1"), 0);
    // The archive is now one level up. Nil as the third argument means no progress block; the
    // fourth is the name to store, since the path given, SUB\..., lacks the company folder.
    EXPECT_TRUE(call("ZIPADDFILE", {text("..\\COPIA.PK1"), text("SUB\\" + accented), Value(),
                                    text("EMPRESA1\\SUB\\" + accented)})
                    .asLogical());
    ASSERT_EQ(rt::paths::changeFolder(".."), 0);

    EXPECT_EQ(call("ZIPCOUNT", {text("COPIA.PK1")}).asInt64(), 4);
    // Entries are listed in the order they were added, with "/" although the paths were given with
    // "\".
    EXPECT_EQ(rttest::show(call("ZIPLIST", {text("COPIA.PK1")})),
              "{\"EMPRESA1/NMCTATRA.DBF\", \"EMPRESA1/FOTO.BMP\", \"EMPRESA1/VACIO.TXT\", \"EMPRESA1/SUB/" + accented +
                  "\"}");
    std::vector<rt::zip::EntryInfo> entries;
    ASSERT_FALSE(rt::zip::listEntries("COPIA.PK1", entries).failed());
    EXPECT_EQ(entries[0].method, zf::kDeflated);
    EXPECT_LT(entries[0].compressedSize, entries[0].size / 10);
    EXPECT_EQ(entries[1].method, zf::kStored);   // deflating would have made it bigger
    // The accented name is not plain ASCII, so its entry must carry the flag that says the name is
    // UTF-8.
    EXPECT_EQ(entries[3].flags & zf::kFlagUtf8, zf::kFlagUtf8);

    if (haveTool("unzip")) {
        EXPECT_EQ(std::system("unzip -tqq COPIA.PK1 >/dev/null 2>&1"), 0);
        EXPECT_EQ(std::system("unzip -qq -o COPIA.PK1 -d bytool >/dev/null 2>&1"), 0);
        EXPECT_EQ(get("bytool\\EMPRESA1\\NMCTATRA.DBF"), table);
    }

    std::vector<std::string> seen;
    // The block gets the entry's name and its running number, which starts at 1.
    Value onEntry = rt::nativeBlock([&](rt::Frame& f) {
        seen.push_back(f.arg(1).str() + "#" + std::to_string(f.arg(2).asInt64()));
        return Value();
    });
    EXPECT_TRUE(call("ZIPEXTRACTALL", {text("COPIA.PK1"), text("RESTORE"), onEntry}).asLogical());
    EXPECT_EQ(seen, (std::vector<std::string>{"EMPRESA1/NMCTATRA.DBF#1", "EMPRESA1/FOTO.BMP#2", "EMPRESA1/VACIO.TXT#3",
                                              "EMPRESA1/SUB/" + accented + "#4"}));
    EXPECT_EQ(get("RESTORE\\EMPRESA1\\NMCTATRA.DBF"), table);
    EXPECT_EQ(get("RESTORE\\EMPRESA1\\FOTO.BMP"), noise);
    EXPECT_EQ(get("RESTORE\\EMPRESA1\\VACIO.TXT"), "");
    EXPECT_EQ(get("RESTORE\\EMPRESA1\\SUB\\" + accented), "acentos");
    // Four files and the two folders EMPRESA1 and EMPRESA1/SUB make 6.
    EXPECT_EQ(tree("RESTORE").size(), 6u);   // no temporary file left over
}

TEST_F(ZipTest, ReadsArchivesOfTheZipTool) {
    if (!haveTool("zip")) GTEST_SKIP() << "the zip command is not installed";
    fs::create_directories("src/dir/deep");
    put("src\\dir\\deep\\a.txt", std::string(10000, 'a'));
    put("src\\dir\\b.txt", "bee");
    put("src\\stored.txt", "kept as it is");
    // The first command deflates and adds a record for each folder; the second adds to the same
    // archive with -0, which stores without packing. One archive thus holds both methods.
    ASSERT_EQ(std::system("cd src && zip -qr ../made.zip dir && zip -q0 ../made.zip stored.txt"), 0);
    // Written to a pipe, the tool cannot seek back: sizes and CRC follow the data.
    ASSERT_EQ(std::system("cd src && zip -q - stored.txt | cat > ../piped.zip"), 0);

    EXPECT_EQ(call("ZIPCOUNT", {text("made.zip")}).asInt64(), 5);   // two folders, three files
    EXPECT_TRUE(call("ZIPEXTRACTALL", {text("made.zip"), text("out")}).asLogical());
    EXPECT_EQ(get("out\\dir\\deep\\a.txt"), std::string(10000, 'a'));
    EXPECT_EQ(get("out\\dir\\b.txt"), "bee");
    EXPECT_EQ(get("out\\stored.txt"), "kept as it is");
    EXPECT_TRUE(call("ZIPEXTRACTALL", {text("piped.zip"), text("piped")}).asLogical());
    EXPECT_EQ(get("piped\\stored.txt"), "kept as it is");
}

TEST_F(ZipTest, ReadsDataDescriptorsAndStoredEntries) {
    // The folder entry "a/" comes after a file inside it, so the folder already exists when its
    // turn comes. The stored entry has zero sizes in its local header, and stored data carries no
    // end mark of its own, so its length has to come from the directory.
    put("dd.zip", craft({{"a/one.txt", std::string(3000, 'x'), true, true},
                         {"two.txt", "stored after a descriptor", false, true},
                         {"a/", "", false, false}})
                      .bytes);
    EXPECT_TRUE(call("ZIPEXTRACTALL", {text("dd.zip"), text("t")}).asLogical());
    EXPECT_EQ(get("t\\a\\one.txt"), std::string(3000, 'x'));
    EXPECT_EQ(get("t\\two.txt"), "stored after a descriptor");
}

TEST_F(ZipTest, HostileNamesAreRefusedBeforeAnythingIsWritten) {
    // Parent steps with either slash or both, rooted paths, drive letters with and without a
    // slash, a server path, ".." followed by a blank, and a device name with an extension.
    const char* hostile[] = {"../evil.txt", "/abs_evil.txt", "..\\evil.txt", "C:/x_evil.txt", "sub/../../evil.txt",
                             "sub/..\\..\\evil.txt", "\\\\server\\evil.txt", "sub/.. /evil.txt", "NUL.txt", "c:evil.txt"};
    fs::create_directories("box/target");
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        // The harmless entry comes first. It would be on disk if names were checked one at a time
        // during extraction, so the empty target below shows that all are checked beforehand.
        put("box\\evil.zip", craft({{"first.txt", "harmless"}, {name, "gotcha"}}).bytes);
        Value err = expectError("ZIPEXTRACTALL", {text("box\\evil.zip"), text("box\\target")}, rt::eg::Corruption);
        // The message must quote the offending name as it stands in the archive.
        EXPECT_NE(rt::errorField(err, rt::ErrField::Description).str().find(name), std::string::npos);
        EXPECT_EQ(tree("box/target"), std::vector<std::string>{});
        // The parent of the target is listed as well, since that is where "../evil.txt" would
        // land.
        EXPECT_EQ(tree("box"), (std::vector<std::string>{"evil.zip", "target"}));
        EXPECT_FALSE(fs::exists("evil.txt"));
        EXPECT_FALSE(fs::exists("../evil.txt"));
        EXPECT_FALSE(fs::exists("/abs_evil.txt"));
        EXPECT_FALSE(fs::exists("C:/x_evil.txt"));
    }
}

TEST_F(ZipTest, LinksInTheTargetFolderAreNeverFollowed) {
    fs::create_directories("box/target");
    fs::create_directories("box/outside");
    put("box\\outside\\kept.txt", "kept");
    // The target is relative to the link's own folder: from box/target, "../outside" is
    // box/outside.
    if (!makeLink("../outside", "box/target/plink", true)) GTEST_SKIP() << "no link can be made here";
    // "PLINK/x" has to be caught too, even where the file system tells case apart. "plink/" is a
    // folder entry that names the link itself.
    std::vector<const char*> throughLink = {"plink/x", "PLINK/x", "plink/sub/x", "plink/"};
    // A link to a file may be impossible where one to a folder worked; the test then goes on with
    // the folder cases alone.
    if (makeLink("../outside/kept.txt", "box/target/flink", false)) throughLink.insert(throughLink.end(), {"flink", "Flink"});
    for (const char* name : throughLink) {
        SCOPED_TRACE(name);
        put("box\\evil.zip", craft({{"first.txt", "harmless"}, {name, "gotcha"}}).bytes);
        // The archive itself is sound and the obstacle is in the target folder, so the error is
        // Create and not Corruption.
        Value err = expectError("ZIPEXTRACTALL", {text("box\\evil.zip"), text("box\\target")}, rt::eg::Create);
        std::string description = rt::errorField(err, rt::ErrField::Description).str();
        EXPECT_NE(description.find(name), std::string::npos) << description;
        EXPECT_NE(description.find("enlace"), std::string::npos) << description;
        // Both the list and the contents of the outside folder are checked: a new file would show
        // in the first, an overwritten one in the second.
        EXPECT_EQ(tree("box/outside"), std::vector<std::string>{"kept.txt"});
        EXPECT_EQ(get("box\\outside\\kept.txt"), "kept");
        EXPECT_FALSE(present("box\\target\\first.txt"));   // refused before anything is written
    }
    // A name beside the links is extracted as usual.
    put("box\\fine.zip", craft({{"plink2/x", "fine"}}).bytes);
    // "plink2" begins with the link's name but is another folder, so the check has to compare
    // whole path parts and not leading characters.
    EXPECT_TRUE(call("ZIPEXTRACTALL", {text("box\\fine.zip"), text("box\\target")}).asLogical());
    EXPECT_EQ(get("box\\target\\plink2\\x"), "fine");
    EXPECT_EQ(tree("box/outside"), std::vector<std::string>{"kept.txt"});
}

TEST_F(ZipTest, TemporaryNamesNeverTakeANameTheArchiveHolds) {
    folder("t");
    // This file was in the folder before and is not part of the archive, so extracting "W" must
    // not use its name as a temporary one.
    put("t\\W.~zx", "not in the archive");
    // Each entry's temporary name would be the name of an entry before it, or of a file there.
    const std::vector<Crafted> entries = {{"X.~zx", "clashing entry"},      {"X", "plain entry"},
                                          {"d/Y.~ZX", "other case"},         {"d/y", "lower"},
                                          {"Z.~zx/inner.txt", "in a folder"}, {"Z", "zed"},
                                          {"W", "double-u"}};
    put("clash.zip", craft(entries).bytes);
    EXPECT_TRUE(call("ZIPEXTRACTALL", {text("clash.zip"), text("t")}).asLogical());
    // Each entry must keep its own data; a temporary file written over an earlier entry would show
    // as wrong contents here.
    for (const Crafted& e : entries) EXPECT_EQ(get("t\\" + e.name), e.data) << e.name;
    EXPECT_EQ(get("t\\W.~zx"), "not in the archive");
    // Seven entries, the file that was there before, and the folders "Z.~zx" and "d" make ten
    // names, in byte order with capitals first.
    EXPECT_EQ(tree("t"), (std::vector<std::string>{"W", "W.~zx", "X", "X.~zx", "Z", "Z.~zx", "Z.~zx/inner.txt", "d",
                                                   "d/Y.~ZX", "d/y"}));   // and no temporary file left over
}

TEST_F(ZipTest, DamagedArchivesLeaveNoFileUnderItsFinalName) {
    const std::string data = "payroll history " + std::string(5000, 'h');
    // The first entry is good and the damage is aimed at the second, so extraction may already
    // have written one file when it fails.
    CraftedArchive good = craft({{"ok.txt", "first entry is sound"}, {"data.txt", data}});
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::vector<Damage> damages;
    std::string badCrc = good.bytes;   // the CRC in the directory no longer fits the data
    // Counted from the end: 22 bytes of end record, then the last directory record of 46 fixed
    // bytes and the 8 of "data.txt"; its CRC starts at byte 16. The XOR is sure to change the
    // byte.
    badCrc[badCrc.size() - 22 - (46 + 8) + 16] ^= 0x55;
    damages.push_back({"bad CRC", badCrc});
    std::string badHeader = good.bytes;
    // The first byte of the entry's signature, so the directory now points at something that is
    // not a local header.
    badHeader[good.localOffsets[1]] = 'X';
    damages.push_back({"bad local header", badHeader});
    std::string badData = good.bytes;
    // In deflate the low bit marks the last block and the next two give its type. 0xFF sets both
    // type bits, a type that is reserved, so unpacking fails at the first byte.
    for (size_t i = 0; i < 8; ++i) badData[good.dataOffsets[1] + i] = static_cast<char>(0xFF);
    damages.push_back({"bad deflate data", badData});
    // The 30 bytes cut off are the whole end record, 22 bytes, and the 8 bytes of the last
    // directory name.
    damages.push_back({"truncated", good.bytes.substr(0, good.bytes.size() - 30)});
    damages.push_back({"not an archive", "just some text that is not a zip archive at all"});

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each damage starts from a fresh target, so a file left by one round cannot hide or cause
        // a failure in the next.
        fs::remove_all("t");
        folder("t");
        put("t\\data.txt", "old contents");
        put("bad.zip", d.bytes);
        expectError("ZIPEXTRACTALL", {text("bad.zip"), text("t")}, rt::eg::Corruption);
        EXPECT_EQ(get("t\\data.txt"), "old contents");   // the old file is untouched
        std::vector<std::string> left = tree("t");
        // The sound entry may or may not have been written before the failure; both are accepted,
        // so it is taken out of the comparison.
        left.erase(std::remove(left.begin(), left.end(), "ok.txt"), left.end());
        EXPECT_EQ(left, std::vector<std::string>{"data.txt"});   // and no temporary file remains
    }
}

TEST_F(ZipTest, Zip64SplitEncryptedAndUnknownMethodsAreRefusedClearly) {
    CraftedArchive a = craft({{"x.txt", "x"}});
    std::string zip64 = a.bytes;
    // The directory offset is the last field before the 2-byte comment length, so it fills bytes
    // 16 to 19 of the 22-byte end record. All ones there means that the real value is in a ZIP64
    // record.
    for (int i = 0; i < 4; ++i) zip64[zip64.size() - 6 + i] = static_cast<char>(0xFF);   // directory offset
    put("z64.zip", zip64);
    Value err = expectError("ZIPCOUNT", {text("z64.zip")}, rt::eg::Unsupported);
    EXPECT_NE(rt::errorField(err, rt::ErrField::Description).str().find("ZIP64"), std::string::npos);

    std::string split = a.bytes;
    // The disk number follows the 4-byte signature of the end record.
    split[split.size() - 22 + 4] = 1;   // this disk: 1
    put("split.zip", split);
    expectError("ZIPLIST", {text("split.zip")}, rt::eg::Unsupported);

    std::string encrypted = a.bytes;
    // Start of the only directory record: 46 fixed bytes and the 5 of "x.txt" before the end
    // record. The method case below uses it too, as both copies have the same length.
    size_t central = encrypted.size() - 22 - (46 + 5);
    // Bit 0 of the flags marks an encrypted entry.
    encrypted[central + 8] |= 1;
    put("enc.zip", encrypted);
    expectError("ZIPEXTRACTALL", {text("enc.zip"), text("t")}, rt::eg::Unsupported);

    std::string method = a.bytes;
    // The method field of the same record, set to one that is neither stored (0) nor deflated (8).
    method[central + 10] = 12;
    put("bz.zip", method);
    expectError("ZIPEXTRACTALL", {text("bz.zip"), text("t")}, rt::eg::Unsupported);
    EXPECT_FALSE(present("t\\x.txt"));
}

// Entries read into memory: whole and checked, or refused; a declared size is never exceeded,
// so an archive that inflates beyond what it declares costs no more than the declaration.
TEST_F(ZipTest, EntriesReadIntoMemoryWithinTheirLimit) {
    const std::string big(200000, 'b');
    CraftedArchive a = craft({{"xl/sheet.xml", big}, {"stored.txt", "kept", false}});
    // Steps back over the end record, the record of "stored.txt" (46 + 10) and that of
    // "xl/sheet.xml" (46 + 12). Within it the CRC is at byte 16 and the unpacked size at byte 24.
    const size_t sheetCentral = a.bytes.size() - 22 - (46 + 10) - (46 + 12);
    std::string badCrc = a.bytes;
    badCrc[sheetCentral + 16] ^= 0x55;
    std::string bomb = a.bytes;   // says 100 bytes, inflates to 200,000
    bomb[sheetCentral + 24] = 100;
    // The size is four bytes, low byte first. 200,000 also fills the second and third, so these
    // must be cleared for the field to read 100.
    for (int i = 1; i < 4; ++i) bomb[sheetCentral + 24 + i] = 0;
    struct Case {
        const char* what;
        std::string archive;
        const char* entry;
        // The limit is inclusive: 4 is enough for the four bytes of "kept", while 199,999 is one
        // too few for the 200,000 of the sheet.
        uint32_t limit;
        int genCode;   // 0: read whole
        std::string bytes;
    } cases[] = {
        {"deflated", a.bytes, "xl/sheet.xml", 1 << 20, 0, big},
        {"stored", a.bytes, "stored.txt", 4, 0, "kept"},
        {"above the limit", a.bytes, "xl/sheet.xml", 199999, rt::eg::Unsupported, ""},
        {"bad CRC", badCrc, "xl/sheet.xml", 1 << 20, rt::eg::Corruption, ""},
        {"inflates beyond its size", bomb, "xl/sheet.xml", 1 << 20, rt::eg::Corruption, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("read.zip", c.archive);
        rt::zip::Reader reader;
        // Opening succeeds for the damaged archives too; a wrong CRC or size comes out only when
        // the entry is read.
        ASSERT_FALSE(reader.open("read.zip").failed());
        const rt::zip::EntryInfo* e = reader.find(c.entry);
        ASSERT_NE(e, nullptr);
        // Starts non-empty to show that read replaces the contents, and that a refused read leaves
        // the string empty and not half filled.
        std::string bytes = "left over";
        const rt::zip::Error err = reader.read(*e, bytes, c.limit);
        EXPECT_EQ(err.genCode, c.genCode) << err.description;
        EXPECT_EQ(bytes, c.bytes);
    }
    rt::zip::Reader reader;
    EXPECT_FALSE(reader.open("read.zip").failed());
    // find compares names exactly, case included.
    EXPECT_EQ(reader.find("XL/SHEET.XML"), nullptr);
    put("text.zip", "not an archive at all, just some words");
    // The same reader is opened again on a bad file. The entries of the archive it had open before
    // must be gone, not still on offer.
    EXPECT_EQ(reader.open("text.zip").genCode, rt::eg::Corruption);
    EXPECT_TRUE(reader.entries().empty());
}

TEST_F(ZipTest, FailedOrInterruptedAddLeavesTheArchiveSound) {
    put("a.txt", "alpha");
    put("b.txt", std::string(300000, 'b'));
    ASSERT_TRUE(call("ZIPADDFILE", {text("w.zip"), text("a.txt")}).asLogical());
    // The failed calls here must leave w.zip as it was, which the list after the interrupted add
    // confirms.
    expectError("ZIPADDFILE", {text("w.zip"), text("missing.txt")}, rt::eg::Open);
    // The entry is stored as "a.txt", so the check for a name already there ignores case.
    expectError("ZIPADDFILE", {text("w.zip"), text("A.TXT")}, rt::eg::Arg);   // already there
    // A name that steps out of the folder is refused when adding as well, although the file to add
    // exists.
    expectError("ZIPADDFILE", {text("w.zip"), text("a.txt"), Value(), text("../up.txt")}, rt::eg::Arg);
    // A progress block that leaves by BREAK in the middle of a file.
    Value breaking = rt::nativeBlock([](rt::Frame& f) -> Value {
        // The first report, at 0 bytes, is let through. The throw comes once part of the file has
        // been handled, which is the state worth testing.
        if (f.arg(1).asInt64() > 0) throw rt::BreakSignal{Value()};
        return Value();
    });
    // The signal must reach the caller unchanged and not be turned into an error or a false
    // result.
    EXPECT_THROW(call("ZIPADDFILE", {text("w.zip"), text("b.txt"), breaking}), rt::BreakSignal);
    EXPECT_EQ(rttest::show(call("ZIPLIST", {text("w.zip")})), "{\"a.txt\"}");
    // The same file can be added after the break, so the interrupted call left nothing behind that
    // stands in the way.
    ASSERT_TRUE(call("ZIPADDFILE", {text("w.zip"), text("b.txt")}).asLogical());
    EXPECT_EQ(call("ZIPCOUNT", {text("w.zip")}).asInt64(), 2);
    if (haveTool("unzip")) {
        EXPECT_EQ(std::system("unzip -tqq w.zip >/dev/null 2>&1"), 0);
    }
    // A file that is not an archive is never taken over.
    put("notzip.zip", "plain text");
    expectError("ZIPADDFILE", {text("notzip.zip"), text("a.txt")}, rt::eg::Corruption);
    EXPECT_EQ(get("notzip.zip"), "plain text");
}

TEST(ZipNames, EntryNamesAndExtractionPaths) {
    struct Case {
        const char* path;
        // An empty string here means that the path is refused as an entry name.
        const char* entry;   // entryNameFor
    };
    // Drive, leading slash and "." parts are dropped, while any ".." refuses the path even where
    // it would stay inside. Device names are refused with an extension too, but "COMA.TXT" only
    // looks like one and is kept.
    const Case adds[] = {
        {"EMPRESA1\\NMCTATRA.DBF", "EMPRESA1/NMCTATRA.DBF"}, {"C:\\NOMINA\\X.DBF", "NOMINA/X.DBF"},
        {".\\A\\.\\B.TXT", "A/B.TXT"}, {"\\ROOT.TXT", "ROOT.TXT"}, {"..\\UP.TXT", ""}, {"A\\..\\B", ""},
        {"A|B", ""}, {"", ""}, {"CON", ""}, {"COM1.TXT", ""}, {"COMA.TXT", "COMA.TXT"},
    };
    for (const Case& c : adds) EXPECT_EQ(rt::zip::entryNameFor(c.path), c.entry) << c.path;

    struct Extract {
        const char* name;
        bool ok;
        const char* relative;
    };
    // "." parts are dropped, so "a/./b" becomes "a\b", but "./" is refused because nothing is left
    // of it.
    const Extract extracts[] = {
        {"EMPRESA1/NMCTATRA.DBF", true, "EMPRESA1\\NMCTATRA.DBF"}, {"dir/", true, "dir"},
        {"a\\b.txt", true, "a\\b.txt"}, {"../x", false, ""}, {"/x", false, ""}, {"\\x", false, ""},
        {"C:/x", false, ""}, {"a/b:c", false, ""}, {"a/./b", true, "a\\b"}, {"a/.. /b", false, ""},
        {"aux/b", false, ""}, {"", false, ""}, {"./", false, ""},
    };
    for (const Extract& c : extracts) {
        std::string relative;
        EXPECT_EQ(rt::zip::extractionPath(c.name, relative), c.ok) << c.name;
        // The path is compared only for accepted names; for a refused one the test asks nothing of
        // its contents.
        if (c.ok) {
            EXPECT_EQ(relative, c.relative) << c.name;
        }
    }
}

}  // namespace
