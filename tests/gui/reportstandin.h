// A stand-in report engine for the browses' report tests: the library's report steps
// (win::reportEngine()) replaced while a StandInReport lives; its report prints each row as its
// columns' data joined by "|" into PrintedLines::lines().
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/reportbuild.h"
#include "tests/gui/wbrowsetests.h"

namespace wbrowsetest {

// The report's Activate prints a line (every column's data) while bWhile holds, skipping with bSkip.
struct PrintedLines {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static std::vector<Value>& columns() {
        static std::vector<Value> c;
        return c;
    }
    static Value& report() {
        static Value r;
        return r;
    }
};

inline Value fakeBegin(win::NewArgs) {
    PrintedLines::columns().clear();
    static bool made = false;
    if (!made) {
        made = true;
        rt::ClassBuilder b("TFakeReport");
        b.data("bSkip").data("nPage");
        b.method("Activate", [](rt::Frame& f) {
            const Value bSkip = win::getData(f.self(), "bSkip");
            for (int guard = 0; guard < 100 && rt::runtime().evalBlock(f.arg(2), {}).asLogical(); ++guard) {
                std::string line;
                for (const Value& c : PrintedLines::columns()) line += rt::runtime().evalBlock(c, {}).str() + "|";
                PrintedLines::lines().push_back(line);
                rt::runtime().evalBlock(bSkip, {});
            }
            return Value();
        });
        b.build();
    }
    PrintedLines::report() = rt::newObject(rt::runtime().classes.find("TFAKEREPORT"));
    return PrintedLines::report();
}
inline Value fakeAddColumn(win::NewArgs columnArgs) {
    PrintedLines::columns().push_back(columnArgs.values()[2].arr()->items[0]);
    return Value();
}
inline Value fakeEnd() { return PrintedLines::report(); }

// The three steps replaced, and the lines cleared, for the object's life.
class StandInReport {
public:
    StandInReport() : library_(win::reportEngine()) {
        PrintedLines::lines().clear();
        win::reportEngine() = win::ReportEngine{fakeBegin, fakeAddColumn, fakeEnd};
    }
    ~StandInReport() { win::reportEngine() = library_; }
    StandInReport(const StandInReport&) = delete;
    StandInReport& operator=(const StandInReport&) = delete;

private:
    win::ReportEngine library_;
};

}  // namespace wbrowsetest
