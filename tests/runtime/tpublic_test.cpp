// TPublic: the bag of named values, its methods, the name cache and unknown messages.
#include <gtest/gtest.h>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"

namespace rt {
namespace {

using testing::ErrorCapture;

using rt::lib::text;
using rt::lib::num;

// Calls the class function for an object and then sends it New with the given arguments. The first
// argument, when present, is the lAutomatic setting.
Value newBag(std::initializer_list<Value> args = {}) { return send(runtime().call("TPUBLIC"), "New", args); }

// Reads the position half of the name cache: a 1-based index into aVars, or 0 when nothing is
// cached. Reading nPos or cName leaves the cache as it was, so tests may check both in turn.
int64_t cachedPos(const Value& bag) { return send(bag, "nPos").asInt64(); }
std::string cachedName(const Value& bag) { return send(bag, "cName").str(); }

// Expects the last captured error to be an unknown-message error of TPublic.
void expectMessageError(const ErrorCapture& capture, int subCode, const std::string& operation) {
    // A failed ASSERT leaves only this helper, not the calling test. It is needed because the
    // lines below read the last captured error.
    ASSERT_FALSE(capture.errors.empty());
    EXPECT_EQ(capture.last(ErrField::SubSystem).str(), "BASE");
    EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), subCode);
    // Subcode 1004 belongs to reading an unknown name and 1005 to assigning one. Each goes with
    // its own general code, while the description is the same for both.
    EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), subCode == 1004 ? eg::NoMethod : eg::NoVarMethod);
    EXPECT_EQ(capture.last(ErrField::Description).str(), "Message not found");
    EXPECT_EQ(capture.last(ErrField::Operation).str(), operation);
}

TEST(TPublic, ClassLayoutAndFunctionsByName) {
    const ClassDef* c = runtime().classes.find("TPublic");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->parents.size(), 1u);
    EXPECT_EQ(c->parents[0]->upper, "TOBJECT");
    // The order of the data members is checked as well as their names, so adding or moving one in
    // the class fails here.
    ASSERT_EQ(c->data.size(), 4u);
    EXPECT_EQ(c->data[0].name, "lAutomatic");
    EXPECT_EQ(c->data[1].name, "aVars");
    EXPECT_EQ(c->data[2].name, "nPos");
    EXPECT_EQ(c->data[3].name, "cName");
    for (const char* fn : {"TPUBLIC_NEW", "TPUBLIC_END", "TPUBLIC_ADD", "TPUBLIC_DEL", "TPUBLIC_GET", "TPUBLIC_SET",
                           "TPUBLIC_GETPOS", "TPUBLIC_RELEASE", "TPUBLIC_ISDEF", "TPUBLIC_CLONE", "TPUBLIC_NCOUNT",
                           "TPUBLIC_SAVE", "TPUBLIC_RESTORE"}) {
        const Symbol* s = runtime().symbols.find(fn);
        ASSERT_TRUE(s && s->native) << fn;
        // "TPUBLIC_" has 8 characters, so the rest is the method name: "TPUBLIC_GETPOS" gives
        // "GETPOS".
        std::string method = std::string(fn).substr(8);
        ASSERT_NE(c->find(method), nullptr) << fn;
        // The function and the method must be the same native routine, so that calling either by
        // name runs the same code.
        EXPECT_EQ(c->find(method)->native, s->native) << fn;
    }
    // No New is sent here, so these are the initial values the class itself gives its data.
    Value bare = runtime().call("TPUBLIC");
    EXPECT_TRUE(send(bare, "lAutomatic").asLogical());
    EXPECT_EQ(send(bare, "nPos").asInt64(), 0);
    EXPECT_EQ(send(bare, "cName").str(), "");
    EXPECT_TRUE(send(bare, "aVars").isArray());
}

TEST(TPublic, NewSetsAutomaticAndEmptiesTheBag) {
    Value bag = newBag();
    EXPECT_TRUE(send(bag, "lAutomatic").asLogical());
    EXPECT_EQ(send(newBag({Value::logical(false)}), "lAutomatic").asLogical(), false);
    send(bag, "Add", {text("a"), num(1)});
    // Sending New to a bag in use empties that same object instead of making another, hence the
    // comparison of object pointers.
    EXPECT_EQ(send(bag, "New").obj(), bag.obj());
    EXPECT_EQ(send(bag, "nCount").asInt64(), 0);
    // Arguments given to the class function reach the bag too, so lAutomatic is false without a
    // separate New.
    Value viaClassFunction = runtime().call("TPUBLIC", {Value::logical(false)});
    EXPECT_FALSE(send(viaClassFunction, "lAutomatic").asLogical());
}

