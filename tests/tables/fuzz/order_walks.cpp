// Bounded walks over every order (order_walks.h).
#include "tests/tables/fuzz/order_walks.h"

#include <functional>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"

namespace tabletest {

using rt::lib::call;

namespace {

bool atEof() { return call("EOF").asLogical(); }
bool atBof() { return call("BOF").asLogical(); }

// One walk; false when it was still going after maxSteps. An error ends it.
bool walk(const std::function<void()>& start, const std::function<bool()>& done, const std::function<void()>& step,
          int64_t maxSteps) {
    try {
        start();
        for (int64_t steps = 0; !done(); ++steps) {
            // The end is tested before the limit, so a walk that finishes in exactly maxSteps
            // steps still counts as ended.
            if (steps >= maxSteps) return false;
            step();
        }
    } catch (const rt::BreakSignal&) {
    }
    return true;
}

void seekGoBackSkip() {
    // The seek may land on another record with the same key, so the number is kept and the skip
    // starts from the original record.
    const rt::Value here = call("RECNO");
    call("DBSEEK", {call("ORDKEYVAL")});
    call("DBGOTO", {here});
    call("DBSKIP");
}

}  // namespace

bool walkEveryOrder(int64_t maxSteps) {
    bool ended = true;
    // If the count itself raises an error this stays 0, no order is walked and the result is true.
    int64_t orders = 0;
    try {
        orders = call("ORDCOUNT").asInt64();
    } catch (const rt::BreakSignal&) {
    }
    for (int64_t n = 1; n <= orders; ++n) {
        try {
            call("ORDSETFOCUS", {rt::Value::integer(n)});
        } catch (const rt::BreakSignal&) {
            // Walking on would use whichever order had the focus before.
            continue;
        }
        // The &= does not short-circuit, so the later walks run even after one has failed.
        ended &= walk([] { call("DBGOTOP"); }, atEof, [] { call("DBSKIP"); }, maxSteps);
        ended &= walk([] { call("DBGOBOTTOM"); }, atBof, [] { call("DBSKIP", {rt::Value::integer(-1)}); }, maxSteps);
        ended &= walk([] { call("DBGOTOP"); }, atEof, seekGoBackSkip, maxSteps);
    }
    return ended;
}

}  // namespace tabletest
