// The report builder's state: the reports RPTBEGIN ... RPTEND are building. Only the GUI
// thread touches it.
#pragma once

#include <vector>

#include "runtime/value.h"

namespace win {

struct ReportState {
    // {report, columns, groups} of each report being built, innermost last.
    std::vector<rt::Value> reportStack;
};

ReportState& reportState();

}  // namespace win
