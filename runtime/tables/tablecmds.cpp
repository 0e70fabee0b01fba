// The functions behind the table commands scripts use: DBEVAL (COUNT, SUM, AVERAGE and
// REPLACE ... FOR compile to it), LOCATE and CONTINUE, LIST and DISPLAY, SORT, TOTAL,
// UPDATE and JOIN.
#include <algorithm>
#include <fstream>

#include "runtime/lib/paths.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/scope.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/tablepath.h"
#include "runtime/tables/transfer.h"

namespace rt::tables {

namespace {


// Ordering of field values for SORT and UPDATE: < 0, 0, > 0.
int compareValues(const Value& a, const Value& b) {
    if (a.isString() && b.isString()) return compareStrings(a.str(), b.str(), true);
    if (a.isNumber() && b.isNumber()) return a.asDouble() < b.asDouble() ? -1 : (a.asDouble() > b.asDouble() ? 1 : 0);
    if ((a.isDate() || a.isDateTime()) && (b.isDate() || b.isDateTime())) {
        int64_t x = a.isDate() ? a.julian() * 86400000 : a.millis(), y = b.isDate() ? b.julian() * 86400000 : b.millis();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isLogical() && b.isLogical()) return int(a.asLogical()) - int(b.asLogical());
    return int(a.type()) - int(b.type());
}

Value evalIn(WorkArea& wa, const Value& block) {
    return inArea(wa.number(), [&] { return runtime().evalBlock(block); });
}

// DBEVAL(bBlock, bFor, bWhile, nNext, nRecord, lRest)
Value fnDbEval(Frame& f) {
    requireArea("DBEVAL");   // before its arguments are read, as always
    if (f.arg(1).isBlock()) current::eval(f.arg(1), scopeFromArgs(f, 2));
    return Value();
}

// Moves forward from the current record to the first one meeting the LOCATE condition.
void searchForward(WorkArea& wa, int64_t limit) {
    wa.setFound(false);
    for (int64_t left = limit; !wa.eof() && left != 0; --left) {
        if (!holdsIn(wa, wa.locate.whileBlock)) break;
        if (holdsIn(wa, wa.locate.forBlock)) {
            wa.setFound(true);
            return;
        }
        wa.skip(1);
    }
    if (!wa.eof() && !wa.found()) wa.goTo(0);   // not found: end of file, as LOCATE leaves it
}

// __DBLOCATE(bFor, bWhile, nNext, nRecord, lRest)
Value fnDbLocate(Frame& f) {
    WorkArea& wa = requireArea("__DBLOCATE");
    Scope s = scopeFromArgs(f, 1);
    wa.locate.forBlock = s.forBlock.isBlock() ? s.forBlock : Value();
    wa.locate.whileBlock = s.whileBlock;
    if (s.record > 0) {
        wa.goTo(s.record);
        wa.setFound(!wa.eof() && holdsIn(wa, wa.locate.forBlock));
        return Value();
    }
    if (s.fromTop()) wa.goTop();
    searchForward(wa, s.next);
    return Value();
}

// __DBCONTINUE(): the next record meeting the last LOCATE's condition.
Value fnDbContinue(Frame&) {
    WorkArea& wa = requireArea("__DBCONTINUE");
    if (!wa.locate.forBlock.isBlock()) return Value();
    wa.skip(1);
    searchForward(wa, -1);
    return Value();
}

// __DBLIST(lOff, abList, lAll, bFor, bWhile, nNext, nRecord, lRest, lToPrint, cToFile):
// one line per row: the record number (unless lOff) and each block's value. Without a scope
// (DISPLAY) only the current record.
Value fnDbList(Frame& f) {
    WorkArea& wa = requireArea("__DBLIST");
    bool off = f.arg(1).asLogical();
    std::vector<Value> blocks;
    if (ArrayData* a = f.arg(2).arr()) blocks = a->items;
    Scope s = scopeFromArgs(f, 4);
    bool all = f.arg(3).asLogical();
    if (!all && !s.forBlock.isBlock() && s.fromTop()) s.next = 1, s.rest = true;
    std::ofstream toFile;
    if (f.arg(10).isString() && !f.arg(10).str().empty()) {
        std::string name = newFilePath(withDefaultExtension(f.arg(10).str(), ".txt"));
        toFile.open(paths::resolve(name), std::ios::binary | std::ios::trunc);
    }
    Settings& set = runtime().settings;
    bool savedPrinter = set.printer;
    if (f.arg(9).asLogical()) set.printer = true;
    struct RestorePrinter {
        Settings& s;
        bool v;
        ~RestorePrinter() { s.printer = v; }
    } restore{set, savedPrinter};
    forEachInScope(wa, s, [&] {
        std::vector<Value> values;
        if (!off) values.push_back(Value::integer(wa.recNo(), 7));
        for (const Value& b : blocks) values.push_back(runtime().evalBlock(b));
        if (toFile.is_open()) {
            std::string line;
            for (size_t i = 0; i < values.size(); ++i) line += (i ? " " : "") + valueText(values[i]);
            toFile << line << "\r\n";
        } else {
            runtime().call(runtime().symbols.intern("QOUT"), values);
        }
        return true;
    });
    return Value();
}

struct SortKey {
    int field;
    bool descending;
    bool noCase;
};

std::vector<SortKey> sortKeys(WorkArea& wa, const Value& keyList) {
    std::vector<SortKey> keys;
    if (ArrayData* a = keyList.deref().arr())
        for (const Value& item : a->items) {
            if (!item.isString()) continue;
            std::string t = upperName(item.str());
            SortKey k{0, false, false};
            size_t slash = t.find('/');
            std::string flags = slash == std::string::npos ? "" : t.substr(slash);
            std::string name = t.substr(0, slash);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            k.field = wa.fieldPos(name);
            k.descending = flags.find('D') != std::string::npos;
            k.noCase = flags.find('C') != std::string::npos;
            if (k.field) keys.push_back(k);
        }
    return keys;
}

// __DBSORT(cFile, aFields, bFor, bWhile, nNext, nRecord, lRest, cDriver): a new table with
// the rows of the scope ordered by the fields named ("NAME /D", "/C" without regard to case).
Value fnDbSort(Frame& f) {
    WorkArea& wa = requireArea("__DBSORT");
    if (!f.arg(1).isString()) return Value();
    std::vector<SortKey> keys = sortKeys(wa, f.arg(2));
    struct Row {
        RecNo rec;
        std::vector<Value> key;
    };
    std::vector<Row> rows;
    forEachInScope(wa, scopeFromArgs(f, 3), [&] {
        Row r{wa.recNo(), {}};
        for (const SortKey& k : keys) {
            Value v = wa.getField(k.field);
            if (k.noCase && v.isString()) v = Value::string(upperName(v.str()));
            r.key.push_back(v);
        }
        rows.push_back(std::move(r));
        return true;
    });
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            int c = compareValues(a.key[i], b.key[i]);
            if (c != 0) return keys[i].descending ? c > 0 : c < 0;
        }
        return false;
    });
    AsideArea out{createAside(f.arg(1).str(), structureOf(wa, {}))};
    if (!out.area()) return Value();
    WorkArea& to = *out.area();
    auto pairs = commonFields(wa, to, {});
    for (const Row& r : rows) {
        wa.goTo(r.rec);
        if (!to.append(false)) break;
        copyFields(wa, to, pairs);
    }
    to.commit();
    return Value();
}

