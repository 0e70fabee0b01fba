// Formula functions that are not history sums: DIV, ASIGNA, SUMCON, CUAL_COND, GRUPO,
// CONTAR, SUMAR, QUITA_COND_EMP, CHECALIQUID01, MONTOESC and DISMON2.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/remembered.h"
#include "app/shell/publics.h"
#include "app/shell/selectors.h"
#include "app/shell/tableaccess.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// DIV(a, b [, decimals]) -> 0 when b is 0, else a / b rounded (10 decimals by default).
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnDiv(rt::Frame& f) {
    double b = f.arg(2).asDouble();
    int decimals = f.arg(3).isNumber() ? static_cast<int>(f.arg(3).asInt64()) : 10;
    if (b == 0) return Value::integer(0);
    return Value::number(roundTo(f.arg(1).asDouble() / b, decimals), decimals);
}

// ASIGNA(name, value) -> .T.: the variable named takes the value (public when new).
Value fnAsigna(rt::Frame& f) {
    std::string name = rt::upperName(f.arg(1).str());
    if (!name.empty()) setPublic(name, f.arg(2));
    return Value::logical(true);
}

// SUMCON(list) -> the sum of the "+"-separated expressions, each evaluated.
Value fnSumCon(rt::Frame& f) {
    double sum = 0;
    std::string list = f.arg(1).str();
    size_t from = 0;
    for (;;) {
        size_t plus = list.find('+', from);
        std::string item = rt::upperName(list.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
        if (!item.empty()) sum += rt::evalText(item).asDouble();
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return Value::number(sum, 2);
}

// CUAL_COND(code) -> the status word in 10 characters.
Value fnCualCond(rt::Frame& f) {
    std::string code = f.arg(1).str();
    const char* word = code == "A" ? "Activo" : code == "V" ? "Vacaciones" : code == "L" ? "Liquidado"
                     : code == "R" ? "Reposo" : code == "P" ? "Pensionado" : nullptr;
    std::string out = word ? word : code + std::string(9, ' ');
    out.resize(10, ' ');
    return Value::string(out);
}

// `text` without its blanks around.
std::string_view withoutBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `stored`, blanks around aside, is `wanted` (no blanks around); letters a to z
// compare in either case.
bool holdsCode(std::string_view stored, std::string_view wanted) {
    stored = withoutBlanks(stored);
    if (stored.size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (upperAscii(stored[i]) != upperAscii(wanted[i])) return false;
    return true;
}

// GRUPO(group) -> whether one of the employee's group fields holds it, blanks around and case
// aside. Compared in the record's bytes: no text is made for the argument or the fields.
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnGrupo(rt::Frame& f) {
    static const RememberedArea employeesArea("NMCTATRA");
    static const RememberedField groups[] = {
        RememberedField("GRUPO1"), RememberedField("GRUPO2"), RememberedField("GRUPO3"), RememberedField("GRUPO4"),
        RememberedField("GRUPO5"), RememberedField("GRUPO6"), RememberedField("GRUPO7"), RememberedField("GRUPO8"),
        RememberedField("GRUPO9"), RememberedField("GRUPO10")};
    const Table employees = employeesArea.get();
    if (!employees.isOpen()) return Value::logical(false);
    const std::string_view wanted = withoutBlanks(f.arg(1).str());
    if (wanted.empty()) return Value::logical(false);
    // A missing or non-text group field gives no bytes, which hold no code.
    for (const RememberedField& group : groups)
        if (holdsCode(group.textBytes(employees), wanted)) return Value::logical(true);
    return Value::logical(false);
}

// Every employee row meeting `condition`, the record position restored afterwards.
template <class Each>
void eachEmployee(const std::string& condition, Each&& each) {
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen()) return;
    AreaKeeper keep;
    employees.select();
    int64_t rec = employees.recNo();
    std::string test = condition.empty() ? std::string(".T.") : condition;
    for (employees.goTop(); !employees.eof(); employees.skip())
        if (rt::evalText(test).asLogical()) each(employees);
    employees.goTo(rec);
}

Value fnContar(rt::Frame& f) {
    int64_t n = 0;
    eachEmployee(f.arg(1).str(), [&](const Table&) { ++n; });
    return Value::integer(n);
}

Value fnSumar(rt::Frame& f) {
    std::string field = rt::upperName(f.arg(1).str());
    double sum = 0;
    eachEmployee(f.arg(2).isString() ? f.arg(2).str() : std::string(), [&](const Table& t) {
        Value v = t.get(field);
        if (v.isNumber()) sum += v.asDouble();
    });
    return Value::number(sum, 2);
}

// QUITA_COND_EMP(condition) -> the condition without its blanks and its status clause: a
// leading COND_EMP="x" with the connector after it, or a connector and COND_EMP="x" further on
// (the clause alone leaves nothing, which is ".T."). Names and connectors are found in any case.
Value fnQuitaCondEmp(rt::Frame& f) {
    std::string s;
    for (char c : f.arg(1).str())
        if (c != ' ') s += c;
    std::string upper = rt::upperName(s);
    auto at = [&](size_t pos, std::string_view word) { return upper.size() >= pos + word.size() && upper.compare(pos, word.size(), word) == 0; };
    constexpr size_t kClause = 12;   // COND_EMP="A"
    if (at(0, "COND_EMP=")) {
        if (at(kClause, ".AND.")) s.erase(0, kClause + 5);
        else if (at(kClause, ".OR.")) s.erase(0, kClause + 4);
        else if (upper.size() == kClause) s.clear();
    } else if (size_t pos = upper.find(".AND.COND_EMP="); pos != std::string::npos) {
        s.erase(pos, 5 + kClause);
    } else if (size_t pos = upper.find(".OR.COND_EMP="); pos != std::string::npos) {
        s.erase(pos, 4 + kClause);
    }
    return Value::string(s.empty() ? std::string(".T.") : s);
}

// CHECALIQUID01() -> whether the employee has a settlement row; OALIQ:dFechLiq takes its
// FEC_LIQ, or 31-12-9999 when there is none. LIQUIDAC is opened for the look when no area
// holds it.
Value fnChecaLiquid01(rt::Frame&) {
    Table employees = Table::byAlias("NMCTATRA");
    std::string employee = employees.isOpen() ? employees.get("CODTRA").str() : std::string();
    AreaKeeper keep;
    std::string index = pub::NMLIQUIX.text();
    TableForCall held("LIQUIDAC", pub::NMLIQUID.text(),
                      index.empty() ? std::vector<std::string>{} : std::vector<std::string>{index}, true);
    const Table& settlements = *held;
    int64_t settled = 0;
    if (settlements.isOpen() && !employee.empty()) {
        int64_t rec = settlements.recNo();
        bool indexed = settlements.currentOrder() > 0;
        if (indexed) settlements.seek(Value::string(employee), true);
        else settlements.goTop();
        for (; !settlements.eof() && settled == 0; settlements.skip()) {
            if (settlements.get("CODTRA").str() == employee) settled = settlements.date("FEC_LIQ");
            else if (indexed) break;
        }
        if (!held.openedHere()) settlements.goTo(rec);
    }
    Value bag = pub::OALIQ.get();
    if (bag.isObject()) sel::assign_dFechLiq(bag, {Value::date(settled > 0 ? settled : dayOf(9999, 12, 31))});
    return Value::logical(settled > 0);
}

const char* const kHundreds[] = {"CIENTO", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                 "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
const char* const kTeens[] = {"ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISEIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
const char* const kTwenties[] = {"VENTIUN", "VENTIDOS", "VENTITRES", "VENTICUATRO", "VENTICINCO",
                                 "VENTISEIS", "VENTISIETE", "VENTIOCHO", "VENTINUEVE"};
const char* const kTens[] = {"DIEZ", "VEINTE", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
const char* const kUnits[] = {"UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};

// The words of a group of three characters (digits, or blanks before the first digit).
void groupWords(const std::string& g, std::string& out) {
    auto add = [&](const char* w) { out += std::string(" ") + w; };
    size_t i = g.find_first_not_of(' ');
    if (i == std::string::npos) return;
    if (i == 0) {
        if (g[0] == '1' && g.substr(1) == "00") add("CIEN");
        else if (g[0] != '0') add(kHundreds[g[0] - '1']);
        i = 1;
    }
    std::string rest = g.substr(i);
    int tensUnits = std::stoi(rest);
    int tens = rest.size() == 2 ? rest[0] - '0' : 0, units = rest.back() - '0';
    if (tensUnits >= 11 && tensUnits <= 19) add(kTeens[tensUnits - 11]);
    else if (tensUnits >= 21 && tensUnits <= 29) add(kTwenties[tensUnits - 21]);
    else {
        if (tens > 0) add(kTens[tens - 1]);
        if (units > 0) {
            if (tens > 0) add("Y");
            add(kUnits[units - 1]);
        }
    }
}

// MONTOESC(amount) -> the absolute amount in words; amounts of a thousand million or more
// have no words here and are refused.
Value fnMontoEsc(rt::Frame& f) {
    double amount = std::fabs(f.arg(1).asDouble());
    while (amount >= 1e9) {
        Value v = rt::raiseNamed(rt::eg::Arg, 1068, "Monto demasiado grande para escribirlo en letras", "MONTOESC", {f.arg(1)});
        amount = std::fabs(v.asDouble());
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12.2f", amount);
    std::string text = buf, words;
    std::string millions = text.substr(0, 3), thousands = text.substr(3, 3), units = text.substr(6, 3);
    groupWords(millions, words);
    if (millions.find_first_not_of(' ') != std::string::npos) words += amount < 2000000 ? " MILLON" : " MILLONES";
    groupWords(thousands, words);
    if (thousands.find_first_not_of(' ') != std::string::npos && thousands != "000") words += " MIL";
    groupWords(units, words);
    return Value::string(words + " con " + text.substr(10, 2) + "/100");
}

// DISMON2(amount, template) -> the template with each "XXX" replaced by the next count.
Value fnDisMon2(rt::Frame& f) {
    static const double kDenominations[] = {1000, 500, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.25, 0.05};
    int64_t cents = std::llround(roundTo(f.arg(1).asDouble(), 2) * 100);
    std::string out = f.arg(2).str();
    size_t at = 0;
    for (size_t i = 0; i < std::size(kDenominations); ++i) {
        int64_t unit = std::llround(kDenominations[i] * 100);
        int64_t count = i + 1 == std::size(kDenominations) ? std::llround(static_cast<double>(cents) / unit) : cents / unit;
        cents -= count * unit;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%3lld", static_cast<long long>(count));
        std::string c = count == 0 ? std::string("   ") : std::string(buf);
        at = out.find("XXX", at);
        if (at == std::string::npos) break;
        out.replace(at, 3, c);
        at += 3;
    }
    return Value::string(out);
}

}  // namespace

void registerFormulaFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DIV", fnDiv}, {"ASIGNA", fnAsigna}, {"SUMCON", fnSumCon}, {"CUAL_COND", fnCualCond}, {"GRUPO", fnGrupo},
        {"CONTAR", fnContar}, {"SUMAR", fnSumar}, {"QUITA_COND_EMP", fnQuitaCondEmp},
        {"CHECALIQUID01", fnChecaLiquid01}, {"MONTOESC", fnMontoEsc}, {"DISMON2", fnDisMon2},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
