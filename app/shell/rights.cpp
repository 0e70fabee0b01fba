// The rights editor's logic: the working copy, the item lists, the toggles, the operator rows
// and the save on leaving.
#include "app/shell/rights.h"

#include <filesystem>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/login.h"
#include "app/shell/operatorsave.h"
#include "app/shell/publics.h"
#include "app/shell/registerpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/strings.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

// Sessions and script functions alike reach the working copy and the table through these two
// aliases, so both must stay the same wherever an area is opened, looked up or closed.
constexpr const char* kBufferAlias = "Buffer";
constexpr const char* kTableAlias = "Usuarios";
constexpr const char* kBufferFile = "BuffPsw.dbf";
constexpr const char* kBufferBag = "BuffPsx1.cdx";
constexpr const char* kTableBag = "Saclavx1.cdx";
// The menus whose transaction items radios 1 to 4 list.
constexpr const char* kRadioPrefixes[] = {"0101T", "0301T", "0401T", "0501T"};
constexpr const char* kSaveQuestion = rt::uiText<
    u8"Ha efectuado modificaciones al Sistema de Seguridad de Usuarios.\r\nPara que éstas sean efectivas debe grabarlas y "
    u8"luego,\r\nreiciar su programa Kestrune Ostrivna.">;
constexpr const char* kInUse = rt::uiText<
    u8"No se pueden grabar los cambios: otra terminal tiene abierto el Sistema de Seguridad de Usuarios.">;
constexpr const char* kNotWritten = rt::uiText<u8"No se pudo escribir la copia del Sistema de Seguridad de Usuarios.">;

// Pads the combo position so that it compares with the two-character menu part of a code: 1 gives
// "01", 12 stays "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string upperText(const std::string& s) { return rt::lib::upperCased(s); }

// Each entry of the structure array describes one field and its third element is the width. `pos`
// counts from 1; a position outside the structure gives 0, a width into which no right fits.
int fieldWidth(const Table& t, int pos) {
    Value s = t.structure();
    return pos >= 1 && pos <= static_cast<int>(s.arr()->items.size()) ? static_cast<int>(s.arr()->items[pos - 1].arr()->items[2].asInt64()) : 0;
}

// Reads one character of the field, counting from 1. With "101", position 2 gives "No" and
// position 3 gives "Si"; position 4 lies past the text and reads as a blank, which gives "". A
// missing field, a closed table or the end of the file also gives "", so callers need no checks of
// their own.
std::string rightOf(const Table& row, const std::string& field, int position) {
    if (field.empty() || !row.isOpen() || row.eof() || !row.hasField(field)) return "";
    Value v = row.get(field);
    std::string s = v.isString() ? v.str() : std::string();
    char c = position >= 1 && position <= static_cast<int>(s.size()) ? s[position - 1] : ' ';
    return c == '0' ? "No" : c == '1' ? "Si" : "";
}

// The position is not published with the row, which is why GRABAATR1 has to look it up again in
// the menu from the caption and the field.
Value listValue(const std::vector<RightsItem>& list) {
    std::vector<Value> rows;
    for (const RightsItem& i : list)
        rows.push_back(Value::array({Value::string(i.caption), Value::string(i.right), Value::string(i.field)}));
    return Value::array(std::move(rows));
}

void publishLists(const RightsLists& l) {
    setPublic("ATRANS1", listValue(l.shown));
    setPublic("AINFOR1", listValue(l.informs));
    setPublic("APROCE1", listValue(l.processes));
}

// `key` must already have gone through rt::upperName, as the stored codes do here before the
// comparison. The search moves the row pointer of the shared area, so the record is put back
// before returning.
bool codeUsed(const Table& b, const std::string& key) {
    int64_t rec = b.recNo();
    bool used = false;
    for (b.goTop(); !b.eof() && !used; b.skip()) used = rt::upperName(b.text("CLAVE")) == key;
    b.goTo(rec);
    return used;
}

