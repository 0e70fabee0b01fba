// RPLTA1: a user table's definition and data file written without losing rows (the steps and
// the crash rule are in usertables.h).
#include <algorithm>
#include <vector>

#include "app/shell/boundedlock.h"
#include "app/shell/appfiles.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/screenchecks.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/publics.h"
#include "app/shell/table.h"
#include "app/shell/usertablenames.h"
#include "app/shell/usertables.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;
namespace fio = rt::fileio;

constexpr const char* kNewAlias = "NMVNUEVA";

// Both places that fill this from a table put name and type in upper case, so later comparisons
// can use plain equality.
struct FieldDef {
    std::string name, type;   // type "C", "N" or "F"
    int64_t width = 0;
};

using appfiles::native;
using appfiles::exists;
void erase(const std::string& appPath) {
    // A path that does not exist is skipped, so callers can clear leftovers without checking
    // first.
    if (exists(appPath)) fio::eraseFile(native(appPath));
}

// The data file's column for a field: "F" a date, "N" two decimals.
Value columnOf(const FieldDef& f) {
    // For example, an F field of width 10 becomes D, 8, 0; an N field of width 10 becomes N, 10,
    // 2; a C field keeps its width with 0 decimals.
    std::string type = f.type == "F" ? "D" : f.type;
    int64_t width = type == "D" ? 8 : f.width;
    return Value::array({Value::string(f.name), Value::string(type), Value::integer(width),
                         Value::integer(type == "N" ? 2 : 0)});
}

// Columns keep the order of the fields; matches compares by position and depends on it.
Value structureOf(const std::vector<FieldDef>& fields) {
    std::vector<Value> columns;
    for (const FieldDef& f : fields) columns.push_back(columnOf(f));
    return Value::array(std::move(columns));
}

// The fields of `code` in the field list, in record order.
std::vector<FieldDef> definedFields(const Table& defs, const std::string& code) {
    // Only the record's side is normalised here, so `code` must arrive trimmed and in upper case.
    // The scan moves the field list's record pointer and leaves it at the end.
    std::vector<FieldDef> out;
    for (defs.goTop(); !defs.eof(); defs.skip())
        if (!defs.deleted() && rt::upperName(defs.text("CODTABLA")) == code)
            out.push_back({rt::upperName(defs.text("CAMPO")), rt::upperName(defs.text("TIPO")),
                           static_cast<int64_t>(defs.number("LONG"))});
    return out;
}

// Column by column: the same name, type and width (a date column whatever width its field says).
bool matches(const Value& structure, const std::vector<FieldDef>& fields) {
    // The counts are compared first, so the loop can index both sides with the same i.
    rt::ArrayData* columns = structure.deref().arr();
    if (!columns || columns->size() != fields.size()) return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        rt::ArrayData* have = columns->items[i].deref().arr();
        // Going through columnOf compares what the file would hold: a date field defined with
        // width 10 still matches a file column of width 8.
        const Value column = columnOf(fields[i]);
        const rt::ArrayData* want = column.arr();
        if (!have || have->size() < 3) return false;
        // Only name, type and width are compared; the decimals, the fourth item, follow from the
        // type. Item 2, the width, is compared as a number and the other two as text.
        for (size_t k = 0; k < 3; ++k) {
            const Value& a = have->items[k].deref();
            const Value& b = want->items[k];
            if (k == 2 ? a.asInt64() != b.asInt64() : rt::upperName(a.str()) != b.str()) return false;
        }
    }
    return true;
}

// The structure and row count of a data file opened exclusively; false when it cannot be.
bool readDataFile(const std::string& file, Value& structure, int64_t& rows) {
    // The open is exclusive, so it fails while another terminal has the file. The table is closed
    // before returning because settle renames the same file straight afterwards.
    AreaKeeper keep;
    if (!Table::open(file, "NMVLEIDA", false, Table::OpenIn::FreeArea)) return false;
    Table t = Table::current();
    structure = t.structure();
    rows = t.recCount();
    t.close();
    return true;
}

// Step 1: the new file beside, complete, then named .NEW.
bool buildBeside(const std::string& folder, const std::string& code, const std::vector<FieldDef>& fields,
                 const std::string& source) {
    // The two names carry the state: .TMP may be half written, .NEW is complete.
    // completeUserTableRewrites relies on this when it erases every .TMP unread but examines each
    // .NEW.
    std::string base = folder + userTableBase(code);
    std::string temp = base + ".TMP", ready = base + ".NEW";
    erase(temp);
    // Stays 0 for a new table, so the row check below then expects an empty file.
    int64_t sourceRows = 0;
    Value sourceStructure;
    if (!source.empty() && exists(source) && !readDataFile(source, sourceStructure, sourceRows)) return false;
    bool built = false;
    {
        // The inner block ends the keeper's scope before the rename, and the copy is closed by
        // then too.
        AreaKeeper keep;
        Table::create(temp, structureOf(fields));
        if (Table::open(temp, kNewAlias, false, Table::OpenIn::FreeArea)) {
            Table copy = Table::current();
            // APPEND FROM: the columns present in both keep their values.
            if (!source.empty() && exists(source)) rt::tables::current::appendFrom(source);
            // The copy must hold as many records as the source: with 120 in the source and 119
            // copied, built stays false, the .TMP is erased and the old file is left untouched.
            built = copy.recCount() == sourceRows;
            copy.close();
        }
    }
    if (!built || fio::renameOver(native(temp), native(ready)) != 0) {
        erase(temp);
        return false;
    }
    return true;
}

