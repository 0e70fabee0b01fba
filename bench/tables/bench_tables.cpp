// Appending 200,000 rows to an exclusive table with one commit, against SQLite inserting the
// same rows in one transaction with a prepared statement. Prints both times and the ratio
// SQLite / ours (1 or more: we are at least as fast).
//
//   bench_tables [folder] [rows]
#include <filesystem>

#include "bench/tables/bench_rows.h"

using namespace bench;

namespace {

double ours(const std::filesystem::path& folder, int rows) {
    const std::string table = (folder / "bench.dbf").string();
    createTable(table);
    auto start = Clock::now();
    openExclusive(table);
    appendRows(rows);
    call("DBCLOSEAREA");
    return secondsSince(start);
}

double sqlite(const std::filesystem::path& folder, int rows) {
    const std::string file = (folder / "bench.sqlite").string();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, kCreateBench, nullptr, nullptr, nullptr);
    auto start = Clock::now();
    insertRows(db, rows);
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
