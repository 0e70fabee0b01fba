// The root class TObject, the class ERROR and the class engine's functions callable by name.
#include "runtime/lib/argcheck.h"
#include "runtime/classes.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// By-reference values are followed first. A value that is not an object gives nullptr, which
// callers have to test.
const ClassDef* objectClass(const Value& v) {
    ObjectData* o = v.deref().obj();
    return o ? o->cls : nullptr;
}

using lib::argsFrom;

// --- TObject's methods ---

Value objClassName(Frame& f) { return Value::string(className(f.self())); }

Value objClassH(Frame& f) {
    // Registered handles start at 1, so 0 can stand for no class.
    const ClassDef* c = objectClass(f.self());
    return Value::integer(c ? c->handle : 0);
}

// IsKindOf(cName | oObject): the receiver's class or an ancestor has that name.
Value objIsKindOf(Frame& f) {
    const Value& what = f.arg(1);
    if (what.isString()) return Value::logical(isKindOf(f.self(), what.str()));
    // An object argument is compared by its class's name, through the same walk over the ancestors
    // as a string. An argument of another type answers .F.
    if (const ClassDef* c = objectClass(what)) return Value::logical(isKindOf(f.self(), c->upper));
    return Value::logical(false);
}

Value objClone(Frame& f) { return cloneObject(f.self()); }

// The class function returns whatever New returns, so handing back Self lets a class without its
// own New still yield its instance when called with arguments, which are ignored here.
Value objNew(Frame& f) { return f.self(); }

// --- functions callable by name ---

// __OBJGETMSGLIST(o, lDataOnly): .T. data names, .F. method names, nil every message.
Value fnObjGetMsgList(Frame& f) {
    Value list = Value::array();
    const ClassDef* c = objectClass(f.arg(1));
    if (!c) return list;
    const Value& only = f.arg(2);
    // The walk goes through methodOrder because the method map is unordered; inherited messages
    // therefore come first.
    for (const std::string& key : c->methodOrder) {
        const Method& m = c->methods.at(key);
        bool isData = m.kind == MethodKind::Data || m.kind == MethodKind::ClassData;
        if (only.isLogical()) {
            // For data cName, .T. lists CNAME but not the assign form _CNAME, .F. lists neither,
            // and a non-logical argument lists both along with the methods.
            if (only.asLogical() ? (!isData || m.assign) : isData) continue;
        }
        list.arr()->items.push_back(Value::string(m.name));
    }
    return list;
}

// Gives nullptr for a non-object, a name that is not a string or an unknown message, so both
// callers below answer .F. in those cases. The name is upper-cased here because find() compares it
// as given.
const Method* messageOf(Frame& f) {
    const ClassDef* c = objectClass(f.arg(1));
    if (!c || !f.arg(2).isString()) return nullptr;
    return c->find(upperName(f.arg(2).str()));
}

Value fnObjHasData(Frame& f) {
    const Method* m = messageOf(f);
    return Value::logical(m && (m->kind == MethodKind::Data || m->kind == MethodKind::ClassData));
}

Value fnObjHasMethod(Frame& f) {
    const Method* m = messageOf(f);
    // This is not the negation of __OBJHASDATA: a message the class lacks is .F. in both. Virtual
    // methods count as methods.
    return Value::logical(m && m->kind != MethodKind::Data && m->kind != MethodKind::ClassData);
}

Value fnObjSendMsg(Frame& f) { return send(f.arg(1), f.arg(2).str(), argsFrom(f, 3)); }

Value fnClsCntClasses(Frame&) {
    // Handles run from 1 to this count without gaps, so passing each of them to __CLASSNAME visits
    // every class.
    return Value::integer(static_cast<int64_t>(runtime().classes.all().size()));
}

Value fnClassName(Frame& f) {
    const ClassDef* c = runtime().classes.byHandle(static_cast<int>(f.arg(1).asInt64()));
    return Value::string(c ? c->upper : std::string());
}

Value fnClassH(Frame& f) {
    const ClassDef* c = objectClass(f.arg(1));
    return Value::integer(c ? c->handle : 0);
}

// The message of the running method: the nearest frame that has one.
Value fnGetMessage(Frame&) {
    Runtime& r = runtime();
    for (int level = 0; Frame* fr = r.frameAt(level); ++level)
        if (!fr->message.empty()) return Value::string(fr->message);
    return Value::string(std::string_view());
}

void registerTObject() {
    // The empty parent list is required: the default parent is TObject itself, which build() would
    // fail to find.
    ClassBuilder("TObject", {})
        .method("ClassName", objClassName)
        .method("ClassH", objClassH)
        .method("IsKindOf", objIsKindOf)
        .method("IsDerivedFrom", objIsKindOf)
        .method("Clone", objClone)
        .method("New", objNew)
        .build();
}

// Slot order matches enum class ErrField (error.h).
void registerErrorClass() {
    // The parent defaults to TObject, which declares no data, so Args is slot 0, CanDefault slot 1
    // and CallStack slot 17. Inserting a name in the middle, or giving TObject data, would shift
    // the slots after it.
    ClassBuilder("ERROR")
        .data("Args", "", Value::array())
        .data("CanDefault", "", Value::logical(false))
        .data("CanRetry", "", Value::logical(false))
        .data("CanSubstitute", "", Value::logical(false))
        .data("Cargo")
        .data("Description", "", Value::string(std::string_view()))
        .data("FileName", "", Value::string(std::string_view()))
        .data("GenCode", "", Value::integer(0))
        .data("Operation", "", Value::string(std::string_view()))
        .data("OsCode", "", Value::integer(0))
        .data("Severity", "", Value::integer(0))
        .data("SubCode", "", Value::integer(0))
        .data("SubSystem", "", Value::string(std::string_view()))
        .data("Tries", "", Value::integer(0))
        .data("ModuleName", "", Value::string(std::string_view()))
        .data("ProcName", "", Value::string(std::string_view()))
        .data("ProcLine", "", Value::integer(0))
        .data("CallStack", "", Value::array())
        .build();
}

}  // namespace

void registerClassEngine() {
    // TObject has to be registered first, since building ERROR looks it up as its parent and
    // throws when it is missing.
    registerTObject();
    registerErrorClass();
    static constexpr rt::NamedFunction kFunctions[] = {
        {"__OBJGETMSGLIST", fnObjGetMsgList}, {"__OBJHASDATA", fnObjHasData}, {"__OBJHASMETHOD", fnObjHasMethod},
        {"__OBJSENDMSG", fnObjSendMsg}, {"__CLSCNTCLASSES", fnClsCntClasses}, {"__CLASSNAME", fnClassName},
        {"__CLASSH", fnClassH}, {"__GETMESSAGE", fnGetMessage},
    };
    rt::defineLibrary(kFunctions);
    registerCompatFunctions();
}

}  // namespace rt
