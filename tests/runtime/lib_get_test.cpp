// The get object: buffer edits under pictures (texts, numbers, dates, logicals), entering and
// leaving edit mode, the variable through its block, GETNEW and __GET.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/classes.h"
#include "runtime/lib/output.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "tests/runtime/lib_io_helpers.h"

using namespace rt;
using namespace libio_test;

namespace {

// A variable and the block that reads and assigns it.
struct Var {
    // Var and its block share this cell. The block holds its own reference, not a pointer to the
    // Var, so it stays usable wherever the get keeps it.
    Ref<Cell> cell;
    Value block;
    explicit Var(Value v) : cell(make<Cell>(std::move(v))) {
        Ref<Cell> c = cell;
        block = nativeBlock([c](Frame& f) {
            // Arguments count from 1. A call without one only reads; a call with one stores it
            // first, and both return the current content.
            if (f.count() > 0) c->value = f.arg(1);
            return c->value;
        });
    }
    const Value& value() const { return cell->value; }
};

// Names that start with an underscore assign and the plain name reads: "_Pos" moves the cursor,
// "Pos" reports it.
Value sendTo(const Value& obj, std::string_view msg, std::initializer_list<Value> args = {}) {
    return send(obj, msg, args);
}

Value makeGet(const Var& v, std::string_view picture) {
    // An empty picture is passed as Nil, so the get takes a default one from the value's type. Row
    // 3 and column 4 matter only to the test that reads them back.
    return callFn("GETNEW", {num(3), num(4), v.block, text("cVar"), picture.empty() ? Value() : text(picture)});
}

// Dates are held as day numbers. Number 0, written Value::date(0) in the tables, is the empty
// date.
Value date(int y, int m, int d) { return Value::date(julianFromYMD(y, m, d)); }

// Same type and same content (numbers by value, dates by day).
bool sameValue(const Value& a, const Value& b) {
    // With the types known to be equal, each case below reads both values through the accessor of
    // that one type.
    if (a.typeLetter() != b.typeLetter()) return false;
    switch (a.type()) {
        case Type::String: return a.str() == b.str();
        case Type::Number: return a.asDouble() == b.asDouble();
        case Type::Date: return a.julian() == b.julian();
        case Type::Logical: return a.asLogical() == b.asLogical();
        // Other types match only when both are Nil, so two arrays never count as the same here.
        default: return a.isNil() && b.isNil();
    }
}

// Runs an edit step: "O:text" Overstrike, "I:text" Insert, "POS:n" Pos := n, else the named
// method without arguments (HOME, END, LEFT, RIGHT, WL, WR, DEC, DEL, BS, DELEND).
void step(const Value& get, const std::string& op) {
    // A search limited to position 0 tests for a prefix, and the cut removes it: "O:7,2" types
    // "7,2". The whole text goes in a single Overstrike message, so one call may move across
    // literals or meet a refused character halfway.
    if (op.rfind("O:", 0) == 0) sendTo(get, "Overstrike", {text(op.substr(2))});
    else if (op.rfind("I:", 0) == 0) sendTo(get, "Insert", {text(op.substr(2))});
    else if (op.rfind("POS:", 0) == 0) sendTo(get, "_Pos", {num(std::stoi(op.substr(4)))});
    else if (op == "WL") sendTo(get, "WordLeft");
    else if (op == "WR") sendTo(get, "WordRight");
    else if (op == "DEC") sendTo(get, "ToDecPos");
    else if (op == "BS") sendTo(get, "BackSpace");
    else if (op == "DEL") sendTo(get, "Delete");
    else sendTo(get, op);
}

class GetTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = runtime().settings; }
    void TearDown() override {
        // Tests change the date format and declare a public variable, and both live in the one
        // shared runtime. Without this clean-up they would leak into the next test.
        runtime().settings = saved_;
        runtime().memvars.clearAll();
    }
    static void dateSettings(const char* format, bool century, int epoch) {
        Settings& s = runtime().settings;
        s.dateFormat = format;
        s.century = century;
        s.epoch = epoch;
    }

private:
    Settings saved_;
};

