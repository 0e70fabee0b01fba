/*
 * Turns script source into plain statements by applying #define, #translate and #command rules
 * until nothing changes. processFile finds and reads a file, processText splits it into logical
 * lines, and processLine hands each one to directive, to textLine or to rewrite. Directives fill
 * the rule tables, where each rule and its result share an index in two parallel vectors, so both
 * must change together. Includes re-enter processFile, which is why the current module and output
 * list are saved and restored around nested texts. The rule sets have to be loaded before script
 * text is processed.
 */
#include "script/stmt_text.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"
#include "script/lexer.h"
#include "script/matcher.h"
#include "script/preprocessor.h"
#include "script/program_folder.h"
#include "script/rule_compiler.h"
#include "script/source_reader.h"

namespace script {

namespace {

constexpr int kMaxPasses = 256;           // rewriting passes over one statement
constexpr int kMaxSameTranslate = 64;     // applications of one translate rule to one statement
constexpr size_t kMaxStatement = 1 << 20; // a statement growing past this is taken as circular
constexpr int kMaxIncludeDepth = 64;
constexpr size_t kMaxStatements = 4096;   // statements one line may grow into

const char* const kCircular = "Ciruclarity Detected";

using stmt_text::trim;

// Directive words; four or more letters may abbreviate one, shorter words must be whole.
const char* const kDirectives[] = {
    "DEFINE", "UNDEF", "IFDEF", "IFNDEF", "ELSE", "ENDIF", "INCLUDE", "COMMAND", "XCOMMAND",
    "TRANSLATE", "XTRANSLATE", "UNCOMMAND", "XUNCOMMAND", "UNTRANSLATE", "XUNTRANSLATE",
    "ERROR", "LINE", "PROCESS"};

// Returns the full directive name, or an empty string for an unknown word: "DEFI" gives DEFINE,
// while "DEF" is too short. The first four letters tell all entries apart; a new entry sharing
// them with another would make the table order decide.
std::string resolveDirective(const std::string& word) {
    if (word == "IF") return word;
    if (word.size() < 4) return {};
    for (const char* d : kDirectives)
        if (std::string_view(d).substr(0, word.size()) == word) return d;
    return {};
}

// Decides the truth of an #if value: nil, false, zero, a blank string and an empty date are false.
// Values of other types, such as arrays, count as true.
bool emptyValue(const rt::Value& v) {
    if (v.isNil()) return true;
    if (v.isLogical()) return !v.asLogical();
    if (v.isNumber()) return v.asDouble() == 0;
    if (v.isString()) return trim(v.str()).empty();
    if (v.isDate()) return v.julian() == 0;
    return false;
}

rt::Value defaultEvaluator(const std::string& expr) {
    // With the break block in place a runtime error can surface as a BreakSignal, which the #if
    // branch of directive turns into its own error.
    rt::ErrorBlockScope scope(rt::breakBlock());
    return rt::evalText(expr);
}

// When PATHINCLUDE is missing or not a string the prefix is empty, and include then compares with
// the bare library header name.
std::string defaultLibraryPrefix() {
    bool found = false;
    rt::Value v = rt::runtime().memvars.get("PATHINCLUDE", &found);
    return found && v.isString() ? v.str() : std::string();
}

// The colon counts as a separator too, so "C:std.ch" gives "std.ch".
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void openError(const std::string& file, int code) {
    char buf[16];
    // The text shows only the last two digits, padded to two places: both 2 and 102 print as " 2".
    // The full code goes into osCode.
    std::snprintf(buf, sizeof buf, "%2d", code % 100);
    PPError e = ppError(3007, std::string("ERROR! opening: ") + buf);
    e.info.fileName = file;
    e.info.osCode = code;
    e.info.args.push_back(rt::Value::string(file));
    throw e;
}

// Reads a whole file; false when it cannot be opened (errno tells why). A name the program
// writes as Windows does (".\\Scripts\\Soporte.prg") is found through the path layer when it
// is not there as written.
bool readFile(const std::string& path, std::string& text, int& err) {
    // errno is cleared before each attempt so the code reported belongs to this open and not to an
    // earlier call.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        const std::string mapped = rt::paths::resolve(path);
        if (mapped != path) {
            errno = 0;
            f = std::fopen(mapped.c_str(), "rb");
        }
    }
    // Code 2 stands in when the library left errno at zero, so a failed open never reports zero.
    if (!f) { err = errno ? errno : 2; return false; }
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return true;
}

}  // namespace

