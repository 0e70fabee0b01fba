// Zip functions callable by name, for backup and restore: ZIPADDFILE, ZIPCOUNT, ZIPLIST,
// ZIPEXTRACTALL.
//
// A failure raises an error object (subsystem BASE, the generic code of what failed, the
// description for the user, the file concerned, the system's code) that allows substitution;
// the substitute becomes the result. A callback block that leaves by BREAK leaves the archive
// sound and no half-written file behind.
#include "runtime/lib/argcheck.h"
#include "runtime/lib/zip.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

Value raiseZipError(const Frame& f, const zip::Error& err) {
    ErrorInfo e = lib::callError(f, err.genCode, lib::kNoClassicSubCode, err.description);
    e.osCode = err.osCode;
    e.fileName = err.fileName;
    return raiseSubst(std::move(e));
}

// ZIPADDFILE(cArchive, cFile, [bProgress], [cEntryName]) -> .T.
// Adds the file to the archive (created when missing) under its relative path as written,
// without drive letter and leading separators, or under cEntryName when given. bProgress is
// evaluated with the bytes of the file done and its size as the work goes on.
Value fnZipAddFile(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString() || !lib::optBlock(f, 3) || !lib::optString(f, 4))
        return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value block = f.arg(3);
    zip::ProgressFn progress;
    if (block.isBlock())
        progress = [&block](int64_t done, int64_t total) {
            runtime().evalBlock(block, {Value::integer(done), Value::integer(total)});
        };
    const std::string& entry = f.arg(4).isString() ? f.arg(4).str() : f.arg(2).str();
    zip::Error err = zip::addFile(f.arg(1).str(), f.arg(2).str(), entry, progress);
    return err.failed() ? raiseZipError(f, err) : Value::logical(true);
}

// ZIPCOUNT(cArchive) -> number of entries (folders included)
Value fnZipCount(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    std::vector<zip::EntryInfo> entries;
    zip::Error err = zip::listEntries(f.arg(1).str(), entries);
    return err.failed() ? raiseZipError(f, err) : Value::integer(static_cast<int64_t>(entries.size()));
}

// ZIPLIST(cArchive) -> {cName, ...}: the entries' names in archive order, "/" between folders
Value fnZipList(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    std::vector<zip::EntryInfo> entries;
    zip::Error err = zip::listEntries(f.arg(1).str(), entries);
    if (err.failed()) return raiseZipError(f, err);
    Value names = Value::array();
    for (const zip::EntryInfo& e : entries) names.arr()->items.push_back(Value::string(e.name));
    return names;
}

// ZIPEXTRACTALL(cArchive, cFolder, [bProgress]) -> .T.
// Extracts every entry with its path into cFolder; bProgress is evaluated before each entry
// with its name and its number (1, 2, ...).
Value fnZipExtractAll(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString() || !lib::optBlock(f, 3))
        return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value block = f.arg(3);
    zip::EntryFn onEntry;
    if (block.isBlock())
        onEntry = [&block](const std::string& name, int64_t counter) {
            runtime().evalBlock(block, {Value::string(name), Value::integer(counter)});
        };
    zip::Error err = zip::extractAll(f.arg(1).str(), f.arg(2).str(), onEntry);
    return err.failed() ? raiseZipError(f, err) : Value::logical(true);
}

}  // namespace

void registerZipFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ZIPADDFILE", fnZipAddFile}, {"ZIPCOUNT", fnZipCount}, {"ZIPLIST", fnZipList},
        {"ZIPEXTRACTALL", fnZipExtractAll},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
