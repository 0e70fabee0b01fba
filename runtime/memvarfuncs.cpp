// Memory-variable functions callable by name: __MVPUBLIC, __MVPRIVATE, __MVGET, __MVSAVE, ...
//
// Each runs in a frame of its own; those that may create or release privates do it for
// their caller (CallerPrivates), so a private made by __MVPRIVATE lives until the caller
// returns.
#include "runtime/error.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/memfile.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

Memvars& memvars() { return runtime().memvars; }

// Calls fn for every name in the arguments: each a name or an array of names.
template <class Fn>
void forEachName(const Value& v, Fn&& fn) {
    const Value& d = v.deref();
    if (d.isString()) {
        fn(d.str());
    } else if (ArrayData* a = d.arr()) {
        for (size_t i = 0; i < a->size(); ++i) forEachName(a->items[i], fn);
    }
}

template <class Fn>
void forEachNameArg(Frame& f, Fn&& fn) {
    for (int i = 1; i <= f.count(); ++i) forEachName(f.arg(i), fn);
}

Value mvPublic(Frame& f) {
    forEachNameArg(f, [](const std::string& n) { memvars().declarePublic(n); });
    return Value();
}

Value mvPrivate(Frame& f) {
    CallerPrivates forCaller;
    forEachNameArg(f, [](const std::string& n) { memvars().declarePrivate(n); });
    return Value();
}

Value mvGet(Frame& f) {
    const std::string& name = f.arg(1).str();
    bool found = false;
    Value v = memvars().get(name, &found);
    if (found) return v;
    ErrorInfo e;
    e.genCode = eg::NoVar;
    e.subCode = 1003;
    e.description = "Variable does not exist";
    e.operation = upperName(name);
    e.canSubstitute = true;
    return raiseSubst(e);
}

Value mvPut(Frame& f) {
    CallerPrivates forCaller;
    Value v = f.arg(2);
    memvars().assign(f.arg(1).str(), v);
    return v;
}

Value mvExist(Frame& f) { return Value::logical(memvars().exists(f.arg(1).str())); }

// 0: no such variable, 1: public, 2: private.
Value mvScope(Frame& f) {
    switch (memvars().scope(f.arg(1).str())) {
        case MemvarScope::Public: return Value::integer(1);
        case MemvarScope::Private: return Value::integer(2);
        case MemvarScope::None: break;
    }
    return Value::integer(0);
}

// __MVRELEASE(cMask, lLike = .T.): the caller's privates matching (or not matching) the mask.
Value mvRelease(Frame& f) {
    CallerPrivates forCaller;
    std::string mask = lib::textOr(f, 1, "*");
    memvars().releaseMatching(mask, lib::boolOr(f, 2, true));
    return Value();
}

Value mvXRelease(Frame& f) {
    forEachNameArg(f, [](const std::string& n) { memvars().release(n); });
    return Value();
}

Value mvClear(Frame&) {
    memvars().clearAll();
    return Value();
}

// __MVSAVE(cFile, cMask = all, lLike = .T.): .T. when the file was written.
Value mvSave(Frame& f) {
    if (!f.arg(1).isString()) return Value::logical(false);
    std::string mask = lib::textOr(f, 2);
    return Value::logical(saveMemFile(f.arg(1).str(), mask, lib::boolOr(f, 3, true)));
}

// __MVRESTORE(cFile, lAdditive): .T. when the file was read; new names become privates of
// the caller.
Value mvRestore(Frame& f) {
    if (!f.arg(1).isString()) return Value::logical(false);
    CallerPrivates forCaller;
    return Value::logical(restoreMemFile(f.arg(1).str(), lib::boolOr(f, 2, true)) == MemFileStatus::Ok);
}

}  // namespace

void registerMemvarFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"__MVPUBLIC", mvPublic}, {"__MVPRIVATE", mvPrivate}, {"__MVGET", mvGet}, {"__MVPUT", mvPut},
        {"__MVEXIST", mvExist}, {"__MVSCOPE", mvScope}, {"__MVRELEASE", mvRelease}, {"__MVXRELEASE", mvXRelease},
        {"__MVCLEAR", mvClear}, {"__MVSAVE", mvSave}, {"__MVRESTORE", mvRestore},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