Preprocessor::Preprocessor() : eval_(defaultEvaluator), libPrefix_(defaultLibraryPrefix) {
    std::string folder = programFolder();
    // The program folder is the first entry, so it is searched before folders added later. It must
    // end in a separator, because processFile appends the name directly.
    if (!folder.empty()) includePath_.push_back(folder);
}

// --- rule sets ------------------------------------------------------------------------------

void Preprocessor::resetRules() {
    // The loaded flags have to fall with the tables; otherwise loadClass and the other loaders
    // would return early although their rules are gone. The define index is marked stale for the
    // same reason.
    tables_.clear();
    definesDirty_ = true;
    runLoaded_ = classLoaded_ = libLoaded_ = dotLoaded_ = false;
}

// The reset has to come first, since it would wipe the three names defined at the end. These names
// are not yet defined by this method while the standard set is read.
void Preprocessor::initStandard() {
    resetRules();
    loadStandard();
    define(kPreprocessorName);
    define(kRuntimeName);
    define(kRuntimeExtName);
}

void Preprocessor::loadStandard() {
    loadSet(RuleSet::Standard);
    checkSizes(1003, "Pre-Processing", "");
}

void Preprocessor::loadRun() {
    if (runLoaded_) return;
    // The flag is set before reading, so a rules file that includes itself is skipped by include
    // instead of being read again.
    runLoaded_ = true;
    std::error_code ec;
    // A rules file on disk replaces the built-in run set altogether; the two are not merged.
    if (std::filesystem::is_regular_file(std::string(kRunRulesFile), ec)) {
        std::string text;
        int err = 0;
        if (!readFile(std::string(kRunRulesFile), text, err)) openError(std::string(kRunRulesFile), err);
        runDirectives(text, std::string(kRunRulesFile));
        return;
    }
    loadSet(RuleSet::Run);
    checkSizes(9001, "Rules", "");
}

void Preprocessor::loadClass() {
    if (classLoaded_) return;
    classLoaded_ = true;
    loadSet(RuleSet::Class);
    checkSizes(1003, "Pre-Processing", "CLASS ");
}

void Preprocessor::loadLibrary() {
    if (libLoaded_) return;
    loadClass();
    libLoaded_ = true;
    // Counted after loadClass and before the library set, so these sizes are the indexes of the
    // first library rules in each table.
    size_t translates = tables_.translateRules.size(), commands = tables_.commandRules.size();
    loadSet(RuleSet::Library);
    checkSizes(1003, "Pre-Processing", "LX ");
    // Loaded again after a script run: the new copy goes last and wins, the old copies of the
    // same rules would only make the tables grow run after run.
    dropEarlierCopies(tables_.translateRules, tables_.translateResults, translates);
    dropEarlierCopies(tables_.commandRules, tables_.commandResults, commands);
}

namespace {

// Compares kind, text and nested groups in order, descending into each group, so two results are
// the same only when they match at every level.
bool sameParts(const std::vector<ResultPart>& a, const std::vector<ResultPart>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].text != b[i].text || !sameParts(a[i].group, b[i].group)) return false;
    return true;
}

}  // namespace

// Removes rules below index `added` that have an identical copy at or after it, and keeps the
// order of the rest. With rules A, B, A and added = 2, the first A goes and B, A remain. The match
// text, exact flag and result must all agree; a rule with a different result stays.
void Preprocessor::dropEarlierCopies(std::vector<MatchRule>& rules, std::vector<ResultRule>& results, size_t added) {
    // Without equal sizes the indexes would not pair rules with results, and without new rules
    // there is nothing to compare.
    if (rules.size() != results.size() || added >= rules.size()) return;
    std::unordered_map<std::string, std::vector<size_t>> fresh;
    // Grouping the new rules by canonical text limits the costly comparison of results to likely
    // copies.
    for (size_t k = added; k < rules.size(); ++k) fresh[rules[k].canonical].push_back(k);
    std::vector<MatchRule> keptRules;
    std::vector<ResultRule> keptResults;
    for (size_t k = 0; k < rules.size(); ++k) {
        bool copy = false;
        if (k < added) {
            auto it = fresh.find(rules[k].canonical);
            if (it != fresh.end())
                for (size_t j : it->second)
                    if (rules[j].exact == rules[k].exact && results[j].hasValue == results[k].hasValue &&
                        sameParts(results[j].parts, results[k].parts)) { copy = true; break; }
        }
        if (copy) continue;
        // Moving while comparing works because the comparisons stop at `added`: the new rules they
        // read have not been moved yet.
        keptRules.push_back(std::move(rules[k]));
        keptResults.push_back(std::move(results[k]));
    }
    rules = std::move(keptRules);
    results = std::move(keptResults);
}