// PONEUSUARIO on the copy's current row; false when left.
bool editOperatorRow(const Table& b, bool isNew) {
    OperatorScreen* screen = ui::screen<OperatorScreen>();
    if (!screen) return false;
    OperatorForm form;
    form.isNew = isNew;
    if (!isNew) {
        form.code = b.text("CLAVE");
        form.name = b.text("NOMBRE");
        form.company = b.text("CAMINO");
    }
    // Only a new row can go round again: its code must be neither empty nor in use. An existing
    // row leaves after one pass, because its code is not written below.
    for (;;) {
        if (!screen->edit(form)) return false;
        form.code = upperText(rt::lib::rightTrimmed(form.code));
        form.name = upperText(rt::lib::rightTrimmed(form.name));
        form.company = upperText(rt::lib::rightTrimmed(form.company));
        if (!isNew) break;
        std::string key = rt::upperName(form.code);
        if (!key.empty() && !codeUsed(b, key)) break;
        ui::port().inform(ui::Icon::Alert, kAttention, rt::uiText<u8"Código ya existe">);
    }
    if (isNew) {
        if (!b.append()) return false;
        b.put("CLAVE", Value::string(form.code));
        // A new operator starts with every right granted: each field with a three-character name
        // beginning with V is filled with "1" over its whole width, so a width of 4 gives "1111".
        for (int i = 1, n = b.fieldCount(); i <= n; ++i)
            if (b.fieldName(i).size() == 3 && b.fieldName(i)[0] == 'V')
                b.putAt(i, Value::string(std::string(fieldWidth(b, i), '1')));
    } else if (!b.lock()) {
        alert(rt::uiText<u8"Registro no está disponible.">, {kAccept}, kAttention);
        return false;
    }
    b.put("NOMBRE", Value::string(form.name));
    b.put("CAMINO", Value::string(form.company));
    b.unlock();
    b.commit();
    return true;
}

// BORRAUSUAR on the copy's current row; false when kept.
bool deleteOperatorRow(const Table& b) {
    if (!b.isOpen() || b.eof()) return false;
    std::string question = rt::uiText<u8"¿ Seguro desea dar de baja al Usuario  "> + b.text("NOMBRE") + " ?";
    // The answer is the button's number counted from 1, so only 2, the yes button, deletes; any
    // other result keeps the row.
    if (alert(question, {kNo, kYes}, rt::uiText<u8"Atención....">) != 2) return false;
    if (!b.lock()) {
        alert(rt::uiText<u8"Registro no está disponible.">, {kAccept}, kAttention);
        return false;
    }
    // The row is only marked as deleted here. It leaves the copy physically when finish() packs
    // it.
    b.remove();
    b.unlock();
    b.commit();
    return true;
}

using rt::lib::textOf;

}  // namespace

// Entries that are not arrays or have fewer than three elements are passed over, so the callers
// can rely on all three members being filled from the menu. The field name is trimmed because it
// is later used to look the field up.
std::vector<AelMenuEntry> menuEntries() {
    std::vector<AelMenuEntry> out;
    Value menu = var("AELMENU");
    if (!menu.isArray()) return out;
    for (const Value& e : menu.arr()->items) {
        if (!e.isArray() || e.arr()->items.size() < 3) continue;
        const auto& f = e.arr()->items;
        out.push_back({textOf(f[0]), textOf(f[1]), rt::lib::trimmed(textOf(f[2]))});
    }
    return out;
}

