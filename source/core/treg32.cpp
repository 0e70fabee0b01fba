// TReg32: one registry key, opened or created, whose values are read and written by the type
// of a default. lError, while true, makes Create, Get, Set and Close do nothing.
#include <windows.h>

#include <cstring>

#include "runtime/lib/codepage.h"
#include "runtime/lib/dates.h"
#include "runtime/ops.h"
#include "source/base/prelude.h"
#include "source/core/treg32data.h"
#include "source/winapi/registry.h"

namespace win {

namespace {
namespace treg32_local {

using D = Reg32Data;
namespace reg = registry;

HKEY keyOf(const Value& self) { return reg::keyFromNumber(getData(self, D::nHandle).asInt64()); }
bool suspended(const Value& self) { return getData(self, D::lError).asLogical(); }
void setError(const Value& self, LONG rc) { setData(self, D::nError, num(rc)); }

void start(const Value& self, const std::string& subKey) {
    setData(self, D::cRegKey, Value::string(subKey));
    setData(self, D::lError, flag(false));
}

// New(nKey, cSubKey = ""): full access, else read access.
Value mNew(Frame& f) {
    const Value& self = f.self();
    std::string subKey = rt::lib::textOr(f, 2);
    start(self, subKey);
    HKEY parent = reg::keyFromNumber(f.arg(1).asInt64()), key = nullptr;
    LONG rc = reg::openKey(parent, subKey, reg::fullAccess(), key);
    if (rc != ERROR_SUCCESS) rc = reg::openKey(parent, subKey, reg::kReadAccess, key);
    setError(self, rc);
    setData(self, D::nHandle, num(reg::numberFromKey(key)));
    return self;
}

// Create(nKey, cSubKey = ""): creates the key (or opens it) with full access, one handle.
Value mCreate(Frame& f) {
    const Value& self = f.self();
    if (suspended(self)) return self;
    std::string subKey = rt::lib::textOr(f, 2);
    start(self, subKey);
    HKEY key = nullptr;
    setError(self, reg::createKey(reg::keyFromNumber(f.arg(1).asInt64()), subKey, reg::fullAccess(), key));
    setData(self, D::nHandle, num(reg::numberFromKey(key)));
    return self;
}

Value dateFrom(const std::string& text) {
    return Value::date(rt::lib::dateFromText(text));
}

// Get(cName, uDefault): a number reads a 4-byte value (uDefault when missing); anything else
// reads text ("" when missing), then a date or ".T." by the default's type.
Value mGet(Frame& f) {
    const Value& self = f.self();
    const Value& def = f.arg(2);
    if (suspended(self)) return def;
    reg::ValueData data;
    size_t needed = 0;
    LONG rc = reg::queryValue(keyOf(self), rt::lib::textOr(f, 1), SIZE_MAX, data, needed);
    setError(self, rc);
    if (def.isNumber()) {
        if (rc != ERROR_SUCCESS || data.bytes.size() < 4) return def;
        int32_t n = 0;
        std::memcpy(&n, data.bytes.data(), 4);
        return num(n);
    }
    std::string text = rc == ERROR_SUCCESS ? data.bytes : std::string();
    std::erase(text, '\0');
    switch (def.typeLetter()) {
        case 'D': return dateFrom(text);
        case 'L': return flag(rt::codepage::ansiUpper(text) == ".T.");
        default: return Value::string(std::move(text));
    }
}

Value mGetBinary(Frame& f) {
    reg::ValueData data;
    size_t needed = 0;
    LONG rc = reg::queryValue(keyOf(f.self()), rt::lib::textOr(f, 1), SIZE_MAX, data, needed);
    return Value::string(rc == ERROR_SUCCESS ? data.bytes : std::string());
}

std::string textOf(const Value& v) {
    if (v.isLogical()) return v.asLogical() ? ".T." : ".F.";
    if (v.isDate()) return rt::dateText(v.julian());
    return v.str();
}

// Set(cName, uValue, nType): a number as a 4-byte value (type 4), anything else as text
// (type 1) stored with its ending zero.
Value mSet(Frame& f) {
    const Value& self = f.self();
    if (suspended(self)) return Value();
    const Value& v = f.arg(2);
    std::string bytes;
    DWORD type = 0;
    if (v.isNumber()) {
        auto n = static_cast<uint32_t>(v.asInt64());
        bytes.assign(reinterpret_cast<const char*>(&n), 4);
        type = static_cast<DWORD>(rt::lib::intOr(f, 3, REG_DWORD));
    } else {
        bytes = textOf(v) + '\0';
        type = static_cast<DWORD>(rt::lib::intOr(f, 3, REG_SZ));
    }
    setError(self, reg::setValue(keyOf(self), rt::lib::textOr(f, 1), type, bytes));
    return Value();
}

Value mClose(Frame& f) {
    const Value& self = f.self();
    if (suspended(self) || getData(self, D::nHandle).asInt64() == 0) return Value();
    setError(self, reg::closeKey(keyOf(self)));
    setData(self, D::nHandle, num(0));
    return Value();
}

Value mDelete(Frame& f) {
    setError(f.self(), reg::deleteKey(keyOf(f.self()), rt::lib::textOr(f, 1)));
    return Value();
}

}  // namespace treg32_local
}  // namespace

void registerTReg32() {
    using namespace treg32_local;
    rt::ClassBuilder b("TReg32");
    b.dataList<Reg32Data>();
    b.method("New", mNew).method("Create", mCreate).method("Get", mGet).method("GetBinary", mGetBinary);
    b.method("Set", mSet).method("Close", mClose).method("Delete", mDelete);
    b.build();
}

}  // namespace win
