// PUTIBC4INCAPAC(employee, class): the contribution base proposed for a sick leave, computed
// by the installation's script INCAPAC01.PRG of the folder .\SCRIPTS: the script is compiled
// (COMPILA), its module loaded and run with the employee's code while the variations, history
// and concepts tables are open, and its numeric result taken. A script that does not compile,
// a module that is missing or damaged, or a result that is not a number gives 0.
#include "app/novelties/novelties.h"

#include <memory>
#include <string>
#include <vector>

#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/rowkeeper.h"
#include "app/shell/dialogs.h"
#include "runtime/error.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "script/pcm.h"

namespace app::novelties {

namespace {

using namespace payroll;

using rt::Value;

constexpr const char* kScript = "INCAPAC01.PRG";
constexpr const char* kModule = ".\\SCRIPTS\\INCAPAC01.PCM";

void moduleRefused(const std::string& why) {
    msgStop(rt::uiText<u8"No se puede cargar el módulo "> + std::string(kModule) + ":\n" + why +
                "\nLa base propuesta para la incapacidad es 0.",
            kAttention);
}

// Whether the module file is there and whole, before anything runs from it.
bool moduleLoads(const std::string& native) {
    std::string bytes;
    if (rt::fileio::readWhole(native, bytes) != 0) {
        moduleRefused("el archivo no existe o no se puede leer.");
        return false;
    }
    try {
        rt::ErrorBlockScope scope(rt::breakBlock());
        script::readModule(bytes, native);
        return true;
    } catch (const rt::BreakSignal& b) {
        moduleRefused(b.value.isObject() ? rt::errorText(b.value) : std::string(rt::uiText<u8"módulo dañado.">));
        return false;
    }
}

// The variations, history and concepts tables open for the script (a table the caller has
// open is borrowed and given back with its order and record), closed again afterwards.
class ScriptTables {
public:
    ScriptTables() {
        struct Wanted {
            const char* alias;
            std::vector<const char*> indexes;
        };
        const Wanted wanted[] = {{"NMTRATRA", {"NMTRTRX1"}}, {"NMHISTRA", {"NMHITRX1", "NMHITRX2"}}, {"NMCONCEP", {"NMCOCEX1"}}};
        for (const Wanted& w : wanted) {
            std::vector<std::string> indexes;
            for (const char* i : w.indexes) indexes.push_back(textVar(i));
            held_.push_back(std::make_unique<TableForCall>(w.alias, textVar(w.alias), indexes, false));
            const TableForCall& t = *held_.back();
            if (!t.isOpen()) return;
            if (!t.openedHere()) kept_.push_back(std::make_unique<RowKeeper>(*t));
        }
        ok_ = true;
    }
    ~ScriptTables() {
        kept_.clear();
        while (!held_.empty()) held_.pop_back();   // the last opened closes first
    }
    ScriptTables(const ScriptTables&) = delete;
    ScriptTables& operator=(const ScriptTables&) = delete;
    bool ok() const { return ok_; }

private:
    std::vector<std::unique_ptr<TableForCall>> held_;
    std::vector<std::unique_ptr<RowKeeper>> kept_;
    bool ok_ = false;
};

Value fnProposedBase(rt::Frame& f) {
    return proposedSickLeaveBase(f.arg(1).isString() ? Value(f.arg(1)) : Value::string(""));
}

}  // namespace

rt::Value proposedSickLeaveBase(const rt::Value& employee, const ScriptCompile& compile) {
    AreaKeeper keepArea;
    if (!compile(kScript)) return Value::integer(0);
    std::string native = rt::paths::resolve(kModule);
    if (!moduleLoads(native)) return Value::integer(0);
    ScriptTables tables;
    if (!tables.ok()) return Value::integer(0);
    Value base = script::runModuleFile(native, {employee});
    return base.isNumber() ? base : Value::integer(0);
}

void registerSickLeaveBaseFunctions() {
    rt::runtime().symbols.defineApplication("PUTIBC4INCAPAC", fnProposedBase);
}

}  // namespace app::novelties
