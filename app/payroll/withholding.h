// Withholding tax as the application's C++ asks it: the typed face of RETFTE4LIQ1.
#pragma once

namespace app::payroll {

// RETFTE4LIQ1(base): the tax of `base` by the company's bracket table RETFT.
double tableWithholding(double base);

}  // namespace app::payroll
