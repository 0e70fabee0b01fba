// Times DISCOBANCO's bank file over a demo company of many employees paid by deposit at the
// company's bank (the script "MBc001z.rpo" run once for the header and once per worker)
// against a reference: the same lines written straight from the employee table. Prints each
// figure and the ratio DISCOBANCO / reference side by side; not a test.
//
//   bankfile_bench FOLDER [EMPLOYEES]   (the folder is made afresh; default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/demo/demo.h"
#include "app/payroll/library.h"
#include "app/reports/bankfile.h"
#include "app/reports/reports.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/scriptedport.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/uiport.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"

namespace {

using rt::Value;
using rt::lib::call;
using Clock = std::chrono::steady_clock;

// Seconds on the steady clock, which a change of the system time does not disturb.
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
// Six significant digits: 10002 prints whole, but 1234567 would come out as 1.23457e+06.
void figure(const char* name, double v) { std::printf("%-22s %.6g\n", name, v); }

// Written into the employee rows, the company register and the reference header alike, so the
// three cannot drift apart.
constexpr const char* kBank = "BANCO DEMO";
constexpr const char* kFile = "BANCO.TXT";

// Every employee active, hired long ago, paid by deposit at the company's bank; the company's
// register row names that bank; one posted period with a history row.
void preparePayees() {
    // The last argument, false, opens the table unshared, so the FIELDPUT calls below need no
    // record locks.
    call("DBUSEAREA", {Value::logical(true), Value(), Value::string("DEMO1\\NMCTATRA.DBF"), Value::string("E"), Value::logical(false)});
    const Value hired = call("STOD", {Value::string("20200101")});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        for (auto [field, value] : {std::pair<const char*, Value>{"COND_EMP", Value::string("A")}, {"FORMA_PAG", Value::string("D")},
                                    {"BANCO", Value::string(kBank)}, {"FECHA_ING", hired}})
            call("FIELDPUT", {call("FIELDPOS", {Value::string(field)}), value});
        // The account derives from the record number, so it differs for each employee: record 1
        // gets 100001, record 10000 gets 110000.
        call("FIELDPUT", {call("FIELDPOS", {Value::string("CTA_CORR")}),
                          Value::string(std::to_string(100000 + call("RECNO").asInt64()))});
    }
    call("DBCLOSEAREA");
    call("DBUSEAREA", {Value::logical(true), Value(), Value::string("NMCOM.NOM"), Value::string("R"), Value::logical(false)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        call("FIELDPUT", {call("FIELDPOS", {Value::string("BANCO")}), Value::string(kBank)});
        // The same number stands in the header that referenceFile writes by hand; change both
        // together.
        call("FIELDPUT", {call("FIELDPOS", {Value::string("NIT")}), Value::string("900123")});
    }
    call("DBCLOSEAREA");
    for (const char* table : {"DEMO1\\NMFECNOM.DBF", "DEMO1\\NMHISTRA.DBF"}) {
        call("DBUSEAREA", {Value::logical(true), Value(), Value::string(table), Value::string("P"), Value::logical(false)});
        call("DBAPPEND");
        // Both tables take the same steps and the file name picks the fields: NMFECNOM gets the
        // period's two dates, NMHISTRA a start date and an employee code.
        const bool periods = std::string(table).find("NMFECNOM") != std::string::npos;
        call("FIELDPUT", {call("FIELDPOS", {Value::string(periods ? "FECHA_DES" : "DESDE")}), call("STOD", {Value::string("20260101")})});
        if (periods) call("FIELDPUT", {call("FIELDPOS", {Value::string("FECHA_HAS")}), call("STOD", {Value::string("20260115")})});
        else call("FIELDPUT", {call("FIELDPOS", {Value::string("CODTRA")}), Value::string("E000001")});
        // Frees the alias "P" for the next table of the loop.
        call("DBCLOSEAREA");
    }
}

// The reference: the same lines from the employee table in code order, written straight.
size_t referenceFile(const std::string& path) {
    // Binary mode, so each "\r\n" below reaches the file as written; text mode on Windows would
    // add a second CR.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Must stay in step with the header expression of the script in main, since nothing compares
    // the contents of the two files.
    out << "H" << kBank << "|900123|N\r\n";
    // Starts at 1 for the header; the trailer is added on return, so 10000 payees give 10002.
    size_t lines = 1;
    // Clears the areas the timed run may have left, so that the alias NMCTATRA is free. Opening
    // and closing the table count in the reference's time.
    app::Table::closeAll();
    app::openTable("NMCTATRA", "DEMO1\\NMCTATRA.DBF", "S", {"DEMO1\\NMCTTRX1.CDX"});
    app::Table employees = app::Table::byAlias("NMCTATRA");
    employees.order(1);
    for (employees.goTop(); !employees.eof(); employees.skip()) {
        // preparePayees makes every row pass; the test keeps the reference right if the data is
        // later varied.
        if (employees.text("COND_EMP") != "A" || employees.text("FORMA_PAG") != "D") continue;
        out << "D" << rt::lib::trimmed(employees.text("CODTRA")) << "|" << rt::lib::trimmed(employees.text("CTA_CORR")) << "\r\n";
        ++lines;
    }
    // The trailer has no line end, as the return value and linesOf both allow for.
    out << "T";
    app::Table::closeAll();
    return lines + 1;
}

size_t linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    size_t n = 0;
    // getline also counts a last line without an end: "H\r\nD\r\nT" gives 3. A file that cannot be
    // opened gives 0.
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace

// The order is fixed: functions are registered before they are called by name, the folder is
// created before it becomes the current one, and all data and the script are ready before the
// clock starts. Wrong usage exits with 2, a failed run with 1.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: bankfile_bench <carpeta> [trabajadores]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int employees = argc > 2 ? std::atoi(argv[2]) : 10000;
    std::error_code ec;
    // Deletes whatever the named folder holds. An error here is not reported; the run goes on to
    // createProgramFolder, whose failure ends it.
    std::filesystem::remove_all(folder, ec);
    rt::runtime();
    app::registerShellFunctions();
    app::payroll::attachPayrollToCompanies();
    app::reports::registerReportFunctions();
    call("ERRORSYS");
    app::ui::installPort(std::make_unique<app::ui::ScriptedPort>());
    std::string error;
    app::demo::Options options;
    options.employees = employees;
    if (!app::demo::createProgramFolder(folder, options, error)) {
        std::fprintf(stderr, "bankfile_bench: %s\n", error.c_str());
        return 1;
    }
    // From here the relative paths, such as DEMO1 and PRUEBA, lie inside the new folder. The
    // folder argument itself was resolved from the starting directory, so it must not be used
    // again after this.
    std::filesystem::current_path(folder);
    app::applyStartSettings();
    app::declareWindowGlobals();
    app::declareWorkingGlobals();
    app::setPublic("USER", Value::string("BENCH01\\"));
    app::setPublic("USERTERMIN", Value::string("BENCH01\\"));
    // The same company folder that preparePayees fills and where the bank file is looked for
    // afterwards.
    app::setPublic("G_CAMINO", Value::string("DEMO1\\"));
    app::setPublic("G_FECHA", Value::string("15-01-2026"));
    app::setPublic("OAPEJEC", app::newBag({{"nLinEjec", Value::integer(0)}}));
    app::setPublic("_FORM", Value::array({Value::string("EXT")}));
    app::setTablePaths();
    preparePayees();
    std::filesystem::create_directories("PRUEBA");
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before writeBankFile runs. Its first line adds the header when LFIRSTLINE is true and a
    // worker's line otherwise; its second adds the trailer once LHACEFILE exists as a logical.
    std::ofstream(std::string("PRUEBA/") + app::reports::kBankScript, std::ios::binary)
        << "IF(LFIRSTLINE, OTEXTFILE:Add(\"H\" + CBANCO + \"|\" + CNITEMP + \"|\" + CTIPNIT), "
           "OTEXTFILE:Add(\"D\" + TRIM(NMCTATRA->CODTRA) + \"|\" + TRIM(NMCTATRA->CTA_CORR)))\r\n"
           "IF(TYPE(\"LHACEFILE\") == \"L\", OTEXTFILE:Add(\"T\"), NIL)\r\n";

