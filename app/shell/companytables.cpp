// Templates, CRE_ARC, CRE_RES, ININOM and RECO_NOM.
#include "app/shell/companytables.h"

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/meterprogress.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/selectors.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tablebuild.h"
#include "app/shell/tabledefs.h"
#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;

Value structureOfFile(const std::string& file) {
    // A file that cannot be opened gives an empty Value instead of an array, which is what the
    // callers test for before they build anything.
    ScopedTable t(file, "ORIGEN1", true);
    return t.open() ? t->structure() : Value();
}

// The structure NMESTTRA's rows describe (the employee table's).
Value employeeStructure(const std::string& esttra) {
    // Each row becomes one {name, type, length, decimals} entry, the form buildTable takes: a row
    // "CODTRA", "C", 12, 0 gives {"CODTRA","C",12,0}. An unopened table gives no array and a table
    // without rows an empty one, so callers check for both.
    ScopedTable t(esttra, "ESTTRA", true);
    std::vector<Value> rows;
    if (!t.open()) return Value();
    auto get = [&t](const char* f) { return t->get(f); };
    for (t->goTop(); !t->eof(); t->skip()) {
        std::string name = get("FIELD_NAME").str();
        // Character fields come back padded to their full width, and the blanks would otherwise
        // become part of the field name.
        name.erase(name.find_last_not_of(' ') + 1);
        rows.push_back(Value::array({text(name), text(get("FIELD_TYPE").str().substr(0, 1)),
                                     Value::integer(get("FIELD_LEN").asInt64()), Value::integer(get("FIELD_DEC").asInt64())}));
    }
    return Value::array(std::move(rows));
}

// The progress of ININOM and RECO_NOM: the meter and the label MSGMETER handed over.
// ININOM: every table of a new company in G_CAMINO. False as soon as a step fails.
bool createCompany(MeterProgress& p) {
    // The targets below are looked up by variable name through textVar, so the paths must be set
    // before the first step.
    setTablePaths();
    p.start(21);
    struct Step { const char* var; const char* templ; bool rows; };
    // NMESTTRA alone is created with its template's rows, because they are the description the
    // employee table is built from further down. The other tables start empty.
    const Step steps[] = {
        {"NMGRUTRA", "NMGRUTRA.INI", false}, {"NMASOCIA", "NMASOCIA.INI", false}, {"NMCONCEP", "NMCONCEP.INI", false},
        {"NMDESCRI", "NMDESCRI.INI", false}, {"NMCAMTRA", "NMCAMTRA.INI", false}, {"NMESTTRA", "NMESTTRA.INI", true},
        {"NMTRATRA", "NMTRATRA.INI", false}, {"NMCTAEXP", "NMCTAEXP.INI", false}, {"NMFECNOM", "NMFECNOM.INI", false},
        {"NMHISTRA", "NMHISTRA.INI", false}, {"NMHTABLA", "NMHTABLA.INI", false}, {"NMRTABLA", "NMRTABLA.INI", false},
        {"NMCONSTA", "NMCONSTA.INI", false}, {"NMRESPAL", "NMRESPAL.INI", false}, {"NMQRY1", "NMQRY1.INI", false},
        {"NMFAMI", "NMFAMI.INI", false}};
    for (const Step& s : steps) {
        p.next(textVar(s.var));
        // The first failure ends the run, and the tables already made stay in the folder.
        if (!createFromTemplate(s.templ, textVar(s.var), s.rows)) return false;
    }
    p.next(textVar("NMCTATRA"));
    // Read from the company's own NMESTTRA, so this step has to follow the loop above. A
    // description without rows counts as a failure, since it would give a table without fields.
    Value employees = employeeStructure(textVar("NMESTTRA"));
    if (!employees.isArray() || employees.arr()->size() == 0) return false;
    if (buildTable(employees, textVar("NMCTATRA")) == BuildResult::Failed) return false;
    for (const Step& s : {Step{"NMLIQUID", "NMLIQUID.INI", false}, Step{"NMUSERS", "NMUSERS.INI", false}}) {
        p.next(textVar(s.var));
        if (!createFromTemplate(s.templ, textVar(s.var), s.rows)) return false;
    }
    return true;
}