void Preprocessor::loadDot() {
    if (dotLoaded_) return;
    dotLoaded_ = true;
    loadSet(RuleSet::Dot);
}

void Preprocessor::loadSet(RuleSet set) {
    // The names must stand in the order of the RuleSet enumerators, which index this array; they
    // serve as the module name in errors.
    static const char* const names[] = {"std.ch", "class.ch", "library.ch", "dot.ch", "run.ch"};
    runDirectives(ruleSetSource(set), names[static_cast<int>(set)]);
}

void Preprocessor::runDirectives(std::string_view text, const std::string& name) {
    // A rule set is no script being read: no progress for its lines.
    std::vector<Section> saved;
    // The set starts with no open conditions, so a disabled section of the caller does not switch
    // it off, and an #endif in it cannot close one of the caller's.
    saved.swap(conds_);
    std::function<void(int)> progress;
    progress.swap(progress_);
    try {
        processText(text, PreprocessOptions{false, true}, 1, name);
    } catch (...) {
        // The same two swaps as on the normal path: without them an error in a rule set would lose
        // the caller's open conditions and its progress hook.
        conds_.swap(saved);
        progress_.swap(progress);
        throw;
    }
    conds_.swap(saved);
    progress_.swap(progress);
}

// Rules and results are paired by index, so differing sizes mean some rule would render with
// another rule's result. The error carries both counts, rules first.
void Preprocessor::checkSizes(int subCode, const std::string& operation, const std::string& prefix) const {
    auto check = [&](size_t rules, size_t results, const char* what) {
        if (rules == results) return;
        PPError e = ppError(subCode, prefix + "#" + what + " Rules size mismatch", operation);
        e.info.args = {rt::Value::integer(static_cast<int64_t>(rules)),
                       rt::Value::integer(static_cast<int64_t>(results))};
        throw e;
    };
    check(tables_.defineRules.size(), tables_.defineResults.size(), "DEFINE");
    check(tables_.translateRules.size(), tables_.translateResults.size(), "TRANSLATE");
    check(tables_.commandRules.size(), tables_.commandResults.size(), "COMMAND");
}

// --- traces ---------------------------------------------------------------------------------

std::function<void(std::string_view)> Preprocessor::scanTracer() const {
    // An empty function means the trace is off; applyTranslate and applyCommand then pass a null
    // pointer to the matcher.
    if (!trace_.scanner || !console_) return {};
    return [this](std::string_view e) { console_("E: " + std::string(e)); };
}

void Preprocessor::traceMatch(const char* kind, const std::string& keyword, std::string_view stmt) {
    if (trace_.match && console_) console_(std::string("M: #") + kind + " " + keyword + ": " + std::string(stmt));
}

void Preprocessor::traceOutput(const std::string& text) {
    if (trace_.output && console_) console_("P: " + text);
}

// --- defines ----------------------------------------------------------------------------------

const std::unordered_map<std::string, size_t>& Preprocessor::defineIndex() {
    // The index is rebuilt on the first lookup after a change, and the last of several rules with
    // one keyword wins. Code that adds or removes define rules must set definesDirty_, or lookups
    // would use stale positions.
    if (definesDirty_) {
        defineIndex_.clear();
        for (size_t i = 0; i < tables_.defineRules.size(); ++i) defineIndex_[tables_.defineRules[i].keyword] = i;
        definesDirty_ = false;
    }
    return defineIndex_;
}