// One row holds a starting value, a picture, the edit steps and the complete state expected after
// the last step. Rows are filled by position, so a new field belongs at the end or every table
// shifts.
struct EditCase {
    const char* name;
    Value initial;
    const char* picture;
    std::vector<std::string> ops;
    std::string buffer;
    int64_t pos;
    Value value;                 // UnTransform() and, after Assign(), the variable
    // The order is typeOut, rejected, badDate. A row ending in "false, true" therefore expects a
    // refused key, and one ending in "false, false, true" a bad date.
    bool typeOut = false;
    bool rejected = false;
    bool badDate = false;
    const char* dateFormat = "dd-mm-yyyy";
    bool century = true;
    int epoch = 1950;
};

void checkEdit(const EditCase& c) {
    Settings& s = runtime().settings;
    // The settings come before the get is built, because they decide how it lays out and reads a
    // date.
    s.dateFormat = c.dateFormat;
    s.century = c.century;
    s.epoch = c.epoch;
    Var var(c.initial);
    Value get = makeGet(var, c.picture);
    // Edits have no effect without focus, so each case enters edit mode even when it has no steps.
    sendTo(get, "SetFocus");
    for (const std::string& op : c.ops) step(get, op);
    // Buffer, cursor and flags are compared before UnTransform and Assign, so they show what the
    // last step left behind.
    EXPECT_EQ(sendTo(get, "Buffer").str(), c.buffer) << c.name;
    EXPECT_EQ(sendTo(get, "Pos").asInt64(), c.pos) << c.name;
    EXPECT_EQ(sendTo(get, "TypeOut").asLogical(), c.typeOut) << c.name;
    EXPECT_EQ(sendTo(get, "Rejected").asLogical(), c.rejected) << c.name;
    EXPECT_EQ(sendTo(get, "BadDate").asLogical(), c.badDate) << c.name;
    Value un = sendTo(get, "UnTransform");
    EXPECT_TRUE(sameValue(un, c.value)) << c.name << ": " << un.debugText();
    // The variable is checked separately from UnTransform, which only converts the buffer; Assign
    // is what stores the result through the block.
    sendTo(get, "Assign");
    EXPECT_TRUE(sameValue(var.value(), c.value)) << c.name << ": " << var.value().debugText();
}

