// Table file names (tablepath.h).
#include "runtime/tables/tablepath.h"

#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"

namespace rt::tables {

namespace {

// Builds and looks up table file names as text: the extension helpers work on what follows the
// last dot, while findTable and newFilePath put a bare name into a configured folder. Backslash,
// slash and colon all count as folder separators. Only findTable asks the disk, and the names come
// back unresolved, as the settings spell them.
size_t lastSeparator(std::string_view p) { return p.find_last_of("\\/:"); }

std::string inFolder(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && folder.back() != ':') folder += '\\';
    return folder + name;
}

bool isBare(const std::string& p) { return p.find_first_of("\\/:") == std::string::npos; }

}  // namespace

std::string withExtension(std::string_view appPath, std::string_view ext) {
    size_t sep = lastSeparator(appPath);
    size_t dot = appPath.find_last_of('.');
    // A dot counts only after the last separator: in "DATA.V1\NOMINA" the dot at 4 lies before the
    // separator at 7, so ".fpt" is added to the whole name.
    std::string_view base = (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep))
                                ? appPath.substr(0, dot) : appPath;
    return std::string(base) + std::string(ext);
}

std::string withDefaultExtension(std::string_view appPath, std::string_view ext) {
    size_t sep = lastSeparator(appPath);
    size_t dot = appPath.find_last_of('.');
    if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep)) return std::string(appPath);
    return std::string(appPath) + std::string(ext);
}

std::string withTableExtension(std::string_view appPath) { return withDefaultExtension(appPath, ".dbf"); }

std::string fileName(std::string_view appPath) {
    size_t sep = lastSeparator(appPath);
    return std::string(sep == std::string_view::npos ? appPath : appPath.substr(sep + 1));
}

std::string baseName(std::string_view appPath) {
    // With the folder gone first, a dot in a folder name cannot be taken for the extension.
    std::string name = fileName(appPath);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string findTable(const std::string& appPath) {
    if (!isBare(appPath)) return appPath;
    const Settings& set = runtime().settings;
    std::string first = inFolder(set.defaultFolder, appPath);
    if (fileio::exists(paths::resolve(first))) return first;
    size_t pos = 0;
    while (pos < set.path.size()) {
        size_t end = set.path.find_first_of(";,", pos);
        if (end == std::string::npos) end = set.path.size();
        std::string folder = set.path.substr(pos, end - pos);
        // An empty entry, as in "D1;;D2", is skipped; it would otherwise test the bare name.
        if (!folder.empty()) {
            std::string candidate = inFolder(folder, appPath);
            if (fileio::exists(paths::resolve(candidate))) return candidate;
        }
        pos = end + 1;
    }
    // A miss still yields the SET DEFAULT name, so success here does not prove that the file
    // exists.
    return first;
}

std::string newFilePath(const std::string& appPath) {
    if (!isBare(appPath)) return appPath;
    return inFolder(runtime().settings.defaultFolder, appPath);
}

}  // namespace rt::tables
