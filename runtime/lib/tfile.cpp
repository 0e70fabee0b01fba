// The byte file object TFile (fileobjects.h): reads and writes a file by bytes, words and
// strings, counts and searches it block by block, and inserts or deletes bytes by rewriting it.
#include <algorithm>
#include <vector>

#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/fileobjects.h"
#include "runtime/lib/filetable.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

namespace rt::fileobj {

using D = FileData;

namespace {

// The open file behind hFile; false when the object holds none of ours.
bool nativeOf(const Value& self, fileio::Handle& out) {
    // hFile holds a number of the shared file table, 0 once closed and -1 after a failed open. The
    // lookup also turns down a number the table no longer knows.
    Value h = readData(self, D::hFile);
    if (!h.isNumber() || h.asInt64() <= 0) return false;
    libfiles::OpenFile* f = libfiles::fileTable().find(h.asHandle());
    if (!f) return false;
    out = f->file.handle();
    return true;
}

// A buffer length of zero or less would stall the block loops, so the standard size stands in for
// it.
int64_t blockSize(const Value& self) {
    int64_t n = readData(self, D::nBufferLen).asInt64();
    return n > 0 ? n : kBlockSize;
}

// nLen is a stored length that write, append and measure keep up to date; growth of the file from
// elsewhere shows only after the next measure.
void setLength(const Value& self, int64_t n) { writeData(self, D::nLen, Value::integer(n)); }

// The open file passes to the table, and the object keeps just the number given back, so closing
// has to go through the table too.
void adopt(const Value& self, fileio::File file, fileio::Access access) {
    writeData(self, D::hFile, Value::handle(libfiles::fileTable().add(std::move(file), access)));
}

// The file's bytes [from, from + n), without moving the position.
std::string bytesAt(fileio::Handle h, int64_t from, int64_t n) {
    std::string out(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
    int64_t pos = 0, back = 0;
    size_t got = 0;
    // The third argument of seekFile is the origin: 0 the start, 1 the current position, 2 the
    // end. A move by 0 from the current position therefore just reports it, for putting it back
    // below.
    fileio::seekFile(h, 0, 1, back);
    if (fileio::seekFile(h, from, 0, pos) == 0) fileio::readFile(h, out.data(), out.size(), got);
    fileio::seekFile(h, back, 0, pos);
    // Near the end of the file fewer bytes arrive than asked for, and none if the seek failed; the
    // text shrinks to what was read.
    out.resize(got);
    return out;
}

// 1 folds to upper case, 2 to lower, and other values leave the text alone. Both change letters
// byte for byte, so an offset found in the folded text also holds in the file.
std::string folded(const std::string& text, int nCase) {
    if (nCase != 1 && nCase != 2) return text;
    Value arg = Value::string(text);
    return runtime().call(nCase == 1 ? "UPPER" : "LOWER", std::span<const Value>(&arg, 1)).str();
}

}  // namespace

// Opens the file, or creates it when there is none, and leaves the result in the table's
// lastError. The object's previous file is closed first, and hFile is set to -1 ahead of the
// attempt, so a failure leaves the object marked as not open with length 0.
void openFile(const Value& self, const std::string& name, int64_t mode) {
    closeFile(self);
    writeData(self, D::cName, Value::string(name));
    writeData(self, D::nMode, Value::integer(mode));
    if (!readData(self, D::nBufferLen).isNumber()) writeData(self, D::nBufferLen, Value::integer(kBlockSize));
    writeData(self, D::hFile, Value::integer(-1));
    setLength(self, 0);
    std::string native = paths::resolve(name);
    // The low four bits of the mode choose the access and the next four the sharing: 0x42 splits
    // into 2 and 0x40. Access values above 2 are held to 2.
    auto access = static_cast<fileio::Access>(std::clamp<int64_t>(mode & 0x0F, 0, 2));
    fileio::File file;
    int rc = fileio::exists(native)
                 ? fileio::openFile(native, access, static_cast<fileio::Share>(mode & 0xF0), file)
                 : (access = fileio::Access::ReadWrite, fileio::createFile(native, 0, file));
    libfiles::fileTable().lastError = rc;
    if (rc != fileio::err::None) return;
    adopt(self, std::move(file), access);
    // Needs hFile, so it comes after adopt.
    measure(self);
    moveTo(self, 0);
}

// Zeroing hFile makes a second close harmless. The name, mode and length stay as they were.
void closeFile(const Value& self) {
    Value h = readData(self, D::hFile);
    if (h.isNumber() && h.asInt64() > 0) libfiles::fileTable().close(h.asHandle());
    writeData(self, D::hFile, Value::integer(0));
}

bool isOpen(const Value& self) {
    fileio::Handle h;
    return nativeOf(self, h);
}

int64_t position(const Value& self) {
    fileio::Handle h;
    int64_t pos = 0;
    if (nativeOf(self, h)) fileio::seekFile(h, 0, 1, pos);
    return pos;
}

// A target before the start becomes 0, but there is no upper limit, so the position may lie past
// the end.
void moveTo(const Value& self, int64_t to) {
    fileio::Handle h;
    int64_t pos = 0;
    if (nativeOf(self, h)) fileio::seekFile(h, std::max<int64_t>(to, 0), 0, pos);
}

int64_t length(const Value& self) { return readData(self, D::nLen).asInt64(); }

// Asks the file itself for its length, stores it in nLen and puts the position back. Without an
// open file it returns 0 and leaves nLen untouched.
int64_t measure(const Value& self) {
    fileio::Handle h;
    int64_t back = 0, end = 0;
    if (!nativeOf(self, h)) return 0;
    fileio::seekFile(h, 0, 1, back);
    fileio::seekFile(h, 0, 2, end);
    fileio::seekFile(h, back, 0, back);
    setLength(self, end);
    return end;
}

// Unlike bytesAt, this moves the position, which ends after the bytes read.
std::string readAt(const Value& self, int64_t from, int64_t n) {
    moveTo(self, from);
    return read(self, n);
}

std::string read(const Value& self, int64_t n) {
    fileio::Handle h;
    if (n <= 0 || !nativeOf(self, h)) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    size_t got = 0;
    fileio::readFile(h, out.data(), out.size(), got);
    out.resize(got);
    return out;
}

int64_t write(const Value& self, const std::string& bytes) {
    fileio::Handle h;
    if (bytes.empty() || !nativeOf(self, h)) return 0;
    size_t put = 0;
    libfiles::fileTable().lastError = fileio::writeFile(h, bytes.data(), bytes.size(), put);
    int64_t end = position(self);
    // Overwriting inside the file leaves the length alone: in a file of 10 bytes, 4 written at 2
    // end at 6, while 4 written at 8 end at 12 and raise it to 12.
    if (end > length(self)) setLength(self, end);
    return static_cast<int64_t>(put);
}

int64_t append(const Value& self, const std::string& bytes) {
    fileio::Handle h;
    int64_t pos = 0;
    if (!nativeOf(self, h)) return 0;
    // The position goes to the end even when there is nothing to append, and stays after the new
    // bytes.
    fileio::seekFile(h, 0, 2, pos);
    size_t put = 0;
    if (!bytes.empty()) libfiles::fileTable().lastError = fileio::writeFile(h, bytes.data(), bytes.size(), put);
    setLength(self, length(self) + static_cast<int64_t>(put));
    return static_cast<int64_t>(put);
}

int64_t count(const Value& self, const std::string& delim) {
    fileio::Handle h;
    if (delim.empty() || !nativeOf(self, h)) return 0;
    int64_t total = length(self), block = blockSize(self), found = 0;
    // Blocks overlap by the delimiter's length less one, so a delimiter cut by a block's edge is
    // whole in the next one. With blocks of 8 and a delimiter of 2 the step is 7: bytes 0-7, then
    // 7-14.
    int64_t step = std::max<int64_t>(block - static_cast<int64_t>(delim.size()) + 1, 1);
    int64_t nextAllowed = 0;   // a match may not overlap the one counted before it
    for (int64_t from = 0; from < total; from += step) {
        std::string bytes = bytesAt(h, from, block);
        for (size_t at = bytes.find(delim); at != std::string::npos; at = bytes.find(delim, at + 1)) {
            int64_t where = from + static_cast<int64_t>(at);
            // In "aaa" the delimiter "aa" counts once: the match at 0 sets nextAllowed to 2, and
            // the one at 1 is passed over. The limit is a file offset, so it holds across blocks
            // too.
            if (where < nextAllowed) continue;
            ++found;
            nextAllowed = where + static_cast<int64_t>(delim.size());
        }
        if (from + block >= total) break;
    }
    return found;
}

// Leaves the position at the start of the match, or where it was when nothing is found. Only the
// file's bytes are folded, so the caller must give `text` in upper case for nCase 1 and in lower
// case for 2.
bool seek(const Value& self, const std::string& text, bool backwards, int nCase) {
    fileio::Handle h;
    if (text.empty() || !nativeOf(self, h)) return false;
    const int64_t len = static_cast<int64_t>(text.size());
    int64_t start = position(self), total = length(self);
    // A block holds at least the whole text, which also keeps the step at 1 or more.
    int64_t block = std::max(blockSize(self), len);
    int64_t step = block - len + 1;   // blocks overlap by the text's length less one
    if (!backwards) {
        // A match right at the position counts, so a caller looking for the next one must first
        // move past it.
        for (int64_t from = start; from < total; from += step) {
            std::string bytes = folded(bytesAt(h, from, block), nCase);
            if (size_t at = bytes.find(text); at != std::string::npos) {
                moveTo(self, from + static_cast<int64_t>(at));
                return true;
            }
            if (from + block >= total) break;
        }
        return false;
    }
    // Going backwards, a match must end at or before the position: from 10, a text of 3 bytes
    // starts at 7 at the latest. rfind then picks the match nearest to the position within the
    // block.
    for (int64_t end = std::min(start, total); end >= len; end -= step) {
        int64_t from = std::max<int64_t>(end - block, 0);
        std::string bytes = folded(bytesAt(h, from, end - from), nCase);
        if (size_t at = bytes.rfind(text); at != std::string::npos) {
            moveTo(self, from + static_cast<int64_t>(at));
            return true;
        }
        if (from == 0) break;
    }
    return false;
}

// Cuts or inserts bytes by writing an edited copy beside the file and renaming it over the
// original. If writing the copy fails, the file is still open and untouched, and the position goes
// back to where it was.
bool splice(const Value& self, const fileio::Splice& edit, int64_t resume) {
    fileio::Handle h;
    if (!nativeOf(self, h)) return false;
    // Measured afresh, because the stored length may be behind and the copy must run to the file's
    // real end.
    int64_t back = position(self), total = measure(self);
    std::string native = paths::resolve(readData(self, D::cName).str());
    std::string copy = fileio::spliceCopyName(native);
    int rc = fileio::writeSplicedCopy(h, total, edit, copy, static_cast<size_t>(blockSize(self)));
    if (rc == fileio::err::None) {
        // From here on `h` is dead; the later calls look the new handle up through the object.
        closeFile(self);
        rc = fileio::renameOver(copy, native);
        if (rc != fileio::err::None) fileio::eraseFile(copy);
        // Reopened after a rewrite, or after a failed move to keep serving the original.
        fileio::File file;
        int opened = fileio::openFile(native, fileio::Access::ReadWrite,
                                      static_cast<fileio::Share>(kModeAfterRewrite & 0xF0), file);
        if (opened == fileio::err::None) {
            adopt(self, std::move(file), fileio::Access::ReadWrite);
            writeData(self, D::nMode, Value::integer(kModeAfterRewrite));
        } else {
            writeData(self, D::hFile, Value::integer(-1));
            // A failed rename keeps its own error; the reopening's error is reported only when the
            // rename went well.
            if (rc == fileio::err::None) rc = opened;
        }
        measure(self);
    }
    libfiles::fileTable().lastError = rc;
    // After a cut the file may be shorter than the place to resume at, hence the limit.
    moveTo(self, rc == fileio::err::None ? std::min(resume, length(self)) : back);
    return rc == fileio::err::None;
}

namespace {

const Selector kNew("New");

int64_t intArg(const Frame& f, int i, int64_t def) { return lib::intOr(f, i, def); }

// New(cFile, nMode = 2)
Value mNew(Frame& f) {
    openFile(f.self(), lib::textOr(f, 1), intArg(f, 2, 2));
    return f.self();
}

// Create(cFile, nMode): erases the file, then New.
Value mCreate(Frame& f) {
    // openFile would keep the contents of an existing file, so it is erased first and New then
    // finds none and creates it.
    if (f.arg(1).isString()) fileio::eraseFile(paths::resolve(f.arg(1).str()));
    return kNew(f.self(), {f.arg(1), f.arg(2)});
}

Value mOpen(Frame& f) { return Value::logical(isOpen(f.self())); }
Value mClose(Frame& f) {
    closeFile(f.self());
    return Value();
}
Value mSkip(Frame& f) {
    moveTo(f.self(), position(f.self()) + intArg(f, 1, 1));
    return Value();
}
Value mGoTo(Frame& f) {
    moveTo(f.self(), intArg(f, 1, 0));
    return Value();
}
Value mGoTop(Frame& f) {
    moveTo(f.self(), 0);
    return Value();
}
Value mGoBottom(Frame& f) {
    // Going to the bottom measures the file, so it also refreshes the length that lEoF compares
    // with.
    moveTo(f.self(), measure(f.self()));
    return Value();
}
Value mEoF(Frame& f) { return Value::logical(position(f.self()) >= length(f.self())); }
Value mBoF(Frame& f) { return Value::logical(position(f.self()) == 0); }
Value mRecNo(Frame& f) { return Value::integer(position(f.self())); }

Value mGetByte(Frame& f) {
    std::string b = read(f.self(), 1);
    // Bytes come back as 0 to 255, which leaves -1 free to mean that nothing could be read.
    return Value::integer(b.empty() ? -1 : static_cast<unsigned char>(b[0]));
}
Value mGetWord(Frame& f) {
    int64_t at = position(f.self());
    std::string b = read(f.self(), 2);
    if (b.size() < 2) {
        // A single last byte is no word: the position goes back, so nGetByte can still read it.
        moveTo(f.self(), at);
        return Value::integer(-1);
    }
    // Low byte first and signed: 34 12 in hex is 0x1234 = 4660, and FF FF is -1. That is also the
    // answer at the end of the file, where, however, the position has not moved.
    auto word = static_cast<int16_t>(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8));
    return Value::integer(word);
}
Value mGetStr(Frame& f) { return Value::string(read(f.self(), intArg(f, 1, 0))); }

std::string byteOf(int64_t n) { return std::string(1, static_cast<char>(n & 0xFF)); }
// Low byte first, as nGetWord reads it: 258 becomes the bytes 2 and 1. Higher bits are dropped.
std::string wordOf(int64_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)}; }

