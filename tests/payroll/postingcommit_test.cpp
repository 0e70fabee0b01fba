// A posting long enough to commit on the way: killed before, at and after a commit, the
// reversal gives the company back as it was, balances included (the journal's rows wait in
// memory with the balances they describe and reach the files before them).
#include "app/payroll/posting.h"
#include "tests/payroll/posting_fixture.h"

#ifndef _WIN32
#include "tests/payroll/killed_run.h"

namespace {

using namespace paytest;

TEST_F(PostingTest, APostingKilledAcrossItsCommitsIsUndoneByTheReversal) {
    defineCutFunction();
    constexpr int kEmployees = app::payroll::kEmployeesPerCommit + 20;
    std::vector<std::vector<std::pair<std::string, Value>>> rows;
    for (int i = 1; i <= kEmployees; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "E%04d", i);
        rows.push_back({{"CODTRA", text(code)}, {"SUELDO", Value::number(1000 + i, 2)},
                        {"PRESTAMO", Value::number(i % 3 == 0 ? 0 : 40 + i % 7, 2)}, {"FECHA_ING", dateOf(2023, 6, 1)}});
    }
    addRows("NMCTATRA.DBF", rows, {"NMCTTRX1.CDX", "NMCTTRX2.CDX", "NMCTTRX3.CDX", "NMCTTRX4.CDX"});
    addConcepts({{"A01", "CORTE()", "SUELDO/2"},
                 {"D02", "PRESTAMO>0", "ACTUAL('50','PRESTAMO')"},
                 {"H01", "", "TOTAL(DFECINIPER, DFECFINPER)"}});
    call("PERIODO");
    call("NOM0501");   // a first period, so the reversal must stop at it
    State before = state();
    int kills = 0;
    // Before the first commit, just after it, and in the last employees.
    for (int n : {app::payroll::kEmployeesPerCommit - 1, app::payroll::kEmployeesPerCommit + 1, kEmployees}) {
        kills += runCutAt(n, [] { call("NOM0501"); });
        call("PERIODO");
        port().answer(1);   // the killed posting left the semaphore red: free it
        call("NOM0502");
        EXPECT_EQ(state(), before) << "killed at employee " << n;
    }
    EXPECT_EQ(kills, 3);
}

}  // namespace
#endif
