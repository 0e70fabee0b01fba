// Evaluates the benchmark formulas (formulas.txt, first column) with the expression compiler
// and machine, each as many times as asked, with the variables of variables.txt as publics.
// Prints the processor seconds taken: "ours SECONDS EVALUATIONS". With a fourth argument,
// writes each formula's value there, one line each, for run.sh to compare with the other sides.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"

namespace {

std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> out;
    size_t b = 0;
    for (;;) {
        size_t e = line.find('\t', b);
        out.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) return out;
        b = e + 1;
    }
}

// A value as the other sides of the bench write theirs.
std::string shown(const rt::Value& v) {
    if (v.isNumber()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.12g", v.asDouble());
        return buf;
    }
    if (v.isLogical()) return v.asLogical() ? ".T." : ".F.";
    return v.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: formula_bench FORMULAS VARIABLES ROUNDS [RESULTS]\n";
        return 2;
    }
    long rounds = std::atol(argv[3]);
    rt::runtime();
    rt::FrameGuard frame("BENCH", {});
    rt::ErrorBlockScope errors(rt::breakBlock());

    std::ifstream vars(argv[2]);
    std::string line;
    while (std::getline(vars, line)) {
        auto c = columns(line);
        if (c.size() < 3) continue;
        rt::runtime().memvars.declarePublic(c[0]);
        rt::runtime().memvars.assign(c[0], c[1] == "N" ? rt::Value::fromLiteral(c[2]) : rt::Value::string(c[2]));
    }
    std::vector<rt::Value> blocks;
    std::ifstream formulas(argv[1]);
    while (std::getline(formulas, line)) {
        auto c = columns(line);
        if (!c[0].empty()) blocks.push_back(rt::compileBlock(c[0]));
    }

    rt::Runtime& r = rt::runtime();
    if (argc > 4) {
        std::ofstream out(argv[4]);
        for (size_t i = 0; i < blocks.size(); ++i) out << i + 1 << '\t' << shown(r.evalBlock(blocks[i])) << '\n';
    }
    double check = 0;
    std::clock_t start = std::clock();
    for (long i = 0; i < rounds; ++i)
        for (const rt::Value& b : blocks) {
            rt::Value v = r.evalBlock(b);
            if (v.isNumber()) check += v.asDouble();
        }
    double secs = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("ours %.3f %ld (check %.0f)\n", secs, rounds * static_cast<long>(blocks.size()), check);
    return 0;
}
