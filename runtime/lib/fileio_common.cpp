// Parts of the file OS layer that are the same on every system: wildcard matching and reading
// a whole file through the system layer.
#include "runtime/lib/fileio.h"

#include "runtime/lib/codepage.h"

namespace rt::fileio {

bool hasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

int readWhole(const std::string& path, std::string& out) {
    out.clear();
    File file;
    int rc = openFile(path, Access::Read, Share::Compat, file);
    if (rc != err::None) return rc;
    char buf[65536];
    for (;;) {
        size_t got = 0;
        rc = readFile(file.handle(), buf, sizeof buf, got);
        if (rc != err::None) return rc;
        if (got == 0) break;
        out.append(buf, got);
    }
    return err::None;
}

namespace {

bool globNoCase(const char* m, const char* n) {
    // Iterative glob with one backtrack point per '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' ||
                   codepage::ansiUpper(static_cast<unsigned char>(*m)) == codepage::ansiUpper(static_cast<unsigned char>(*n))) {
            ++m;
            ++n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    return *m == 0;
}

}  // namespace

bool maskMatches(const std::string& mask, const std::string& name) {
    if (mask.empty() || mask == "*.*" || mask == "*") return true;
    // "name." asks for names without an extension.
    if (mask.back() == '.' && mask != "." && mask != "..") {
        if (name.find('.') != std::string::npos && name != "." && name != "..") return false;
        return globNoCase(mask.substr(0, mask.size() - 1).c_str(), name.c_str());
    }
    // "x.*" also matches "x" without any extension.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
        globNoCase(mask.substr(0, mask.size() - 2).c_str(), name.c_str()))
        return true;
    return globNoCase(mask.c_str(), name.c_str());
}

}  // namespace rt::fileio
