// Entry names of zip archives: from the paths of files added, and back to safe relative paths
// where entries are extracted.
#include <vector>

#include "runtime/lib/codepage.h"
#include "runtime/lib/zip.h"

namespace rt::zip {

namespace {

// Names Windows keeps for devices, with or without an extension.
bool deviceName(std::string_view component) {
    std::string base = codepage::ansiUpper(component.substr(0, component.find('.')));
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : devices)
        if (base == d) return true;
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

// A component that names the same file on every system: no separators, no characters
// Windows refuses, no trailing dot or blank (Windows drops them, so ".. " would climb).
bool plainComponent(std::string_view c) {
    if (c.empty() || c == "." || c == "..") return false;
    for (char ch : c) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 32 || std::string_view("<>:\"|?*\\/").find(ch) != std::string_view::npos) return false;
    }
    return c.back() != '.' && c.back() != ' ' && !deviceName(c);
}

// The components of a name split at "/" and "\", empty and "." ones left out.
std::vector<std::string_view> components(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos <= name.size()) {
        size_t end = name.find_first_of("/\\", pos);
        if (end == std::string_view::npos) end = name.size();
        std::string_view c = name.substr(pos, end - pos);
        if (!c.empty() && c != ".") parts.push_back(c);
        pos = end + 1;
    }
    return parts;
}

std::string joined(const std::vector<std::string_view>& parts, char separator) {
    std::string out;
    for (std::string_view c : parts) {
        if (!out.empty()) out += separator;
        out.append(c);
    }
    return out;
}

}  // namespace

std::string entryNameFor(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    std::vector<std::string_view> parts = components(path);
    for (std::string_view c : parts)
        if (!plainComponent(c)) return std::string();
    return joined(parts, '/');
}

bool extractionPath(std::string_view entryName, std::string& relative) {
    if (entryName.empty() || entryName[0] == '/' || entryName[0] == '\\' ||
        entryName.find(':') != std::string_view::npos)
        return false;
    std::vector<std::string_view> parts = components(entryName);
    if (parts.empty()) return false;
    for (std::string_view c : parts)
        if (!plainComponent(c)) return false;
    relative = joined(parts, '\\');
    return true;
}

}  // namespace rt::zip