TEST_F(GetTest, TextEdits) {
    // The buffer has a fixed width, so inserting x at 2 in "ABCDE" pushes out the E. With "@R
    // 999-999" the dash is only shown: typing 987 gives "987-456", the cursor jumps from 4 to 5,
    // and the value is "987456". Without @R the dash belongs to the value. Deleting at 2 in
    // "123-456" shifts only the group before the dash, giving "13 -456". Filling the last place
    // sets TypeOut and leaves the cursor there.
    const std::vector<EditCase> cases = {
        {"overstrike", text("ABCDE"), "", {"O:xy"}, "xyCDE", 3, text("xyCDE")},
        {"insert shifts right", text("ABCDE"), "", {"POS:2", "I:x"}, "AxBCD", 3, text("AxBCD")},
        {"@! upper case", text("abc  "), "@!", {"END", "O:d"}, "ABCD ", 5, text("ABCD ")},
        {"@R skips and drops literals", text("123456"), "@R 999-999", {"O:987"}, "987-456", 5, text("987456")},
        {"@R keeps the tail of a longer value", text("123456XY"), "@R 999-999", {"O:1"}, "123-456", 2, text("123456XY")},
        {"literals stay without @R", text("123-456"), "999-999", {"O:98765"}, "987-656", 7, text("987-656")},
        {"9 takes digits only", text("123"), "999", {"O:a"}, "123", 1, text("123"), false, true},
        {"A takes letters", text("abc"), "AAA", {"O:1x"}, "xbc", 2, text("xbc"), false, true},
        {"N takes letters and digits", text("abc"), "NNN", {"O:1-"}, "1bc", 2, text("1bc"), false, true},
        {"delete shifts up to the literal", text("123456"), "@R 999-999", {"POS:2", "DEL"}, "13 -456", 2, text("13 456")},
        {"backspace", text("ABCDE"), "", {"POS:3", "BS"}, "ACDE ", 2, text("ACDE ")},
        {"backspace at the start", text("ABCDE"), "", {"BS"}, "ABCDE", 1, text("ABCDE")},
        {"insert at the literal run end", text("123456"), "@R 999-999", {"POS:2", "I:0"}, "102-456", 3, text("102456")},
        {"typing past the end types out", text("AB"), "", {"O:xy"}, "xy", 2, text("xy"), true},
        {"left at the start types out", text("AB"), "", {"LEFT"}, "AB", 1, text("AB"), true},
        {"right skips literals", text("123456"), "@R 999-999", {"RIGHT", "RIGHT", "RIGHT"}, "123-456", 5, text("123456")},
        {"@K clears at the first key", text("HELLO"), "@K", {"O:x"}, "x    ", 2, text("x    ")},
        {"moving first keeps the text", text("HELLO"), "@K", {"RIGHT", "LEFT", "O:x"}, "xELLO", 2, text("xELLO")},
        {"@K! with functions only", text("hello"), "@K!", {"O:ab"}, "AB   ", 3, text("AB   ")},
        {"word right", text("ab cd ef"), "", {"WR", "WR"}, "ab cd ef", 7, text("ab cd ef")},
        {"word right past the last word", text("ab cd ef"), "", {"WR", "WR", "WR"}, "ab cd ef", 7, text("ab cd ef"), true},
        {"word left", text("ab cd ef"), "", {"POS:8", "WL", "WL"}, "ab cd ef", 4, text("ab cd ef")},
        {"end after the text", text("ab   "), "", {"END"}, "ab   ", 3, text("ab   ")},
        {"end on a full buffer", text("abc"), "", {"END"}, "abc", 3, text("abc")},
        {"delete to the end", text("ABCDE"), "", {"POS:3", "DELEND"}, "AB   ", 3, text("AB   ")},
        {"delete right", text("ABCDE"), "", {"POS:2", "DELRIGHT"}, "ABDE ", 2, text("ABDE ")},
        {"delete word right", text("ab cd ef"), "", {"POS:4", "DELWORDRIGHT"}, "ab ef   ", 4, text("ab ef   ")},
        {"delete word left", text("ab cd ef"), "", {"POS:7", "DELWORDLEFT"}, "ab ef   ", 4, text("ab ef   ")},
        {"position past the end", text("ABC"), "", {"POS:9"}, "ABC", 3, text("ABC"), true},
        {"position on a literal", text("123456"), "@R 999-999", {"POS:4"}, "123-456", 5, text("123456")},
    };
    for (const EditCase& c : cases) checkEdit(c);
}

TEST_F(GetTest, NumberEdits) {
    // The first key clears the old number unless the cursor moved before it. Under "999.99",
    // typing 34.5 over 12.50 has the point align 34 and jump to the decimals, giving " 34.50".
    // ToDecPos goes to place 5 first, so typing 75 keeps the 12 and gives " 12.75". A refused
    // first key clears nothing. Under @E the comma is the decimal sign, so ",7" turns "1.234,50"
    // into "1.234,70". A number too wide for its picture shows asterisks, which read back as 0.
    const std::vector<EditCase> cases = {
        {"typing replaces the number", Value::number(12.5, 2), "999.99", {"O:34.5"}, " 34.50", 6, Value::number(34.5, 2)},
        {"decimal position", Value::number(12.5, 2), "999.99", {"DEC", "O:75"}, " 12.75", 6, Value::number(12.75, 2), true},
        {"comma also goes to the decimals", Value::number(12.5, 2), "999.99", {"O:7,2"}, "  7.20", 6, Value::number(7.2, 2)},
        {"minus before the digits", Value::number(0, 2), "999.99", {"O:-.5"}, " -0.50", 6, Value::number(-0.5, 2)},
        {"negative value keeps its sign", Value::number(-5.25, 2), "999.99", {"DEC", "O:5"}, " -5.55", 6, Value::number(-5.55, 2)},
        {"plus drops the sign", Value::number(-5.25, 2), "999.99", {"RIGHT", "O:+"}, "  5.25", 2, Value::number(5.25, 2)},
        {"default picture from the value", num(42), "", {"O:7"}, "7         ", 2, num(7)},
        {"no decimals: the point is refused", num(42), "", {"O:."}, "        42", 1, num(42), false, true},
        {"letters are refused", num(42), "999", {"RIGHT", "O:x"}, " 42", 2, num(42), false, true},
        {"a refused first key keeps the number", Value::number(12.5, 2), "999.99", {"O:x"}, " 12.50", 1, Value::number(12.5, 2), false, true},
        {"thousands separators", Value::number(1234.5, 2), "9,999.99", {}, "1,234.50", 1, Value::number(1234.5, 2)},
        {"separator only between digits", Value::number(12.5, 2), "9,999.99", {}, "   12.50", 1, Value::number(12.5, 2)},
        {"@E swaps point and comma", Value::number(1234.5, 2), "@E 9,999.99", {"O:,7"}, "1.234,70", 8, Value::number(1234.7, 2)},
        {"backspace in a number", num(123), "999", {"END", "BS"}, "13 ", 2, num(13)},
        {"insert stops at the point", Value::number(12.5, 2), "999.99", {"RIGHT", "I:7"}, " 71.50", 3, Value::number(71.5, 2)},
        {"too wide shows asterisks", num(12345), "999", {}, "***", 1, num(0)},
    };
    for (const EditCase& c : cases) checkEdit(c);
}

