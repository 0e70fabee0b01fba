// The work-area tools callable by name: the aliases in use, a free alias, the order names,
// a copy of the current record, and an object's data names.
#include <algorithm>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/tables/workarea.h"
#include "source/data/datatools.h"
#include "source/data/tdatabase.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data {

void registerOrderTagInfo();   // ordertaginfo.cpp

namespace {

namespace tb = rt::tables;

using rt::lib::text;

// AGETWORKAREAS(): the aliases of the areas in use, 1..255.
Value fnGetWorkAreas(Frame&) {
    Value out = Value::array();
    for (int n = 1; n <= tb::AreaRegistry::kMaxAreas; ++n)
        if (tb::WorkArea* wa = tb::areas().area(n)) out.arr()->items.push_back(text(wa->alias()));
    return out;
}

// CGETNEWALIAS(cBase)
Value fnGetNewAlias(Frame& f) { return text(newAlias(f.arg(1).str())); }

// GETORDNAMES(): the current area's order names, first letter capitalised.
Value fnGetOrdNames(Frame&) {
    Value out = Value::array();
    const int64_t count = db::orderCount();
    for (int64_t n = 1; n <= count; ++n) {
        std::string name = db::orderName(static_cast<int>(n));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        out.arr()->items.push_back(text(name));
    }
    return out;
}

// DUPRECORD(): appends a copy of the current record, written under the new record's lock.
Value fnDupRecord(Frame&) {
    tb::WorkArea* wa = tb::areas().current();
    if (!wa || wa->eof()) return Value::logical(false);
    const int count = wa->fieldCount();
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) values.push_back(db::fieldGet(i));
    db::append(false);
    if (rt::runtime().netErr) {
        // Absent: the window library's message box; absent where the data layer runs alone (native tests).
        callIfDefined("MSGSTOP", {text("Record in use"), text("Please, try again")});
        return Value::logical(false);
    }
    for (int i = 1; i <= count; ++i)
        db::fieldPut(i, values[static_cast<size_t>(i - 1)]);
    db::commit();
    db::unlockRecord(wa->recNo());
    return Value::logical(true);
}

// AODATA(oObject): the object's data names (messages with an "_" assignment), sorted exactly.
Value fnObjectData(Frame& f) {
    Value out = Value::array();
    for (const std::string& n : objectDataNames(f.arg(1))) out.arr()->items.push_back(text(n));
    return out;
}

}  // namespace

std::vector<std::string> objectDataNames(const Value& object) {
    std::vector<std::string> names;
    rt::ObjectData* o = object.deref().obj();
    if (!o) return names;
    for (const std::string& msg : o->cls->methodOrder) {
        if (msg.empty() || msg[0] == '_' || !o->cls->methods.count("_" + msg)) continue;
        std::string name = msg;
        for (const rt::DataDecl& d : o->cls->data)
            if (rt::upperName(d.name) == msg) name = d.name;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void registerWorkAreaTools() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"AGETWORKAREAS", fnGetWorkAreas}, {"CGETNEWALIAS", fnGetNewAlias}, {"GETORDNAMES", fnGetOrdNames},
        {"DUPRECORD", fnDupRecord},        {"AODATA", fnObjectData},
    };
    rt::defineLibrary(kFunctions);
    registerOrderTagInfo();
}

std::string newAlias(std::string_view baseName) {
    const std::string base = rt::upperName(baseName);
    if (!tb::areas().aliasArea(base)) return base;
    for (int i = 2; i <= 999; ++i) {
        std::string n = std::to_string(i);
        std::string candidate = base + std::string(3 - std::min<size_t>(3, n.size()), '0') + n;
        if (!tb::areas().aliasArea(candidate)) return candidate;
    }
    return std::string();
}

}  // namespace data
