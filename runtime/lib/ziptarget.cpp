// The target folder of an extraction: links on an entry's path, and temporary names that no
// entry of the archive may hold.
#include "runtime/lib/ziptarget.h"

#include "runtime/lib/codepage.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"

namespace rt::zip::target {

std::string joinPath(const std::string& folder, const std::string& relative) {
    if (folder.empty()) return relative;
    char last = folder.back();
    return (last == '\\' || last == '/' || last == ':') ? folder + relative : folder + "\\" + relative;
}

std::string linkOnPath(const std::string& folder, const std::string& relative) {
    for (size_t cut = relative.find('\\');; cut = relative.find('\\', cut + 1)) {
        std::string path = joinPath(folder, relative.substr(0, cut));
        if (fileio::isLink(paths::resolve(path))) return path;
        if (cut == std::string::npos) return std::string();
    }
}

TemporaryNames::TemporaryNames(std::string folder, const std::vector<std::string>& relatives)
    : folder_(std::move(folder)) {
    for (const std::string& relative : relatives) {
        std::string upper = codepage::ansiUpper(relative);
        for (size_t cut = upper.find('\\'); cut != std::string::npos; cut = upper.find('\\', cut + 1))
            held_.insert(upper.substr(0, cut));
        held_.insert(upper);
    }
}

std::string TemporaryNames::pathFor(const std::string& relative) const {
    // Each candidate is either held by the archive (finitely many names) or on disk.
    for (unsigned n = 0;; ++n) {
        std::string candidate = relative + ".~zx" + (n == 0 ? std::string() : std::to_string(n));
        std::string path = joinPath(folder_, candidate);
        if (!held_.count(codepage::ansiUpper(candidate)) && !fileio::exists(paths::resolve(path))) return path;
    }
}

}  // namespace rt::zip::target