Value mPutByte(Frame& f) { return Value::integer(write(f.self(), byteOf(intArg(f, 1, 0)))); }
Value mPutWord(Frame& f) { return Value::integer(write(f.self(), wordOf(intArg(f, 1, 0)))); }
Value mPutStr(Frame& f) { return Value::integer(write(f.self(), lib::textOr(f, 1))); }
Value mAppByte(Frame& f) {
    // The answer here is the file's new length, while AppWord and AppStr give the number of bytes
    // written.
    append(f.self(), byteOf(intArg(f, 1, 0)));
    return Value::integer(length(f.self()));
}
Value mAppWord(Frame& f) { return Value::integer(append(f.self(), wordOf(intArg(f, 1, 0)))); }
Value mAppStr(Frame& f) { return Value::integer(append(f.self(), lib::textOr(f, 1))); }

// Without an argument it counts the line ends.
Value mCount(Frame& f) { return Value::integer(count(f.self(), lib::textOr(f, 1, kCrLf))); }

// Seek(cText, nDirection = 0, nCase = 0)
Value mSeek(Frame& f) {
    return Value::logical(seek(f.self(), lib::textOr(f, 1), intArg(f, 2, 0) == 1, static_cast<int>(intArg(f, 3, 0))));
}

// DelBytes(n): the bytes after the cut close up; the position stays at the cut.
Value mDelBytes(Frame& f) {
    int64_t n = intArg(f, 1, 0), at = position(f.self());
    if (n <= 0) return Value::logical(false);
    return Value::logical(splice(f.self(), {at, n, {}}, at));
}

