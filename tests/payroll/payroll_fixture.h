// Fixture of the payroll tests: the application's date settings, the payroll's functions
// registered, a caller frame whose privates the functions may create, and fakes of the
// employee record and of the posted periods.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/novelties/library.h"
#include "app/shell/calendar.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/sources.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace paytest {

inline rt::Value day(int y, int m, int d) { return rt::Value::date(rt::julianFromYMD(y, m, d)); }
inline int64_t jd(int y, int m, int d) { return rt::julianFromYMD(y, m, d); }

// A date value as "dd-mm-yyyy" (blanks for the empty date), anything else as its debug text.
inline std::string text(const rt::Value& v) {
    if (v.isDate()) return app::payDateText(v.julian());
    if (v.isString()) return v.str();
    if (v.isLogical()) return v.asLogical() ? ".T." : ".F.";
    // A number is printed with its own count of decimals, so the expected text depends on how the
    // value was made.
    if (v.isNumber()) return rt::numberDigits(v, v.decimals());
    return v.debugText();
}

class FakeEmployee final : public app::payroll::EmployeeRecord {
public:
    // The map is borrowed, not copied, and has to outlive this object.
    explicit FakeEmployee(std::map<std::string, rt::Value>* fields) : fields_(fields) {}
    rt::Value field(std::string_view name) override {
        auto it = fields_->find(std::string(name));
        // An unknown name gives an empty value and no error. Names have to match exactly,
        // including case.
        return it == fields_->end() ? rt::Value() : it->second;
    }
private:
    std::map<std::string, rt::Value>* fields_;
};

class FakeLastPeriod final : public app::payroll::LastPeriodSource {
public:
    FakeLastPeriod(std::optional<app::payroll::Period>* last, std::optional<app::payroll::Period>* offered)
        : last_(last), offered_(offered) {}
    std::optional<app::payroll::Period> lastPosted() override { return *last_; }
    bool offerNext(const app::payroll::Period& next) override {
        *offered_ = next;
        // Records the offer and accepts it, so no test waits for an answer.
        return true;
    }
private:
    std::optional<app::payroll::Period>* last_;
    std::optional<app::payroll::Period>* offered_;
};

class PayrollTest : public ::testing::Test {
protected:
    // The old settings are saved before they are changed, as they belong to the run-time shared by
    // the tests.
    void SetUp() override {
        rt::Settings& s = rt::runtime().settings;
        savedFormat_ = s.dateFormat;
        savedCentury_ = s.century;
        savedEpoch_ = s.epoch;
        s.dateFormat = "dd-mm-yyyy";
        s.century = true;
        s.epoch = 1950;
        app::payroll::registerPayrollDateFunctions();
        app::novelties::attachNoveltyTables();
        app::payroll::periodSources().employee = std::make_unique<FakeEmployee>(&employee);
        // Stands in for a calling procedure, so that functions which create privates for their
        // caller have a frame to put them in.
        caller_ = std::make_unique<rt::FrameGuard>("PAYTEST", std::span<const rt::Value>());
    }
    void TearDown() override {
        caller_.reset();
        // The sources point into this test object, so they are dropped before it is destroyed.
        // Resetting one that was never set does nothing.
        app::payroll::periodSources().employee.reset();
        app::payroll::periodSources().lastPeriod.reset();
        rt::runtime().memvars.clearAll();
        rt::Settings& s = rt::runtime().settings;
        s.dateFormat = savedFormat_;
        s.century = savedCentury_;
        s.epoch = savedEpoch_;
    }

    rt::Value call(const char* name, std::initializer_list<rt::Value> args = {}) {
        return rt::runtime().call(name, args);
    }
    std::string callText(const char* name, std::initializer_list<rt::Value> args = {}) {
        return text(call(name, args));
    }
    void company(const char* type, const char* payDate) {
        app::setPublic("G_TIPONOM", rt::Value::string(type));
        app::setPublic("G_FECHA", rt::Value::string(payDate));
    }
    std::string varText(const char* name) { return text(app::var(name)); }
    // Called only by tests that need it; the others run with no source for the last period.
    void usePostedPeriods() {
        app::payroll::periodSources().lastPeriod = std::make_unique<FakeLastPeriod>(&lastPosted, &offered);
    }

    std::map<std::string, rt::Value> employee;
    std::optional<app::payroll::Period> lastPosted;
    std::optional<app::payroll::Period> offered;

private:
    std::string savedFormat_;
    bool savedCentury_ = false;
    int savedEpoch_ = 1900;
    std::unique_ptr<rt::FrameGuard> caller_;
};

}  // namespace paytest
