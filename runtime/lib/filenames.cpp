// File-name functions callable by name: name parts (upper case), folder tests, sizes and
// dates of entries, unique names, the recursive search, folder creation and change, and
// short names.
#include "runtime/library.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/filetable.h"
#include "runtime/lib/listing.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace rt {

namespace {

using libfiles::argumentError;
using libfiles::textArg;

// Nesting of AFINDFILE calls at which the search stops (this call and four below it search).
constexpr int kFindFileLevels = 5;
// Length of the buffer the short-name query fills.
constexpr size_t kShortNameBuffer = 261;

std::string upper(std::string_view s) { return codepage::ansiUpper(s); }

std::string fileDisc(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' ? upper(name.substr(0, 2)) : std::string();
}

std::string filePath(const std::string& name) {
    size_t slash = name.rfind('\\');
    if (slash != std::string::npos) return upper(name.substr(0, slash + 1));
    std::string disc = fileDisc(name);
    return disc.empty() ? std::string() : disc + "\\";
}

std::string fileNoPath(const std::string& name) {
    size_t slash = name.rfind('\\');
    if (slash != std::string::npos && slash + 1 < name.size()) return upper(name.substr(slash + 1));
    size_t colon = name.find(':');
    if (colon != std::string::npos) return upper(name.substr(colon + 1));
    return upper(name);
}

std::string fileNoExt(const std::string& name) {
    std::string part = rt::lib::trimmed(fileNoPath(name));
    return part.substr(0, part.find('.'));
}

std::string fileExt(const std::string& name) {
    std::string part = rt::lib::trimmed(fileNoPath(name));
    size_t dot = part.rfind('.');
    return dot == std::string::npos ? std::string() : part.substr(dot + 1);
}

std::string fileMask(const std::string& name) {
    std::string part = fileNoPath(name);
    return fileio::hasWildcards(part) ? part : std::string();
}

std::string fileSubDir(const std::string& name) {
    std::string folder = name;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return filePath(folder);
}

template <std::string (*Part)(const std::string&)>
Value namePart(Frame& f) {
    std::string name;
    if (!textArg(f, 1, name)) return argumentError(f);
    return Value::string(Part(name));
}

// LISDIR(cPath): a listing of the path (one trailing separator removed), hidden and system
// entries included, gives exactly one entry, and it is a folder.
Value fnLIsDir(Frame& f) {
    std::string path;
    if (!textArg(f, 1, path)) return argumentError(f);
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    if (path.empty()) return Value::logical(false);
    std::vector<fileio::Entry> entries = libfiles::listWanted(path, "HSD");
    return Value::logical(entries.size() == 1 && entries[0].isFolder());
}

// FSIZE, FDATE, FTIME (cFile): of the first entry a listing of cFile gives.
bool firstEntry(Frame& f, fileio::Entry& e, bool& found) {
    std::string pattern;
    if (!textArg(f, 1, pattern)) return false;
    std::vector<fileio::Entry> entries = libfiles::listWanted(pattern, "");
    found = !pattern.empty() && !entries.empty();
    if (found) e = entries.front();
    return true;
}

Value fnFSize(Frame& f) {
    fileio::Entry e;
    bool found = false;
    if (!firstEntry(f, e, found)) return argumentError(f);
    return Value::integer(found ? e.size : 0);
}

Value fnFDate(Frame& f) {
    fileio::Entry e;
    bool found = false;
    if (!firstEntry(f, e, found)) return argumentError(f);
    return Value::date(found ? julianFromYMD(e.year, e.month, e.day) : 0);
}

Value fnFTime(Frame& f) {
    fileio::Entry e;
    bool found = false;
    if (!firstEntry(f, e, found)) return argumentError(f);
    if (!found) return Value::string(std::string_view());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", e.hour, e.minute, e.second);
    return Value::string(buf);
}

bool nameExists(const std::string& appName) { return fileio::exists(paths::resolve(appName)); }

// CNEWFILENAME(cBase, cExt): cBase + n + "." + cExt for the first n from 1 that is free.
Value fnCNewFileName(Frame& f) {
    std::string base, ext;
    if (!textArg(f, 1, base) || !textArg(f, 2, ext, "")) return argumentError(f);
    for (int64_t n = 1;; ++n) {
        std::string name = base + std::to_string(n) + "." + ext;
        if (!nameExists(name)) return Value::string(name);
    }
}

// CTEMPFILE(cDir = "", cExt = ""): cDir + the tick count + cExt (with its "."), a name that
// does not exist and differs from the previous answer.
Value fnCTempFile(Frame& f) {
    std::string dir, ext;
    if (!textArg(f, 1, dir, "") || !textArg(f, 2, ext, "")) return argumentError(f);
    if (ext.empty() || ext[0] != '.') ext = "." + ext;
    std::string& previous = libfiles::fileTable().lastTempName;
    std::string name;
    do {
        name = dir + std::to_string(fileio::tickCount()) + ext;
    } while (name == previous || nameExists(name));
    previous = name;
    return Value::string(name);
}

// The call `levels` levels up is AFINDFILE too.
bool findFileTooDeep() {
    Frame* above = runtime().frameAt(kFindFileLevels);
    return above && above->name == "AFINDFILE";
}

// AFINDFILE(cName, cFolder, aFound): every cFolder + "\" + cName found in the folder and its
// subfolders (plain folders only, five levels of calls at most), appended to aFound.
Value fnAFindFile(Frame& f) {
    if (findFileTooDeep()) return Value();
    std::string name, folder;
    if (!textArg(f, 1, name) || !textArg(f, 2, folder) || !(f.arg(3).isNil() || f.arg(3).isArray()))
        return argumentError(f);
    Value found = f.arg(3).isArray() ? f.arg(3) : Value::array();
    Symbol* refresh = runtime().symbols.find("SYSREFRESH");
    for (const fileio::Entry& e : libfiles::listWanted(folder + "\\*.*", "D")) {
        if (refresh && refresh->defined()) runtime().call(*refresh, {});
        if (e.name == "." || e.name == "..") continue;
        if (paths::sameName(e.name, name)) found.arr()->items.push_back(Value::string(folder + "\\" + name));
        if (e.attributes == "D")
            runtime().call("AFINDFILE", {Value::string(name), Value::string(folder + "\\" + e.name), found});
    }
    return found;
}

// LMKDIR(cDir): true when the folder was created.
Value fnLMkDir(Frame& f) {
    std::string dir;
    if (!textArg(f, 1, dir)) return argumentError(f);
    return Value::logical(fileio::makeFolder(paths::resolve(dir)) == 0);
}

// LCHDIR(cDir): true when it became the current folder; false without an argument.
Value fnLChDir(Frame& f) {
    if (f.arg(1).isNil()) return Value::logical(false);
    std::string dir;
    if (!textArg(f, 1, dir)) return argumentError(f);
    return Value::logical(paths::changeFolder(dir) == 0);
}

// LFN2SFN(cPath): the short (8.3) form of an existing path; a buffer of blanks when the
// system gives none. POSIX systems have no short names: an existing path stays as it is.
Value fnLfn2Sfn(Frame& f) {
    std::string path;
    if (!textArg(f, 1, path)) return argumentError(f);
    std::string buffer(kShortNameBuffer, ' ');
#ifdef _WIN32
    DWORD n = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n > 0 && n <= buffer.size()) return Value::string(buffer.substr(0, n));
#else
    if (nameExists(path)) return Value::string(path);
#endif
    return Value::string(std::move(buffer));
}

}  // namespace

void registerFileNameFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CFILEDISC", namePart<fileDisc>}, {"CFILEPATH", namePart<filePath>}, {"CFILENOPATH", namePart<fileNoPath>},
        {"CFILENAME", namePart<fileNoPath>}, {"CFILEMASK", namePart<fileMask>}, {"CFILENOEXT", namePart<fileNoExt>},
        {"CFILEEXT", namePart<fileExt>}, {"CFILESUBDIR", namePart<fileSubDir>}, {"LISDIR", fnLIsDir},
        {"FSIZE", fnFSize}, {"FDATE", fnFDate}, {"FTIME", fnFTime}, {"CNEWFILENAME", fnCNewFileName},
        {"CTEMPFILE", fnCTempFile}, {"AFINDFILE", fnAFindFile}, {"LMKDIR", fnLMkDir}, {"LCHDIR", fnLChDir},
        {"LFN2SFN", fnLfn2Sfn},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