// RECO_NOM: every table of the company rebuilt from the current templates, rows kept.
bool rebuildCompany(MeterProgress& p) {
    setTablePaths();
    // The elements are set to false inside the variable's own array, before any table is rebuilt.
    // A value that is no array is left alone.
    Value borrowed = var("ABIERTA");
    if (rt::ArrayData* a = borrowed.arr())
        for (Value& v : a->items) v = Value::logical(false);
    p.start(23);
    const char* rebuilt[][2] = {{"NMGRUTRA", "NMGRUTRA.INI"}, {"NMCONCEP", "NMCONCEP.INI"}, {"NMCAMTRA", "NMCAMTRA.INI"},
                                {"NMESTTRA", "NMESTTRA.INI"}, {"NMTRATRA", "NMTRATRA.INI"}, {"NMFECNOM", "NMFECNOM.INI"},
                                {"NMHISTRA", "NMHISTRA.INI"}, {"NMHTABLA", "NMHTABLA.INI"}, {"NMRTABLA", "NMRTABLA.INI"},
                                {"NMCONSTA", "NMCONSTA.INI"}, {"NMRESPAL", "NMRESPAL.INI"}, {"NMFAMI", "NMFAMI.INI"},
                                {"NMCTAEXP", "NMCTAEXP.INI"}, {"NMDESCRI", "NMDESCRI.INI"}};
    bool ok = true;
    for (auto& r : rebuilt) {
        p.next(textVar(r[0]));
        // The call stands before `ok` so that it still runs after an earlier failure: every table
        // gets its turn, and one failure is enough to make the result false. createCompany stops
        // at the first instead.
        ok = rebuildFromTemplate(r[1], textVar(r[0])) && ok;
    }
    // The employee table follows NMESTTRA's rows; the upgrade keeps every employee.
    p.next(textVar("NMCTATRA"));
    // NMESTTRA was rebuilt in the loop above, where rebuildFromTemplate also sets its two widths
    // to 12. Reading it only now carries those widths into the employee table.
    Value employees = employeeStructure(textVar("NMESTTRA"));
    ok = employees.isArray() && employees.arr()->size() > 0 &&
         buildTable(employees, textVar("NMCTATRA")) != BuildResult::Failed && ok;
    // The file serves as template and target at once, and is rebuilt only where it exists.
    if (fileExists("NMINFAD.INI")) ok = rebuildFromTemplate("NMINFAD.INI", "NMINFAD.INI") && ok;
    std::string company = pub::G_CAMINO.text();
    // These tables have their paths put together from the company folder, not read from variables.
    // The second name of each pair is the template's.
    const char* optional[][2] = {{"NMVNOVED.TBL", "nmvNoved.ini"}, {"NMVVACAC.TBL", "nmvVacac.ini"},
                                 {"NMTURNOS.DBF", "nmTurnos.ini"}, {"NMVCESAN.TBL", "nmvCesan.ini"},
                                 {"NMHISLIQ.DBF", "nmHisLiq.ini"}, {"NMPRESTM.DBF", "nmPrestm.ini"},
                                 {"NMUSERS.DBF", "nmUsers.ini"}};
    for (auto& o : optional) {
        p.next(company + o[0]);
        ok = createOptionalTable(o[1], company + o[0]) && ok;
    }
    return ok;
}

Value fnCreArc(rt::Frame& f) {
    // The presence of a third argument asks for the rows, not its value: passing false copies them
    // too. If either name is not text, nothing is created and the answer is false.
    return Value::logical(f.arg(1).isString() && f.arg(2).isString() &&
                          createFromTemplate(f.arg(1).str(), f.arg(2).str(), f.count() >= 3));
}

Value fnCreRes(rt::Frame& f) {
    return Value::logical(f.arg(1).isString() && f.arg(2).isString() && rebuildFromTemplate(f.arg(1).str(), f.arg(2).str()));
}

Value fnIniNom(rt::Frame& f) { return Value::logical(createCompanyFiles(f.arg(1), f.arg(2))); }

Value fnRecoNom(rt::Frame& f) { return Value::logical(rebuildCompanyFiles(f.arg(1), f.arg(2))); }

}  // namespace

bool createCompanyFiles(const Value& meter, const Value& label) {
    MeterProgress p{meter, label, "Procesando "};
    // The steps open and select tables of their own, so the caller's area is remembered and
    // selected again before the message, whether or not they succeeded.
    Table previous = Table::current();
    bool ok = createCompany(p);
    previous.select();
    alert(ok ? "Proceso terminado....." : "No se pudieron crear los ficheros de la empresa.", {kAccept}, kAlertTitle);
    return ok;
}

bool rebuildCompanyFiles(const Value& meter, const Value& label) {
    MeterProgress p{meter, label, "Procesando "};
    bool ok = rebuildCompany(p);
    // Every table is closed, the caller's included, and no area is restored as createCompanyFiles
    // does. Whoever calls this must open its tables again.
    Table::closeAll();
    alert(ok ? "Proceso terminado....." : "No se pudieron reconstruir todos los ficheros de la empresa.", {kAccept},
          kAlertTitle);
    return ok;
}

