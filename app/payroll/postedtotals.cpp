// TOTAL's sums kept as the posting writes the history.
#include "app/payroll/postedtotals.h"

#include "app/shell/calendar.h"
#include "runtime/lib/picture.h"
#include "runtime/runtime.h"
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
    // Only the first character counts: blanks around and case are passed over as it is read.
    const size_t at = code.find_first_not_of(' ');
    if (at == std::string_view::npos) return TotalStep::Pass;
    const char first = rt::picture::upper(code[at]);   // bytes above 0x7F as they are
    if (static_cast<unsigned char>(first) >= 'H') return TotalStep::Stop;   // every code from "H" on
    return first == 'A' || first == 'D' ? TotalStep::Add : TotalStep::Pass;
}

void PostedTotals::begin(const Table& history, int64_t start, int64_t end) {
    trusted_ = false;
    employee_.clear();
    employeeKept_ = false;
    const rt::tables::WorkArea* w = history.isOpen() ? rt::tables::areas().area(history.area()) : nullptr;
    if (!w) return;
    // The text fields compared by their stored bytes, found once: the loop appends many rows.
    employeeField_ = StoredField(*w, "CODTRA");
    conceptField_ = StoredField(*w, "CODCON");
    amountAt_ = w->fieldPos("IMPORTE");
    if (employeeField_.type() != 'C' || conceptField_.type() != 'C' || conceptField_.length() < 1 || amountAt_ == 0)
        return;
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
    const std::string_view code = conceptField_.in(*w);
    if (code.empty() || employeeField_.in(*w) != employee_ || code < std::string_view(lastCode_)) {
        employeeKept_ = false;   // not in the walk's order (or not a whole record): the walk answers
        return;
    }
    lastCode_ = code;
    if (stopped_) return;
    const TotalStep step = totalStep(code);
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