// Splits each code by fixed places. "0201T07" is menu 02, combo 1, kind T, right at position 7.
// With option 5 and combo 1 it goes to the shown list, while options 1 to 4 match the first five
// characters against kRadioPrefixes and fill only that list.
RightsLists rightsLists(const std::vector<AelMenuEntry>& menu, int option, int combo, const Table& row) {
    RightsLists l;
    for (const AelMenuEntry& e : menu) {
        // Padding to seven characters keeps the substr calls and code[4] inside the text. A code
        // without a number then yields position 0, which shows no right and which toggleRight
        // refuses.
        std::string code = e.code + std::string(7 - std::min<size_t>(7, e.code.size()), ' ');
        int position = std::atoi(code.substr(5, 2).c_str());
        RightsItem item{e.caption, rightOf(row, e.field, position), e.field, position};
        if (option == 5) {
            if (code.substr(0, 2) != "02" || code.substr(2, 2) != twoDigits(combo)) continue;
            char kind = code[4];
            if (kind == 'T') l.shown.push_back(item);
            else if (kind == 'I') l.informs.push_back(item);
            else if (kind == 'P') l.processes.push_back(item);
        } else if (option >= 1 && option <= 4 && code.rfind(kRadioPrefixes[option - 1], 0) == 0) {
            l.shown.push_back(item);
        }
    }
    // An empty list (or a copy without rows) shows one empty row.
    if (!row.isOpen() || row.eof()) l.shown.clear();
    // The filler row has an empty field name, so toggling it is refused before the table is
    // touched.
    for (auto* list : {&l.shown, &l.informs, &l.processes})
        if (list->empty()) list->push_back({});
    return l;
}

// All refusals come before the first write, so a non-empty result means that row and item are as
// they were. The new value follows from item.right, not from the stored character, so the item
// must have been built from the row that is current now.
std::string toggleRight(const Table& row, RightsItem& item) {
    if (item.field.empty()) return rt::uiText<u8"Esta opción no tiene un campo de derechos.">;
    int pos = row.fieldIndex(item.field);
    if (pos == 0) return "El campo " + item.field + " no existe en SACLAVES.ORG.";
    int width = fieldWidth(row, pos);
    if (item.position < 1 || item.position > width)
        return rt::uiText<u8"La posición "> + std::to_string(item.position) + " no cabe en el campo " + item.field +
               " (" + std::to_string(width) + " caracteres).";
    if (row.eof() || !row.lock()) return rt::uiText<u8"Registro no está disponible.">;
    // A blank right counts as not granted, so the first toggle turns it into "Si".
    bool allow = item.right != "Si";
    Value v = row.getAt(pos);
    std::string s = v.isString() ? v.str() : std::string();
    // Brings the text to the full field width, so that the checked position is a valid index. For
    // width 5, a stored "1" and position 3 granted, the field becomes "1 1  "; the other positions
    // keep their characters.
    s.resize(static_cast<size_t>(width), ' ');
    s[static_cast<size_t>(item.position - 1)] = allow ? '1' : '0';
    row.putAt(pos, Value::string(s));
    row.unlock();
    row.commit();
    item.right = allow ? "Si" : "No";
    return "";
}

std::string pickCompanyFolder(const std::string& current, const std::string& title) {
    ScopedTable t("NMCOM.NOM", "Emp", true);
    if (!t.open()) return current;
    CompanyPickForm f;
    f.title = "Seleccione " + title;
    f.headings = {"Empresa", "Path"};
    f.brush = "BRICKS";
    f.alias = "Emp";
    // The current folder may carry its trailing backslash while the names compared below do not,
    // so only the part before the first one counts: "EMP01\" looks for "EMP01". Without a
    // backslash the whole text is used.
    std::string wanted = rt::upperName(current.substr(0, current.find('\\')));
    std::vector<std::string> folders;
    for (t->goTop(); !t->eof(); t->skip()) {
        std::string folder = rt::lib::trimmed(t->text("CAMINO"));
        if (rt::upperName(folder) == wanted) f.row = static_cast<int>(folders.size());
        // `folders`, f.records and f.rows grow together, one entry per company, so the row picked
        // in the form indexes all of them.
        folders.push_back(folder);
        f.records.push_back(t->recNo());
        f.rows.push_back({t->text("EMPRESA"), folder});
    }
    // An empty register, a cancelled pick and a row outside the list all leave the caller's folder
    // as it was.
    if (folders.empty() || !pickFromRegister(f) || f.row < 0 || f.row >= static_cast<int>(folders.size())) return current;
    return folders[static_cast<size_t>(f.row)] + "\\";
}