// Step 2: the field list and the catalogue record take the definition, written at once.
void writeDefinition(const Table& defs, const Table& catalogue, const UserTableDefinition& t, const std::string& code,
                     const std::vector<FieldDef>& fields) {
    // The old records are found by oldCode, not by the new code, so changing AB1 to AB2 removes
    // the AB1 fields before the AB2 ones are appended.
    std::string old = rt::upperName(t.oldCode);
    if (t.mode == 'M')
        for (defs.goTop(); !defs.eof(); defs.skip())
            if (rt::upperName(defs.text("CODTABLA")) == old) defs.remove();
    // Append order becomes the column order that definedFields reads back, and that matches later
    // checks against the .NEW file.
    for (const FieldDef& f : fields) {
        defs.append();
        defs.put("CODTABLA", Value::string(code));
        defs.put("CAMPO", Value::string(f.name));
        defs.put("TIPO", Value::string(f.type));
        defs.put("LONG", Value::integer(f.width));
    }
    // Writes to the catalogue's current record, so the caller must have placed it there: on the
    // locked record for 'M', on the appended one for a new table.
    catalogue.put("CODTABLA", Value::string(code));
    catalogue.put("DESCRIP", Value::string(rt::lib::rightTrimmed(t.description)));
    catalogue.put("FILENAME", Value::string(userTableBase(code)));
    defs.commit();
    catalogue.commit();
}

// Puts a finished .NEW in place when the field list already describes it, else drops it.
void settle(const Table& defs, const std::string& folder, const std::string& readyName) {
    std::string ready = folder + readyName;
    // Strips the 3 characters of NMV and the 4 of the extension: NMVAB1.NEW has 10, so 3 are taken
    // from position 3, giving AB1. The caller passes the name in upper case, as definedFields
    // needs.
    std::string code = readyName.substr(3, readyName.size() - 3 - 4);
    Value structure;
    int64_t rows = 0;
    if (readDataFile(ready, structure, rows) && matches(structure, definedFields(defs, code)))
        fio::renameOver(native(ready), native(folder + userTableBase(code) + ".TBL"));
    else
        erase(ready);
}

// The names are gathered before the caller erases or renames anything, so the listing is not
// disturbed. A folder that cannot be listed gives an empty result, and an empty folder name means
// the current one.
std::vector<std::string> namesIn(const std::string& folder, const std::string& mask) {
    std::vector<fio::Entry> entries;
    std::vector<std::string> names;
    std::string nativeFolder = native(folder.empty() ? std::string(".") : folder);
    if (fio::listFolder(nativeFolder, mask, entries) != 0) return names;
    for (const fio::Entry& e : entries)
        if (!e.isFolder()) names.push_back(e.name);
    return names;
}

// Each rewrite holds this lock from before the build until after the swap, so two terminals cannot
// work on the .TMP and .NEW files at once.
bool lockFieldList(const Table& defs) { return lockWithinBound([&] { return defs.lockFile(); }); }

// The checks that refuse a definition before anything is written.
bool definitionIsSound(const std::string& code, const std::vector<FieldDef>& fields) {
    // Runs on values already in upper case, so Tel and TEL count as the same field name. The first
    // failed check ends it with its message.
    if (code.empty()) return refuse(rt::uiText<u8"Debe indicar el código de la Tabla.">);
    if (code.size() > 5 || !std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return refuse(rt::uiText<u8"El código de la Tabla lleva hasta 5 letras o dígitos.">);
    if (fields.empty()) return refuse("La Tabla debe tener por lo menos un Campo.");
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (f.name.empty() || std::isdigit(static_cast<unsigned char>(f.name[0])))
            return refuse(rt::uiText<u8"El nombre de un Campo no puede estar vacío ni empezar por un dígito.">);
        // Applies to date fields as well, although columnOf gives them 8 whatever the width: an F
        // field of width 3 is refused.
        if (f.width < kMinFieldWidth) return refuse(rt::uiText<u8"La longuitud debe tener un mínimo de 4 dígitos">);
        if (f.type != "C" && f.type != "N" && f.type != "F") return refuse(rt::uiText<u8"Tipo de Campo no válido.">);
        // Each field is compared only with those before it, which is enough to find every repeated
        // name.
        for (size_t k = 0; k < i; ++k)
            if (fields[k].name == f.name) return refuse(f.name + " ya existe");
    }
    return true;
}

}  // namespace

