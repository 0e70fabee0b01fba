// Look-ups in the company's user tables NMV<name>.TBL: TABLA (brackets), TABLA1 (exact),
// TABLA2 (exact on one key or on pairs of value and field, with a filter text) and ESTABLA.
// The values sought are compared by the engine as values; nothing is built into filter text
// from them, so what the data holds cannot change a filter. A missing table gives 0 (false),
// and during a posting it is reported once.
#include <string>
#include <vector>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/usertable.h"
#include "app/shell/dialogs.h"
#include "app/shell/tableaccess.h"
#include "app/shell/usertablenames.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/files.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

UserTable::UserTable(const std::string& nameArg) : name_(rt::upperName(nameArg)), alias_("Q" + name_) {
    // While a posting runs the table stays open, held, for the posting's later look-ups (the
    // posting closes it).
    PostingRun& run = postingRun();
    if (run.active && run.userTables.count(alias_)) {
        if (Table held = Table::byAlias(alias_); held.isOpen()) {
            t_ = held;
            t_.select();   // current, as a fresh open would leave it
            return;
        }
    }
    std::string file = userTableFile(name_);
    if (!name_.empty() && rt::lib::fileExists(file) &&
        !Table::byAlias(alias_).isOpen() && openTable(alias_, file, "S", {})) {
        t_ = Table::byAlias(alias_);
        if (run.active) {
            run.userTables.insert(alias_);
            t_.lockFile();
        }
    } else if (run.active && run.missingReported.insert(name_).second) {
        msgAlert("La tabla " + name_ + " (" + file + rt::uiText<u8") no existe o no se puede abrir.\nSus búsquedas dan 0.">, kAttention);
    }
}

UserTable::~UserTable() {
    if (t_.isOpen() && !postingRun().userTables.count(alias_)) closeOpenedTable(alias_);
}

std::string UserTable::keyField(const rt::Value& named) const {
    std::string f = named.isString() ? rt::upperName(named.str()) : std::string();
    if (f.empty()) {
        Table current = Table::current();
        return current.isOpen() ? current.fieldName(1) : std::string();
    }
    requireField(f);
    return f;
}

void UserTable::requireField(const std::string& f) const {
    if (!t_.hasField(f))
        rt::raiseNamed(rt::eg::NoVar, 1003, "El campo no existe en la tabla", userTableBase(name_), {rt::Value::string(f)});
}

namespace {

using rt::Value;

int compareValues(const Value& field, const Value& sought, bool prefix);

}  // namespace

bool UserTable::findBracket(const std::string& key, const rt::Value& sought) const {
    int64_t previous = 0, chosen = 0;
    const int keyAt = t_.fieldIndex(key);   // found once for the whole walk
    for (t_.goTop(); !t_.eof(); t_.skip()) {
        int c = compareValues(t_.getAt(keyAt), sought, false);
        if (c >= 0) {
            chosen = c == 0 ? t_.recNo() : previous;
            break;
        }
        previous = t_.recNo();
    }
    if (t_.eof()) chosen = previous;
    if (chosen > 0) t_.goTo(chosen);
    return chosen > 0;
}

