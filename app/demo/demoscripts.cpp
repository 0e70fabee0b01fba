// The installation's script files laid into a program folder.
#include "app/demo/demoscripts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/demo/demo.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/symbols.h"
#include "runtime/value.h"

namespace app::demo {

namespace {

namespace fs = std::filesystem;
using rt::Value;

// The format library's table, as the library manager makes it.
Value libraryStructure() {
    // Each field is a name, type, width and decimals entry. BEGIN and LENGTH have no decimals
    // because they count bytes in nmFuente.dbt.
    auto field = [](const char* name, const char* type, int width) {
        return Value::array({Value::string(name), Value::string(type), Value::integer(width), Value::integer(0)});
    };
    return Value::array({field("NOMBRE", "C", 12), field("BEGIN", "N", 10), field("LENGTH", "N", 10)});
}

// The text is held after conversion to code page 1252 with CR LF, so text.size() is the byte count
// that goes into LENGTH and moves BEGIN on.
struct LibraryText {
    std::string name;   // upper case, as the library keys it
    std::string text;
};

// nmFuente.dbt (the texts back to back) and nmFuente.dbf (a row per text), both made afresh;
// the index is left to the first reader, which builds it when missing.
bool writeLibrary(const std::vector<LibraryText>& texts, std::string& error) {
    std::error_code ec;
    // An old index would describe rows this function replaces. The error code overload keeps
    // remove from throwing, and a folder without the index is no failure.
    fs::remove(rt::paths::resolve("nmFuente.cdx"), ec);
    std::string all;
    for (const LibraryText& t : texts) all += t.text;
    if (!writeProgramFile("nmFuente.dbt", all, error)) return false;
    Table::create("nmFuente.dbf", libraryStructure());
    ScopedTable library("nmFuente.dbf", "NMFUENTE", false);
    if (!library.open()) {
        error = "no se pudo abrir nmFuente.dbf";
        return false;
    }
    // BEGIN is the sum of the lengths before it, so this loop must keep the order used to join the
    // texts. Lengths of 100, 50 and 30 bytes give starts of 0, 100 and 150.
    int64_t begin = 0;
    for (const LibraryText& t : texts) {
        if (!library->append()) {
            error = "no se pudo escribir nmFuente.dbf";
            return false;
        }
        library->put("NOMBRE", Value::string(t.name));
        library->put("BEGIN", Value::integer(begin));
        library->put("LENGTH", Value::integer(static_cast<int64_t>(t.text.size())));
        begin += static_cast<int64_t>(t.text.size());
    }
    library->commit();
    return true;
}

}  // namespace

bool installedText(std::string_view source, std::string& out) {
    std::string crlf;
    // The extra fortieth is room for the added CRs. It is an estimate that spares reallocations; a
    // text with shorter lines still grows as needed.
    crlf.reserve(source.size() + source.size() / 40);
    for (size_t i = 0; i < source.size(); ++i) {
        // A CR goes in just before an LF that lacks one, so CR LF in the source is not doubled.
        // Working on bytes is sound because in UTF-8 the value of LF does not occur inside a
        // longer character.
        if (source[i] == '\n' && (i == 0 || source[i - 1] != '\r')) crlf += '\r';
        crlf += source[i];
    }
    return rt::codepage::utf8ToAnsi(crlf, out);
}

std::string installedPath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

namespace {

bool layFile(const ScriptFile& f, const std::string& text, std::string& error) {
    const fs::path native = rt::paths::resolve(installedPath(f.path));
    std::error_code ec;
    // Folders already there are no error. The code in ec is not read; the result comes from the
    // write that follows.
    if (native.has_parent_path()) fs::create_directories(native.parent_path(), ec);
    return writeProgramFile(installedPath(f.path), text, error);
}

// The message names the source path with its forward slashes, so the text can be found in the
// tree.
bool converted(const ScriptFile& f, std::string& text, std::string& error) {
    if (installedText(f.text, text)) return true;
    error = std::string(rt::uiText<u8"texto no representable en la página de códigos 1252: ">) + std::string(f.path);
    return false;
}

}  // namespace

bool writeScriptFile(std::string_view path, std::string& error) {
    for (const ScriptFile& f : scriptFiles()) {
        // The comparison is exact, with case and forward slashes as scriptFiles() gives them. The
        // first match decides the result.
        if (f.path != path) continue;
        std::string text;
        return converted(f, text, error) && layFile(f, text, error);
    }
    error = "no hay guion " + std::string(path);
    return false;
}

bool addMissingScriptFiles(std::vector<std::string>& added, std::string& error) {
    for (const ScriptFile& f : scriptFiles()) {
        // Library texts are left to addMissingLibraryTexts. A path shorter than the folder name is
        // fine here, since substr cuts at the end of the string.
        if (f.path.substr(0, kLibraryFolder.size()) == kLibraryFolder) continue;
        std::error_code ec;
        // Presence alone decides; the contents are not compared, which is what keeps a file the
        // user changed.
        if (fs::exists(rt::paths::resolve(installedPath(f.path)), ec)) continue;
        std::string text;
        if (!converted(f, text, error) || !layFile(f, text, error)) return false;
        // A name is added after its file was written, so when a later file fails, the list still
        // tells which ones were laid.
        added.push_back(installedPath(f.path));
    }
    return true;
}

namespace {

// The installation's library texts, by name.
bool libraryTexts(std::vector<LibraryText>& out, std::string& error) {
    for (const ScriptFile& f : scriptFiles()) {
        if (f.path.substr(0, kLibraryFolder.size()) != kLibraryFolder) continue;
        std::string text;
        if (!converted(f, text, error)) return false;
        // The key is the path without the folder, in upper case, the form in which
        // addMissingLibraryTexts compares names.
        out.push_back({rt::upperName(f.path.substr(kLibraryFolder.size())), std::move(text)});
    }
    return true;
}

}  // namespace

bool addMissingLibraryTexts(std::vector<std::string>& added, std::string& error) {
    std::vector<LibraryText> wanted;
    if (!libraryTexts(wanted, error)) return false;
    std::error_code ec;
    if (!fs::exists(rt::paths::resolve("nmFuente.dbf"), ec)) {
        for (const LibraryText& t : wanted) added.push_back(t.name);
        return writeLibrary(wanted, error);
    }
    ScopedTable library("nmFuente.dbf", "NMFUENTE", false);
    if (!library.open()) {
        error = "no se pudo abrir nmFuente.dbf en exclusiva (en uso en otra terminal)";
        return false;
    }
    // The texts lie back to back in row order: a new one starts where the last row's ends.
    std::vector<std::string> held;
    // The largest end is kept, not that of the row read last, so the rows need not be sorted by
    // BEGIN. Rows at 0 with 100 bytes and 100 with 50 give 150; an empty library gives 0.
    int64_t end = 0;
    for (library->goTop(); !library->eof(); library->skip()) {
        held.push_back(rt::upperName(library->text("NOMBRE")));
        end = std::max<int64_t>(end, static_cast<int64_t>(library->number("BEGIN") + library->number("LENGTH")));
    }
    // These point into wanted, which must not change from here on.
    std::vector<const LibraryText*> missing;
    for (const LibraryText& t : wanted)
        if (std::find(held.begin(), held.end(), t.name) == held.end()) missing.push_back(&t);
    // Leaving here keeps the texts, the rows and the index untouched when there is nothing to add.
    if (missing.empty()) return true;
    std::string texts;
    rt::fileio::readWhole(rt::paths::resolve("nmFuente.dbt"), texts);
    // With rows that end at 150 and only 120 bytes of text, some row points past the file, and
    // padding it would hide the damage.
    if (static_cast<int64_t>(texts.size()) < end) {
        error = "nmFuente.dbt es más corto que lo que nmFuente.dbf indica: no se toca";
        return false;
    }
    // Bytes after the last row's end belong to no row. Cutting 160 bytes back to 150 makes the
    // first new text start at 150, the BEGIN its row gets below.
    texts.resize(static_cast<size_t>(end));
    for (const LibraryText* t : missing) texts += t->text;
    // The texts first, whole, beside and renamed into place: the rows that follow point into them.
    if (rt::fileio::replaceFile(rt::paths::resolve("nmFuente.dbt"), texts) != 0) {
        error = "no se pudo escribir nmFuente.dbt";
        return false;
    }
    for (const LibraryText* t : missing) {
        if (!library->append()) {
            error = "no se pudo escribir nmFuente.dbf";
            return false;
        }
        library->put("NOMBRE", Value::string(t->name));
        library->put("BEGIN", Value::integer(end));
        library->put("LENGTH", Value::integer(static_cast<int64_t>(t->text.size())));
        // Moves on by the text just recorded, in the same order the texts were joined above, so
        // each BEGIN meets its text.
        end += static_cast<int64_t>(t->text.size());
        added.push_back(t->name);
    }
    library->commit();
    // An index of the old rows would hide the new ones: the next reader builds it again.
    fs::remove(rt::paths::resolve("nmFuente.cdx"), ec);
    return true;
}

bool writeInstalledScripts(std::string& error) {
    std::vector<LibraryText> library;
    // One pass serves both kinds: files are laid as they are met, while library texts are gathered
    // and written together at the end, because their offsets depend on one another. Unlike
    // addMissingScriptFiles, it does not ask whether a file is already there.
    for (const ScriptFile& f : scriptFiles()) {
        std::string text;
        if (!converted(f, text, error)) return false;
        if (f.path.substr(0, kLibraryFolder.size()) == kLibraryFolder) {
            library.push_back({rt::upperName(f.path.substr(kLibraryFolder.size())), std::move(text)});
            continue;
        }
        if (!layFile(f, text, error)) return false;
    }
    return writeLibrary(library, error);
}

}  // namespace app::demo