// InsBytes(n): n blanks at the position, which stays where it was.
Value mInsBytes(Frame& f) {
    int64_t n = intArg(f, 1, 0), at = position(f.self());
    if (n <= 0) return Value::logical(false);
    return Value::logical(splice(f.self(), {at, 0, std::string(static_cast<size_t>(n), ' ')}, at));
}

// The names programs call; Close and End share one body.
constexpr NamedMethod kMethods[] = {
    {"New", mNew},         {"Create", mCreate},     {"Open", mOpen},       {"Close", mClose},
    {"End", mClose},       {"Skip", mSkip},         {"GoTo", mGoTo},       {"GoTop", mGoTop},
    {"GoBottom", mGoBottom}, {"lEoF", mEoF},        {"lBoF", mBoF},        {"nGetByte", mGetByte},
    {"nGetWord", mGetWord}, {"cGetStr", mGetStr},   {"PutByte", mPutByte}, {"PutWord", mPutWord},
    {"PutStr", mPutStr},   {"AppByte", mAppByte},   {"AppWord", mAppWord}, {"AppStr", mAppStr},
    {"nRecNo", mRecNo},    {"Count", mCount},       {"Seek", mSeek},       {"DelBytes", mDelBytes},
    {"InsBytes", mInsBytes},
};

}  // namespace

void registerFileClass(ClassBuilder& b, std::span<const NamedMethod> methods) {
    for (const NamedMethod& m : methods) b.method(m.name, m.fn);
    b.build();
}

void registerTFile() { registerFileClass(ClassBuilder("TFile").dataList<FileData>(), kMethods); }

}  // namespace rt::fileobj
