// The path layer: Windows paths mapped onto POSIX file systems (see paths.h).
#include "runtime/lib/paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "runtime/lib/codepage.h"
#include "runtime/lib/fileio.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt::paths {

namespace {

// Turns application paths into native ones and back, and keeps track of the current drive and
// folder. The Windows half hands paths to the system unchanged. In the POSIX half, resolve chooses
// a starting folder from the drive and then matches the path one component at a time against the
// disk, while currentFolder makes the opposite trip from the process's working folder. Both depend
// on the drive roots and current drive held by settings(), which setDriveRoot, setCurrentDrive and
// changeFolder modify.
bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

char upperDrive(char d) { return static_cast<char>(std::toupper(static_cast<unsigned char>(d))); }

}  // namespace

bool sameName(std::string_view a, std::string_view b) { return codepage::ansiEqualNoCase(a, b); }

void splitLast(std::string_view appPath, std::string& folder, std::string& name) {
    size_t cut = appPath.find_last_of("\\/");
    // "C:name" has no separator, so the cut falls on the colon: folder "C:", name "name".
    if (cut == std::string_view::npos && hasDrive(appPath)) cut = 1;
    if (cut == std::string_view::npos) {
        folder.clear();
        name = std::string(appPath);
    } else {
        folder = std::string(appPath.substr(0, cut + 1));
        name = std::string(appPath.substr(cut + 1));
    }
}

#ifdef _WIN32

std::string driveRoot(char drive) { return std::string(1, upperDrive(drive)) + ":\\"; }
void setDriveRoot(char, std::string) {}

char currentDrive() {
    char buf[MAX_PATH + 1];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    // A network folder such as "\\server\share" has no colon in second place, so it reports drive
    // C.
    return (n >= 2 && buf[1] == ':') ? upperDrive(buf[0]) : 'C';
}

bool setCurrentDrive(char drive) {
    // The system remembers each drive's folder in the "=X:" environment entries.
    char name[4] = {'=', upperDrive(drive), ':', 0};
    char buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // A drive with no remembered folder, or one too long for the buffer, is entered at its root.
    std::string target = (n > 0 && n < sizeof buf) ? std::string(buf, n) : driveRoot(drive);
    return SetCurrentDirectoryA(target.c_str()) != 0;
}

std::string resolve(std::string_view appPath) { return std::string(appPath); }
std::string nameToNative(std::string_view appName) { return std::string(appName); }
std::string nameToApp(std::string_view nativeName) { return std::string(nativeName); }

std::string currentFolder(char drive) {
    char buf[MAX_PATH + 1];
    std::string full;
    if (drive == 0 || upperDrive(drive) == currentDrive()) {
        DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
        if (n == 0 || n >= sizeof buf) return "";
        full.assign(buf, n);
    } else {
        // "X:." makes the system expand that drive's own remembered folder without making the
        // drive current.
        std::string pattern = std::string(1, upperDrive(drive)) + ":.";
        DWORD n = GetFullPathNameA(pattern.c_str(), sizeof buf, buf, nullptr);
        if (n == 0 || n >= sizeof buf) return "";
        full.assign(buf, n);
    }
    // Leaves the bare form: "C:\DATA\EMP" becomes "DATA\EMP", and a root becomes "".
    if (hasDrive(full)) full.erase(0, 2);
    while (!full.empty() && isSeparator(full.front())) full.erase(0, 1);
    while (!full.empty() && isSeparator(full.back())) full.pop_back();
    return full;
}

int changeFolder(std::string_view appPath) {
    std::string p(appPath);
    if (SetCurrentDirectoryA(p.c_str())) return 0;
    return fileio::lastSystemError(p);
}

#else  // POSIX

