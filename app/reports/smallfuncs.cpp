// PROX_SIMB, DISMON, MATE, SF, FS, ESTADO, CCOLUMN2LETTER, CENTRAR, NOMCOD, PUBLICA, PRIVADA,
// EVALUA, VALINC, VALMOD, VALELI, CHEKFILE, VACIO, ESTA, BELL, NOBROWSE, VECES, the window
// bounds CRD*/W_SETCRD and the headings SUB* and field names CAM* of the list editor.
#include "app/reports/smallfuncs.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/frame.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/console.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app::reports {

namespace {

using rt::Value;

using rt::lib::textOf;
// A missing argument or one that is not a number counts as 0, so the calculator, DISMON and the
// window bounds go on with 0 instead of raising an error.
double numberOf(const Value& v) { return v.deref().isNumber() ? v.deref().asDouble() : 0; }
using rt::lib::text;
// Pads on the right but never cuts: a text already as wide as asked, or wider, comes back whole.
std::string padded(const std::string& s, size_t width) { return s.size() >= width ? s : s + std::string(width - s.size(), ' '); }

Value fnProxSimb(rt::Frame& f) { return text(nextCode(textOf(f.arg(1)))); }
Value fnDisMon(rt::Frame& f) { return text(notesAndCoins(numberOf(f.arg(1)), textOf(f.arg(2)))); }
Value fnSf(rt::Frame& f) { return text(codesOf(textOf(f.arg(1)))); }
Value fnFs(rt::Frame& f) { return text(textOfCodes(textOf(f.arg(1)))); }
Value fnEstado(rt::Frame& f) { return text(civilStatus(textOf(f.arg(1)))); }
Value fnColumnLetters(rt::Frame& f) { return text(columnLetters(static_cast<long long>(numberOf(f.arg(1))))); }
Value fnCentrar(rt::Frame& f) {
    return text(centred(textOf(f.arg(1)), f.arg(2).isNumber() ? static_cast<int>(f.arg(2).asInt64()) : 80));
}

// MATE(a, op, b): the result, also kept in OP1.
Value fnMate(rt::Frame& f) {
    Value result = Value::number(calculate(numberOf(f.arg(1)), textOf(f.arg(2)), numberOf(f.arg(3))), 2);
    setPublic("OP1", result);
    return result;
}

// NOMCOD(key, alias, field = "NOMBRE"): the field of the record with that key in the alias,
// or "***** No registrado *****" cut or padded to the field's width; the alias's record is kept.
Value fnNomCod(rt::Frame& f) {
    const std::string alias = textOf(f.arg(2)), field = f.arg(3).isString() ? textOf(f.arg(3)) : "NOMBRE";
    // The current area is remembered by number so that it can be selected again below, whatever
    // happens in the area asked for.
    const int current = rt::tables::current::number();
    Value answer;
    {
        // While this scope lasts a run-time error arrives as a BreakSignal, which the empty catch
        // takes; the answer then stays nil and the fallback at the end applies.
        rt::ErrorBlockScope quiet(rt::breakBlock());
        try {
            rt::tables::current::select(text(alias));
            // The record has to be noted after the select and before the seek, since these calls
            // work on the selected area and the seek moves its record.
            const rt::tables::RecNo record = rt::tables::current::recNo();
            const int pos = rt::tables::current::fieldPos(field);
            if (pos > 0) {
                const bool found = rt::tables::current::seek(f.arg(1));
                // Read after the seek and also when the key is missing, because the length of the
                // text gives the width for the message. A field 10 wide gives "***** No r"; one 30
                // wide gets the 25 characters and 5 blanks.
                Value v = rt::tables::current::fieldGet(pos);
                const size_t width = v.isString() ? v.str().size() : 0;
                std::string missing = "***** No registrado *****";
                missing.resize(width, ' ');
                answer = found ? v : text(missing);
                rt::tables::current::goTo(record);
            }
        } catch (rt::BreakSignal&) {
        }
    }
    // Outside the try, so the caller's area comes back after a find, a miss or an error alike.
    rt::tables::current::select(Value::integer(current));
    // The answer is still nil when the alias could not be selected, the field is not in the area
    // or an error broke the lookup; the message then goes out at its full 25 characters, as there
    // is no width to fit.
    return answer.isNil() ? text("***** No registrado *****") : answer;
}

// PUBLICA / PRIVADA(cName, value): the variable made and given the value.
Value fnPublica(rt::Frame& f) {
    setPublic(rt::lib::trimmed(textOf(f.arg(1))), f.arg(2));
    return f.arg(2);
}
Value fnPrivada(rt::Frame& f) {
    // A private made in this function's own frame would end on return, so the variable goes to the
    // caller through setCallerVar.
    setCallerVar(rt::lib::trimmed(textOf(f.arg(1))), f.arg(2));
    return f.arg(2);
}

// EVALUA(cText): true for an empty text, else its value.
Value fnEvalua(rt::Frame& f) {
    // Trimming comes first, so a text of blanks also counts as empty and is never compiled.
    const std::string t = rt::lib::trimmed(textOf(f.arg(1)));
    return t.empty() ? Value::logical(true) : rt::evalText(t);
}

// VALINC / VALMOD / VALELI: the application's hook "VINC"/"VMOD"/"VELI" + APL when its switch
// VER_INC/VER_MOD/VER_ELI is on; otherwise accepted.
Value validationHook(const char* flag, const char* prefix) {
    // With the switch off neither APL nor the hook is touched, so an application without hooks
    // needs none defined.
    if (!logicalVar(flag)) return Value::logical(true);
    // The hook's name is put together at run time: with APL "XYZ", VALINC calls VINCXYZ. A search
    // for the full name will not lead here.
    Value v = rtCall(std::string(prefix) + rt::lib::trimmed(textVar("APL")));
    // A hook refuses by answering a logical false; an answer of another type, such as nil, counts
    // as accepted.
    return v.isLogical() ? v : Value::logical(true);
}
Value fnValInc(rt::Frame&) { return validationHook("VER_INC", "VINC"); }
Value fnValMod(rt::Frame&) { return validationHook("VER_MOD", "VMOD"); }
Value fnValEli(rt::Frame&) { return validationHook("VER_ELI", "VELI"); }

// CHEKFILE(cFile): true when it exists, else the operator is told.
Value fnChekFile(rt::Frame& f) {
    const std::string name = textOf(f.arg(1));
    // The name is trimmed and resolved for the test, while the message below shows it as the
    // caller gave it.
    if (rt::fileio::exists(rt::paths::resolve(rt::lib::trimmed(name)))) return Value::logical(true);
    alert("Fichero " + name + " no encontrado", {kAccept}, kAttention);
    return Value::logical(false);
}

// VACIO(): true, with "Fichero vacío", when the current area is at its end.
Value fnVacio(rt::Frame&) {
    if (!rt::tables::current::eof()) return Value::logical(false);
    alert(rt::uiText<u8"Fichero vacío">, {kAccept}, kAttention);
    return Value::logical(true);
}

// ESTA(alias, key): whether the key is in that area; its record and the current area kept.
Value fnEsta(rt::Frame& f) {
    const int current = rt::tables::current::number();
    bool found = false;
    {
        rt::ErrorBlockScope quiet(rt::breakBlock());
        try {
            // The area goes to the select as it was given. An error here or in the seek leaves
            // found at false, so an area that cannot be selected answers as a missing key does.
            rt::tables::current::select(f.arg(1));
            const rt::tables::RecNo record = rt::tables::current::recNo();
            found = rt::tables::current::seek(f.arg(2));
            rt::tables::current::goTo(record);
        } catch (rt::BreakSignal&) {
        }
    }
    rt::tables::current::select(Value::integer(current));
    return Value::logical(found);
}

Value fnBell(rt::Frame&) {
    rt::lib::tone(170, 1);
    return Value();
}
Value fnNoBrowse(rt::Frame&) { return Value::integer(0); }
Value fnVeces(rt::Frame& f) {
    setPublic("_NVECES", f.arg(1));
    return f.arg(1);
}

// The list editor's window bounds: TOPE, FONDO, COLIZQ, COLDER, and for most also the first
// line CONTLIN and the margin MARGEN.
struct Bounds {
    // The order is top, bottom, left, right, and both the template arguments and W_SETCRD's
    // parameters follow it by position; swapping two fields would silently change every window.
    int top, bottom, left, right;
    bool lineAndMargin;
};
void setBounds(const Bounds& b) {
    setPublic("TOPE", Value::integer(b.top));
    setPublic("FONDO", Value::integer(b.bottom));
    setPublic("COLIZQ", Value::integer(b.left));
    setPublic("COLDER", Value::integer(b.right));
    // Without the flag CONTLIN and MARGEN keep the values an earlier call gave them.
    if (!b.lineAndMargin) return;
    setPublic("CONTLIN", Value::integer(b.top));
    // The margin is the column just left of the window: CRDOTR, with 7, 14, 2, 75, sets CONTLIN to
    // 7 and MARGEN to 1.
    setPublic("MARGEN", Value::integer(b.left - 1));
}
// Bounds given as template arguments make a separate plain function of each set, which is what the
// registration table takes; a new window needs just a row there.
template <int Top, int Bottom, int Left, int Right, bool LineAndMargin>
Value fnBounds(rt::Frame&) {
    setBounds({Top, Bottom, Left, Right, LineAndMargin});
    return Value();
}
Value fnWSetCrd(rt::Frame& f) {
    // Fractions are dropped, and a missing bound becomes 0.
    auto n = [&](int i) { return static_cast<int>(numberOf(f.arg(i))); };
    setBounds({n(1), n(2), n(3), n(4), false});
    return Value();
}

// Headings and field names: arrays of texts.
Value texts(std::initializer_list<std::string> items) {
    std::vector<Value> out;
    for (const std::string& s : items) out.push_back(text(s));
    return Value::array(std::move(out));
}
Value fnSubOtr(rt::Frame&) { return texts({padded("Nombre", 30), padded("Camino", 20), padded("Comando", 20)}); }
Value fnSubAbr(rt::Frame&) { return texts({"Abreviatura", padded("Texto", 35)}); }
// The blanks added by hand bring "Descripción", 11 characters, to a heading of 30; a changed
// wording needs its count of blanks changed too.
Value fnSubSca(rt::Frame&) { return texts({"Campo    ", std::string(rt::uiText<u8"Descripción">) + std::string(19, ' '), "Tipo"}); }
Value fnSubScp(rt::Frame&) { return texts({rt::uiText<u8"Código">, "Nombre del Concepto" + std::string(11, ' ')}); }
Value fnSubSfu(rt::Frame&) {
    return texts({std::string(rt::uiText<u8"Función">) + "  ", std::string(rt::uiText<u8"Descripción">) + std::string(24, ' '), "Tipo"});
}
Value fnSubStr0(rt::Frame&) {
    return texts({std::string(rt::uiText<u8"Código">) + "    ", "Apellido" + std::string(12, ' '), "Nombre" + std::string(14, ' ')});
}
Value fnSubCcp(rt::Frame&) {
    // With their blanks the last three headings are 30, 60 and 60 characters wide.
    return texts({"Codigo del Concepto", std::string(rt::uiText<u8"Título del Concepto">) + std::string(11, ' '),
                  "Si" + std::string(58, ' '), "Calcular" + std::string(52, ' ')});
}
Value fnCamAbr(rt::Frame&) { return texts({"ABREV", "TEXTO"}); }
Value fnCamCla(rt::Frame&) { return texts({"PASSWORD", "USER", "ID", "ACC"}); }
// Four entries in the order of SUBCCP's four headings, so the two lists have to change together.
// The last is a call, not a plain field name.
Value fnCamCcp(rt::Frame&) { return texts({"CODCON", "NOMCON", "COND", "TRAECALC()"}); }

}  // namespace

