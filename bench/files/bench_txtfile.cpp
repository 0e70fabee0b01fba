// TTxtFile over a text file of 10,000 lines against the same work done with plain FOPEN,
// FREAD, FSEEK and FWRITE in 2,048-byte blocks, one run each:
//   1. count the lines (TTxtFile:New counts them);
//   2. walk to the last line and back to the first, line by line;
//   3. append 1,000 lines.
// Prints both times and the ratio ours / plain per task.
//
//   bench_txtfile [folder] [lines]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

constexpr int64_t kBlock = 2048;
constexpr int kAppended = 1000;

using rt::lib::call;
using rt::lib::num;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string lineAt(int i) { return "Empleado " + std::to_string(i) + ";Liquidacion;" + std::to_string(i * 37 % 9973); }

void writeSample(const std::string& file, int lines) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < lines; ++i) out << (i ? "\r\n" : "") << lineAt(i);
}

struct Times {
    double count = 0, walk = 0, append = 0;
    int64_t lines = 0, walked = 0;
};

Times ours(const std::string& file) {
    Times t;
    auto start = Clock::now();
    Value f = rt::send(call("TTXTFILE"), "New", {Value::string(file)});
    t.lines = rt::send(f, "RecCount").asInt64();
    t.count = secondsSince(start);
    start = Clock::now();
    while (rt::send(f, "Skip").asLogical()) ++t.walked;
    while (rt::send(f, "Skip", {num(-1)}).asLogical()) ++t.walked;
    t.walk = secondsSince(start);
    start = Clock::now();
    for (int i = 0; i < kAppended; ++i) rt::send(f, "Add", {Value::string(lineAt(i))});
    t.append = secondsSince(start);
    rt::send(f, "End");
    return t;
}

// Plain file functions: a block read at `at` (up to the file's end).
std::string blockAt(const Value& h, int64_t at, int64_t n) {
    rt::Cell buf(Value::string(std::string(static_cast<size_t>(n), ' ')));
    call("FSEEK", {h, num(at)});
    int64_t got = call("FREAD", {h, Value::byRef(&buf), num(n)}).asInt64();
    return buf.value.str().substr(0, static_cast<size_t>(got));
}

Times plain(const std::string& file) {
    Times t;
    auto start = Clock::now();
    Value h = call("FOPEN", {Value::string(file), num(2)});
    int64_t size = call("FSEEK", {h, num(0), num(2)}).asInt64();
    for (int64_t at = 0; at < size; at += kBlock - 1) {   // a CR LF may cross a border
        std::string b = blockAt(h, at, kBlock);
        for (size_t p = b.find("\r\n"); p != std::string::npos && p + 1 < b.size(); p = b.find("\r\n", p + 2))
            ++t.lines;
    }
    if (size > 0) ++t.lines;
    t.count = secondsSince(start);
    start = Clock::now();
    int64_t at = 0;   // forwards: the next CR LF from the line's start
    for (;;) {
        std::string b = blockAt(h, at, kBlock);
        size_t p = b.find("\r\n");
        if (p == std::string::npos) break;
        at += static_cast<int64_t>(p) + 2;
        ++t.walked;
    }
    while (at > 0) {   // backwards: the CR LF before the previous line
        int64_t from = std::max<int64_t>(at - 2 - kBlock, 0);
        std::string b = blockAt(h, from, at - 2 - from);
        size_t p = b.rfind("\r\n");
        at = p == std::string::npos ? 0 : from + static_cast<int64_t>(p) + 2;
        ++t.walked;
    }
    t.walk = secondsSince(start);
    start = Clock::now();
    for (int i = 0; i < kAppended; ++i) {
        call("FSEEK", {h, num(0), num(2)});
        call("FWRITE", {h, Value::string("\r\n" + lineAt(i))});
    }
    t.append = secondsSince(start);
    call("FCLOSE", {h});
    return t;
}

void row(const char* what, double mine, double theirs) {
    std::printf("%-28s %10.4f s %10.4f s %8.2f\n", what, mine, theirs, theirs > 0 ? mine / theirs : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    int lines = argc > 2 ? std::stoi(argv[2]) : 10000;
    std::string a = (folder / "bench_txtfile_a.txt").string(), b = (folder / "bench_txtfile_b.txt").string();
    rt::runtime();   // the run-time's start-up is no part of either figure
    writeSample(a, lines);
    writeSample(b, lines);
    Times mine = ours(a), theirs = plain(b);
    std::printf("%d lines (TTxtFile counted %lld, plain %lld; lines walked %lld and %lld)\n", lines,
                static_cast<long long>(mine.lines), static_cast<long long>(theirs.lines),
                static_cast<long long>(mine.walked), static_cast<long long>(theirs.walked));
    std::printf("%-28s %12s %12s %8s\n", "task", "TTxtFile", "FREAD/FWRITE", "ratio");
    row("count the lines", mine.count, theirs.count);
    row("walk to the end and back", mine.walk, theirs.walk);
    row("append 1,000 lines", mine.append, theirs.append);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    return 0;
}
