// What both table benchmarks share: the generated rows, our table created and filled through
// the functions compiled code calls, and SQLite's table filled by one prepared statement.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace bench {

using rt::Value;
using Clock = std::chrono::steady_clock;

using rt::lib::call;

inline double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct Row {
    std::string code, name;
    double amount;
    int64_t day;
};

inline std::string codeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "E%08d", (i * 7919) % 1000003);
    return code;
}

inline Row rowAt(int i) {
    return {codeAt(i), "Empleado numero " + std::to_string(i), (i % 100000) / 100.0,
            rt::julianFromYMD(2024, 1 + i % 12, 1 + i % 28)};
}

// Creates the table CODE, NAME, AMOUNT, DAY.
inline void createTable(const std::string& table) {
    auto field = [](const char* n, const char* t, int w, int d) {
        return Value::array({Value::string(n), Value::string(t), Value::integer(w), Value::integer(d)});
    };
    call("DBCREATE", {Value::string(table), Value::array({field("CODE", "C", 10, 0), field("NAME", "C", 30, 0),
                                                          field("AMOUNT", "N", 12, 2), field("DAY", "D", 8, 0)})});
}

// Opens the table exclusively in a new area.
inline void openExclusive(const std::string& table) {
    call("DBUSEAREA", {Value::logical(true), Value(), Value::string(table), Value::string("B"), Value::logical(false),
                       Value::logical(false)});
}

// Appends rows 0 .. rows-1 to the current area, names resolved once as compiled code does.
inline void appendRows(int rows) {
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
}

// Inserts the same rows into SQLite's table "bench" in one transaction.
inline void insertRows(sqlite3* db, int rows) {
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
}

inline constexpr const char* kCreateBench = "CREATE TABLE bench (code TEXT, name TEXT, amount REAL, day INTEGER)";

}  // namespace bench
