// TStruct: a Win32-style structure laid out in a byte string, members read and written by
// name. Members follow one another without padding, except that pointer-sized members (text
// addresses, code 9, and handles, code 13) take 8 bytes at an offset that is a multiple of 8,
// as the x64 structures have them. A text whose address is stored stays alive with the
// structure.
#include <windows.h>

#include <cstring>

#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/core/tstructdata.h"
#include "source/core/tstruct.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tstruct_local {

constexpr const char* kNoConversion = "Member type conversion not implemented yet!";

bool isPointerCode(int code) { return code == 9 || code == 13; }

// Text (code 8) has no natural size and gets 0 here, so AddMember needs a size argument for it.
int defaultSize(int code) {
    switch (code) {
        case 1: case 2: return 1;
        case 3: case 5: return 2;
        case 7: case 10: case 12: return 4;
        case 9: case 13: return 8;
        default: return 0;
    }
}

// A decoded copy of one aMembers entry; changing it does not change the structure.
struct Member {
    int code = 0;
    size_t size = 0, offset = 0;
};

// Reads entry `index`, counted from 1, laid out as name, code, size, offset. When the index is out
// of range or the entry is too short it answers false and leaves `m` alone; setMember and
// getMember then return nil.
bool memberAt(const Value& s, int64_t index, Member& m) {
    rt::ArrayData* a = getData(s, StructData::aMembers).arr();
    if (!a || index < 1 || static_cast<size_t>(index) > a->size()) return false;
    rt::ArrayData* e = a->items[static_cast<size_t>(index - 1)].arr();
    if (!e || e->size() < 4) return false;
    m.code = static_cast<int>(e->items[1].asInt64());
    m.size = static_cast<size_t>(e->items[2].asInt64());
    m.offset = static_cast<size_t>(e->items[3].asInt64());
    return true;
}

// Compares exactly, so the caller passes the name in upper case, as AddMember stores it. The first
// of two equal names wins, and 0 means none.
int64_t memberIndex(const Value& s, const std::string& upperName) {
    rt::ArrayData* a = getData(s, StructData::aMembers).arr();
    if (!a) return 0;
    for (size_t i = 0; i < a->size(); ++i)
        if (rt::ArrayData* e = a->items[i].arr(); e && e->size() >= 1 && e->items[0].str() == upperName) return static_cast<int64_t>(i) + 1;
    return 0;
}

// Copies no more than the member holds, so its neighbours stay intact: a code 7 member added with
// size 2 takes only the low two of its four bytes.
void writeBytes(const Value& s, const Member& m, const void* bytes, size_t n) {
    Value* buf = dataCell(s, StructData::cBuffer);
    std::string& b = buf->mutableStr();
    std::memcpy(b.data() + m.offset, bytes, std::min(n, m.size));
}

// The bytes above those read stay zero, so the result carries no sign. Callers cast it to the
// member's width to get one: FF FF reads as 65535, and as int16_t that is -1.
int64_t readInt(const Value& s, const Member& m, size_t n) {
    const std::string& b = getData(s, StructData::cBuffer).str();
    int64_t v = 0;
    std::memcpy(&v, b.data() + m.offset, std::min(n, m.size));
    return v;
}

// Must run before any member is added or set: AddMember and setMember push into these arrays
// without testing for null.
Value mNew(Frame& f) {
    setData(f.self(), StructData::cBuffer, Value::string(""));
    setData(f.self(), StructData::aMembers, Value::array());
    setData(f.self(), StructData::aKeep, Value::array());
    return f.self();
}

// AddMember(cName, nType, nSize)
Value mAddMember(Frame& f) {
    const Value& s = f.self();
    int code = static_cast<int>(f.arg(2).asInt64());
    // A given size is ignored for pointer codes, which must stay 8 bytes wide.
    size_t size = f.arg(3).isNumber() && !isPointerCode(code) ? static_cast<size_t>(f.arg(3).asInt64())
                                                               : static_cast<size_t>(defaultSize(code));
    std::string& buf = dataCell(s, StructData::cBuffer)->mutableStr();
    // Rounds the end of the buffer up to a multiple of 8. In TASKADDICON's record nCallMsg ends at
    // 28, so (28 + 7) / 8 * 8 puts hIcon at 32.
    if (isPointerCode(code)) buf.resize((buf.size() + 7) / 8 * 8, '\0');
    size_t offset = buf.size();
    // The buffer grows only at its end, so offsets already recorded stay right, and the new bytes
    // are zero until the member is set.
    buf.resize(offset + size, '\0');
    getData(s, StructData::aMembers)
        .arr()
        ->items.push_back(Value::array({Value::string(rt::upperName(f.arg(1).str())), num(code),
                                        num(static_cast<int64_t>(size)), num(static_cast<int64_t>(offset))}));
    return Value();
}

