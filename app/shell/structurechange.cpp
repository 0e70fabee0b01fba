// MODISTRU.
#include "app/shell/structurechange.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/shell/appfiles.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/semaphore.h"
#include "app/shell/startup.h"
#include "app/shell/swaplist.h"
#include "app/shell/table.h"
#include "app/shell/tabledefs.h"
#include "app/shell/terminals.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;
namespace fio = rt::fileio;

// Must equal the number declareWindowGlobals gives to NCAMPCTATRB.
constexpr int kStandardFields = 52;   // NCAMPCTATRB when the public is not set
constexpr const char* kCheckTitle = rt::uiText<u8"Atención.....!!!">;
// The semicolon starts a new line in the alert box.
constexpr const char* kNoChange = rt::uiText<u8";No se hizo ningún cambio.">;

// One field of the employee table as NMESTTRA describes it.
struct WantedField {
    // Kept in upper case by both readers, which makes the later comparisons of names independent
    // of how the user typed them.
    std::string name;
    // One of C, N, D or L once structureProblem has accepted the list; before that it can be any
    // letter.
    char type = 'C';
    // For a number this is the whole width, with sign, decimal point and decimals included.
    int len = 0;
    int dec = 0;
    std::string desc;
};

// Where a field of the new table takes its values from.
struct CopiedField {
    int to = 0;     // position in the bridge
    int from = 0;   // position in the old table, 0: starts empty
    // The new definition, kept beside the positions because carried and sameValue convert and
    // compare by it.
    WantedField field;
};

using appfiles::native;
using appfiles::exists;
using appfiles::eraseIfThere;

// Promises the user that nothing was changed, so it may be used only before applySwapList begins;
// a failure after that has its own message.
void refuseChange(const std::string& text) { alert(text + kNoChange, {kAccept}, kCheckTitle); }

// Zero or a negative number counts as not set and gives the constant.
int standardFieldCount() {
    int n = static_cast<int>(pub::NCAMPCTATRB.number());
    return n > 0 ? n : kStandardFields;
}

std::string company() { return pub::G_CAMINO.text(); }

// The staged index bags, one per tag of the employee table, and their live names.
struct BagPair {
    std::string staged, live;
    // Points into the table definition and owns nothing.
    const tables::Tag* tag;
};
// The staged name follows the position of the tag: the first is PUENTEX1.CDX, the second
// PUENTEX2.CDX. Staging, clean-up and the swap list each call this anew and rely on getting the
// same names. Without a definition of the table the list is empty.
std::vector<BagPair> employeeBags() {
    std::vector<BagPair> out;
    const tables::TableDef* def = tables::findTable("NMCTATRA.DBF");
    if (!def) return out;
    for (size_t i = 0; i < def->tags.size(); ++i)
        out.push_back({"PUENTEX" + std::to_string(i + 1) + ".CDX", def->tags[i].bag, &def->tags[i]});
    return out;
}

// Takes the first letter: "Numero" gives N, "Fecha" gives D and an empty text gives C. Other
// letters pass through and are refused later by structureProblem.
char typeLetter(const std::string& text) {
    std::string t = rt::upperName(text);
    char c = t.empty() ? 'C' : t[0];
    return c == 'F' ? 'D' : c;   // the text-mode form writes a date as "F" (Fecha)
}

// --- reading the wanted structure ---

// The standard rows of NMESTTRA (all of its fields, for the new copy) and their fields.
bool readStandardRows(std::vector<std::vector<Value>>& rows, std::vector<WantedField>& fields, Value& structure) {
    ScopedTable est(pub::NMESTTRA.text(), "NMESTTRA", true);
    if (!est.open()) return false;
    // Kept so that the new copy of NMESTTRA can be created with exactly the same columns.
    structure = est->structure();
    int n = standardFieldCount(), count = est->fieldCount();
    // Stops after the first n live rows. Rows beyond them are not read, since the extra fields are
    // described afresh from NMCAMTRA.
    for (est->goTop(); !est->eof() && static_cast<int>(rows.size()) < n; est->skip()) {
        if (est->deleted()) continue;
        std::vector<Value> row;
        for (int i = 1; i <= count; ++i) row.push_back(est->getAt(i));
        rows.push_back(std::move(row));
        fields.push_back({rt::upperName(est->text("FIELD_NAME")), typeLetter(est->text("FIELD_TYPE")),
                          static_cast<int>(est->number("FIELD_LEN")), static_cast<int>(est->number("FIELD_DEC")),
                          est->text("FIELD_DESC")});
    }
    // Fewer rows than expected must refuse the change: building from an incomplete description
    // would drop standard fields from the employee table.
    return static_cast<int>(rows.size()) == n;
}

