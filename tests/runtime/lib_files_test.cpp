// Low-level file functions: round trips, FERROR codes, share modes excluding a second open
// in this process and in another one, MEMOWRIT's all-or-nothing replacement.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/runtime/lib_files_support.h"
#include "runtime/lib/output.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using namespace libfilestest;
using rt::Value;

// FOPEN takes access and sharing as one number, the sum of a value from each row: kReadWrite +
// kDenyWrite = 2 + 32 = 34. Sharing values are multiples of 16, so adding an access of 0 to 2
// never disturbs them.
constexpr int64_t kRead = 0, kWrite = 1, kReadWrite = 2;
constexpr int64_t kCompat = 0, kExclusive = 16, kDenyWrite = 32, kDenyRead = 48, kDenyNone = 64;

// Holds the outcome of the latest file call, and a later success sets it back to 0. Read it before
// making another file call, or the code under test is lost.
int64_t ferror() { return call("FERROR").asInt64(); }

// Gives a handle of 0 or more, or -1 when the open is refused. The caller must close a granted
// handle, since a handle left open can make later opens of the same file fail with 32.
int64_t fopen(const std::string& name, int64_t mode) { return call("FOPEN", {text(name), num(mode)}).asInt64(); }

// Drops the logical result; tests that check whether closing worked call FCLOSE directly.
void fclose(int64_t h) { call("FCLOSE", {num(h)}); }

class FilesTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the scratch folder goes first and the runtime
    // state is put back last. The tests use bare relative names and expect exact directory
    // listings, so they depend on starting in an empty current folder.
    rttest::SavedRuntimeState state;
    rttest::ScratchFolder folder;
};

TEST_F(FilesTest, CreateWriteSeekReadRoundTrip) {
    Value h = call("FCREATE", {text("round.bin")});
    ASSERT_TRUE(h.isInteger());   // an exact 64-bit number, never a double
    ASSERT_GE(h.asInt64(), 0);
    EXPECT_EQ(call("FWRITE", {h, text("hello")}).asInt64(), 5);
    // The count of 4 cuts the five-byte text to "ab", a zero byte and "c". Together with "hello"
    // the file now holds 5 + 4 = 9 bytes.
    EXPECT_EQ(call("FWRITE", {h, text(std::string_view("ab\0cd", 5)), num(4)}).asInt64(), 4);
    // Origin 2 counts from the end, so offset 0 returns the file's size. Origin 1 on the next line
    // counts from the current position: 9 - 4 = 5, just after "hello".
    EXPECT_EQ(call("FSEEK", {h, num(0), num(2)}).asInt64(), 9);
    EXPECT_EQ(call("FSEEK", {h, num(-4), num(1)}).asInt64(), 5);
    EXPECT_EQ(call("FREADSTR", {h, num(10)}).str(), "ab");   // stops at the zero byte
    EXPECT_EQ(call("FSEEK", {h, num(0), num(1)}).asInt64(), 9);   // but moved past all it read
    // Without an origin the offset counts from the start, so the next read begins at the "e" of
    // "hello".
    call("FSEEK", {h, num(1)});
    // FREAD fills a variable in place, so it needs a reference to a cell. The seven characters
    // already there set the room available, and bytes beyond those read keep their old content.
    rt::Cell cell(Value::string("XXXXXXX"));
    Value buffer = Value::byRef(&cell);
    EXPECT_EQ(call("FREAD", {h, buffer, num(3)}).asInt64(), 3);
    EXPECT_EQ(cell.value.str(), "ellXXXX");
    // The position is 4 after the previous read, so only 9 - 4 = 5 bytes are left in the file.
    // They replace the first five characters, and the last two X stay.
    EXPECT_EQ(call("FREAD", {h, buffer, num(100)}).asInt64(), 5);   // never past the buffer's length
    EXPECT_EQ(cell.value.str(), std::string("oab\0cXX", 7));
    EXPECT_TRUE(call("FCLOSE", {h}).asLogical());
    // The explicit length of 9 is needed because a plain literal would end at the zero byte.
    EXPECT_EQ(readBytes("round.bin"), std::string("helloab\0c", 9));
    EXPECT_EQ(ferror(), 0);
}

