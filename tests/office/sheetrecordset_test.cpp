// Range.CopyFromRecordset of the spreadsheet stand-in over a recordset object it did not make:
// the rows from the recordset's current record, MaxRows and MaxColumns, the recordset left
// after the last row copied, the call in the log, and a recordset that refuses a member.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "source/data/officeauto.h"
#include "source/data/workbook.h"
#include "tests/office/autovalues.h"
#include "tests/support/scratch_dir.h"

namespace {

using office::AutoObject;
using office::AutoValue;
using office::CallKind;
using office::CallResult;

// A recordset of someone else's: rows of values, a current record, the members the copy uses
// (Fields -> Count, Item(n) -> Value; EOF; MoveNext). A field named in `refuses` fails its Value.
struct Rows {
    // One inner vector per record. Fields, Field and Recordset share this state, so a move made
    // through the recordset is seen by the fields and by the test.
    std::vector<std::vector<AutoValue>> rows;
    // Index of the current record; equal to rows.size() once the recordset is at its end.
    size_t at = 0;
    // Fields count from 0, so -1 matches none and no field fails.
    int refuses = -1;
};

// Keeps the column number, not a value: the record is looked up when Value is asked, so a Field
// held across MoveNext answers for the new current record.
class Field final : public AutoObject {
public:
    // The base class gets a Session of its own, apart from the application's, as an object from
    // elsewhere would have.
    Field(std::shared_ptr<Rows> rows, int n) : AutoObject(std::make_shared<office::Session>()), rows_(std::move(rows)), n_(n) {}
    std::string path() const override { return "Field"; }

protected:
    // Member names are compared in upper case, so they have to arrive that way whatever the caller
    // wrote. The kind of call is not looked at.
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>&) override {
        if (m != "VALUE") return CallResult::unknown();
        // This text must reach the caller as the last part of the copy's own error.
        if (n_ == rows_->refuses) return CallResult::fail("sin datos");
        // The at() lookups throw when the record or the column does not exist, so a copy that
        // reads past the end without asking EOF does not go unnoticed.
        return CallResult::ok(rows_->rows.at(rows_->at).at(static_cast<size_t>(n_)));
    }

private:
    std::shared_ptr<Rows> rows_;
    int n_;
};

class Fields final : public AutoObject {
public:
    explicit Fields(std::shared_ptr<Rows> rows) : AutoObject(std::make_shared<office::Session>()), rows_(std::move(rows)) {}
    std::string path() const override { return "Fields"; }

protected:
    // Item makes a new Field on each call, numbered from 0. Without an argument it falls through
    // to unknown, so args[0] is not read from an empty list.
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        // The count is that of the first record, whatever the current one is. It still answers at
        // the end of the recordset, but rows must hold at least one record.
        if (m == "COUNT") return CallResult::ok(AutoValue::ofNumber(static_cast<double>(rows_->rows.front().size())));
        if (m == "ITEM" && !args.empty())
            return CallResult::ok(AutoValue::ofObject(std::make_shared<Field>(rows_, static_cast<int>(args[0].asNumber()))));
        return CallResult::unknown();
    }

private:
    std::shared_ptr<Rows> rows_;
};

class Recordset final : public AutoObject {
public:
    explicit Recordset(std::shared_ptr<Rows> rows) : AutoObject(std::make_shared<office::Session>()), rows_(std::move(rows)) {}
    std::string path() const override { return "Recordset"; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>&) override {
        if (m == "FIELDS") return CallResult::ok(AutoValue::ofObject(std::make_shared<Fields>(rows_)));
        // Also true when the test starts the recordset past its last record, as the case with
        // startAt 3 of 3 does.
        if (m == "EOF") return CallResult::ok(AutoValue::ofLogical(rows_->at >= rows_->rows.size()));
        if (m == "MOVENEXT") {
            // Moves without checking the end, so a MoveNext too many shows as a wrong endsAt in
            // the test.
            ++rows_->at;
            return CallResult::ok();
        }
        return CallResult::unknown();
    }

private:
    std::shared_ptr<Rows> rows_;
};

