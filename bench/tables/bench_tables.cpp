// Appending 200,000 rows to an exclusive table with one commit, against SQLite inserting the
// same rows in one transaction with a prepared statement. Prints both times and the ratio
// SQLite / ours (1 or more: we are at least as fast).
//
//   bench_tables [folder] [rows]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/error.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

using rt::Value;
using Clock = std::chrono::steady_clock;

namespace {

Value call(std::string_view name, std::initializer_list<Value> args = {}) { return rt::runtime().call(name, args); }

struct Row {
    std::string code, name;
    double amount;
    int64_t day;
};

Row rowAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "E%08d", (i * 7919) % 1000003);
    return {code, "Empleado numero " + std::to_string(i), (i % 100000) / 100.0, rt::julianFromYMD(2024, 1 + i % 12, 1 + i % 28)};
}

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double ours(const std::filesystem::path& folder, int rows) {
    std::string table = (folder / "bench.dbf").string();
    auto field = [](const char* n, const char* t, int w, int d) {
        return Value::array({Value::string(n), Value::string(t), Value::integer(w), Value::integer(d)});
    };
    call("DBCREATE", {Value::string(table), Value::array({field("CODE", "C", 10, 0), field("NAME", "C", 30, 0),
                                                          field("AMOUNT", "N", 12, 2), field("DAY", "D", 8, 0)})});
    auto start = Clock::now();
    call("DBUSEAREA", {Value::logical(true), Value(), Value::string(table), Value::string("B"), Value::logical(false),
                       Value::logical(false)});
    // Names resolved once, as compiled code calls them.
    rt::Runtime& run = rt::runtime();
    rt::Symbol& append = run.symbols.intern("DBAPPEND");
    rt::Symbol& put = run.symbols.intern("FIELDPUT");
    auto fieldPut = [&](int n, Value v) {
        Value args[] = {Value::integer(n), std::move(v)};
        run.call(put, args);
    };
    for (int i = 0; i < rows; ++i) {
        Row r = rowAt(i);
        run.call(append, {});
        fieldPut(1, Value::string(r.code));
        fieldPut(2, Value::string(r.name));
        fieldPut(3, Value::number(r.amount, 2));
        fieldPut(4, Value::date(r.day));
    }
    call("DBCOMMIT");
    call("DBCLOSEAREA");
    return secondsSince(start);
}

double sqlite(const std::filesystem::path& folder, int rows) {
    std::string file = (folder / "bench.sqlite").string();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE bench (code TEXT, name TEXT, amount REAL, day INTEGER)", nullptr, nullptr, nullptr);
    auto start = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO bench VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        Row r = rowAt(i);
        sqlite3_bind_text(st, 1, r.code.c_str(), static_cast<int>(r.code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, r.name.c_str(), static_cast<int>(r.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, r.amount);
        sqlite3_bind_int64(st, 4, r.day);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double t = secondsSince(start);
    sqlite3_close(db);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "bench_tables";
    int rows = argc > 2 ? std::atoi(argv[2]) : 200000;
    std::filesystem::create_directories(folder);
    rt::runtime();
    rt::installDefaultErrorBlock();
    double a = ours(folder, rows);
    double b = sqlite(folder, rows);
    std::printf("append %d rows, exclusive, one commit\n", rows);
    std::printf("  ours    %8.3f s\n  sqlite  %8.3f s\n  ratio sqlite/ours %.2f\n", a, b, b / a);
    std::printf("(two tags and seeks: bench_orders)\n");
    return 0;
}
