// How a script's name becomes its file, its key in the format library and its cache key, and
// how its text becomes the lines that run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app::reports {

struct ScriptName {
    std::string name;       // trimmed, upper case, with a point ("PRUEBAS." when it had none)
    std::string key;        // the format library's key: the name without an added point
    std::string cacheKey;   // "V" + the first three characters + the character after the point
    std::string file;       // "PRUEBA\" + name, or the name itself when it holds ".QV"
};

ScriptName scriptName(std::string_view given);

// Names as the library keeps them: upper case; and without surrounding blanks.
std::string upperName(std::string_view s);
std::string trimmedName(std::string_view s);

// The lines that run: the text cut at every CR LF, keeping the pieces that hold something
// other than blanks and do not start (after blanks) with "//".
std::vector<std::string> keptLines(std::string_view text);

// Whether an entry of _FORM lets the script of `cacheKey` be cached: the upper-cased entry
// begins with the key's characters after its "V".
bool formEntryMatches(std::string_view entry, std::string_view cacheKey);

}  // namespace app::reports
