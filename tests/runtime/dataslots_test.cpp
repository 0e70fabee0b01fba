// Data reached by slot from C++ (runtime/dataslots.h) and selectors resolved once
// (runtime/selector.h): lists fixed and checked at registration, slots kept by subclasses,
// undeclared data raising an error that names the class and the data.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/dataslots.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "tests/runtime/error_capture.h"

namespace rt {
namespace {

using testing::ErrorCapture;

// Checks that C++ code and scripts see the same object data when C++ reaches it through
// compile-time slots, and that selectors send as a lookup by name does. Two data lists feed both
// the enumerators used by readData and writeData and the class registration. Each class comes from
// a function that builds its parents first and keeps the result in a static, so the tests can run
// in any order. Tests that expect run-time errors install an ErrorCapture and read the recorded
// error objects; mismatched lists throw std::logic_error instead.
#define TSLOTBASE_DATA(X) X(nRow, zero) X(lOn, logicalTrue) X(cLabel, any)
// The third argument is the slot of the first entry: nRow is 0, lOn 1 and cLabel 2.
// dataEnd<BaseData> is then 3, so the child list below puts nExtra at 3 and oPeer at 4.
RT_DATA_LIST(BaseData, "TSlotBase", 0, TSLOTBASE_DATA)
#define TSLOTCHILD_DATA(X) X(nExtra, zero) X(oPeer, any)
RT_DATA_LIST(ChildData, "TSlotChild", rt::dataEnd<BaseData>, TSLOTCHILD_DATA)

Value childWho(Frame&) { return Value::string("child"); }
Value baseWho(Frame&) { return Value::string("base"); }

const ClassDef* baseClass() {
    static const ClassDef* c = ClassBuilder("TSlotBase").dataList<BaseData>().method("Who", baseWho).build();
    return c;
}
const ClassDef* childClass() {
    // The builder names its parent by string, so the parent has to be registered before this
    // static is first initialized.
    baseClass();
    static const ClassDef* c =
        ClassBuilder("TSlotChild", {"TSlotBase"}).dataList<ChildData>().method("Who", childWho).build();
    return c;
}
// A class of a script: derives from the list class and adds data of its own.
const ClassDef* scriptClass() {
    childClass();
    static const ClassDef* c = ClassBuilder("TSlotScript", {"TSlotChild"}).data("cOwn").build();
    return c;
}
// The list class as a second parent: its data sit after the first parent's.
const ClassDef* mixedClass() {
    baseClass();
    // Held in a static only so that TSlotOther is built once, ahead of the class that names it as
    // a parent. Its a and b take slots 0 and 1, so the data of TSlotBase cannot sit at the 0 to 2
    // of their own list.
    static const ClassDef* other = ClassBuilder("TSlotOther").data("a").data("b").build();
    static const ClassDef* c = ClassBuilder("TSlotMixed", {"TSlotOther", "TSlotBase"}).build();
    (void)other;
    return c;
}
const ClassDef* unrelatedClass() {
    // The name begins with nRow but is a different one, so a lookup of nRow here has to fail.
    static const ClassDef* c = ClassBuilder("TSlotUnrelated").data("nRowX").build();
    return c;
}

TEST(DataSlots, ListFeedsRegistrationAndEnum) {
    const ClassDef* c = childClass();
    // Three inherited data and two of its own.
    ASSERT_EQ(c->data.size(), 5u);
    EXPECT_EQ(slotOf(BaseData::cLabel), 2);
    EXPECT_EQ(slotOf(ChildData::nExtra), 3);
    EXPECT_EQ(c->dataIndex("oPeer"), slotOf(ChildData::oPeer));
    // Slot 1 is lOn; its type name comes from the logicalTrue initializer in the list.
    EXPECT_EQ(c->data[1].typeName, "Logical");
    Value obj = newObject(c);
    EXPECT_EQ(readData(obj, BaseData::nRow).asInt64(), 0);
    EXPECT_TRUE(readData(obj, BaseData::lOn).asLogical());
    EXPECT_TRUE(readData(obj, ChildData::oPeer).isNil());
}

TEST(DataSlots, ReadsAndWritesReachTheDataScriptsSee) {
    struct Case { const ClassDef* cls; };
    // Covers the list's own class, a subclass with a list, a script class and the second-parent
    // layout. In the last one the enumerator's number is not the place of the data, so access has
    // to find the real slot for the class.
    for (Case k : {Case{baseClass()}, Case{childClass()}, Case{scriptClass()}, Case{mixedClass()}}) {
        Value obj = newObject(k.cls);
        // One value is written by slot and read by message, the other the opposite way, so both
        // routes must meet in the same storage. A message with a leading underscore assigns.
        writeData(obj, BaseData::cLabel, Value::string("x"));
        EXPECT_EQ(send(obj, "cLabel").str(), "x") << k.cls->upper;
        send(obj, "_nRow", {Value::integer(7)});
        EXPECT_EQ(readData(obj, BaseData::nRow).asInt64(), 7) << k.cls->upper;
    }
    Value script = newObject(scriptClass());
    writeData(script, ChildData::nExtra, Value::integer(3));
    EXPECT_EQ(send(script, "nExtra").asInt64(), 3);
}

TEST(DataSlots, ValueThatIsNoObjectReadsNilAndTakesNoWrite) {
    for (Value v : {Value(), Value::integer(1), Value::string("x")}) {
        ErrorCapture capture;
        EXPECT_TRUE(readData(v, BaseData::nRow).isNil());
        writeData(v, BaseData::nRow, Value::integer(1));
        // Neither the read nor the write may reach the error block.
        EXPECT_TRUE(capture.errors.empty());
    }
}

TEST(DataSlots, UndeclaredDataRaisesNamingClassAndData) {
    Value obj = newObject(unrelatedClass());
    {
        // The value the error block answers becomes the result of the failed read.
        ErrorCapture capture(Value::string("substituted"));
        EXPECT_EQ(readData(obj, BaseData::nRow).str(), "substituted");
        // Has to be an ASSERT: last() takes errors.back(), which is undefined on an empty vector.
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 1004);
        EXPECT_EQ(capture.last(ErrField::Operation).str(), "TSLOTUNRELATED:NROW");
    }
    {
        ErrorCapture capture;
        writeData(obj, ChildData::oPeer, Value::integer(1));
        ASSERT_EQ(capture.errors.size(), 1u);
        // A failed write has its own subcode, 1005 against 1004 for a read, and its operation
        // carries the underscore of an assignment.
        EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 1005);
        EXPECT_EQ(capture.last(ErrField::Operation).str(), "TSLOTUNRELATED:_OPEER");
        // The refused write must not land in the data the object does have.
        EXPECT_TRUE(send(obj, "nRowX").isNil());
    }
}

