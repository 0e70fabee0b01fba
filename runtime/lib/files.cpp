// Low-level file functions callable by name: FOPEN, FCREATE, FREAD, FREADSTR, LGETTEXTLINE,
// FWRITE, FSEEK, FCLOSE, FERROR, FERASE, FRENAME, FILE, MEMOREAD, MEMOWRIT.
//
// Handles are the system's own (a descriptor, a HANDLE) as exact 64-bit numbers; -1 means
// failure. Every function sets FERROR: 0 on success, else the classic code (fileio.h).
// Handles 0, 1 and 2 not opened here stand for standard input, output and error.
#include <algorithm>

#include "runtime/library.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/filetable.h"
#include "runtime/lib/listing.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

using libfiles::argumentError;
using libfiles::fileTable;
using libfiles::intArg;
using libfiles::textArg;
namespace err = fileio::err;

constexpr char kEofMark = '\x1A';   // written after a memo file's text, as DOS editors expect
constexpr int kInvalidAccessCode = 12;
constexpr int64_t kDefaultLineLength = 1024;       // LGETTEXTLINE's default reach
constexpr int64_t kMaxLineLength = int64_t(1) << 24;   // and the most one call reads

Value failed() { return Value::integer(-1); }

void setError(int code) { fileTable().lastError = code; }

enum class Use { Position, Read, Write };

// The native handle of a handle number, checking the access it was opened with; false with
// FERROR set when it cannot serve.
bool nativeHandle(int64_t number, Use use, fileio::Handle& out) {
    auto h = static_cast<fileio::Handle>(number);
    libfiles::FileTable& table = fileTable();
    if (table.open.find(h) == table.open.end() && number >= 0 && number <= 2) {
        out = fileio::standardHandle(static_cast<int>(number));
        return true;
    }
    libfiles::OpenFile* f = table.find(h);
    if (!f) return false;
    if ((use == Use::Read && f->access == fileio::Access::Write) ||
        (use == Use::Write && f->access == fileio::Access::Read)) {
        setError(err::AccessDenied);
        return false;
    }
    out = f->file.handle();
    return true;
}

// FOPEN(cFile, nMode = 0): nMode = access (0 read, 1 write, 2 both) + share (0 compatible,
// 16 exclusive, 32 deny write, 48 deny read, 64 deny none).
Value fnFOpen(Frame& f) {
    std::string name;
    int64_t mode = 0;
    if (!textArg(f, 1, name) || !intArg(f, 2, mode, 0)) return argumentError(f);
    int64_t access = mode & 0x0F, share = mode & 0xF0;
    if (access > 2 || (share != 0 && share != 16 && share != 32 && share != 48 && share != 64)) {
        setError(kInvalidAccessCode);
        return failed();
    }
    fileio::File file;
    auto acc = static_cast<fileio::Access>(access);
    int rc = fileio::openFile(paths::resolve(name), acc, static_cast<fileio::Share>(share), file);
    setError(rc);
    if (rc != err::None) return failed();
    return Value::handle(fileTable().add(std::move(file), acc));
}

// FCREATE(cFile, nAttribute = 0): creates or truncates, open for reading and writing.
Value fnFCreate(Frame& f) {
    std::string name;
    int64_t attributes = 0;
    if (!textArg(f, 1, name) || !intArg(f, 2, attributes, 0)) return argumentError(f);
    fileio::File file;
    int rc = fileio::createFile(paths::resolve(name), static_cast<int>(attributes), file);
    setError(rc);
    if (rc != err::None) return failed();
    return Value::handle(fileTable().add(std::move(file), fileio::Access::ReadWrite));
}

// FREAD(nHandle, @cBuffer, nBytes = Len(cBuffer)): reads into the buffer passed by reference
// (never past its length); the number of bytes read. A buffer passed by value reads nothing.
Value fnFRead(Frame& f) {
    int64_t number = 0, count = 0;
    const Value& buffer = f.arg(2);
    if (!f.arg(1).isNumber() || !buffer.isString()) return argumentError(f);
    if (!intArg(f, 3, count, static_cast<int64_t>(buffer.strLen()))) return argumentError(f);
    number = f.arg(1).asInt64();
    setError(err::None);
    if (!f.isRef(2)) return Value::integer(0);
    fileio::Handle h;
    if (!nativeHandle(number, Use::Read, h)) return Value::integer(0);
    size_t want = static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(buffer.strLen())));
    std::string bytes = buffer.str();
    size_t got = 0;
    setError(fileio::readFile(h, bytes.data(), want, got));
    f.setRef(2, Value::string(std::move(bytes)));
    return Value::integer(static_cast<int64_t>(got));
}