// Shared by SetMember and by assignment through a member's name. It converts the value to the
// member's type and returns what was stored, not what was passed: 300 set in a code 1 member
// stores and returns 44.
Value setMember(const Value& s, int64_t index, const Value& raw) {
    Member m;
    if (!memberAt(s, index, m)) return Value();
    const Value& v = raw.deref();
    switch (m.code) {
        case 1:
        case 2: {
            // A string gives its first byte, so "A" stores 65; an empty one stores 0.
            unsigned char b = v.isNumber() ? static_cast<unsigned char>(v.asInt64()) : v.isString() && !v.str().empty()
                                  ? static_cast<unsigned char>(v.str()[0]) : v.isLogical() && v.asLogical() ? 1 : 0;
            writeBytes(s, m, &b, 1);
            return num(b);
        }
        case 7:
        case 10:
        case 12: {
            int32_t n = v.isNumber() ? static_cast<int32_t>(v.asInt64()) : v.isLogical() && v.asLogical() ? 1 : 0;
            writeBytes(s, m, &n, 4);
            return num(n);
        }
        case 9:
        case 13: {
            int64_t n = v.isNumber() ? v.asInt64() : v.isLogical() && v.asLogical() ? 1 : 0;
            if (v.isString()) {
                // The structure keeps its own copy of the text, so the address stays valid.
                Value copy = Value::string(v.str());
                getData(s, StructData::aKeep).arr()->items.push_back(copy);
                n = static_cast<int64_t>(reinterpret_cast<uintptr_t>(copy.str().c_str()));
            }
            writeBytes(s, m, &n, 8);
            return num(n);
        }
        case 3: {
            int16_t n = v.isNumber() ? static_cast<int16_t>(v.asInt64()) : v.isLogical() && v.asLogical() ? 1 : 0;
            writeBytes(s, m, &n, 2);
            return num(n);
        }
        case 5: {
            // Held as a 16-bit 1 or 0, the form getMember tests for; a string counts as true when
            // it is not empty.
            bool on = (v.isNumber() && v.asInt64() != 0) || (v.isString() && !v.str().empty()) || (v.isLogical() && v.asLogical());
            int16_t n = on ? 1 : 0;
            writeBytes(s, m, &n, 2);
            return Value::logical(on);
        }
        case 8: {
            std::string text = v.isString() ? v.str() : v.isNumber() ? rt::lib::trimmed(rt::lib::strText(v, -1, -1)) : std::string();
            // Fills a short text with spaces and cuts a long one, so exactly m.size bytes are
            // written: "AB" in a member of 4 becomes "AB" and two spaces, which is also the value
            // returned.
            text.resize(m.size, ' ');
            writeBytes(s, m, text.data(), m.size);
            return Value::string(text);
        }
        default:
            showAlert(kNoConversion);
            return Value();
    }
}

Value getMember(const Value& s, int64_t index) {
    Member m;
    if (!memberAt(s, index, m)) return Value();
    switch (m.code) {
        case 1: case 2: return num(readInt(s, m, 1) & 0xFF);
        case 7: case 12: return num(static_cast<int32_t>(readInt(s, m, 4)));
        case 13: return num(readInt(s, m, 8));
        case 3: return num(static_cast<int16_t>(readInt(s, m, 2)));
        case 5: return Value::logical(static_cast<int16_t>(readInt(s, m, 2)) == 1);
        case 8: {
            // Strips spaces from both ends, undoing setMember's fill; a member of spaces alone
            // gives "". Zero bytes are not stripped, so a text never set comes back as zeros.
            std::string text = getData(s, StructData::cBuffer).str().substr(m.offset, m.size);
            size_t end = text.find_last_not_of(' ');
            text.resize(end == std::string::npos ? 0 : end + 1);
            size_t start = text.find_first_not_of(' ');
            return Value::string(start == std::string::npos ? std::string() : text.substr(start));
        }
        default:
            showAlert(kNoConversion);
            return Value();
    }
}

Value mSetMember(Frame& f) { return setMember(f.self(), f.arg(1).asInt64(), f.arg(2)); }
Value mGetMember(Frame& f) { return getMember(f.self(), f.arg(1).asInt64()); }
// Counts the gaps put before pointer members but adds none at the end: a handle followed by a
// 4-byte member gives 12. TASKADDICON therefore asks for it only after its last AddMember.
Value mSizeOf(Frame& f) { return num(static_cast<int64_t>(getData(f.self(), StructData::cBuffer).strLen())); }

// Lets members be used like instance data. A leading underscore marks an assignment: "_HWND" looks
// up HWND and sets it to the first argument, while "HWND" reads it. A name that matches no member
// raises the usual message-not-found error, with the underscore still in place.
Value onUnknown(Frame& f) {
    std::string msg = rt::upperName(f.message);
    bool assign = !msg.empty() && msg[0] == '_';
    int64_t index = memberIndex(f.self(), assign ? msg.substr(1) : msg);
    std::span<const Value> args = allArgs(f);
    if (!index) return rt::raiseMessageNotFound(f.self(), msg, args);
    return assign ? setMember(f.self(), index, f.arg(1)) : getMember(f.self(), index);
}

}  // namespace tstruct_local
}  // namespace

void registerTStruct() {
    using namespace tstruct_local;
    rt::ClassBuilder b("TStruct");
    b.dataList<StructData>();
    b.method("New", mNew).method("AddMember", mAddMember).method("SetMember", mSetMember);
    b.method("GetMember", mGetMember).method("SizeOf", mSizeOf);
    b.onError(onUnknown);
    b.build();
}

rt::Value tstruct::make(NewArgs newArgs) { return newObjectOf("TStruct", newArgs); }

}  // namespace win
