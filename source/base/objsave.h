// The two save formats of library objects: a byte string (Save/Load) and a source-like text
// (SaveToText). Only the properties named in the class's aProperties whose values differ from
// those of a fresh default instance are written, then the events of aEvents that name a method.
//
// Byte string of an object: "O", length (2 + name length + 2 + body length), class name length,
// class name, entry count, entries (name length, name, value). A value is a nested object's own
// string ("O" ...), an array's (below), or a type letter, a length and the value as text.
// Byte string of an array: "A", length (2 + items length), element count, the items.
// Every length and count is a 2-byte little-endian signed number: a part longer than 32,767
// bytes cannot be written and is refused.
#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

namespace win {

// The save string of an object; nullopt when a part is too long for its 2-byte length.
std::optional<std::string> saveObject(const rt::Value& obj);
// The save string of an array (ASAVE); nullopt when too long.
std::optional<std::string> saveArray(const rt::Value& arr);

// Sets the properties from the part of a save string that follows the class name (count and
// entries): arrays and objects rebuilt, "On..." events as blocks sending the named method, a
// saved "n_Style" set as "nStyle", "oMenu" through SetMenu. Entries of an unknown type are
// skipped; a damaged string stops at the last whole entry.
void loadObject(const rt::Value& obj, const std::string& data);
// AREAD: the array of a save string ("A", length, count, items); nil when damaged at the start.
rt::Value readArray(const std::string& data);
// OREAD: a new object of the class the string names, loaded from it. Only a registered class
// is made: any other name (a function, say) gives nil and runs nothing.
rt::Value readObject(const std::string& data);

// The text block "OBJECT [::]varName AS ClassName" ... "ENDOBJECT", indented by `indent`; the
// class name written "TFont" (first two letters upper case) when `writtenName`, else as the class
// reports it.
std::string objectToText(const rt::Value& obj, const std::string& varName, int indent, bool writtenName);
// ATOTEXT: one line "::name[ i ] = value" per element, nested arrays and objects included.
std::string arrayToText(const rt::Value& arr, const std::string& name, int indent);

// The saved text, or for a refused save the error it raises (a Spanish text for the user),
// answering the error's substitute.
rt::Value savedOrRefused(const std::optional<std::string>& saved, std::string_view operation);

}  // namespace win
