// The formula functions over variations and novelties, registered together by
// registerNoveltyFormulaFunctions() (posting.h).
#pragma once

namespace app::payroll {

void registerVariationHistoryFunctions();   // variationhistory.cpp: VARIAC, ACUMGRU
void registerContributionBaseFunctions();  // contributionbase.cpp: PROMEDIBCLIQUID3333
void registerSickLeaveFunctions();         // novelties/sickleave.cpp: CALCULADIASINCAPAC, VALDIAIBCINCAPAC
void registerSickLeaveBaseFunctions();     // novelties/sickleavebase.cpp: PUTIBC4INCAPAC

}  // namespace app::payroll
