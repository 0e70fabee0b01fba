// PP_MAIN: the interpreter's command-line entry (file and switches).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "script/lexer.h"
#include "runtime/frame.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"
#include "script/pp_main.h"
#include "script/rule_export.h"

namespace script {

namespace {

using rt::Value;

const char* const kUsage[] = {
    "Uso: PP archivo [modificadores]",
    "  -H, --HELP    esta ayuda",
    "  -CCH          exporta las reglas como archivo de cabecera y no ejecuta",
    "  -Dnombre      define nombre (se puede repetir)",
    rt::uiText<u8"  -D:E -D:M -D:P  traza del analizador, de la comparación y de la salida">,
    rt::uiText<u8"  -Iruta;ruta   agrega rutas de inclusión">,
    "  -P            escribe el texto preprocesado (.pp$) y no ejecuta",
    "  -Q            silencioso",
    "  -R            ejecuta el archivo como script",
    rt::uiText<u8"  -S            queda en el modo de comandos después de ejecutar">,
    "  -FIX          desactiva el comportamiento de compatibilidad",
    rt::uiText<u8"  -Uarchivo     definiciones estándar desde archivo (-U solo: ninguna)">,
};

// Goes through the runtime's QOUT, so text from here lands wherever script output goes.
void console(const std::string& text) { rt::runtime().call("QOUT", {Value::string(text)}); }

// Shows the notice with ALERT when the program has that function defined, and falls back to the
// console otherwise.
void dotPrompt() {
    const char* text = "DOT mode (no filename parameter) is Not ready for GUI yet.;;Please try Interpreter mode, using the -R switch...";
    const rt::Symbol* alert = rt::runtime().symbols.find("ALERT");
    if (alert && alert->defined()) rt::runtime().call("ALERT", {Value::string(text)});
    else console(text);
}

// The rules as a header beside the script (<name>.cch), written whole or not at all.
void writeHeader(const std::string& file, const std::string& text) {
    std::filesystem::path target(file);
    target.replace_extension(".cch");
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code ec;
    // The stream is tested after close(), so a failed final flush counts too. The rename happens
    // only for a complete file, which leaves an earlier header untouched on failure.
    if (out) std::filesystem::rename(tmp, target, ec);
    if (!out || ec) {
        std::filesystem::remove(tmp, ec);
        throwPPError(3007, "No se pudo escribir " + target.string(), "-CCH", {}, target.string());
    }
}

}  // namespace

// Switch names are compared in an upper-cased copy, while values are cut from the original at the
// same offsets and keep their case. For "-Dfoo -Q" the first switch spans offsets 1 to 5, loses
// its trailing blank, and adds "foo" to the defines. Text before the first "-" and unknown
// switches are ignored.
MainSwitches parseSwitches(const std::string& joined) {
    MainSwitches s;
    std::string text = upper(joined);
    // Each switch starts at a "-"; what follows up to the next "-" is its text.
    size_t at = text.find('-');
    while (at != std::string::npos) {
        size_t next = text.find('-', at + 1);
        std::string sw = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        while (!sw.empty() && sw.back() == ' ') sw.pop_back();
        std::string original = joined.substr(at + 1, sw.size());
        // The whole-word switches and the three traces must be tested before the prefix forms, or
        // "-D:E" would be taken as a define named ":E".
        if (sw == "CCH") s.exportHeader = true;
        else if (sw == "Q") s.quiet = true;
        else if (sw == "S") s.stay = true;
        else if (sw == "P") s.preprocessOnly = true;
        else if (sw == "R") s.run = true;
        else if (sw == "FIX") s.fix = true;
        else if (sw == "D:E" || sw == "D:M" || sw == "D:P") s.traces.push_back(sw);
        else if (sw.size() > 1 && sw[0] == 'D') s.defines.push_back(original.substr(1));
        else if (sw.size() > 1 && sw[0] == 'I') {
            std::string paths = original.substr(1);
            size_t start = 0;
            // The bound includes paths.size() so a trailing ";" ends in one empty piece. Empty
            // pieces are dropped: "a;;b;" gives a and b.
            while (start <= paths.size()) {
                size_t semi = paths.find(';', start);
                std::string p = paths.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
                if (!p.empty()) s.includes.push_back(p);
                if (semi == std::string::npos) break;
                start = semi + 1;
            }
        } else if (sw == "U") {
            s.noStandard = true;
        } else if (sw.size() > 1 && sw[0] == 'U') {
            s.standardFile = original.substr(1);
        }
        at = next;
    }
    return s;
}

// processFile joins folder and name by plain concatenation, so the separator has to be here. A
// path ending in ":" stays as it is, and an empty path stays empty.
std::string includeEntry(std::string path) {
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
    return path;
}

Value ppMain(rt::Frame& f) {
    Interpreter& in = interpreter();
    std::string first = upper(f.arg(1).str());
    if (first == "-H" || first == "--HELP") {
        for (const char* l : kUsage) console(l);
        // Help leaves by exception, before any rules are loaded or a file is touched.
        throw rt::QuitSignal{};
    }
    std::string joined;
    // Arguments 2 to 10 are joined with one blank between them; those that are not strings are
    // skipped.
    for (int i = 2; i <= 10 && i <= f.count(); ++i) {
        if (!f.arg(i).isString()) continue;
        if (!joined.empty()) joined += ' ';
        joined += f.arg(i).str();
    }
    MainSwitches sw = parseSwitches(joined);
    // Folders are searched in the order they are added, so those of the INCLUDE variable come
    // before those given with -I.
    if (const char* env = std::getenv("INCLUDE")) {
        std::string paths = env;
        size_t start = 0;
        while (start <= paths.size()) {
            size_t semi = paths.find(';', start);
            std::string p = paths.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            if (!p.empty()) in.pp.includePath().push_back(includeEntry(p));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
    }
    for (const std::string& p : sw.includes) in.pp.includePath().push_back(includeEntry(p));
    // Progress, messages and traces go to the console while PP_MAIN works, and no longer.
    struct Hooks {
        Preprocessor& pp;
        std::function<void(const std::string&)> console = pp.console();
        std::function<void(int)> progress = pp.progress();
        Preprocessor::Trace trace = pp.trace();
        // Running in a destructor, this restores the hooks on an exception or QuitSignal as well.
        // The members copy the old hooks before the lines below replace them.
        ~Hooks() {
            pp.setConsole(console);
            pp.setProgress(progress);
            pp.setTrace(trace);
        }
    } hooks{in.pp};
    in.pp.setConsole(console);
    // With -Q the progress function is empty, which processText tests for before calling it.
    in.pp.setProgress(sw.quiet ? std::function<void(int)>() : [](int line) { console(std::to_string(line)); });
    Preprocessor::Trace trace;
    for (const std::string& t : sw.traces) {
        if (t == "D:E") trace.scanner = true;
        if (t == "D:M") trace.match = true;
        if (t == "D:P") trace.output = true;
    }
    in.pp.setTrace(trace);
    try {
        // A definitions file wins over a lone "-U" when both are given. The file is read for
        // directives only, after the tables are emptied and the three built-in names defined; a
        // lone "-U" defines not even those.
        if (!sw.standardFile.empty()) {
            console("Loading standard definitions from: '" + sw.standardFile + "'");
            in.pp.resetRules();
            in.pp.define(std::string(kPreprocessorName));
            in.pp.define(std::string(kRuntimeName));
            in.pp.define(std::string(kRuntimeExtName));
            PreprocessOptions opt;
            opt.directivesOnly = true;
            in.pp.processFile(sw.standardFile, opt);
            in.standardLoaded = true;
        } else if (sw.noStandard) {
            in.pp.resetRules();
            in.standardLoaded = true;
            console("Not using standard rules.");
        } else {
            in.pp.initStandard();
            in.standardLoaded = true;
        }
        // The -D names come last because each branch above clears the tables.
        for (const std::string& d : sw.defines) in.pp.define(d);
    } catch (PPError& e) {
        in.compileFailure(in.errorObject(e));
    }
    std::string file = f.arg(1).str();
    Value result;
    if (!file.empty()) {
        // -P and -CCH take precedence over -R: with either of them the script is only
        // preprocessed.
        if (sw.run && !sw.preprocessOnly && !sw.exportHeader) {
            std::vector<Value> params;
            std::string name;
            size_t start = 0;
            // The file argument is split at blanks: "a.prg x y" runs a.prg with the parameters "x"
            // and "y". Repeated blanks add no empty parameters.
            while (start < file.size()) {
                size_t sp = file.find(' ', start);
                std::string word = file.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
                if (!word.empty()) {
                    if (name.empty()) name = word;
                    else params.push_back(Value::string(word));
                }
                if (sp == std::string::npos) break;
                start = sp + 1;
            }
            result = in.runFile(name, Value::array(std::move(params)), "", true);
        } else {
            rt::runtime().call("PP_PREPROFILE", {Value::string(file), Value::string(sw.preprocessOnly ? ".pp$" : "")});
            // The rules are exported only after the file has gone through PP_PREPROFILE.
            if (sw.exportHeader) writeHeader(file, exportRules(in.pp.tables()));
        }
    }
    // -S matters only together with -R; without a file name the notice appears in any case.
    if (file.empty() || (sw.run && sw.stay)) dotPrompt();
    return result;
}

}  // namespace script
