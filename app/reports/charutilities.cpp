// The character-mode utilities: the calculator tape (DISPNUM, INCTAPE, DISPTAPE), the internal
// clipboard (COPICLIP), files and records (F_SIZE, BLOQUEA, INSERTAR, REEMPLAZAR, CURDISK),
// pictures (PICNUM, PICCHARAC, CONTRVAL), structure-field checks (LOSTIPOS, LONG_VAL,
// DISPFILE), the company form (VAL_CAMI, VAL_INI, SELEMP, VELIEMP, VAL_IDEMP), variation entry
// (ISMEN, CALCON), access maps (GETACCESO, ACCMAX, MAP_USER, STR_USER, MARCA_OPC, MARCA_ARR,
// SEL_OPC, ESCEMP), the holiday screen (CASEDAY, MAKESEM, ISFER, MAKEDAY) and the screen
// trivia (DI_ORDEN, AXBOX, MEO, CHK_ESPACI, INIT_VER, VMODEMP, TRAECALC, LEER).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/reports/listeditor.h"
#include "app/payroll/concepts.h"
#include "app/payroll/globals.h"
#include "app/reports/globals.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/files.h"
#include "runtime/lib/gets.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/values.h"
#include "app/reports/smallfuncs.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/varblocks.h"
#include "runtime/memfile.h"
#include "runtime/memoryfigures.h"
#include "runtime/tables/scope.h"
#include "runtime/tables/workarea.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "app/shell/startup.h"

namespace app::reports {

namespace {

using rt::Value;

constexpr size_t kTapeLines = 30;
constexpr int kTapeShown = 9;
constexpr char kMark = '\x04';   // an option's mark in the access maps

using rt::lib::text;
using rt::lib::textOf;
int intOf(const Value& v) { return v.deref().isNumber() ? static_cast<int>(v.deref().asInt64()) : 0; }

// --- calculator ---

std::string numberWithDecimals(double n, int width) {
    return rt::numberText(Value::number(n, 0), width, static_cast<int>(std::max(0.0, pub::DECS.number())));
}

// DISPNUM(n): n with DECS decimals, right-aligned in columns 1 to 20 of row 11.
Value fnDispNum(rt::Frame& f) {
    rt::textScreen().write(11, 1, numberWithDecimals(f.arg(1).asDouble(), 20), rt::currentColor(0));
    return Value();
}

// INCTAPE(value, operator): a line on the 30-line tape TAPE, the oldest dropped when full.
Value fnIncTape(rt::Frame& f) {
    Value tape = pub::TAPE.get();
    std::vector<Value> lines;
    if (rt::ArrayData* a = tape.arr()) lines = a->items;
    lines.push_back(text(numberWithDecimals(f.arg(1).asDouble(), 20) + " " + textOf(f.arg(2))));
    if (lines.size() > kTapeLines) lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - kTapeLines));
    pub::TAPE.set(Value::array(std::move(lines)));
    return Value();
}

// DISPTAPE(line): up to 9 lines of the tape from that line on, rows 12 to 20.
Value fnDispTape(rt::Frame& f) {
    rt::ArrayData* a = pub::TAPE.get().arr();
    const int from = std::max(1, intOf(f.arg(1)));
    for (int i = 0; i < kTapeShown; ++i) {
        const size_t at = static_cast<size_t>(from - 1 + i);
        std::string line = a && at < a->size() ? textOf(a->items[at]) : std::string();
        line.resize(22, ' ');
        rt::textScreen().write(12 + i, 1, rt::codepage::ansiToOem(line), rt::currentColor(0));
    }
    return Value();
}

// COPICLIP(procedure, line, variable): the variable's text, trimmed, to CLIPBOARD; a clipboard
// holding text is replaced only when the operator agrees.
Value fnCopiClip(rt::Frame& f) {
    const std::string name = rt::lib::trimmed(textOf(f.arg(f.count() >= 3 ? 3 : 1)));
    if (name.empty()) return Value();
    const std::string wanted = rt::lib::trimmed(textOf(var(name)));
    const std::string held = textOf(pub::CLIPBOARD.get());
    if (!rt::lib::trimmed(held).empty() &&
        !decis("Contenido=(" + held.substr(0, 53) + ") " + std::string(rt::uiText<u8"¿Alterar?">)))
        return Value();
    pub::CLIPBOARD.set(text(wanted));
    return Value();
}

