// IMPRBRW of a 10,000-row array browse against a report printing the same rows straight from
// the array through RPTBEGIN ... RPTEND, both to our file printer, in one run; prints both
// times, the pages and their ratio (the browse's printing walks the rows through the browse).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/screens.h"
#include "grid/gridlib.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/browses/wbrowsedata.h"
#include "source/printing/treportdata.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

// Prints one array of rows twice and times both: first through a column browse handed to IMPRBRW,
// then through a report whose column blocks index the array with a shared counter. main registers
// the window and grid libraries and the screens before it calls any class or function by name. The
// browse is built before the clock starts, so its construction is not in its figure, while the
// report's setup and its printing both count in the time of direct. The printed page count comes
// from the direct report alone.
constexpr int kRows = 10000;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
using rt::lib::text;

Value rows() {
    std::vector<Value> v;
    // Counts from 1, so items[0] holds E1, Empleado 1 and the integer 1.
    for (int i = 1; i <= kRows; ++i)
        v.push_back(Value::array({text("E" + std::to_string(i)), text("Empleado " + std::to_string(i)), Value::integer(i)}));
    return Value::array(std::move(v));
}

// A column browse over the rows, three columns.
Value arrayBrowse(const Value& window, const Value& array) {
    // Arguments go by position from zero; the slots left unset are passed as nil.
    std::vector<Value> args(27);
    args[2] = Value::integer(600), args[3] = Value::integer(400), args[7] = window, args[20] = text("ARRAY");
    args[21] = Value::logical(true);
    Value browse = rt::send(rt::runtime().call("TCBROWSE"), "New", std::span<const Value>(args));
    rt::send(browse, "SetArray", {array});
    for (size_t c = 0; c < 3; ++c) {
        Value data = rt::nativeBlock([array, browse, c](rt::Frame&) {
            // nAt is read at each evaluation, so the block follows the browse as it moves. It
            // counts from 1: nAt 1 reads items[0], while 0 or 10,001 yields nil instead of reading
            // outside the vector.
            const int64_t at = win::optionalData(browse, win::WBrowseData::nAt).asInt64();
            const auto& items = array.arr()->items;
            return at >= 1 && at <= static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(at - 1)].arr()->items[c]
                                                                      : Value();
        });
        rt::send(browse, "AddColumn", {rt::send(rt::runtime().call("TCCOLUMN"), "New", {text("Col"), data})});
    }
    return browse;
}

// The same rows printed straight from the array.
int64_t direct(const Value& array) {
    // Shared by the column, skip and condition blocks, which must all see the same zero-based
    // position.
    auto at = std::make_shared<size_t>(0);
    std::vector<Value> begin(13);
    begin[0] = Value::array({text("Directo")});
    begin[8] = Value::logical(true);
    begin[12] = text("Informes Kestrune 2013");
    rt::runtime().call("RPTBEGIN", std::span<const Value>(begin));
    for (size_t c = 0; c < 3; ++c) {
        std::vector<Value> col(4);
        col[0] = Value::array({text("Col")});
        // There is no range check here: the block must not run once the counter has reached kRows.
        col[2] = Value::array({rt::nativeBlock([array, at, c](rt::Frame&) { return array.arr()->items[*at].arr()->items[c]; })});
        col[3] = Value::integer(c == 1 ? 16 : 8);
        rt::runtime().call("RPTADDCOLUMN", std::span<const Value>(col));
    }
    Value report = rt::runtime().call("RPTEND");
    // The skip block is the only place that advances the counter; without it the condition below
    // would stay true.
    win::setData(report, win::ReportData::bSkip, rt::nativeBlock([at](rt::Frame&) {
        ++*at;
        return Value();
    }));
    // True for positions 0 to 9999, false at 10,000.
    rt::send(report, "Activate", {Value(), rt::nativeBlock([at](rt::Frame&) { return Value::logical(*at < kRows); })});
    return win::getData(report, win::ReportData::nPage).asInt64();
}

}  // namespace

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    win::registerGridLibrary();
    app::ui::installScreens();
    Value window = rt::send(rt::runtime().call("TWINDOW"), "New",
                            {Value::integer(0), Value::integer(0), Value::integer(30), Value::integer(80), text("Informe")});
    const Value array = rows();
    Value browse = arrayBrowse(window, array);
    Clock::time_point t0 = Clock::now();
    rt::runtime().call("IMPRBRW", {browse, text("Por la lista"), Value::logical(false)});
    const double browseMs = msSince(t0);
    t0 = Clock::now();
    const int64_t pages = direct(array);
    const double directMs = msSince(t0);
    std::printf("%d rows, %lld pages   IMPRBRW ms   TReport ms   ratio\n", kRows, static_cast<long long>(pages));
    // A ratio above 1 means the browse took longer; a direct time of zero prints 0 instead of
    // dividing.
    std::printf("%30.0f %12.0f %7.2f\n", browseMs, directMs, directMs > 0 ? browseMs / directMs : 0.0);
    rt::send(window, "End");
    return 0;
}
