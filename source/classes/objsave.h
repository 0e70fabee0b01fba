// The two save formats of library objects: a byte string (Save/Load) and a source-like text
// (SaveToText). Only the properties named in the class's aProperties whose values differ from
// those of a fresh default instance are written.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace win {

// The save string: "O", length, class name, entry count and entries.
std::string saveObject(const rt::Value& obj);

// Sets the properties from the part of a save string that follows the class name (count and
// entries). A saved "n_Style" is set as "nStyle". Entries of an unknown type are skipped; a
// truncated string stops at the last whole entry.
void loadObject(const rt::Value& obj, const std::string& data);

// The text block "OBJECT [::]varName AS ClassName" ... "ENDOBJECT", indented by `indent`.
std::string objectToText(const rt::Value& obj, const std::string& varName, int indent);

}  // namespace win