TEST_F(GetTest, DateAndLogicalEdits) {
    // Typing 2902 fills places 1, 2, 4 and 5, passing over the dash, and stops at 7 with the year
    // 2024 untouched. February 29 exists in that year.
    EditCase leapDay{"leap day", date(2024, 3, 15), "", {"O:2902"}, "29-02-2024", 7, date(2024, 2, 29)};
    // The same keys with the year 2023 make a date that does not exist. The buffer keeps what was
    // typed, BadDate is set and the value is the empty date.
    EditCase notLeap{"not a leap year", date(2023, 3, 15), "", {"O:2902"}, "29-02-2023", 7, Value::date(0), false, false, true};
    // An epoch of 1950 maps two-digit years to 1950 through 2049, so 49 becomes 2049 and 50, in
    // the next case, becomes 1950.
    EditCase epoch49{"two digits below the epoch", Value::date(0), "", {"O:010149"}, "01/01/49", 8, date(2049, 1, 1), true};
    epoch49.dateFormat = "dd/mm/yy";
    epoch49.century = false;
    // Copied after the format and century were set, so only the name, the keys and the results
    // need replacing.
    EditCase epoch50 = epoch49;
    epoch50.name = "two digits at the epoch";
    epoch50.ops = {"O:010150"};
    epoch50.buffer = "01/01/50";
    epoch50.value = date(1950, 1, 1);
    // No keys are typed here: the case checks only how the settings lay out the date, and that it
    // reads back unchanged.
    EditCase american{"american format", date(2024, 12, 25), "", {}, "12/25/24", 1, date(2024, 12, 25)};
    american.dateFormat = "mm/dd/yy";
    american.century = false;
    american.epoch = 1950;
    EditCase british = american;
    british.name = "@E shows day first";
    // The setting stays month first, so the picture function alone swaps day and month in the
    // display.
    british.picture = "@E";
    british.buffer = "25/12/24";
    // A date is judged as a whole after each step: 31-02 is bad, and changing the month to 01
    // clears the flag. A date with only its day typed is bad, but one left fully blank is not. A
    // logical has a single place, so one accepted key already types out. The picture Y takes y but
    // refuses t.
    const std::vector<EditCase> cases = {
        {"date overstrike skips separators", date(2024, 3, 15), "", {"O:3102"}, "31-02-2024", 7, Value::date(0), false, false, true},
        {"date fixed", date(2024, 3, 15), "", {"O:3102", "POS:4", "O:01"}, "31-01-2024", 7, date(2024, 1, 31)},
        {"empty date is no bad date", Value::date(0), "", {}, "  -  -    ", 1, Value::date(0)},
        {"half typed date is bad", Value::date(0), "", {"O:12"}, "12-  -    ", 4, Value::date(0), false, false, true},
        {"letters refused in dates", date(2024, 3, 15), "", {"O:x"}, "15-03-2024", 1, date(2024, 3, 15), false, true},
        leapDay, notLeap, epoch49, epoch50, american, british,
        {"logical", logical(true), "", {"O:n"}, "N", 1, logical(false), true},
        {"logical Y", logical(false), "Y", {"O:t"}, "N", 1, logical(false), false, true},
        {"logical Y accepts y", logical(false), "Y", {"O:y"}, "Y", 1, logical(true), true},
    };
    for (const EditCase& c : cases) checkEdit(c);
}

