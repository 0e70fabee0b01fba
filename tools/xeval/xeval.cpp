// xeval: evaluates expressions with the whole run-time and prints each result's text form
// (as QOUT shows it) on its own line.
//
//   xeval EXPR...        each argument is one expression
//   xeval -f FILE        one expression per line of FILE (blank lines skipped)
//
// An expression that fails prints the error's text instead ("Error BASE/1001 ...") and the
// exit code becomes 1; the following expressions still run.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace {

bool evaluate(const std::string& text) {
    rt::ErrorBlockScope errors(rt::breakBlock());
    try {
        rt::Value v = rt::evalText(text);
        std::cout << rt::valueText(v.deref()) << '\n';
        return true;
    } catch (const rt::BreakSignal& b) {
        if (b.value.isObject()) std::cout << rt::errorText(b.value) << '\n';
        else std::cout << "BREAK " << rt::valueText(b.value) << '\n';
        return false;
    }
}

int usage() {
    std::cerr << "usage: xeval EXPR... | xeval -f FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-f") {
            if (++i >= argc) return usage();
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) {
                std::cerr << "xeval: no se puede abrir " << argv[i] << '\n';
                return 2;
            }
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.find_first_not_of(" \t") != std::string::npos) texts.push_back(line);
            }
        } else {
            texts.push_back(arg);
        }
    }
    if (texts.empty()) return usage();
    rt::runtime();
    rt::FrameGuard main("XEVAL", {});
    bool ok = true;
    for (const auto& t : texts) ok = evaluate(t) && ok;
    std::cout.flush();
    return ok ? 0 : 1;
}
