// A second terminal for the sharing tests: works on a table through the engine while the
// test process does the same. Usage:
//   tables_worker append <table> <count> <tag> [bag]   appends rows TAG=tag, SEQ=1..count
//   tables_worker update <table> <count> <rows> [bag]  adds 1 to HITS of rows 1..rows in turn
//                                                (with a bag: its tags are kept up too)
//   tables_worker hold <table> <how> <folder>    opens and holds (how: exclusive, shared,
//                                                flock, rlock1), writes <folder>/ready and
//                                                waits for <folder>/release (at most 60 s)
//   tables_worker appendloop <table> <folder> [bag]  appends until killed (at most 2 minutes);
//                                                <folder>/ready after 50
//   tables_worker keyloop <table> <bag> <folder> <base>  sets SEQ of rows 1..10 in turn to
//                                                base+1, base+2, ... until killed (at most
//                                                2 minutes); <folder>/ready after 50
//   tables_worker appendhold <table> <bag> <folder> <point>  appends one row and stops there,
//                                                its lock held, until killed (or released):
//                                                point blank (appended, nothing written),
//                                                values (fields set, not written) or keyed
//                                                (written with its keys); <folder>/ready then
// Exit code 0 on success; 2 on bad arguments; 3 when the table could not be opened.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "tests/support/file_wait.h"

using rt::Value;

namespace {

using rt::lib::call;

bool openTable(const std::string& path, bool shared) {
    for (int i = 0; i < 2000; ++i) {
        if (call("DBUSEAREA", {Value::logical(true), Value(), Value::string(path), Value::string("T"),
                               Value::logical(shared), Value::logical(false)}).asLogical())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void appendRow() {
    for (;;) {
        call("DBAPPEND");
        if (!call("NETERR").asLogical()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

void waitFor(const std::filesystem::path& p) { testsupport::waitForFile(p, std::chrono::seconds(60)); }

// The loops a test ends by killing the worker end by themselves after this: a worker whose test
// program was killed first would otherwise write into its folder for ever.
constexpr std::chrono::minutes kLoopLimit{2};

struct LoopLimit {
    std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + kLoopLimit;
    bool reached() const { return std::chrono::steady_clock::now() >= end; }
};

int run(int argc, char** argv) {
    if (argc < 4) return 2;
    std::string cmd = argv[1], table = argv[2];
    if (cmd == "append" && argc >= 5) {
        if (!openTable(table, true)) return 3;
        if (argc >= 6) call("ORDLISTADD", {Value::string(argv[5])});
        int count = std::atoi(argv[3]);
        for (int i = 1; i <= count; ++i) {
            appendRow();
            call("FIELDPUT", {Value::integer(1), Value::string(argv[4])});
            call("FIELDPUT", {Value::integer(2), Value::integer(i)});
            call("DBUNLOCK");
        }
        return 0;
    }
    if (cmd == "update" && argc >= 5) {
        if (!openTable(table, true)) return 3;
        if (argc >= 6) call("ORDLISTADD", {Value::string(argv[5])});
        int count = std::atoi(argv[3]), rows = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            call("DBGOTO", {Value::integer(i % rows + 1)});
            while (!call("DBRLOCK").asLogical()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            Value hits = call("FIELDGET", {Value::integer(3)});
            call("FIELDPUT", {Value::integer(3), Value::integer(hits.asInt64() + 1)});
            call("DBUNLOCK");
        }
        return 0;
    }
    if (cmd == "hold" && argc >= 5) {
        std::string how = argv[3];
        std::filesystem::path folder = argv[4];
        if (!openTable(table, how != "exclusive")) return 3;
        if (how == "flock" && !call("FLOCK").asLogical()) return 4;
        if (how == "rlock1") {
            call("DBGOTO", {Value::integer(1)});
            if (!call("DBRLOCK").asLogical()) return 4;
        }
        touch(folder / "ready");
        waitFor(folder / "release");
        return 0;
    }
    if (cmd == "appendloop") {
        std::filesystem::path folder = argv[3];
        if (!openTable(table, true)) return 3;
        if (argc >= 5) call("ORDLISTADD", {Value::string(argv[4])});
        const LoopLimit limit;
        for (int i = 1; !limit.reached(); ++i) {
            appendRow();
            call("FIELDPUT", {Value::integer(1), Value::string("K")});
            call("FIELDPUT", {Value::integer(2), Value::integer(i)});
            call("FIELDPUT", {Value::integer(4), Value::string("memo " + std::to_string(i))});
            call("DBUNLOCK");
            if (i == 50) touch(folder / "ready");
        }
        return 0;
    }
    if (cmd == "keyloop" && argc >= 6) {
        std::filesystem::path folder = argv[4];
        const int64_t base = std::atoll(argv[5]);
        if (!openTable(table, true)) return 3;
        call("ORDLISTADD", {Value::string(argv[3])});
        const LoopLimit limit;
        for (int64_t i = 1; !limit.reached(); ++i) {
            call("DBGOTO", {Value::integer(i % 10 + 1)});
            while (!call("DBRLOCK").asLogical()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            call("FIELDPUT", {Value::integer(2), Value::integer(base + i)});
            call("DBUNLOCK");
            if (i == 50) touch(folder / "ready");
        }
        return 0;
    }
    if (cmd == "appendhold" && argc >= 6) {
        const std::string point = argv[5];
        std::filesystem::path folder = argv[4];
        if (!openTable(table, true)) return 3;
        call("ORDLISTADD", {Value::string(argv[3])});
        appendRow();
        if (point != "blank") {
            call("FIELDPUT", {Value::integer(1), Value::string("H")});
            call("FIELDPUT", {Value::integer(2), Value::integer(999999)});
            call("FIELDPUT", {Value::integer(4), Value::string("held")});
        }
        if (point == "keyed") call("DBCOMMIT");
        touch(folder / "ready");
        waitFor(folder / "release");
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    rt::runtime();
    rt::installDefaultErrorBlock();
    int rc = run(argc, argv);
    call("DBCLOSEALL");
    return rc;
}