// --- files and records ---

// F_SIZE(handle): the file's size, its position kept.
Value fnFSize(rt::Frame& f) {
    const int64_t h = f.arg(1).asInt64();
    const int64_t here = rt::lib::fileSeek(h, 0, 1);
    const int64_t size = rt::lib::fileSeek(h, 0, 2);
    rt::lib::fileSeek(h, here, 0);
    return Value::integer(size);
}

// BLOQUEA(): the current table's file lock, tried for a bounded time between questions
// whether to go on trying; false when the operator gives up.
Value fnBloquea(rt::Frame&) {
    Table t = Table::current();
    if (t.alias().empty()) return Value::logical(false);
    constexpr int kTries = 10;
    for (;;) {
        for (int i = 0; i < kTries; ++i) {
            if (t.lockFile()) return Value::logical(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!decis(rt::uiText<u8"Fichero en uso por otro usuario. ¿ Reintentar ?">)) return Value::logical(false);
    }
}

// INSERTAR(step): with INSERTA set, step 1 moves the records from UREG on to TEMPFILE (deleted
// here, then packed), step 2 appends them back and erases the file: a record put in between.
Value fnInsertar(rt::Frame& f) {
    if (!pub::INSERTA.logical()) return Value();
    const Value file = pub::TEMPFILE.get();
    Table t = Table::current();
    if (intOf(f.arg(1)) == 1) {
        // The records leave the table by a pack, which needs it alone: a shared table is left
        // as it is, with a message, rather than with its tail copied out and still in place.
        rt::tables::WorkArea* area = rt::tables::areas().current();
        if (!area || area->shared()) {
            alert(rt::uiText<u8"Para insertar registros el fichero debe estar abierto en forma exclusiva.">);
            return Value::logical(false);
        }
        t.goTo(static_cast<int64_t>(pub::UREG.number()));
        if (file.isString()) rt::tables::current::copyTo(file.str(), {}, rt::tables::Scope::restOfTable());
        t.goTo(static_cast<int64_t>(pub::UREG.number()));
        for (; !t.eof(); t.skip()) t.remove();
        t.pack();
    } else {
        if (file.isString()) rt::tables::current::appendFrom(file.str());
        rt::lib::fileErase(file.str());
    }
    return Value::logical(true);
}

// REEMPLAZAR(alias, field, value, ...): only while balances may be written (G_ACTSAL), the
// alias's current record locked (bounded) and each named field written. Returns 0.
Value fnReemplazar(rt::Frame& f) {
    if (!pub::G_ACTSAL.logical()) return Value::integer(0);
    Table t = Table::byAlias(rt::lib::trimmed(textOf(f.arg(1))));
    if (!t.isOpen()) return Value::integer(0);
    AreaKeeper keep;
    t.select();
    if (!lockRecord(10)) return Value::integer(0);
    for (int i = 2; i + 1 <= f.count() && i <= 13; i += 2) {
        const std::string field = rt::lib::trimmed(textOf(f.arg(i)));
        if (t.hasField(field)) t.put(field, f.arg(i + 1));
    }
    t.commit();
    t.unlock();
    return Value::integer(0);
}

// CURDISK(): the drive (C and the next five letters) whose current folder is the current
// folder; "" when none.
Value fnCurDisk(rt::Frame&) {
    const std::string here = rt::lib::currentDirectory();
    for (char drive = 'C'; drive <= 'H'; ++drive) {
        if (!here.empty() && rt::lib::currentDirectory(std::string(1, drive)) == here)
            return text(std::string(1, drive));
    }
    return text("");
}

// --- pictures and structure fields ---

Value fnPicNum(rt::Frame&) {
    return text(std::string(static_cast<size_t>(std::max(0.0, Table::current().number("LONGITUD"))), '9'));
}
Value fnPicCharac(rt::Frame&) { return Table::current().get("PICTU"); }
Value fnContrVal(rt::Frame&) { return Value::logical(true); }

// LOSTIPOS(type): the structure field's type letter: C, F (date) or N.
Value fnLosTipos(rt::Frame& f) {
    const std::string type = rt::upperName(textOf(f.arg(1)));
    if (type == "C" || type == "F" || type == "N") return Value::logical(true);
    pare(rt::uiText<u8"Tipos Válidos: (C)aracter,(F)echa,(N)umérico">);
    return Value::logical(false);
}

// LONG_VAL(width, type): up to 40 for text, 4 to 15 for numbers.
Value fnLongVal(rt::Frame& f) {
    const int64_t width = f.arg(1).asInt64();
    const std::string type = rt::upperName(f.arg(2).isString() ? f.arg(2).str() : pub::XFIELD_TYPE.text());
    if (type == "C") {
        if (width >= 1 && width <= 40) return Value::logical(true);
        pare("Tipo caracter no puede tener longitud mayor de 40. ");
        return Value::logical(false);
    }
    if (type != "N" || (width >= 4 && width <= 15)) return Value::logical(true);
    pare(rt::uiText<u8"Tipo numérico no puede tener longitud menor que 4 ni mayor que 15.">);
    return Value::logical(false);
}

// DISPFILE(code): the name of the code's table file, "NMT" + code + ".TAB", on the current line.
Value fnDispFile(rt::Frame& f) {
    const std::string name = "NMT" + rt::lib::trimmed(textOf(f.arg(1))) + ".TAB";
    sayAt(currentLine(), leftMargin() + 2, text(name));
    return text(name);
}

// --- company form ---

// VAL_CAMI(folder): no blank, no leading digit, "+", "*" or "-", no "\\", no final "\".
bool folderIsValid(const Value& given) {
    const std::string folder = rt::lib::rightTrimmed(textOf(given));
    const bool bad = folder.empty() || folder.find(' ') != std::string::npos ||
                     std::string("0123456789+*-").find(folder[0]) != std::string::npos ||
                     folder.find("\\\\") != std::string::npos || folder.back() == '\\';
    if (!bad) return true;
    alert(rt::uiText<u8"Subdirectorio inválido">);
    return false;
}
Value fnValCami(rt::Frame& f) { return Value::logical(folderIsValid(f.arg(1))); }

Value fnValIni(rt::Frame& f) {
    const Value d = f.arg(1).deref();
    if (d.isDate() && d.julian() > 0) return Value::logical(true);
    alert(rt::uiText<u8"Fecha de inicio debe contener información">);
    return Value::logical(false);
}

// VELIEMP(): a company barred to the operator (its id in USTR_EMP) is refused with MENNOA.
bool companyBarred(const std::string& id) {
    const std::string barred = pub::USTR_EMP.text();
    return !id.empty() && barred.find(id) != std::string::npos;
}
Value fnVeliEmp(rt::Frame&) {
    const std::string id = rt::lib::trimmed(Table::current().text("ID_EMP"));
    if (!companyBarred(id)) return Value::logical(true);
    alert(pub::MENNOA.text());
    return Value::logical(false);
}

// SELEMP(): the current company selected and loaded ("Ficheros no encontrados" when its
// employee table is missing).
Value fnSelEmp(rt::Frame&) {
    Table t = Table::current();
    const std::string id = rt::lib::trimmed(t.text("ID_EMP"));
    if (companyBarred(id)) {
        alert(pub::MENNOA.text());
        return Value::logical(false);
    }
    const std::string folder = rt::lib::trimmed(t.text("CAMINO"));
    if (!fileExists(folder + "\\NMCTATRA.DBF")) {
        alert("Ficheros no encontrados");
        return Value::logical(false);
    }
    pub::G_CAMINO.set(text(folder + "\\"));
    pub::G_EMPRESA.set(t.get("EMPRESA"));
    setTablePaths();
    return Value::logical(true);
}

// VAL_IDEMP(id): the id padded to two digits, the folder "COMP" + id proposed.
Value fnValIdEmp(rt::Frame& f) {
    std::string id = rt::lib::trimmed(textOf(f.arg(1)));
    if (id.empty()) return Value::logical(false);
    if (id.size() < 2) id.insert(0, 2 - id.size(), '0');
    pub::XID_EMP.set(text(id));
    if (rt::lib::trimmed(pub::XCAMINO.text()).empty()) pub::XCAMINO.set(text("COMP" + id));
    return Value::logical(true);
}

// --- variation entry ---

// ISMEN(): a get for each non-empty prompt MENSA1 .. MENSA5 of the conceptCode (NMDESCRI), one a
// line from the current line, bound to XVARIAC_1 .. XVARIAC_5; added to GetList.
Value fnIsMen(rt::Frame&) {
    Table texts = Table::byAlias("NMDESCRI");
    Value list = pub::GETLIST.get();
    if (!list.arr()) list = Value::array({});
    int row = currentLine();
    for (int i = 1; i <= 5; ++i) {
        const std::string prompt = texts.isOpen() ? rt::lib::trimmed(texts.text("MENSA" + std::to_string(i))) : std::string();
        if (prompt.empty()) continue;
        const std::string name = "XVARIAC_" + std::to_string(i);
        if (!var(name).isNumber()) setPublic(name, Value::integer(0));
        sayAt(row, leftMargin() + 2, text(prompt));
        list.arr()->items.push_back(rt::lib::newGetAt(row, leftMargin() + 34, rt::memvarBlockIfVisible(name), name));
        ++row;
    }
    pub::GETLIST.set(list);
    return Value();
}

// CALCON(): the conceptCode evaluated for the edited employee, and XVARIAC_1 .. 5 from its
// variation at the payroll date (NMTRATRA).
Value fnCalCon(rt::Frame&) {
    const std::string employee = pub::XCODTRA.text(), conceptCode = pub::XCODCON.text();
    Table variations = Table::byAlias("NMTRATRA");
    for (int i = 1; i <= 5; ++i) setPublic("XVARIAC_" + std::to_string(i), Value::integer(0));
    if (variations.isOpen()) {
        AreaKeeper keep;
        variations.select();
        const int64_t here = variations.recNo();
        const Value cut = pub::D_FECHA.get();
        for (variations.goTop(); !variations.eof(); variations.skip()) {
            if (variations.text("CODTRA") != rt::lib::rightTrimmed(employee) || variations.text("CODCON") != rt::lib::rightTrimmed(conceptCode))
                continue;
            if (cut.isDate() && variations.date("CORTE") != cut.julian()) continue;
            for (int i = 1; i <= 5; ++i) setPublic("XVARIAC_" + std::to_string(i), variations.get("IMPORTE" + std::to_string(i)));
            break;
        }
        variations.goTo(here);
    }
    Value result;
    // The payroll's functions are registered after the reports' (xejec runs without them).
    if (isDefined("PCONCEP"))
        result = Value::number(payroll::evaluateConceptAlone("CON_" + rt::lib::trimmed(conceptCode), payroll::Evaluator::Single).value, 2);
    return result;
}

// --- access maps ---

// GETACCESO(id): the operator's character-menu rights from "NMUSER" + id + ".MEM".
Value fnGetAcceso(rt::Frame& f) {
    const std::string file = "NMUSER" + rt::lib::trimmed(textOf(f.arg(1))) + ".MEM";
    if (!fileExists(file)) return Value::logical(false);
    rt::restoreMemFile(file, true);
    return Value::logical(true);
}

constexpr const char* kOptionArrays[] = {"OPC1", "OPC2", "OPC6", "OPC7"};

// STR_USER(): the rights of the option arrays as a text, "1" for a marked option, "0" else,
// into USTR_MAP.
std::string publishUserMap() {
    std::string map;
    for (const char* name : kOptionArrays)
        if (rt::ArrayData* a = var(name).arr())
            for (const Value& o : a->items) map += textOf(o).rfind(std::string(1, kMark), 0) == 0 ? '1' : '0';
    pub::USTR_MAP.set(text(map));
    return map;
}
Value fnStrUser(rt::Frame&) { return text(publishUserMap()); }

void markOption(Value& item, bool on) {
    std::string t = textOf(item);
    const bool marked = !t.empty() && t[0] == kMark;
    if (on && !marked) t.insert(0, 1, kMark);
    if (!on && marked) t.erase(0, 1);
    item = text(t);
}

// MAP_USER([map]): the option arrays marked from a rights text (default USTR_MAP).
Value fnMapUser(rt::Frame& f) {
    const std::string map = f.arg(1).isString() ? f.arg(1).str() : pub::USTR_MAP.text();
    size_t at = 0;
    for (const char* name : kOptionArrays)
        if (rt::ArrayData* a = var(name).arr())
            for (Value& o : a->items) markOption(o, at < map.size() && map[at++] == '1');
    return Value();
}

// ACCMAX(): every option of the maps marked (the main operator's rights).
Value fnAccMax(rt::Frame&) {
    for (const char* name : kOptionArrays)
        if (rt::ArrayData* a = var(name).arr())
            for (Value& o : a->items) markOption(o, true);
    return text(publishUserMap());
}

// MARCA_OPC(array, n): option n marked or unmarked; MARCA_ARR(array, lOn): every option.
Value fnMarcaOpc(rt::Frame& f) {
    rt::ArrayData* a = f.arg(1).deref().arr();
    const int n = intOf(f.arg(2));
    if (!a || n < 1 || static_cast<size_t>(n) > a->size()) return Value::logical(false);
    Value& item = a->items[static_cast<size_t>(n - 1)];
    const bool on = !(textOf(item).rfind(std::string(1, kMark), 0) == 0);
    markOption(item, on);
    return Value::logical(on);
}
Value fnMarcaArr(rt::Frame& f) {
    rt::ArrayData* a = f.arg(1).deref().arr();
    if (a)
        for (Value& o : a->items) markOption(o, !f.arg(2).isLogical() || f.arg(2).asLogical());
    return Value();
}

// SEL_OPC(array, n): whether option n is marked.
Value fnSelOpc(rt::Frame& f) {
    rt::ArrayData* a = f.arg(1).deref().arr();
    const int n = intOf(f.arg(2));
    if (!a || n < 1 || static_cast<size_t>(n) > a->size()) return Value::logical(false);
    return Value::logical(textOf(a->items[static_cast<size_t>(n - 1)]).rfind(std::string(1, kMark), 0) == 0);
}

// ESCEMP(): the first company of the current area the operator may use; false when none.
Value fnEscEmp(rt::Frame&) {
    Table t = Table::current();
    if (t.alias().empty()) return Value::logical(false);
    for (t.goTop(); !t.eof(); t.skip())
        if (!companyBarred(rt::lib::trimmed(t.text("ID_EMP")))) return Value::logical(true);
    return Value::logical(false);
}

// --- the holiday screen ---

int weekday(const Value& date) { return rt::lib::dayOfWeek(rt::lib::dayOfValue(date)); }

// CASEDAY(date): the date's column in the month grid: 39 for Sunday, else 39 - (48 - 6 x DOW).
Value fnCaseDay(rt::Frame& f) {
    const int dow = weekday(f.arg(1));
    return Value::integer(dow == 1 ? 39 : 39 - (48 - 6 * dow));
}

std::string holidayEntry(const Value& date) { return "\\" + rt::lib::dateKey(rt::lib::dayOfValue(date)); }

// ISFER(date): whether the date is in the holiday list FERIADOS (entries preceded by "\").
Value fnIsFer(rt::Frame& f) { return Value::logical(pub::FERIADOS.text().find(holidayEntry(f.arg(1))) != std::string::npos); }

// MAKEDAY(date): the date in or out of the holiday list; true when now a holiday.
Value fnMakeDay(rt::Frame& f) {
    std::string list = pub::FERIADOS.text();
    const std::string entry = holidayEntry(f.arg(1));
    const size_t at = list.find(entry);
    const bool now = at == std::string::npos;
    if (now) list += entry;
    else list.erase(at, entry.size());
    pub::FERIADOS.set(text(list));
    return Value::logical(now);
}

// MAKESEM(date, row): the week of the date drawn on the row from its column on, day numbers
// 2 wide, holidays in the enhanced colour.
Value fnMakeSem(rt::Frame& f) {
    Value day = f.arg(1);
    const int row = intOf(f.arg(2));
    const int month = rt::lib::monthOf(rt::lib::dayOfValue(day));
    for (int i = 0; i < 7 && rt::lib::monthOf(rt::lib::dayOfValue(day)) == month; ++i) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%2d", rt::lib::dayOfMonth(rt::lib::dayOfValue(day)));
        const bool holiday = pub::FERIADOS.text().find(holidayEntry(day)) != std::string::npos;
        const int col = weekday(day) == 1 ? 39 : 39 - (48 - 6 * weekday(day));
        rt::textScreen().write(row, col, cell, rt::currentColor(holiday ? 1 : 0));
        if (weekday(day) == 1) break;   // Sunday closes the week
        day = rt::opAdd(day, Value::integer(1));
    }
    return day;
}

