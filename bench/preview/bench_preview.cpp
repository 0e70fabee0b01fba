// Printing to the spool and showing its pages: 10,000 rows of 6 columns written through a
// spooling TPrinter (one Windows metafile per page) against the same texts written straight
// into per-page metafiles; then the preview's page control drawing the first and the last page
// (the last one must show as fast as the first) and the memory taken per page spooled.
// bench_preview [RUNS] (default 5): both sides alternate; medians with minimum and maximum.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/runstats.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/tprinter.h"
#include "source/winapi/gdi.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000, kColumns = 6, kRowsPerPage = 60, kRowHeight = 100, kColumnWidth = 700;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string cell(int row, int column) {
    return column == 0 ? "Empleado " + std::to_string(row) : std::to_string(row * 37 % 100000 + column) + ".00";
}

size_t workingSet() {
    PROCESS_MEMORY_COUNTERS pmc{};
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.WorkingSetSize;
}

// Ours: StartPage, Say per cell, EndPage, through the printer object.
double spoolThroughPrinter(const Value& printer) {
    static const rt::Selector kStart("StartPage"), kEnd("EndPage"), kSay("Say");
    Clock::time_point t0 = Clock::now();
    for (int row = 0; row < kRows; ++row) {
        if (row % kRowsPerPage == 0) kStart(printer);
        const int y = 300 + (row % kRowsPerPage) * kRowHeight;
        for (int c = 0; c < kColumns; ++c)
            kSay(printer, {Value::integer(y), Value::integer(300 + c * kColumnWidth), Value::string(cell(row, c))});
        if (row % kRowsPerPage == kRowsPerPage - 1 || row == kRows - 1) kEnd(printer);
    }
    return msSince(t0);
}

// The reference: the same texts straight into one metafile per page.
double spoolDirect(const std::string& folder) {
    win::gdi::Font font(CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "COURIER"));
    Clock::time_point t0 = Clock::now();
    HDC page = nullptr;
    std::optional<win::gdi::Selection> chosen;   // the font, in the page being recorded
    for (int row = 0; row < kRows; ++row) {
        if (row % kRowsPerPage == 0) {
            page = CreateMetaFileA((folder + "\\ref" + std::to_string(row / kRowsPerPage) + ".wmf").c_str());
            chosen.emplace(page, font.get());
            SetBkMode(page, TRANSPARENT);
        }
        const int y = 300 + (row % kRowsPerPage) * kRowHeight;
        for (int c = 0; c < kColumns; ++c) {
            std::string t = cell(row, c);
            TextOutA(page, 300 + c * kColumnWidth, y, t.c_str(), static_cast<int>(t.size()));
        }
        if (row % kRowsPerPage == kRowsPerPage - 1 || row == kRows - 1) {
            chosen.reset();
            DeleteMetaFile(CloseMetaFile(page));
        }
    }
    double ms = msSince(t0);
    for (int p = 0; p <= (kRows - 1) / kRowsPerPage; ++p) DeleteFileA((folder + "\\ref" + std::to_string(p) + ".wmf").c_str());
    return ms;
}

// The page control showing a page file: loaded, converted and painted at once.
double showPage(const Value& control, const std::string& file) {
    static const rt::Selector kSetFile("SetFile");
    Clock::time_point t0 = Clock::now();
    kSetFile(control, {Value::string(file)});
    UpdateWindow(win::windowOf(control));
    return msSince(t0);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = bench::runsArgument(argc, argv);
    if (runs < 1) {
        std::printf("usage: bench_preview [RUNS]   (RUNS >= 1, default 5)\n");
        return 2;
    }
    std::printf("load average at start: %s\n", bench::loadAverage().c_str());
    rt::runtime();
    win::registerWindowLibrary();
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder(temp);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    std::vector<double> ours, reference, kbPerPage;
    Value printer;
    std::vector<std::string> pages;
    for (int run = 0; run < runs; ++run) {
        if (!printer.isNil()) rt::send(printer, "End");   // the last run's printer is kept to show its pages
        printer = win::printer::make("Banco de pruebas", false, true);
        const size_t before = workingSet();
        ours.push_back(spoolThroughPrinter(printer));
        const size_t after = workingSet();
        reference.push_back(spoolDirect(folder));
        pages = win::printer::pageFiles(printer);
        kbPerPage.push_back(pages.empty() ? 0.0
                                          : (static_cast<double>(after) - static_cast<double>(before)) / 1024.0 / pages.size());
    }
    const bench::Spread a = bench::spread(ours), b = bench::spread(reference);
    std::printf("%d rows x %d columns, %zu pages, %d runs\n", kRows, kColumns, pages.size(), runs);
    bench::printSpread("spool through the printer", a);
    bench::printSpread("spool straight (reference)", b);
    std::printf("spool ratio of medians %.2f (goal <= 1.3)\n", b.median > 0 ? a.median / b.median : 0.0);
    // The first run's growth: later runs reuse the memory the first one took.
    std::printf("memory         %.1f KB per page spooled\n", kbPerPage.front());
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New",
                       {Value::integer(0), Value::integer(0), Value::integer(40), Value::integer(60), Value::string("Vista")});
    ShowWindow(win::windowOf(w), SW_SHOW);
    Value control = rt::send(rt::runtime().call("TMETAFILE"), "New",
                             {Value::integer(10), Value::integer(10), Value::integer(420), Value::integer(594),
                              Value::string(""), w, Value(), Value(), Value::integer(4961), Value::integer(7016)});
    if (!pages.empty()) {
        const double first = showPage(control, pages.front()), last = showPage(control, pages.back());
        std::printf("page shown     first %8.1f ms   last %8.1f ms\n", first, last);
    }
    rt::send(printer, "End");
    DestroyWindow(win::windowOf(w));
    return 0;
}
