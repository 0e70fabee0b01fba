// A stand-in report engine for the browses' report tests: RPTBEGIN, RPTADDCOLUMN and RPTEND
// replaced while a StandInReport lives; its report prints each row as its columns' data joined
// by "|" into PrintedLines::lines().
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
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

inline Value fakeBegin(rt::Frame&) {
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
inline Value fakeAddColumn(rt::Frame& f) {
    PrintedLines::columns().push_back(f.arg(3).arr()->items[0]);
    return Value();
}
inline Value fakeEnd(rt::Frame&) { return PrintedLines::report(); }

// The three functions replaced, and the lines cleared, for the object's life.
class StandInReport {
public:
    StandInReport() { PrintedLines::lines().clear(); }

private:
    Replaced begin_{"RPTBEGIN", fakeBegin}, add_{"RPTADDCOLUMN", fakeAddColumn}, end_{"RPTEND", fakeEnd};
};

}  // namespace wbrowsetest
