// Printing to the spool and showing its pages: 10,000 rows of 6 columns written through a
// spooling TPrinter (one Windows metafile per page) against the same texts written straight
// into per-page metafiles; then the preview's page control drawing the first and the last page
// (the last one must show as fast as the first) and the memory taken per page spooled.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder(temp);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    Value printer = win::printer::make("Banco de pruebas", false, true);
    const size_t before = workingSet();
    const double ours = spoolThroughPrinter(printer);
    const size_t after = workingSet();
    const double reference = spoolDirect(folder);
    std::vector<std::string> pages = win::printer::pageFiles(printer);
    std::printf("%d rows x %d columns, %zu pages\n", kRows, kColumns, pages.size());
    std::printf("spool          ours %9.1f ms   reference %9.1f ms   ratio %5.2f (goal <= 4)\n", ours, reference,
                ours / reference);
    std::printf("memory         %.1f KB per page spooled\n",
                pages.empty() ? 0.0 : (static_cast<double>(after) - static_cast<double>(before)) / 1024.0 / pages.size());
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
