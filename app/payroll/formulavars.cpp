// The formula helpers that keep variables and loop: MOVER, ESCOBA and CICLO.
//
// MOVER creates variables by the name a formula gives: the name must be an identifier of at
// most 10 characters (the width of its entry in LISTA_VAR), so neither the variable table nor
// ESCOBA's release ever sees anything else. The expressions are stored texts compiled once by
// the run-time's cache; a value that is not text is taken as it stands.
#include <string>
#include <string_view>

#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/utilities.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr size_t kListedNameWidth = 10;
// CICLO's bound: a condition still true after this many rounds never turns false by itself,
// and a loop inside a posting would hold the company for good.
constexpr int64_t kMaxRounds = 1000000;

bool isIdentifier(std::string_view s) {
    if (s.empty() || s.size() > kListedNameWidth) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(s[0])) return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// The variable name of a MOVER call in upper case; empty when none valid was given.
std::string variableName(const Value& arg) {
    std::string name = arg.isString() ? rt::lib::trimmed(arg.str()) : std::string();
    if (!isIdentifier(name)) {
        Value v = rt::raiseNamed(rt::eg::Arg, 1069, rt::uiText<u8"Nombre de variable inválido">, "MOVER", {arg});
        name = v.isString() ? rt::lib::trimmed(v.str()) : std::string();
        if (!isIdentifier(name)) return {};
    }
    return rt::upperName(name);
}

// A stored text evaluated (compiled once per text); a block run; any other value as it is.
Value valueOf(const Value& v) {
    if (v.isString()) return rt::evalText(v.str());
    if (v.isBlock()) return rt::runtime().evalBlock(v);
    return v;
}

// MOVER(name, expression) -> "": the variable takes the expression's value; a new one is
// made public (0 first) and listed in LISTA_VAR for ESCOBA.
Value fnMover(rt::Frame& f) {
    std::string name = variableName(f.arg(1));
    if (name.empty()) return Value::string("");
    if (var(name).isNil()) {
        setPublic(name, Value::integer(0));
        pub::LISTA_VAR.set(Value::string(pub::LISTA_VAR.text() + padRight(name, kListedNameWidth)));
    }
    setPublic(name, valueOf(f.arg(2)));
    return Value::string("");
}

// ESCOBA() -> 0: the variables listed in LISTA_VAR released and the list emptied.
Value fnEscoba(rt::Frame&) {
    std::string list = pub::LISTA_VAR.text();
    for (size_t at = 0; at < list.size(); at += kListedNameWidth) {
        std::string name = rt::lib::trimmed(std::string_view(list).substr(at, kListedNameWidth));
        if (isIdentifier(name)) rt::runtime().memvars.release(name);
    }
    pub::LISTA_VAR.set(Value::string(""));
    return Value::integer(0);
}

// CICLO(action, condition): the action evaluated while the condition holds.
Value fnCiclo(rt::Frame& f) {
    Value action = f.arg(1), condition = f.arg(2);
    for (int64_t rounds = 0;; ++rounds) {
        Value holds = valueOf(condition);
        if (!holds.isLogical() || !holds.asLogical()) break;
        if (rounds == kMaxRounds) {
            rt::raiseNamed(rt::eg::Limit, 1070, rt::uiText<u8"CICLO no termina: la condición sigue siendo cierta">, "CICLO",
                           {condition});
            break;
        }
        valueOf(action);
    }
    return Value();
}

}  // namespace

void registerFormulaVarFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MOVER", fnMover}, {"ESCOBA", fnEscoba}, {"CICLO", fnCiclo}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
