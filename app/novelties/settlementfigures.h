// The figures of a terminated employee's settlement: day counts, the averages of the
// severance, bonus and vacation payments, the severance advances and their interest, and
// the withholding of the settlement's month. They read the employee current in NMCTATRA,
// the payroll history NMHISTRA (open with its index files), the current period's concepts
// and the company constants; dates are Julian day numbers (0 empty).
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/value.h"

namespace app::novelties {

// The settlement's day counts from the termination date r: severance days of the year
// (CALCDIAS4CESAN) and days worked in r's month less `notWorked` (CALCDIASTRBINMES).
// A figure rounded to whole pesos.
double whole(double n);
// An amount as a value with two decimals.
rt::Value amountValue(double d);
// The history's IMPORTE of concept `code` summed over [from, to].
double historyAmount(const char* code, int64_t from, int64_t to);

double severanceDays(int64_t r);
double daysWorkedInMonth(int64_t r, double notWorked);

// The year's severance advances and the net interest around them.
struct AdvancesAndInterest {
    double paid = 0;       // severance advances of the year
    double interest = 0;   // net severance interest
};

// The averaged bases (PROMEDCESAN4LIQ, PROMEDPRIMA4LIQ, PROMEDVACAC4LIQ). The severance
// base also settles the year's advances and the interest (CHECAANTICPCES4LIQ), published
// in A4ANTICCES and given in `advances` when asked.
double severanceBase(int64_t r, double days, double notWorked, double transport,
                     AdvancesAndInterest* advances = nullptr);
double bonusBase(int64_t r);
double vacationBase(int64_t r);

AdvancesAndInterest settleAdvances(int64_t r, double base, double days, double notWorked, double transport);

// The twelve months' average of overtime (`extras` true: H01, INGEXTIBC) or of other
// income (H02, INGOTRIBC) up to r; `current` stands for r's month when given.
double twelveMonthAverage(int64_t r, bool extras, const double* current);

// The withholding of the settlement's month.
struct WithholdingInput {
    double ibc = 0;             // the month's contribution base
    double salary = 0;          // SUELDO
    double minimum = 0;         // S_MINIMO
    double pensionRate = 0;     // APTRPNS
    double fundRate = 0;        // APTRFDO
    double taxUnit = 0;         // VALOR_UVT
    double deductions = 0;      // DED4RTFTE
    bool fixedRate = false;     // TIPORETFT "2"
    double rate = 0;            // FFIJRETFT, percent
};
struct Withholding {
    double notTaxable = 0, subtotal1 = 0, subtotal2 = 0, base = 0, tax = 0;
    double fund = 0;            // the solidarity fund's share (DED_FDO)
};
// `byTable` gives the tax of a base by the bracket table (RETFTE4LIQ1).
Withholding withholdingOf(const WithholdingInput& in, const std::function<double(double)>& byTable);

// An amount of an integral salary: without its benefit share (FACTPRST %), rounded.
double integralShare(double amount);
bool integralSalary();

void registerSettlementFigureFunctions();

}  // namespace app::novelties
