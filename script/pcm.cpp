/*
 * Compiles a source file into a binary module, and loads and runs such modules. A module is a
 * 4-byte magic, a 2-byte version, a 4-byte payload length, the payload and its CRC-32. Compiled
 * code in memory holds addresses that mean nothing in another process, so relocate turns them into
 * indexes into a names table on writing, and resolve turns them back on reading. Writer and Reader
 * must agree field by field; a layout change touches both, along with kModuleVersion, because
 * readModule refuses other versions.
 */
#include "script/pcm.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/expr/opcodes.h"
#include "runtime/lib/uitext.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"

namespace script {

namespace {

using rt::Value;
using rt::expr::Layout;

// Four characters with no terminating zero, so it is written and compared with an explicit length
// of 4.
constexpr char kMagic[4] = {'N', 'P', 'C', 'M'};

[[noreturn]] void moduleError(int subCode, const std::string& description, const std::string& file) {
    throwPPError(subCode, description, "PCM", {}, file);
}

// Never returns, so checks can call it as a plain statement and carry on as if the input were
// good.
[[noreturn]] void damaged(const std::string& file) {
    moduleError(9011, rt::uiText<u8"Módulo compilado dañado: "> + file, file);
}

// --- writing -------------------------------------------------------------------------------------

struct Writer {
    std::string out;
    void u8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    // Low byte first, whatever the host's own byte order: 0x1234 is written as 34 12.
    void u16(uint16_t v) { u8(v & 0xFF); u8(v >> 8); }
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i))); }
    void u64(uint64_t v) { for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i))); }
    // The length comes first and no terminator is used, so compiled code containing zero bytes can
    // be stored this way too.
    void text(std::string_view s) { u32(static_cast<uint32_t>(s.size())); out.append(s); }
    void value(const Value& v) {
        if (v.isLogical()) { u8('L'); u8(v.asLogical()); }
        else if (v.isNumber()) {
            std::ostringstream ss;
            // Seventeen significant digits are enough for a double to come back from text
            // unchanged.
            ss.precision(17);
            ss << v.asDouble();
            u8('N');
            text(ss.str());
            // 0xFFFF marks an integer; any other number here is the count of decimals.
            u16(static_cast<uint16_t>(v.isInteger() ? 0xFFFF : v.decimals()));
        } else if (v.isString()) { u8('C'); text(v.str()); }
        else if (v.isDate()) { u8('D'); u64(static_cast<uint64_t>(v.julian())); }
        else if (v.isArray()) {
            u8('A');
            u32(static_cast<uint32_t>(v.arr()->size()));
            for (const Value& i : v.arr()->items) value(i);
        } else u8('U');
    }
};

struct Names {
    std::map<std::string, uint32_t> index;
    std::vector<std::string> list;
    uint32_t of(const std::string& n) {
        // The index given is the position in list, so the two must grow together. Adding A, B and
        // A again returns 0, 1 and 0, and list holds two names.
        auto [it, added] = index.emplace(n, static_cast<uint32_t>(list.size()));
        if (added) list.push_back(n);
        return it->second;
    }
};