TEST_F(FilesTest, TextLinesReadOneByOne) {
    writeBytes("lines.txt", "first\r\nsecond line\r\n\r\nlast");
    int64_t h = fopen("lines.txt", kRead);
    rt::Cell cell;
    Value line = Value::byRef(&cell);
    // Each line comes back with its own line end, so an empty line reads as "\r\n" and cannot be
    // mistaken for the end of the file. The last line has no line end and is still returned.
    const char* expected[] = {"first\r\n", "second line\r\n", "\r\n", "last"};
    for (const char* want : expected) {
        EXPECT_TRUE(call("LGETTEXTLINE", {num(h), line}).asLogical());
        EXPECT_EQ(cell.value.str(), want);
    }
    // At the end of the file the variable is emptied as well, so it does not keep "last" from the
    // previous call.
    EXPECT_FALSE(call("LGETTEXTLINE", {num(h), line}).asLogical());
    EXPECT_EQ(cell.value.str(), "");
    // A line longer than the reach gives the bytes reached; the next call goes on from there.
    call("FSEEK", {num(h), num(0)});
    EXPECT_TRUE(call("LGETTEXTLINE", {num(h), line, num(3)}).asLogical());
    EXPECT_EQ(cell.value.str(), "fir");
    EXPECT_TRUE(call("LGETTEXTLINE", {num(h), line}).asLogical());
    EXPECT_EQ(cell.value.str(), "st\r\n");
    fclose(h);
    // A handle that is not open: no line, FERROR 6.
    EXPECT_FALSE(call("LGETTEXTLINE", {num(h), line}).asLogical());
    EXPECT_EQ(ferror(), 6);
    expectArgumentError({"LGETTEXTLINE", {text("x"), line}});
    // The handle is closed by now, yet the text in third place gives an argument error and not
    // FERROR 6.
    expectArgumentError({"LGETTEXTLINE", {num(h), line, text("9")}});
}

TEST_F(FilesTest, CopyAndTypeFileCommands) {
    writeBytes("source.dat", std::string("ab\0cd\x1A", 6));
    writeBytes("target.dat", "old");
    // The target is named in capitals while the file on disk is in small letters. The copy has to
    // find the existing file whatever the case, otherwise the next line would still read "old".
    call("__COPYFILE", {text("source.dat"), text("TARGET.DAT")});
    EXPECT_EQ(readBytes("target.dat"), std::string("ab\0cd\x1A", 6));

    // A missing source: an open error naming it; the default copies nothing.
    {
        // The error block answers false, which means no retry, so exactly one error is recorded
        // and the target keeps its earlier content.
        rt::testing::ErrorCapture capture(Value::logical(false));
        call("__COPYFILE", {text("missing.dat"), text("target.dat")});
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::Open);
        EXPECT_EQ(capture.last(rt::ErrField::OsCode).asInt64(), 2);
        EXPECT_EQ(capture.last(rt::ErrField::FileName).str(), "missing.dat");
        EXPECT_EQ(readBytes("target.dat"), std::string("ab\0cd\x1A", 6));
    }
    // Retry after the handler made the file.
    {
        // The block set below refers to the local errors counter, so the old block must be back in
        // place before this scope ends.
        rt::Value saved = rt::runtime().errorBlock;
        int errors = 0;
        // Answering true asks for another attempt. The file is created before the answer, so the
        // second attempt succeeds and the counter stays at 1.
        rt::runtime().errorBlock = rt::nativeBlock([&](rt::Frame&) {
            ++errors;
            writeBytes("late.dat", "late");
            return Value::logical(true);
        });
        call("__COPYFILE", {text("late.dat"), text("copy.dat")});
        rt::runtime().errorBlock = saved;
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(readBytes("copy.dat"), "late");
    }

    std::string shown;
    // The sink writes into the local string shown, so it is removed right after the call, before
    // that string can go out of scope.
    rt::consoleOutput().screenSink = [&](std::string_view t) { shown += t; };
    call("__TYPEFILE", {text("source.dat")});
    rt::consoleOutput().screenSink = nullptr;
    // The output starts with a line break and stops before the \x1A mark: 2 characters plus 5 of
    // the 6 bytes in the file make 7. The copy above, in contrast, carries the mark along.
    EXPECT_EQ(shown, std::string("\r\nab\0cd", 7));
    expectArgumentError({"__COPYFILE", {text("a"), num(1)}});
    expectArgumentError({"__TYPEFILE", {text("a"), num(1)}});
}