// __DBTOTAL(cFile, bKey, aFields, bFor, bWhile, nNext, nRecord, lRest, cDriver): one row per
// run of equal keys, the first row of the run with the numeric fields named summed.
Value fnDbTotal(Frame& f) {
    WorkArea& wa = requireArea("__DBTOTAL");
    if (!f.arg(1).isString() || !f.arg(2).isBlock()) return Value();
    Value keyBlock = f.arg(2);
    std::vector<int> sums;
    for (const std::string& n : namesFromArg(f.arg(3)))
        if (int p = wa.fieldPos(n); p && valueType(wa.fields()[static_cast<size_t>(p - 1)].type) == 'N') sums.push_back(p);
    AsideArea out{createAside(f.arg(1).str(), structureOf(wa, {}))};
    if (!out.area()) return Value();
    WorkArea& to = *out.area();
    auto pairs = commonFields(wa, to, {});
    bool open = false;
    Value lastKey;
    std::vector<Value> totals(sums.size());
    auto close = [&] {
        if (!open) return;
        for (size_t i = 0; i < sums.size(); ++i) to.putField(to.fieldPos(wa.fields()[static_cast<size_t>(sums[i] - 1)].name), totals[i]);
        open = false;
    };
    forEachInScope(wa, scopeFromArgs(f, 4), [&] {
        Value key = runtime().evalBlock(keyBlock);
        if (!open || compareValues(key, lastKey) != 0) {
            close();
            if (!to.append(false)) return false;
            copyFields(wa, to, pairs);
            for (auto& t : totals) t = Value::integer(0);
            lastKey = key;
            open = true;
        }
        for (size_t i = 0; i < sums.size(); ++i) totals[i] = opAdd(totals[i], wa.getField(sums[i]));
        return true;
    });
    close();
    to.commit();
    return Value();
}

