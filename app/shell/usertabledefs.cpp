// NOM0310, NEWMODTBL, ADDCMPTB, VALIDXLONG, PUTFILNAM and the field buffer (DEFTA1, ASGTA1,
// RPLTA2, ELITA2), ELITA1.
#include <cctype>
#include <optional>

#include "app/shell/boundedlock.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/screenchecks.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/extrafieldchecks.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/usertablenames.h"
#include "app/shell/usertables.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/classes.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/selector.h"

// Messages this file sends, each resolved once.
namespace {
// Lets an operator define tables of his own, each a catalogue row in NMHTABLA plus its field rows
// in NMRTABLA. Fields are edited in a work file, not in NMRTABLA: openBuffer copies those of one
// code into it under the alias BUFTAB, the field functions change it, and writeUserTable receives
// its alias on saving. userTablesScreen opens the two shared tables; the other functions find them
// by alias and return false when they are closed. The fn wrappers offer the same steps by name to
// callers that pass untyped arguments.
const rt::Selector kSetText("SetText");
}  // namespace

namespace app {

namespace {

using rt::Value;

constexpr const char* kBufferAlias = "BUFTAB";

// "Alfanumérico", "Numérico", "Fecha" for "C", "N", "F" and back.
std::string fieldTypeWord(const std::string& letter) {
    // "D" and "F" share one word, and fieldTypeLetter turns that word into "F", so a date field
    // saved through the form is stored as "F". An unknown letter is shown as alphanumeric.
    if (letter == "N") return rt::uiText<u8"Numérico">;
    if (letter == "F" || letter == "D") return "Fecha";
    return rt::uiText<u8"Alfanumérico">;
}
std::string fieldTypeLetter(const std::string& word) {
    if (word == fieldTypeWord("N")) return "N";
    if (word == "Fecha") return "F";
    return "C";
}

// PAR_NAME's rule (no leading digit) and the letters a column name may hold.
bool fieldNameIsValid(const std::string& name) {
    // An empty name passes here so that an unfilled field brings up no message; saveBufferField
    // refuses it when the field is saved.
    if (name.empty()) return true;
    if (!fieldNameStartsRight(name)) return false;
    if (std::isdigit(static_cast<unsigned char>(name[0])))
        return refuse(rt::uiText<u8"El nombre del Campo no puede empezar por un dígito.">);
    // The cast matters for accented letters: where char is signed they are negative, and isalnum
    // is undefined for negative values other than EOF.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return refuse(rt::uiText<u8"El nombre del Campo lleva solo letras, dígitos o _.">);
    return true;
}

// The buffer made afresh with the field list's structure, holding the fields of `code` (none
// for a new table); opened shared under BUFTAB. False when it cannot be.
bool openBuffer(const Table& defs, const std::string& code) {
    std::string file = fieldBufferFile();
    // A buffer still open under this alias would hold its file, so it is closed before the erase.
    // When the old file cannot be erased the function gives up rather than create over it.
    Table::byAlias(kBufferAlias).close();
    if (rt::fileio::exists(rt::paths::resolve(file)) && rt::fileio::eraseFile(rt::paths::resolve(file)) != 0) return false;
    Table::create(file, defs.structure());
    AreaKeeper keep;
    if (!Table::open(file, kBufferAlias, true, Table::OpenIn::FreeArea)) return false;
    Table buffer = Table::current();
    if (code.empty()) return true;
    for (defs.goTop(); !defs.eof(); defs.skip()) {
        // Only the table's side is put through upperName, so callers must pass the code already in
        // that form.
        if (rt::upperName(defs.text("CODTABLA")) != code) continue;
        if (!buffer.append()) return false;
        for (const char* f : {"CODTABLA", "CAMPO", "TIPO", "LONG"}) buffer.put(f, defs.get(f));
    }
    buffer.commit();
    buffer.unlock();
    buffer.goTop();
    return true;
}

// The buffer's row that has the focus deleted (ELITA2).
bool deleteBufferField() {
    Table buffer = Table::byAlias(kBufferAlias);
    if (!buffer.isOpen() || buffer.eof()) return false;
    // The lock is tried within a bound, so a row held elsewhere ends in a message instead of an
    // endless wait.
    if (!lockWithinBound([&] { return buffer.lock(); })) return refuse("Fichero no disponible");
    buffer.remove();
    buffer.commit();
    buffer.unlock();
    buffer.skip(0);
    return true;
}

// RPLTA2: the field into the buffer (a new row for 'I'), then every row stamped with the code.
bool saveBufferField(const UserTableFieldForm& f, int64_t editing, const std::string& code) {
    Table buffer = Table::byAlias(kBufferAlias);
    if (!buffer.isOpen()) return false;
    std::string name = rt::upperName(f.name);
    if (name.empty()) return refuse("Debe indicar el nombre del Campo.");
    // Both checks run before a row is added or locked, so a refused field leaves no blank row in
    // the buffer. They are repeated here because RPLTA2 arrives without having gone through the
    // form.
    if (!f.nameValid(name) || !widthIsValid(f.width)) return false;
    if (editing == kAdding) {
        if (!withArea(buffer, [] { return addRecord(10); })) return false;
    } else {
        buffer.goTo(editing);
        if (!lockWithinBound([&] { return buffer.lock(); })) return refuse("Fichero no disponible");
    }
    buffer.put("CAMPO", Value::string(name));
    buffer.put("TIPO", Value::string(fieldTypeLetter(f.typeWord)));
    buffer.put("LONG", Value::integer(f.width));
    // The stamping loop below moves through the whole buffer, so the record number is kept to
    // return to the saved field at the end.
    int64_t rec = buffer.recNo();
    buffer.unlock();
    // All rows are visited, not just the saved one, because the code typed in the form may differ
    // from the one the earlier rows carry.
    for (buffer.goTop(); !buffer.eof(); buffer.skip())
        if (lockWithinBound([&] { return buffer.lock(); })) {
            buffer.put("CODTABLA", Value::string(rt::upperName(code)));
            buffer.unlock();
        }
    buffer.commit();
    buffer.goTo(rec);
    return true;
}

Value fnNom0310(rt::Frame&) {
    userTablesScreen();
    return Value();
}
Value fnNewModTbl(rt::Frame& f) { return Value::logical(defineUserTable(modeLetter(f.arg(1)))); }
// ADDCMPTB(mode [, code])
Value fnAddCmpTb(rt::Frame& f) {
    return Value::logical(editBufferField(modeLetter(f.arg(1)), f.arg(2).isString() ? f.arg(2).str() : std::string()));
}
Value fnValidXLong(rt::Frame& f) { return Value::logical(widthIsValid(f.arg(1).asInt64())); }
// PUTFILNAM(oSay, code): the label shows the data file's name, nothing for an empty code.
Value fnPutFilNam(rt::Frame& f) {
    std::string code = f.arg(2).isString() ? rt::upperName(f.arg(2).str()) : std::string();
    std::string label = code.empty() ? std::string() : userTableBase(code) + ".TBL";
    if (f.arg(1).isObject()) kSetText(f.arg(1), {Value::string(label)});
    return Value::string(label);
}
// DEFTA1() / ASGTA1(code): the buffer, empty or with the code's fields.
Value fnDefTa1(rt::Frame&) {
    Table defs = Table::byAlias("NMRTABLA");
    return Value::logical(defs.isOpen() && openBuffer(defs, ""));
}
Value fnAsgTa1(rt::Frame& f) {
    Table defs = Table::byAlias("NMRTABLA");
    return Value::logical(defs.isOpen() && openBuffer(defs, f.arg(1).isString() ? rt::upperName(f.arg(1).str()) : ""));
}
Value fnElita1(rt::Frame&) { return Value::logical(deleteUserTableDefinition()); }
Value fnElita2(rt::Frame&) { return Value::logical(deleteBufferField()); }
// RPLTA1(mode, code, old code, description): the buffer's fields written as the table.
Value fnRplTa1(rt::Frame& f) {
    UserTableDefinition t;
    t.mode = modeLetter(f.arg(1));
    t.code = f.arg(2).isString() ? f.arg(2).str() : std::string();
    t.oldCode = f.arg(3).isString() ? f.arg(3).str() : std::string();
    t.description = f.arg(4).isString() ? f.arg(4).str() : std::string();
    t.bufferAlias = kBufferAlias;
    Table catalogue = Table::byAlias("NMHTABLA");
    // With the catalogue open its current row is the record handed over, so the caller must have
    // it positioned; 0 stands in when it is closed.
    return Value::logical(writeUserTable(t, catalogue.isOpen() ? catalogue.recNo() : 0));
}
// RPLTA2(mode, name, type, width, code): one field into the buffer's current row.
Value fnRplTa2(rt::Frame& f) {
    UserTableFieldForm form;
    form.name = f.arg(2).isString() ? f.arg(2).str() : std::string();
    // The type may come as a letter or as a word. "n" becomes "N" and then "Numérico"; a longer
    // text is kept as given. A value that is not text becomes "C", whose length of 1 keeps the
    // next line from calling str() on it.
    std::string type = f.arg(3).isString() ? rt::upperName(f.arg(3).str()) : std::string("C");
    form.typeWord = type.size() == 1 ? fieldTypeWord(type) : f.arg(3).str();
    form.width = static_cast<int>(f.arg(4).asInt64());
    form.nameValid = [](const std::string& n) { return fieldNameIsValid(n); };
    Table buffer = Table::byAlias(kBufferAlias);
    // A closed buffer has no current row to ask for, so it is treated as adding; saveBufferField
    // then finds it closed and returns false.
    int64_t editing = modeLetter(f.arg(1)) == 'I' || !buffer.isOpen() ? kAdding : buffer.recNo();
    return Value::logical(saveBufferField(form, editing, f.arg(5).isString() ? f.arg(5).str() : std::string()));
}

}  // namespace

// The name joins the company folder, G_ID and the letters and digits of the first 12 characters of
// USER, so terminals with different ids do not share a buffer. With G_ID "7" and USER
// "0ABCDEFGH123" the file is BUFTAB70ABCDEFGH123.DBF. The name is built anew on each call, so
// neither variable may change between opening the buffer and erasing it.
std::string fieldBufferFile() {
    std::string terminal;
    for (char c : pub::USER.text().substr(0, 12))
        if (std::isalnum(static_cast<unsigned char>(c))) terminal += c;
    return pub::G_CAMINO.text() + "BUFTAB" + rt::lib::trimmed(pub::G_ID.text()) + terminal + ".DBF";
}

// The minimum itself is accepted. A smaller width shows the message as part of the test, so a
// caller need not add one.
bool widthIsValid(int64_t width) {
    if (width >= kMinFieldWidth) return true;
    return refuse(rt::uiText<u8"La longuitud debe tener un mínimo de 4 dígitos">);
}

void userTablesScreen() {
    AreaKeeper keep;
    std::string defsFile = pub::NMRTABLA.text(), catalogueFile = pub::NMHTABLA.text();
    if (defsFile.empty() || catalogueFile.empty()) return;
    if (!openTable("NMRTABLA", defsFile, "S", {pub::NMRTBLX1.text()})) return;
    // Both tables are needed, so when the second cannot be opened the first is closed again before
    // leaving.
    if (!openTable("NMHTABLA", catalogueFile, "S", {pub::NMHTBLX1.text()})) {
        closeTable("NMRTABLA");
        return;
    }
    // Runs with both tables open and before the list is built, so the screen shows the state it
    // leaves.
    completeUserTableRewrites(true);
    if (UserTablesScreen* s = ui::screen<UserTablesScreen>()) {
        UserTablesList list{"NMHTABLA", "NMRTABLA",
                            [](const std::string& code) { return code.empty() ? std::string() : userTableBase(code) + ".TBL"; },
                            [](char mode) { defineUserTable(mode); }};
        s->list(list);
    }
    for (const char* alias : {"NMHTABLA", "NMRTABLA"}) closeTable(alias);
}

// The buffer lives only as long as this call: it is filled, the form works on it through the
// callbacks, and it is closed and erased whatever the outcome.
bool defineUserTable(char mode) {
    Table catalogue = Table::byAlias("NMHTABLA"), defs = Table::byAlias("NMRTABLA");
    if (!catalogue.isOpen() || !defs.isOpen()) return false;
    // Deletion leaves before the end-of-table test because deleteUserTableDefinition makes that
    // test itself. Adding skips the test, since a new table can be defined in an empty catalogue.
    if (mode == 'B') return deleteUserTableDefinition();
    if (mode != 'I' && catalogue.eof()) return false;
    UserTablesScreen* s = ui::screen<UserTablesScreen>();
    if (!s) return false;
    bool changing = mode != 'I';
    int64_t record = changing ? catalogue.recNo() : kAdding;
    UserTableDefinition t;
    t.mode = changing ? 'M' : 'I';
    if (changing) {
        t.code = catalogue.text("CODTABLA");
        t.description = catalogue.text("DESCRIP");
    }
    // Taken before the padding below, as it is both the code openBuffer searches for and the one
    // writeUserTable gets to recognise the table when the operator changes its code.
    t.oldCode = rt::upperName(t.code);
    // Pads to at least 6 and 80 characters to give the form's fields their full width; max keeps a
    // longer text from being cut. "AB" gets four blanks after it.
    t.code.resize(std::max<size_t>(t.code.size(), 6), ' ');
    t.description.resize(std::max<size_t>(t.description.size(), 80), ' ');
    t.bufferAlias = kBufferAlias;
    bool opened = openBuffer(defs, t.oldCode);
    // Puts the catalogue back on the row being changed, even when the buffer failed to open, so
    // the list behind the form keeps its place.
    if (changing) catalogue.goTo(record);
    if (!opened) return refuse("No se pudo abrir el fichero de trabajo " + fieldBufferFile() + ".");
    t.fileLabel = [](const std::string& code) {
        return rt::upperName(code).empty() ? std::string() : userTableBase(code) + ".TBL";
    };
    t.editField = [](char m, const std::string& code) { editBufferField(m, code); };
    t.deleteField = [] { deleteBufferField(); };
    // The record number is captured by value, so saving goes to the row chosen at the start even
    // if the catalogue has moved meanwhile.
    t.save = [record](const UserTableDefinition& d) { return writeUserTable(d, record); };
    bool saved = s->define(t);
    // Closed before erasing, as an open file may not be erasable. Edits that were not saved
    // disappear with the buffer and never reach NMRTABLA.
    Table::byAlias(kBufferAlias).close();
    rt::fileio::eraseFile(rt::paths::resolve(fieldBufferFile()));
    return saved;
}

// Works on the buffer's current row, or on a row still to be added for 'I', which starts as
// alphanumeric with width 10. Nothing is written until the form calls save, so leaving the form
// adds no row.
bool editBufferField(char mode, const std::string& code) {
    Table buffer = Table::byAlias(kBufferAlias);
    UserTablesScreen* s = ui::screen<UserTablesScreen>();
    if (!buffer.isOpen() || !s) return false;
    bool changing = mode != 'I';
    if (changing && buffer.eof()) return false;
    int64_t editing = changing ? buffer.recNo() : kAdding;
    UserTableFieldForm f;
    f.mode = changing ? 'M' : 'I';
    f.name = padded(changing ? buffer.text("CAMPO") : std::string(), 10);
    f.typeWord = fieldTypeWord(changing ? rt::upperName(buffer.text("TIPO")) : std::string("C"));
    f.width = changing ? static_cast<int>(buffer.number("LONG")) : 10;
    // The duplicate check comes first and the spelling rules only follow when the name is free, so
    // one bad name gives one message. buffer and editing are captured by value because the form
    // calls this after the lines here have run.
    f.nameValid = [buffer, editing](const std::string& name) {
        std::string n = rt::upperName(name);
        if (n.empty()) return true;
        bool unique = withArea(buffer, [&] {
            return conditionIsFree([&] { return rt::upperName(buffer.text("CAMPO")) == n; }, "Campo", editing);
        });
        return unique && fieldNameIsValid(n);
    };
    f.save = [editing, code](const UserTableFieldForm& form) { return saveBufferField(form, editing, code); };
    return s->editField(f);
}

// Removes the catalogue row and the field rows as one step under two locks: the whole field list
// first, then the catalogue row. If the second is refused the first is released and nothing has
// been changed.
bool deleteUserTableDefinition() {
    Table catalogue = Table::byAlias("NMHTABLA"), defs = Table::byAlias("NMRTABLA");
    if (!catalogue.isOpen() || !defs.isOpen() || catalogue.eof()) return false;
    // Read before anything is removed, since the loop over NMRTABLA needs the code after the
    // catalogue row is gone.
    std::string code = rt::upperName(catalogue.text("CODTABLA"));
    int64_t record = catalogue.recNo();
    if (!lockWithinBound([&] { return defs.lockFile(); }))
        return refuse(rt::uiText<u8"La lista de Campos (NMRTABLA) está en uso en otra terminal.;Intente más tarde.">);
    catalogue.goTo(record);
    if (!withArea(catalogue, [] { return lockRecord(10); })) {
        defs.unlockFile();
        return false;
    }
    catalogue.remove();
    for (defs.goTop(); !defs.eof(); defs.skip())
        if (rt::upperName(defs.text("CODTABLA")) == code) defs.remove();
    // Both tables are committed while still locked, so another terminal that gets the locks next
    // finds the deletion complete.
    catalogue.commit();
    defs.commit();
    catalogue.unlock();
    defs.unlockFile();
    catalogue.goTop();
    return true;
}

// Also registers the row functions of the user tables, so the program needs just this one call for
// both groups.
void registerUserTableScreenFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NOM0310", fnNom0310}, {"NEWMODTBL", fnNewModTbl}, {"ADDCMPTB", fnAddCmpTb}, {"VALIDXLONG", fnValidXLong},
        {"PUTFILNAM", fnPutFilNam}, {"DEFTA1", fnDefTa1}, {"ASGTA1", fnAsgTa1}, {"ELITA1", fnElita1},
        {"RPLTA1", fnRplTa1}, {"RPLTA2", fnRplTa2}, {"ELITA2", fnElita2}};
    rt::defineApplication(kFunctions);
    registerUserTableRowFunctions();
}

}  // namespace app