TEST(TPublic, AddStoresTrimmedUpperNamesOnce) {
    Value bag = newBag();
    EXPECT_EQ(send(bag, "Add", {text(" xg_Camino "), num(1)}).obj(), bag.obj());
    // The cache keeps the name exactly as the caller wrote it, blanks and case included, while the
    // stored pair holds the trimmed upper-case form checked further down.
    EXPECT_EQ(cachedName(bag), " xg_Camino ");
    EXPECT_EQ(cachedPos(bag), 1);
    send(bag, "Add", {text("other"), num(2)});
    // Names the first pair again in another case, so its value changes from 1 to 3, the count
    // stays at 2 and the cached position goes back from 2 to 1.
    send(bag, "Add", {text("XG_CAMINO"), num(3)});
    EXPECT_EQ(send(bag, "nCount").asInt64(), 2);
    EXPECT_EQ(cachedPos(bag), 1);
    // aVars is an array of {name, value} pairs in the order they were added. Here it holds
    // {"XG_CAMINO", 3} and {"OTHER", 2}.
    Value pairs = send(bag, "aVars");
    EXPECT_EQ(pairs.arr()->items[0].arr()->items[0].str(), "XG_CAMINO");
    EXPECT_EQ(pairs.arr()->items[0].arr()->items[1].asInt64(), 3);
    EXPECT_EQ(pairs.arr()->items[1].arr()->items[0].str(), "OTHER");
    // A NIL name is ignored: nothing is added and no error capture is needed.
    send(bag, "Add", {Value(), num(9)});
    EXPECT_EQ(send(bag, "nCount").asInt64(), 2);
}

TEST(TPublic, NamesAnswerAsMessagesInAnyCase) {
    Value bag = newBag();
    send(bag, "Add", {text("xg_Camino"), text("c:\\data")});
    for (const char* msg : {"XG_CAMINO", "xg_camino", " Xg_Camino "}) EXPECT_EQ(send(bag, msg).str(), "c:\\data") << msg;
    EXPECT_EQ(cachedName(bag), "xg_Camino");   // a hit on the cached name keeps it as written
    // A leading underscore makes the message an assignment. The name after it is matched without
    // regard to case, so the existing pair is changed and the count stays at 1.
    send(bag, "_xg_camino", {num(5)});
    EXPECT_EQ(send(bag, "Get", {text("xg_Camino")}).asInt64(), 5);
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
}

TEST(TPublic, GetSetGetPosAndIsDef) {
    Value bag = newBag();
    send(bag, "Add", {text("a"), num(1)});
    send(bag, "Add", {text("b"), num(2)});
    EXPECT_EQ(send(bag, "Get", {text("a")}).asInt64(), 1);
    EXPECT_EQ(cachedName(bag), "a");
    EXPECT_EQ(cachedPos(bag), 1);
    // Set finds "b" although it is written "B", returns the bag itself and moves the cache to
    // position 2.
    EXPECT_EQ(send(bag, "Set", {text("B"), num(20)}).obj(), bag.obj());
    EXPECT_EQ(cachedPos(bag), 2);
    EXPECT_EQ(send(bag, "b").asInt64(), 20);
    EXPECT_EQ(send(bag, "GetPos", {text("b ")}).asInt64(), 2);
    // A miss answers 0 and also sets the cached position to 0, so a position left by an earlier
    // hit does not linger.
    EXPECT_EQ(send(bag, "GetPos", {text("zz")}).asInt64(), 0);
    EXPECT_EQ(cachedPos(bag), 0);
    // IsDef goes through the cache as well: a hit leaves its position there. An unknown name and a
    // NIL name both answer false without raising an error.
    EXPECT_TRUE(send(bag, "IsDef", {text("A")}).asLogical());
    EXPECT_EQ(cachedPos(bag), 1);
    EXPECT_FALSE(send(bag, "IsDef", {text("zz")}).asLogical());
    EXPECT_FALSE(send(bag, "IsDef", {Value()}).asLogical());
}

