// Pay periods by payroll type: cut dates, period bounds, the next period to post and the
// payroll date after a posting or a reversal. Dates are Julian day numbers (0 empty).
//
// Payroll types: 'S' weekly (7 days), 'Q' fortnightly (1st-15th, 16th-month end), 'M'
// monthly, 'D' ten days, 'C' fourteen days, 'O' other (open periods, no end). A letter the
// company register cannot hold counts as monthly here, as it does in the nominal day counts,
// except in the cut date, which is then the date itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app::payroll {

struct Period {
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const Period&) const = default;
};

// The payroll type letter of a G_TIPONOM text: its first letter in upper case, ' ' when empty.
char payTypeLetter(std::string_view text);

// Cut date of the period of d: 'Q' the 15th or the month's end, 'M' the month's end, other
// types d itself.
int64_t cutDate(char type, int64_t d);
// First and last day of the period d belongs to ('O': the empty date).
int64_t periodStartOf(char type, int64_t d);
int64_t periodEndOf(char type, int64_t d);
// The period whose end is `end` (DFECINIPER/DFECFINPER, and the virtual period of the
// payroll date): 'M' the whole month; for 'O' the start is the first of the month and the
// end is left to the caller (0 here).
Period periodEndingOn(char type, int64_t end);
// The period after a posted period that ended on `lastEnd`; 'O' starts at `lastPostedEnd`
// with no end.
Period periodAfter(char type, int64_t lastEnd, int64_t lastPostedEnd);
// The first period a posting processes when nothing has been posted: weekly, ten- and
// fourteen-day periods end on the company's start date; fortnights take the start date's
// half of the payroll date's month; monthly the payroll date's month; 'O' has no end.
Period firstPostingPeriod(char type, int64_t payDate, int64_t companyStart);
// The period a posting processes: the first period, or the one after the last posted.
Period nextPostingPeriod(char type, const std::optional<Period>& lastPosted, int64_t payDate,
                         int64_t companyStart);
// The payroll date once the period ending on `end` is posted: the cut date of the next
// period ('O' keeps `payDate`).
int64_t payDateAfterPosting(char type, int64_t end, int64_t payDate);
// The payroll date once the period ending on `end` is reversed: that period's cut date,
// never before the company's start date.
int64_t payDateAfterReversal(char type, int64_t end, int64_t companyStart);

// Nominal days of a period: 'S' 7, 'D' 10, 'C' 14, 'Q' 15, otherwise 30.
int nominalDays(char type);
// Days of the current period paid to an employee hired on `hire`: 0 when hired after the
// period, from the hire date to the payroll date when hired within it, else the nominal
// days; never more than the nominal days (a hire on the 16th of a 31-day month is paid 15
// like a whole fortnight).
int periodDaysForHire(char type, const Period& current, int64_t payDate, int64_t hire);

// The word of a payroll type shown on the main bar and in the company list ("Quincenal" for a
// letter the register does not know).
const char* payTypeWord(char type);

}  // namespace app::payroll