// Lists that do not match the class they are given to fail when the class is registered.
#define TSLOTWRONG_DATA(X) X(nRow, any)
// dataEnd<BaseData> makes this list claim slot 3 for nRow, while the class already holds that name
// at slot 0.
RT_DATA_LIST(WrongFirstData, "TSlotWrongFirst", rt::dataEnd<BaseData>, TSLOTWRONG_DATA)  // nRow is inherited at 0
RT_DATA_LIST(WrongClassData, "TSlotSomethingElse", 3, TSLOTWRONG_DATA)

TEST(DataSlots, MismatchedListIsRefusedAtRegistration) {
    // Both cases name TSlotBase as parent, so without it the build could fail for another reason
    // than the list.
    baseClass();
    struct Case { std::function<ClassDef*()> build; const char* message; };
    Case cases[] = {
        {[] { return ClassBuilder("TSlotWrongFirst", {"TSlotBase"}).dataList<WrongFirstData>().build(); },
         "class TSLOTWRONGFIRST: data NROW sits at slot 0, its list says 3"},
        {[] { return ClassBuilder("TSlotWrongClass", {"TSlotBase"}).dataList<WrongClassData>().build(); },
         "class TSLOTWRONGCLASS: data list of class TSLOTSOMETHINGELSE"},
    };
    for (const Case& k : cases) {
        try {
            k.build();
            // Reached only when build() does not throw; the loop then still goes on to the next
            // case.
            ADD_FAILURE() << k.message;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), k.message);
        }
    }
    // A refused class must not stay behind in the class table.
    EXPECT_EQ(runtime().classes.find("TSlotWrongFirst"), nullptr);
}

