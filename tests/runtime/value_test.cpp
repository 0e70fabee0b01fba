// The value cell: layout, exact handles, copy-on-write strings, diagnostics text, type letters.
#include <gtest/gtest.h>

#include <string>

#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/value.h"

using namespace rt;

namespace {

// Pins the size of the cell, so a new or wider member that makes it grow is noticed here.
TEST(ValueCell, IsSixteenBytes) { EXPECT_EQ(sizeof(Value), 16u); }

TEST(ValueCell, HandleKeepsAllSixtyFourBits) {
    // The top bit is set and the value spans 61 significant bits. A double holds 53, so passing
    // the handle through one would change it, and a signed reading makes it negative.
    const uint64_t h = 0xFFFF800012345678ULL;
    Value v = Value::handle(h);
    EXPECT_TRUE(v.isInteger());
    EXPECT_EQ(v.asHandle(), h);
    Value copy(v);
    EXPECT_EQ(copy.asHandle(), h);
    // The target holds a string first, so the assignment has to replace a value of another kind.
    Value assigned = Value::string("replaced");
    assigned = copy;
    EXPECT_EQ(assigned.asHandle(), h);
    Value moved(std::move(copy));
    EXPECT_EQ(moved.asHandle(), h);
    EXPECT_TRUE(moved.identical(v));
}

TEST(ValueCell, StringsAreCopiedOnWrite) {
    Value original = Value::string("payroll");
    Value shared = original;
    // Asking for the writable string gives this value a copy of its own before the first letter
    // changes. Without that step the original would become "Payroll" too.
    shared.mutableStr()[0] = 'P';
    EXPECT_EQ(original.str(), "payroll");
    EXPECT_EQ(shared.str(), "Payroll");

    // The empty string is shared too and must not be written through.
    Value empty = Value::string("");
    Value other = Value::string("");
    other.mutableStr() += "x";
    EXPECT_EQ(empty.str(), "");
    EXPECT_EQ(other.str(), "x");
}

TEST(ValueCell, DebugTextOfCyclicArrayTerminates) {
    Value a = Value::array(std::vector<Value>{Value::integer(1), Value::string("x")});
    // The array now contains itself, so a plain recursive listing would not end. The inner
    // occurrence is shown as {...} instead.
    a.arr()->items.push_back(a);
    EXPECT_EQ(a.debugText(), "{1, \"x\", {...}}");
    a.arr()->items.clear();   // break the cycle
}

TEST(ValueCell, DebugTextListsNestedValues) {
    // The second argument is the number of decimals, which is why 1.5 is listed as 1.50.
    Value inner = Value::array(std::vector<Value>{Value::number(1.5, 2), Value::logical(true)});
    Value outer = Value::array(std::vector<Value>{inner, inner, Value()});
    // The same array twice is not a cycle.
    EXPECT_EQ(outer.debugText(), "{{1.50, .T.}, {1.50, .T.}, NIL}");
}

TEST(ValueCell, TypeLetters) {
    ClassDef cls;
    cls.name = cls.upper = "VALUELETTER";
    Value object = newObject(&cls);
    // If newObject did not give an object for this class, one is built directly on the heap, so
    // the 'O' case has a real object either way.
    if (!object.isObject()) object = Value::fromHeap(Type::Object, new ObjectData(&cls), true);
    // The pointer case refers to this variable, so it is declared before the table and outlives
    // it.
    int target = 0;
    struct Case { const char* name; Value v; char letter; };
    const Case cases[] = {
        {"nil", Value(), 'U'},
        {"logical", Value::logical(true), 'L'},
        {"integer", Value::integer(1), 'N'},
        {"double", Value::number(1.5, 1), 'N'},
        {"string", Value::string("a"), 'C'},
        {"memo", Value::memo("a"), 'M'},
        {"date", Value::date(1), 'D'},
        {"datetime", Value::dateTime(1), 'T'},
        {"array", Value::array(), 'A'},
        {"hash", Value::hash(), 'H'},
        {"block", nativeBlock([](Frame&) { return Value(); }), 'B'},
        {"object", object, 'O'},
        {"pointer", Value::pointer(&target), 'P'},
        {"byref", Value::fromHeap(Type::ByRef, new Cell(Value::memo("m")), true), 'M'},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, as several cases share the letters N and M.
        SCOPED_TRACE(c.name);
        // A reference answers with the letter of the value it refers to: the "byref" case holds a
        // memo and gives 'M'.
        EXPECT_EQ(c.v.typeLetter(), c.letter);
    }
}

}  // namespace
