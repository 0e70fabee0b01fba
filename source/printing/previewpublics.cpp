// The preview's publics (previewpublics.h), read and set through the run-time's variables.
#include "source/printing/previewpublics.h"

#include <string_view>

#include "runtime/runtime.h"

namespace win::previewpublics {

namespace {

constexpr std::string_view kParmLaser = "LPARMLASER", kEsFacNor = "LESFACNOR", kEsFacPos = "LESFACPOS",
                           kImprimio = "LIMPRIMIO";

rt::Memvars& vars() { return rt::runtime().memvars; }

}  // namespace

void declare() {
    // A number the script already set is kept; a value of another type is replaced by 1.
    if (!vars().get(kParmLaser).isNumber()) {
        vars().declarePublic(kParmLaser);
        vars().assign(kParmLaser, rt::Value::integer(1));
    }
    // Existence is tested here, not type, so a flag the script has set keeps its value.
    for (std::string_view name : {kEsFacNor, kEsFacPos, kImprimio})
        if (!vars().exists(name)) vars().declarePublic(name);
}

int64_t laserMode() {
    rt::Value v = vars().get(kParmLaser);
    // Tested again because a script can assign something else after declare has run.
    return v.isNumber() ? v.asInt64() : 1;
}

bool printsInvoice() { return vars().get(kEsFacNor).asLogical() || vars().get(kEsFacPos).asLogical(); }

void notePrinted() { vars().assign(kImprimio, rt::Value::logical(true)); }

}  // namespace win::previewpublics
