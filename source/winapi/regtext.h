// A text value of the registry, read without writing anything.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win {

// The REG_SZ value `name` of root\path (read access only); nullopt when the key or value is
// missing or is not text.
std::optional<std::wstring> registryText(HKEY root, const wchar_t* path, const wchar_t* name);

}  // namespace win