// One field per NMCAMTRA row in record order: the caller's area NMCAMTRA, else the file.
void readExtraFields(std::vector<WantedField>& fields) {
    TableForCall extra("NMCAMTRA", pub::NMCAMTRA.text(), {}, true);
    if (!extra.isOpen()) return;
    const Table& t = *extra;
    // The area may be the caller's own, so its order and record are noted here and put back after
    // the loop.
    int order = t.currentOrder();
    int64_t rec = t.recNo();
    t.order(0);
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        WantedField f{rt::upperName(t.text("CAMPO")), typeLetter(t.text("TIPO")), static_cast<int>(t.number("LONGITUD")),
                    static_cast<int>(t.number("DEC")), t.text("DESCRIP")};
        // Dates and logicals have fixed widths whatever the row says: a date entered with length
        // 10 becomes 8. Decimals are kept for numbers alone.
        if (f.type == 'D') f.len = 8;
        if (f.type == 'L') f.len = 1;
        if (f.type != 'N') f.dec = 0;
        fields.push_back(f);
    }
    t.order(order);
    t.goTo(rec);
}

// What is wrong with the wanted structure; empty when it can be built.
std::string structureProblem(const std::vector<WantedField>& fields) {
    // Covers standard and extra fields together, so an extra field cannot take the name of a
    // standard one.
    std::set<std::string> seen;
    for (const WantedField& f : fields) {
        tables::Field def{f.name, f.type, f.len, f.dec};
        // The cast matters: passing a negative char, as accented letters can be, to isalpha or
        // isalnum is undefined behaviour.
        bool nameOk = !f.name.empty() && std::isalpha(static_cast<unsigned char>(f.name[0]));
        for (char c : f.name) nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (!nameOk || !tables::fieldProblem(def).empty() || std::string("CNDL").find(f.type) == std::string::npos)
            return rt::uiText<u8"La definición del campo "> + f.name + rt::uiText<u8" no es válida.">;
        if (!seen.insert(f.name).second) return "El campo " + f.name + " aparece dos veces.";
    }
    return {};
}

// Each field becomes a row of name, type, length and decimals, for example {"SUELDO", "N", 12, 2},
// the form Table::create is given.
Value structureValue(const std::vector<WantedField>& fields) {
    std::vector<Value> rows;
    for (const WantedField& f : fields)
        rows.push_back(Value::array({Value::string(f.name), Value::string(std::string(1, f.type)), Value::integer(f.len),
                                     Value::integer(f.dec)}));
    return Value::array(std::move(rows));
}

// --- copying and checking ---

// The field renamed in this edit: {old name, new name}, or nothing.
std::optional<std::pair<std::string, std::string>> renamedField(const Table& old, const std::vector<WantedField>& fields) {
    // Without this flag no rename is assumed, and a field with a new name starts empty.
    if (!pub::SI_SDF.logical()) return std::nullopt;
    std::string was = rt::upperName(pub::SALVACAM.text()), now = rt::upperName(pub::XCAMPO.text());
    auto inNew = [&](const std::string& n) {
        for (const WantedField& f : fields)
            if (f.name == n) return true;
        return false;
    };
    // It counts as a rename only if the old table has the former name and the new structure no
    // longer does; otherwise the field would still be there under its own name.
    if (was.empty() || !old.fieldIndex(was) || inNew(was)) return std::nullopt;
    // Entered when the name typed is not a new field. With old fields A, B, C and new fields A, B,
    // D, the former name C is paired with D. If two fields were added, the right one cannot be
    // told and nothing is treated as renamed.
    if (now.empty() || !inNew(now) || old.fieldIndex(now)) {
        // The new name is the one field of the new structure the old table lacks.
        std::vector<std::string> added;
        for (const WantedField& f : fields)
            if (!old.fieldIndex(f.name)) added.push_back(f.name);
        if (added.size() != 1) return std::nullopt;
        now = added.front();
    }
    return std::make_pair(was, now);
}

bool fitsNumber(double d, const WantedField& f) {
    char buf[64];
    // snprintf returns the full length even when the text exceeds the buffer. With length 6 and 2
    // decimals, 999.99 takes 6 characters and fits, while 1000 becomes "1000.00", takes 7 and does
    // not. A minus sign uses a place too.
    int n = std::snprintf(buf, sizeof buf, "%.*f", f.dec, d);
    return n > 0 && n <= f.len;
}

