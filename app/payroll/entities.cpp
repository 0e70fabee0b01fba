// TABLAUXI1 / ACTTABAX1 (the entity tables of the program folder) and TABLAUXI2 / ACTTABAX2
// (the company's departments, NMGRUTRA).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/payroll/companionrows.h"
#include "app/payroll/companions.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// Two sorts of list share one screen here: the seven entity tables, picked by a kind text "1" to
// "7", and the departments, picked by an empty kind. The run functions open the table and give the
// list screen its titles, its columns and an act callback. That callback reaches entityAction with
// a letter: 'I' includes, 'M' changes, 'B' deletes. entityAction finds the table again by its
// alias, so the table has to stay open for as long as the screen runs; runList closes it
// afterwards. Typed values travel in an EntityForm, whose save callback checks, writes and commits
// them.
constexpr const char* kNoName = rt::uiText<u8"Por favor indique el nombre.">;
constexpr int kNameId = 101;
constexpr int kEntityNameWidth = 40, kEntityCodeWidth = 6, kDepartmentNameWidth = 50;

// The order is the meaning of the digit: entityKind takes row digit - '1', so "1" is E.P.S. and
// "7" the banks, the one kind that also keeps a code.
const EntityKind kKinds[] = {
    {"nmAuxEp.dbf", "nmAuxEp.cdx", "E.P.S."},
    {"nmAuxPs.dbf", "nmAuxPs.cdx", "Fondo de Pensiones"},
    {"nmAuxFd.dbf", "nmAuxFd.cdx", "Fondo de Solidaridad"},
    {"nmAuxCC.dbf", "nmAuxCC.cdx", rt::uiText<u8"Caja Compensación">},
    {"nmAuxFC.dbf", "nmAuxFC.cdx", rt::uiText<u8"Fondo de Cesantías">},
    {"nmAuxAR.dbf", "nmAuxAR.cdx", "Administradoras de Riesgos Profesionales"},
    {"nmAuxBc.dbf", "nmAuxBc.cdx", "Bancos - Entidades Financieras", true},
};

bool isDepartments(const std::string& kind) { return kind.empty(); }

std::string tableAlias(const std::string& kind) { return isDepartments(kind) ? "NMGRUTRA" : entityAlias(kind); }

// What the include and change dialogs show for the kind.
EntityForm formFor(char action, const std::string& kind, const Table& t) {
    EntityForm f;
    if (isDepartments(kind)) {
        f.title = action == 'I' ? "Incluir nuevo Departamento/Centro" : "Modificar Departamento/Centro";
        f.nameLabel = action == 'I' ? "Nombre Depto" : "Nombre Entidad";
        // The dialog offers 50 characters; no more than the field holds are taken.
        int held = 0;
        // In each item of the structure array, position 0 is the field's name and position 2 its
        // length.
        if (Value s = t.structure(); s.isArray())
            for (const Value& field : s.arr()->items)
                if (rt::upperName(field.arr()->items[0].str()) == "DESGRUPO") held = static_cast<int>(field.arr()->items[2].asInt64());
        // A field of 30 gives 30, one of 60 gives 50, and a field that was not found (held is 0)
        // gives 50.
        f.nameWidth = held > 0 ? std::min(held, kDepartmentNameWidth) : kDepartmentNameWidth;
        if (action == 'M') f.name = t.text("DESGRUPO");
        return f;
    }
    f.title = action == 'I' ? "Incluir nueva Entidad" : "Modificar Entidad";
    f.nameLabel = "Nombre Entidad";
    f.nameWidth = kEntityNameWidth;
    // entityKind gives null for an unknown kind. It is used unchecked here because entityAction
    // turns such kinds away before it asks for a form.
    f.withCode = entityKind(kind)->withCode;
    if (action == 'M') {
        f.name = t.text("NOMBRE");
        if (f.withCode) f.code = t.text("CODIGO");
    }
    return f;
}

// The typed values into the row `t` holds under its lock.
void writeEntity(const Table& t, const std::string& kind, const EntityForm& f) {
    // Cut to the width formFor worked out, so a long name is shortened here and not left to the
    // field.
    std::string name = rt::upperName(f.name).substr(0, static_cast<size_t>(f.nameWidth));
    if (isDepartments(kind)) {
        t.put("DESGRUPO", Value::string(name));
        return;
    }
    t.put("NOMBRE", Value::string(name));
    if (f.withCode) t.put("CODIGO", Value::string(rt::upperName(f.code).substr(0, kEntityCodeWidth)));
}

// The list screen over the table open under `alias`; the table is closed when it ends.
void runList(const std::string& kind, EntityList l) {
    CompanionsScreen* s = ui::screen<CompanionsScreen>();
    if (s) {
        // The kind is captured by copy, so the callback does not lean on the caller's string.
        l.act = [kind](char action) { entityAction(action, kind); };
        s->entities(l);
    }
    closeOpenedTable(l.alias);
}

}  // namespace

