// Stand-in until the expression compiler is built: a text that is one name reads that field
// of the current work area, or else that memory variable; any other text is rejected.
#include <cctype>
#include <string>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

bool isName(std::string_view t) {
    if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return false;
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

Value readName(const std::string& name) {
    auto& fa = runtime().fieldAccess;
    if (fa.registered()) {
        int pos = fa.position(0, name);
        if (pos > 0) return fa.get(0, pos);
    }
    bool found = false;
    Value v = runtime().memvars.get(name, &found);
    if (found) return v;
    ErrorInfo e;
    e.genCode = eg::NoVar;
    e.subCode = 1003;
    e.description = "Variable does not exist";
    e.operation = name;
    return raiseSubst(std::move(e));
}

[[noreturn]] void rejectText(std::string_view text) {
    ErrorInfo e;
    e.genCode = eg::Syntax;
    e.subCode = 1449;
    e.description = "Syntax error";
    e.operation = "&";
    e.args.push_back(Value::string(text));
    throwError(e);
}

}  // namespace

Value compileBlock(std::string_view text) {
    std::string_view t = trimmed(text);
    if (!isName(t)) rejectText(text);
    std::string name(t);
    return nativeBlock([name](Frame&) { return readName(name); }, "(b)&");
}

Value evalText(std::string_view text) {
    return runtime().evalBlock(compileBlock(text));
}

}  // namespace rt
