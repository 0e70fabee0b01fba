// Index tags under load, against SQLite with the same indexes:
//   1. appending 200,000 rows to an exclusive table with two tags, one commit, against SQLite
//      inserting the same rows into a table with the same two indexes in one transaction;
//   2. 200,000 random DBSEEKs on the code tag against prepared point SELECTs by code.
// Prints the load average at the start, both times and the ratio SQLite / ours (1 or more: we
// are at least as fast); with --runs N the median, minimum and maximum of each figure and ratio.
// --only ours leaves SQLite out (for profiling our side).
//
//   bench_orders [folder] [rows] [--runs N] [--only ours]
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/tables/bench_rows.h"
#include "bench/tables/bench_stats.h"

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

struct Options {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_orders";
    int rows = 200000, runs = 1;
    bool withSqlite = true;
};

Options parse(int argc, char** argv) {
    Options o;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            o.withSqlite = std::strcmp(argv[++i], "ours") != 0;
        else if (positional++ == 0)
            o.folder = argv[i];
        else
            o.rows = std::atoi(argv[i]);
    }
    return o;
}

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    printLoadAverage();
    std::filesystem::create_directories(o.folder);
    rt::runtime();
    rt::installDefaultErrorBlock();
    std::mt19937 rng(1);
    std::vector<int> probes(static_cast<size_t>(o.rows));
    for (auto& p : probes) p = std::uniform_int_distribution<int>(0, o.rows - 1)(rng);
    std::vector<double> oursAppend, oursSeek, liteAppend, liteSeek;
    int oursFound = 0, liteFound = 0;
    for (int run = 0; run < o.runs; ++run) {
        const Times a = ours(o.folder, o.rows, probes);
        oursAppend.push_back(a.append);
        oursSeek.push_back(a.seek);
        oursFound = a.found;
        if (!o.withSqlite) continue;
        const Times b = sqlite(o.folder, o.rows, probes);
        liteAppend.push_back(b.append);
        liteSeek.push_back(b.seek);
        liteFound = b.found;
    }
    std::printf("append %d rows with two index tags, exclusive, one commit\n", o.rows);
    printFigure("ours", oursAppend, " s");
    if (o.withSqlite) {
        printFigure("sqlite", liteAppend, " s");
        printFigure("ratio sqlite/ours", ratios(liteAppend, oursAppend), "");
    }
    std::printf("%d random seeks by code (found: ours %d, sqlite %d)\n", o.rows, oursFound, liteFound);
    printFigure("ours", oursSeek, " s");
    if (o.withSqlite) {
        printFigure("sqlite", liteSeek, " s");
        printFigure("ratio sqlite/ours", ratios(liteSeek, oursSeek), "");
    }
    return 0;
}
