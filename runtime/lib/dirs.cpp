// Folder, drive and environment functions callable by name: DIRECTORY, ADIR, CURDIR,
// DISKNAME, CURDRIVE, DISKCHANGE, DISKSPACE, MAKEDIR, DIRREMOVE, DIRCHANGE, GETENV, GETE.
#include <cctype>
#include <cstdlib>

#include "runtime/library.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/filetable.h"
#include "runtime/lib/listing.h"
#include "runtime/lib/paths.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace rt {

namespace {

using libfiles::argumentError;
using libfiles::textArg;

std::string timeText(const fileio::Entry& e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", e.hour, e.minute, e.second);
    return buf;
}

Value entryRow(const fileio::Entry& e) {
    return Value::array({Value::string(e.name), Value::integer(e.size),
                         Value::date(julianFromYMD(e.year, e.month, e.day)), Value::string(timeText(e)),
                         Value::string(e.attributes)});
}

// A drive letter from a text argument ("C", "c:", ...); 0 when there is none.
char driveOf(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// DIRECTORY(cPattern = "*.*", cAttributes = ""): one row {name, size, date, time, attributes}
// per entry; "D", "H" and "S" add folders, hidden and system entries; "V" gives only the
// volume label.
Value fnDirectory(Frame& f) {
    std::string pattern, wanted;
    if (!textArg(f, 1, pattern, "") || !textArg(f, 2, wanted, "")) return argumentError(f);
    return lib::directory(pattern, wanted);
}

// ADIR(cPattern, aNames, aSizes, aDates, aTimes, aAttributes): the number of matching entries;
// the arrays given are filled up to their length. Passing aAttributes adds folders, hidden
// and system entries.
Value fnADir(Frame& f) {
    std::string pattern;
    if (!textArg(f, 1, pattern, "*.*")) return argumentError(f);
    for (int i = 2; i <= 6; ++i)
        if (!f.arg(i).isNil() && !f.arg(i).isArray()) return argumentError(f);
    std::vector<fileio::Entry> entries = libfiles::listWanted(pattern, f.arg(6).isArray() ? "DHS" : "");
    for (size_t n = 0; n < entries.size(); ++n) {
        const fileio::Entry& e = entries[n];
        Value column[5] = {Value::string(e.name), Value::integer(e.size),
                           Value::date(julianFromYMD(e.year, e.month, e.day)), Value::string(timeText(e)),
                           Value::string(e.attributes)};
        for (int i = 0; i < 5; ++i)
            if (ArrayData* a = f.arg(i + 2).arr())
                if (Value* slot = a->at(static_cast<int64_t>(n) + 1)) *slot = column[i];
    }
    return Value::integer(static_cast<int64_t>(entries.size()));
}

// CURDIR(cDrive = current): the drive's current folder without drive and leading "\".
Value fnCurDir(Frame& f) {
    std::string drive;
    if (!textArg(f, 1, drive, "")) return argumentError(f);
    return Value::string(lib::currentDirectory(drive));
}

// DISKNAME() / CURDRIVE(): the current drive's letter.
Value fnDiskName(Frame&) { return Value::string(std::string(1, paths::currentDrive())); }

// DISKCHANGE(cDrive): makes the drive current; true on success.
Value fnDiskChange(Frame& f) {
    std::string drive;
    if (!textArg(f, 1, drive)) return argumentError(f);
    char d = driveOf(drive);
    return Value::logical(d != 0 && paths::setCurrentDrive(d));
}

// DISKSPACE(nDrive = 0): free bytes on a drive (0 current, 1 A:, 2 B:, ...); 0 when unknown.
Value fnDiskSpace(Frame& f) {
    int64_t n = 0;
    if (!libfiles::intArg(f, 1, n, 0)) return argumentError(f);
    return Value::integer(lib::diskSpace(n));
}

// MAKEDIR, DIRREMOVE, DIRCHANGE (cFolder): 0, or the classic error code.
template <int (*Op)(const std::string&)>
Value folderOp(Frame& f) {
    std::string folder;
    if (!textArg(f, 1, folder)) return argumentError(f);
    int rc = Op(paths::resolve(folder));
    libfiles::fileTable().lastError = rc;
    return Value::integer(rc);
}

Value fnDirChange(Frame& f) {
    std::string folder;
    if (!textArg(f, 1, folder)) return argumentError(f);
    int rc = paths::changeFolder(folder);
    libfiles::fileTable().lastError = rc;
    return Value::integer(rc);
}

// GETENV(cName, cDefault = ""): an environment variable; names compared without regard to
// case, as on Windows.
Value fnGetEnv(Frame& f) {
    std::string name, def;
    if (!textArg(f, 1, name) || !textArg(f, 2, def, "")) return argumentError(f);
    return Value::string(lib::environmentVariable(name, def));
}

}  // namespace

Value lib::directory(std::string_view patternText, std::string_view wantedText) {
    const std::string pattern(patternText), wanted(wantedText);
    Value rows = Value::array();
    if (codepage::ansiUpper(wanted).find('V') != std::string::npos) {
        std::string label;
        if (fileio::volumeLabel(paths::resolve(pattern), label))
            rows.arr()->items.push_back(Value::array({Value::string(label), Value::integer(0), Value::date(0),
                                                      Value::string(std::string_view()), Value::string("V")}));
        return rows;
    }
    for (const fileio::Entry& e : libfiles::listWanted(pattern, wanted)) rows.arr()->items.push_back(entryRow(e));
    return rows;
}

std::string lib::currentDirectory(std::string_view drive) { return paths::currentFolder(driveOf(drive)); }

int64_t lib::diskSpace(int64_t n) {
    if (n < 0 || n > 26) return 0;
    char drive = n == 0 ? paths::currentDrive() : static_cast<char>('A' + n - 1);
    int64_t bytes = fileio::freeSpace(paths::driveRoot(drive));
    libfiles::fileTable().lastError = bytes < 0 ? fileio::err::InvalidDrive : 0;
    return bytes < 0 ? 0 : bytes;
}

std::string lib::environmentVariable(std::string_view nameText, std::string_view fallback) {
    const std::string name(nameText);
    if (name.empty()) return std::string(fallback);
    if (const char* v = std::getenv(name.c_str())) return v;
#ifndef _WIN32
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string_view::npos && paths::sameName(entry.substr(0, eq), name))
            return std::string(entry.substr(eq + 1));
    }
#endif
    return std::string(fallback);
}

void registerFolderFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DIRECTORY", fnDirectory}, {"ADIR", fnADir}, {"CURDIR", fnCurDir}, {"DISKNAME", fnDiskName},
        {"CURDRIVE", fnDiskName}, {"DISKCHANGE", fnDiskChange}, {"DISKSPACE", fnDiskSpace},
        {"MAKEDIR", folderOp<fileio::makeFolder>}, {"DIRREMOVE", folderOp<fileio::removeFolder>},
        {"DIRCHANGE", fnDirChange}, {"GETENV", fnGetEnv}, {"GETE", fnGetEnv},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
