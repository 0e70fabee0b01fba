// Templates, CRE_ARC, CRE_RES, ININOM and RECO_NOM.
#include "app/shell/companytables.h"

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/selectors.h"
#include "app/shell/startup.h"
#include "app/shell/tablebuild.h"
#include "app/shell/tabledefs.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

Value call(std::string_view name, std::initializer_list<Value> args = {}) { return rt::runtime().call(name, args); }
Value str(const std::string& s) { return Value::string(s); }

// Opens a table in a new area for the scope of the object; the previous area comes back.
class OpenTable {
public:
    OpenTable(const std::string& file, const char* alias, bool shared) : previous_(call("SELECT")) {
        open_ = fileExists(file) &&
                call("DBUSEAREA", {Value::logical(true), Value(), str(file), str(alias), Value::logical(shared)}).asLogical();
    }
    ~OpenTable() {
        if (open_) call("DBCLOSEAREA");
        call("DBSELECTAREA", {previous_});
    }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;
    bool open() const { return open_; }

private:
    Value previous_;
    bool open_ = false;
};

Value structureOfFile(const std::string& file) {
    OpenTable t(file, "ORIGEN1", true);
    return t.open() ? call("DBSTRUCT") : Value();
}

void put(const char* field, Value v) { call("FIELDPUT", {call("FIELDPOS", {str(field)}), std::move(v)}); }

// The structure NMESTTRA's rows describe (the employee table's).
Value employeeStructure(const std::string& esttra) {
    OpenTable t(esttra, "ESTTRA", true);
    std::vector<Value> rows;
    if (!t.open()) return Value();
    auto get = [](const char* f) { return call("FIELDGET", {call("FIELDPOS", {str(f)})}); };
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        std::string name = get("FIELD_NAME").str();
        name.erase(name.find_last_not_of(' ') + 1);
        rows.push_back(Value::array({str(name), str(get("FIELD_TYPE").str().substr(0, 1)),
                                     Value::integer(get("FIELD_LEN").asInt64()), Value::integer(get("FIELD_DEC").asInt64())}));
    }
    return Value::array(std::move(rows));
}

// The progress of ININOM and RECO_NOM: the meter and the label MSGMETER handed over.
struct Progress {
    Value meter, label;
    int step = 0;
    void start(int total) {
        if (meter.isObject()) sel::SetTotal(meter, {Value::integer(total)});
    }
    void next(const std::string& file) {
        if (label.isObject()) sel::SetText(label, {str("Procesando " + file)});
        if (meter.isObject()) sel::Set(meter, {Value::integer(++step)});
    }
};

std::string var(const char* name) { return textVar(name); }

// ININOM: every table of a new company in G_CAMINO. False as soon as a step fails.
bool createCompany(Progress& p) {
    setTablePaths();
    p.start(21);
    struct Step { const char* var; const char* templ; bool rows; };
    const Step steps[] = {
        {"NMGRUTRA", "NMGRUTRA.INI", false}, {"NMASOCIA", "NMASOCIA.INI", false}, {"NMCONCEP", "NMCONCEP.INI", false},
        {"NMDESCRI", "NMDESCRI.INI", false}, {"NMCAMTRA", "NMCAMTRA.INI", false}, {"NMESTTRA", "NMESTTRA.INI", true},
        {"NMTRATRA", "NMTRATRA.INI", false}, {"NMCTAEXP", "NMCTAEXP.INI", false}, {"NMFECNOM", "NMFECNOM.INI", false},
        {"NMHISTRA", "NMHISTRA.INI", false}, {"NMHTABLA", "NMHTABLA.INI", false}, {"NMRTABLA", "NMRTABLA.INI", false},
        {"NMCONSTA", "NMCONSTA.INI", false}, {"NMRESPAL", "NMRESPAL.INI", false}, {"NMQRY1", "NMQRY1.INI", false},
        {"NMFAMI", "NMFAMI.INI", false}};
    for (const Step& s : steps) {
        p.next(var(s.var));
        if (!createFromTemplate(s.templ, var(s.var), s.rows)) return false;
    }
    p.next(var("NMCTATRA"));
    Value employees = employeeStructure(var("NMESTTRA"));
    if (!employees.isArray() || employees.arr()->size() == 0) return false;
    if (buildTable(employees, var("NMCTATRA")) == BuildResult::Failed) return false;
    for (const Step& s : {Step{"NMLIQUID", "NMLIQUID.INI", false}, Step{"NMUSERS", "NMUSERS.INI", false}}) {
        p.next(var(s.var));
        if (!createFromTemplate(s.templ, var(s.var), s.rows)) return false;
    }
    return true;
}

