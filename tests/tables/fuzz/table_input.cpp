// One fuzz input as a table (table_input.h).
#include "tests/tables/fuzz/table_input.h"

#include <filesystem>
#include <fstream>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "tests/tables/fuzz/order_walks.h"

namespace tabletest {

using rt::lib::call;

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Orders the table by its first field and walks the order (order_walks.h); false when a walk
// did not end. The table is opened for writing, which the bag needs.
bool walkAnOrder(const std::string& folder) {
    // A bag left by an earlier input must not be there when ORDCREATE builds this one.
    std::filesystem::remove(folder + "/fuzz.cdx");
    bool ended = true;
    try {
        if (call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), rt::Value::string(folder + "/fuzz.dbf"),
                               rt::Value::string("FUZZ"), rt::Value::logical(false), rt::Value::logical(false)}).asLogical() &&
            call("FCOUNT").asInt64() > 0) {
            // The key goes by position, so it works whatever name the input gave the first field.
            call("ORDCREATE", {rt::Value::string(folder + "/fuzz.cdx"), rt::Value::string("FIRST"), rt::Value::string("FIELDGET(1)")});
            // One step per record is expected, with 100 to spare: a table of 10 records may take
            // 110.
            ended = walkEveryOrder(call("LASTREC").asInt64() + 100);
        }
    } catch (const rt::BreakSignal&) {
    }
    try {
        call("DBCLOSEALL");
    } catch (const rt::BreakSignal&) {
    }
    return ended;
}

}  // namespace

bool readTableInput(const uint8_t* data, size_t size, const std::string& folder, std::string* errorFile, bool* walksEnded) {
    // Bytes 05 01 give 5 + 256 = 261. An input shorter than two bytes has no length and makes both
    // files empty.
    size_t dbfLen = size >= 2 ? (data[0] | size_t{data[1]} << 8) : 0;
    // A length beyond the data is cut to what is there: a 50-byte input claiming 261 gives a
    // 48-byte table and an empty memo file. This also keeps the subtraction for the memo size from
    // wrapping below zero.
    if (dbfLen > size - (size >= 2 ? 2 : size)) dbfLen = size >= 2 ? size - 2 : 0;
    const uint8_t* dbf = data + (size >= 2 ? 2 : size);
    writeFile(folder + "/fuzz.dbf", dbf, dbfLen);
    writeFile(folder + "/fuzz.fpt", dbf + dbfLen, size - (size >= 2 ? 2 : size) - dbfLen);

    bool opened = false;
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        // This first pass opens the table shared and read-only; `opened` stays true even if
        // reading a record raises an error later, so the order walk still runs.
        opened = call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), rt::Value::string(folder + "/fuzz.dbf"),
                                    rt::Value::string("FUZZ"), rt::Value::logical(true), rt::Value::logical(true)}).asLogical();
        if (opened) {
            int64_t fields = call("FCOUNT").asInt64();
            for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
                for (int64_t i = 1; i <= fields; ++i) call("FIELDGET", {rt::Value::integer(i)});
            for (call("DBGOBOTTOM"); !call("BOF").asLogical(); call("DBSKIP", {rt::Value::integer(-1)})) {}
        }
    } catch (const rt::BreakSignal& b) {
        // The file name comes from the error object carried by the signal; without an error the
        // caller's string is left untouched.
        if (errorFile) *errorFile = rt::errorField(b.value, rt::ErrField::FileName).str();
    }
    // The table has to be closed here because walkAnOrder opens the same file again, this time
    // exclusively and for writing.
    call("DBCLOSEALL");
    if (opened) {
        rt::ErrorBlockScope walkScope(rt::breakBlock());
        const bool ended = walkAnOrder(folder);
        // Written only when the table opened, so the caller must set its flag beforehand.
        if (walksEnded) *walksEnded = ended;
    }
    return opened;
}

}  // namespace tabletest
