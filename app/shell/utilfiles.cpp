// File-name and file functions of report scripts and company screens: NAME, REPNAME,
// QUITAR_CAM, QUITAR_EXT, CE, COPIAR, TOCADO and R_READ.
#include <algorithm>
#include <string>
#include <tuple>

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "runtime/lib/argcheck.h"
#include "app/shell/utilities.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/memoryfigures.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;

constexpr size_t kNameWidth = 8;

using rt::lib::textOf;

Value fnName(rt::Frame& f) { return Value::string(bareFileName(textOf(f.arg(1)))); }

Value fnRepName(rt::Frame& f) { return Value::string(reportFileName(textOf(f.arg(1)), textOf(f.arg(2)))); }

Value fnQuitarCam(rt::Frame& f) { return Value::string(withoutFolder(textOf(f.arg(1)))); }
Value fnQuitarExt(rt::Frame& f) { return Value::string(withoutExtension(textOf(f.arg(1)))); }

// CE(file) -> the file in the company folder, or in the old one while G_TIT_EJ is given.
Value fnCe(rt::Frame& f) {
    // Blanks alone in G_TIT_EJ count as not given. Folder and name are joined as they stand, so
    // the folder's text has to bring its own closing separator.
    std::string folder = rt::lib::trimmed(pub::G_TIT_EJ.text()).empty() ? pub::G_CAMINO.text() : pub::G_OLD_CAMI.text();
    return Value::string(folder + textOf(f.arg(1)));
}

// COPIAR(source, target) -> 0; the target is replaced whole (the run-time's file copy).
Value fnCopiar(rt::Frame& f) {
    // str() is reached only when both arguments are strings; a number or nil in either place
    // raises the argument error, which carries both values.
    if (!f.arg(1).isString() || !f.arg(2).isString())
        rt::lib::raiseArgError("__COPYFILE", {f.arg(1), f.arg(2)}, rt::lib::kNoClassicSubCode);
    else
        rt::lib::copyFile(f.arg(1).str(), f.arg(2).str());
    return Value::integer(0);
}

Value fnTocado(rt::Frame& f) { return Value::logical(fileIsNewer(textOf(f.arg(1)), textOf(f.arg(2)))); }

// R_READ(file): MEMO_STR := the file's text, at most the free memory the run-time reports;
// empty when it cannot be opened.
Value fnRRead(rt::Frame& f) {
    // The figure counts kilobytes and the loop below counts bytes: 64 becomes 65536. With a limit
    // of zero nothing is read.
    int64_t limit = rt::memory(0) * 1024;
    std::string text;
    rt::fileio::File file;
    std::string name = textOf(f.arg(1));
    if (!name.empty() && rt::fileio::openFile(rt::paths::resolve(name), rt::fileio::Access::Read,
                                              rt::fileio::Share::DenyNone, file) == rt::fileio::err::None) {
        char buf[65536];
        while (static_cast<int64_t>(text.size()) < limit) {
            // The last request shrinks to what the limit leaves: with a limit of 100000 the first
            // asks for 65536 bytes and the second for at most 34464, so the text never passes the
            // limit.
            size_t want = static_cast<size_t>(std::min<int64_t>(sizeof buf, limit - static_cast<int64_t>(text.size())));
            size_t got = 0;
            // A read error ends the loop as the end of the file does, and the text gathered so far
            // is kept.
            if (rt::fileio::readFile(file.handle(), buf, want, got) != rt::fileio::err::None || got == 0) break;
            text.append(buf, got);
        }
    }
    // Set on every path, so a file that fails to open clears the text of an earlier call.
    pub::MEMO_STR.set(Value::string(std::move(text)));
    return Value();
}

}  // namespace

std::string withoutFolder(const std::string& path) {
    size_t slash = path.rfind('\\');
    // Without a backslash the whole text comes back; with one at the very end, nothing does.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first dot cuts, so "A.B.TXT" gives "A"; without a dot find answers npos and substr keeps the
// whole name.
std::string withoutExtension(const std::string& name) { return name.substr(0, name.find('.')); }

std::string bareFileName(const std::string& path) {
    // The folder goes first: a dot in it, as in "C:\V1.2\A.TXT", would otherwise cut the path to
    // "C:\V1".
    std::string name = withoutExtension(withoutFolder(path));
    if (name.size() < kNameWidth) name.resize(kNameWidth, ' ');
    return name;
}

std::string reportFileName(const std::string& report, const std::string& extension) {
    // Trimming drops the padding bareFileName adds, which would otherwise stand as blanks before
    // the dot.
    return pub::G_REPPATH.text() + rt::lib::trimmed(bareFileName(report)) + "." + extension;
}

bool fileIsNewer(const std::string& newer, const std::string& older) {
    rt::fileio::Entry a, b;
    // Tested before `older`, so the answer is false when both files are missing.
    if (newer.empty() || rt::fileio::statEntry(rt::paths::resolve(newer), a) != rt::fileio::err::None) return false;
    if (older.empty() || rt::fileio::statEntry(rt::paths::resolve(older), b) != rt::fileio::err::None) return true;
    // Compared from the year down to the second, the first difference deciding; equal times answer
    // false.
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) >
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

void registerUtilityFileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NAME", fnName}, {"REPNAME", fnRepName}, {"QUITAR_CAM", fnQuitarCam}, {"QUITAR_EXT", fnQuitarExt},
        {"CE", fnCe}, {"COPIAR", fnCopiar}, {"TOCADO", fnTocado}, {"R_READ", fnRRead},
    };
    rt::defineApplication(kFunctions);
}

void registerUtilityFunctions() {
    registerUtilityFileFunctions();
    registerUtilityMiscFunctions();
}

}  // namespace app