TEST_F(FilesTest, ReadIntoBufferPassedByValueReadsNothing) {
    writeBytes("value.txt", "abc");
    int64_t h = fopen("value.txt", kRead);
    EXPECT_EQ(call("FREAD", {num(h), text("   "), num(3)}).asInt64(), 0);
    EXPECT_EQ(call("FREADSTR", {num(h), num(3)}).str(), "abc");   // the position did not move
    fclose(h);
}

TEST_F(FilesTest, WritingZeroBytesCutsTheFile) {
    writeBytes("cut.txt", "0123456789");
    int64_t h = fopen("cut.txt", kReadWrite);
    call("FSEEK", {num(h), num(4)});
    // A write of length zero truncates at the current position instead of doing nothing. After the
    // seek to 4, bytes 0 to 3 remain.
    EXPECT_EQ(call("FWRITE", {num(h), text(""), num(0)}).asInt64(), 0);
    fclose(h);
    EXPECT_EQ(readBytes("cut.txt"), "0123");
}

TEST_F(FilesTest, SeekBeforeStartKeepsPosition) {
    writeBytes("seek.txt", "0123456789");
    int64_t h = fopen("seek.txt", kRead);
    call("FSEEK", {num(h), num(3)});
    // The target would be 3 - 10 = -7, so the seek is refused and returns the unchanged position
    // 3. The failure shows only in FERROR.
    EXPECT_EQ(call("FSEEK", {num(h), num(-10), num(1)}).asInt64(), 3);
    EXPECT_EQ(ferror(), 131);
    fclose(h);
}

// Each case fails one call and reads FERROR right after it.
TEST_F(FilesTest, ErrorCodes) {
    writeBytes("present.txt", "x");
    call("MAKEDIR", {text("afolder")});
    // Attribute 1 makes the file read-only. The handle is closed at once so that the failures
    // below come from the attribute and not from a file still open.
    fclose(call("FCREATE", {text("readonly.txt"), num(1)}).asInt64());

    struct Case {
        const char* what;
        // Kept as a function so that each call runs inside the loop, directly before its code is
        // read. Calls made while the table is built would leave only the last code.
        std::function<bool()> failedCall;   // true when the call reported failure
        int64_t code;
    };
    const Case cases[] = {
        {"missing file", [] { return fopen("nothere.txt", kRead) == -1; }, 2},
        {"missing folder", [] { return fopen("nofolder\\x.txt", kRead) == -1; }, 3},
        {"folder opened as a file", [] { return fopen("afolder", kRead) == -1; }, 5},
#ifndef _WIN32
        // (Windows refuses it too; Wine run as root cannot.)
        {"read-only file opened for writing", [] { return fopen("readonly.txt", kReadWrite) == -1; }, 5},
#endif
        {"unknown handle", [] { return !call("FCLOSE", {num(987654)}).asLogical(); }, 6},
        {"invalid open mode", [] { return fopen("present.txt", 3) == -1; }, 12},
        {"rename onto an existing file",
         [] { return call("FRENAME", {text("present.txt"), text("readonly.txt")}).asInt64() == -1; }, 5},
        {"erase a missing file", [] { return call("FERASE", {text("nothere.txt")}).asInt64() == -1; }, 2},
        {"erase a folder", [] { return call("FERASE", {text("afolder")}).asInt64() == -1; }, 5},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.failedCall()) << c.what;
        EXPECT_EQ(ferror(), c.code) << c.what;
    }
    int64_t h = fopen("present.txt", kWrite);
    // The empty result looks the same as a read at the end of the file, so FERROR is what tells
    // the two apart.
    EXPECT_EQ(call("FREADSTR", {num(h), num(1)}).str(), "");
    EXPECT_EQ(ferror(), 5) << "read from a write-only handle";
    fclose(h);
    EXPECT_EQ(ferror(), 0) << "success resets";
    // Windows cannot remove a read-only file with the scratch folder.
    std::filesystem::permissions("readonly.txt", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

#ifndef _WIN32
TEST_F(FilesTest, TooManyOpenFilesIsCodeFour) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks open descriptors; with none left they report false errors.
    GTEST_SKIP() << "not under the sanitizers: they need free descriptors";
#endif
    writeBytes("many.txt", "x");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number. The limit is one more than the highest number
    // allowed, so with a probe of 7 the numbers 0 to 6 are all taken and 7 is refused.
    int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    struct rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(probe);   // every descriptor from here on is refused
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Handle and code stay in locals until the limit is lifted, since reporting a failed check may
    // itself need a descriptor. The code is read before any FCLOSE can reset it.
    int64_t h = fopen("many.txt", kRead);
    int64_t code = ferror();
    setrlimit(RLIMIT_NOFILE, &saved);
    if (h >= 0) fclose(h);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(code, 4);
}
#endif

