// TPublic: a bag of named values. Names are kept trimmed and upper case in aVars as pairs
// {NAME, value}; nPos and cName cache the last name looked up so repeated reads of one name
// skip the search. Unknown messages read and assign names (an assignment adds the name when
// the bag is automatic).
#include "runtime/classes.h"
#include "runtime/deepclone.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tpublic.h"

namespace rt {

namespace {

// The bag's slots, found by name so that subclasses with another layout work too.
struct Bag {
    Value self;
    Value* automatic = nullptr;
    Value* vars = nullptr;
    Value* pos = nullptr;
    Value* cachedName = nullptr;

    ArrayData& pairs() {
        if (!vars->isArray()) *vars = Value::array();
        return *vars->arr();
    }
    size_t count() { return pairs().size(); }

    // 1-based position of a NAME (trimmed, upper case), 0 when absent.
    int64_t find(const std::string& name) {
        ArrayData& a = pairs();
        for (size_t i = 0; i < a.size(); ++i) {
            ArrayData* pair = a.items[i].arr();
            if (pair && pair->size() >= 1 && pair->items[0].str() == name) return static_cast<int64_t>(i) + 1;
        }
        return 0;
    }
    // The cached position when it is still inside aVars, else 0.
    int64_t cachedPos() {
        int64_t p = pos->asInt64();
        return (p >= 1 && static_cast<size_t>(p) <= count()) ? p : 0;
    }
    Value* valueAt(int64_t p) {
        ArrayData* pair = pairs().items[static_cast<size_t>(p - 1)].arr();
        if (!pair) return nullptr;
        if (pair->size() < 2) pair->items.resize(2);
        return &pair->items[1];
    }
    void remember(int64_t p, Value name) {
        *pos = Value::integer(p);
        *cachedName = std::move(name);
    }
    void forget() { remember(0, Value::string(std::string_view())); }
    int64_t append(const std::string& name, Value v) {
        pairs().items.push_back(Value::array({Value::string(name), std::move(v)}));
        return static_cast<int64_t>(count());
    }
};

bool bagOf(const Value& self, Bag& b) {
    ObjectData* o = self.deref().obj();
    if (!o) return false;
    int ia = o->cls->dataIndex("lAutomatic"), iv = o->cls->dataIndex("aVars");
    int ip = o->cls->dataIndex("nPos"), in = o->cls->dataIndex("cName");
    int n = static_cast<int>(o->slots.size());
    if (ia < 0 || iv < 0 || ip < 0 || in < 0 || ia >= n || iv >= n || ip >= n || in >= n) return false;
    b.self = self.deref();
    b.automatic = &o->slots[static_cast<size_t>(ia)];
    b.vars = &o->slots[static_cast<size_t>(iv)];
    b.pos = &o->slots[static_cast<size_t>(ip)];
    b.cachedName = &o->slots[static_cast<size_t>(in)];
    return true;
}

// Get and Set reuse the cache only for exactly the name looked up last.
int64_t lookupExact(Bag& b, const Value& name) {
    if (name.isString() && b.cachedName->isString() && name.str() == b.cachedName->str())
        if (int64_t p = b.cachedPos()) return p;
    int64_t p = b.find(upperName(name.str()));
    if (p) b.remember(p, name);
    return p;
}

// A read of an unknown name: error 1004, and the cache points nowhere.
Value unknownName(Bag& b, const std::string& name) {
    b.forget();
    return raiseMessageNotFound(b.self, name);
}

Value assignName(Bag& b, const std::string& name, const Value& v, std::span<const Value> args) {
    int64_t p = 0;
    if (name == upperName(b.cachedName->str())) p = b.cachedPos();
    if (!p) {
        p = b.find(name);
        if (p) b.remember(p, Value::string(name));
    }
    if (!p) {
        if (!b.automatic->asLogical()) {
            b.forget();
            return raiseMessageNotFound(b.self, "_" + name, args);
        }
        b.remember(b.append(name, Value()), Value::string(name));
        p = b.cachedPos();
    }
    if (Value* slot = b.valueAt(p)) *slot = v;
    return v;
}

// --- methods ---

Value tpNew(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    *b.vars = Value::array();
    *b.automatic = f.arg(1).isLogical() ? f.arg(1) : Value::logical(true);
    b.forget();
    return b.self;
}

Value tpRelease(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    *b.vars = Value::array();
    b.forget();
    return b.self;
}

Value tpAdd(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    const Value& name = f.arg(1);
    if (!name.isString()) return b.self;
    std::string key = upperName(name.str());
    int64_t p = b.find(key);
    if (p) *b.valueAt(p) = f.arg(2);
    else p = b.append(key, f.arg(2));
    b.remember(p, name);
    return b.self;
}

Value tpDel(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    const Value& name = f.arg(1);
    if (!name.isString()) return b.self;
    if (int64_t p = b.find(upperName(name.str()))) {
        auto& items = b.pairs().items;
        items.erase(items.begin() + (p - 1));
        b.forget();
    }
    return b.self;
}

Value tpGet(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    const Value& name = f.arg(1);
    int64_t p = name.isString() ? lookupExact(b, name) : 0;
    if (!p) return unknownName(b, upperName(name.str()));
    Value* v = b.valueAt(p);
    return v ? *v : Value();
}

// Set of an unknown name behaves as an assignment message: added when the bag is automatic.
Value tpSet(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    const Value& name = f.arg(1);
    if (!name.isString()) return b.self;
    if (int64_t p = lookupExact(b, name)) {
        if (Value* v = b.valueAt(p)) *v = f.arg(2);
    } else {
        Value v = f.arg(2);
        assignName(b, upperName(name.str()), v, std::span<const Value>(&v, 1));
    }
    return b.self;
}

Value tpGetPos(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value::integer(0);
    const Value& name = f.arg(1);
    int64_t p = name.isString() ? b.find(upperName(name.str())) : 0;
    if (p) b.remember(p, name);
    else b.forget();
    return Value::integer(p);
}

Value tpIsDef(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value::logical(false);
    const Value& name = f.arg(1);
    int64_t p = name.isString() ? b.find(upperName(name.str())) : 0;
    if (p) b.remember(p, name);
    return Value::logical(p != 0);
}

// Clone and Save hand out a copy: pairs included, so later changes do not reach it.
Value tpCopyVars(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    b.pairs();
    return deepCloneArray(*b.vars);
}

Value tpCount(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value::integer(0);
    return Value::integer(static_cast<int64_t>(b.count()));
}

// The cache is reset too: its position may not hold the same name in the restored pairs.
Value tpRestore(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    const Value& saved = f.arg(1);
    if (!saved.isArray()) return b.self;
    Value copy = deepCloneArray(saved);
    for (Value& item : copy.arr()->items)
        if (ArrayData* pair = item.arr(); pair && pair->size() >= 1)
            pair->items[0] = Value::string(upperName(pair->items[0].str()));
    *b.vars = std::move(copy);
    b.forget();
    return b.self;
}

// Unknown messages: "_NAME" assigns a name, "NAME" reads one (never creating it).
Value tpOnError(Frame& f) {
    Bag b;
    if (!bagOf(f.self(), b)) return Value();
    std::string msg = upperName(f.message);
    if (!msg.empty() && msg[0] == '_')
        return assignName(b, msg.substr(1), f.arg(1),
                          std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
    int64_t p = 0;
    if (msg == upperName(b.cachedName->str())) p = b.cachedPos();
    if (!p) {
        p = b.find(msg);
        if (!p) return unknownName(b, msg);
        b.remember(p, Value::string(msg));
    }
    Value* v = b.valueAt(p);
    return v ? *v : Value();
}

struct MethodEntry {
    const char* name;
    NativeFn fn;
};

constexpr MethodEntry kMethods[] = {
    {"New", tpNew},       {"End", tpRelease},     {"Add", tpAdd},         {"Del", tpDel},
    {"Get", tpGet},       {"Set", tpSet},         {"GetPos", tpGetPos},   {"Release", tpRelease},
    {"IsDef", tpIsDef},   {"Clone", tpCopyVars},  {"nCount", tpCount},    {"Save", tpCopyVars},
    {"Restore", tpRestore},
};

}  // namespace

void registerTPublic() {
    ClassBuilder b("TPublic");
    b.data("lAutomatic", "Logical", Value::logical(true))
        .data("aVars", "Array", Value::array())
        .data("nPos", "Numeric", Value::integer(0))
        .data("cName", "Character", Value::string(std::string_view()));
    SymbolTable& symbols = runtime().symbols;
    for (const MethodEntry& m : kMethods) {
        symbols.defineLibrary("TPUBLIC_" + upperName(m.name), m.fn);
        b.method(m.name, m.fn);
    }
    b.onError(tpOnError);
    b.build();
}

Value newPublic() { return send(newObject(runtime().classes.find("TPublic")), "NEW"); }

}  // namespace rt