// The value an old field's value takes in the new field; nil when it starts empty (another
// type) and an unset optional when it does not fit.
std::optional<Value> carried(const Value& v, const WantedField& f) {
    switch (f.type) {
        case 'C':
            if (!v.isString()) return Value();
            // A longer text is cut to the new length and is not reported as a misfit: "ABCDEF" in
            // a field of 4 becomes "ABCD".
            return Value::string(v.str().substr(0, static_cast<size_t>(f.len)));
        case 'N': {
            if (!v.isNumber()) return Value();
            // Rounds before testing the width, because rounding can add a digit: 99.96 with length
            // 4 and 1 decimal becomes 100.0, which needs 5 places.
            double scale = std::pow(10.0, f.dec), d = std::round(v.asDouble() * scale) / scale;
            if (!fitsNumber(d, f)) return std::nullopt;
            return Value::number(d, f.dec);
        }
        case 'D': return v.isDate() ? v : Value();
        case 'L': return v.isLogical() ? v : Value();
        default: return Value();
    }
}

bool sameValue(const Value& want, const Value& got, const WantedField& f) {
    // Nil means the field was left to start empty, so there is no old value to compare.
    if (want.isNil()) return true;
    switch (f.type) {
        // Character fields are padded with blanks to their width, so trailing blanks say nothing
        // about a difference.
        case 'C': return rt::lib::rightTrimmed(want.str()) == rt::lib::rightTrimmed(got.str());
        // The tolerance is half a unit of the last decimal, 0.005 for 2 decimals, which absorbs
        // binary rounding but not a different stored number.
        case 'N': return got.isNumber() && std::fabs(want.asDouble() - got.asDouble()) < 0.5 / std::pow(10.0, f.dec);
        case 'D': return got.isDate() && want.julian() == got.julian();
        case 'L': return got.isLogical() && want.asLogical() == got.asLogical();
        default: return true;
    }
}

std::vector<CopiedField> copyPlan(const Table& old, const Table& bridge, const std::vector<WantedField>& fields) {
    auto renamed = renamedField(old, fields);
    std::vector<CopiedField> plan;
    for (const WantedField& f : fields) {
        // A renamed field looks up its values under the former name; the rest use their own. A
        // name the old table lacks gives position 0, and copyRows leaves that field alone.
        std::string source = renamed && f.name == renamed->second ? renamed->first : f.name;
        plan.push_back({bridge.fieldIndex(f.name), old.fieldIndex(source), f});
    }
    return plan;
}

// Every row of `old` appended to `bridge`; the name of a field whose value does not fit, or "".
std::string copyRows(const Table& old, const Table& bridge, const std::vector<CopiedField>& plan) {
    for (old.goTop(); !old.eof(); old.skip()) {
        if (old.deleted()) continue;   // a deleted employee stays deleted: it is not carried
        bridge.append();
        for (const CopiedField& c : plan) {
            if (!c.from) continue;
            std::optional<Value> v = carried(old.getAt(c.from), c.field);
            // Ends at the first misfit with the bridge half filled; the caller refuses the change
            // and the staged files are erased.
            if (!v) return c.field.name;
            // A nil is not written, so the field keeps the empty value of the appended row.
            if (!v->isNil()) bridge.putAt(c.to, *v);
        }
    }
    bridge.commit();
    return {};
}

// The bridge read back against the old table: as many rows, every carried value equal.
bool sameRows(const Table& old, const Table& bridge, const std::vector<CopiedField>& plan) {
    // Both tables are walked side by side in the order copyRows used, with deleted rows of the old
    // one passed over in the same way.
    bridge.goTop();
    for (old.goTop(); !old.eof(); old.skip()) {
        if (old.deleted()) continue;
        if (bridge.eof()) return false;
        for (const CopiedField& c : plan) {
            if (!c.from) continue;
            // The expected value goes through the same conversion as the copy, so a text that was
            // cut or a number that was rounded does not count as a difference.
            std::optional<Value> want = carried(old.getAt(c.from), c.field);
            if (!want || !sameValue(*want, bridge.getAt(c.to), c.field)) return false;
        }
        bridge.skip();
    }
    // Rows left over in the bridge also make the check fail.
    return bridge.eof();
}

// A field the system relies on (the fixed extra fields) that the table has and the wanted
// structure would drop; "" when none. A company whose NMCAMTRA lacks their rows would lose
// every employee's values of them.
std::string lostFixedField(const Table& old, const std::vector<WantedField>& fields) {
    for (const tables::Field& fixed : tables::employeeFixedExtraFields()) {
        // A fixed field the old table does not have holds no values, so its absence from the new
        // structure loses nothing.
        if (!old.fieldIndex(fixed.name)) continue;
        bool kept = false;
        for (const WantedField& f : fields) kept = kept || f.name == fixed.name;
        if (!kept) return fixed.name;
    }
    return {};
}

