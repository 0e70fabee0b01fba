// The text file object TTxtFile (fileobjects.h): a file seen as lines separated by CR LF, with
// a current line, and key=value lines under "[section]" headers.
//
// Lines: an empty file has none; otherwise one more than its CR LF pairs (a file ending in
// CR LF ends with an empty line, which is where Add writes next). nOffset is the current
// line's first byte, nLine its number (from 1), cLine its text (at most nMaxLineLength bytes);
// the methods that move keep the three and the position together.
#include <algorithm>

#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/filelib.h"
#include "runtime/lib/fileobjects.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"

namespace rt::fileobj {

using T = TxtFileData;
using lib::trimLeft;
using lib::trimmed;

namespace {

constexpr int64_t kMaxLineLength = 1024;
const std::string kSectionStart = "[";

int64_t data(const Value& self, T e) { return readData(self, e).asInt64(); }
void setData(const Value& self, T e, int64_t n) { writeData(self, e, Value::integer(n)); }

int64_t lineMax(const Value& self) {
    int64_t max = data(self, T::nMaxLineLength);
    return max > 0 ? max : kMaxLineLength;
}

// The line that starts at `offset` (without CR LF, at most nMaxLineLength bytes); the
// position is left anywhere.
std::string lineAt(const Value& self, int64_t offset) {
    std::string bytes = readAt(self, offset, lineMax(self));
    bytes.resize(std::min(bytes.size(), bytes.find(kCrLf)));
    return bytes;
}

// ReadLine: the line from the position, the position kept.
std::string readLine(const Value& self) {
    int64_t at = position(self);
    std::string line = lineAt(self, at);
    moveTo(self, at);
    writeData(self, T::cLine, Value::string(line));
    return line;
}

// Makes the line starting at `offset` the current one, numbered `line`.
void settle(const Value& self, int64_t offset, int64_t line) {
    writeData(self, T::cLine, Value::string(lineAt(self, offset)));
    moveTo(self, offset);
    setData(self, T::nOffset, offset);
    setData(self, T::nLine, std::max<int64_t>(line, 1));
}

// Line breaks found block by block (the blocks overlap by a byte, so a CR LF across a border
// is seen); both leave the position anywhere. The start of the first CR LF at or after `from`,
// and of the last one that ends at or before `end`; -1 when there is none.
int64_t crLfAfter(const Value& self, int64_t from) {
    for (int64_t at = from, total = length(self); at < total; at += kBlockSize - 1) {
        std::string bytes = readAt(self, at, kBlockSize);
        if (size_t p = bytes.find(kCrLf); p != std::string::npos) return at + static_cast<int64_t>(p);
        if (static_cast<int64_t>(bytes.size()) < kBlockSize) break;
    }
    return -1;
}

int64_t crLfBefore(const Value& self, int64_t end) {
    for (int64_t stop = end; stop >= 2; stop -= kBlockSize - 1) {
        int64_t from = std::max<int64_t>(stop - kBlockSize, 0);
        std::string bytes = readAt(self, from, stop - from);
        if (size_t p = bytes.rfind(kCrLf); p != std::string::npos) return from + static_cast<int64_t>(p);
        if (from == 0) break;
    }
    return -1;
}

// The first byte after the line that starts at `offset`: its CR LF, or the end of the file.
int64_t lineEnd(const Value& self, int64_t offset) {
    int64_t at = crLfAfter(self, offset);
    return at < 0 ? length(self) : at;
}

// The start of the line that ends at `end` (its CR LF starts there, or the file ends).
int64_t lineStartBefore(const Value& self, int64_t end) {
    int64_t at = crLfBefore(self, end);
    return at < 0 ? 0 : at + static_cast<int64_t>(kCrLf.size());
}

int64_t lineCount(const Value& self) { return length(self) == 0 ? 0 : count(self, kCrLf) + 1; }

bool advance(const Value& self) {
    int64_t at = position(self), total = length(self);
    if (at >= total) return false;
    int64_t end = crLfAfter(self, at);
    if (end < 0) {
        moveTo(self, total);
        return false;
    }
    settle(self, end + static_cast<int64_t>(kCrLf.size()), data(self, T::nLine) + 1);
    return true;
}

bool rewind(const Value& self) {
    int64_t end = crLfBefore(self, position(self));
    if (end < 0) {
        settle(self, 0, 1);
        return false;
    }
    settle(self, lineStartBefore(self, end), data(self, T::nLine) - 1);
    return true;
}

// After a failed rewrite: back on the current line; false.
bool stayOnLine(const Value& self) {
    settle(self, data(self, T::nOffset), data(self, T::nLine));
    return false;
}

bool skipLines(const Value& self, int64_t n) {
    if (n == 0) return !stayOnLine(self);   // back onto the line
    for (; n > 0; --n)
        if (!advance(self)) return false;
    for (; n < 0; ++n)
        if (!rewind(self)) return false;
    return true;
}

void goTop(const Value& self) { settle(self, 0, 1); }

// The last line: after the last CR LF.
void goBottom(const Value& self) { settle(self, lineStartBefore(self, length(self)), data(self, T::nTLines)); }

void addLine(const Value& self, const std::string& line) {
    bool any = length(self) > 0 || data(self, T::nTLines) > 0;
    int64_t start = length(self) + (any ? static_cast<int64_t>(kCrLf.size()) : 0);
    append(self, any ? kCrLf + line : line);
    setData(self, T::nTLines, data(self, T::nTLines) + 1);
    // The new last line is current; its text is known.
    writeData(self, T::cLine, Value::string(line.substr(0, static_cast<size_t>(lineMax(self)))));
    moveTo(self, start);
    setData(self, T::nOffset, start);
    setData(self, T::nLine, data(self, T::nTLines));
}

// The current line gives way to `line` (one rewrite); its number stays.
bool replaceLine(const Value& self, const std::string& line) {
    int64_t at = data(self, T::nOffset);
    if (data(self, T::nTLines) == 0) {
        addLine(self, line);
        return true;
    }
    if (!splice(self, {at, lineEnd(self, at) - at, line}, at)) return stayOnLine(self);
    settle(self, at, data(self, T::nLine));
    return true;
}

// `line` goes before the current line and becomes the current one.
bool insertLine(const Value& self, const std::string& line) {
    if (data(self, T::nTLines) == 0) {
        addLine(self, line);
        return true;
    }
    int64_t at = data(self, T::nOffset);
    if (!splice(self, {at, 0, line + kCrLf}, at)) return stayOnLine(self);
    setData(self, T::nTLines, data(self, T::nTLines) + 1);
    settle(self, at, data(self, T::nLine));
    return true;
}

// Removes the current line; the line after it becomes current (the one before it when it
// was the last).
bool deleteLine(const Value& self) {
    int64_t lines = data(self, T::nTLines), at = data(self, T::nOffset), line = data(self, T::nLine);
    if (lines == 0) return false;
    int64_t end = lineEnd(self, at), total = length(self);
    bool last = end >= total;
    fileio::Splice cut{at, end - at, {}};
    if (!last) cut.remove += static_cast<int64_t>(kCrLf.size());
    else if (at > 0) cut = {at - static_cast<int64_t>(kCrLf.size()), end - at + static_cast<int64_t>(kCrLf.size()), {}};
    int64_t resume = last && at > 0 ? lineStartBefore(self, at - static_cast<int64_t>(kCrLf.size())) : at;
    if (!splice(self, cut, resume)) return stayOnLine(self);
    setData(self, T::nTLines, lines - 1);
    settle(self, resume, last ? line - 1 : line);
    return true;
}

// The key of a key=value line: the text before its first "=" (all of it without one), trimmed.
std::string keyOf(const std::string& line) { return trimmed(line.substr(0, line.find('='))); }

bool isHeader(const std::string& line) { return trimLeft(line).starts_with(kSectionStart); }

// Moves to the line after the header of `section`; false when there is none.
bool findSection(const Value& self, const std::string& section) {
    std::string header = "[" + section + "]";
    goTop(self);
    if (data(self, T::nTLines) == 0) return false;
    do {
        if (trimLeft(readData(self, T::cLine).str()).starts_with(header)) {
            advance(self);   // a header on the last line leaves the position at the end
            return true;
        }
    } while (advance(self));
    return false;
}

// From the line after a header: the line of `key` (true) or the next header / the end
// (false; at the end the position is past the last line).
bool findKey(const Value& self, const std::string& key) {
    if (position(self) >= length(self)) return false;
    do {
        const std::string& line = readData(self, T::cLine).str();
        if (isHeader(line)) return false;
        if (keyOf(line) == key) return true;
    } while (advance(self));
    return false;
}

Value converted(const std::string& text, const Value& like) {
    Value arg = Value::string(text);
    switch (like.typeLetter()) {
        case 'N': return runtime().call("VAL", std::span<const Value>(&arg, 1));
        case 'D': return runtime().call("CTOD", std::span<const Value>(&arg, 1));
        case 'L': return Value::logical(text == ".T.");
        default: return arg;
    }
}

// --- methods ---

Value txtNew(Frame& f) {
    const Value& self = f.self();
    openFile(self, lib::textOr(f, 1), lib::intOr(f, 2, 2));
    if (!isOpen(self)) return self;
    setData(self, T::nMaxLineLength, kMaxLineLength);
    setData(self, T::nTLines, lineCount(self));
    settle(self, 0, 1);
    return self;
}

Value txtAdd(Frame& f) {
    addLine(f.self(), lib::textOr(f, 1));
    return Value();
}
Value txtAdvance(Frame& f) { return Value::logical(advance(f.self())); }
Value txtRewind(Frame& f) { return Value::logical(rewind(f.self())); }
Value txtDelLine(Frame& f) { return Value::logical(deleteLine(f.self())); }
Value txtInsLine(Frame& f) { return Value::logical(insertLine(f.self(), lib::textOr(f, 1))); }
Value txtRepLine(Frame& f) { return Value::logical(replaceLine(f.self(), lib::textOr(f, 1))); }
Value txtReadLine(Frame& f) { return Value::string(readLine(f.self())); }
Value txtLines(Frame& f) { return readData(f.self(), T::nTLines); }
Value txtLine(Frame& f) { return readData(f.self(), T::nLine); }
Value txtGoTop(Frame& f) {
    goTop(f.self());
    return Value();
}
Value txtGoBottom(Frame& f) {
    goBottom(f.self());
    return Value();
}
Value txtGoTo(Frame& f) {
    int64_t to = lib::intOr(f, 1, 1);
    return Value::logical(skipLines(f.self(), to - data(f.self(), T::nLine)));
}
Value txtSkip(Frame& f) { return Value::logical(skipLines(f.self(), lib::intOr(f, 1, 1))); }
Value txtBof(Frame& f) { return Value::logical(position(f.self()) == 0); }
Value txtEof(Frame& f) { return Value::logical(position(f.self()) >= length(f.self())); }

// Skipper(n = 1): the lines actually skipped.
Value txtSkipper(Frame& f) {
    const Value& self = f.self();
    int64_t n = lib::intOr(f, 1, 1), done = 0;
    if (n == 0) skipLines(self, 0);
    for (; n > done && position(self) < length(self) && advance(self);) ++done;
    for (; n < done && position(self) > 0 && rewind(self);) --done;
    return Value::integer(done);
}

// GetValue(cSection, cKey, uDefault = "")
Value txtGetValue(Frame& f) {
    const Value& self = f.self();
    Value def = lib::valueOr(f, 3, Value::string(std::string_view()));
    if (!findSection(self, lib::textOr(f, 1)) || !findKey(self, trimmed(lib::textOr(f, 2)))) return def;
    const std::string& line = readData(self, T::cLine).str();
    size_t eq = line.find('=');
    return converted(eq == std::string::npos ? std::string() : trimmed(line.substr(eq + 1)), def);
}

// SetValue(cSection, cKey, uValue)
Value txtSetValue(Frame& f) {
    const Value& self = f.self();
    std::string section = lib::textOr(f, 1), key = trimmed(lib::textOr(f, 2));
    std::string line = key + "=" + libfiles::valueAsText(f.arg(3));
    if (!findSection(self, section)) {
        for (const std::string& l : {std::string(), "[" + section + "]", line}) addLine(self, l);
        return Value();
    }
    if (findKey(self, key)) replaceLine(self, line);
    else if (position(self) < length(self)) insertLine(self, line);
    else addLine(self, line);
    return Value();
}

constexpr NamedMethod kTxtMethods[] = {
    {"New", txtNew},         {"Add", txtAdd},           {"AppendLn", txtAdd},     {"Advance", txtAdvance},
    {"DelLine", txtDelLine}, {"GetValue", txtGetValue}, {"GoTo", txtGoTo},        {"GoTop", txtGoTop},
    {"GoBottom", txtGoBottom}, {"InsLine", txtInsLine}, {"LastRec", txtLines},    {"RecCount", txtLines},
    {"nRecno", txtLine},     {"RecNo", txtLine},        {"ReadLine", txtReadLine}, {"ReadLn", txtReadLine},
    {"RepLine", txtRepLine}, {"Rewind", txtRewind},     {"SetValue", txtSetValue}, {"Skip", txtSkip},
    {"bof", txtBof},         {"eof", txtEof},           {"Skipper", txtSkipper},
};

}  // namespace

void registerTTxtFile() { registerFileClass(ClassBuilder("TTxtFile", {"TFile"}).dataList<TxtFileData>(), kTxtMethods); }

Value newTxtFile(const Value& file) { return send(newObject(runtime().classes.find("TTxtFile")), "NEW", {file}); }

}  // namespace rt::fileobj

namespace rt {

void registerFileObjects() {
    fileobj::registerTFile();
    fileobj::registerTTxtFile();
}

}  // namespace rt
