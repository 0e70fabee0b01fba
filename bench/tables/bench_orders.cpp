// Index tags under load, against SQLite with the same indexes:
//   1. appending 200,000 rows to an exclusive table with two tags, one commit, against SQLite
//      inserting the same rows into a table with the same two indexes in one transaction;
//   2. 200,000 random DBSEEKs on the code tag against prepared point SELECTs by code.
// Prints both times and the ratio SQLite / ours (1 or more: we are at least as fast).
//
//   bench_orders [folder] [rows]
#include <filesystem>
#include <random>
#include <vector>

#include "bench/tables/bench_rows.h"

using namespace bench;

namespace {

struct Times {
    double append = 0, seek = 0;
    int found = 0;
};

Times ours(const std::filesystem::path& folder, int rows, const std::vector<int>& probes) {
    Times t;
    const std::string table = (folder / "orders.dbf").string(), bag = (folder / "orders.cdx").string();
    std::filesystem::remove(bag);
    createTable(table);
    auto start = Clock::now();
    openExclusive(table);
    call("ORDCREATE", {Value::string(bag), Value::string("CODE"), Value::string("CODE")});
    call("ORDCREATE", {Value::string(bag), Value::string("DAYCODE"), Value::string("DTOS(DAY)+CODE")});
    appendRows(rows);
    t.append = secondsSince(start);

    rt::Runtime& run = rt::runtime();
    call("ORDSETFOCUS", {Value::string("CODE")});
    rt::Symbol& seek = run.symbols.intern("DBSEEK");
    start = Clock::now();
    for (int p : probes) {
        Value args[] = {Value::string(codeAt(p))};
        if (run.call(seek, args).asLogical()) ++t.found;
    }
    t.seek = secondsSince(start);
    call("DBCLOSEAREA");
    return t;
}

Times sqlite(const std::filesystem::path& folder, int rows, const std::vector<int>& probes) {
    Times t;
    const std::string file = (folder / "orders.sqlite").string();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    auto start = Clock::now();
    sqlite3_exec(db, kCreateBench, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX bycode ON bench (code)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX bydaycode ON bench (day, code)", nullptr, nullptr, nullptr);
    insertRows(db, rows);
    t.append = secondsSince(start);

    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT code, name, amount, day FROM bench WHERE code = ?", -1, &st, nullptr);
    start = Clock::now();
    for (int p : probes) {
        const std::string code = codeAt(p);
        sqlite3_bind_text(st, 1, code.c_str(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) ++t.found;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    t.seek = secondsSince(start);
    sqlite3_close(db);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "bench_orders";
    const int rows = argc > 2 ? std::atoi(argv[2]) : 200000;
    std::filesystem::create_directories(folder);
    rt::runtime();
    rt::installDefaultErrorBlock();
    std::mt19937 rng(1);
    std::vector<int> probes(static_cast<size_t>(rows));
    for (auto& p : probes) p = std::uniform_int_distribution<int>(0, rows - 1)(rng);
    const Times a = ours(folder, rows, probes);
    const Times b = sqlite(folder, rows, probes);
    std::printf("append %d rows with two index tags, exclusive, one commit\n", rows);
    std::printf("  ours    %8.3f s\n  sqlite  %8.3f s\n  ratio sqlite/ours %.2f\n", a.append, b.append, b.append / a.append);
    std::printf("%d random seeks by code (found: ours %d, sqlite %d)\n", rows, a.found, b.found);
    std::printf("  ours    %8.3f s\n  sqlite  %8.3f s\n  ratio sqlite/ours %.2f\n", a.seek, b.seek, b.seek / a.seek);
    return 0;
}
