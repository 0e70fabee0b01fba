// Classes declared in scripts. The class-declaration rules turn CLASS ... ENDCLASS into calls
// of these functions, which the statement compiler evaluates when it meets them; a method
// declared with METHOD ... CLASS is the script procedure <class>_<method>, sent with the
// object available through QSELF().
#include "script/script_class.h"

#include <memory>
#include <stdexcept>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/expr/vm.h"
#include "runtime/frame.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"
#include "script/pp_error.h"

namespace script {

namespace {

using rt::Frame;
using rt::Value;

struct ClassInProgress {
    std::string name;
    std::unique_ptr<rt::ClassBuilder> builder;
};

ClassInProgress& pending() {
    static ClassInProgress cls;   // module state of the interpreter: the class being declared
    return cls;
}

rt::ClassBuilder& builder() {
    ClassInProgress& p = pending();
    if (!p.builder) throwPPError(9003, "Internal logic failure", "Class");
    return *p.builder;
}

// Runs the script procedure of a method with the object as QSELF().
Value methodBlock(const std::string& procedure) {
    return rt::nativeBlock([procedure](Frame& f) {
        Interpreter& in = interpreter();
        Value saved = in.self;
        struct Restore {
            Value& holder;
            Value saved;
            ~Restore() { holder = std::move(saved); }
        } restore{in.self, saved};
        in.self = f.count() >= 1 ? f.slot(1) : Value();
        std::vector<Value> args;
        for (int i = 2; i <= f.count(); ++i) args.push_back(f.slot(i));
        rt::Runtime& rt = rt::runtime();
        return rt.call(rt.symbols.intern(procedure), std::span<const Value>(args), in.self);
    }, procedure);
}

Value fnClassBegin(Frame& f) {
    ClassInProgress& p = pending();
    p.name = f.arg(1).str();
    std::vector<std::string> parents;
    if (f.arg(2).isArray())
        for (const Value& v : f.arg(2).arr()->items)
            if (v.isString() && !v.str().empty()) parents.push_back(v.str());
    p.builder = std::make_unique<rt::ClassBuilder>(p.name);
    if (!parents.empty()) {
        // The builder takes its parents when made; rebuild it with the ones declared.
        if (parents.size() == 1) p.builder = std::make_unique<rt::ClassBuilder>(p.name, std::initializer_list<std::string_view>{parents[0]});
        else p.builder = std::make_unique<rt::ClassBuilder>(p.name, std::initializer_list<std::string_view>{parents[0], parents[1]});
    }
    return Value();
}

void addData(const Value& name, const Value& init) { builder().data(name.str(), "", init); }
void addClassData(const Value& name, const Value& init) { builder().classData(name.str(), "", init); }

Value fnAddData(Frame& f) { addData(f.arg(1), f.arg(2)); return Value(); }
Value fnAddDataList(Frame& f) {
    if (f.arg(1).isArray())
        for (const Value& n : f.arg(1).arr()->items) addData(n, f.arg(3));
    return Value();
}
Value fnAddClassData(Frame& f) { addClassData(f.arg(1), f.arg(2)); return Value(); }
Value fnAddClassDataList(Frame& f) {
    if (f.arg(1).isArray())
        for (const Value& n : f.arg(1).arr()->items) addClassData(n, f.arg(4));
    return Value();
}
Value fnAddMethod(Frame& f) {
    std::string method = f.arg(1).str();
    builder().method(method, methodBlock(pending().name + "_" + method));
    return Value();
}
// An inline method {|Self, ...| ...}: the block's Self is the object the message was sent
// to, whatever it was where the declaration ran.
Value inlineBlock(const Value& block) {
    return rt::nativeBlock([block](Frame& f) {
        auto* code = dynamic_cast<rt::expr::PcodeBlock*>(block.blk());
        Value saved = code ? code->self : Value();
        if (code) code->self = f.count() >= 1 ? f.slot(1).deref() : Value();
        struct Restore {
            rt::expr::PcodeBlock* code;
            Value saved;
            ~Restore() { if (code) code->self = std::move(saved); }
        } restore{code, saved};
        std::vector<Value> args(f.slots, f.slots + f.count());
        return rt::runtime().evalBlock(block, std::span<const Value>(args));
    }, "INLINE");
}

Value fnAddInline(Frame& f) {
    if (f.arg(2).isBlock()) builder().method(f.arg(1).str(), inlineBlock(f.arg(2)));
    return Value();
}
Value fnAddVirtual(Frame& f) { builder().virtualMethod(f.arg(1).str()); return Value(); }

Value fnClassEnd(Frame&) {
    ClassInProgress& p = pending();
    if (!p.builder) return Value();
    // A script run again declares its classes again: the class made the first time stays.
    if (!rt::runtime().classes.find(rt::upperName(p.name))) {
        try {
            p.builder->build();
        } catch (const std::logic_error& ex) {
            p.builder.reset();
            throwPPError(9003, std::string(rt::uiText<u8"Clase no válida: ">) + ex.what(), "Class");
        }
    }
    p.builder.reset();
    return Value();
}

Value fnQSelf(Frame&) { return interpreter().self; }

}  // namespace

void registerScriptClassFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"__SC_CLASSBEGIN", fnClassBegin}, {"__SC_ADDDATA", fnAddData}, {"__SC_ADDDATALIST", fnAddDataList},
        {"__SC_ADDCLASSDATA", fnAddClassData}, {"__SC_ADDCLASSDATALIST", fnAddClassDataList},
        {"__SC_ADDMETHOD", fnAddMethod}, {"__SC_ADDINLINE", fnAddInline}, {"__SC_ADDVIRTUAL", fnAddVirtual},
        {"__SC_CLASSEND", fnClassEnd}, {"QSELF", fnQSelf},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace script