// FREADSTR(nHandle, nBytes): up to nBytes, cut at the first zero byte (the file position
// moves past everything read).
Value fnFReadStr(Frame& f) {
    int64_t count = 0;
    if (!f.arg(1).isNumber() || !intArg(f, 2, count, 0)) return argumentError(f);
    setError(err::None);
    fileio::Handle h;
    if (count <= 0 || !nativeHandle(f.arg(1).asInt64(), Use::Read, h)) return Value::string(std::string_view());
    std::string bytes(static_cast<size_t>(count), '\0');
    size_t got = 0;
    setError(fileio::readFile(h, bytes.data(), bytes.size(), got));
    bytes.resize(got);
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return Value::string(std::move(bytes));
}

// LGETTEXTLINE(nHandle, @cLine, nMax = 1024): reads up to nMax bytes and puts the text up to
// and including the first CR LF (all of it when there is none) into cLine; the file position
// moves to just after that text. At the end of the file cLine becomes "" and the answer .F.
Value fnLGetTextLine(Frame& f) {
    int64_t max = 0;
    if (!f.arg(1).isNumber() || !intArg(f, 3, max, kDefaultLineLength)) return argumentError(f);
    setError(err::None);
    fileio::Handle h;
    if (max <= 0 || !nativeHandle(f.arg(1).asInt64(), Use::Read, h)) {
        f.setRef(2, Value::string(std::string_view()));
        return Value::logical(false);
    }
    std::string bytes(static_cast<size_t>(std::min(max, kMaxLineLength)), '\0');
    size_t got = 0;
    setError(fileio::readFile(h, bytes.data(), bytes.size(), got));
    bytes.resize(got);
    size_t end = bytes.find("\r\n");
    if (end != std::string::npos && end + 2 < got) {
        int64_t pos = 0;
        setError(fileio::seekFile(h, -static_cast<int64_t>(got - (end + 2)), 1, pos));
        bytes.resize(end + 2);
    }
    bool any = !bytes.empty();
    f.setRef(2, Value::string(std::move(bytes)));
    return Value::logical(any);
}

// FWRITE(nHandle, cBuffer, nBytes = Len(cBuffer)): the number of bytes written. Writing zero
// bytes cuts the file at the current position, as DOS did.
Value fnFWrite(Frame& f) {
    int64_t count = 0;
    const Value& buffer = f.arg(2);
    if (!f.arg(1).isNumber() || !buffer.isString()) return argumentError(f);
    if (!intArg(f, 3, count, static_cast<int64_t>(buffer.strLen()))) return argumentError(f);
    setError(err::None);
    fileio::Handle h;
    if (!nativeHandle(f.arg(1).asInt64(), Use::Write, h)) return Value::integer(0);
    size_t want = static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(buffer.strLen())));
    if (want == 0) {
        setError(fileio::truncateFile(h));
        return Value::integer(0);
    }
    size_t put = 0;
    setError(fileio::writeFile(h, buffer.str().data(), want, put));
    return Value::integer(static_cast<int64_t>(put));
}

// FSEEK(nHandle, nOffset = 0, nOrigin = 0): the new position; a position before the start
// leaves it where it was (FERROR 131).
Value fnFSeek(Frame& f) {
    int64_t offset = 0, origin = 0;
    if (!f.arg(1).isNumber() || !intArg(f, 2, offset, 0) || !intArg(f, 3, origin, 0)) return argumentError(f);
    return Value::integer(lib::fileSeek(f.arg(1).asInt64(), offset, origin < 0 || origin > 2 ? 0 : static_cast<int>(origin)));
}

Value fnFClose(Frame& f) {
    if (!f.arg(1).isNumber()) return argumentError(f);
    return Value::logical(fileTable().close(static_cast<fileio::Handle>(f.arg(1).asInt64())));
}

Value fnFError(Frame&) { return Value::integer(fileTable().lastError); }

// FERASE(cFile): 0, or -1 with FERROR set.
Value fnFErase(Frame& f) {
    std::string name;
    if (!textArg(f, 1, name)) return argumentError(f);
    return Value::integer(lib::fileErase(name));
}