bool completeUserTableRewrites(bool lockHere) {
    Table defs = Table::byAlias("NMRTABLA");
    if (!defs.isOpen()) return false;
    // With lockHere false the caller must already hold the field list's lock; otherwise the .TMP
    // of a rewrite running elsewhere could be erased here.
    if (lockHere && !lockFieldList(defs)) return false;
    std::string folder = pub::G_CAMINO.text();
    for (const std::string& name : namesIn(folder, "NMV*.TMP")) erase(folder + name);
    for (const std::string& name : namesIn(folder, "NMV*.NEW")) settle(defs, folder, rt::upperName(name));
    if (lockHere) defs.unlockFile();
    return true;
}

// Checks come first, then the locks, then build, definition and swap. Until writeDefinition runs,
// a refusal leaves the table's present definition and data file as they were.
bool writeUserTable(const UserTableDefinition& t, int64_t catalogueRecord, const RewriteHook& afterStep) {
    Table catalogue = Table::byAlias("NMHTABLA"), defs = Table::byAlias("NMRTABLA"), buffer = Table::byAlias(t.bufferAlias);
    if (!catalogue.isOpen() || !defs.isOpen() || !buffer.isOpen()) return false;
    std::string code = rt::upperName(t.code), old = rt::upperName(t.oldCode);
    std::vector<FieldDef> fields;
    for (buffer.goTop(); !buffer.eof(); buffer.skip())
        if (!buffer.deleted())
            fields.push_back({rt::upperName(buffer.text("CAMPO")), rt::upperName(buffer.text("TIPO")),
                              static_cast<int64_t>(buffer.number("LONG"))});
    if (!definitionIsSound(code, fields)) return false;
    // For 'M' the check is given the record being changed, so that a table keeping its code is not
    // taken for a duplicate of itself.
    int64_t editing = t.mode == 'M' ? catalogueRecord : kAdding;
    if (!withArea(catalogue, [&] { return keyIsFree(Value::string(padded(code, kCodeWidth)), "Tabla", editing); }))
        return false;

    std::string folder = pub::G_CAMINO.text();
    // The source is empty for a new table. For 'M' it is the old code's file, the same path as the
    // target unless the code changed.
    std::string source = t.mode == 'M' ? userTableFile(old) : std::string(), target = userTableFile(code);
    for (const std::string& file : {source, target})
        if (!file.empty() && exists(file) && fio::fileInUse(native(file)))
            return refuse("La Tabla " + file + rt::uiText<u8" está en uso en otra terminal.;Intente más tarde.">);
    if (!lockFieldList(defs))
        return refuse(rt::uiText<u8"La lista de Campos (NMRTABLA) está en uso en otra terminal.;Intente más tarde.">);
    // For exits after the wait message opens. The earlier refusal, when the record lock fails,
    // unlocks only the field list because nothing else has been taken yet.
    auto release = [&] {
        catalogue.unlock();
        defs.unlockFile();
        waitMessageClose();
    };
    if (t.mode == 'M') {
        // The record is positioned before locking, and it must stay current until writeDefinition
        // fills it.
        catalogue.goTo(catalogueRecord);
        if (!lockWithinBound([&] { return catalogue.lock(); })) {
            defs.unlockFile();
            return refuse(rt::uiText<u8"La Tabla está en uso en otra terminal.;Intente más tarde.">);
        }
    }
    waitMessage(std::string(t.mode == 'M' ? "Modificando " : "Creando ") + "la Tabla " + code + "... Favor Esperar.");
    // Must come before buildBeside: the field list still holds the old definition, so a .NEW built
    // first could fail the comparison and be dropped. False, because the lock is already held.
    completeUserTableRewrites(false);

    if (!buildBeside(folder, code, fields, source)) {
        release();
        return refuse("No se pudo crear la Tabla " + userTableBase(code) + ".TBL;sus datos quedan como estaban.");
    }
    if (afterStep) afterStep(RewriteStep::Built);

    // The catalogue record is appended only once the file is built, so a failed build leaves no
    // blank entry. If the append fails, the .NEW is erased since nothing describes it.
    if (t.mode != 'M' && !withArea(catalogue, [] { return Table::current().append(); })) {
        erase(folder + userTableBase(code) + ".NEW");
        release();
        return refuse("NO PUEDE INCLUIR REGISTRO");
    }
    writeDefinition(defs, catalogue, t, code, fields);
    if (afterStep) afterStep(RewriteStep::Defined);

    std::string ready = folder + userTableBase(code) + ".NEW";
    // From here on the field list describes the .NEW, so a failed rename keeps that file; a later
    // completeUserTableRewrites finds that it matches and puts it in place.
    bool placed = fio::renameOver(native(ready), native(target)) == 0;
    if (afterStep) afterStep(RewriteStep::Swapped);
    // After AB1 becomes AB2, NMVAB1.TBL goes, but only once NMVAB2.TBL is in place. With an
    // unchanged code both paths are equal, and erasing the source would delete the table just
    // written.
    if (placed && !source.empty() && source != target) erase(source);
    release();
    if (!placed)
        return refuse("La Tabla " + target + rt::uiText<u8" no se pudo reemplazar;quedará al día al volver a esta pantalla.">);
    return true;
}

}  // namespace app
