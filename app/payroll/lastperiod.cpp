// The last posted period read from NMFECNOM.
#include "app/payroll/lastperiod.h"

#include "app/payroll/posting.h"

namespace app::payroll {

std::optional<PostedPeriod> lastPostedPeriod(const Table& periods) {
    int order = periods.currentOrder();
    // Record order makes the walk reach rows an index may lack and settles equal dates by
    // position.
    periods.order(0);
    std::optional<PostedPeriod> last;
    bool status = periods.hasField("ESTADO");
    for (periods.goTop(); !periods.eof(); periods.skip()) {
        int64_t from = periods.date("FECHA_DES");
        // Strictly earlier rows are skipped, so an equal date replaces the one held: of records 3
        // and 7 with the same FECHA_DES, 7 is returned.
        if (last && from < last->period.start) continue;
        last = PostedPeriod{{from, periods.date("FECHA_HAS")},
                            status && periods.text("ESTADO") == kIncompleteMark,
                            periods.recNo()};
    }
    periods.order(order);
    // The walk ends past the last row, so the table is moved back; with no rows it stays there.
    if (last) periods.goTo(last->recNo);
    return last;
}

}  // namespace app::payroll
