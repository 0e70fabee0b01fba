// The novelty screen's registration list.
#include "app/novelties/novelties.h"

#include "app/novelties/historyquery.h"
#include "app/novelties/noveltycodes.h"
#include "app/novelties/noveltyform.h"
#include "app/novelties/vacationdays.h"

namespace app::novelties {

// Gathers the registration of the novelty codes, vacation days, entry screen and history query
// into one call; a new group joins the list here.
void registerNoveltyFunctions() {
    registerNoveltyCodeFunctions();
    registerVacationDayFunctions();
    registerNoveltyEntryFunctions();
    registerHistoryQueryFunctions();
}

}  // namespace app::novelties
