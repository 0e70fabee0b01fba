// The registry through the wide calls: keys as 64-bit numbers, value texts in code page 1252
// (the run-time's tables), and a count of the keys opened here and not yet closed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace win::registry {

// Access masks: all (KEY_ALL_ACCESS) and read (KEY_READ).
constexpr REGSAM kFullAccess = 0xF003F;
constexpr REGSAM kReadAccess = 0x20019;
// The most bytes a value read by REGQUERYVALUEEX gives.
constexpr size_t kQueryBuffer = 1024;

// A key number as a handle: the predefined keys, written as 32-bit numbers (2147483648
// HKEY_CLASSES_ROOT, 2147483649 HKEY_CURRENT_USER, 2147483650 HKEY_LOCAL_MACHINE, ...), are
// sign-extended handles on 64-bit Windows; any other number is the handle itself.
HKEY keyFromNumber(int64_t n);
int64_t numberFromKey(HKEY key);

// Full access, plus the 64-bit view when a 32-bit process runs on 64-bit Windows.
REGSAM fullAccess();

// The calls' results are the registry's codes (0 success); a key opened or created here is
// counted until closeKey.
LONG openKey(HKEY parent, const std::string& subKey, REGSAM access, HKEY& out);
LONG createKey(HKEY parent, const std::string& subKey, REGSAM access, HKEY& out);
LONG closeKey(HKEY key);
LONG deleteKey(HKEY parent, const std::string& subKey);
int openKeyCount();

// A value as the run-time keeps it: texts (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) in code page
// 1252 with their zero bytes, other types as their bytes.
struct ValueData {
    DWORD type = REG_NONE;
    std::string bytes;
};
// Reads a value of at most `limit` bytes (as the run-time counts them); ERROR_MORE_DATA, with
// the size it would need in `needed`, for a longer one.
LONG queryValue(HKEY key, const std::string& name, size_t limit, ValueData& out, size_t& needed);
LONG setValue(HKEY key, const std::string& name, DWORD type, const std::string& bytes);

}  // namespace win::registry