// Works on a copy from the right and stops at the first character that can go up without a carry:
// "A8" gives "A9", "AZ9" gives "BA0" and "A-9" gives "B-0".
std::string nextCode(const std::string& code) {
    std::string out = code;
    // The index is unsigned, so it is tested before it is lowered; an empty code skips the loop
    // and comes back empty.
    for (size_t i = out.size(); i-- > 0;) {
        char& c = out[i];
        if (c >= '0' && c <= '8') return ++c, out;
        if (c >= 'A' && c <= 'Y') return ++c, out;
        if (c == '9') c = '0';
        else if (c == 'Z') c = 'A';
        // a carry goes on to the next digit or letter on the left; other characters are passed
    }
    // Reached when everything carried or nothing could go up: "ZZ" wraps to "AA" and "--" stays as
    // it is. The code never grows longer.
    return out;
}

std::string notesAndCoins(double amount, const std::string& mask) {
    static constexpr std::array<double, 11> kValues = {500, 100, 50, 20, 10, 5, 2, 1, 0.50, 0.25, 0.05};
    // In cents, so that the greedy steps are exact.
    long long left = std::llround(amount * 100);
    std::string out = mask;
    size_t at = 0;
    for (size_t i = 0; i < kValues.size(); ++i) {
        const long long value = std::llround(kValues[i] * 100);
        // The largest value goes first and the remainder passes on: 188.40 gives one each of 100,
        // 50, 20, 10, 5, 2 and 1, then one 0.25 and three 0.05.
        long long count = left / value;
        // The last value rounds to the nearest instead of cutting: 3 cents left count as one 0.05,
        // 2 cents as none.
        if (i + 1 == kValues.size()) count = std::llround(static_cast<double>(left) / static_cast<double>(value));
        left -= count * value;
        // The search resumes after the cell just filled, so the cells are taken from left to
        // right; a mask with fewer than 11 simply ends the work.
        at = out.find("XX", at);
        if (at == std::string::npos) break;
        char cell[8];
        std::snprintf(cell, sizeof cell, "%2lld", count);
        out.replace(at, 2, count == 0 ? std::string("  ") : std::string(cell).substr(0, 2));
        at += 2;
    }
    return out;
}