void Preprocessor::define(std::string_view text) {
    CompiledRule r = compileDefine(text);
    auto& idx = defineIndex();
    auto it = idx.find(r.match.keyword);
    if (it != idx.end() && it->second < tables_.defineResults.size()) {
        if (console_) console_("Redefinition of '" + r.match.keyword + "' in file: " + module_);
        // Replacing in place keeps the keyword at its position, so the index stays valid and is
        // not marked dirty.
        tables_.defineRules[it->second] = std::move(r.match);
        tables_.defineResults[it->second] = std::move(r.result);
        return;
    }
    tables_.defineRules.push_back(std::move(r.match));
    tables_.defineResults.push_back(std::move(r.result));
    definesDirty_ = true;
}

bool Preprocessor::isDefined(std::string_view name) const {
    // A plain scan, because this const method cannot rebuild the index. Names are compared with
    // their case.
    for (const MatchRule& r : tables_.defineRules)
        if (r.keyword == name) return true;
    return false;
}

// --- directives -------------------------------------------------------------------------------

void Preprocessor::directive(std::string_view text, int lineNo) {
    size_t i = text.find('#') + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::string word = upper(text.substr(start, i - start));
    std::string_view rest = trim(text.substr(i));
    std::string d = resolveDirective(word);

    auto firstName = [&] {
        size_t k = 0;
        while (k < rest.size() && isNameChar(rest[k])) ++k;
        return std::string(rest.substr(0, k));
    };
    if (d == "IFDEF" || d == "IFNDEF") {
        // The section is pushed even when the enclosing one is off, so that each #endif has
        // something to pop. For #ifndef with an undefined name, false == false turns the section
        // on.
        bool on = active() && isDefined(firstName()) == (d == "IFDEF");
        conds_.push_back({on});
        return;
    }
    if (d == "IF") {
        bool on = false;
        // In a disabled section the expression is not evaluated, so it may be invalid there
        // without raising an error.
        if (active()) {
            std::string expr = expandDefines(std::string(rest));
            rt::Value v;
            try {
                v = eval_(expr);
            } catch (const PPError&) {
                // Whatever way the evaluation fails, the script sees the same subcode 26.
                raisePP(26, "Invalid constant expression");
            } catch (const rt::BreakSignal&) {
                raisePP(26, "Invalid constant expression");
            } catch (const std::exception&) {
                raisePP(26, "Invalid constant expression");
            }
            on = !emptyValue(v);
        }
        conds_.push_back({on});
        return;
    }
    if (d == "ELSE") {
        if (conds_.empty()) raisePP(2069, "#else with no #ifdef in sight");
        bool enclosing = conds_.size() < 2 || conds_[conds_.size() - 2].active;
        // Flipping is allowed only when the enclosing section is active. Otherwise the #else of a
        // nested condition would switch on text inside a disabled block.
        if (enclosing) conds_.back().active = !conds_.back().active;
        return;
    }
    if (d == "ENDIF") {
        if (conds_.empty()) raisePP(2069, "#endif with no #ifdef in sight");
        conds_.pop_back();
        return;
    }
    // Everything below is skipped in a disabled section, unknown directives included. The
    // conditional directives had to be handled first to keep the nesting right.
    if (!active()) return;
    if (d.empty()) raisePP(3010, "Unknown directive: " + word);
    if (d == "DEFINE") {
        define(rest);
    } else if (d == "UNDEF") {
        std::string name = firstName();
        // Going backwards keeps the indexes still to be visited valid while entries are erased.
        // All rules of that name go, and an undefined name is accepted silently.
        for (size_t k = tables_.defineRules.size(); k-- > 0;) {
            if (tables_.defineRules[k].keyword != name) continue;
            tables_.defineRules.erase(tables_.defineRules.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < tables_.defineResults.size())
                tables_.defineResults.erase(tables_.defineResults.begin() + static_cast<std::ptrdiff_t>(k));
        }
        definesDirty_ = true;
    } else if (d == "COMMAND" || d == "XCOMMAND" || d == "TRANSLATE" || d == "XTRANSLATE") {
        // A leading X marks the rule as exact. Both table choices test for COMMAND inside the
        // word, so XCOMMAND goes to the command table and XTRANSLATE to the other one.
        CompiledRule r = compileRule(rest, d[0] == 'X');
        bool command = d.find("COMMAND") != std::string::npos;
        (command ? tables_.commandRules : tables_.translateRules).push_back(std::move(r.match));
        (command ? tables_.commandResults : tables_.translateResults).push_back(std::move(r.result));
    } else if (d == "UNCOMMAND" || d == "XUNCOMMAND" || d == "UNTRANSLATE" || d == "XUNTRANSLATE") {
        bool exact = d[0] == 'X';
        MatchRule m = compileMatchOnly(rest, exact);
        bool command = d.find("COMMAND") != std::string::npos;
        auto& rules = command ? tables_.commandRules : tables_.translateRules;
        auto& results = command ? tables_.commandResults : tables_.translateResults;
        // Only the newest match is removed, which uncovers an older rule of the same form. The
        // exact flag must agree too: #uncommand leaves an #xcommand rule in place.
        for (size_t k = rules.size(); k-- > 0;) {
            if (rules[k].canonical != m.canonical || rules[k].exact != exact) continue;
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < results.size()) results.erase(results.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    } else if (d == "INCLUDE") {
        include(rest, lineNo);
    } else if (d == "ERROR") {
        raisePP(2069, std::string(rest));
    }
    // #line and #process are accepted as they are.
}

void Preprocessor::include(std::string_view rest, int lineNo) {
    // Defines are expanded first, so the file name may itself be a define.
    std::string expanded = expandDefines(std::string(rest));
    std::string name(trim(expanded));
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'' || name.front() == '<'))
        name = name.substr(1, name.size() - 2);
    std::string up = upper(name);
    if (upper(baseName(name)) == upper(kRunRulesFile) && runLoaded_) return;
    // These two names load built-in rule sets instead of files. The whole name is compared, so a
    // different folder in front of it leads to an ordinary file.
    if (up == "SCCLASS.CH") { loadClass(); return; }
    if (up == upper(libPrefix_ ? libPrefix_() : std::string()) + "LUMTRAX.CH") { loadLibrary(); return; }
    // A file that includes itself ends here at the 64th level instead of exhausting the stack.
    if (includeDepth_ >= kMaxIncludeDepth) raisePP(2083, kCircular);
    std::string saved = module_;
    std::vector<std::string>* out = out_;
    ++includeDepth_;
    try {
        std::vector<std::string> lines = processFile(name, PreprocessOptions{false, false});
        // The lines of the included file go into the includer's list at this point, ahead of the
        // #line that follows.
        if (out) out->insert(out->end(), lines.begin(), lines.end());
    } catch (...) {
        --includeDepth_;
        module_ = saved;
        out_ = out;
        throw;
    }
    --includeDepth_;
    module_ = saved;
    out_ = out;
    if (out_) out_->push_back("#line " + std::to_string(lineNo + 1) + " \"" + module_ + "\"");
}

