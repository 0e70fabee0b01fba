// Binding p-code to names.
#include "runtime/expr/procedures.h"

#include "runtime/error.h"
#include "runtime/expr/opcodes.h"
#include "runtime/expr/vm.h"
#include "runtime/runtime.h"

namespace rt::expr {

namespace {

Ref<PcodeProcedure> procedureOf(std::string_view name, std::string code, Value entry) {
    // Measured first, because linking moves `code` away. A negative depth skips the link, so both
    // failures end in the same error.
    int stack = maxStackDepth(code);
    Ref<Code> linked = stack < 0 ? nullptr : linkCode(std::move(code));
    if (!linked) invalidCode(name);
    return make<PcodeProcedure>(std::move(linked), stack, std::move(entry));
}

}  // namespace

Binding bindProcedure(std::string_view name, std::string code, Value entry) {
    // Raises before the bind below is reached, so a refused code leaves the name as it was.
    Ref<PcodeProcedure> proc = procedureOf(name, std::move(code), std::move(entry));
    return runtime().symbols.bind(name, Ref<Procedure>(proc));
}

Value runCode(std::string_view name, std::string code) {
    Ref<PcodeProcedure> proc = procedureOf(name, std::move(code), Value());
    // No arguments: the frame only provides the slots run() works on.
    FrameGuard g(name, {}, 0, proc->localSlots());
    return proc->run(g.frame());
}

}  // namespace rt::expr