std::string structureText(const Value& structure) {
    // Writes the structure as an array literal: two fields give
    // {{"COD","C",4,0},{"VAL","N",12,2}}. A value that is no array gives "{}".
    std::string t = "{";
    if (rt::ArrayData* rows = structure.arr())
        for (size_t i = 0; i < rows->size(); ++i) {
            // Each element must itself be an array of at least four values in the order name,
            // type, length, decimals; nothing here checks it.
            rt::ArrayData* r = rows->items[i].arr();
            t += (i ? ",{\"" : "{\"") + r->items[0].str() + "\",\"" + r->items[1].str() + "\"," +
                 std::to_string(r->items[2].asInt64()) + "," + std::to_string(r->items[3].asInt64()) + "}";
        }
    return t + "}";
}

bool writeTemplates(const std::string& folder) {
    using namespace tables;
    for (const TableDef& t : allTables()) {
        if (t.templ.empty()) continue;
        // The names are joined without a separator, so `folder` must end in one. Success is judged
        // by the file being there afterwards.
        Table::create(folder + t.templ, structureOf(t));
        if (!fileExists(folder + t.templ)) return false;
    }
    {
        // The rows written in this block are the ones createFromTemplate copies into a new
        // company's NMESTTRA, and employeeStructure then turns them back into fields. The block
        // ends the table's scope before NMBASES is opened.
        ScopedTable esttra(folder + "NMESTTRA.INI", "ESTTRA", false);
        if (!esttra.open()) return false;
        for (const Field& f : findTable("NMCTATRA.DBF")->fields) {
            esttra->appendAlone();
            putField("FIELD_NAME", text(f.name));
            putField("FIELD_TYPE", text(std::string(1, f.type)));
            putField("FIELD_LEN", Value::integer(f.len));
            putField("FIELD_DEC", Value::integer(f.dec));
            putField("FIELD_DESC", text(f.name));
        }
    }
    // NMBASES gets one row for each optional table, with its template's name in upper case and its
    // structure as text from structureText. Tables that are not optional are passed over.
    const TableDef* bases = findTable("NMBASES.INI");
    Table::create(folder + bases->file, structureOf(*bases));
    ScopedTable nmbases(folder + bases->file, "NMBASES", false);
    if (!nmbases.open()) return false;
    for (const TableDef& t : allTables()) {
        if (!t.optional) continue;
        nmbases->appendAlone();
        putField("NOMBRE", text(rt::upperName(t.templ)));
        putField("ESTRUCTURA", text(structureText(structureOf(t))));
    }
    return true;
}

bool createFromTemplate(const std::string& templ, const std::string& target, bool withRows) {
    // Only the field list is taken from the template at this point. A template that is missing or
    // has no fields is reported to the operator and the target is not touched.
    Value structure = structureOfFile(templ);
    if (!structure.isArray() || structure.arr()->size() == 0) {
        alert("Falta la plantilla " + templ + ".", {kAccept}, kAttention);
        return false;
    }
    Table::create(target, structure);
    if (!fileExists(target)) return false;
    if (!withRows) return true;
    // The target has to be the current area here, because the append below works on whichever area
    // is current.
    ScopedTable t(target, "DESTINO", false);
    if (!t.open()) return false;
    // APPEND FROM: the command's own function matches the fields by name and converts their
    // values.
    rt::tables::current::appendFrom(templ);
    return true;
}

bool rebuildFromTemplate(const std::string& templ, const std::string& target) {
    Value structure = structureOfFile(templ);
    if (!structure.isArray() || structure.arr()->size() == 0) {
        alert("Falta la plantilla " + templ + ".", {kAccept}, kAttention);
        return false;
    }
    if (buildTable(structure, target) == BuildResult::Failed) return false;
    // Every other table is finished once buildTable has succeeded. NMESTTRA goes on because its
    // rows set the widths of the employee table.
    if (rt::upperName(templ) != "NMESTTRA.INI") return true;
    ScopedTable t(target, "ESTTRA", false);
    if (!t.open()) return false;
    for (t->goTop(); !t->eof(); t->skip()) {
        std::string name = t->get("FIELD_NAME").str();
        name.erase(name.find_last_not_of(' ') + 1);
        // CODTRA and CEDULA are always described as 12 wide: a CEDULA row with length 10 is set to
        // 12, one already at 12 is not written, and other fields keep their length.
        if ((name == "CODTRA" || name == "CEDULA") && t->get("FIELD_LEN").asInt64() != 12)
            t->put("FIELD_LEN", Value::integer(12));
    }
    return true;
}

void registerCompanyTableFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CRE_ARC", fnCreArc}, {"CRE_RES", fnCreRes}, {"ININOM", fnIniNom}, {"RECO_NOM", fnRecoNom},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