// Serves both to clear leftovers before staging and to clean up after a refusal. It must not run
// once the swap list is being applied, because the staged files are then the ones about to become
// live.
void dropStagedFiles(const std::string& folder) {
    eraseIfThere(folder + kBridgeTable);
    eraseIfThere(folder + kBridgeStructure);
    for (const BagPair& b : employeeBags()) eraseIfThere(folder + b.staged);
}

// The semaphore taken for the rebuild, freed when it ends.
class CompanyHold {
public:
    CompanyHold() : handle_(verifyNoUsers()) {}
    ~CompanyHold() {
        // Unlocks only what was really taken; a failed or refused hold has nothing to free.
        if (held()) semUnlock(handle_);
    }
    // A copy would free the same semaphore a second time.
    CompanyHold(const CompanyHold&) = delete;
    CompanyHold& operator=(const CompanyHold&) = delete;
    // Two outcomes mean not held: a negative handle and the special value for busy terminals.
    bool held() const { return handle_ >= 0 && handle_ != kTerminalsBusy; }

private:
    int64_t handle_;
};

// Ties the message to a scope, so each early return of the change also closes it.
class WaitShown {
public:
    explicit WaitShown(const std::string& text) { waitMessage(text); }
    ~WaitShown() { waitMessageClose(); }
    WaitShown(const WaitShown&) = delete;
    WaitShown& operator=(const WaitShown&) = delete;
};

// Steps 3 and 4 of the header: the staged files, checked; false (after telling) when the old
// table stays as it is.
bool stageNewFiles(const std::vector<WantedField>& fields, const std::vector<std::vector<Value>>& standardRows,
                   const Value& estStructure, const StructureStageHook& onStage) {
    std::string folder = company();
    std::string bridgeFile = folder + kBridgeTable;
    // The area opened earlier is closed first, since it could keep the table from being opened
    // here.
    closeOpenedTable("NMCTATRA");
    ScopedTable old(pub::NMCTATRA.text(), "NMCTATRA", false);
    if (!old.open()) {
        refuseChange(rt::uiText<u8"El fichero de Trabajadores está en uso.">);
        return false;
    }
    // Checked before the bridge is created, so this refusal leaves no new file behind.
    if (std::string lost = lostFixedField(*old, fields); !lost.empty()) {
        refuseChange("El campo " + lost + rt::uiText<u8" de la ficha falta en NMCAMTRA y sus datos se perderían.">);
        return false;
    }
    Table::create(bridgeFile, structureValue(fields));
    {
        ScopedTable bridge(bridgeFile, "PUENTE", false);
        if (!bridge.open()) {
            refuseChange("No se pudo abrir " + std::string(kBridgeTable) + ".");
            return false;
        }
        std::vector<CopiedField> plan = copyPlan(*old, *bridge, fields);
        std::string tooWide = copyRows(*old, *bridge, plan);
        if (!tooWide.empty()) {
            refuseChange("Los datos del campo " + tooWide + rt::uiText<u8" no caben en su nueva definición.">);
            return false;
        }
        if (onStage) onStage("bridge");
        // Closed and opened again, so the check works on the table as a fresh opening finds it and
        // not through the handle that wrote it.
        bridge.close();
        ScopedTable check(bridgeFile, "PUENTE", false);
        if (!check.open() || !sameRows(*old, *check, plan)) {
            refuseChange(rt::uiText<u8"La copia del fichero de Trabajadores no coincide con el original.">);
            return false;
        }
        if (onStage) onStage("verified");
        // Indexes are built only after the rows have been verified, each tag in a staged bag of
        // its own.
        for (const BagPair& b : employeeBags())
            check->createOrder(folder + b.staged, b.tag->name, b.tag->key, b.tag->forExpr, b.tag->unique);
    }
    // Runs after the block above has closed the new table; the presence of each bag is the test
    // that its creation worked.
    for (const BagPair& b : employeeBags())
        if (!exists(folder + b.staged)) {
            refuseChange(rt::uiText<u8"No se pudieron crear los índices del fichero de Trabajadores.">);
            return false;
        }
    if (onStage) onStage("bags");
    old.close();
    Table::create(folder + kBridgeStructure, estStructure);
    ScopedTable est(folder + kBridgeStructure, "PUENTEES", false);
    if (!est.open()) {
        refuseChange("No se pudo crear " + std::string(kBridgeStructure) + ".");
        return false;
    }
    // Standard rows are copied column by column, including columns this code does not know by
    // name. Positions in the table start at 1, those in the vector at 0.
    for (const std::vector<Value>& row : standardRows) {
        est->append();
        for (size_t i = 0; i < row.size(); ++i) est->putAt(static_cast<int>(i + 1), row[i]);
    }
    // The list holds the standard fields first, so the extras begin at this index: with 52
    // standard fields and 3 extras, i runs from 52 to 54. Columns other than the five written here
    // stay empty.
    for (size_t i = standardRows.size(); i < fields.size(); ++i) {
        const WantedField& f = fields[i];
        est->append();
        est->put("FIELD_NAME", Value::string(f.name));
        est->put("FIELD_TYPE", Value::string(std::string(1, f.type)));
        est->put("FIELD_LEN", Value::integer(f.len));
        est->put("FIELD_DEC", Value::integer(f.dec));
        est->put("FIELD_DESC", Value::string(f.desc));
    }
    est->commit();
    if (onStage) onStage("structure");
    return true;
}