// RECO_NOM: every table of the company rebuilt from the current templates, rows kept.
bool rebuildCompany(Progress& p) {
    setTablePaths();
    Value borrowed = getVar("ABIERTA");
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
        p.next(var(r[0]));
        ok = rebuildFromTemplate(r[1], var(r[0])) && ok;
    }
    // The employee table follows NMESTTRA's rows; the upgrade keeps every employee.
    p.next(var("NMCTATRA"));
    Value employees = employeeStructure(var("NMESTTRA"));
    ok = employees.isArray() && employees.arr()->size() > 0 &&
         buildTable(employees, var("NMCTATRA")) != BuildResult::Failed && ok;
    if (fileExists("NMINFAD.INI")) ok = rebuildFromTemplate("NMINFAD.INI", "NMINFAD.INI") && ok;
    std::string company = var("G_CAMINO");
    const char* optional[][2] = {{"NMVNOVED.TBL", "nmvNoved.ini"}, {"NMVVACAC.TBL", "nmvVacac.ini"},
                                 {"NMTURNOS.DBF", "nmTurnos.ini"}, {"NMVCESAN.TBL", "nmvCesan.ini"},
                                 {"NMHISLIQ.DBF", "nmHisLiq.ini"}, {"NMPRESTM.DBF", "nmPrestm.ini"},
                                 {"NMUSERS.DBF", "nmUsers.ini"}};
    for (auto& o : optional) {
        p.next(company + o[0]);
        ok = call("CREA_FIC", {str(o[1]), str(company + o[0])}).asLogical() && ok;
    }
    return ok;
}

Value fnCreArc(rt::Frame& f) {
    return Value::logical(f.arg(1).isString() && f.arg(2).isString() &&
                          createFromTemplate(f.arg(1).str(), f.arg(2).str(), f.count() >= 3));
}

Value fnCreRes(rt::Frame& f) {
    return Value::logical(f.arg(1).isString() && f.arg(2).isString() && rebuildFromTemplate(f.arg(1).str(), f.arg(2).str()));
}

Value fnIniNom(rt::Frame& f) {
    Progress p{f.arg(1), f.arg(2)};
    int64_t previous = call("SELECT").asInt64();
    bool ok = createCompany(p);
    call("DBSELECTAREA", {Value::integer(previous)});
    alert(ok ? "Proceso terminado....." : "No se pudieron crear los ficheros de la empresa.", {kAccept}, kAlertTitle);
    return Value::logical(ok);
}

Value fnRecoNom(rt::Frame& f) {
    Progress p{f.arg(1), f.arg(2)};
    bool ok = rebuildCompany(p);
    call("DBCLOSEALL");
    alert(ok ? "Proceso terminado....." : "No se pudieron reconstruir todos los ficheros de la empresa.", {kAccept},
          kAlertTitle);
    return Value::logical(ok);
}

}  // namespace

std::string structureText(const Value& structure) {
    std::string t = "{";
    if (rt::ArrayData* rows = structure.arr())
        for (size_t i = 0; i < rows->size(); ++i) {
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
        call("DBCREATE", {str(folder + t.templ), structureOf(t)});
        if (!fileExists(folder + t.templ)) return false;
    }
    {
        OpenTable esttra(folder + "NMESTTRA.INI", "ESTTRA", false);
        if (!esttra.open()) return false;
        for (const Field& f : findTable("NMCTATRA.DBF")->fields) {
            call("DBAPPEND");
            put("FIELD_NAME", str(f.name));
            put("FIELD_TYPE", str(std::string(1, f.type)));
            put("FIELD_LEN", Value::integer(f.len));
            put("FIELD_DEC", Value::integer(f.dec));
            put("FIELD_DESC", str(f.name));
        }
    }
    const TableDef* bases = findTable("NMBASES.INI");
    call("DBCREATE", {str(folder + bases->file), structureOf(*bases)});
    OpenTable nmbases(folder + bases->file, "NMBASES", false);
    if (!nmbases.open()) return false;
    for (const TableDef& t : allTables()) {
        if (!t.optional) continue;
        call("DBAPPEND");
        put("NOMBRE", str(rt::upperName(t.templ)));
        put("ESTRUCTURA", str(structureText(structureOf(t))));
    }
    return true;
}

bool createFromTemplate(const std::string& templ, const std::string& target, bool withRows) {
    Value structure = structureOfFile(templ);
    if (!structure.isArray() || structure.arr()->size() == 0) {
        alert("Falta la plantilla " + templ + ".", {kAccept}, kAttention);
        return false;
    }
    call("DBCREATE", {str(target), structure});
    if (!fileExists(target)) return false;
    if (!withRows) return true;
    OpenTable t(target, "DESTINO", false);
    if (!t.open()) return false;
    call("__DBAPP", {str(templ)});
    return true;
}

bool rebuildFromTemplate(const std::string& templ, const std::string& target) {
    Value structure = structureOfFile(templ);
    if (!structure.isArray() || structure.arr()->size() == 0) {
        alert("Falta la plantilla " + templ + ".", {kAccept}, kAttention);
        return false;
    }
    if (buildTable(structure, target) == BuildResult::Failed) return false;
    if (rt::upperName(templ) != "NMESTTRA.INI") return true;
    OpenTable t(target, "ESTTRA", false);
    if (!t.open()) return false;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        std::string name = call("FIELDGET", {call("FIELDPOS", {str("FIELD_NAME")})}).str();
        name.erase(name.find_last_not_of(' ') + 1);
        if ((name == "CODTRA" || name == "CEDULA") &&
            call("FIELDGET", {call("FIELDPOS", {str("FIELD_LEN")})}).asInt64() != 12)
            put("FIELD_LEN", Value::integer(12));
    }
    return true;
}

void registerCompanyTableFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineApplication("CRE_ARC", fnCreArc);
    s.defineApplication("CRE_RES", fnCreRes);
    s.defineApplication("ININOM", fnIniNom);
    s.defineApplication("RECO_NOM", fnRecoNom);
}

}  // namespace app