void put64(std::string& code, size_t at, uint64_t v) {
    // Overwrites eight bytes in place, low byte first. The size does not change, so instruction
    // offsets stay valid.
    for (int i = 0; i < 8; ++i) code[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// Operands that point into this process become indexes into the names table.
std::string relocate(std::string code, Names& names) {
    // The code was passed by value, so the live procedure keeps its addresses. This pointer stays
    // good because the string is never resized below.
    auto* p = reinterpret_cast<uint8_t*>(code.data());
    size_t at = 0;
    while (at < code.size()) {
        size_t n = rt::expr::instrLength(p + at, code.size() - at);
        // A zero length means that the instruction cannot be decoded; going on would loop forever
        // at the same offset.
        if (n == 0) throw std::runtime_error("invalid code");
        uint8_t* ip = p + at;
        switch (rt::expr::kOpInfo[*ip].layout) {
            case Layout::PTR:
            case Layout::PTRBODY:
                put64(code, at + 1, names.of(rt::expr::readPtr<rt::Memvars::Slot>(ip + 1)->name));
                break;
            case Layout::PTR2:
                // The operands follow the one-byte opcode: the first pointer is at offset 1 and
                // the second, eight bytes on, at offset 9.
                put64(code, at + 1, names.of(rt::expr::readPtr<rt::Memvars::Slot>(ip + 1)->name));
                put64(code, at + 9, names.of(rt::expr::readPtr<rt::Memvars::Slot>(ip + 9)->name));
                break;
            case Layout::SYM:
                put64(code, at + 1, names.of(rt::expr::readPtr<rt::Symbol>(ip + 1)->name));
                break;
            case Layout::STR:
                for (int k = 0; k < 4; ++k) ip[1 + k] = 0;   // the constant slot, filled when linked
                break;
            default: break;
        }
        at += n;
    }
    return code;
}

// --- reading -------------------------------------------------------------------------------------

struct Reader {
    std::string_view in;
    size_t at = 0;
    const std::string& file;
    // The byte readers and text pass through here before they touch the input, so a short payload
    // ends in damaged() and not in a read past the end.
    void need(size_t n) { if (at + n > in.size()) damaged(file); }
    uint8_t u8() { need(1); return static_cast<uint8_t>(in[at++]); }
    // The low byte is read in its own statement because the order in which the two sides of | are
    // evaluated is not fixed.
    uint16_t u16() { uint16_t a = u8(); return static_cast<uint16_t>(a | (u8() << 8)); }
    uint32_t u32() { uint32_t v = 0; for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i); return v; }
    uint64_t u64() { uint64_t v = 0; for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(u8()) << (8 * i); return v; }
    std::string text() { uint32_t n = u32(); need(n); std::string s(in.substr(at, n)); at += n; return s; }
    Value value(int depth = 0) {
        // Limits the recursion, so that deeply nested arrays cannot exhaust the stack.
        if (depth > 64) damaged(file);
        switch (u8()) {
            case 'L': return Value::logical(u8() != 0);
            case 'N': {
                std::string t = text();
                uint16_t w = u16();
                double d = std::strtod(t.c_str(), nullptr);
                if (w == 0xFFFF) return Value::integer(static_cast<int64_t>(d));
                return Value::number(d, w > 30 ? 2 : w);
            }
            case 'C': return Value::string(text());
            case 'D': return Value::date(static_cast<int64_t>(u64()));
            case 'A': {
                uint32_t n = u32();
                // An element takes at least one byte, its tag, so a count above the input size
                // cannot be true and is refused before the loop.
                if (n > in.size()) damaged(file);
                std::vector<Value> items;
                for (uint32_t i = 0; i < n; ++i) items.push_back(value(depth + 1));
                return Value::array(std::move(items));
            }
            case 'U': return Value();
            default: damaged(file);
        }
    }
};

// The reverse of relocate, working in place: it steps over the same instructions and replaces each
// name index with the address for that name in this process. The code then relies on those slots
// and symbols staying where they are.
void resolve(std::string& code, const std::vector<std::string>& names, const std::string& file) {
    auto* p = reinterpret_cast<uint8_t*>(code.data());
    auto& rt = rt::runtime();
    auto name = [&](size_t off) -> const std::string& {
        uint64_t i = rt::expr::readU64(p + off);
        // The index comes from the file, so it is checked before it is used on the table.
        if (i >= names.size()) damaged(file);
        return names[static_cast<size_t>(i)];
    };
    auto slot = [&](size_t off) {
        put64(code, off, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&rt.memvars.slot(name(off)))));
    };
    size_t at = 0;
    while (at < code.size()) {
        size_t n = rt::expr::instrLength(p + at, code.size() - at);
        if (n == 0) damaged(file);
        switch (rt::expr::kOpInfo[p[at]].layout) {
            case Layout::PTR: case Layout::PTRBODY: slot(at + 1); break;
            case Layout::PTR2: slot(at + 1); slot(at + 9); break;
            case Layout::SYM:
                put64(code, at + 1, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&rt.symbols.intern(name(at + 1)))));
                break;
            default: break;
        }
        at += n;
    }
    // Emptiness is tested first, as there would be no last byte to look at.
    if (code.empty() || p[code.size() - 1] != rt::expr::OP_ENDPROC) damaged(file);
}

}  // namespace

std::string writeModule(const std::string& module, const Value& procedures, const Value& initExit,
                        const std::vector<std::string>& startup) {
    // The names table comes first in the payload but is filled only while the procedures are
    // relocated, so the body is built separately and appended afterwards.
    Names names;
    Writer body;
    body.text(module);
    body.u32(static_cast<uint32_t>(startup.size()));
    for (const auto& s : startup) body.text(s);
    body.value(initExit);
    const auto& entries = itemsOf(procedures);
    body.u32(static_cast<uint32_t>(entries.size()));
    for (const Value& e : entries) {
        const auto& f = itemsOf(e);
        // Items 0 and 1 are the name and the code. Item 2 is not stored; readModule puts an empty
        // array in its place.
        body.text(f.at(0).str());
        body.text(relocate(f.at(1).str(), names));
        body.value(f.at(3));
        body.value(f.at(4));
        body.value(f.at(5));
        body.value(f.at(6));
    }
    Writer payload;
    payload.u32(static_cast<uint32_t>(names.list.size()));
    for (const auto& n : names.list) payload.text(n);
    payload.out += body.out;

    Writer all;
    all.out.append(kMagic, 4);
    all.u16(kModuleVersion);
    all.u32(static_cast<uint32_t>(payload.out.size()));
    all.out += payload.out;
    // The checksum covers the payload alone, not the magic, version or length in front of it.
    all.u32(static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(payload.out.data()),
                                        static_cast<uInt>(payload.out.size()))));
    return all.out;
}