using officetest::number;
using officetest::text;

// Three records that between them hold text, numbers, a date, a logical and an empty value, with
// non-ASCII letters and an apostrophe, so that a copy that turns everything into text is caught.
std::shared_ptr<Rows> staff() {
    auto rows = std::make_shared<Rows>();
    rows->rows = {{text("ANA"), number(30), AutoValue::ofDate(office::serialOf(1994, 3, 1))},
                  {text("NUÑEZ"), number(50), AutoValue::empty()},
                  {text("O'BRIEN"), number(40.5), AutoValue::ofLogical(true)}};
    return rows;
}

// One application with a new workbook and its log in the scratch directory; built anew for each
// case so that cells and log start empty.
struct RecordsetSheet {
    std::filesystem::path dir = testsupport::scratchDir();
    std::shared_ptr<office::Session> session = std::make_shared<office::Session>();
    std::shared_ptr<AutoObject> app, sheet;
    RecordsetSheet() {
        // Set before the application is made, and so before the first call that could be logged.
        session->logPath = (dir / "calls.log").string();
        app = office::makeSpreadsheetApplication(session);
        std::vector<AutoValue> none;
        app->invoke("Workbooks", CallKind::Get, none).value.object->invoke("Add", CallKind::Method, none);
        sheet = app->invoke("ActiveSheet", CallKind::Get, none).value.object;
    }
    // The raw result is returned without any expectation, because some tests want the call to fail
    // and look at its error. The recordset is the first argument, followed by MaxRows and
    // MaxColumns if given.
    CallResult copy(const std::string& at, std::vector<AutoValue> args) {
        std::vector<AutoValue> where{text(at)};
        auto range = sheet->invoke("Range", CallKind::Get, where).value.object;
        return range->invoke("CopyFromRecordset", CallKind::Method, args);
    }
    // The cell's value as text ("" empty, numbers %g, dates D:serial, logicals .T./.F.).
    std::string cell(int row, int col) {
        std::vector<AutoValue> at{number(row), number(col)};
        auto c = sheet->invoke("Cells", CallKind::Get, at).value.object;
        std::vector<AutoValue> none;
        const AutoValue v = c->invoke("Value", CallKind::Get, none).value;
        // Dates are marked apart so that a serial stored as a plain number would not pass for a
        // date; the cast drops any time of day. The rest is written by logText, where the cases
        // below expect EMPTY for an empty cell and quotes around text.
        return v.kind == AutoValue::Kind::Date ? "D:" + std::to_string(static_cast<int>(v.number)) : office::logText(v);
    }
    // Reads the file afresh, so it holds the calls logged up to this moment.
    std::string log() const {
        std::ifstream in(session->logPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

struct CopyCase {
    const char* name;
    size_t startAt;                  // the recordset's current record
    std::vector<AutoValue> limits;   // MaxRows, MaxColumns
    // What the call returns: the number of records copied.
    double copied;
    // May list more rows than were copied, to check that the cells below stay empty.
    std::vector<std::vector<std::string>> cells;   // from B2, three columns
    size_t endsAt;
};

TEST(SpreadsheetRecordset, CopiesFromTheCurrentRecordWithinTheLimits) {
    const std::string date = "D:" + std::to_string(static_cast<int>(office::serialOf(1994, 3, 1)));
    // An empty MaxRows sets no limit, as "one field at most" shows: all three records, one column.
    // With MaxRows 2 the recordset must stop at index 2, on the record after the last one copied,
    // and not run to its end at 3.
    const std::vector<CopyCase> cases = {
        {"every row and field", 0, {}, 3,
         {{"\"ANA\"", "30", date}, {"\"NUÑEZ\"", "50", "EMPTY"}, {"\"O'BRIEN\"", "40.5", ".T."}, {"EMPTY", "EMPTY", "EMPTY"}}, 3},
        {"from the current record", 1, {}, 2, {{"\"NUÑEZ\"", "50", "EMPTY"}, {"\"O'BRIEN\"", "40.5", ".T."}, {"EMPTY", "EMPTY", "EMPTY"}}, 3},
        {"two rows at most", 0, {number(2)}, 2, {{"\"ANA\"", "30", date}, {"\"NUÑEZ\"", "50", "EMPTY"}, {"EMPTY", "EMPTY", "EMPTY"}}, 2},
        {"one field at most", 0, {AutoValue::empty(), number(1)}, 3,
         {{"\"ANA\"", "EMPTY", "EMPTY"}, {"\"NUÑEZ\"", "EMPTY", "EMPTY"}, {"\"O'BRIEN\"", "EMPTY", "EMPTY"}}, 3},
        {"no rows left", 3, {}, 0, {{"EMPTY", "EMPTY", "EMPTY"}}, 3},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy writes cells and moves the recordset, so each case needs a new sheet and new
        // records.
        RecordsetSheet server;
        auto rows = staff();
        rows->at = c.startAt;
        std::vector<AutoValue> args{AutoValue::ofObject(std::make_shared<Recordset>(rows))};
        // With no limits the recordset is the one argument, which also checks that both limits can
        // be left out.
        args.insert(args.end(), c.limits.begin(), c.limits.end());
        const CallResult r = server.copy("B2", args);
        ASSERT_EQ(r.status, CallResult::Status::Ok) << r.error;
        EXPECT_EQ(r.value.asNumber(), c.copied);
        // Index (0, 0) is row 2, column 2, that is B2, the cell the copy starts from.
        for (size_t i = 0; i < c.cells.size(); ++i)
            for (size_t j = 0; j < 3; ++j) EXPECT_EQ(server.cell(2 + static_cast<int>(i), 2 + static_cast<int>(j)), c.cells[i][j]) << i << "," << j;
        EXPECT_EQ(server.cell(2, 1), "EMPTY") << "nothing left of the cell given";
        // rows is shared with the Recordset given to the call, so this is where the copy left it.
        EXPECT_EQ(rows->at, c.endsAt);
    }
}

TEST(SpreadsheetRecordset, TheCallIsLoggedWithTheRecordsetAndTheDateShowsAsADate) {
    RecordsetSheet server;
    ASSERT_EQ(server.copy("A2", {AutoValue::ofObject(std::make_shared<Recordset>(staff())), number(1)}).status, CallResult::Status::Ok);
    // The recordset appears in the log by its path() between angle brackets.
    EXPECT_NE(server.log().find("Book1!Sheet1!A2 call CopyFromRecordset(<Recordset>,1)\n"), std::string::npos) << server.log();
    EXPECT_EQ(server.log().find("MoveNext"), std::string::npos) << "what the application asks is not logged";
    // C2 is the third field of the one record copied. Text gives the cell as shown, day first,
    // where Value would give the date itself.
    std::vector<AutoValue> at{text("C2")};
    auto range = server.sheet->invoke("Range", CallKind::Get, at).value.object;
    std::vector<AutoValue> none;
    EXPECT_EQ(range->invoke("Text", CallKind::Get, none).value.text, "01/03/1994");
}

TEST(SpreadsheetRecordset, ARecordsetThatRefusesAFieldFailsTheCallSayingWhat) {
    RecordsetSheet server;
    auto rows = staff();
    // Field 1 is the number column, so the refusal comes in the middle of a record.
    rows->refuses = 1;
    const CallResult r = server.copy("A2", {AutoValue::ofObject(std::make_shared<Recordset>(rows))});
    EXPECT_EQ(r.status, CallResult::Status::Failed);
    // The message names the member that failed and ends with the recordset's own error.
    EXPECT_EQ(r.error, "El recordset no responde a Value: sin datos");
    // An argument that is no object at all gets a different message from a recordset that refuses.
    const CallResult none = server.copy("A2", {text("no es un recordset")});
    EXPECT_EQ(none.status, CallResult::Status::Failed);
    EXPECT_EQ(none.error, "Falta el recordset");
}

}  // namespace