namespace {

// -1, 0 or 1 as a field value compares with a value sought (texts: the field's first
// characters, as "=" compares texts).
int compareValues(const Value& field, const Value& sought, bool prefix) {
    if (field.isNumber() || sought.isNumber()) {
        double a = field.asDouble(), b = sought.isString() ? rt::lib::numberFromText(sought.str()).asDouble() : sought.asDouble();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (field.isDate()) {
        int64_t a = field.julian(), b = sought.isString() ? dateOf(sought) : sought.julian();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    std::string a = field.str(), b = sought.str();
    if (prefix && a.size() > b.size()) a.resize(b.size());
    return a < b ? -1 : a > b ? 1 : 0;
}

// The field's value as the caller sees it: 0 when no row answers.
Value answer(const UserTable& u, const std::string& field, bool found) {
    if (!found) return Value::integer(0);
    u.requireField(field);
    return u.table().get(field);
}

Value fnTabla(rt::Frame& f) {
    UserTable u(f.arg(1).str());
    if (!u.isOpen()) return Value::integer(0);
    std::string key = u.keyField(f.arg(4)), field = rt::upperName(f.arg(3).str());
    return answer(u, field, u.findBracket(key, f.arg(2)));
}

bool findEqual(const UserTable& u, const std::string& key, const Value& sought, const std::string& filter) {
    const Table& t = u.table();
    Value block = filter.empty() ? Value() : rt::compileBlock(filter);
    for (t.goTop(); !t.eof(); t.skip()) {
        if (compareValues(t.get(key), sought, true) != 0) continue;
        if (block.isNil() || rt::runtime().evalBlock(block).asLogical()) return true;
    }
    return false;
}

Value fnTabla1(rt::Frame& f) {
    UserTable u(f.arg(1).str());
    if (!u.isOpen()) return Value::integer(0);
    std::string key = u.keyField(f.arg(4));
    return answer(u, rt::upperName(f.arg(3).str()), findEqual(u, key, f.arg(2), ""));
}

// The vacation days HV8 reads from a novelty row, counted in months of 30 days: a novelty that
// runs to the end of a period ending on its month's last day gives that month's days beyond
// 30 back (January, March, ...: -1) or adds February's missing ones (+1 in a year divisible by
// 4, else +2).
Value withVacationDays(const UserTable& u, const Value& result) {
    Table concepts = Table::byAlias("NMCONCEP");
    if (!result.isNumber() || u.alias() != "QNOVED" || !concepts.isOpen() || rt::upperName(concepts.text("CODCON")) != "HV8")
        return result;
    const Table& novelty = u.table();
    int64_t periodEnd = dateVar("DFECFINPER");
    if (periodEnd == 0 || novelty.date("HASTA") < periodEnd || lastOfMonth(periodEnd) != periodEnd) return result;
    int month = static_cast<int>(wholeNumberOf(novelty.get("MES")));
    int adjust = 0;
    if (month == 2) adjust = divisibleLeap(static_cast<int>(wholeNumberOf(novelty.get("ANIO")))) ? 1 : 2;
    else if (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12) adjust = -1;
    return Value::number(result.asDouble() + adjust, result.decimals());
}

// TABLA2(table, key | {{value, field}, ...}, field [, keyfield [, filter]])
Value fnTabla2(rt::Frame& f) {
    UserTable u(f.arg(1).str());
    if (!u.isOpen()) return Value::integer(0);
    u.table().select();
    std::string filter = f.arg(5).isString() ? rt::upperName(f.arg(5).str()) : std::string();
    std::string field = rt::upperName(f.arg(3).str());
    if (const rt::ArrayData* pairs = f.arg(2).arr()) {
        std::vector<std::pair<Value, std::string>> tests;
        for (const Value& p : pairs->items) {
            const rt::ArrayData* pair = p.arr();
            if (!pair || pair->items.size() < 2) continue;
            std::string name = rt::upperName(pair->items[1].str());
            u.requireField(name);
            tests.emplace_back(pair->items[0], name);
        }
        const Table& t = u.table();
        Value block = filter.empty() ? Value() : rt::compileBlock(filter);
        for (t.goTop(); !t.eof(); t.skip()) {
            bool all = true;
            for (const auto& [value, name] : tests) {
                Value have = t.get(name);
                Value want = have.isString() && value.isString() ? Value::string(rt::upperName(value.str())) : value;
                if (have.isString()) have = Value::string(rt::upperName(have.str()));
                if (compareValues(have, want, false) != 0) {
                    all = false;
                    break;
                }
            }
            if (all && (block.isNil() || rt::runtime().evalBlock(block).asLogical())) return withVacationDays(u, answer(u, field, true));
        }
        return Value::integer(0);
    }
    bool found = findEqual(u, u.keyField(f.arg(4)), f.arg(2), filter);
    Value result = answer(u, field, found);
    return found ? withVacationDays(u, result) : result;
}

Value fnEsTabla(rt::Frame& f) {
    UserTable u(f.arg(1).str());
    if (!u.isOpen()) return Value::logical(false);
    return Value::logical(findEqual(u, u.keyField(f.arg(3)), f.arg(2), ""));
}

}  // namespace

void registerUserTableFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TABLA", fnTabla}, {"TABLA1", fnTabla1}, {"TABLA2", fnTabla2}, {"ESTABLA", fnEsTabla},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