namespace {

// The one holder of the path layer's process-wide state.
struct PathSettings {
    // Indexed by driveIndex: slot 0 is A, slot 25 is Z. Until configured, each letter shares the
    // root "/".
    std::array<std::string, 26> roots;
    char current = 'C';
    PathSettings() { roots.fill("/"); }
};

PathSettings& settings() {
    static PathSettings s;
    return s;
}

int driveIndex(char d) {
    char u = upperDrive(d);
    return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

// Prefix tests need the closing slash on both sides; without it a root "/data" would also match
// the folder "/database".
std::string withSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as present
// and keeps its exact spelling.
bool existsNative(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool isFolderNative(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string nativeCwd() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        // ERANGE means the buffer is too small and is worth another try at double the size; other
        // failures, such as a removed folder, fall back to "/".
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// The entry of `folder` (native, "" for the current folder) named like `appName` without
// regard to case: its native name, or "" when there is none.
std::string findNoCase(const std::string& folder, std::string_view appName) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return "";
    std::string best;
    std::string app;
    while (dirent* e = ::readdir(d)) {
        std::string_view native = e->d_name;
        if (!codepage::utf8ToAnsi(native, app)) app = std::string(native);
        // readdir returns entries in no fixed order, so the lowest name in byte order is kept to
        // make the choice repeatable: "DATA.DBF" wins over "data.dbf".
        if (sameName(app, appName) && (best.empty() || native < best)) best = std::string(native);
    }
    ::closedir(d);
    return best;
}

}  // namespace

std::string driveRoot(char drive) {
    int i = driveIndex(drive);
    return i < 0 ? std::string("/") : settings().roots[static_cast<size_t>(i)];
}

void setDriveRoot(char drive, std::string nativeRoot) {
    int i = driveIndex(drive);
    if (i < 0) return;
    if (nativeRoot.empty()) nativeRoot = "/";
    settings().roots[static_cast<size_t>(i)] = std::move(nativeRoot);
}

char currentDrive() { return settings().current; }

bool setCurrentDrive(char drive) {
    int i = driveIndex(drive);
    if (i < 0) return false;
    std::string root = driveRoot(drive);
    if (!isFolderNative(root)) return false;
    std::string cwd = withSlash(nativeCwd());
    // A working folder already below the new root is left alone, so with the default roots
    // changing drive moves nothing. The current letter is updated after this step, so a failed
    // chdir leaves it as it was.
    if (cwd.compare(0, withSlash(root).size(), withSlash(root)) != 0 && ::chdir(root.c_str()) != 0) return false;
    settings().current = upperDrive(drive);
    return true;
}

std::string nameToNative(std::string_view appName) { return codepage::ansiToUtf8(appName); }

std::string nameToApp(std::string_view nativeName) {
    std::string out;
    if (codepage::utf8ToAnsi(nativeName, out)) return out;
    // Not UTF-8 or not in code page 1252: the bytes as they are, as a legacy name would be.
    return std::string(nativeName);
}

// With D mapped to "/srv/d", "D:\Data\new.txt" starts from "/srv/d/". If the disk has "DATA" but
// no such file, the result is "/srv/d/DATA/new.txt". Nothing is created, and a path that does not
// exist is still returned.
std::string resolve(std::string_view appPath) {
    std::string_view rest = appPath;
    char drive = 0;
    if (hasDrive(rest)) {
        drive = upperDrive(rest[0]);
        rest.remove_prefix(2);
    }
    // Stays empty for a plain relative path and for "X:name" on the current drive, so the result
    // is relative to the working folder.
    std::string base;   // native folder the components are looked up in, "" = current folder
    bool absolute = !rest.empty() && isSeparator(rest.front());
    if (absolute && rest.size() >= 2 && isSeparator(rest[1]) && drive == 0) {
        base = "//";   // a network name: nothing to map
    } else if (absolute) {
        base = withSlash(driveRoot(drive ? drive : currentDrive()));
    } else if (drive && drive != currentDrive()) {
        base = withSlash(driveRoot(drive));
    }

    // Before each component this is empty or ends in a slash, so a name can be appended directly,
    // and it also serves as the folder to search.
    std::string out = base;
    bool searching = true;   // false once a component was not found
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        size_t j = i;
        while (j < rest.size() && !isSeparator(rest[j])) ++j;
        if (j == i) break;
        std::string_view comp = rest.substr(i, j - i);
        std::string native = nameToNative(comp);
        // "." and ".." need no lookup. Once a component is missing, those below it cannot exist
        // either, so the searches stop and the given spelling is kept.
        if (searching && comp != "." && comp != ".." && !existsNative(out + native)) {
            std::string found = findNoCase(out, comp);
            if (found.empty()) searching = false;
            else native = found;
        }
        out += native;
        // Added when a separator follows, so a run of separators shrinks to one and a trailing one
        // survives: "DATA\" gives "DATA/".
        if (j < rest.size()) out += '/';
        i = j;
    }
    return out;
}

std::string currentFolder(char drive) {
    char d = drive ? upperDrive(drive) : currentDrive();
    std::string root = withSlash(driveRoot(d));
    std::string cwd = withSlash(nativeCwd());
    if (cwd.compare(0, root.size(), root) != 0) return "";
    // With root "/srv/app/" and working folder "/srv/app/DATA/emp/", this leaves "DATA/emp/"; the
    // last slash is removed and the parts are rejoined as "DATA\emp".
    std::string rel = cwd.substr(root.size());
    if (!rel.empty()) rel.pop_back();
    std::string out;
    size_t i = 0;
    while (i <= rel.size() && !rel.empty()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        if (!out.empty()) out += '\\';
        out += nameToApp(rel.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

int changeFolder(std::string_view appPath) {
    std::string native = resolve(appPath);
    if (::chdir(native.c_str()) == 0) {
        // "X:\folder" changes the current drive too, as the program expects of its own paths.
        if (hasDrive(appPath)) settings().current = upperDrive(appPath[0]);
        return 0;
    }
    return fileio::lastSystemError(native);
}

#endif

}  // namespace rt::paths