// Covers a session that is abandoned without finish(): the tables are closed and the work files
// deleted, and no question is asked. After finish() open_ is false and nothing happens here, so a
// copy kept after a refused save survives.
RightsSession::~RightsSession() {
    if (!open_) return;
    Table::byAlias(kBufferAlias).close();
    Table::byAlias(kTableAlias).close();
    removeWorkFiles();
}

bool RightsSession::open() {
    AreaKeeper keep;
    recoverOperators();
    folder_ = rt::lib::trimmed(pub::G_CAMINO.text()) + pub::USER.text();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::create_directories(rt::paths::resolve(folder_), ec);
    // A missing operators table is created empty from its definition, so the editor can start
    // without one.
    if (!fileExists(kOperatorsTable))
        Table::create(kOperatorsTable, tables::structureOf(*tables::findTable(kOperatorsTable)));
    if (!Table::open(kOperatorsTable, kTableAlias, true, Table::OpenIn::FreeArea)) return false;
    Table source = Table::byAlias(kTableAlias);
    // The order makes the loop below read the table by name, so the copy's records are also
    // appended in name order. Its bag goes to the work folder and is deleted with the other work
    // files.
    source.createOrder(folder_ + kTableBag, "SACLAVX1", "NOMBRE", "!DELETED()", false);
    std::string copy = folder_ + kBufferFile;
    Table::create(copy, source.structure());
    if (!Table::open(copy, kBufferAlias, true, Table::OpenIn::FreeArea)) {
        // The destructor does nothing while open_ is false, so the table has to be closed here.
        source.close();
        return false;
    }
    Table b = buffer();
    for (source.goTop(); !source.eof(); source.skip()) {
        if (source.deleted()) continue;   // whatever SET DELETED says
        b.append();
        // Fields are copied by position, which holds because the copy was created from the table's
        // own structure.
        for (int i = 1, n = source.fieldCount(); i <= n; ++i) b.putAt(i, source.getAt(i));
    }
    b.unlock();
    b.commit();
    b.createOrder(folder_ + kBufferBag, "BUFFPSX1", "NOMBRE", "!DELETED()", false);
    b.goTop();
    // Set only once both areas are open and the copy is filled, since finish() and the destructor
    // take it to mean that there are two tables to close.
    open_ = true;
    changed_ = false;
    setPublic("LCAMBBASE", Value::logical(false));
    rebuild();
    return true;
}

// Both areas are closed first: the copy has to be reopened exclusively for packing, and the table
// must not be held by this session when it is replaced. Clearing open_ makes a second call, and
// the destructor, do nothing.
void RightsSession::finish() {
    if (!open_) return;
    Table::byAlias(kBufferAlias).close();
    Table::byAlias(kTableAlias).close();
    open_ = false;
    bool kept = false;
    if (changed_) dropDeletedRows();
    if (changed_) {
        callIfDefined("MSGBEEP");
        if (alert(kSaveQuestion, {"  &Grabar  ", " &Cancelar "}, kAttention) == 1) {
            // Repeats until the save succeeds or the operator stops retrying. Giving up keeps the
            // work files, because the message has just told the operator that the changes remain
            // in that copy.
            for (;;) {
                OperatorsSave r = replaceOperators(folder_ + kBufferFile);
                if (r == OperatorsSave::Saved) break;
                std::string why = r == OperatorsSave::InUse ? kInUse : kNotWritten;
                if (alert(why + ";Sus cambios quedan en " + folder_ + kBufferFile + ".", {"&Reintentar", "&Cancelar"},
                          kAttention) != 1) {
                    kept = true;
                    break;
                }
            }
        }
    }
    if (!kept) removeWorkFiles();
}

