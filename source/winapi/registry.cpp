// The registry through the wide calls (registry.h).
#include "source/winapi/registry.h"

#include <vector>

#include "source/winapi/wintext.h"

namespace win::registry {

namespace {

// Keys opened here and not closed yet: the registry's part of the leak checks.
int& openKeys() {
    static int count = 0;
    return count;
}

constexpr int64_t kFirstPredefined = 0x80000000LL, kLastPredefined = 0x80000007LL;

bool isText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

LONG counted(LONG rc) {
    if (rc == ERROR_SUCCESS) ++openKeys();
    return rc;
}

}  // namespace

HKEY keyFromNumber(int64_t n) {
    if (n >= kFirstPredefined && n <= kLastPredefined)
        return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(n))));
    return reinterpret_cast<HKEY>(static_cast<intptr_t>(n));
}

int64_t numberFromKey(HKEY key) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(key)); }

REGSAM fullAccess() {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return kFullAccess | (wow64 ? KEY_WOW64_64KEY : 0);
}

LONG openKey(HKEY parent, const std::string& subKey, REGSAM access, HKEY& out) {
    out = nullptr;
    return counted(RegOpenKeyExW(parent, wideFromAnsi(subKey).c_str(), 0, access, &out));
}

LONG createKey(HKEY parent, const std::string& subKey, REGSAM access, HKEY& out) {
    out = nullptr;
    return counted(RegCreateKeyExW(parent, wideFromAnsi(subKey).c_str(), 0, nullptr, 0, access, nullptr, &out,
                                   nullptr));
}

LONG closeKey(HKEY key) {
    LONG rc = RegCloseKey(key);
    if (rc == ERROR_SUCCESS && openKeys() > 0) --openKeys();
    return rc;
}

LONG deleteKey(HKEY parent, const std::string& subKey) {
    return RegDeleteKeyW(parent, wideFromAnsi(subKey).c_str());
}

int openKeyCount() { return openKeys(); }

LONG queryValue(HKEY key, const std::string& name, size_t limit, ValueData& out, size_t& needed) {
    std::wstring wname = wideFromAnsi(name);
    DWORD type = REG_NONE, size = 0;
    out = {};
    needed = 0;
    LONG rc = RegQueryValueExW(key, wname.c_str(), nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS) return rc;
    std::vector<BYTE> buffer(size + sizeof(wchar_t));
    rc = RegQueryValueExW(key, wname.c_str(), nullptr, &type, buffer.data(), &size);
    if (rc != ERROR_SUCCESS) return rc;
    out.type = type;
    if (isText(type))
        out.bytes = ansiFromWide(std::wstring_view(reinterpret_cast<const wchar_t*>(buffer.data()), size / sizeof(wchar_t)));
    else
        out.bytes.assign(reinterpret_cast<const char*>(buffer.data()), size);
    needed = out.bytes.size();
    if (needed > limit) {
        out.bytes.clear();
        return ERROR_MORE_DATA;
    }
    return ERROR_SUCCESS;
}

LONG setValue(HKEY key, const std::string& name, DWORD type, const std::string& bytes) {
    std::wstring wname = wideFromAnsi(name);
    if (!isText(type))
        return RegSetValueExW(key, wname.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
    std::wstring wide = wideFromAnsi(bytes);
    return RegSetValueExW(key, wname.c_str(), 0, type, reinterpret_cast<const BYTE*>(wide.data()),
                          static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
}

}  // namespace win::registry
