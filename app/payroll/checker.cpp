// PAR_EXP: the checker of concept conditions and formulas.
#include "app/payroll/checker.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "app/payroll/concepts.h"
#include "app/payroll/globals.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/shell/dialogs.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr size_t kTrialLength = 512;
constexpr size_t kPromptWidth = 65;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The concept codes a text names by their CON_ variables (upper case, as the evaluator
// reads them).
std::set<std::string> referencedCodes(const std::string& text) {
    std::set<std::string> codes;
    for (size_t at = text.find("CON_"); at != std::string::npos; at = text.find("CON_", at + 4))
        if (at + 7 <= text.size()) codes.insert(text.substr(at + 4, 3));
    return codes;
}

// A CON_ name written in another case: the evaluator would not compute it first.
bool hasLowerCaseReference(const std::string& text) {
    std::string up = upper(text);
    for (size_t at = up.find("CON_"); at != std::string::npos; at = up.find("CON_", at + 4))
        if (text.compare(at, 4, "CON_") != 0) return true;
    return false;
}

// The path back to `code` through the stored concepts and the new text, empty when none.
std::vector<std::string> cycleThrough(const std::string& code, const std::set<std::string>& direct) {
    std::map<std::string, std::set<std::string>> edges;
    Table concepts = Table::byAlias("NMCONCEP");
    if (concepts.isOpen()) {
        AreaKeeper keep;
        int64_t rec = concepts.recNo();
        for (concepts.goTop(); !concepts.eof(); concepts.skip()) {
            std::string c = rt::upperName(concepts.text("CODCON"));
            auto refs = referencedCodes(concepts.text("COND") + " " + concepts.text("FORMULA"));
            edges[c].insert(refs.begin(), refs.end());
        }
        concepts.goTo(rec);
    }
    // The text replaces the concept's stored text: its old references no longer count.
    edges[code] = direct;
    std::vector<std::string> path{code};
    std::set<std::string> seen;
    std::function<bool(const std::string&)> walk = [&](const std::string& from) {
        for (const std::string& next : edges[from]) {
            path.push_back(next);
            if (next == code) return true;
            if (seen.insert(next).second && walk(next)) return true;
            path.pop_back();
        }
        return false;
    };
    return walk(code) ? path : std::vector<std::string>{};
}

// Prompts between braces become VAR1 .. VAR5; false when the braces do not pair or there are
// more than five distinct prompts.
bool convertPrompts(const std::string& text, CheckedText& out) {
    if (std::count(text.begin(), text.end(), '{') != std::count(text.begin(), text.end(), '}')) return false;
    std::string s = text;
    for (size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open)) {
        size_t close = s.find('}', open);
        if (close == std::string::npos) return false;
        std::string prompt = s.substr(open + 1, close - open - 1);
        auto it = std::find(out.prompts.begin(), out.prompts.end(), prompt);
        size_t n = it - out.prompts.begin();
        if (it == out.prompts.end()) {
            if (out.prompts.size() == kMaxPrompts) return false;
            out.prompts.push_back(prompt);
        }
        std::string name = "VAR" + std::to_string(n + 1);
        s.replace(open, close - open + 1, name);
        open += name.size();
    }
    out.converted = s;
    return true;
}

// Evaluates the text once; a run-time error is caught and counts as a refusal. A division by
// zero gives 0, as it does when the concept is evaluated: the prompts' variables are 0 in the
// trial, so a formula dividing by a prompt must not be refused for that.
bool trialValue(const std::string& text, Value& result) {
    rt::Runtime& r = rt::runtime();
    Value savedBlock = r.errorBlock;
    r.errorBlock = rt::nativeBlock(
        [](rt::Frame& f) -> Value {
            rt::ErrorInfo e = rt::errorInfo(f.arg(1));
            if (e.genCode == rt::eg::ZeroDiv && e.canSubstitute) return Value::integer(0);
            throw rt::BreakSignal{f.arg(1)};
        },
        "(checker)");
    bool ok = true;
    try {
        result = rt::evalText(text.substr(0, std::min(text.size(), kTrialLength)));
    } catch (const rt::BreakSignal&) {
        ok = false;
    }
    r.errorBlock = savedBlock;
    return ok;
}