// __DBUPDATE(cAlias, bKey, lRandom, bAssign): for each row of the alias, the row of the
// current area with the same key gets bAssign (evaluated with the current area selected).
// Without lRandom both tables are in key order and walked together; with it each key is
// sought in the current area's order.
Value fnDbUpdate(Frame& f) {
    WorkArea& wa = requireArea("__DBUPDATE");
    int from = areaFromArg(f.arg(1));
    if (from < 1 || !areas().area(from) || !f.arg(2).isBlock() || !f.arg(4).isBlock()) return Value();
    WorkArea& src = *areas().area(from);
    Value keyBlock = f.arg(2), assign = f.arg(4);
    bool random = f.arg(3).asLogical();
    wa.goTop();
    src.goTop();
    while (!src.eof()) {
        Value key = evalIn(src, keyBlock);
        bool match = false;
        if (random) {
            IndexHooks* h = wa.indexHooks();
            if (h && h->ordered()) match = h->seek(wa, key, false, false);
        } else {
            while (!wa.eof() && compareValues(evalIn(wa, keyBlock), key) < 0) wa.skip(1);
            match = !wa.eof() && compareValues(evalIn(wa, keyBlock), key) == 0;
        }
        if (match) evalIn(wa, assign);
        src.skip(1);
    }
    return Value();
}

// __DBJOIN(cAlias, cFile, aFields, bFor): a new table with a row for every pair of rows of
// the current area and the alias that meets bFor, with the fields named (all of the current
// area's, then the alias's that are not already there, by default).
Value fnDbJoin(Frame& f) {
    WorkArea& wa = requireArea("__DBJOIN");
    int other = areaFromArg(f.arg(1));
    if (other < 1 || !areas().area(other) || !f.arg(2).isString()) return Value();
    WorkArea& detail = *areas().area(other);
    Value forBlock = f.arg(4);
    std::vector<std::string> names = namesFromArg(f.arg(3));
    std::vector<Value> rows;
    std::vector<std::string> taken;
    auto addFrom = [&](WorkArea& src, const std::string& name) {
        if (std::find(taken.begin(), taken.end(), name) != taken.end()) return;
        if (int p = src.fieldPos(name)) {
            const FieldDesc& fd = src.fields()[static_cast<size_t>(p - 1)];
            rows.push_back(Value::array({Value::string(fd.name), Value::string(std::string(1, fd.type)),
                                         Value::integer(fd.len), Value::integer(fd.dec)}));
            taken.push_back(name);
        }
    };
    if (names.empty()) {
        for (const FieldDesc& fd : wa.fields()) addFrom(wa, fd.name);
        for (const FieldDesc& fd : detail.fields()) addFrom(detail, fd.name);
    } else {
        for (const std::string& n : names) {
            if (wa.fieldPos(n)) addFrom(wa, n);
            else addFrom(detail, n);
        }
    }
    AsideArea out{createAside(f.arg(2).str(), Value::array(std::move(rows)))};
    if (!out.area()) return Value();
    WorkArea& to = *out.area();
    auto mine = commonFields(wa, to, {});
    auto theirs = commonFields(detail, to, {});
    std::erase_if(theirs, [&](const std::pair<int, int>& p) {
        return std::any_of(mine.begin(), mine.end(), [&](const std::pair<int, int>& m) { return m.second == p.second; });
    });
    wa.goTop();
    while (!wa.eof()) {
        detail.goTop();
        while (!detail.eof()) {
            if (holdsIn(wa, forBlock)) {
                if (!to.append(false)) return Value();
                copyFields(wa, to, mine);
                copyFields(detail, to, theirs);
            }
            detail.skip(1);
        }
        wa.skip(1);
    }
    to.commit();
    return Value();
}

}  // namespace

namespace current {

void eval(const Value& block) { eval(block, Scope{}); }

void eval(const Value& block, const Scope& scope) {
    WorkArea& wa = requireArea("DBEVAL");
    if (!block.isBlock()) return;
    forEachInScope(wa, scope, [&] {
        runtime().evalBlock(block);
        return true;
    });
}

}  // namespace current

void registerCommandFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DBEVAL", fnDbEval}, {"__DBLOCATE", fnDbLocate}, {"__DBCONTINUE", fnDbContinue}, {"__DBLIST", fnDbList},
        {"__DBSORT", fnDbSort}, {"__DBTOTAL", fnDbTotal}, {"__DBUPDATE", fnDbUpdate}, {"__DBJOIN", fnDbJoin},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
