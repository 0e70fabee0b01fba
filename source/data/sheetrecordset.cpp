// Range.CopyFromRecordset of the spreadsheet application (sheetobjects.h): the rows of a
// recordset written into the sheet from a cell. The recordset is read only through its own
// members (Fields, Count, Item, Value, EOF, MoveNext), whoever made it: an object of ours
// answers directly, another server's through its dispatch interface, which the server DLL
// wraps as an object of the model.
//
// As the spreadsheet does it: from the recordset's current record to its end, or MaxRows
// records; the first MaxColumns fields (all of them when left out or not above 0); one row a
// record, one column a field. The recordset is left after the last record copied and the
// answer is the number of records copied. Nothing is read past the sheet's last row or column,
// so a recordset that never reaches its end cannot hold the call.
#include <algorithm>

#include "source/data/sheetobjects.h"

namespace office::sheet {

namespace {

// Asks the recordset (or one of its parts) a member, without a line in the log: the log keeps
// what the application is told, not what it asks.
CallResult ask(const std::shared_ptr<AutoObject>& o, const char* member, CallKind kind, std::vector<AutoValue> args = {}) {
    return o->respond(member, kind, args);
}

CallResult refused(const char* member, const CallResult& r) {
    return CallResult::fail(std::string("El recordset no responde a ") + member + (r.error.empty() ? "" : ": " + r.error));
}

bool isObject(const CallResult& r) {
    return r.status == CallResult::Status::Ok && r.value.kind == AutoValue::Kind::Object && r.value.object;
}

void store(Sheet& sheet, int row, int col, const AutoValue& v) {
    const CellValue value = cellValueOf(v);
    if (value.empty() && !sheet.find(row, col)) return;
    Cell& c = sheet.at(row, col);
    c.formula.clear();
    c.value = value;
    // A date in a cell without a format shows as a date.
    if (value.kind == CellValue::Kind::Date && c.style.numberFormat == "General") c.style.numberFormat = "dd/mm/yyyy";
}

}  // namespace

CallResult copyFromRecordset(Sheet& sheet, int row, int col, const std::vector<AutoValue>& args) {
    if (args.empty() || args[0].kind != AutoValue::Kind::Object || !args[0].object) return CallResult::fail("Falta el recordset");
    const std::shared_ptr<AutoObject>& recordset = args[0].object;
    const double maxRows = args.size() > 1 ? args[1].asNumber() : 0;
    const double maxColumns = args.size() > 2 ? args[2].asNumber() : 0;

    const CallResult fields = ask(recordset, "Fields", CallKind::Get);
    if (!isObject(fields)) return refused("Fields", fields);
    const CallResult count = ask(fields.value.object, "Count", CallKind::Get);
    if (count.status != CallResult::Status::Ok) return refused("Fields.Count", count);
    double wanted = count.value.asNumber();
    if (maxColumns > 0) wanted = std::min(wanted, maxColumns);
    const int columns = static_cast<int>(std::clamp(wanted, 0.0, static_cast<double>(kMaxCols - col + 1)));
    std::vector<std::shared_ptr<AutoObject>> field;
    for (int i = 0; i < columns; ++i) {
        const CallResult item = ask(fields.value.object, "Item", CallKind::Get, {AutoValue::ofNumber(i)});
        if (!isObject(item)) return refused("Fields.Item", item);
        field.push_back(item.value.object);
    }

    int copied = 0;
    while (row + copied <= kMaxRows && (maxRows <= 0 || copied < maxRows)) {
        const CallResult atEnd = ask(recordset, "EOF", CallKind::Get);
        if (atEnd.status != CallResult::Status::Ok) return refused("EOF", atEnd);
        if (atEnd.value.asBool()) break;
        for (int i = 0; i < columns; ++i) {
            const CallResult value = ask(field[static_cast<size_t>(i)], "Value", CallKind::Get);
            if (value.status != CallResult::Status::Ok) return refused("Value", value);
            store(sheet, row + copied, col + i, value.value);
        }
        ++copied;
        const CallResult moved = ask(recordset, "MoveNext", CallKind::Method);
        if (moved.status != CallResult::Status::Ok) return refused("MoveNext", moved);
    }
    return CallResult::ok(AutoValue::ofNumber(copied));
}

}  // namespace office::sheet
