// Times the payroll posting of a demo company: the concept evaluations alone (the posting's
// loop without writes), then NOM0501 in automatic mode over every employee and concept, its
// reversal, the posting's floor (the very rows it wrote, written again through the table
// engine alone, posting_floor.h) with the ratio posting/floor, and the history appends alone
// (the posting's rows without formulas). Prints one "name value" line per figure, for run.sh
// to set beside another run's. Each timed side follows the same untimed warm-up of the heap
// (memory_state.h), so that none is timed with page faults another was spared, and prints the
// page faults it took beside its time.
//
//   posting_bench FOLDER [EMPLOYEES [post|eval|reverse]]   (the folder is made afresh; default
//   10000 employees; "post" times the posting alone, "eval" the evaluations alone, "reverse"
//   the posting and its reversal, for a profiler)
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "memory_state.h"
#include "posting_floor.h"
#include "app/demo/demo.h"
#include "runtime/lib/values.h"
#include "app/payroll/concepts.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/posting.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/scriptedport.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/tables/counters.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;
namespace pay = app::payroll;

// Heap touched before each timed side, above what the largest side needs: every side then
// starts with the same touched memory, whatever ran before it.
constexpr size_t kWarmBytes = size_t{256} << 20;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Processor seconds of this process (user and system). On Windows clock() counts wall time.
double cpuSeconds() {
#ifdef _WIN32
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto secs = [](FILETIME f) { return static_cast<double>((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e7; };
    return secs(kernel) + secs(user);
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The system's share of those seconds: under Wine the file writes and locks land there.
double kernelSeconds() {
#ifdef _WIN32
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    return static_cast<double>((uint64_t(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime) / 1e7;
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
#endif
}

void figure(const char* name, double v) { std::printf("%-26s %.6g\n", name, v); }

using rt::lib::call;

int64_t rowCount(const char* file) {
    call("DBUSEAREA", {Value::logical(true), Value(), Value::string(file), Value::string("CNT"), Value::logical(true)});
    int64_t n = call("RECCOUNT").asInt64();
    call("DBCLOSEAREA");
    return n;
}

// The company selected as the program selects it, without screens: globals, table names,
// constants, the last period, automatic mode.
void selectCompany(int year) {
    app::applyStartSettings();
    app::declareWindowGlobals();
    app::declareWorkingGlobals();
    app::setPublic("USER", Value::string("BENCH01"));
    app::setPublic("G_CAMINO", Value::string("DEMO1\\"));
    app::setTablePaths();
    app::setPublic("G_TIPONOM", Value::string("Q"));
    app::setPublic("G_FECHA", Value::string("15-01-" + std::to_string(year)));
    app::setPublic("G_FECHA_INI", call("STOD", {Value::string(std::to_string(year) + "0101")}));
    app::setPublic("G_REDONDEO", Value::logical(true));
    app::setPublic("G_ACTSAL", Value::logical(false));
    app::setPublic("REV_ACTUAL", Value::logical(false));
    call("PUTINIFIN");
    call("INICONST");
    call("PERIODO");
    rt::send(app::var("OAP1"), "_lActuAutom", {Value::logical(true)});
}

struct Counts {
    rt::tables::EngineCounters engine;
    uint64_t evaluations;
    uint64_t pageFaults;
    static Counts now() { return {rt::tables::engineCounters(), pay::postingRun().evaluations, postingbench::pageFaults()}; }
};

void engineFigures(const Counts& a, const Counts& b) {
    figure("index_inserts", static_cast<double>(b.engine.indexInserts - a.engine.indexInserts));
    figure("file_opens", static_cast<double>(b.engine.opens - a.engine.opens));
    figure("lock_calls", static_cast<double>(b.engine.locks - a.engine.locks));
    figure("reads", static_cast<double>(b.engine.reads - a.engine.reads));
    figure("writes", static_cast<double>(b.engine.writes - a.engine.writes));
}

std::vector<std::string> postedCodes() {
    std::vector<std::string> codes;
    app::Table concepts = app::Table::byAlias("NMCONCEP");
    for (concepts.goTop(); !concepts.eof(); concepts.skip()) {
        std::string code = rt::upperName(concepts.text("CODCON"));
        if (!code.empty() && (code[0] == 'A' || code[0] == 'D' || code[0] == 'H')) codes.push_back(code);
    }
    return codes;
}

bool openPostingTables() {
    return app::openTable("NMCONCEP", "DEMO1\\NMCONCEP.DBF", "S", {"DEMO1\\NMCOCEX1.CDX"}) &&
           app::openTable("NMTRATRA", "DEMO1\\NMTRATRA.DBF", "S", {"DEMO1\\NMTRTRX1.CDX"}) &&
           app::openTable("NMHISTRA", "DEMO1\\NMHISTRA.DBF", "S",
                          {"DEMO1\\NMHITRX1.CDX", "DEMO1\\NMHITRX2.CDX", "DEMO1\\NMHITRX3.CDX", "DEMO1\\NMHITRX4.CDX"}) &&
           app::openTable("NMCTATRA", "DEMO1\\NMCTATRA.DBF", "S", {"DEMO1\\NMCTTRX1.CDX"});
}

// The posting's evaluations without its writes: every posted concept of every employee
// computed as the posting computes it (its tables held as the posting holds them), balances
// left alone, nothing appended.
void evaluationOnly(int64_t start, int64_t end) {
    if (!openPostingTables()) {
        std::fprintf(stderr, "posting_bench: tables not opened\n");
        return;
    }
    // The loans table too, as the posting opens and holds it.
    const std::string loans = app::textVar("NMPRESTM"), loansIndex = app::textVar("NMPRESTX");
    if (app::fileExists(loans)) app::openTable("PRESTAMO", loans, "S", {loansIndex});
    for (const char* alias : {"NMCONCEP", "NMTRATRA", "NMHISTRA", "NMCTATRA", "PRESTAMO"})
        if (app::Table t = app::Table::byAlias(alias); t.isOpen()) t.lockFile();
    app::Table employees = app::Table::byAlias("NMCTATRA");
    std::vector<std::string> codes = postedCodes();
    pay::PostingRun& run = pay::postingRun();
    run.active = true;
    run.periodStart = start;
    run.periodEnd = end;
    Counts before = Counts::now();
    Clock::time_point t = Clock::now();
    int64_t results = 0;
    employees.order(1);
    for (employees.goTop(); !employees.eof(); employees.skip()) {
        app::setPublic("XCODTRA", employees.get("CODTRA"));
        app::setPublic("LISTA_CON", Value::string(" "));
        for (const std::string& code : codes) app::setPublic("CON_" + code, Value::number(0, 2));
        run.done.clear();
        for (const std::string& code : codes) {
            app::setPublic("XCODCON", Value::string(code));
            pay::ConceptResult r = pay::evaluateConcept(code, pay::Evaluator::Posting);
            if (pay::nonZero(r.value)) {
                app::setPublic("CON_" + code, Value::number(r.value, 2));
                ++results;
            }
        }
    }
    double secs = since(t);
    Counts after = Counts::now();
    run.active = false;
    run.done.clear();
    call("DBCLOSEALL");
    figure("evalonly_seconds", secs);
    figure("evalonly_evaluations", static_cast<double>(after.evaluations - before.evaluations));
    figure("evalonly_results", static_cast<double>(results));
    figure("evalonly_eval_per_sec", static_cast<double>(after.evaluations - before.evaluations) / secs);
    figure("evalonly_page_faults", static_cast<double>(after.pageFaults - before.pageFaults));
}

// The posting's appends without its formulas: `rows` history rows of a later period, many
// concepts per employee, through the same table layer as the posting, the table held.
void appendOnly(int64_t rows, int64_t start, int64_t end, const std::vector<std::string>& employeeCodes) {
    if (!app::openTable("NMHISTRA", "DEMO1\\NMHISTRA.DBF", "S",
                        {"DEMO1\\NMHITRX1.CDX", "DEMO1\\NMHITRX2.CDX", "DEMO1\\NMHITRX3.CDX", "DEMO1\\NMHITRX4.CDX"}))
        return;
    app::Table history = app::Table::byAlias("NMHISTRA");
    const char* codes[] = {"A01", "A02", "A05", "A10", "A14", "A21", "D01", "D02", "D11", "D14",
                           "H01", "H02", "H04", "H05", "H06", "H09", "H10", "H11", "H12", "H13"};
    Counts before = Counts::now();
    Clock::time_point t = Clock::now();
    history.lockFile();   // held, as the posting holds it
    int64_t done = 0;
    for (size_t e = 0; done < rows; e = (e + 1) % employeeCodes.size())
        for (const char* code : codes) {
            if (done++ >= rows) break;
            pay::ConceptResult r;
            r.value = 1000.0 + static_cast<double>(done % 977);
            history.append();
            history.put("CODTRA", Value::string(employeeCodes[e]));
            history.put("CODCON", Value::string(code));
            history.put("DESDE", Value::date(start));
            history.put("HASTA", Value::date(end));
            history.put("IMPORTE", Value::number(r.value, 2));
        }
    history.commit();
    history.unlockFile();
    double secs = since(t);
    Counts after = Counts::now();
    call("DBCLOSEALL");
    figure("append_seconds", secs);
    figure("append_rows", static_cast<double>(rows));
    figure("append_rows_per_sec", static_cast<double>(rows) / secs);
    figure("append_lock_calls", static_cast<double>(after.engine.locks - before.engine.locks));
    figure("append_writes", static_cast<double>(after.engine.writes - before.engine.writes));
    figure("append_page_faults", static_cast<double>(after.pageFaults - before.pageFaults));
}

std::vector<std::string> employeeCodes() {
    std::vector<std::string> out;
    call("DBUSEAREA", {Value::logical(true), Value(), Value::string("DEMO1\\NMCTATRA.DBF"), Value::string("EMP"),
                       Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) out.push_back(call("FIELDGET", {Value::integer(1)}).str());
    call("DBCLOSEAREA");
    return out;
}

}  // namespace

int run(int argc, char** argv, app::ui::ScriptedPort*& port);

int main(int argc, char** argv) {
    app::ui::ScriptedPort* port = nullptr;
    try {
        return run(argc, argv, port);
    } catch (...) {
        std::fprintf(stderr, "posting_bench: the run stopped on an error\n");
        if (port)
            for (const app::ui::Shown& s : port->shown())
                if (s.kind == "error" || s.kind == "stop" || s.kind == "alert")
                    std::fprintf(stderr, "  %s: %s\n", s.title.c_str(), s.message.c_str());
        return 1;
    }
}

int run(int argc, char** argv, app::ui::ScriptedPort*& port) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: posting_bench <carpeta> [trabajadores]\n");
        return 2;
    }
    std::string folder = argv[1];
    int employees = argc > 2 ? std::atoi(argv[2]) : 10000;
    const std::string mode = argc > 3 ? argv[3] : "";
    const bool postOnly = mode == "post";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    postingbench::keepFreedMemory();
    postingbench::HeapWarmer warmer(kWarmBytes);
    rt::runtime();
    app::registerShellFunctions();
    pay::attachPayrollToCompanies();
    pay::registerPayrollDateFunctions();
    pay::registerPayrollEngineFunctions();
    app::novelties::registerNoveltyEngineFunctions();
    rt::runtime().call("ERRORSYS");
    auto quiet = std::make_unique<app::ui::ScriptedPort>();
    port = quiet.get();
    app::ui::installPort(std::move(quiet));

    Clock::time_point t = Clock::now();
    std::string error;
    app::demo::Options options;
    options.employees = employees;
    if (!app::demo::createProgramFolder(folder, options, error)) {
        std::fprintf(stderr, "posting_bench: %s\n", error.c_str());
        return 1;
    }
    double demoSecs = since(t);
    std::filesystem::current_path(folder);
    int year = static_cast<int>(call("YEAR", {call("DATE")}).asInt64());
    selectCompany(year);

    figure("employees", employees);
    figure("concepts", static_cast<double>(rowCount("DEMO1\\NMCONCEP.DBF")));
    figure("demo_seconds", demoSecs);

    // The evaluations alone first, over the same empty history the posting starts from.
    int64_t start = call("STOD", {Value::string(std::to_string(year) + "0101")}).julian();
    if (mode.empty() || mode == "eval") {
        warmer.warm();
        evaluationOnly(start, start + 14);
    }
    if (mode == "eval") return 0;

    warmer.warm();
    Counts before = Counts::now();
    t = Clock::now();
    const double cpu = cpuSeconds();
    const double kernel = kernelSeconds();
    call("NOM0501");
    double postSecs = since(t);
    double postCpu = cpuSeconds() - cpu;
    double postKernel = kernelSeconds() - kernel;
    Counts after = Counts::now();
    int64_t rows = rowCount("DEMO1\\NMHISTRA.DBF");
    for (const app::ui::Shown& s : port->shown())
        if (s.kind == "error" || s.kind == "stop" || s.kind == "alert")
            std::fprintf(stderr, "posting_bench: %s: %s\n", s.title.c_str(), s.message.c_str());
    if (app::textVar("G_FECHA") != "31-01-" + std::to_string(year)) {
        std::fprintf(stderr, "posting_bench: the posting did not complete (G_FECHA %s)\n", app::textVar("G_FECHA").c_str());
        return 1;
    }
    figure("history_rows", static_cast<double>(rows));
    engineFigures(before, after);
    figure("evaluations", static_cast<double>(after.evaluations - before.evaluations));
    figure("post_seconds", postSecs);
    figure("post_cpu_seconds", postCpu);   // the processor's share: steadier on a busy machine
    figure("post_kernel_seconds", postKernel);
    figure("post_page_faults", static_cast<double>(after.pageFaults - before.pageFaults));
    figure("post_eval_per_sec", static_cast<double>(after.evaluations - before.evaluations) / postSecs);
    figure("post_rows_per_sec", static_cast<double>(rows) / postSecs);

    if (postOnly) return 0;
    call("DBCLOSEALL");   // as the program does after a posting and after a reversal
    // The posting's rows for the floor, read back before the reversal deletes them (not in a
    // profiling run of the reversal, whose system calls they would join).
    floorbench::PostedWrites written;
    if (mode.empty()) written = floorbench::capturePostedWrites("DEMO1\\");
    warmer.warm();
    before = Counts::now();
    t = Clock::now();
    const double reverseCpu = cpuSeconds();
    call("NOM0502");
    double reverseSecs = since(t);
    double reverseCpuSecs = cpuSeconds() - reverseCpu;
    after = Counts::now();
    figure("reverse_seconds", reverseSecs);
    figure("reverse_cpu_seconds", reverseCpuSecs);
    figure("reverse_page_faults", static_cast<double>(after.pageFaults - before.pageFaults));
    figure("reverse_file_opens", static_cast<double>(after.engine.opens - before.engine.opens));
    figure("reverse_lock_calls", static_cast<double>(after.engine.locks - before.engine.locks));
    figure("reverse_reads", static_cast<double>(after.engine.reads - before.engine.reads));
    figure("reverse_writes", static_cast<double>(after.engine.writes - before.engine.writes));
    call("DBCLOSEALL");
    if (mode == "reverse") return 0;

    warmer.warm();
    const floorbench::FloorFigures floor = floorbench::writeFloor(written, "DEMO1\\", "FLOOR\\", pay::kEmployeesPerCommit);
    figure("floor_seconds", floor.seconds);
    figure("floor_page_faults", static_cast<double>(floor.pageFaults));
    figure("floor_rows", static_cast<double>(floor.rows));
    figure("floor_journal_rows", static_cast<double>(written.journalRows));
    figure("floor_index_inserts", static_cast<double>(floor.work.indexInserts));
    figure("floor_lock_calls", static_cast<double>(floor.work.locks));
    figure("floor_writes", static_cast<double>(floor.work.writes));
    figure("post_over_floor", postSecs / floor.seconds);

    const std::vector<std::string> codes = employeeCodes();
    warmer.warm();
    appendOnly(rows, start + 15, start + 30, codes);
    return 0;
}