TEST(DataSlots, SlotByNameNamesClassAndData) {
    // Names match without regard to case: oPeer is the second entry of a list that starts at 3,
    // hence 4.
    EXPECT_EQ(slotIn(childClass(), "OPEER"), 4);
    try {
        slotIn(childClass(), "nRows");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "class TSLOTCHILD has no data NROWS");
    }
}

TEST(Selector, SendsAsByNameAcrossClasses) {
    static const Selector who("who");
    // Alternating classes: the remembered method follows the receiver's class.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(who(newObject(baseClass())).str(), "base");
        EXPECT_EQ(who(newObject(childClass())).str(), "child");
        // TSlotScript has no Who of its own and inherits the child's. The second round then starts
        // with a selector last used on this class.
        EXPECT_EQ(who(newObject(scriptClass())).str(), "child");
    }
    static const Selector label("CLABEL"), setLabel("_cLabel");
    Value obj = newObject(childClass());
    setLabel(obj, {Value::string("y")});
    EXPECT_EQ(label(obj).str(), "y");
    EXPECT_TRUE(who.answeredBy(obj));
    EXPECT_FALSE(who.answeredBy(newObject(unrelatedClass())));
    // sendIf answers nil without raising, both for a nil receiver and for an object whose class
    // lacks the method.
    EXPECT_TRUE(who.sendIf(Value()).isNil());
    EXPECT_TRUE(who.sendIf(newObject(unrelatedClass())).isNil());
}

TEST(Selector, SuperStartsAtTheParentsOfTheMethodsClass) {
    static const Selector who("Who"), missing("Missing");
    Value obj = newObject(scriptClass());
    // The class passed is the one whose method is running, not the receiver's. From TSlotChild the
    // search starts at TSlotBase and finds "base"; from TSlotScript it starts at TSlotChild and
    // finds "child".
    EXPECT_EQ(who.sendSuper(obj, childClass(), {}).str(), "base");
    EXPECT_EQ(who.sendSuper(obj, scriptClass(), {}).str(), "child");
    // Repeats the first call after one with another starting class: an answer remembered by
    // receiver class alone would give "child" here.
    EXPECT_EQ(who.sendSuper(obj, childClass(), {}).str(), "base");
    ErrorCapture capture(Value::string("substituted"));
    EXPECT_EQ(missing.sendSuper(obj, childClass(), {}).str(), "substituted");
    // The error names the class of the receiver, not the class where the search began.
    EXPECT_EQ(capture.last(ErrField::Operation).str(), "TSLOTSCRIPT:MISSING");
}

TEST(Selector, UnknownMessageRaisesAsASendWould) {
    static const Selector who("Who");
    ErrorCapture capture(Value::string("substituted"));
    EXPECT_EQ(who(newObject(unrelatedClass())).str(), "substituted");
    // A receiver that is no object fails the same way, with its value type in place of the class
    // name.
    EXPECT_EQ(who(Value::integer(5)).str(), "substituted");
    ASSERT_EQ(capture.errors.size(), 2u);
    EXPECT_EQ(errorField(capture.errors[0], ErrField::Operation).str(), "TSLOTUNRELATED:WHO");
    EXPECT_EQ(capture.last(ErrField::Operation).str(), "NUMERIC:WHO");
}

TEST(Selector, UnknownMessageGoesToTheClassHandler) {
    static const ClassDef* bag =
        ClassBuilder("TSlotBag").onError([](Frame& f) { return Value::string(std::string(f.message)); }).build();
    static const Selector anything("_dFecha");
    // The handler receives the message in upper case with its underscore kept, although the
    // selector was made in mixed case.
    EXPECT_EQ(anything(newObject(bag), {Value::integer(1)}).str(), "_DFECHA");
}

}  // namespace
}  // namespace rt
