// TOTAL's sums kept as the posting writes the history.
#include "app/payroll/postedtotals.h"

#include <algorithm>

#include "app/shell/calendar.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

constexpr int kByPeriodStart = 4;            // DTOS(DESDE)
constexpr int kDeletedRowsLooked = 4096;     // past that many, the history is walked as before

// The history in the order by period start with the deleted rows seen, its order and the
// SET DELETED setting back afterwards however the look ends.
class PeriodStartLook {
public:
    explicit PeriodStartLook(const Table& history)
        : h_(history), order_(history.currentOrder()), hideDeleted_(rt::runtime().settings.deleted) {
        rt::runtime().settings.deleted = false;
        h_.order(kByPeriodStart);
    }
    ~PeriodStartLook() {
        rt::runtime().settings.deleted = hideDeleted_;
        h_.order(order_);
    }
    PeriodStartLook(const PeriodStartLook&) = delete;
    PeriodStartLook& operator=(const PeriodStartLook&) = delete;
    bool ready() const { return h_.currentOrder() == kByPeriodStart; }

private:
    const Table& h_;
    int order_;
    bool hideDeleted_;
};

// Whether the history holds a live row dated on or after `start`. Deleted rows (a reversed
// period's, until the history is packed) do not count, but only so many are passed: more
// counts as a yes, as does a history without the order.
bool rowsFrom(const Table& history, int64_t start) {
    PeriodStartLook look(history);
    if (!look.ready()) return true;
    history.seek(rt::Value::string(dtosText(start)), true);
    int passed = 0;
    while (!history.eof() && history.deleted() && passed++ < kDeletedRowsLooked) history.skip();
    return !history.eof();
}

}  // namespace

TotalStep totalStep(std::string_view code) {
    if (code >= "H") return TotalStep::Stop;
    return !code.empty() && (code[0] == 'A' || code[0] == 'D') ? TotalStep::Add : TotalStep::Pass;
}

void PostedTotals::begin(const Table& history, int64_t start, int64_t end) {
    trusted_ = false;
    employee_.clear();
    employeeKept_ = false;
    const rt::tables::WorkArea* w = history.isOpen() ? rt::tables::areas().area(history.area()) : nullptr;
    if (!w) return;
    // The text fields compared by their stored bytes, found once: the loop appends many rows.
    const int employeeField = w->fieldPos("CODTRA"), conceptField = w->fieldPos("CODCON");
    amountAt_ = w->fieldPos("IMPORTE");
    if (employeeField == 0 || conceptField == 0 || amountAt_ == 0) return;
    const rt::tables::FieldDesc& e = w->fields()[static_cast<size_t>(employeeField - 1)];
    const rt::tables::FieldDesc& c = w->fields()[static_cast<size_t>(conceptField - 1)];
    if (e.type != 'C' || c.type != 'C' || c.len < 1) return;
    employeeAt_ = static_cast<size_t>(e.offset);
    employeeLen_ = static_cast<size_t>(e.len);
    conceptAt_ = static_cast<size_t>(c.offset);
    conceptLen_ = static_cast<size_t>(c.len);
    area_ = history.area();
    serial_ = w->serial();
    start_ = start;
    end_ = end;
    trusted_ = !rowsFrom(history, start);
    rows_ = history.recCount();
}

void PostedTotals::employee(std::string_view code) {
    // A code met again (two employees under one code) shares its rows: walked, not kept.
    employeeKept_ = trusted_ && code != employee_;
    employee_ = code;
    lastCode_.clear();
    stopped_ = false;
    sum_ = 0;
}

void PostedTotals::appended(const Table& history) {
    if (!trusted_ || history.area() != area_) return;
    ++rows_;
    if (!employeeKept_) return;
    rt::tables::WorkArea* w = rt::tables::areas().area(area_);
    if (!w || w->serial() != serial_) {
        trusted_ = false;   // another table in the area: the walk answers
        return;
    }
    const std::string_view record = w->buffer();
    if (record.size() < std::max(employeeAt_ + employeeLen_, conceptAt_ + conceptLen_)) {
        employeeKept_ = false;
        return;
    }
    const std::string_view code = record.substr(conceptAt_, conceptLen_);
    if (record.substr(employeeAt_, employeeLen_) != employee_ || code < std::string_view(lastCode_)) {
        employeeKept_ = false;   // not in the walk's order: the walk answers
        return;
    }
    lastCode_ = code;
    if (stopped_) return;
    const TotalStep step = totalStep(rt::upperName(code));
    stopped_ = step == TotalStep::Stop;
    if (step == TotalStep::Add) {
        const rt::Value stored = w->getField(amountAt_);
        sum_ += stored.isNumber() ? stored.asDouble() : 0.0;
    }
}

std::optional<double> PostedTotals::total(const Table& history, std::string_view employee, int64_t from,
                                          int64_t to) const {
    if (!trusted_ || !employeeKept_ || from != start_ || employee != employee_) return std::nullopt;
    if (history.area() != area_ || history.recCount() != rows_) return std::nullopt;
    // Every row of the period ends on its end: one ending after `to` stops the walk at once.
    return to < end_ ? 0.0 : sum_;
}

}  // namespace app::payroll
