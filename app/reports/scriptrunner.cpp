// The line-by-line run of a script.
#include "app/reports/scriptrunner.h"

#include <vector>

#include "app/reports/formatlibrary.h"
#include "app/reports/scriptname.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "app/shell/selectors.h"
#include "runtime/classes.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/console.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app::reports {

namespace {

using rt::Value;

// OAPEJEC:nLinEjec, the bag made when the program has none yet.
void setRunningLine(int64_t n) {
    Value bag = pub::OAPEJEC.get();
    if (!bag.isObject()) {
        pub::OAPEJEC.set(newBag({{"nLinEjec", Value::integer(n)}}));
        return;
    }
    sel::assign_NLINEJEC(bag, {Value::integer(n)});
}

bool outputOn() {
    const rt::Settings& s = rt::runtime().settings;
    return s.console || s.printer || s.alternate;
}

// What a line's value does: an array and other values go to the output when it is on, a
// block runs over every record of the current table.
void showResult(const Value& rep) {
    if (rep.isArray()) {
        if (!outputOn()) return;
        rt::lib::qOut(Value::string("Como arreglo esto???"));
        std::vector<Value> items = rep.arr()->items;
        for (const Value& v : items) rt::lib::qOut(v.deref());
    } else if (rep.isBlock()) {
        // The script's block over the area the script left current, as its own DBEVAL would
        // run it.
        if (Table::current().isOpen()) rt::tables::current::eval(rep);
    } else if (!rep.isNil() && !rep.isLogical() && outputOn()) {
        rt::lib::qOut(rep);
    }
}

std::vector<std::string> linesOf(const Value& cached) {
    std::vector<std::string> lines;
    for (const Value& v : cached.arr()->items)
        if (v.deref().isString()) lines.push_back(v.deref().str());
    return lines;
}

// Publishes the lines under the cache key when an entry of _FORM names the script.
void cacheWhenListed(const ScriptName& s, const std::vector<std::string>& lines) {
    Value form = pub::_FORM.get();
    if (!form.isArray()) return;
    std::vector<Value> entries = form.arr()->items;
    for (const Value& e : entries) {
        if (var(s.cacheKey).isArray()) return;
        if (!e.deref().isString() || !formEntryMatches(e.deref().str(), s.cacheKey)) continue;
        std::vector<Value> items;
        for (const std::string& l : lines) items.push_back(Value::string(l));
        setPublic(s.cacheKey, Value::array(std::move(items)));
    }
}

}  // namespace

void executeScript(const std::string& name, const std::optional<std::string>& text) {
    std::vector<Value> args{Value::string(name)};
    if (text) args.push_back(Value::string(*text));
    rt::FrameGuard frame("EJECUTAR", args);
    runScript(name, text);
}

void runScript(const std::string& name, const std::optional<std::string>& text) {
    rt::Memvars& m = rt::runtime().memvars;
    m.declarePrivate("G_REP");
    m.declarePrivate("_EXIT", Value::logical(false));
    m.declarePrivate("A_P");
    setRunningLine(0);
    ScriptName s = scriptName(name);
    m.assign("A_P", Value::integer(Table::current().area()));
    if (s.key.empty()) return;

    std::vector<std::string> lines;
    bool cachedFound = false;
    Value cached = m.get(s.cacheKey, &cachedFound);
    if (cachedFound && cached.isArray()) {
        lines = linesOf(cached);
    } else {
        std::string body;
        std::string file = rt::paths::resolve(s.file);
        if (rt::fileio::exists(file)) {
            rt::fileio::readWhole(file, body);
        } else {
            body = text ? *text : libraryText(s.key).value_or(std::string());
            // Back to the area A_P names by name: the script may have set it to an alias.
            rt::tables::current::select(m.get("A_P"));
        }
        if (body.empty()) return;
        lines = keptLines(body);
        cacheWhenListed(s, lines);
    }

    for (size_t n = 0; n < lines.size(); ++n) {
        setRunningLine(static_cast<int64_t>(n + 1));
        const std::string& line = lines[n];
        m.assign("G_REP", Value::string(line));
        bool literal = !line.empty() && line.front() == '[';
        if (line.find(":=") != std::string::npos) {
            // An assignment runs for its effect only; nothing of it is shown.
            if (!literal) rt::evalText(line);
        } else {
            if (!literal) m.assign("G_REP", rt::evalText(line));
            showResult(m.get("G_REP"));
        }
        Value exit = m.get("_EXIT");
        if (exit.isLogical() && exit.asLogical()) break;
    }
    // Back to the area A_P names, by name: the script may have set it to an alias.
    rt::tables::current::select(m.get("A_P"));
}

}  // namespace app::reports