const EntityKind* entityKind(const std::string& kind) {
    // " 3 " is trimmed to "3" and gives row 2. "0", "8", "12" and a blank text give null, which
    // callers take as no such kind.
    std::string k = rt::lib::trimmed(kind);
    if (k.size() != 1 || k[0] < '1' || k[0] > '7') return nullptr;
    return &kKinds[k[0] - '1'];
}

std::string entityAlias(const std::string& kind) {
    char buf[16];
    // "3" gives TABAUX03. A text that is no number gives TABAUX00, so the kind is to be checked
    // with entityKind first.
    std::snprintf(buf, sizeof buf, "TABAUX%02d", std::atoi(rt::lib::trimmed(kind).c_str()));
    return buf;
}

bool ensureEntityTable(const EntityKind& k) {
    // The table comes before its index, which is built from it. A file name without a definition
    // ends the work with false.
    if (!fileExists(k.file)) {
        const tables::TableDef* def = tables::findTable(k.file);
        if (!def) return false;
        Table::create(k.file, tables::structureOf(*def));
    }
    if (!fileExists(k.bag)) {
        ScopedTable t(k.file, "TABAUXIX", false);
        if (!t.open()) return false;
        // The tag is the index file's name without its extension, in upper case: nmAuxEp.cdx gives
        // NMAUXEP.
        std::string tag = rt::upperName(k.bag.substr(0, k.bag.find('.')));
        t->createOrder(k.bag, tag, "NOMBRE");
    }
    // Both files are looked for again, so a creation that left nothing on disk is reported as
    // false.
    return fileExists(k.file) && fileExists(k.bag);
}

void entityAction(char action, const std::string& kind) {
    if (!isDepartments(kind) && !entityKind(kind)) return;
    Table t = Table::byAlias(tableAlias(kind));
    if (!t.isOpen()) return;
    if (action == 'B') {
        deleteAsked(t, isDepartments(kind) ? "Seguro desea eliminar Departamento ?" : "Seguro desea eliminar Entidad ?",
                    kYesNoTitle);
        return;
    }
    CompanionsScreen* s = ui::screen<CompanionsScreen>();
    if (!s || (action != 'I' && action != 'M')) return;
    // A change holds its row from the start: nothing is shown when it cannot be had.
    if (action == 'M' && !takeRow(t, 'M')) return;
    EntityForm f = formFor(action, kind, t);
    // The table is captured by reference to a local, so this callback may run only while
    // s->entity(f) has not returned.
    f.save = [&t, action, kind](EntityForm& typed) {
        if (rt::lib::trimmed(typed.name).empty()) {
            alert(kNoName, {kAccept}, kAttention);
            typed.focus = kNameId;
            return false;
        }
        // An include takes its row only after the name has passed, so a blank name or an abandoned
        // dialog adds none.
        if (action == 'I' && !takeRow(t, 'I')) {
            typed.focus = kNameId;
            return false;
        }
        writeEntity(t, kind, typed);
        t.commit();
        // An include lets go of its row at once. A change keeps its lock until the dialog has
        // returned, which also covers a dialog left without saving.
        if (action == 'I') t.unlock();
        return true;
    };
    s->entity(f);
    if (action == 'M') letRowGo(t);
}

void runEntityTable(const std::string& kind) {
    const EntityKind* k = entityKind(kind);
    if (!k || !ensureEntityTable(*k)) return;
    std::string alias = entityAlias(kind);
    // The alias made here is the one tableAlias works out again from the kind in entityAction; the
    // two must agree or the actions find no open table.
    if (!openTable(alias, k->file, "S", {k->bag})) return;
    EntityList l;
    l.title = "Actualizar tabla " + k->title;
    l.alias = alias;
    l.columns = {{"Entidad", "NOMBRE"}};
    if (k->withCode) l.columns.push_back({rt::uiText<u8"Código">, "CODIGO"});
    l.printTitle = "LISTADO ACTUALIZADO DE " + k->title;
    runList(kind, l);
}

void runDepartments() {
    setTablePaths();
    if (!openTable("NMGRUTRA", pub::NMGRUTRA.text(), "S", {pub::NMGRTRX2.text(), pub::NMGRTRX1.text()})) return;
    EntityList l;
    l.title = "Actualizar tabla Departamentos";
    l.alias = "NMGRUTRA";
    l.columns = {{"Departamento", "DESGRUPO"}};
    l.printTitle = "LISTADO DE DEPARTAMENTOS/CENTROS";
    // The empty kind sends the screen's actions down the department branches.
    runList("", l);
}

}  // namespace app::payroll
