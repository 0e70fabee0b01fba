// The formula functions over variations, novelties and withholding, registered together by
// registerNoveltyFormulaFunctions() (posting.h).
#pragma once

namespace app::payroll {

void registerVariationHistoryFunctions();  // variationhistory.cpp: VARIAC, ACUMGRU
void registerContributionBaseFunctions();   // contributionbase.cpp: PROMEDIBCLIQUID3333
void registerSickLeaveFunctions();          // novelties/sickleave.cpp: CALCULADIASINCAPAC, VALDIAIBCINCAPAC
void registerSickLeaveBaseFunctions();      // novelties/sickleavebase.cpp: PUTIBC4INCAPAC
void registerWithholdingFunctions();        // withholding.cpp: RETFTE4LIQ1, RETFTE4LIQ2

}  // namespace app::payroll