// --- rewriting ------------------------------------------------------------------------------

std::string Preprocessor::expandDefines(std::string text) {
    // Repeats until a pass changes nothing. A define whose value contains its own name changes the
    // text on every pass and ends in the circular error.
    for (int pass = 0; pass < kMaxPasses; ++pass)
        if (!applyDefines(text)) return text;
    raisePP(2083, kCircular);
}

// Makes one pass from left to right and returns whether anything changed. Inserted values are not
// looked at again here; the next pass by the caller expands names inside them.
bool Preprocessor::applyDefines(std::string& stmt) {
    const auto& idx = defineIndex();
    if (idx.empty()) return false;
    std::vector<Token> toks = tokenize(stmt);
    Statement st{stmt, toks};
    std::string out;
    size_t copied = 0;
    bool changed = false;
    for (size_t i = 0; i < toks.size(); ++i) {
        // Only identifier tokens are candidates, so a define's name inside a string literal is
        // left alone.
        if (toks[i].kind != TokKind::Ident) continue;
        auto it = idx.find(toks[i].text);
        if (it == idx.end() || it->second >= tables_.defineResults.size()) continue;
        const MatchRule& rule = tables_.defineRules[it->second];
        const ResultRule& result = tables_.defineResults[it->second];
        size_t endTok = i + 1;
        Bindings b;
        if (rule.pseudoFunction) {
            // A pseudo-function named without its parentheses, or with an unclosed group, is left
            // as written.
            if (endTok >= toks.size() || toks[endTok].text != "(") continue;
            size_t close = skipGroup(toks, endTok, toks.size());
            if (close > toks.size() || toks[close - 1].text != ")") continue;
            std::vector<std::pair<size_t, size_t>> args;
            size_t from = endTok + 1;
            // Only commas outside nested brackets separate arguments: F(a, (b, c)) has two, "a"
            // and "(b, c)". skipGroup returns the index after the group, and the -1 makes up for
            // the loop's own step.
            for (size_t k = from; k < close - 1; ++k) {
                if (toks[k].text == "(" || toks[k].text == "[" || toks[k].text == "{") { k = skipGroup(toks, k, close - 1) - 1; continue; }
                if (toks[k].text == ",") { args.emplace_back(from, k); from = k + 1; }
            }
            // F() yields no arguments and so fits a define without parameters, while F(a,) yields
            // a second, empty one.
            if (from < close - 1 || !args.empty()) args.emplace_back(from, close - 1);
            // A call with the wrong number of arguments is no match and stays in the text.
            if (args.size() != rule.params.size()) continue;
            for (size_t a = 0; a < args.size(); ++a)
                b[rule.params[a]].push_back(Capture{args[a].first, args[a].second, {args[a]}});
            endTok = close;
        }
        out.append(stmt, copied, toks[i].begin - copied);
        traceMatch("define", rule.keyword, stmt);
        // A define without a value removes its name from the statement.
        if (result.hasValue) {
            std::string value = render(result, b, st);
            traceOutput(value);
            out += value;
        }
        // Copying resumes after the last token consumed, so the blanks and text between expansions
        // stay exactly as written.
        copied = toks[endTok - 1].end;
        i = endTok - 1;
        changed = true;
    }
    if (!changed) return false;
    out.append(stmt, copied, std::string::npos);
    stmt = std::move(out);
    return true;
}

