// The payroll's dates and numbers read from public variables and from the arguments of its
// functions: dates given as dates or as "dd-mm-yyyy" texts, G_TIPONOM and G_FECHA. Public
// variables themselves are read and set through app/shell/publics.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/shell/publics.h"
#include "runtime/value.h"

namespace app::payroll {

// A visible variable's date (date or "dd-mm-yyyy" text); 0 otherwise.
int64_t dateVar(std::string_view name);

// A date argument: a date, a date-time's day or a "dd-mm-yyyy" text; 0 otherwise.
int64_t dateOf(const rt::Value& v);
// A whole-number argument given as a number or as digits; 0 otherwise.
int64_t wholeNumberOf(const rt::Value& v);

// G_TIPONOM's letter (upper case, ' ' when unset) and G_FECHA as a date.
char payType();
int64_t payDate();

// DFECINIPER and DFECFINPER, the current period's bounds as dates (0 when unset).
int64_t currentPeriodStart();
int64_t currentPeriodEnd();

}  // namespace app::payroll