// The rows given up leave the copy before it replaces the table, so no reader depends on
// SET DELETED to miss them.
void RightsSession::dropDeletedRows() const {
    // Packing needs the table alone, hence shared is false; the session's own area on the copy
    // must be closed by then.
    ScopedTable b(folder_ + kBufferFile, kBufferAlias, false);
    if (b.open()) b->pack();
}

// Call it only when the tables are closed. Each file is looked for first, since not every session
// produces all of them.
void RightsSession::removeWorkFiles() const {
    for (const char* f : {kBufferFile, "BuffPsw.fpt", kBufferBag, kTableBag, "nmComx1.cdx"}) {
        std::string p = rt::paths::resolve(folder_ + f);
        if (rt::fileio::exists(p)) rt::fileio::eraseFile(p);
    }
}

// The walk follows the copy's name order, then returns to the record it started from, so the lists
// shown still belong to the current row.
std::vector<int64_t> RightsSession::operators() const {
    std::vector<int64_t> out;
    Table b = buffer();
    int64_t rec = b.recNo();
    for (b.goTop(); !b.eof(); b.skip()) out.push_back(b.recNo());
    b.goTo(rec);
    return out;
}

Table RightsSession::buffer() const { return Table::byAlias(kBufferAlias); }

// The lists describe the row under the pointer, so they must be rebuilt after each move.
void RightsSession::goOperator(int64_t recNo) {
    buffer().goTo(recNo);
    rebuild();
}

void RightsSession::setView(int option, int combo) {
    option_ = option;
    combo_ = combo;
    rebuild();
}

// The one place where lists_ is computed; it and the public arrays are refreshed together from the
// view choices and the copy's current row.
void RightsSession::rebuild() {
    lists_ = rightsLists(menuEntries(), option_, combo_, buffer());
    publishLists(lists_);
}

// finish() decides by changed_ whether to ask about saving; LCAMBBASE is the public counterpart.
void RightsSession::markChanged() {
    changed_ = true;
    setPublic("LCAMBBASE", Value::logical(true));
}

bool RightsSession::toggle(size_t row) {
    if (row >= lists_.shown.size()) return false;
    // The item is passed by reference and gets its new right in place, so publishing the lists
    // again is enough and no rebuild is needed.
    std::string refused = toggleRight(buffer(), lists_.shown[row]);
    if (!refused.empty()) {
        alert(refused, {kAccept}, kAttention);
        return false;
    }
    markChanged();
    publishLists(lists_);
    return true;
}

bool RightsSession::editOperator(bool isNew) {
    if (!editOperatorRow(buffer(), isNew)) return false;
    markChanged();
    rebuild();
    return true;
}

bool RightsSession::deleteOperator() {
    Table b = buffer();
    if (!deleteOperatorRow(b)) return false;
    b.skip(0);
    // If no row follows the deleted one, the first row becomes current. With no rows left the copy
    // stays at its end and the list shows its empty row.
    if (b.eof()) b.goTop();
    markChanged();
    rebuild();
    return true;
}

void editRights() {
    RightsSession session;
    if (!session.open()) return;
    if (RightsScreen* screen = ui::screen<RightsScreen>()) screen->run(session);
    // Also runs when no screen is attached; with nothing changed it only closes the tables and
    // deletes the work files.
    session.finish();
}

