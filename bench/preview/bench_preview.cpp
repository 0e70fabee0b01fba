// Printing to the spool and showing its pages: 10,000 rows of 6 columns written through a
// spooling TPrinter (one Windows metafile per page) against the same texts written straight
// into per-page metafiles; then the preview's page control drawing the first and the last page
// (the last one must show as fast as the first) and the memory taken per page spooled.
// bench_preview [RUNS] (default 5): both sides alternate; medians with minimum and maximum, and
// the records each side writes on a page. bench_preview RUNS ours|reference runs one side only,
// for counting its instructions (perf stat) where a loaded machine makes times noise; a third
// argument names a PNG file that gets the first page as the page control shows it on the screen.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/runstats.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/tprinter.h"
#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000, kColumns = 6, kRowsPerPage = 60, kRowHeight = 100, kColumnWidth = 700;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string cell(int row, int column) {
    return column == 0 ? "Empleado " + std::to_string(row) : std::to_string(row * 37 % 100000 + column) + ".00";
}

// The records of a Windows metafile (not placeable): an 18-byte header, then records of a
// 32-bit size in words and a 16-bit function, up to the closing record (function 0).
std::map<int, int> metafileRecords(const std::string& file) {
    std::map<int, int> byFunction;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
                                        static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8; };
    for (size_t at = 18; at + 6 <= bytes.size();) {
        const size_t words = word(at) | static_cast<size_t>(word(at + 2)) << 16;
        const int function = static_cast<int>(word(at + 4));
        if (function == 0 || words < 3) break;
        ++byFunction[function];
        at += words * 2;
    }
    return byFunction;
}

int total(const std::map<int, int>& byFunction) {
    int n = 0;
    for (const auto& [function, count] : byFunction) n += count;
    return n;
}

// "TextOut 360, SelectObject 2, ..." for the functions a page records.
std::string recordsText(const std::map<int, int>& byFunction) {
    static const std::map<int, const char*> kNames = {
        {0x0521, "TextOut"},       {0x0a32, "ExtTextOut"}, {0x012d, "SelectObject"}, {0x02fb, "CreateFont"},
        {0x0102, "SetBkMode"},     {0x0209, "SetTextColor"}, {0x01f0, "DeleteObject"}, {0x0201, "SetBkColor"},
        {0x012e, "SetTextAlign"}};
    std::string text;
    for (const auto& [function, count] : byFunction) {
        auto name = kNames.find(function);
        char item[64];
        std::snprintf(item, sizeof item, "%s%s %d", text.empty() ? "" : ", ",
                      name != kNames.end() ? name->second : ("0x" + std::to_string(function)).c_str(), count);
        text += item;
    }
    return text;
}

size_t workingSet() {
    PROCESS_MEMORY_COUNTERS pmc{};
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.WorkingSetSize;
}

// Ours: StartPage, Say per cell, EndPage, through the printer object. Both sides stay functions
// of their own, so that an instruction profiler can count each alone (callgrind's
// --toggle-collect at their addresses).
__attribute__((noinline)) double spoolThroughPrinter(const Value& printer) {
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

// The reference: the same texts straight into one metafile per page; `firstPage` gets the
// records of its first page.
__attribute__((noinline)) double spoolDirect(const std::string& folder, std::map<int, int>& firstPage) {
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
    firstPage = metafileRecords(folder + "\\ref0.wmf");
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
    const std::string side = argc > 2 ? argv[2] : "both", shot = argc > 3 ? argv[3] : "";
    if (runs < 1 || !(side == "both" || side == "ours" || side == "reference")) {
        std::printf("usage: bench_preview [RUNS [both|ours|reference [PAGE.png]]]   (RUNS >= 1, default 5)\n");
        return 2;
    }
    const bool withOurs = side != "reference", withReference = side != "ours";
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
    std::map<int, int> referencePage;
    for (int run = 0; run < runs; ++run) {
        if (!printer.isNil()) rt::send(printer, "End");   // the last run's printer is kept to show its pages
        printer = win::printer::make("Banco de pruebas", false, true);
        const size_t before = workingSet();
        ours.push_back(withOurs ? spoolThroughPrinter(printer) : 0.0);
        const size_t after = workingSet();
        reference.push_back(withReference ? spoolDirect(folder, referencePage) : 0.0);
        pages = win::printer::pageFiles(printer);
        kbPerPage.push_back(pages.empty() ? 0.0
                                          : (static_cast<double>(after) - static_cast<double>(before)) / 1024.0 / pages.size());
    }
    const bench::Spread a = bench::spread(ours), b = bench::spread(reference);
    std::printf("%d rows x %d columns, %zu pages, %d runs\n", kRows, kColumns, pages.size(), runs);
    bench::printSpread("spool through the printer", a);
    bench::printSpread("spool straight (reference)", b);
    std::printf("spool ratio of medians %.2f (goal <= 1.3)\n", b.median > 0 ? a.median / b.median : 0.0);
    // What each side records on a full page, the figure to compare when the machine is loaded.
    if (!pages.empty()) {
        const std::map<int, int> ourPage = metafileRecords(pages.front());
        std::printf("records on page 1: ours %d (%s)\n", total(ourPage), recordsText(ourPage).c_str());
    }
    if (!referencePage.empty()) {
        std::printf("                   reference %d (%s)\n", total(referencePage), recordsText(referencePage).c_str());
    }
    // The first run's growth: later runs reuse the memory the first one took.
    std::printf("memory         %.1f KB per page spooled\n", kbPerPage.front());
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New",
                       {Value::integer(0), Value::integer(0), Value::integer(40), Value::integer(60), Value::string("Vista")});
    ShowWindow(win::windowOf(w), SW_SHOW);
    Value control = rt::send(rt::runtime().call("TMETAFILE"), "New",
                             {Value::integer(10), Value::integer(10), Value::integer(420), Value::integer(594),
                              Value::string(""), w, Value(), Value(), Value::integer(4961), Value::integer(7016)});
    if (!pages.empty()) {
        const double first = showPage(control, pages.front());
        if (!shot.empty()) {
            RECT r{};
            GetWindowRect(win::windowOf(control), &r);
            if (!win::savePng(win::captureScreen(r), shot)) std::printf("the page could not be saved in %s\n", shot.c_str());
        }
        const double last = showPage(control, pages.back());
        std::printf("page shown     first %8.1f ms   last %8.1f ms\n", first, last);
    }
    rt::send(printer, "End");
    DestroyWindow(win::windowOf(w));
    return 0;
}