LoadedModule readModule(std::string_view bytes, const std::string& file) {
    // 14 is the size of a module with no payload: 4 + 2 + 4 for the header and 4 for the checksum.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), kMagic, 4) != 0) damaged(file);
    Reader head{bytes, 4, file};
    uint16_t version = head.u16();
    // Checked before the length and the checksum, so a module of another version gets its own
    // message and is not reported as damaged.
    if (version != kModuleVersion)
        moduleError(9012, rt::uiText<u8"Módulo compilado de otra versión ("> + std::to_string(version) + "): " + file, file);
    uint32_t length = head.u32();
    // The size must fit exactly: a payload of 100 bytes means a file of 114. Trailing bytes are
    // refused as well.
    if (bytes.size() != 10 + static_cast<size_t>(length) + 4) damaged(file);
    std::string_view payload = bytes.substr(10, length);
    Reader tail{bytes, 10 + static_cast<size_t>(length), file};
    if (tail.u32() != static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()))))
        damaged(file);

    Reader r{payload, 0, file};
    std::vector<std::string> names;
    uint32_t nNames = r.u32();
    if (nNames > payload.size()) damaged(file);
    for (uint32_t i = 0; i < nNames; ++i) names.push_back(r.text());
    LoadedModule m;
    m.module = r.text();
    uint32_t nStartup = r.u32();
    if (nStartup > payload.size()) damaged(file);
    for (uint32_t i = 0; i < nStartup; ++i) m.startup.push_back(r.text());
    m.initExit = r.value();
    uint32_t nProcs = r.u32();
    if (nProcs > payload.size()) damaged(file);
    std::vector<Value> entries;
    for (uint32_t i = 0; i < nProcs; ++i) {
        std::string name = r.text();
        std::string code = r.text();
        resolve(code, names, file);
        // These reads must keep the order in which writeModule stored items 3 to 6.
        Value line = r.value(), declared = r.value(), executing = r.value(), statics = r.value();
        entries.push_back(Value::array(std::vector<Value>{Value::string(name), Value::string(code), Value::array(), line,
                                                          declared, executing, statics, Value(), Value()}));
    }
    // Bytes left over mean that the fields did not line up with what was written, even though the
    // checksum agreed.
    if (r.at != payload.size()) damaged(file);
    m.procedures = Value::array(std::move(entries));
    return m;
}

// Returns false with a message in error when compiling or writing fails; pcmFile is set before
// either begins. Exceptions other than the two caught below pass through to the caller.
bool compileModuleFile(const std::string& prgFile, std::string& pcmFile, std::string& error) {
    Interpreter& in = interpreter();
    std::filesystem::path source(prgFile);
    // "menu" is read from menu.prg and written to menu.PCM; a name that has an extension is read
    // as given.
    if (!source.has_extension()) source += ".prg";
    std::filesystem::path target = source;
    target.replace_extension(".PCM");
    pcmFile = target.string();
    Value disabled;
    // The script's error block is set aside while compiling, and Restore puts it back on each way
    // out, exceptions included.
    std::swap(disabled, in.scriptErrorBlock);
    struct Restore {
        Interpreter& in;
        Value block;
        ~Restore() { in.scriptErrorBlock = block; }
    } restore{in, disabled};
    try {
        in.loadRunRules();
        std::string name = source.string();
        in.moduleName = name;
        in.compile(name, [&] { in.pp.processFile(name); }, false);
    } catch (PPError& e) {
        error = errorMessage(in.errorObject(e));
        return false;
    } catch (rt::BreakSignal& b) {
        error = b.value.isObject() ? errorMessage(b.value) : "BREAK";
        return false;
    }
    std::string bytes = writeModule(source.filename().string(), in.procedures, in.initExit, in.compiler.evaluated());
    std::filesystem::path tmp = target;
    // The module is written under a temporary name and renamed at the end, so a failed write
    // leaves an existing module untouched.
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test lets an error in the final flush show up in the stream state.
        f.close();
        if (!f) {
            error = "No se pudo escribir " + tmp.string();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = "No se pudo crear " + target.string();
        return false;
    }
    return true;
}

// Loads the module, evaluates its startup texts, binds its procedures and only then executes it. A
// file that cannot be opened raises error 9010.
Value runModuleFile(const std::string& pcmFile, const std::vector<Value>& args) {
    std::ifstream f(pcmFile, std::ios::binary);
    if (!f) moduleError(9010, rt::uiText<u8"No se puede abrir el módulo compilado: "> + pcmFile, pcmFile);
    std::stringstream ss;
    ss << f.rdbuf();
    LoadedModule m = readModule(ss.str(), pcmFile);
    Interpreter& in = interpreter();
    for (const std::string& s : m.startup) rt::evalText(s);
    DynList bound;
    // Declared before the binding call so that the procedures are released even when binding or
    // execution throws.
    struct Unload {
        DynList& list;
        ~Unload() { releaseProcedures(list, 0); }
    } unload{bound};
    bindProcedureEntries(bound, m.procedures, 1);
    std::string keptModule = in.moduleName;
    // A module stored without a name goes by its file path while it runs; RestoreName then brings
    // back the caller's module name.
    in.moduleName = m.module.empty() ? pcmFile : m.module;
    struct RestoreName {
        Interpreter& in;
        std::string name;
        ~RestoreName() { in.moduleName = name; }
    } restoreName{in, keptModule};
    return in.exec(m.procedures, m.initExit, itemsOf(m.procedures).size(), Value::array(args));
}

}  // namespace script
