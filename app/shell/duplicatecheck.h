// The duplicate tests that maintenance screens run on a key before they save: CHKDUP seeks
// the key in the current area's order, CHKSEC looks for the first record that satisfies a
// condition. A record found is a duplicate when the screen is adding (LREG -1) or when it is
// another record than the one being changed (LREG its record number). On a duplicate the
// operator hears a beep and reads "<what> ya existe"; the area's record is put back in every
// case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/value.h"

namespace app {

inline constexpr int64_t kAdding = -1;   // LREG while a screen adds a record

// True when `key` is not taken by another record (`editing`: kAdding or the record changed).
bool keyIsFree(const rt::Value& key, const std::string& what, int64_t editing);
// The same with the first record from the top for which `matches` holds.
bool conditionIsFree(const std::function<bool()>& matches, const std::string& what, int64_t editing);

// CHKSEC: conditionIsFree with a condition written as an expression of the current area, for
// the record LREG names.
bool conditionTextIsFree(const std::string& condition, const std::string& what);

void registerDuplicateCheckFunctions();

}  // namespace app