// Two opens of one file in this process, each through its own handle: the second succeeds
// exactly when neither open's share mode denies the other's access.
TEST_F(FilesTest, ShareModesExcludeASecondOpen) {
    writeBytes("shared.dat", "data");
    struct Case {
        int64_t first, second;
        bool granted;
    };
    // The check runs both ways. 34 then 64 passes because the second open only reads; 34 then 66
    // fails because it wants to write. 64 then 16 fails because the newcomer denies the reading
    // that the first open already has. Compatibility mode denies nothing by itself, yet 2 then 32
    // fails because the first open can write.
    const Case cases[] = {
        {kReadWrite + kDenyWrite, kRead + kDenyNone, true},
        {kReadWrite + kDenyWrite, kReadWrite + kDenyNone, false},
        {kReadWrite + kDenyWrite, kWrite + kCompat, false},
        {kRead + kExclusive, kRead + kDenyNone, false},
        {kRead + kDenyNone, kRead + kExclusive, false},
        {kRead + kDenyRead, kWrite + kDenyNone, true},
        {kRead + kDenyRead, kRead + kDenyNone, false},
        {kRead + kCompat, kRead + kDenyWrite, true},
        {kReadWrite + kCompat, kRead + kDenyWrite, false},
        {kReadWrite + kDenyNone, kReadWrite + kDenyNone, true},
        {kRead + kDenyWrite, kRead + kDenyWrite, true},
    };
    for (const Case& c : cases) {
        int64_t a = fopen("shared.dat", c.first);
        ASSERT_GE(a, 0);
        int64_t b = fopen("shared.dat", c.second);
        EXPECT_EQ(b >= 0, c.granted) << c.first << " then " << c.second;
        if (!c.granted) {
            EXPECT_EQ(ferror(), 32) << c.first << " then " << c.second;
        }
        // Both handles are closed in every pass, as a leftover one would decide the next case.
        if (b >= 0) fclose(b);
        fclose(a);
    }
    // Once the first closes, the refused open goes through.
    int64_t a = fopen("shared.dat", kReadWrite + kDenyWrite);
    EXPECT_EQ(fopen("shared.dat", kReadWrite), -1);
    fclose(a);
    int64_t b = fopen("shared.dat", kReadWrite);
    EXPECT_GE(b, 0);
    fclose(b);
}

TEST_F(FilesTest, OpenFileRefusesCreateEraseRenameAndReplace) {
    writeBytes("held.txt", "kept");
    int64_t h = fopen("held.txt", kReadWrite + kDenyWrite);
    ASSERT_GE(h, 0);
    EXPECT_EQ(call("FCREATE", {text("held.txt")}).asInt64(), -1);
    EXPECT_EQ(ferror(), 32);
    EXPECT_EQ(call("FERASE", {text("held.txt")}).asInt64(), -1);
    EXPECT_EQ(ferror(), 32);
    EXPECT_EQ(call("FRENAME", {text("held.txt"), text("moved.txt")}).asInt64(), -1);
    EXPECT_FALSE(call("MEMOWRIT", {text("held.txt"), text("new")}).asLogical());
    fclose(h);
    // The old text shows that the refused FCREATE did not empty the file before noticing that it
    // was open.
    EXPECT_EQ(readBytes("held.txt"), "kept");
    // Exactly one row means that neither a renamed file nor a leftover of the refused MEMOWRIT is
    // in the folder.
    EXPECT_EQ(rowNames(call("DIRECTORY", {text("*.*"), text("HS")})), std::vector<std::string>{"held.txt"});
    // The same calls succeed once the handle is closed, so the open handle alone caused the
    // refusals above.
    EXPECT_EQ(call("FRENAME", {text("held.txt"), text("moved.txt")}).asInt64(), 0);
    EXPECT_EQ(call("FERASE", {text("moved.txt")}).asInt64(), 0);
}