// Applies one translate rule at most and returns, because the token positions no longer fit the
// changed text. The leftmost matching token wins, and at that token the rule added last.
bool Preprocessor::applyTranslate(std::string& stmt, std::unordered_map<size_t, int>& uses) {
    if (tables_.translateRules.empty()) return false;
    std::vector<Token> toks = tokenize(stmt);
    std::function<void(std::string_view)> scan = scanTracer();
    Statement st{stmt, toks, scan ? &scan : nullptr};
    size_t n = std::min(tables_.translateRules.size(), tables_.translateResults.size());
    for (size_t i = 0; i < toks.size(); ++i) {
        for (size_t r = n; r-- > 0;) {
            Bindings b;
            auto end = matchTranslate(tables_.translateRules[r], st, i, b);
            if (!end) continue;
            // Counted per rule and per statement: the 65th application of one rule raises the
            // circular error.
            if (++uses[r] > kMaxSameTranslate) raisePP(2079, kCircular);
            traceMatch("translate", tables_.translateRules[r].keyword, stmt);
            std::string value = render(tables_.translateResults[r], b, st);
            traceOutput(value);
            std::string out = stmt.substr(0, toks[i].begin);
            out += value;
            // *end is one past the last matched token, so the rest of the statement starts behind
            // token *end - 1.
            if (*end > i) out.append(stmt, toks[*end - 1].end, std::string::npos);
            stmt = std::move(out);
            return true;
        }
    }
    return false;
}

bool Preprocessor::applyCommand(std::string& stmt, std::vector<std::string>& more) {
    std::vector<Token> toks = tokenize(stmt);
    if (toks.empty()) return false;
    std::function<void(std::string_view)> scan = scanTracer();
    Statement st{stmt, toks, scan ? &scan : nullptr};
    size_t n = std::min(tables_.commandRules.size(), tables_.commandResults.size());
    // Later rules are tried first, so a script's own command overrides a standard one that matches
    // the same statement.
    for (size_t r = n; r-- > 0;) {
        Bindings b;
        if (!matchCommand(tables_.commandRules[r], st, b)) continue;
        traceMatch("command", tables_.commandRules[r].keyword, stmt);
        std::string out = render(tables_.commandResults[r], b, st);
        traceOutput(out);
        // A rule that gives back what it was given would match for ever: the statement is final.
        if (trim(out) == trim(stmt)) return false;
        // The first part takes the place of the statement and is rewritten further; the others go
        // back to rewrite through `more`.
        std::vector<std::string> parts = splitStatements(out);
        stmt = parts[0];
        more.assign(std::make_move_iterator(parts.begin() + 1), std::make_move_iterator(parts.end()));
        return true;
    }
    return false;
}