TEST_F(GetTest, FocusCycleAndTheVariable) {
    Var var(Value::number(12.5, 2));
    Value get = makeGet(var, "999.99");
    EXPECT_EQ(className(get), "GET");
    EXPECT_EQ(sendTo(get, "Row").asInt64(), 3);
    EXPECT_EQ(sendTo(get, "Col").asInt64(), 4);
    EXPECT_EQ(sendTo(get, "Name").str(), "cVar");
    EXPECT_EQ(sendTo(get, "Picture").str(), "999.99");
    EXPECT_FALSE(sendTo(get, "HasFocus").asLogical());
    // The buffer can be read before focus, formatted from the variable. A cursor position of 0
    // means that the get is not being edited.
    EXPECT_EQ(sendTo(get, "Buffer").str(), " 12.50");
    EXPECT_EQ(sendTo(get, "Pos").asInt64(), 0);
    EXPECT_EQ(sendTo(get, "Type").str(), "N");
    // The point is the fourth character of "999.99", counted from 1.
    EXPECT_EQ(sendTo(get, "DecPos").asInt64(), 4);

    sendTo(get, "SetFocus");
    EXPECT_TRUE(sendTo(get, "HasFocus").asLogical());
    // Clear means that the next key replaces the whole number, which is why the single 9 below
    // gives 9 and not 92.50.
    EXPECT_TRUE(sendTo(get, "Clear").asLogical());
    EXPECT_FALSE(sendTo(get, "Changed").asLogical());
    // The value at the time of focus is kept apart from the variable, which is what lets Undo go
    // back even after an Assign.
    EXPECT_EQ(sendTo(get, "Original").asDouble(), 12.5);
    sendTo(get, "Overstrike", {text("9")});
    EXPECT_TRUE(sendTo(get, "Changed").asLogical());
    EXPECT_EQ(var.value().asDouble(), 12.5);          // nothing written before Assign
    sendTo(get, "Assign");
    EXPECT_EQ(var.value().asDouble(), 9);
    sendTo(get, "KillFocus");
    EXPECT_FALSE(sendTo(get, "HasFocus").asLogical());
    // After focus is lost the buffer shows the assigned number laid out by the picture, with both
    // decimals filled in.
    EXPECT_EQ(sendTo(get, "Buffer").str(), "  9.00");
    EXPECT_EQ(sendTo(get, "Pos").asInt64(), 0);
    sendTo(get, "Overstrike", {text("1")});            // no edits without focus
    EXPECT_EQ(sendTo(get, "Buffer").str(), "  9.00");
}

TEST_F(GetTest, UndoResetAndUpdateBuffer) {
    Var var(text("ABC"));
    Value get = makeGet(var, "");
    sendTo(get, "SetFocus");
    sendTo(get, "Overstrike", {text("xy")});
    sendTo(get, "Assign");
    EXPECT_EQ(var.value().str(), "xyC");
    // The variable already holds "xyC", so Undo has to write "ABC" back through the block as well
    // as refresh the buffer, the cursor and the Changed flag.
    sendTo(get, "Undo");
    EXPECT_EQ(var.value().str(), "ABC");
    EXPECT_EQ(sendTo(get, "Buffer").str(), "ABC");
    EXPECT_EQ(sendTo(get, "Pos").asInt64(), 1);
    EXPECT_FALSE(sendTo(get, "Changed").asLogical());

    sendTo(get, "_Pos", {num(3)});
    // Stores into the variable directly, without passing through the edit buffer. UpdateBuffer
    // then brings the new content into view.
    sendTo(get, "VarPut", {text("QRS")});
    EXPECT_EQ(sendTo(get, "VarGet").str(), "QRS");
    sendTo(get, "UpdateBuffer");
    EXPECT_EQ(sendTo(get, "Buffer").str(), "QRS");
    EXPECT_EQ(sendTo(get, "Pos").asInt64(), 3);       // UpdateBuffer keeps the cursor
    // Unlike UpdateBuffer, Reset sends the cursor back to the first place.
    sendTo(get, "Reset");
    EXPECT_EQ(sendTo(get, "Pos").asInt64(), 1);
}

