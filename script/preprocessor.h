// The script preprocessor: directives, conditional sections, includes and the rewriting of
// statements by the define, translate and command rules until no rule applies.
//
// One Preprocessor holds the rule tables of an interpreter. Built-in rule sets are added on
// demand, each at most once until resetRules(). Errors are thrown as PPError (subsystem "PP").
//
// A script runner uses it like this:
//   Preprocessor pp;
//   pp.initStandard();                       // standard set, "__PP__" and the run-time names
//   pp.loadRun();                            // statement set (or "rp_run.ch")
//   pp.setStatementSink(compileStatement);   // each final line, statements joined by " ;"
//   pp.processFile(name);                    // or processText(text, {}, startLine, name)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/value.h"
#include "script/pp_error.h"
#include "script/rules.h"
#include "script/rulesets.h"

namespace script {

struct PreprocessOptions {
    bool keepBlankLines = true;   // empty output lines keep output line n = source line n
    bool directivesOnly = false;  // header files: only lines beginning with "#"
};

class Preprocessor {
public:
    Preprocessor();

    RuleTables& tables() { definesDirty_ = true; return tables_; }
    const RuleTables& tables() const { return tables_; }

    // --- rule sets --------------------------------------------------------------------------
    // Empties the tables, loads the standard set and defines "__PP__" and the run-time names.
    void initStandard();
    // The standard set alone; a size mismatch afterwards raises 1003 of "Pre-Processing".
    void loadStandard();
    // The statement set, once: "rp_run.ch" in the current folder replaces the built-in set.
    // A size mismatch raises 9001 of "Rules".
    void loadRun();
    void loadClass();     // once; mismatch: 1003 "CLASS #... Rules size mismatch"
    void loadLibrary();   // once, the class set first; mismatch: 1003 "LX #... Rules size mismatch"
    void loadDot();       // once
    void resetRules();
    bool runLoaded() const { return runLoaded_; }
    bool classLoaded() const { return classLoaded_; }
    bool libraryLoaded() const { return libLoaded_; }

    // --- processing -------------------------------------------------------------------------
    // One logical line: a directive (no output) or statements, rewritten and joined with " ;".
    // Final statements also go to the statement sink with the line number.
    std::string processLine(std::string_view line, int lineNo);
    // A text held in memory; returns the output lines.
    std::vector<std::string> processText(std::string_view text, const PreprocessOptions& opt = {},
                                         int startLine = 1, const std::string& name = {});
    // A file (".prg" added when the name has no "."), opened as named or under the include
    // path. With outputExt the output is also written beside it with that extension.
    std::vector<std::string> processFile(const std::string& file, const PreprocessOptions& opt = {},
                                         const std::string& outputExt = {});

    // As "#define <text>".
    void define(std::string_view text);
    bool isDefined(std::string_view name) const;

    // Folders tried in order after the name as given; starts with the program's folder.
    std::vector<std::string>& includePath() { return includePath_; }
    const std::string& moduleName() const { return module_; }
    void setModuleName(std::string name) { module_ = std::move(name); }

    using StatementSink = std::function<void(const std::string& statement, int line)>;
    void setStatementSink(StatementSink sink) { sink_ = std::move(sink); }
    // Console messages ("Redefinition of ..."); ignored when unset.
    void setConsole(std::function<void(const std::string&)> console) { console_ = std::move(console); }
    // Evaluates a "#if" expression; the default uses the run-time's expression compiler.
    void setEvaluator(std::function<rt::Value(const std::string&)> eval) { eval_ = std::move(eval); }
    // Called with the line number every 50 lines read.
    void setProgress(std::function<void(int)> progress) { progress_ = std::move(progress); }
    // Folder prefix of the window-library header (default: the memory variable PATHINCLUDE).
    void setLibraryHeaderPrefix(std::function<std::string()> f) { libPrefix_ = std::move(f); }

private:
    struct Section { bool active; };

    bool active() const { return conds_.empty() || conds_.back().active; }
    void directive(std::string_view text, int lineNo);
    void include(std::string_view rest, int lineNo);
    void loadSet(RuleSet set);
    void runDirectives(std::string_view text, const std::string& name);
    void checkSizes(int subCode, const std::string& operation, const std::string& prefix) const;

    std::string rewrite(std::string_view line);
    bool applyDefines(std::string& stmt);
    bool applyTranslate(std::string& stmt, std::unordered_map<size_t, int>& uses);
    bool applyCommand(std::string& stmt, std::vector<std::string>& more);
    std::string expandDefines(std::string text);
    const std::unordered_map<std::string, size_t>& defineIndex();

    RuleTables tables_;
    std::unordered_map<std::string, size_t> defineIndex_;
    bool definesDirty_ = true;
    bool runLoaded_ = false, classLoaded_ = false, libLoaded_ = false, dotLoaded_ = false;
    std::vector<Section> conds_;
    std::vector<std::string> includePath_;
    std::vector<std::string>* out_ = nullptr;   // output of the text being processed
    std::string module_;
    int includeDepth_ = 0;
    StatementSink sink_;
    std::function<void(const std::string&)> console_;
    std::function<void(int)> progress_;
    std::function<rt::Value(const std::string&)> eval_;
    std::function<std::string()> libPrefix_;
};

}  // namespace script
