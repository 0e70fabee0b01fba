// The filter builder of the reports (IMPFAC) and the small routines report scripts call:
// QUITACOMILLA, INC_LIN, INC_ROW, ACTLIN, ENCABEZADO, CNTCOPIAS and INFORM1.
//
// IMPFAC turns the parameter dialog's answers into a filter text on the current table, as the
// report scripts read it (CCOND1, CCOND2, CCONDC), and runs the body script. The values typed
// are never code: a numeric criterion must be a number and is written as one, a text is
// delimited by a quote it does not hold, a date goes through the variables DFECHA1/DFECHA2.
#pragma once

#include <optional>
#include <string>

#include "runtime/value.h"

namespace app::reports {

// The parameter array of the dialog: {interval from, interval to, criterion field, operator 1,
// value 1, operator 2, value 2, cut date 1, cut date 2, output}.
struct ReportParameters {
    std::string from, to;
    std::string field, operator1, operator2;
    rt::Value value1, value2;
};
ReportParameters reportParameters(const rt::Value& array);

// QUITACOMILLA: the text without double quotes, single quotes and square brackets, trimmed.
std::string withoutQuotes(const std::string& text);

// A text as a literal of the filter: in double quotes, or in single quotes or square brackets
// when it holds a double quote; none when it holds all three kinds.
std::optional<std::string> textLiteral(const std::string& text);

// The criterion's operators the dialog offers.
bool knownOperator(const std::string& op);

// IMPFAC's filter over the current area; false (told to the operator) when a value cannot be
// used or no row meets it, and then the body does not run.
bool applyReportFilter(const ReportParameters& p);

// IMPFAC: the filter of `parameters` (the dialog's array) on the current area and the body
// script run under it, in a frame of its own named IMPFAC; false when the filter was refused.
bool printFilteredReport(const rt::Value& parameters, const std::string& body);

void registerReportFilterFunctions();

}  // namespace app::reports
