// Trees as data: walking the visible items, opening and closing, the builders and the tree
// made of rows, deleting and adding items, and which pictures each owner deletes.
#include <gtest/gtest.h>

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/handles.h"

namespace {

using rt::Value;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;
// Builds small trees through the runtime's calls and checks them by sending messages to the tree
// and its items. Most tests start from threeLevels, whose outer tree stays closed until a test
// opens it, and compare what walk collects with the expected prompts. Items are reached only by
// stepping from oFirst, oLast or GetLast, so what a step answers depends on which items are open
// at that moment. A tree gets End from its test once the checks are done, and an item taken out of
// it needs its own.
Value send(const Value& obj, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(obj, msg, args); }
std::string prompt(const Value& item) { return rt::send(item, "cPrompt", {}).str(); }

// The prompts met walking from the first item with GetNext.
std::vector<std::string> walk(const Value& tree) {
    // The walk stops at the first answer that is not an object, which is what GetNext gives after
    // the last visible item. Children of a closed item are therefore missing from the list, not
    // marked in it.
    std::vector<std::string> seen;
    for (Value at = send(tree, "oFirst"); at.isObject(); at = send(at, "GetNext")) seen.push_back(prompt(at));
    return seen;
}

// A
//   A1
//     A1a, A1b
//   A2
// B
Value threeLevels() {
    // Each inner TREEBEGIN hangs its level under the item added just before it, so the order of
    // the calls alone sets the shape. The outermost TREEEND answers nil, so the tree has to be
    // kept from this first call.
    Value tree = call("TREEBEGIN");
    call("_TREEITEM", {text("A")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("A1")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("A1a")});
    call("_TREEITEM", {text("A1b")});
    call("TREEEND");
    call("_TREEITEM", {text("A2")});
    call("TREEEND");
    call("_TREEITEM", {text("B")});
    EXPECT_TRUE(call("TREEEND").isNil());
    return tree;
}

using Prompts = std::vector<std::string>;

// The visible count follows what is open: 2 with everything closed, 4 once A is open, 6 after
// OpenAll. Opening A shows A1 but not A1's children, since each level keeps its own state.
TEST(Trees, GetNextWalksOnlyOpenLevels) {
    Value tree = threeLevels();
    EXPECT_EQ(walk(tree), (Prompts{"A", "B"}));
    EXPECT_EQ(send(tree, "nCount").asInt64(), 2);
    Value a = send(tree, "oFirst");
    // The three characters before the prompt tell the state: a plus for closed with children, a
    // minus for open, and blanks for an item without children.
    EXPECT_EQ(send(a, "GetText").str(), " + A");
    send(a, "Open");
    EXPECT_EQ(send(a, "GetText").str(), " - A");
    EXPECT_EQ(walk(tree), (Prompts{"A", "A1", "A2", "B"}));
    EXPECT_EQ(send(tree, "nCount").asInt64(), 4);
    send(tree, "OpenAll");
    EXPECT_EQ(walk(tree), (Prompts{"A", "A1", "A1a", "A1b", "A2", "B"}));
    EXPECT_EQ(send(tree, "Levels").asInt64(), 3);
    // Backwards: the last visible child of an open item comes before the item after it.
    Value b = send(tree, "GetLast");
    EXPECT_EQ(prompt(b), "B");
    Prompts back;
    for (Value at = b; at.isObject(); at = send(at, "GetPrev")) back.push_back(prompt(at));
    EXPECT_EQ(back, (Prompts{"B", "A2", "A1b", "A1a", "A1", "A"}));
    // ItemNo counts from zero over the visible items, so B, the sixth of six, answers 5.
    EXPECT_EQ(send(b, "ItemNo").asInt64(), 5);
    // Collapsing from level 2 closes A1 and leaves A open, so only A1a and A1b drop out of the
    // walk.
    send(tree, "Collapse", {num(2)});
    EXPECT_EQ(walk(tree), (Prompts{"A", "A1", "A2", "B"}));
    send(tree, "End");
}

TEST(Trees, AClosedItemLeadsToItsSiblingOrPastItsParent) {
    Value tree = threeLevels();
    send(tree, "Expand", {num(2)});   // level 1 open, level 2 closed
    Value a = send(tree, "oFirst");
    Value a1 = send(a, "GetNext");
    EXPECT_EQ(prompt(a1), "A1");
    EXPECT_EQ(prompt(send(a1, "GetNext")), "A2");
    Value a2 = send(a1, "GetNext");
    EXPECT_EQ(prompt(send(a2, "GetNext")), "B");   // the last child leads past its parent
    send(tree, "End");
}

// Skip takes its count by reference and writes back the steps really made. A2 has index 4 of 0 to
// 5: asking for 5 reaches B after 1, and asking for -9 reaches A after -4.
TEST(Trees, SkipStopsAtTheEndsAndSaysHowFar) {
    Value tree = threeLevels();
    send(tree, "OpenAll");
    Value a2 = send(send(send(send(send(tree, "oFirst"), "GetNext"), "GetNext"), "GetNext"), "GetNext");
    ASSERT_EQ(prompt(a2), "A2");   // the second-to-last visible item
    rt::Cell n(num(5));
    Value reached = rt::send(a2, "Skip", {Value::byRef(&n)});
    EXPECT_EQ(prompt(reached), "B");
    EXPECT_EQ(n.value.asInt64(), 1);
    rt::Cell back(num(-9));
    reached = rt::send(a2, "Skip", {Value::byRef(&back)});
    EXPECT_EQ(prompt(reached), "A");
    EXPECT_EQ(back.value.asInt64(), -4);
    send(tree, "End");
}

// Open on an item without children changes nothing: lOpened stays false and the text keeps its
// blanks instead of a minus.
TEST(Trees, ALeafDoesNotOpen) {
    Value tree = threeLevels();
    Value b = send(tree, "oLast");
    send(b, "Open");
    EXPECT_FALSE(send(b, "lOpened").asLogical());
    EXPECT_EQ(send(b, "GetText").str(), "   B");
    send(tree, "End");
}

// The builder keeps its open levels between calls, so this holds only while no TREEBEGIN is
// pending. A test that left one unmatched would make these calls answer something else.
TEST(Trees, AnUnmatchedEndAnswersNil) {
    EXPECT_TRUE(call("TREEEND").isNil());
    EXPECT_TRUE(call("_TREEITEM", {text("nowhere")}).isNil());
}

// A row adds one item, at the level of the first key that differs from the row before. Row 1 gives
// A, row 2 repeats A and gives y below it, and row 3 gives B. The deeper keys x and z of rows 1
// and 3 make no item.
TEST(Trees, RowsBecomeItemsWhereTheirKeysDiffer) {
    const char* rows[][2] = {{"A", "x"}, {"A", "y"}, {"B", "z"}};
    // Shared by reference with the blocks below: skip advances it, and the keys and the cargo read
    // the row it points at. After the third skip it is 3, past the array, so the stop block must
    // end the run before a key is asked for again.
    int row = 0;
    Value skip = rt::nativeBlock([&](rt::Frame&) { ++row; return Value(); });
    Value stop = rt::nativeBlock([&](rt::Frame& f) { return Value::logical(f.arg(1).asInt64() > 3); });
    Value key1 = rt::nativeBlock([&](rt::Frame&) { return text(rows[row][0]); });
    Value key2 = rt::nativeBlock([&](rt::Frame&) { return text(rows[row][1]); });
    Value cargo = rt::nativeBlock([&](rt::Frame&) { return num(row + 1); });
    Value tree = call("SUMMARYDATAASTREE", {skip, stop, Value::array({key1, key2}), cargo});
    send(tree, "OpenAll");
    EXPECT_EQ(walk(tree), (Prompts{"A", "y", "B"}));
    Value a = send(tree, "oFirst");
    EXPECT_EQ(send(a, "Cargo").asInt64(), 1);
    EXPECT_EQ(send(send(a, "GetNext"), "Cargo").asInt64(), 2);
    EXPECT_EQ(send(send(a, "GetNext"), "nLevel").asInt64(), 2);
    send(tree, "End");
}

// Items are held in variables before the deletions because a deleted one can no longer be reached
// by walking. Both directions are checked, as a link mended only forwards would still pass the
// walk.
TEST(Trees, DeleteUnlinksBothWays) {
    Value tree = threeLevels();
    send(tree, "OpenAll");
    Value a = send(tree, "oFirst");
    Value a1 = send(a, "GetNext");
    Value a2 = send(send(send(a1, "GetNext"), "GetNext"), "GetNext");
    ASSERT_EQ(prompt(a2), "A2");
    // A first child: its parent's own next item stays, the list starts at its sibling.
    send(a1, "Delete");
    EXPECT_EQ(walk(tree), (Prompts{"A", "A2", "B"}));
    EXPECT_TRUE(rt::send(a2, "GetPrev", {}).identical(a));
    EXPECT_EQ(prompt(send(a, "oNext")), "B");
    // The last child: the parent is left without children.
    send(a2, "Delete");
    EXPECT_EQ(walk(tree), (Prompts{"A", "B"}));
    EXPECT_EQ(send(a, "GetText").str(), "   A");
    Value b = send(tree, "oLast");
    EXPECT_TRUE(send(b, "GetPrev").identical(a));
    send(tree, "End");
    // Deleted items left the tree: whoever deleted them ends them, children included.
    send(send(a1, "oTree"), "End");
    send(a1, "End");
    send(a2, "End");
}

// The new item becomes a sibling of A1, not its child: it has level 2 and comes after A1a and A1b,
// the whole open branch of A1.
TEST(Trees, AddPutsAnItemAfterTheItemAndItsChildren) {
    Value tree = threeLevels();
    send(tree, "OpenAll");
    Value a = send(tree, "oFirst");
    Value a1 = send(a, "GetNext");
    Value added = send(a1, "Add", {text("A1c")});
    EXPECT_EQ(walk(tree), (Prompts{"A", "A1", "A1a", "A1b", "A1c", "A2", "B"}));
    EXPECT_EQ(send(added, "nLevel").asInt64(), 2);
    Value a2 = send(added, "GetNext");
    EXPECT_TRUE(send(a2, "GetPrev").identical(added));
    send(tree, "End");
}

// cDraw is read after Draw and holds one character per level, so A has one, A1 two and A1a three.
// The label of a level 2 item has four parts, ending in the prompt, and ColSizes must have as many
// entries.
TEST(Trees, ConnectorsAndLabels) {
    Value tree = threeLevels();
    send(tree, "OpenAll");
    send(tree, "Draw");
    Value a = send(tree, "oFirst");
    Value a1 = send(a, "GetNext");
    Value a1a = send(a1, "GetNext");
    EXPECT_EQ(send(a, "cDraw").str(), "2");
    EXPECT_EQ(send(a1, "cDraw").str(), "15");
    EXPECT_EQ(send(a1a, "cDraw").str(), "112");
    EXPECT_EQ(send(send(tree, "oLast"), "cDraw").str(), "3");
    // The array stays held by this value while l points into it.
    Value label = send(a1, "GetLabel");
    const rt::ArrayData* l = label.arr();
    ASSERT_TRUE(l);
    ASSERT_EQ(l->size(), 4u);
    EXPECT_NE(l->items[0].asInt64(), 0);   // the vertical line of level 1
    EXPECT_NE(l->items[1].asInt64(), 0);   // its own boxed tee
    EXPECT_EQ(l->items[3].str(), "A1");
    EXPECT_EQ(send(a1, "ColSizes").arr()->size(), 4u);
    send(tree, "End");
}

// GetObjectType answers 0 for a handle that no longer names an object, so this also tells whether
// a picture has been deleted.
bool isBitmap(const Value& h) { return GetObjectType(win::toHandle<HGDIOBJ>(h)) == OBJ_BITMAP; }

// Three lifetimes are told apart. The builder's default picture survives the End of the item that
// borrows it and goes with the tree; the child's own picture goes when the tree ends its items; a
// connector outlives the first tree and goes when the other one ends.
TEST(Trees, EachPictureIsDeletedOnceByItsOwner) {
    call("SETRESOURCES", {text("RORER.DLL")});
    Value tree = call("TREEBEGIN", {text("PRUEBA"), text("PRUEBA")});
    call("_TREEITEM", {text("padre")});
    call("TREEBEGIN");
    Value child = call("_TREEITEM", {text("hijo"), text("PRUEBA")});
    call("TREEEND");
    call("TREEEND");
    Value parent = send(tree, "oFirst");
    Value lent = send(parent, "hBmpOpen"), own = send(child, "hBmpOpen");
    ASSERT_TRUE(isBitmap(lent));
    ASSERT_TRUE(isBitmap(own));
    // Another tree keeps drawing with the connectors after the first one ends.
    Value other = call("TREEBEGIN");
    call("_TREEITEM", {text("otro")});
    call("TREEEND");
    send(other, "Draw");
    Value connector = send(send(other, "oFirst"), "GetLabel").arr()->items[0];
    send(parent, "End");
    EXPECT_TRUE(isBitmap(lent)) << "the builder's default picture is only lent to the item";
    send(tree, "End");
    EXPECT_FALSE(isBitmap(own));
    EXPECT_FALSE(isBitmap(lent));
    ASSERT_TRUE(connector.asInt64());
    EXPECT_TRUE(isBitmap(connector));
    send(other, "End");
    EXPECT_FALSE(isBitmap(connector));
}

TEST(Trees, AWrongTypeIsAnArgumentErrorNamingTheClass) {
    // The error block throws the error value itself, so an error raised inside a method reaches
    // the catch below as a BreakSignal.
    call("ERRORBLOCK", {rt::nativeBlock([](rt::Frame& f) -> Value { throw rt::BreakSignal{f.arg(1)}; })});
    const struct {
        const char* cls;
        std::vector<Value> args;
    } cases[] = {
        {"TTREEITEM", {text("x"), text("not a level")}},
        {"TLINKLIST", {text("x"), num(1), num(0), num(0), text("not a flag")}},
    };
    for (const auto& c : cases) {
        Value obj = call(c.cls);
        // The list is created properly first, since its wrong argument belongs to Add; the tree
        // item gets its wrong level directly in New.
        if (std::string(c.cls) == "TLINKLIST") obj = send(obj, "New");
        const char* msg = std::string(c.cls) == "TLINKLIST" ? "Add" : "New";
        // Stays empty when nothing is thrown, so a call that accepts the wrong type fails the
        // check after the catch.
        std::string operation;
        try {
            rt::send(obj, msg, std::span<const Value>(c.args));
        } catch (const rt::BreakSignal& b) {
            rt::ErrorInfo e = rt::errorInfo(b.value);
            EXPECT_EQ(e.genCode, rt::eg::Arg);
            operation = e.operation;
        }
        EXPECT_NE(operation.find(c.cls), std::string::npos) << operation;
    }
}

}  // namespace