// "%" takes b per cent of a (200 and 15 give 30) and "R" the b-th root (8 and 3 give 2), where a b
// of 0 counts as 1 and returns a. Division by zero and an unknown operator give 0.
double calculate(double a, const std::string& op, double b) {
    const std::string o = rt::lib::trimmed(op);
    if (o == "%") return a * b / 100;
    if (o == "R") return std::pow(a, 1.0 / (b == 0 ? 1 : b));
    if (o == "+") return a + b;
    if (o == "-") return a - b;
    if (o == "*") return a * b;
    if (o == "/") return b == 0 ? 0 : a / b;
    if (o == "^") return std::pow(a, b);
    return 0;
}

std::string codesOf(const std::string& text) {
    std::string out;
    // The unsigned type keeps characters above 127 as 128 to 255 instead of negative codes. "Ab"
    // gives "65,98"; blanks removed by the trim cannot be brought back by FS.
    for (unsigned char c : rt::lib::trimmed(text)) out += (out.empty() ? "" : ",") + std::to_string(c);
    return out;
}

std::string textOfCodes(const std::string& codes) {
    std::string out;
    size_t at = 0;
    while (at < codes.size()) {
        size_t comma = codes.find(',', at);
        std::string part = codes.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // Blank parts are skipped, so "65,,98" still gives "Ab". Codes above 255 keep their low
        // byte: 321 gives the same "A" as 65.
        if (!rt::lib::trimmed(part).empty()) out += static_cast<char>(std::atoi(part.c_str()) & 0xFF);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

std::string civilStatus(const std::string& code) {
    const std::string c = rt::lib::trimmed(code);
    if (c == "S") return "Soltero";
    if (c == "C") return "Casado ";
    if (c == "V") return "Viudo  ";
    if (c == "D") return "Divorc.";
    if (c == "O") return "Otro   ";
    // An empty or unknown code, small letters included, gives 7 blanks, so the width is the same
    // as for the words.
    return std::string(7, ' ');
}

std::string columnLetters(long long column) {
    std::string out;
    while (column > 0) {
        // The letters have no zero, so 1 to 26 must become 0 to 25 before the division. For 52: 51
        // % 26 is 25, "Z", and 51 / 26 leaves 1, "A", so "AZ". Zero and negative columns give an
        // empty text.
        --column;
        out.insert(out.begin(), static_cast<char>('A' + column % 26));
        column /= 26;
    }
    return out;
}

std::string centred(const std::string& text, int width) {
    const std::string t = rt::lib::trimmed(text);
    // A text that fills the width is returned trimmed but uncut; this also keeps the subtraction
    // below above zero for its unsigned cast.
    if (static_cast<int>(t.size()) >= width) return t;
    // An odd blank goes to the right: "abc" in 8 gets 2 on the left and 3 on the right.
    const size_t left = static_cast<size_t>(width - static_cast<int>(t.size())) / 2;
    return padded(std::string(left, ' ') + t, static_cast<size_t>(width));
}

void registerSmallFunctions() {
    // Scripts find the functions by these names, so a new function needs a row here. CRDABR and
    // CRDCLA pass false and leave CONTLIN and MARGEN alone.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"BELL", fnBell},
        {"CAMABR", fnCamAbr},
        {"CAMCCP", fnCamCcp},
        {"CAMCLA", fnCamCla},
        {"CCOLUMN2LETTER", fnColumnLetters},
        {"CENTRAR", fnCentrar},
        {"CHEKFILE", fnChekFile},
        {"CRDABR", fnBounds<6, 15, 3, 51, false>},
        {"CRDCLA", fnBounds<12, 18, 5, 50, false>},
        {"CRDOTR", fnBounds<7, 14, 2, 75, true>},
        {"CRDSCA", fnBounds<7, 14, 3, 50, true>},
        {"CRDSCP", fnBounds<7, 14, 3, 42, true>},
        {"CRDSFE", fnBounds<7, 14, 3, 32, true>},
        {"CRDSFU", fnBounds<7, 14, 3, 54, true>},
        {"CRDSTR", fnBounds<7, 14, 3, 56, true>},
        {"DISMON", fnDisMon},
        {"ESTA", fnEsta},
        {"ESTADO", fnEstado},
        {"EVALUA", fnEvalua},
        {"FS", fnFs},
        {"MATE", fnMate},
        {"NOBROWSE", fnNoBrowse},
        {"NOMCOD", fnNomCod},
        {"PRIVADA", fnPrivada},
        {"PROX_SIMB", fnProxSimb},
        {"PUBLICA", fnPublica},
        {"SF", fnSf},
        {"SUBABR", fnSubAbr},
        {"SUBCCP", fnSubCcp},
        {"SUBOTR", fnSubOtr},
        {"SUBSCA", fnSubSca},
        {"SUBSCP", fnSubScp},
        {"SUBSFU", fnSubSfu},
        {"SUBSTR0", fnSubStr0},
        {"VACIO", fnVacio},
        {"VALELI", fnValEli},
        {"VALINC", fnValInc},
        {"VALMOD", fnValMod},
        {"VECES", fnVeces},
        {"W_SETCRD", fnWSetCrd},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