// The swap list works with names inside the company folder, so the folder is cut from the path
// variables.
std::string baseName(const std::string& path) {
    std::string folder, name;
    rt::paths::splitLast(path, folder, name);
    return name;
}

Value fnModiStru(rt::Frame&) { return Value::logical(changeEmployeeStructure()); }

}  // namespace

// Completes a swap that an earlier attempt left pending in the company folder.
bool finishStructureChange() { return finishSwap(company()); }

// Prepares complete new files beside the live ones and only then exchanges them through a written
// list. Until that list exists, a failure erases the staged files and leaves the old table in use;
// `onStage`, when given, is told of each stage reached.
bool changeEmployeeStructure(const StructureStageHook& onStage) {
    // Refreshes the path variables from G_CAMINO, as the tables opened below are found through
    // them.
    setTablePaths();
    std::string folder = company();
    // Declared ahead of the other guards so that it is destroyed last: the semaphore is freed
    // after the wait message has closed and the tables are done with.
    CompanyHold hold;
    if (!hold.held()) return false;
    // Must precede dropStagedFiles, which would otherwise erase files that a pending list still
    // has to put in place, and must precede reading NMESTTRA, which that list may replace.
    if (!finishStructureChange()) {
        refuseChange(rt::uiText<u8"No se pudo completar el cambio de estructura anterior.">);
        return false;
    }
    // MEN4 may be empty when the working globals were not declared, hence the fixed text.
    std::string wait = pub::MEN4.text();
    WaitShown shown("Modificando el Fichero. " + (wait.empty() ? std::string("Por favor espere ...") : wait));
    AreaKeeper keepArea;
    std::vector<std::vector<Value>> standardRows;
    std::vector<WantedField> fields;
    Value estStructure;
    if (!readStandardRows(standardRows, fields, estStructure)) {
        refuseChange(rt::uiText<u8"No se pudo leer la estructura del fichero de Trabajadores (NMESTTRA).">);
        return false;
    }
    // Appends after the standard fields; stageNewFiles depends on this order to tell the two
    // groups apart.
    readExtraFields(fields);
    if (std::string problem = structureProblem(fields); !problem.empty()) {
        refuseChange(problem);
        return false;
    }
    dropStagedFiles(folder);
    if (!stageNewFiles(fields, standardRows, estStructure, onStage)) {
        dropStagedFiles(folder);
        return false;
    }
    // The list: the table, its bags, NMESTTRA last.
    std::vector<std::pair<std::string, std::string>> pairs{{kBridgeTable, baseName(pub::NMCTATRA.text())}};
    // Uses the same names the staging step produced, each paired with the bag it replaces.
    for (const BagPair& b : employeeBags()) pairs.emplace_back(b.staged, b.live);
    pairs.emplace_back(kBridgeStructure, baseName(pub::NMESTTRA.text()));
    // The turning point of the change: up to here the staged files can be thrown away, afterwards
    // they are needed to complete the exchange.
    if (!writeSwapList(folder, pairs)) {
        dropStagedFiles(folder);
        refuseChange("No se pudo escribir " + std::string(kSwapList) + ".");
        return false;
    }
    if (onStage) onStage("listed");
    // A failure here may leave some files already exchanged, so nothing is erased; the list and
    // the staged files remain for finishStructureChange to complete.
    if (!applySwapList(folder, onStage)) {
        alert(rt::uiText<u8"El cambio de estructura no pudo terminarse: un fichero está en uso.;Se completará al seleccionar de nuevo la empresa.">,
              {kAccept}, kCheckTitle);
        return false;
    }
    if (onStage) onStage("done");
    return true;
}

void registerStructureChangeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MODISTRU", fnModiStru},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
