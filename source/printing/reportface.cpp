// The screens' face of the report builder: the named options laid out as beginReport and
// addReportColumn take them, the built report's data read and written through its data lists.
#include <vector>

#include "source/base/objdata.h"
#include "source/printing/reportbuild.h"
#include "source/printing/treportdata.h"
#include "source/printing/trpartsdata.h"

namespace win::report {

using rt::Value;

Value begin(const BeginOptions& o) {
    std::vector<Value> a(13);
    a[0] = Value::array(o.title);
    a[1] = Value::array(o.header);
    a[2] = Value::array(o.footer);
    a[3] = o.fonts;   // the caller's array itself: the report shares it
    a[8] = Value::logical(o.printer);
    a[9] = Value::logical(o.screen);
    a[11] = o.device;
    a[12] = Value::string(o.name);
    return beginReport(a);
}

Value addColumn(const ColumnOptions& o) {
    std::vector<Value> a(13);
    a[0] = Value::array(o.title);
    a[2] = Value::array(o.data);
    a[3] = Value::integer(o.size);
    a[4] = Value::array(o.pictures);
    if (!o.align.empty()) a[8] = Value::string(o.align);
    a[12] = Value::logical(o.memo);
    return addReportColumn(a);
}

int64_t pageOf(const Value& report) { return getData(report, ReportData::nPage).asInt64(); }

void setTitleFonts(const Value& report, std::vector<Value> fonts) {
    setData(getData(report, ReportData::oTitle), RLineData::aFont, Value::array(std::move(fonts)));
}

void setSeparators(const Value& report, bool on) { setData(report, ReportData::lSeparator, Value::logical(on)); }
void setSkip(const Value& report, const Value& block) { setData(report, ReportData::bSkip, block); }

}  // namespace win::report
