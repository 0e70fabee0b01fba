// The list editor's record callbacks: draw (DET), blank and copied edit variables (DEF, ASG),
// edit (GET), write back (RPL), delete (ELI) and their validations, for the external
// programs, abbreviations, free texts, operator keys, structure fields, and the employee,
// company, extra-field, history, department and concept families.
//
// Layouts not fixed elsewhere, all inside 80 columns from the margin: employees code +2,
// surname +12, name +32 (as SUBSTR0's headings); companies id +2, name +6, folder +38;
// extra fields name +2, description +13, type +44, length +49; history employee +2, concept
// +15, from +20, to +32, amount +44; departments code +2, name +10; concepts code +2, name
// +22; structure fields name +2, description +13, type +44.
#include "app/reports/listeditor.h"

#include <string>

#include "app/payroll/globals.h"
#include "app/reports/globals.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/startfuncs.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/utilities.h"
#include "runtime/classes.h"
#include "runtime/lib/console.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/gets.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/lib/varblocks.h"
#include "runtime/library.h"
#include "runtime/memfile.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"

namespace app::reports {

namespace {

using rt::Value;

using rt::lib::text;

// The current area's fields in order (every field, for the families drawn whole).
std::vector<std::string> areaFields() {
    std::vector<std::string> names;
    Table t = Table::current();
    for (int i = 1; i <= t.fieldCount(); ++i) names.push_back(t.fieldName(i));
    return names;
}

// A blank of the field's kind and width.
Value blankOf(const Value& v) {
    if (v.isString()) return text(std::string(v.str().size(), ' '));
    if (v.isNumber()) return Value::integer(0);
    if (v.isDate()) return Value::date(0);
    if (v.isLogical()) return Value::logical(false);
    return v;
}

void copyNames(const std::vector<std::string>& names, bool blank) {
    Table t = Table::current();
    for (const std::string& name : names) {
        Value v = t.get(name);
        setPublic(editCopyName(name), blank ? blankOf(v) : v);
    }
}

// The edit copies written to the row (a new one when LREG is -1) under a bounded lock.
bool writeNames(const std::vector<std::string>& names) {
    Table t = Table::current();
    if (t.alias().empty()) return false;
    const bool adding = pub::LREG.number() == -1;
    if (!(adding ? addRecord(10) : lockRecord(10))) return false;
    for (const std::string& name : names) {
        Value v = var(editCopyName(name));
        if (!v.isNil()) t.put(name, v);
    }
    t.commit();
    t.unlock();
    return true;
}

// Edit copies of every field of the current area, blank or from the row.
void copyInAll(bool blank) {
    const std::vector<std::string> names = areaFields();
    copyNames(names, blank);
}

// --- the families ---

// External programs: name, folder and command (the last two 20 characters on screen).
Value fnDetOtr(rt::Frame&) {
    drawRow({{"NOMBRE", 2}, {"CAMINO", 33, 20}, {"COMANDO", 54, 20}});
    return Value();
}
Value fnGetOtr(rt::Frame&) {
    return Value::logical(editLine({{"XNOMBRE", 2}, {"XCAMINO", 33, "@S20"}, {"XCOMANDO", 54, "@S20", true}}));
}
// The search key of the external programs: their name.
Value fnGetBOtr(rt::Frame&) {
    if (pub::BNOMBRE.get().isNil()) pub::BNOMBRE.set(text(std::string(30, ' ')));
    return Value::logical(editLine({{"BNOMBRE", 2}}));
}
Value fnAsgOtr(rt::Frame&) {
    copyIn({"NOMBRE", "CAMINO", "COMANDO"});
    return Value();
}
Value fnRplOtr(rt::Frame&) { return Value::logical(writeBack({"NOMBRE", "CAMINO", "COMANDO"})); }
Value fnDeletePacked(rt::Frame&) { return Value::logical(deleteRow(true)); }
Value fnDelete(rt::Frame&) { return Value::logical(deleteRow(false)); }
Value fnSelOtr(rt::Frame&) {
    typeAheadField();
    return Value();
}

// Abbreviations.
Value fnAsgAbr(rt::Frame&) {
    copyIn({"ABREV", "TEXTO"});
    return Value();
}
Value fnDefAbr(rt::Frame&) {
    blankCopies({"ABREV", "TEXTO"});
    return Value();
}
Value fnRplAbr(rt::Frame&) { return Value::logical(writeBack({"ABREV", "TEXTO"})); }
Value fnSelAbr(rt::Frame&) {
    typeAheadField(2);
    return Value();
}

// Free texts of an employee.
Value fnDefExp(rt::Frame&) {
    pub::XCODTRA.set(text(std::string(12, ' ')));
    pub::XTEXTO.set(text(" "));
    return Value();
}
Value fnAsgExp(rt::Frame&) {
    copyIn({"CODTRA", "TEXTO"});
    return Value();
}
Value fnRplExp(rt::Frame&) { return Value::logical(writeBack({"CODTRA", "TEXTO"})); }

// Operator keys: PASSWORD 5, USER 30, ID 2, ACC 3.
Value fnDefCla(rt::Frame&) {
    pub::XPASSWORD.set(text(std::string(5, ' ')));
    pub::XUSER.set(text(std::string(30, ' ')));
    pub::XID.set(text(std::string(2, ' ')));
    pub::XACC.set(text(std::string(3, ' ')));
    return Value();
}
Value fnAsgCla(rt::Frame&) {
    copyIn({"PASSWORD", "USER", "ID", "ACC"});
    return Value();
}
Value fnDetCla(rt::Frame&) {
    drawRow({{"PASSWORD", 2}, {"USER", 8}, {"ID", 39}, {"ACC", 42}});
    return Value();
}

std::string accessFile(const std::string& id) { return "NMUSER" + rt::lib::trimmed(id) + ".MEM"; }

// RPLCLA: the four fields, and with ACC set the operator's access publics USTR_* saved.
Value fnRplCla(rt::Frame&) {
    if (!writeBack({"PASSWORD", "USER", "ID", "ACC"})) return Value::logical(false);
    if (!rt::lib::trimmed(pub::XACC.text()).empty())
        rt::saveMemFile(accessFile(pub::XID.text()), "USTR_*", true);
    return Value::logical(true);
}
Value fnEliCla(rt::Frame&) {
    const std::string file = accessFile(Table::current().text("ID"));
    if (!deleteRow(true)) return Value::logical(false);
    rt::fileio::eraseFile(rt::paths::resolve(file));
    return Value::logical(true);
}

// VELICLA: the main operator goes only when alone; with others, neither the key in use nor
// the first record.
Value fnVeliCla(rt::Frame&) {
    Table t = Table::current();
    const int64_t here = t.recNo();
    int64_t live = 0, first = 0;
    t.goTop();
    for (; !t.eof(); t.skip()) {
        if (!first) first = t.recNo();
        ++live;
    }
    t.goTo(here);
    if (live <= 1) {
        if (rt::lib::trimmed(t.text("ID")) == "OP") alert(rt::uiText<u8"Eliminación del operador principal">);
        return Value::logical(true);
    }
    // The operator in use is the one whose access publics USTR_* are loaded (USTR_ID).
    if (rt::lib::trimmed(t.text("ID")) == rt::lib::trimmed(pub::USTR_ID.text())) {
        alert("Clave de seguridad en uso. No puede ser eliminada");
        return Value::logical(false);
    }
    if (here == first) {
        alert(rt::uiText<u8"Clave máxima de seguridad no puede ser eliminada">);
        return Value::logical(false);
    }
    return Value::logical(true);
}

// VINCCLA: nothing is added on the first line while keys exist.
Value fnVincCla(rt::Frame&) {
    Table t = Table::current();
    if (currentLine() == static_cast<int>(pub::TOPE.number()) && t.recCount() > 0 && !t.eof()) {
        alert(rt::uiText<u8"No puede incluir sobre la clave máxima de seguridad">);
        return Value::logical(false);
    }
    return Value::logical(true);
}

// DESMARCA: the leading mark (code 4) taken off every option of OPC1, OPC2, OPC6, OPC7.
Value fnDesmarca(rt::Frame&) {
    for (const char* name : {"OPC1", "OPC2", "OPC6", "OPC7"}) {
        Value options = var(name);
        rt::ArrayData* a = options.arr();
        if (!a) continue;
        for (Value& item : a->items) {
            Value v = item.deref();
            if (v.isString() && !v.str().empty() && v.str()[0] == '\x04') item = text(v.str().substr(1));
        }
    }
    return Value();
}

// Structure fields: name, description, type ("D" shown as "F").
Value fnDetSca(rt::Frame&) {
    Table t = Table::current();
    const int row = currentLine(), margin = leftMargin();
    sayAt(row, margin + 2, t.get("FIELD_NAME"));
    sayAt(row, margin + 13, t.get("FIELD_DESC"));
    std::string type = t.text("FIELD_TYPE");
    sayAt(row, margin + 44, text(type == "D" ? "F" : type));
    return Value();
}

// The families drawn and copied by the fields of the current area (7.110's table).
Value fnDefAll(rt::Frame&) {
    copyInAll(true);
    return Value();
}
Value fnAsgAll(rt::Frame&) {
    copyInAll(false);
    return Value();
}
Value fnRplAll(rt::Frame&) { return Value::logical(writeNames(areaFields())); }

// ELITRA: the employee and his department rows in NMASOCIA.
Value fnEliTra(rt::Frame&) {
    const Value code = Table::current().get("CODTRA");
    if (!deleteRow(false)) return Value::logical(false);
    Table groups = Table::byAlias("NMASOCIA");
    if (!groups.isOpen()) return Value::logical(true);
    AreaKeeper keep;
    groups.select();
    const int64_t here = groups.recNo();
    for (groups.goTop(); !groups.eof(); groups.skip()) {
        if (groups.get("CODTRA").str() == code.str() && groups.lock()) {
            groups.remove();
            groups.unlock();
        }
    }
    groups.goTo(here);
    return Value::logical(true);
}

Value fnDetEmp(rt::Frame&) {
    drawRow({{"ID_EMP", 2}, {"EMPRESA", 6}, {"CAMINO", 38}});
    return Value();
}
Value fnDetGru(rt::Frame&) {
    drawRow({{"CODGRUPO", 2}, {"DESGRUPO", 10}});
    return Value();
}
Value fnDetCcp(rt::Frame&) {
    drawRow({{"CODCON", 2}, {"NOMCON", 22}});
    return Value();
}
Value fnGetEmp(rt::Frame&) {
    return Value::logical(editLine({{"XID_EMP", 2, "99", true}, {"XEMPRESA", 6, "@S30"}, {"XCAMINO", 38, "@!S30", true}}));
}
Value fnGetGru(rt::Frame&) { return Value::logical(editLine({{"XCODGRUPO", 2, nullptr, true}, {"XDESGRUPO", 10}})); }
Value fnGetBGru(rt::Frame&) {
    if (pub::BCODGRUPO.get().isNil()) pub::BCODGRUPO.set(text(std::string(6, ' ')));
    return Value::logical(editLine({{"BCODGRUPO", 2}}));
}
// GETCDEF: the definition of an extra field on the current line.
Value fnGetCDef(rt::Frame&) {
    return Value::logical(
        editLine({{"XCAMPO", 2, "@!", true}, {"XDESCRIP", 13, "@S30"}, {"XTIPO", 44, "!"}, {"XLONGITUD", 49, "99"}}));
}
// GETTA2: a field of the structure table.
Value fnGetTa2(rt::Frame&) {
    return Value::logical(editLine({{"XFIELD_NAME", 2, "@!", true}, {"XFIELD_DESC", 13, "@S30"}, {"XFIELD_TYPE", 44, "!"}}));
}

// Field lists (CAM + tag) and headings (SUB + tag) of the 7.110 families.
Value texts(std::initializer_list<std::string> items) {
    std::vector<Value> out;
    for (const std::string& s : items) out.push_back(text(s));
    return Value::array(std::move(out));
}
Value fnCamEmp(rt::Frame&) { return texts({"ID_EMP", "EMPRESA", "CAMINO"}); }
Value fnCamCmp(rt::Frame&) { return texts({"CAMPO", "DESCRIP", "TIPO", "LONGITUD"}); }
Value fnCamGru(rt::Frame&) { return texts({"CODGRUPO", "DESGRUPO"}); }
Value fnCamSfe(rt::Frame&) { return texts({"FECHA_DES", "FECHA_HAS"}); }
Value fnCamOtr(rt::Frame&) { return texts({"NOMBRE", "CAMINO", "COMANDO"}); }
Value fnSubEmp(rt::Frame&) { return texts({"Id  ", "Empresa" + std::string(25, ' '), "Camino"}); }
Value fnSubCmp(rt::Frame&) {
    return texts({"Campo" + std::string(6, ' '), std::string(rt::uiText<u8"Descripción">) + std::string(20, ' '), "Tipo ",
                  "Long."});
}
Value fnSubGru(rt::Frame&) { return texts({rt::uiText<u8"Código  ">, "Departamento"}); }
Value fnSubSfe(rt::Frame&) { return texts({"Desde" + std::string(7, ' '), "Hasta"}); }
Value fnSubScs(rt::Frame&) {
    return texts({"Constante ", std::string(rt::uiText<u8"Descripción">) + std::string(19, ' '), "Tipo", "Valor"});
}
Value fnSubCla(rt::Frame&) { return texts({"Clave ", "Usuario" + std::string(24, ' '), "Id", "Acc"}); }
// SUBTRA: the employee headings and one per extra field, its description padded to the
// field's length (the definitions in NMCAMTRA when open).
Value fnSubTra(rt::Frame&) {
    std::vector<Value> out = {text(std::string(rt::uiText<u8"Código">) + "    "), text("Apellido" + std::string(12, ' ')),
                              text("Nombre" + std::string(14, ' '))};
    Table extra = Table::byAlias("NMCAMTRA");
    if (extra.isOpen()) {
        AreaKeeper keep;
        const int64_t here = extra.recNo();
        for (extra.goTop(); !extra.eof(); extra.skip()) {
            std::string title = rt::lib::rightTrimmed(extra.text("DESCRIP"));
            const size_t width = static_cast<size_t>(extra.number("LONGITUD"));
            if (title.size() < width) title.append(width - title.size(), ' ');
            out.push_back(text(title));
        }
        extra.goTo(here);
    }
    return Value::array(std::move(out));
}

// Window corners of the 7.110 families (top, bottom, left, right), line and margin set.
template <int Top, int Bottom, int Left, int Right>
Value fnCorners(rt::Frame&) {
    pub::TOPE.set(Value::integer(Top));
    pub::FONDO.set(Value::integer(Bottom));
    pub::COLIZQ.set(Value::integer(Left));
    pub::COLDER.set(Value::integer(Right));
    pub::CONTLIN.set(Value::integer(Top));
    pub::MARGEN.set(Value::integer(Left - 1));
    return Value();
}

}  // namespace

// --- shared helpers ---

void sayAt(int row, int col, const Value& value) {
    rt::lib::devPos(row, col);
    rt::lib::devOut(value);
}

int currentLine() { return static_cast<int>(pub::CONTLIN.number()); }
int leftMargin() { return static_cast<int>(pub::MARGEN.number()); }

std::string editCopyName(std::string_view field) { return "X" + std::string(field); }

void copyIn(std::initializer_list<const char*> fields) { copyNames({fields.begin(), fields.end()}, false); }

void blankCopies(std::initializer_list<const char*> fields) { copyNames({fields.begin(), fields.end()}, true); }

bool writeBack(std::initializer_list<const char*> fields) { return writeNames({fields.begin(), fields.end()}); }

bool deleteRow(bool pack) {
    Table t = Table::current();
    if (t.alias().empty() || t.eof()) return false;
    const int64_t here = t.recNo();
    if (pack) {
        // Packed only when the table is ours alone; a shared one keeps the row deleted.
        if (!deleteCurrentRowAndPack()) return false;
        t.goTo(here);   // the row that took its place
        if (t.eof()) t.goBottom();
        return true;
    }
    if (!lockRecord(10)) return false;
    t.remove();
    t.commit();
    t.unlock();
    return true;
}

void drawRow(std::initializer_list<ListField> fields) {
    Table t = Table::current();
    const int row = currentLine(), margin = leftMargin();
    for (const ListField& f : fields) {
        Value v = t.get(f.name);
        if (f.width > 0 && v.isString()) v = text(v.str().substr(0, static_cast<size_t>(f.width)));
        sayAt(row, margin + f.column, v);
    }
}

bool editLine(std::initializer_list<EditSpec> gets) {
    std::vector<Value> list;
    const int row = currentLine(), margin = leftMargin();
    for (const EditSpec& g : gets) {
        if (var(g.variable).isNil()) setPublic(g.variable, text(" "));
        Value get = rt::lib::newGetAt(row, margin + g.column, rt::memvarBlockIfVisible(g.variable), g.variable,
                                      g.picture ? text(g.picture) : Value());
        if (g.required) {
            static const rt::Selector kSetPostBlock("_POSTBLOCK"), kVarGet("VARGET");
            kSetPostBlock(get, {rt::nativeBlock([](rt::Frame& f) {
                         Value typed = kVarGet(f.arg(1));
                         return Value::logical(!typed.isString() || !rt::lib::trimmed(typed.str()).empty());
                     })});
        }
        list.push_back(get);
    }
    rt::lib::readModal(Value::array(std::move(list)));
    return rt::keyboard().lastKey() != 27;
}

void registerListEditorFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DETOTR", fnDetOtr},   {"GETOTR", fnGetOtr},     {"GETBOTR", fnGetBOtr},   {"ASGOTR", fnAsgOtr},
        {"RPLOTR", fnRplOtr},   {"ELIOTR", fnDeletePacked}, {"SELOTR", fnSelOtr},   {"ASGABR", fnAsgAbr},
        {"DEFABR", fnDefAbr},   {"RPLABR", fnRplAbr},     {"ELIABR", fnDelete},     {"SELABR", fnSelAbr},
        {"DEFEXP", fnDefExp},   {"ASGEXP", fnAsgExp},     {"RPLEXP", fnRplExp},     {"ELIEXP", fnDelete},
        {"ELIGRU", fnDelete},   {"DEFCLA", fnDefCla},     {"ASGCLA", fnAsgCla},     {"RPLCLA", fnRplCla},
        {"DETCLA", fnDetCla},   {"ELICLA", fnEliCla},     {"VELICLA", fnVeliCla},   {"VINCCLA", fnVincCla},
        {"DESMARCA", fnDesmarca}, {"DETSCA", fnDetSca},   {"DEFEMP", fnDefAll},     {"DEFCMP", fnDefAll},
        {"DEFHIS", fnDefAll},   {"DEFGRU", fnDefAll},     {"DEFTA2", fnDefAll},     {"DEFTRA", fnDefAll},
        {"ASGEMP", fnAsgAll},   {"ASGCMP", fnAsgAll},     {"ASGHIS", fnAsgAll},     {"ASGGRU", fnAsgAll},
        {"ASGCCP", fnAsgAll},   {"ASGTRA", fnAsgAll},     {"RPLTRA", fnRplAll},     {"RPLCMP", fnRplAll},
        {"RPLHIS", fnRplAll},   {"RPLGRU", fnRplAll},     {"ELITRA", fnEliTra},     {"ELICMP", fnDelete},
        {"ELIHIS", fnDelete},   {"ELIPRT", fnDeletePacked}, {"DETEMP", fnDetEmp},
        {"DETGRU", fnDetGru},   {"DETCCP", fnDetCcp},     {"GETEMP", fnGetEmp},
        {"GETGRU", fnGetGru},   {"GETBGRU", fnGetBGru},   {"GETCDEF", fnGetCDef},   {"GETTA2", fnGetTa2},
        {"CAMEMP", fnCamEmp},   {"CAMCMP", fnCamCmp},     {"CAMGRU", fnCamGru},     {"CAMSFE", fnCamSfe},
        {"CAMOTR", fnCamOtr},   {"SUBEMP", fnSubEmp},     {"SUBCMP", fnSubCmp},     {"SUBGRU", fnSubGru},
        {"SUBSFE", fnSubSfe},   {"SUBSCS", fnSubScs},     {"SUBCLA", fnSubCla},     {"SUBTRA", fnSubTra},
        {"CRDEMP", fnCorners<6, 18, 2, 77>},   {"CRDCMP", fnCorners<7, 14, 3, 60>},
        {"CRDGRU", fnCorners<7, 14, 3, 50>},   {"CRDSCS", fnCorners<7, 14, 3, 65>},
        {"CRDPRT", fnCorners<7, 14, 3, 60>},   {"CRDTA1", fnCorners<7, 14, 3, 60>},
        {"CRDEXP", fnCorners<7, 14, 3, 70>},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