// Brings each statement of a line to a form no rule changes any more. Defines go first, translates
// only when no define applied, and commands only when neither did; any change starts over with the
// defines.
std::string Preprocessor::rewrite(std::string_view line) {
    std::vector<std::string> pending = splitStatements(line);
    std::vector<std::string> finals;
    size_t next = 0;
    while (next < pending.size()) {
        std::string stmt = std::move(pending[next++]);
        // A fresh count for each statement, so many statements on one line may use the same rule
        // without looking circular.
        std::unordered_map<size_t, int> uses;
        for (int pass = 0;; ++pass) {
            if (pass >= kMaxPasses || stmt.size() > kMaxStatement) raisePP(2083, kCircular);
            if (applyDefines(stmt)) continue;
            if (applyTranslate(stmt, uses)) continue;
            std::vector<std::string> more;
            if (applyCommand(stmt, more)) {
                // pending still includes the statements already taken, so this limits the total
                // growth of the line and not just what is waiting.
                if (pending.size() + more.size() > kMaxStatements) raisePP(2083, kCircular);
                // New statements go directly behind the current one to keep execution order: with
                // A and B pending, an A that becomes A1, A2, A3 leaves A2, A3, B to do.
                pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(next),
                               std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
                continue;
            }
            break;
        }
        std::string_view done = trim(stmt);
        if (!done.empty()) finals.emplace_back(done);
    }
    std::string out;
    // The results are joined into one output line, so a source line that grows into several
    // statements does not shift the lines after it.
    for (size_t i = 0; i < finals.size(); ++i) {
        if (i) out += " ;";
        out += finals[i];
    }
    return out;
}

// A line between TEXT and ENDTEXT: QOut of the line as a literal, ENDTEXT ends the text.
std::string Preprocessor::textLine(std::string_view line) {
    std::string_view t = trim(line);
    std::string word(t);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "ENDTEXT") {
        inText_ = false;
        return "__TextRestore()";
    }
    // The untrimmed line is used, so its indentation is shown as well.
    std::string text(line);
    std::string literal;
    // Picks a delimiter that does not occur in the text: double quotes, then single quotes, then
    // brackets.
    if (text.find('"') == std::string::npos) literal = "\"" + text + "\"";
    else if (text.find('\'') == std::string::npos) literal = "'" + text + "'";
    else if (text.find(']') == std::string::npos) literal = "[" + text + "]";
    else {
        literal = "\"";
        // When the text holds all three closing delimiters, each double quote is spliced in by
        // code: a"b'] becomes "a" + Chr( 34 ) + "b']".
        for (char c : text) literal += c == '"' ? std::string("\" + Chr( 34 ) + \"") : std::string(1, c);
        literal += "\"";
    }
    return "QOut( " + literal + " )";
}

// --- lines, texts and files -------------------------------------------------------------------

std::string Preprocessor::processLine(std::string_view line, int lineNo) {
    try {
        std::string_view t = trim(line);
        if (!t.empty() && t.front() == '#') {
            // The size before the directive tells whether it added lines, so an older #line in the
            // list is not mistaken for one from this include.
            size_t before = out_ ? out_->size() : 0;
            directive(t, lineNo);
            // An include leaves its "#line" last; hand it back as this line's output.
            if (out_ && out_->size() > before && out_->back().rfind("#line ", 0) == 0) {
                std::string l = out_->back();
                out_->pop_back();
                return l;
            }
            return {};
        }
        // Blank lines give no output, except between TEXT and ENDTEXT, where each one is printed.
        if (!active() || (t.empty() && !inText_)) return {};
        std::string out;
        if (inText_) {
            out = textLine(line);
        } else {
            out = rewrite(line);
            // TEXT ... ENDTEXT: the lines up to ENDTEXT are shown as written.
            if (out.rfind("__TextSave(", 0) == 0 || out.rfind("__TEXTSAVE(", 0) == 0) inText_ = true;
        }
        // The sink gets rewritten statements only; directives have returned above.
        if (sink_ && !out.empty()) sink_(out, lineNo);
        return out;
    } catch (PPError& e) {
        // Includes nest through this method, so the innermost call locates the error first and the
        // outer ones leave it unchanged.
        locate(e, lineNo, module_);
        throw;
    }
}

