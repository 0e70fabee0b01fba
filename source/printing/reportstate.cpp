/*
 * Keeps one report stack alive between separate builder calls.
 */
#include "source/printing/reportstate.h"

namespace win {

ReportState& reportState() {
    // Made empty on the first call.
    static ReportState state;
    return state;
}

}  // namespace win
