// COMPILA and GENERAASTOCONTABLE.
#include "app/payroll/scriptcompile.h"

#include <filesystem>
#include <system_error>

#include "app/payroll/globals.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "script/pcm.h"

namespace app::payroll {

namespace {

namespace fs = std::filesystem;
using rt::Value;

// Relative, so it is looked up from whatever folder is current when compileScript is called.
constexpr const char* kScriptsFolder = ".\\SCRIPTS";

#ifdef _WIN32
constexpr const char* kCompilerName = "prgc.exe";
#else
constexpr const char* kCompilerName = "prgc";
#endif

// The current folder given back when the object ends, however the work in between ends.
class FolderKeeper {
public:
    // The error code overload keeps a failure from throwing. The code is kept, and the destructor
    // then changes nothing, as it has no folder to go back to.
    FolderKeeper() { saved_ = fs::current_path(ec_); }
    ~FolderKeeper() {
        // Errors are dropped here because an exception leaving a destructor would end the program.
        std::error_code ec;
        if (!ec_) fs::current_path(saved_, ec);
    }
    FolderKeeper(const FolderKeeper&) = delete;
    FolderKeeper& operator=(const FolderKeeper&) = delete;

private:
    fs::path saved_;
    std::error_code ec_;
};

// The module of a script: its name up to ".PRG" (in any case) followed by ".PCM".
std::string moduleName(const std::string& file) {
    // The upper-case copy serves only to find the extension; the name is cut from the text as
    // given. "Contab01.prg" has it at 8 and gives "Contab01.PCM", "CALC" has none and gives
    // "CALC.PCM", and "X  .PRG" loses its blanks and gives "X.PCM".
    std::string up = rt::upperName(file);
    size_t at = up.rfind(".PRG");
    std::string name = file.substr(0, at == std::string::npos ? file.size() : at);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name + ".PCM";
}

void compileFailed(const std::string& cause = {}) {
    msgStop(cause.empty() ? std::string(kCompileFailed) : std::string(kCompileFailed) + "\n" + cause, kAttention);
}

// Rounds up to whole seconds, so a short limit is never shown as 0: 30000 ms gives 30, 1500 gives
// 2 and 1 gives 1.
std::string seconds(std::chrono::milliseconds ms) { return std::to_string((ms.count() + 999) / 1000); }

}  // namespace

std::string scriptCompiler() {
    fs::path beside = fs::path(rt::process::executablePath()).parent_path() / kCompilerName;
    std::error_code ec;
    // With no known program folder, `beside` is the bare name, and the test would find a file of
    // that name in the current folder; the first condition prevents that.
    if (!beside.parent_path().empty() && fs::is_regular_file(beside, ec)) return beside.string();
    return kCompilerName;
}

std::optional<std::string> compileScript(const std::string& file, const std::string& compiler,
                                         std::chrono::milliseconds limit) {
    // Must come before the change of folder below, and restores the old one on every return.
    FolderKeeper keep;
    std::error_code ec;
    if (fs::is_directory(rt::paths::resolve(kScriptsFolder), ec)) rt::paths::changeFolder(kScriptsFolder);
    // Made absolute while the scripts folder is still current; the caller gets the path after the
    // folder has been changed back, when a relative one would point elsewhere.
    fs::path module = fs::absolute(rt::paths::resolve(moduleName(file)), ec);
    // An old module left in place would pass for the new one.
    fs::remove(module, ec);
    // Tests for the file itself rather than the result of the removal, since having had no old
    // module is no failure.
    if (fs::exists(module, ec)) {
        compileFailed(rt::uiText<u8"No se pudo borrar el módulo anterior "> + module.filename().string() + ".");
        return std::nullopt;
    }
    // The child gets the script's name as given and finds it through the current folder, which is
    // why that was changed first.
    rt::process::ChildOutcome run = rt::process::runChild(compiler, {file, "/n", "/gh"}, limit);
    switch (run.status) {
        case rt::process::ChildOutcome::Status::NotStarted:
            compileFailed("No se pudo ejecutar el compilador " + compiler + ".");
            return std::nullopt;
        case rt::process::ChildOutcome::Status::Ended:
            compileFailed(rt::uiText<u8"El compilador no terminó en "> + seconds(limit) + " segundos y fue detenido.");
            return std::nullopt;
        case rt::process::ChildOutcome::Status::Exited:
            break;
    }
    // The compiler may have written the module in another case than asked for.
    module = fs::absolute(rt::paths::resolve(moduleName(file)), ec);
    if (run.exitCode != 0 || !fs::is_regular_file(module, ec)) {
        compileFailed();
        return std::nullopt;
    }
    return module.string();
}

bool compiles(const std::string& file) { return compileScript(file).has_value(); }

Value runCompiledScript(const std::string& file, const std::vector<Value>& args) {
    std::optional<std::string> module = compileScript(file);
    if (!module) return Value();
    // By now compileScript has restored the folder, so the script runs in the caller's folder and
    // not in the scripts folder.
    return script::runModuleFile(*module, args);
}

namespace {

// COMPILA(file) -> whether it compiled.
Value fnCompila(rt::Frame& f) {
    // A missing, non-text or blank name fails with the usual message before any compiler is
    // started.
    if (!f.arg(1).isString() || rt::upperName(f.arg(1).str()).empty()) {
        compileFailed();
        return Value::logical(false);
    }
    return Value::logical(compiles(f.arg(1).str()));
}

// GENERAASTOCONTABLE(): the accounting entry script, its result kept in NIBC4INCAPAC.
Value fnGeneraAstoContable(rt::Frame&) {
    std::optional<std::string> module = compileScript("CONTAB01.PRG");
    // When the compile fails, NIBC4INCAPAC keeps its earlier value; the function answers nil
    // either way.
    if (module) pub::NIBC4INCAPAC.set(script::runModuleFile(*module, {}));
    return Value();
}

}  // namespace

void registerScriptCompileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"COMPILA", fnCompila}, {"GENERAASTOCONTABLE", fnGeneraAstoContable},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
