// One fuzz input as an index bag over a small table (bag_input.h).
#include "tests/tables/fuzz/bag_input.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "tests/tables/fuzz/order_walks.h"

namespace tabletest {

using rt::lib::call;

namespace {

using rt::lib::text;

rt::Value field(const char* name, const char* type, int len) {
    return rt::Value::array({text(name), text(type), rt::Value::integer(len), rt::Value::integer(0)});
}

}  // namespace

void makeBagTable(const std::string& folder, int rows) {
    const std::string table = folder + "/bagtable.dbf";
    // An existing table is kept as it is, so `rows` matters only on the first call for a folder.
    if (std::filesystem::exists(table)) return;
    // While this scope lives, a raised error arrives as a BreakSignal; nothing here catches it, so
    // a failed setup reaches the caller.
    rt::ErrorBlockScope scope(rt::breakBlock());
    call("DBCREATE", {text(table), rt::Value::array({field("NAME", "C", 10), field("NUM", "N", 6), field("DAY", "D", 8)})});
    call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(table), text("BAGTABLE"), rt::Value::logical(false),
                       rt::Value::logical(false)});
    for (int i = 1; i <= rows; ++i) {
        call("DBAPPEND");
        char name[16];
        // With the default 120 rows, 37 shares no factor with the count, so the names are distinct
        // but out of record order: row 1 gets N0037, row 4 gets N0028. NUM and DAY repeat, which
        // gives duplicate keys.
        std::snprintf(name, sizeof name, "N%04d", (i * 37) % rows);
        call("FIELDPUT", {rt::Value::integer(1), text(name)});
        call("FIELDPUT", {rt::Value::integer(2), rt::Value::integer(i % 17)});
        call("FIELDPUT", {rt::Value::integer(3), rt::Value::date(2460000 + i % 30)});
    }
    call("DBCLOSEAREA");
}

bool walkBagInput(const uint8_t* data, size_t size, const std::string& folder) {
    makeBagTable(folder);
    const std::string bag = folder + "/walk.cdx";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the engine opens the bag.
    std::ofstream(bag, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Stays true when an error stops the work early; only a walk that exceeds its step limit
    // clears it. The limit grows with the input: 1024 bytes allow (2 + 2) * 500 + 1000 = 3000
    // steps.
    bool ended = true;
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        if (call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(folder + "/bagtable.dbf"), text("BAGTABLE"),
                               rt::Value::logical(true), rt::Value::logical(false)}).asLogical()) {
            // An error while attaching the bag is swallowed here so that whatever orders were
            // attached are still walked.
            try {
                call("ORDLISTADD", {text(bag)});
            } catch (const rt::BreakSignal&) {
            }
            // A sound walk takes a step per entry; a bag holds at most a few hundred per page.
            ended = walkEveryOrder(static_cast<int64_t>(size / 512 + 2) * 500 + 1000);
        }
    } catch (const rt::BreakSignal&) {
    }
    // Closing has its own handler, so an error in it does not lose the result.
    try {
        call("DBCLOSEALL");
    } catch (const rt::BreakSignal&) {
    }
    return ended;
}

}  // namespace tabletest