TEST_F(GetTest, AssigningBufferAndPicture) {
    Var var(Value::number(1234.5, 2));
    Value get = makeGet(var, "9,999.99");
    sendTo(get, "SetFocus");
    // A picture assigned during editing applies at once. "1,234.50" becomes "1234.50", so the
    // point moves from place 6 to place 5.
    sendTo(get, "_Picture", {text("9999.99")});        // the edit field drops the commas
    EXPECT_EQ(sendTo(get, "Buffer").str(), "1234.50");
    EXPECT_EQ(sendTo(get, "DecPos").asInt64(), 5);
    // The text is as wide as the picture, seven characters. Assigning it counts as an edit, and
    // the sign in it sets Minus.
    sendTo(get, "_Buffer", {text("  -3.00")});
    EXPECT_TRUE(sendTo(get, "Changed").asLogical());
    EXPECT_TRUE(sendTo(get, "Minus").asLogical());
    EXPECT_EQ(sendTo(get, "UnTransform").asDouble(), -3);
    // With an argument, UnTransform converts that text under the current picture instead of the
    // get's own buffer.
    EXPECT_EQ(sendTo(get, "UnTransform", {text("  12.25")}).asDouble(), 12.25);
    // The -3 was never assigned, so leaving focus drops it. The variable still holds 1234.5, which
    // is what the new picture shows.
    sendTo(get, "KillFocus");
    sendTo(get, "_Picture", {text("@E 9,999.99")});
    EXPECT_EQ(sendTo(get, "Buffer").str(), "1.234,50");
}

TEST_F(GetTest, SubscriptsReachIntoTheArray) {
    Var var(Value::array({num(1), text("two")}));
    Value get = makeGet(var, "");
    // The block returns the whole array, and the subscript list picks the element to edit.
    // Subscripts count from 1, so 2 is items[1] in the checks below.
    sendTo(get, "_SubScript", {Value::array({num(2)})});
    EXPECT_EQ(sendTo(get, "VarGet").str(), "two");
    sendTo(get, "SetFocus");
    EXPECT_EQ(sendTo(get, "Buffer").str(), "two");
    sendTo(get, "Overstrike", {text("T")});
    // Only the chosen element changes. The variable remains the array, and its first element keeps
    // the 1.
    sendTo(get, "Assign");
    EXPECT_EQ(var.value().arr()->items[1].str(), "Two");
    EXPECT_EQ(var.value().arr()->items[0].asInt64(), 1);
}

Value countDisplay(Frame& f) {
    // Cargo serves as the counter and must already hold a number, so the test sets it to 0 before
    // anything that should count.
    Value n = send(f.self(), "Cargo");
    send(f.self(), "_Cargo", {num(n.asInt64() + 1)});
    return f.self();
}

TEST_F(GetTest, SubclassDisplayIsCalled) {
    // Classes are kept in the shared runtime and outlast a test, so a repeated run in the same
    // process must not build the class again.
    if (!runtime().classes.find("TLibioClipGet"))
        ClassBuilder("TLibioClipGet", {"Get"}).method("Display", countDisplay).build();
    Var var(text("ab"));
    // The class function only makes the object. New then supplies row, column and block.
    Value get = callFn("TLibioClipGet");
    sendTo(get, "New", {num(0), num(0), var.block});
    // Set after New, so a Display during construction would not be counted.
    sendTo(get, "_Cargo", {num(0)});
    sendTo(get, "SetFocus");
    sendTo(get, "KillFocus");
    // SetFocus and KillFocus together reach the replaced Display twice, which shows that the get
    // sends itself the message instead of calling its own drawing directly.
    EXPECT_EQ(sendTo(get, "Cargo").asInt64(), 2);
    EXPECT_EQ(sendTo(get, "Buffer").str(), "ab");
}