namespace {

Value fnUsuarios(rt::Frame&) {
    editRights();
    return Value();
}

// PUTVECTRS1(cWord, nCombo, oBrw, -, -, nOption): the lists over the copy's current row.
Value fnPutVectrs1(rt::Frame& f) {
    // Missing or non-numeric arguments fall back to combo 1 and option 5, the same view a new
    // session starts with.
    int combo = f.arg(2).isNumber() ? static_cast<int>(f.arg(2).asInt64()) : 1;
    int option = f.arg(6).isNumber() ? static_cast<int>(f.arg(6).asInt64()) : 5;
    publishLists(rightsLists(menuEntries(), option, combo, Table::byAlias(kBufferAlias)));
    return Value();
}

// INICIBRWS(): the lists start with one empty row each.
Value fnInicibrws(rt::Frame&) {
    publishLists(RightsLists{{{}}, {{}}, {{}}});
    return Value();
}

// GRABAATR1(nRow or oBrw): toggles that row of ATRANS1 (the browse's nAt).
Value fnGrabaAtr1(rt::Frame& f) {
    static const rt::Selector kAt("nAt");
    Value at = f.arg(1).isObject() ? kAt(f.arg(1)) : f.arg(1);
    Value list = var("ATRANS1");
    int64_t n = at.asInt64();
    if (!list.isArray() || n < 1 || n > static_cast<int64_t>(list.arr()->items.size())) return Value::logical(false);
    const auto& r = list.arr()->items[static_cast<size_t>(n - 1)].arr()->items;
    std::string field = rt::lib::trimmed(textOf(r[2]));
    // Stays 0 when no menu entry has the same caption and field, and toggleRight then refuses the
    // row. If several match, the last one counts.
    int position = 0;
    for (const AelMenuEntry& e : menuEntries())
        if (e.caption == textOf(r[0]) && e.field == field) position = std::atoi(e.code.substr(std::min<size_t>(5, e.code.size())).c_str());
    RightsItem item{textOf(r[0]), textOf(r[1]), field, position};
    std::string refused = toggleRight(Table::byAlias(kBufferAlias), item);
    if (!refused.empty()) {
        alert(refused, {kAccept}, kAttention);
        return Value::logical(false);
    }
    // Only this row of ATRANS1 is updated, in its second element; the lists are not built again.
    list.arr()->items[static_cast<size_t>(n - 1)].arr()->items[1] = Value::string(item.right);
    setPublic("LCAMBBASE", Value::logical(true));
    return Value::logical(true);
}

// BUSCADATO(entry or code): the 1-based row of AELMENU with that code, 0 when none.
Value fnBuscaDato(rt::Frame& f) {
    std::string code = f.arg(1).isArray() && f.arg(1).arr()->items.size() > 1 ? textOf(f.arg(1).arr()->items[1]) : textOf(f.arg(1));
    std::vector<AelMenuEntry> menu = menuEntries();
    for (size_t i = 0; i < menu.size(); ++i)
        if (menu[i].code == code) return Value::integer(static_cast<int64_t>(i + 1));
    return Value::integer(0);
}

Value fnPoneUsuario(rt::Frame& f) {
    // Only "M" edits the current row; any other mode opens the form for a new one.
    bool changed = editOperatorRow(Table::byAlias(kBufferAlias), rt::upperName(textOf(f.arg(1))) != "M");
    if (changed) setPublic("LCAMBBASE", Value::logical(true));
    return Value::logical(changed);
}

// Unlike the session's deleteOperator, this neither moves the row pointer nor rebuilds the lists.
Value fnBorraUsuar(rt::Frame&) {
    bool changed = deleteOperatorRow(Table::byAlias(kBufferAlias));
    if (changed) setPublic("LCAMBBASE", Value::logical(true));
    return Value::logical(changed);
}

// BROWSEMPR(cCurrent, aExpr, aTitles, cTitle, nWidth, nHeight)
Value fnBrowsEmpr(rt::Frame& f) { return Value::string(pickCompanyFolder(textOf(f.arg(1)), textOf(f.arg(4)))); }

}  // namespace

void registerRightsFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"USUARIOS", fnUsuarios},   {"PUTVECTRS1", fnPutVectrs1}, {"INICIBRWS", fnInicibrws},
        {"GRABAATR1", fnGrabaAtr1}, {"BUSCADATO", fnBuscaDato},   {"PONEUSUARIO", fnPoneUsuario},
        {"BORRAUSUAR", fnBorraUsuar}, {"BROWSEMPR", fnBrowsEmpr},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
