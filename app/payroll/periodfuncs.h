// Registration of the payroll's period, calendar and day-count functions callable by name.
#pragma once

namespace app::payroll {

void registerPeriodFunctions();       // periodfuncs.cpp: FECHCORTE, PUTINIFIN, FULLFECNOM, ...
void registerCalendarFunctions();     // calendarfuncs.cpp: PRI_DAY, MESSTR, ANOS, MOV_MES, ...
void registerDayCountFunctions();     // daycountfuncs.cpp: DIASCOMERC, SUMAMESES, CALCWKDY, ESDIAF, ...
void registerSettlementDayFunctions();  // settlementdays.cpp: DIASSUELDOPER, TOTDIAS4CESAN, ...

// All of the above.
void registerPayrollDateFunctions();

}  // namespace app::payroll