std::vector<std::string> Preprocessor::processText(std::string_view text, const PreprocessOptions& opt,
                                                   int startLine, const std::string& name) {
    std::string savedModule = module_;
    // An empty name keeps the current module for error positions.
    if (!name.empty()) module_ = name;
    std::vector<std::string> out;
    std::vector<std::string>* savedOut = out_;
    out_ = &out;
    // Restores the caller's module and output list on an exception as well; out_ would otherwise
    // point at a list that no longer exists.
    struct Restore {
        Preprocessor& p;
        std::string module;
        std::vector<std::string>* out;
        ~Restore() { p.module_ = module; p.out_ = out; }
    } restore{*this, savedModule, savedOut};

    std::vector<LogicalLine> lines;
    try {
        lines = readLogicalLines(text);
    } catch (PPError& e) {
        // The lines could not be split, so there is no line number of their own yet and the start
        // line is reported.
        locate(e, startLine, module_);
        throw;
    }
    int produced = startLine - 1;   // output lines so far, in source numbering
    int nextProgress = 50;
    for (const LogicalLine& ll : lines) {
        int lineNo = ll.line + startLine - 1;
        if (progress_ && ll.line >= nextProgress) {
            progress_(ll.line);
            // Moves to the next multiple of 50 above the current line: 120 gives 120 / 50 + 1 = 3,
            // so 150. A long continued line thus causes one report, not several.
            nextProgress = (ll.line / 50 + 1) * 50;
        }
        if (opt.keepBlankLines)
            while (produced < lineNo - 1) { out.push_back({}); ++produced; }
        std::string_view t = trim(ll.text);
        std::string result;
        if ((!t.empty() || inText_) && (!opt.directivesOnly || t.front() == '#')) result = processLine(ll.text, lineNo);
        if (opt.keepBlankLines || !result.empty()) out.push_back(std::move(result));
        produced = lineNo;
        if (opt.keepBlankLines)
            for (int k = 1; k < ll.span; ++k) { out.push_back({}); ++produced; }
    }
    return out;
}

std::vector<std::string> Preprocessor::processFile(const std::string& file, const PreprocessOptions& opt,
                                                   const std::string& outputExt) {
    std::string name = file;
    // Only the last path component is checked, so a dot in a folder name does not suppress the
    // ".prg".
    if (baseName(name).find('.') == std::string::npos) name += ".prg";
    std::string text;
    int err = 0;
    std::string opened = name;
    bool ok = readFile(name, text, err);
    // The name is tried as written first, then in each include folder in order, stopping at the
    // first that opens.
    for (size_t k = 0; !ok && k < includePath_.size(); ++k) {
        int e2 = 0;
        opened = includePath_[k] + name;
        ok = readFile(opened, text, e2);
    }
    // Reports the code of the first attempt; those of the folder attempts are dropped.
    if (!ok) openError(name, err);
    std::vector<std::string> out = processText(text, opt, 1, opened);
    if (!outputExt.empty()) {
        // The output goes beside the file actually opened, which may be in an include folder. The
        // extension may be given with or without its dot.
        std::filesystem::path target(opened);
        target.replace_extension(outputExt.front() == '.' ? outputExt : "." + outputExt);
        std::filesystem::path tmp = target;
        tmp += ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            for (const std::string& l : out) f << l << "\r\n";
            f.close();
            // Checked after close() so that a failed flush is noticed before the rename can
            // replace an earlier output file.
            if (!f) openError(tmp.string(), errno ? errno : 5);
        }
        std::error_code ec;
        std::filesystem::rename(tmp, target, ec);
        if (ec) {
            // This call overwrites ec, so the error below is raised with a fixed code.
            std::filesystem::remove(tmp, ec);
            openError(target.string(), 5);
        }
    }
    return out;
}

}  // namespace script