// FRENAME(cOld, cNew): 0, or -1 with FERROR set; an existing cNew is never replaced.
Value fnFRename(Frame& f) {
    std::string from, to;
    if (!textArg(f, 1, from) || !textArg(f, 2, to)) return argumentError(f);
    int rc = fileio::renameFile(paths::resolve(from), paths::resolve(to));
    setError(rc);
    return Value::integer(rc == err::None ? 0 : -1);
}

bool anyFile(const std::string& pattern) { return !libfiles::listWanted(pattern, "HS").empty(); }

std::string inFolder(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && folder.back() != ':') folder += '\\';
    return folder + name;
}

// FILE(cPattern): true when the pattern (wildcards allowed) names at least one entry that is
// not a folder, hidden and system files included. A bare name is looked for in the SET
// DEFAULT folder, then in each folder of SET PATH.
Value fnFile(Frame& f) {
    std::string pattern;
    if (!textArg(f, 1, pattern)) return argumentError(f);
    return Value::logical(lib::fileExists(pattern));
}

// MEMOREAD(cFile): the whole file without its end-of-file mark; "" when it cannot be read.
Value fnMemoRead(Frame& f) {
    std::string name;
    if (!textArg(f, 1, name)) return argumentError(f);
    return Value::string(lib::memoRead(name));
}

// MEMOWRIT(cFile, cText, lEofMark = .T.): replaces the file whole (a failure leaves the old
// file as it was); true on success.
Value fnMemoWrit(Frame& f) {
    std::string name;
    const Value& text = f.arg(2);
    const Value& eof = f.arg(3);
    if (!textArg(f, 1, name) || !text.isString() || !(eof.isNil() || eof.isLogical())) return argumentError(f);
    return Value::logical(lib::memoWrite(name, text.str(), eof.isNil() || eof.asLogical()));
}

}  // namespace

int64_t lib::fileSeek(int64_t handle, int64_t offset, int origin) {
    setError(err::None);
    fileio::Handle h;
    if (!nativeHandle(handle, Use::Position, h)) return 0;
    int64_t pos = 0;
    setError(fileio::seekFile(h, offset, origin, pos));
    return pos;
}

int lib::fileErase(std::string_view name) {
    int rc = fileio::eraseFile(paths::resolve(name));
    setError(rc);
    return rc == err::None ? 0 : -1;
}

bool lib::fileExists(std::string_view patternText) {
    const std::string pattern(patternText);
    if (pattern.empty()) return false;
    if (pattern.find_first_of("\\/:") != std::string::npos) return anyFile(pattern);
    const Settings& set = runtime().settings;
    if (anyFile(inFolder(set.defaultFolder, pattern))) return true;
    size_t pos = 0;
    while (pos < set.path.size()) {
        size_t end = set.path.find_first_of(";,", pos);
        if (end == std::string::npos) end = set.path.size();
        std::string folder = set.path.substr(pos, end - pos);
        if (!folder.empty() && anyFile(inFolder(folder, pattern))) return true;
        pos = end + 1;
    }
    return false;
}

std::string lib::memoRead(std::string_view name) {
    std::string text;
    int rc = fileio::readWhole(paths::resolve(name), text);
    setError(rc);
    if (rc != err::None) return std::string();
    if (!text.empty() && text.back() == kEofMark) text.pop_back();
    return text;
}

bool lib::memoWrite(std::string_view name, std::string_view text, bool eofMark) {
    std::string contents(text);
    if (eofMark) contents += kEofMark;
    int rc = fileio::replaceFile(paths::resolve(name), contents);
    setError(rc);
    return rc == err::None;
}

void registerFileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"FOPEN", fnFOpen}, {"FCREATE", fnFCreate}, {"FREAD", fnFRead}, {"FREADSTR", fnFReadStr},
        {"LGETTEXTLINE", fnLGetTextLine}, {"FWRITE", fnFWrite}, {"FSEEK", fnFSeek}, {"FCLOSE", fnFClose},
        {"FERROR", fnFError}, {"FERASE", fnFErase}, {"FRENAME", fnFRename}, {"FILE", fnFile}, {"MEMOREAD", fnMemoRead},
        {"MEMOWRIT", fnMemoWrit},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