// The cache is trusted only for exactly the previous name; a Get of another name that
// happens to sit at the cached position must still find its own value.
TEST(TPublic, GetLooksUpAgainForAnotherName) {
    Value bag = newBag();
    send(bag, "Add", {text("a"), num(1)});
    send(bag, "Add", {text("b"), num(2)});
    EXPECT_EQ(send(bag, "Get", {text("b")}).asInt64(), 2);
    // The cache now stands at position 2 for "b". Reading that position for "a" would give 2
    // instead of 1.
    EXPECT_EQ(send(bag, "Get", {text("a")}).asInt64(), 1);
    // "A" differs from the cached "a" only in case. It still finds the value, and the cached name
    // becomes the new spelling.
    EXPECT_EQ(send(bag, "Get", {text("A")}).asInt64(), 1);
    EXPECT_EQ(cachedName(bag), "A");
}

TEST(TPublic, DelShrinksAndResetsTheCache) {
    Value bag = newBag();
    send(bag, "Add", {text("a"), num(1)});
    send(bag, "Add", {text("b"), num(2)});
    EXPECT_EQ(send(bag, "Del", {text("A")}).obj(), bag.obj());
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
    // Removing "a" moves "b" from position 2 to 1, so any remembered position may be wrong. The
    // cache is therefore emptied.
    EXPECT_EQ(cachedPos(bag), 0);
    EXPECT_EQ(cachedName(bag), "");
    // This read fills the cache again, with the name in upper case because it came as a message.
    // The last check of the test relies on it.
    EXPECT_EQ(send(bag, "b").asInt64(), 2);
    send(bag, "Del", {text("nothing")});
    send(bag, "Del", {Value()});
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
    EXPECT_EQ(cachedName(bag), "B");   // a Del of an undefined name leaves the cache alone
}

TEST(TPublic, DeletedNameIsUnknown) {
    // The capture answers each error with "gone", which then becomes the result of the failed
    // read.
    ErrorCapture capture(text("gone"));
    Value bag = newBag();
    send(bag, "Add", {text("a"), num(1)});
    // Reading the name first puts it in the cache, so the test would notice a Del that left the
    // cached entry usable.
    EXPECT_EQ(send(bag, "a").asInt64(), 1);
    send(bag, "Del", {text("a")});
    Value got = send(bag, "a");
    EXPECT_EQ(send(bag, "nCount").asInt64(), 0);
    EXPECT_EQ(got.str(), "gone");
    expectMessageError(capture, 1004, "TPUBLIC:A");
}

TEST(TPublic, ReleaseAndEndEmptyTheBag) {
    for (const char* msg : {"Release", "End"}) {
        Value bag = newBag();
        send(bag, "Add", {text("a"), num(1)});
        EXPECT_EQ(send(bag, msg).obj(), bag.obj());
        EXPECT_EQ(send(bag, "nCount").asInt64(), 0) << msg;
        EXPECT_EQ(cachedPos(bag), 0) << msg;
        EXPECT_EQ(cachedName(bag), "") << msg;
    }
}

TEST(TPublic, AssigningAnUnknownNameAddsItWhenAutomatic) {
    Value bag = newBag();
    // The assignment yields the assigned value. As the bag is automatic, the missing name is
    // added, without its underscore and in upper case.
    EXPECT_EQ(send(bag, "_Total", {num(10)}).asInt64(), 10);
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
    EXPECT_EQ(send(bag, "TOTAL").asInt64(), 10);
    EXPECT_EQ(cachedName(bag), "TOTAL");
    // Set adds an unknown name to an automatic bag in the same way as an underscore message does.
    send(bag, "Set", {text("Extra"), num(3)});
    EXPECT_EQ(send(bag, "extra").asInt64(), 3);
}

TEST(TPublic, AssigningAnUnknownNameOfAFixedBagRaises1005) {
    ErrorCapture capture;
    // With lAutomatic false only the explicit Add creates names. The failed assignment must leave
    // the count at 1 and the cache empty.
    Value bag = newBag({Value::logical(false)});
    send(bag, "Add", {text("a"), num(1)});
    send(bag, "_Total", {num(10)});
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
    EXPECT_EQ(cachedPos(bag), 0);
    EXPECT_EQ(cachedName(bag), "");
    send(bag, "_a", {num(2)});   // a known name is still assigned
    EXPECT_EQ(send(bag, "a").asInt64(), 2);
    ASSERT_EQ(capture.errors.size(), 1u);
    // The operation keeps the underscore of the assignment, unlike the "TPUBLIC:A" form reported
    // for a read.
    expectMessageError(capture, 1005, "TPUBLIC:_TOTAL");
}