TEST_F(GetTest, GetCommandOverAMemoryVariable) {
    runtime().memvars.declarePublic("nSalary");
    // Declared as "nSalary" and assigned in capitals: both spellings must mean the same variable.
    runtime().memvars.assign("NSALARY", num(100));
    Value valid = nativeBlock([](Frame&) { return logical(true); });
    // Answers false, yet the edits below still take effect, so SetFocus itself does not consult
    // this block. The test checks only that it is stored.
    Value when = nativeBlock([](Frame&) { return logical(false); });
    // __GET receives no position and takes it from the console, so row and column are set just
    // before the call and put back to 0 after it.
    consoleOutput().row = 5;
    consoleOutput().col = 6;
    // The block is Nil, so the get has to reach the variable through its name.
    Value get = callFn("__GET", {Value(), text("nSalary"), text("9999"), valid, when});
    consoleOutput().row = consoleOutput().col = 0;
    EXPECT_EQ(sendTo(get, "Row").asInt64(), 5);
    EXPECT_EQ(sendTo(get, "Col").asInt64(), 6);
    // Compares identity, so the get must keep the very block it was given.
    EXPECT_TRUE(sendTo(get, "PostBlock").identical(valid));
    EXPECT_TRUE(sendTo(get, "PreBlock").identical(when));
    EXPECT_EQ(sendTo(get, "Buffer").str(), " 100");
    sendTo(get, "SetFocus");
    sendTo(get, "Overstrike", {text("25")});
    sendTo(get, "Assign");
    EXPECT_EQ(runtime().memvars.get("NSALARY").asInt64(), 25);
}

TEST_F(GetTest, ClassFunctionMakesABareGet) {
    // With no block there is no variable behind the get: its type is "U", reading gives Nil, and
    // focus finds an empty buffer that is typed out from the start.
    Value get = callFn("GET");
    EXPECT_EQ(className(get), "GET");
    EXPECT_EQ(sendTo(get, "Type").str(), "U");
    EXPECT_TRUE(sendTo(get, "VarGet").isNil());
    sendTo(get, "SetFocus");
    EXPECT_EQ(sendTo(get, "Buffer").str(), "");
    EXPECT_TRUE(sendTo(get, "TypeOut").asLogical());   // nothing to edit
}

TEST_F(GetTest, WrongTypesRaiseArgumentErrors) {
    Var var(text("abc"));
    Value get = makeGet(var, "");
    // With focus on, a call that went ahead despite its wrong argument could alter the buffer,
    // which is checked after the loop.
    sendTo(get, "SetFocus");
    struct Row {
        const char* msg;
        std::vector<Value> args;
        // The name expected in the error. Methods report it in capitals after the class, as in
        // "GET:INSERT", while functions report their own name alone.
        const char* operation;
    };
    // A missing argument and a Nil count as wrong types too, as the Overstrike and _Buffer rows
    // show.
    const std::vector<Row> methods = {
        {"Insert", {num(1)}, "GET:INSERT"},
        {"Overstrike", {}, "GET:OVERSTRIKE"},
        {"_Pos", {text("2")}, "GET:_POS"},
        {"_Picture", {num(9)}, "GET:_PICTURE"},
        {"_Buffer", {Value()}, "GET:_BUFFER"},
        {"UnTransform", {num(5)}, "GET:UNTRANSFORM"},
        {"ColorDisp", {num(1)}, "GET:COLORDISP"},
        {"New", {text("row")}, "GET:NEW"},
    };
    for (const Row& r : methods) {
        // A new capture for each row lets the check see that row's error alone. Its substitute
        // "sub" must come back as the result of the failed call.
        ErrorCapture cap(text("sub"));
        EXPECT_EQ(send(get, r.msg, std::span<const Value>(r.args)).str(), "sub") << r.msg;
        expectArgError(cap, r.operation);
    }
    EXPECT_EQ(sendTo(get, "Buffer").str(), "abc");
    // The rows break different positions: the first, third and fourth argument of GETNEW, and the
    // first and fourth of __GET. Arguments before the broken one are acceptable, so the check has
    // to reach that far.
    const std::vector<Row> functions = {
        {"GETNEW", {text("1")}, "GETNEW"},
        {"GETNEW", {num(1), num(2), text("block")}, "GETNEW"},
        {"GETNEW", {num(1), num(2), var.block, num(4)}, "GETNEW"},
        {"__GET", {text("x")}, "__GET"},
        {"__GET", {Value(), text("x"), text("9"), num(1)}, "__GET"},
    };
    for (const Row& r : functions) {
        ErrorCapture cap(text("sub"));
        EXPECT_EQ(runtime().call(r.msg, std::span<const Value>(r.args)).str(), "sub") << r.msg;
        expectArgError(cap, r.operation);
    }
}

}  // namespace
