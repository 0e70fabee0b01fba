// The payroll's public variables and function arguments.
#include "app/payroll/payvars.h"

#include <cstdlib>

#include "app/payroll/calendar.h"
#include "app/payroll/periods.h"
#include "runtime/lib/datetext.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"

namespace app::payroll {

rt::Value var(std::string_view name) {
    bool found = false;
    rt::Value v = rt::runtime().memvars.get(name, &found);
    return found ? v.deref() : rt::Value();
}

std::string textVar(std::string_view name) {
    rt::Value v = var(name);
    return v.isString() ? v.str() : std::string();
}

double numberVar(std::string_view name) { return var(name).asDouble(); }

bool logicalVar(std::string_view name) { return var(name).asLogical(); }

int64_t dateVar(std::string_view name) { return dateOf(var(name)); }

namespace {

// The variable's value := v, as an assignment stores it (a reference by the value it names).
void store(rt::Cell& c, rt::Value v) {
    if (v.isByRef()) v = rt::Value(v.deref());
    c.value = std::move(v);
}

const rt::Value& nilValue() {
    static const rt::Value nil;
    return nil;
}

}  // namespace

void setPublic(std::string_view name, rt::Value v) {
    rt::Memvars& m = rt::runtime().memvars;
    rt::Cell* c = m.find(name);
    if (!c) {
        m.declarePublic(name);
        c = m.find(name);
    }
    if (c)
        store(*c, std::move(v));
    else
        m.assign(name, std::move(v));
}

PublicVar::PublicVar(std::string_view name) : slot_(&rt::runtime().memvars.slot(name)) {}

const std::string& PublicVar::name() const { return slot_->name; }

const rt::Value& PublicVar::get() const {
    rt::Cell* c = slot_->cell.get();
    return c ? c->value.deref() : nilValue();
}

void PublicVar::set(rt::Value v) const {
    if (slot_->cell) {
        store(*slot_->cell, std::move(v));
        return;
    }
    setPublic(slot_->name, std::move(v));
}

void PublicVar::append(std::string_view a, std::string_view b) const {
    rt::Cell* c = slot_->cell.get();
    if (c && c->value.isString() && !c->value.isMemo()) {
        c->value.mutableStr().append(a).append(b);
        return;
    }
    const rt::Value& v = get();
    std::string text = v.isString() ? v.str() : std::string();
    text.append(a).append(b);
    set(rt::Value::string(std::move(text)));
}

void setCallerVar(std::string_view name, rt::Value v) {
    rt::CallerPrivates forCaller;
    rt::runtime().memvars.assign(name, std::move(v));
}

int64_t dateOf(const rt::Value& value) {
    const rt::Value& v = value.deref();
    if (v.isDate()) return v.julian();
    if (v.isDateTime()) {
        int64_t day = 0, ms = 0;
        rt::lib::splitDateTime(v.millis(), day, ms);
        return day;
    }
    if (v.isString()) return payDateFromText(v.str());
    return 0;
}

int64_t wholeNumberOf(const rt::Value& value) {
    const rt::Value& v = value.deref();
    if (v.isNumber()) return v.asInt64();
    if (v.isString()) return std::atoll(v.str().c_str());
    return 0;
}

std::string trimmed(std::string_view text) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return std::string(a == std::string_view::npos ? std::string_view() : text.substr(a, b - a + 1));
}

std::string upperTrimmed(std::string_view text) {
    std::string t = trimmed(text);
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

char payType() { return payTypeLetter(textVar("G_TIPONOM")); }

int64_t payDate() {
    static const PublicVar date("G_FECHA");
    const rt::Value& v = date.get();
    if (!v.isString()) return dateOf(v);
    // Every concept reads it: the text read last is remembered with its date (and the
    // epoch a two-digit year would be read with).
    static std::string lastText;
    static int64_t lastDate = 0;
    static int lastEpoch = 0;
    const int epoch = rt::runtime().settings.epoch;
    if (v.str() != lastText || lastText.empty() || epoch != lastEpoch) {
        lastDate = payDateFromText(v.str());
        lastText = v.str();
        lastEpoch = epoch;
    }
    return lastDate;
}

bool callIfBound(std::string_view name, std::initializer_list<rt::Value> args) {
    rt::Symbol* s = rt::runtime().symbols.find(name);
    if (!s || !s->defined()) return false;
    rt::runtime().call(name, args);
    return true;
}

}  // namespace app::payroll
