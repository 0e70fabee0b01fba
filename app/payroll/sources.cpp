// Default sources of the period functions.
#include "app/payroll/sources.h"

#include "app/payroll/payvars.h"
#include "runtime/lib/fieldaccess.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

class PublicsLastPeriod final : public LastPeriodSource {
public:
    std::optional<Period> lastPosted() override {
        int64_t end = dateVar("ULTHASTA");
        // An end date of zero or less counts as nothing posted; the start date is not tested.
        if (end <= 0) return std::nullopt;
        return Period{dateVar("ULTDESDE"), end};
    }
    bool offerNext(const Period&) override { return false; }
};

class CurrentAreaEmployee final : public EmployeeRecord {
public:
    rt::Value field(std::string_view name) override {
        rt::FieldAccess& fields = rt::fieldAccess();
        if (!fields.registered()) return rt::Value();
        rt::Value out;
        // Area 0 is the current one. A read that does not give a positive result becomes nil, as
        // does having no field access registered.
        return fields.read(0, name, out) > 0 ? out : rt::Value();
    }
};

}  // namespace

PeriodSources& periodSources() {
    static PeriodSources sources;
    return sources;
}

// The holder is looked at on each call, so a source installed later takes over from the next call.
// A reference kept from before may then point to a destroyed source.
LastPeriodSource& lastPeriodSource() {
    static PublicsLastPeriod fallback;
    PeriodSources& s = periodSources();
    return s.lastPeriod ? *s.lastPeriod : static_cast<LastPeriodSource&>(fallback);
}

EmployeeRecord& employeeRecord() {
    static CurrentAreaEmployee fallback;
    PeriodSources& s = periodSources();
    return s.employee ? *s.employee : static_cast<EmployeeRecord&>(fallback);
}

}  // namespace app::payroll