// --- screen trivia ---

Value fnDiOrden(rt::Frame& f) {
    sayAt(0, 0, text(centred(textOf(f.arg(1)), 80)));
    return Value();
}
Value fnAxBox(rt::Frame& f) {
    auto at = [&f](int i, int edge) { return f.arg(i).isNumber() ? static_cast<int>(f.arg(i).asInt64()) : edge; };
    rt::dispBox(at(1, 0), at(2, 0), at(3, rt::TextScreen::kRows - 1), at(4, rt::TextScreen::kCols - 1), rt::doubleFrame(),
                rt::currentColor(0));
    return Value();
}
// MEO(): a warning when the run-time reports little free memory.
Value fnMeo(rt::Frame&) {
    if (rt::memory(0) < 64) alert("Memoria insuficiente");
    return Value();
}
// CHK_ESPACI([bytes]): false, with a warning, when the disk has less free space.
Value fnChkEspaci(rt::Frame& f) {
    const double wanted = f.arg(1).isNumber() ? f.arg(1).asDouble() : 1048576;
    if (static_cast<double>(rt::lib::diskSpace()) >= wanted) return Value::logical(true);
    alert("Espacio en disco insuficiente");
    return Value::logical(false);
}
Value fnInitVer(rt::Frame&) {
    alert(rt::uiText<u8"Recuerde efectuar el respaldo de la información.">);
    return Value();
}
// VMODEMP(): the company form's modification check: the folder's rule.
Value fnVModEmp(rt::Frame&) { return Value::logical(folderIsValid(pub::XCAMINO.get())); }
// TRAECALC(): the formula of the current conceptCode as it was typed (NMDESCRI's CALC).
Value fnTraeCalc(rt::Frame&) {
    Table texts = Table::byAlias("NMDESCRI");
    return texts.isOpen() ? texts.get("CALC") : text("");
}
// LEER(): the pending gets read with the cursor on.
Value fnLeer(rt::Frame&) {
    rt::lib::setCursorShape(1);
    Value list = pub::GETLIST.get();
    const bool updated = rt::lib::readModal(list);
    pub::GETLIST.set(Value::array({}));
    return Value::logical(updated);
}

}  // namespace

void registerCharacterUtilityFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DISPNUM", fnDispNum},     {"INCTAPE", fnIncTape},     {"DISPTAPE", fnDispTape},   {"COPICLIP", fnCopiClip},
        {"F_SIZE", fnFSize},        {"BLOQUEA", fnBloquea},     {"INSERTAR", fnInsertar},   {"REEMPLAZAR", fnReemplazar},
        {"CURDISK", fnCurDisk},     {"PICNUM", fnPicNum},       {"PICCHARAC", fnPicCharac}, {"CONTRVAL", fnContrVal},
        {"LOSTIPOS", fnLosTipos},   {"LONG_VAL", fnLongVal},    {"DISPFILE", fnDispFile},   {"VAL_CAMI", fnValCami},
        {"VAL_INI", fnValIni},      {"VELIEMP", fnVeliEmp},     {"SELEMP", fnSelEmp},       {"VAL_IDEMP", fnValIdEmp},
        {"ISMEN", fnIsMen},         {"CALCON", fnCalCon},       {"GETACCESO", fnGetAcceso}, {"STR_USER", fnStrUser},
        {"MAP_USER", fnMapUser},    {"ACCMAX", fnAccMax},       {"MARCA_OPC", fnMarcaOpc},  {"MARCA_ARR", fnMarcaArr},
        {"SEL_OPC", fnSelOpc},      {"ESCEMP", fnEscEmp},       {"CASEDAY", fnCaseDay},     {"ISFER", fnIsFer},
        {"MAKEDAY", fnMakeDay},     {"MAKESEM", fnMakeSem},     {"DI_ORDEN", fnDiOrden},    {"AXBOX", fnAxBox},
        {"MEO", fnMeo},             {"CHK_ESPACI", fnChkEspaci}, {"INIT_VER", fnInitVer},   {"VMODEMP", fnVModEmp},
        {"TRAECALC", fnTraeCalc},   {"LEER", fnLeer},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