TEST(TPublic, ReadingAnUnknownNameRaises1004AndCreatesNothing) {
    ErrorCapture capture(text("substitute"));
    Value bag = newBag();
    send(bag, "Add", {text("a"), num(1)});
    // Both ways of reading must fail alike: the substitute value comes back and no pair is
    // created, even though the bag is automatic. Only assignments add names.
    Value viaMessage = send(bag, "Missing");
    Value viaGet = send(bag, "Get", {text("missing")});
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
    EXPECT_EQ(cachedPos(bag), 0);
    EXPECT_EQ(cachedName(bag), "");
    EXPECT_EQ(viaMessage.str(), "substitute");
    EXPECT_EQ(viaGet.str(), "substitute");
    ASSERT_EQ(capture.errors.size(), 2u);
    // Checks the last error, the one from Get. The name was passed in lower case but is reported
    // in upper case.
    expectMessageError(capture, 1004, "TPUBLIC:MISSING");
}

TEST(TPublic, SaveAndRestoreBringTheOldValuesBack) {
    Value bag = newBag();
    send(bag, "Add", {text("a"), num(1)});
    // The value is itself an array, so the test can tell a deep copy from one that copies only the
    // pairs.
    send(bag, "Add", {text("b"), Value::array({num(1)})});
    Value saved = send(bag, "Save");
    Value cloned = send(bag, "Clone");
    send(bag, "_a", {num(100)});
    // Changes the element inside the bag's own array. Had Save shared that array, the restored
    // value would be 100 instead of 1.
    send(bag, "b").arr()->items[0] = num(100);
    send(bag, "Add", {text("c"), num(3)});
    EXPECT_EQ(cloned.arr()->items[0].arr()->items[1].asInt64(), 1);
    EXPECT_EQ(send(bag, "Restore", {saved}).obj(), bag.obj());
    EXPECT_EQ(send(bag, "nCount").asInt64(), 2);
    EXPECT_EQ(send(bag, "a").asInt64(), 1);
    EXPECT_EQ(send(bag, "b").arr()->items[0].asInt64(), 1);
    // Restore has to copy as well: if the bag took over the saved pairs, this assignment would
    // turn the saved 1 into 7.
    send(bag, "_a", {num(7)});   // the saved copy stays as it was
    EXPECT_EQ(saved.arr()->items[0].arr()->items[1].asInt64(), 1);
}

// Restore used to keep the name cache, so the next read of the cached name read whatever
// now sat at the stale position.
TEST(TPublic, RestoreResetsTheNameCache) {
    ErrorCapture capture(text("none"));
    Value bag = newBag();
    send(bag, "Add", {text("A"), num(1)});
    send(bag, "Add", {text("B"), num(2)});
    EXPECT_EQ(send(bag, "B").asInt64(), 2);
    EXPECT_EQ(cachedPos(bag), 2);
    // Swaps two pairs for one, so "B" moves from position 2 to 1. The cached position 2 would now
    // point past the end of the list.
    send(bag, "Restore", {Value::array({Value::array({text("B"), num(9)})})});
    EXPECT_EQ(cachedPos(bag), 0);
    EXPECT_EQ(cachedName(bag), "");
    EXPECT_EQ(send(bag, "B").asInt64(), 9);
    EXPECT_EQ(send(bag, "Get", {text("B")}).asInt64(), 9);
    // "A" was in the bag before Restore but not in the restored array, so it has to be unknown
    // now. This is the one error the test expects.
    Value a = send(bag, "A");
    EXPECT_EQ(send(bag, "nCount").asInt64(), 1);
    EXPECT_EQ(a.str(), "none");
    ASSERT_EQ(capture.errors.size(), 1u);
    expectMessageError(capture, 1004, "TPUBLIC:A");
}

// Called as plain functions there is no bag to work on, so they return NIL whatever the arguments
// are.
TEST(TPublic, MethodFunctionsCalledWithoutABagDoNothing) {
    for (const char* fn : {"TPUBLIC_ADD", "TPUBLIC_GET", "TPUBLIC_RESTORE"})
        EXPECT_TRUE(runtime().call(fn, {text("a"), num(1)}).isNil()) << fn;
}

}  // namespace
}  // namespace rt
