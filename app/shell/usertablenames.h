// The one rule that names a user table's data file: "NMV" + the code trimmed and in upper
// case + ".TBL", in the company folder. The writer, the look-ups, the row editor and the
// catalogue's FILENAME (its first eight characters) all take it from here.
#pragma once

#include <string>
#include <string_view>

namespace app {

std::string userTableBase(std::string_view code);   // "NMV" + code
std::string userTableFile(std::string_view code);   // G_CAMINO + base + ".TBL"

}  // namespace app
