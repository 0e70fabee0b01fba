// Script names, library keys, cache keys and the kept lines of a script's text.
#include "app/reports/scriptname.h"

#include <cctype>

namespace app::reports {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only whole-line comments are dropped; a line with code before "//" is kept entire.
bool keep(std::string_view piece) {
    size_t b = 0;
    while (b < piece.size() && isBlank(piece[b])) ++b;
    if (b == piece.size()) return false;
    return piece.substr(b, 2) != "//";
}

}  // namespace

std::string upperName(std::string_view s) {
    std::string out(s);
    // The cast matters for accented letters: toupper is undefined for negative values other than
    // EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces only; tabs stay part of the name.
std::string trimmedName(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// "pruebas.rpu" gives the key PRUEBAS.RPU and cache key VPRUR; "pruebas" gives PRUEBAS and VPRU.
// An empty name ends with an empty key, on which runScript returns.
ScriptName scriptName(std::string_view given) {
    ScriptName s;
    s.name = upperName(trimmedName(given));
    bool pointAdded = s.name.find('.') == std::string::npos;
    if (pointAdded) s.name += '.';
    s.key = pointAdded ? s.name.substr(0, s.name.size() - 1) : s.name;
    size_t point = s.name.find('.');
    // Stops at the point for short names: "A.RPU" gives VAR.
    s.cacheKey = "V" + s.name.substr(0, std::min<size_t>(3, point));
    if (point + 1 < s.name.size()) s.cacheKey += s.name[point + 1];
    // A point the name did not have stays out of the file name (Windows drops it anyway).
    const std::string& onDisk = pointAdded ? s.key : s.name;
    s.file = s.name.find(".QV") != std::string::npos ? onDisk : "PRUEBA\\" + onDisk;
    return s;
}

std::vector<std::string> keptLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        size_t end = text.find("\r\n", at);
        // The text after the last CR LF counts as a line too; a lone LF does not cut.
        std::string_view piece = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (keep(piece)) lines.emplace_back(piece);
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    return lines;
}

// The entry may be longer than the key but not shorter: "Pruebas" admits VPRU, not VPRUR.
bool formEntryMatches(std::string_view entry, std::string_view cacheKey) {
    std::string_view wanted = cacheKey.substr(cacheKey.empty() ? 0 : 1);
    std::string e = upperName(entry);
    return e.size() >= wanted.size() && e.compare(0, wanted.size(), wanted) == 0;
}

}  // namespace app::reports
