// The reports' parameter dialog PANTAINF1 ("Impres1") and its helpers PONEINDEX, ACTUACDATO
// and ULTIMNOMI: an order, a code interval picked by key, the employee status, a criterion on
// a field, the payroll cut dates and the output, turned into the parameter array that IMPFAC
// filters with before it runs the report's body (CCUERPO).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app::reports {

inline const std::vector<std::string> kCriterionOperators = {"=", "==", ">", ">=", "<", "<=", "$", "<>"};

struct ReportDialogForm {
    std::string title;                          // "Interface Preimpresión  :  " + the report's
    std::vector<std::string> orders;            // the order combo's titles; position = order
    int order = 1;
    std::string from, to;                       // the interval, as keys of the order (shown by keyShown)
    bool intervalsOn = true, criterionOn = true, cutDate1On = true, cutDate2On = true;
    bool statusShown = false;
    int status = 2;                             // 1 all, 2 not settled, 3 settled
    std::vector<std::string> fields;            // the criterion's fields
    int field = 0;                              // 0: none chosen
    std::string operator1 = "=", operator2 = "=";
    std::string value1, value2;                 // as typed ("dd-mm-yyyy" for a date field)
    int64_t cut1 = 0, cut2 = 0;
    bool preview = true;

    // The dialog's actions, given by the logic.
    std::function<void(ReportDialogForm&)> orderChanged;          // PONEINDEX
    std::function<void(ReportDialogForm&, int which)> pickKey;    // 1: from, 2: to
    std::function<void(ReportDialogForm&)> fieldChanged;          // values reset by type
    std::function<void(ReportDialogForm&, int which)> pickCut;    // 1 or 2
};

struct ReportDialogScreen {
    virtual ~ReportDialogScreen() = default;
    // True for "&Imprimir" with the form as chosen.
    virtual bool run(ReportDialogForm& form) = 0;
};

// The parameter array IMPFAC takes: {from, to, field, operator 1, value 1, operator 2,
// value 2, cut date 1, cut date 2, "P" preview or "I" printer}.
rt::Value parameterArray(const ReportDialogForm& form);

// A key shown with its runs of blanks reduced to one.
std::string keyShown(const std::string& key);

// PANTAINF1, PONEINDEX, ACTUACDATO, ULTIMNOMI, QUITACOMILLA's dialog companions.
void registerReportParameterFunctions();

}  // namespace app::reports