bool ofKind(const Value& v, char kind) { return kind == 'L' ? v.isLogical() : v.isNumber(); }

}  // namespace

CheckedText checkConceptText(const std::string& text, char kind, const std::string& code) {
    CheckedText out;
    std::string trimmed = rt::upperName(text).empty() ? std::string() : text;
    if (trimmed.empty()) {
        if (kind != 'L') out.refusal = kBadExpression;
        return out;
    }
    std::string expr = trimmed;
    if (kind == 'N') {
        if (!convertPrompts(trimmed, out)) {
            out.refusal = kBadExpression;
            return out;
        }
        expr = out.converted;
    }
    if (hasLowerCaseReference(expr)) {
        out.refusal = std::string(kBadExpression) + rt::uiText<u8"\nLas variables de conceptos se escriben en mayúsculas (CON_...).">;
        return out;
    }
    if (!code.empty()) {
        std::vector<std::string> cycle = cycleThrough(rt::upperName(code), referencedCodes(expr));
        if (!cycle.empty()) {
            std::string path;
            for (const std::string& c : cycle) path += (path.empty() ? "" : " > ") + c;
            out.refusal = std::string(kBadExpression) + "\nReferencia circular entre conceptos: " + path;
            return out;
        }
    }
    // The prompts' variables exist while a concept is evaluated; the trial needs them too.
    for (int i = 1; i <= kMaxPrompts; ++i)
        if (!rt::runtime().memvars.exists("VAR" + std::to_string(i))) setPublic("VAR" + std::to_string(i), Value::integer(0));
    AreaKeeper keep;
    Table employees = Table::byAlias("NMCTATRA");
    if (employees.isOpen()) employees.select();
    std::string type = rt::typeOfText(expr);
    bool needsTrial = expr.find("CON_") != std::string::npos && (type == "U" || type == "UI" || type == "UE");
    // "UE" may be a division by zero, which the trial lets through; a text that does not
    // compile or fails otherwise is refused by the trial all the same.
    if (needsTrial || type == "UI" || type == "UE") {
        for (const std::string& c : referencedCodes(expr)) {
            setPublic("CON_" + c, Value::number(0, 2));
            pub::LISTA_CON.set(Value::string(pub::LISTA_CON.text() + " CON_" + c));
        }
        Value v;
        if (!trialValue(expr, v)) out.refusal = kBadExpression;
        else if (!ofKind(v, kind)) out.refusal = kBadType;
        return out;
    }
    if (type.empty() || type[0] == 'U') out.refusal = kBadExpression;
    else if (type[0] != kind) out.refusal = kBadType;
    return out;
}

std::string keptPrompt(const std::vector<std::string>& prompts, int i) {
    std::string prompt = i >= 0 && i < static_cast<int>(prompts.size()) ? prompts[static_cast<size_t>(i)] : std::string();
    prompt.resize(kPromptWidth, ' ');
    return prompt;
}

namespace {

// PAR_EXP(text, kind [, code]) -> whether the text may be stored; the caller's XMENSA1 ..
// XMENSA5 and XFORMULA are set.
Value fnParExp(rt::Frame& f) {
    char kind = rt::upperName(f.arg(2).str()) == "L" ? 'L' : 'N';
    CheckedText c = checkConceptText(f.arg(1).str(), kind, f.arg(3).isString() ? f.arg(3).str() : std::string());
    for (int i = 0; i < kMaxPrompts; ++i)
        setCallerVar("XMENSA" + std::to_string(i + 1), Value::string(keptPrompt(c.refusal.empty() ? c.prompts : std::vector<std::string>{}, i)));
    if (!c.refusal.empty()) {
        callIfDefined("MSGBEEP");
        msgStop(c.refusal, kAttention);
        return Value::logical(false);
    }
    if (kind == 'N') pub::XFORMULA.setInCaller(Value::string(c.converted));
    return Value::logical(true);
}

}  // namespace

void registerCheckerFunctions() { rt::runtime().symbols.defineApplication("PAR_EXP", fnParExp); }

}  // namespace app::payroll