    app::reports::BankFileRequest request;
    request.fileName = kFile;
    // Started after all the preparation, so the time covers writeBankFile alone.
    Clock::time_point t = Clock::now();
    const bool written = app::reports::writeBankFile(request, nullptr);
    // Taken before the result is tested, to keep the check out of the figure.
    const double bankSecs = since(t);
    if (!written) {
        std::fprintf(stderr, "bankfile_bench: DISCOBANCO wrote no file\n");
        return 1;
    }
    t = Clock::now();
    const size_t referenceLines = referenceFile("DEMO1/REFERENCIA.TXT");
    const double referenceSecs = since(t);

    figure("employees", employees);
    // Counted outside both timings. The two line counts are printed but not compared: if they
    // differ, the ratio sets unequal work side by side.
    figure("lines", static_cast<double>(linesOf(std::string("DEMO1/") + kFile)));
    figure("reference_lines", static_cast<double>(referenceLines));
    std::printf("%-22s %14s %14s %8s\n", "figure", "discobanco", "reference", "ratio");
    // A reference time of zero prints a ratio of 0 instead of dividing by it. With 3.0 s against
    // 0.5 s the ratio is 6.0.
    std::printf("%-22s %14.4f %14.4f %8.1f\n", "seconds", bankSecs, referenceSecs, referenceSecs > 0 ? bankSecs / referenceSecs : 0);
    // The rate counts employees, not file lines, so header and trailer are left out: 10000 in 2 s
    // gives 5000.
    std::printf("%-22s %14.0f %14.0f\n", "lines_per_second", employees / bankSecs, employees / referenceSecs);
    return 0;
}