// --- another process ---

std::string selfPath() {
#ifdef _WIN32
    char buf[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    return std::string(buf, n);
#else
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure returns -1 and gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
#endif
}

// An empty value removes the variable on Windows but leaves it set and empty elsewhere, which is
// why ChildMode treats both alike.
void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

constexpr const char* kChildVar = "LIBFILES_CHILD_OPEN";

// Child mode: started with kChildVar = "<name>|<mode>|<report>", this program opens the file
// with that mode, writes "<FERROR> <bytes read>" to the report and ends before any test runs.
struct ChildMode {
    // The global object below runs this during static initialization, before main, so the test
    // framework never starts in a child. In a normal run the variable is absent and the
    // constructor returns at once.
    ChildMode() {
        const char* job = std::getenv(kChildVar);
        if (!job || !*job) return;
        std::string request = job;
        // For "QVSemaph|34|child_report.txt" the bars are at 8 and 11, so the mode is the 11 - 8 -
        // 1 = 2 characters from position 9.
        size_t a = request.find('|'), b = request.rfind('|');
        std::string name = request.substr(0, a), report = request.substr(b + 1);
        int64_t h = fopen(name, std::stoll(request.substr(a + 1, b - a - 1)));
        // Taken before FREADSTR, which would replace the code of the open with its own.
        std::string out = std::to_string(ferror());
        if (h >= 0) out += " " + call("FREADSTR", {num(h), num(16)}).str();
        writeBytes(report, out);
        // Ends without destructors or exit handlers, so the report must be on disk already. It is,
        // because the temporary stream in writeBytes closes at the end of its statement.
        std::_Exit(0);
    }
} childMode;

// Runs this test program again in child mode and returns its report.
std::string openInChild(const std::string& name, int64_t mode) {
    std::string report = "child_report.txt";
    // Without this, a child that failed to report would seem to give the answer of the previous
    // one.
    std::remove(report.c_str());
    setEnv(kChildVar, name + "|" + std::to_string(mode) + "|" + report);
#ifdef _WIN32
    // The command processor strips the outermost pair of quotes, so a second pair keeps the path
    // quoted when it contains spaces.
    std::string command = "\"\"" + selfPath() + "\" >NUL 2>&1\"";
#else
    std::string command = "'" + selfPath() + "' >/dev/null 2>&1";
#endif
    // Waits for the child to end, so the report is complete when it is read. The child inherits
    // the environment and the current folder, which makes the relative names refer to the same
    // files.
    int rc = std::system(command.c_str());
    setEnv(kChildVar, "");
    EXPECT_EQ(rc, 0);
    return readBytes(report);
}

TEST_F(FilesTest, DenyWriteExcludesAnotherProcess) {
    int64_t h = call("FCREATE", {text("QVSemaph")}).asInt64();
    ASSERT_GE(h, 0);
    fclose(h);
    // The semaphore's way: held read-write with writing denied, "%" at offset 0.
    h = fopen("QVSemaph", kReadWrite + kDenyWrite);
    ASSERT_GE(h, 0);
    // The child must see this byte while the handle is still open, so the write has to reach the
    // system at once and not wait for FCLOSE.
    call("FWRITE", {num(h), text("%")});
    // A refused open reports the code alone, without a space or bytes. The different spellings
    // must reach the same file and the same lock.
    EXPECT_EQ(openInChild("qvsemaph", kReadWrite), "32");
    EXPECT_EQ(openInChild("QVSEMAPH", kReadWrite + kDenyWrite), "32");
    EXPECT_EQ(openInChild("QVSemaph", kRead + kDenyNone), "0 %");   // reading stays allowed
    fclose(h);
    EXPECT_EQ(openInChild("QVSemaph", kReadWrite + kDenyWrite), "0 %");
}

// --- whole files ---

TEST_F(FilesTest, MemoWriteAndReadRoundTrip) {
    EXPECT_TRUE(call("MEMOWRIT", {text("memo.txt"), text("line1\r\nline2")}).asLogical());
    EXPECT_EQ(readBytes("memo.txt"), "line1\r\nline2\x1A");   // the end-of-file mark
    EXPECT_EQ(call("MEMOREAD", {text("MEMO.TXT")}).str(), "line1\r\nline2");
    // A logical false as third argument leaves out the end mark. The five bytes also replace the
    // longer text completely, with no tail left over.
    EXPECT_TRUE(call("MEMOWRIT", {text("memo.txt"), text("plain"), Value::logical(false)}).asLogical());
    EXPECT_EQ(readBytes("memo.txt"), "plain");
    EXPECT_EQ(call("MEMOREAD", {text("absent.txt")}).str(), "");
    EXPECT_EQ(ferror(), 2);
    EXPECT_FALSE(call("MEMOWRIT", {text("nofolder\\memo.txt"), text("x")}).asLogical());
    EXPECT_EQ(ferror(), 3);
}

#ifndef _WIN32
// A write that fails half-way (the file-size limit stops it) leaves the old file whole and
// no temporary file behind.
TEST_F(FilesTest, FailedMemoWriteLeavesTheOldFile) {
    writeBytes("atomic.txt", "old contents");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead, and MEMOWRIT can handle it.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The limit of 64 bytes stops a text of 4096. It applies to the whole process, so the result
    // waits in a local until limit and signal are restored, before any check can print to a file.
    bool written = call("MEMOWRIT", {text("atomic.txt"), text(std::string(4096, 'n'))}).asLogical();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(ferror(), 112);
    EXPECT_EQ(readBytes("atomic.txt"), "old contents");
    EXPECT_EQ(rowNames(call("DIRECTORY", {text("*.*"), text("HS")})), std::vector<std::string>{"atomic.txt"});
}
#endif

TEST_F(FilesTest, FileFindsFilesNotFolders) {
    writeBytes("Report1.TXT", "x");
    call("MAKEDIR", {text("Folder")});
    EXPECT_TRUE(call("FILE", {text("report1.txt")}).asLogical());
    EXPECT_TRUE(call("FILE", {text("*.txt")}).asLogical());
    // Patterns ignore case just as plain names do: "?" stands for the "1" and "*" for the
    // extension of Report1.TXT.
    EXPECT_TRUE(call("FILE", {text("REPORT?.*")}).asLogical());
    EXPECT_FALSE(call("FILE", {text("*.dbf")}).asLogical());
    EXPECT_FALSE(call("FILE", {text("Folder")}).asLogical());
    EXPECT_FALSE(call("FILE", {text("")}).asLogical());
}

TEST_F(FilesTest, FileSearchesDefaultFolderThenPath) {
    call("MAKEDIR", {text("Def")});
    call("MAKEDIR", {text("Second")});
    writeBytes("Def/indef.txt", "x");
    writeBytes("Second/inpath.txt", "x");
    rt::Settings saved = rt::runtime().settings;
    rt::runtime().settings.defaultFolder = "def";
    // The first entry does not exist and has to be skipped without ending the search. The second
    // differs from the folder's name in case.
    rt::runtime().settings.path = "nowhere;SECOND";
    bool inDefault = call("FILE", {text("INDEF.TXT")}).asLogical();
    bool inPath = call("FILE", {text("inpath.txt")}).asLogical();
    bool withFolder = call("FILE", {text(".\\inpath.txt")}).asLogical();   // a folder given: only there
    rt::runtime().settings = saved;
    EXPECT_TRUE(inDefault);
    EXPECT_TRUE(inPath);
    EXPECT_FALSE(withFolder);
}

TEST_F(FilesTest, WrongArgumentTypes) {
    // Each row breaks the type of at least one argument. No file or handle is prepared, because
    // the type check has to answer before either is used.
    const WrongTypeCase cases[] = {
        {"FOPEN", {num(1)}},
        {"FOPEN", {text("x"), text("2")}},
        {"FCREATE", {Value::logical(true)}},
        {"FREAD", {text("1"), text("  "), num(2)}},
        {"FREAD", {num(1), num(2), num(2)}},
        {"FREADSTR", {num(1), text("2")}},
        {"FWRITE", {num(1), num(5)}},
        {"FSEEK", {text("1"), num(0)}},
        {"FCLOSE", {Value()}},
        {"FERASE", {Value()}},
        {"FRENAME", {text("a"), num(1)}},
        {"FILE", {num(1)}},
        {"MEMOREAD", {num(1)}},
        {"MEMOWRIT", {text("x"), num(5)}},
    };
    for (const WrongTypeCase& c : cases) expectArgumentError(c);
}

}  // namespace
