// MEMVARBLOCK, FIELDBLOCK and FIELDWBLOCK.
//
// Without a work-area layer (FieldAccess not registered) the field functions and the blocks
// they made raise "Alias does not exist" (BASE/1002) and return the error block's substitute.
#include "runtime/lib/varblocks.h"

#include "runtime/lib/fieldaccess.h"
#include "runtime/lib/ioargs.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Builds code blocks that read or write a memory variable or a work-area field looked up by name.
// The functions called by name check their arguments, then pass the work to memvarBlockIfVisible
// or makeFieldBlock, which return nil for an unknown name. The blocks keep just the name and area,
// and look the target up again at each run, so one may vanish between creation and use and then
// raises an error.
Value fnMemvarBlock(Frame& f) {
    if (!f.arg(1).isString()) return ioargs::argumentError(f);
    return memvarBlockIfVisible(f.arg(1).str());
}

// FIELDBLOCK(name) and FIELDWBLOCK(name, area): nil when the area has no such field.
Value makeFieldBlock(Frame& f, int area) {
    // Collected up front so that either alias error below can carry the call's own arguments.
    std::vector<Value> args;
    for (int i = 1; i <= f.count(); ++i) args.push_back(f.arg(i));
    if (!fieldAccess().registered()) return raiseNoAlias(std::string(f.name), std::move(args));
    std::string name = upperName(f.arg(1).str());
    // The sign selects the outcome: negative means no such area, 0 an area without that field,
    // positive the field's position.
    int pos = fieldAccess().position(area, name);
    if (pos < 0) return raiseNoAlias(std::string(f.name), std::move(args));
    if (pos == 0) return Value();
    return fieldBlock(std::move(name), area);
}

Value fnFieldBlock(Frame& f) {
    if (!f.arg(1).isString()) return ioargs::argumentError(f);
    return makeFieldBlock(f, 0);
}

Value fnFieldWBlock(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber()) return ioargs::argumentError(f);
    int area = static_cast<int>(f.arg(2).asInt64());
    // A negative area falls back to 0, the current one: -3 gives the same block as FIELDBLOCK.
    return makeFieldBlock(f, area < 0 ? 0 : area);
}

}  // namespace

Value memvarBlockIfVisible(std::string_view text) {
    std::string name = upperName(text);
    if (!runtime().memvars.exists(name)) return Value();
    return memvarBlock(std::move(name));
}

Value memvarBlock(std::string name) {
    // The name is captured by value, as the block outlives this call. It is used as passed;
    // callers fold the case first.
    return nativeBlock([name](Frame& f) -> Value {
        Memvars& m = runtime().memvars;
        if (!m.exists(name)) return raiseNoVariable(name);
        // The argument count decides, not the value, so a nil passed explicitly is assigned.
        if (f.count() == 0) return m.get(name);
        Value v = f.arg(1);
        m.assign(name, v);
        return v;
    }, "(b)MEMVARBLOCK");
}

Value fieldBlock(std::string name, int area) {
    return nativeBlock([name, area](Frame& f) -> Value {
        FieldAccess& fields = fieldAccess();
        if (!fields.registered()) return raiseNoAlias(name);
        if (f.count() == 0) {
            Value out;
            const int found = fields.read(area, name, out);
            if (found < 0) return raiseNoAlias(name);
            if (found == 0) return raiseNoVariable(name);
            return out;
        }
        int pos = fields.position(area, name);
        if (pos < 0) return raiseNoAlias(name);
        if (pos == 0) return raiseNoVariable(name);
        Value v = f.arg(1);
        fields.put(area, pos, v);
        return v;
    }, "(b)FIELDBLOCK");
}

bool fieldExists(const std::string& name, int area) {
    FieldAccess& fields = fieldAccess();
    // The registered() test comes first so that position() is not asked without a layer.
    return fields.registered() && fields.position(area, upperName(name)) > 0;
}

void registerVarBlockFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MEMVARBLOCK", fnMemvarBlock}, {"FIELDBLOCK", fnFieldBlock}, {"FIELDWBLOCK", fnFieldWBlock},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
