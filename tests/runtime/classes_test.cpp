// The class engine: layout and inheritance, sends, Super, errors, typed data, clones,
// destructors and the functions callable by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/error.h"
#include "runtime/gc.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"

namespace rt {
namespace {

using testing::ErrorCapture;

using rt::lib::text;
using rt::lib::num;

using rt::lib::call;

// Expects an array whose elements are text.
std::vector<std::string> texts(const Value& array) {
    std::vector<std::string> out;
    for (const Value& v : array.arr()->items) out.push_back(v.str());
    return out;
}

// --- test classes: a three-level chain, each New recording its level and calling Super ---

Value appendLevel(Frame& f, int level) {
    // The value sent back shares the object's own array, so pushing onto it changes the datum
    // without an assignment.
    Value trace = send(f.self(), "aTrace");
    trace.arr()->items.push_back(num(level));
    Value names = send(f.self(), "aFrames");
    names.arr()->items.push_back(text(runtime().current().name));
    // The search starts above the class that declares the running method, not above the object's
    // class. For a TLevel3 object running level2New, starting from the object's class would find
    // level2New again and never end. The received arguments are passed on unchanged.
    return sendSuper(f.self(), f.methodClass, "NEW", std::span<const Value>(f.slots, f.count()));
}
Value level1New(Frame& f) { return appendLevel(f, 1); }
Value level2New(Frame& f) { return appendLevel(f, 2); }
Value level3New(Frame& f) { return appendLevel(f, 3); }
Value whoBase(Frame&) { return text("base"); }
Value whoDerived(Frame&) { return text("derived"); }

const ClassDef* level1() {
    static const ClassDef* c = ClassBuilder("TLevel1")
                                   .data("aTrace", "Array", Value::array())
                                   .data("aFrames", "Array", Value::array())
                                   .data("nBase", "Numeric", num(7))
                                   .method("New", level1New)
                                   .method("Who", whoBase)
                                   .build();
    return c;
}
const ClassDef* level2() {
    // The parent must be registered first, since build throws on an unknown parent name. Each of
    // these functions therefore calls the one for its parent, and a test may start with whichever
    // class it needs.
    level1();
    static const ClassDef* c = ClassBuilder("TLevel2", {"TLevel1"})
                                   .data("cMiddle", "Character", text("mid"))
                                   .method("New", level2New)
                                   .method("Who", whoDerived)
                                   .build();
    return c;
}
const ClassDef* level3() {
    level2();
    static const ClassDef* c = ClassBuilder("TLevel3", {"TLevel2"}).method("New", level3New).build();
    return c;
}

// --- a plain class for messages and errors ---

Value echoMessage(Frame& f) {
    // Joins message, argument count and receiver class into one text, such as ANYTHING/2/THOOK, so
    // a single comparison shows what the method was given.
    return text(std::string(f.message) + "/" + std::to_string(f.count()) + "/" + className(f.self()));
}
// The function called here must answer for the method that called it, not for itself.
Value currentMessage(Frame&) { return call("__GETMESSAGE"); }
// The left operand is Self and the right one arrives as argument 1: with nValue at 5 and 2 added,
// the answer is 7.
Value plusMethod(Frame& f) { return num(send(f.self(), "nValue").asInt64() + f.arg(1).asInt64()); }

const ClassDef* fooClass() {
    // The default of aList has an array inside an array, so that a copy made only one level deep
    // would show up in the clone and default tests. The datum nShared has one value for the whole
    // class, whereas the others belong to each object.
    static const ClassDef* c = ClassBuilder("TFoo")
                                   .data("lOk", "Logical", Value::logical(false))
                                   .data("nValue", "N", num(1))
                                   .data("cText", "Character", text(""))
                                   .data("aList", "Array", Value::array({num(1), Value::array({num(2)})}))
                                   .classData("nShared", "Numeric", num(0))
                                   .method("Message", currentMessage)
                                   .method("+", plusMethod)
                                   .method("Twice", nativeBlock([](Frame& f) {
                                       // A block used as a method gets Self as argument 1, which
                                       // moves the message's own argument to position 2: 5 * 2 + 1
                                       // gives 11.
                                       return num(send(f.arg(1), "nValue").asInt64() * 2 + f.arg(2).asInt64());
                                   }))
                                   .virtualMethod("Later")
                                   .build();
    return c;
}

const ClassDef* hookClass() {
    static const ClassDef* c = ClassBuilder("THook").onError(echoMessage).build();
    return c;
}
const ClassDef* hookChildClass() {
    // The parent is registered first. The child declares no hook of its own, so the hook it
    // answers with must be inherited.
    hookClass();
    static const ClassDef* c = ClassBuilder("THookChild", {"THook"}).build();
    return c;
}

// --- inheritance and layout ---

TEST(ClassLayout, InheritedDataComeFirstAndMethodsOverride) {
    const ClassDef* c = level2();
    // Three data from TLevel1 and then cMiddle, which takes index 3. Inherited slots keep their
    // positions, so a child only adds at the end.
    ASSERT_EQ(c->data.size(), 4u);
    EXPECT_EQ(c->data[0].name, "aTrace");
    EXPECT_EQ(c->data[3].name, "cMiddle");
    Value base = newObject(level1());
    Value derived = newObject(c);
    EXPECT_EQ(send(derived, "nBase").asInt64(), 7);
    EXPECT_EQ(send(derived, "cMiddle").str(), "mid");
    EXPECT_EQ(send(base, "Who").str(), "base");
    EXPECT_EQ(send(derived, "who").str(), "derived");
    // TLevel3 has no Who of its own and must take the one of TLevel2, its nearest ancestor that
    // has it. Case in the message does not matter.
    EXPECT_EQ(send(newObject(level3()), "WHO").str(), "derived");
}

Value whoLeft(Frame&) { return text("left"); }
Value whoRight(Frame&) { return text("right"); }

TEST(ClassLayout, SecondParentDataKeepTheirOwnSlotsAndFirstParentWins) {
    // Both parents are built inside the same initializer, so they exist before TBoth and are
    // registered just once.
    static const ClassDef* both = [] {
        ClassBuilder("TLeft").data("nShared", "", num(1)).data("nLeft", "", num(2)).method("Side", whoLeft).build();
        ClassBuilder("TRight").data("nRight", "", num(3)).data("nShared", "", num(9)).method("Side", whoRight).build();
        return ClassBuilder("TBoth", {"TLeft", "TRight"}).build();
    }();
    // The parents declare four data between them, but the two named nShared become one, with the
    // default 1 of the first parent and not the 9 of the second.
    ASSERT_EQ(both->data.size(), 3u);   // nShared once
    Value o = newObject(both);
    EXPECT_EQ(send(o, "nShared").asInt64(), 1);
    EXPECT_EQ(send(o, "nLeft").asInt64(), 2);
    EXPECT_EQ(send(o, "nRight").asInt64(), 3);
    send(o, "_nRight", {num(30)});
    // TRight declares nRight first, but in TBoth it shares the layout with the data of TLeft.
    // Reading the slot directly shows that the inherited assignment writes where TBoth keeps the
    // datum, not where TRight did.
    EXPECT_EQ(o.obj()->slots[static_cast<size_t>(both->dataIndex("NRIGHT"))].asInt64(), 30);
    EXPECT_EQ(send(o, "Side").str(), "left");
}

TEST(ClassLayout, DuplicateClassOrUnknownParentIsAProgrammingError) {
    fooClass();
    // Names are compared without regard to case, so "tfoo" clashes with the registered TFoo.
    EXPECT_THROW(ClassBuilder("tfoo").build(), std::logic_error);
    EXPECT_THROW(ClassBuilder("TOrphan", {"TNoSuchParent"}).build(), std::logic_error);
    // A build that throws must leave nothing behind in the registry.
    EXPECT_EQ(runtime().classes.find("TOrphan"), nullptr);
}

TEST(ClassLayout, SuperChainRunsEveryLevelWithItsOwnFrame) {
    // Building the class also makes its name callable as a function, which the next line relies
    // on.
    level3();
    Value o = call("TLevel3", {num(1)});   // arguments: New runs and its result comes back
    ASSERT_TRUE(o.isObject());
    EXPECT_EQ(className(o), "TLEVEL3");
    Value trace = send(o, "aTrace");
    ASSERT_EQ(trace.arr()->size(), 3u);
    // Each New records its level before it calls Super, so the derived class comes first: 3, 2, 1.
    // The frame names follow the same order and name the class that declares each method, not the
    // class of the object.
    EXPECT_EQ(trace.arr()->items[0].asInt64(), 3);
    EXPECT_EQ(trace.arr()->items[2].asInt64(), 1);
    EXPECT_EQ(texts(send(o, "aFrames")), (std::vector<std::string>{"TLEVEL3:NEW", "TLEVEL2:NEW", "TLEVEL1:NEW"}));
}

TEST(ClassLayout, ClassFunctionWithoutArgumentsSkipsNew) {
    level3();
    Value o = call("TLEVEL3");
    ASSERT_TRUE(o.isObject());
    // The trace is empty because no New ran, and also because each object gets its own copy of the
    // default array; a shared one would still hold what other objects recorded. The defaults are
    // set even without New.
    EXPECT_EQ(send(o, "aTrace").arr()->size(), 0u);
    EXPECT_EQ(send(o, "nBase").asInt64(), 7);
}

TEST(ClassLayout, ApplicationFunctionOfTheSameNameIsNotAClassFunction) {
    // The function has to be defined before the class is built, since the test is about a name
    // already taken. The static keeps a repeated run from building the class twice, which would
    // throw.
    static bool built = [] {
        runtime().symbols.defineApplication("TAPPOWNED", [](Frame&) { return text("app"); });
        ClassBuilder("TAppOwned").build();
        return true;
    }();
    EXPECT_TRUE(built);
    EXPECT_EQ(call("TAPPOWNED").str(), "app");
    // The symbol keeps the application's function and is not tied to the class at all.
    EXPECT_EQ(runtime().symbols.find("TAPPOWNED")->cls, nullptr);
}

TEST(ClassLayout, ErrorClassSlotsFollowErrField) {
    const ClassDef* e = runtime().classes.find("ERROR");
    ASSERT_NE(e, nullptr);
    // Listed in the order of ErrField, because a field's number is also its slot. The loop below
    // runs to Count_, so a field added to the enumeration needs its name here at the same
    // position.
    const char* names[] = {"ARGS", "CANDEFAULT", "CANRETRY", "CANSUBSTITUTE", "CARGO", "DESCRIPTION",
                           "FILENAME", "GENCODE", "OPERATION", "OSCODE", "SEVERITY", "SUBCODE",
                           "SUBSYSTEM", "TRIES", "MODULENAME", "PROCNAME", "PROCLINE", "CALLSTACK"};
    ASSERT_EQ(e->data.size(), static_cast<size_t>(ErrField::Count_));
    for (int i = 0; i < static_cast<int>(ErrField::Count_); ++i) EXPECT_EQ(e->dataIndex(names[i]), i) << names[i];
    // A new error object already has values of the right types: arrays for Args and CallStack,
    // logicals, numbers and text, with Cargo left NIL.
    Value err = newObject(e);
    EXPECT_TRUE(send(err, "Args").isArray());
    EXPECT_FALSE(send(err, "CanRetry").asLogical());
    EXPECT_TRUE(send(err, "CanRetry").isLogical());
    EXPECT_EQ(send(err, "GenCode").asInt64(), 0);
    EXPECT_TRUE(send(err, "Description").isString());
    EXPECT_TRUE(send(err, "Cargo").isNil());
    EXPECT_TRUE(send(err, "CallStack").isArray());
}

// --- sends ---

TEST(Send, DataBlockVirtualClassDataAndOperatorMethods) {
    Value a = newObject(fooClass());
    Value b = newObject(fooClass());
    // An assignment answers with the value assigned, here 5, and the next two operations build on
    // it.
    EXPECT_EQ(send(a, "_nValue", {num(5)}).asInt64(), 5);
    EXPECT_EQ(send(a, "twice", {num(1)}).asInt64(), 11);   // block gets (Self, 1)
    // A virtual method without an implementation answers NIL and raises nothing.
    EXPECT_TRUE(send(a, "Later").isNil());
    // Set through one object and read through the other. The value stays with the class after both
    // objects are gone.
    send(a, "_nShared", {num(4)});
    EXPECT_EQ(send(b, "nShared").asInt64(), 4);
    EXPECT_TRUE(answers(a, "+"));
    EXPECT_FALSE(answers(a, "-"));
    EXPECT_EQ(send(a, "+", {num(2)}).asInt64(), 7);
}

TEST(Send, MessageNameHeldInAVariable) {
    Value o = newObject(fooClass());
    // Builds "nvALUE " at run time, with odd case and a trailing blank, neither of which may keep
    // the message from being found.
    std::string msg = "n";
    msg += "vALUE ";
    EXPECT_EQ(send(o, msg).asInt64(), 1);
    EXPECT_EQ(call("__OBJSENDMSG", {o, text("_" + msg), num(3)}).asInt64(), 3);
    // The parentheses after the name are dropped before the lookup, and the value read is the 3
    // assigned just above.
    EXPECT_EQ(call("OSEND", {o, text("nValue()")}).asInt64(), 3);
}

TEST(Send, GetMessageAnswersTheRunningMethodsMessage) {
    EXPECT_EQ(send(newObject(fooClass()), "message").str(), "MESSAGE");
}

TEST(Send, OnErrorHookGetsTheMessageAndArguments) {
    EXPECT_EQ(send(newObject(hookClass()), "anything", {num(1), num(2)}).str(), "ANYTHING/2/THOOK");
    // The last part names the receiver's class, THOOKCHILD, although the hook is declared in
    // THOOK. An unknown assignment reaches the hook with its underscore.
    EXPECT_EQ(send(newObject(hookChildClass()), "_Other", {num(1)}).str(), "_OTHER/1/THOOKCHILD");
}

TEST(Send, UnknownMessageRaisesWithClassAndMessage) {
    struct Case { Value receiver; const char* msg; int genCode; int subCode; const char* operation; };
    // A leading underscore decides between the two errors: 1005 for an assignment and 1004 for the
    // rest. A receiver that is not an object appears in Operation under the name of its type.
    Case cases[] = {
        {newObject(fooClass()), "bar", eg::NoMethod, 1004, "TFOO:BAR"},
        {newObject(fooClass()), "_Bar", eg::NoVarMethod, 1005, "TFOO:_BAR"},
        {num(5), "Foo", eg::NoMethod, 1004, "NUMERIC:FOO"},
        {Value::array(), "_x", eg::NoVarMethod, 1005, "ARRAY:_X"},
        {Value(), "len", eg::NoMethod, 1004, "NIL:LEN"},
    };
    for (const Case& c : cases) {
        ErrorCapture capture(text("substituted"));
        // With no such message to run, the send answers with what the error block returns.
        EXPECT_EQ(send(c.receiver, c.msg, {num(1)}).str(), "substituted") << c.msg;
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(ErrField::SubSystem).str(), "BASE");
        EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), c.genCode);
        EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), c.subCode);
        EXPECT_EQ(capture.last(ErrField::Severity).asInt64(), es::Error);
        EXPECT_EQ(capture.last(ErrField::Description).str(), "Message not found");
        EXPECT_EQ(capture.last(ErrField::Operation).str(), c.operation);
        const Value& args = capture.last(ErrField::Args);
        // The receiver comes first, followed by the arguments of the send, here the single number
        // 1.
        ASSERT_EQ(args.arr()->size(), 2u);
        EXPECT_TRUE(args.arr()->items[0].identical(c.receiver));
        EXPECT_TRUE(capture.last(ErrField::CanSubstitute).asLogical());
    }
}

TEST(Send, TypedDataRefuseOtherTypes) {
    struct Case { const char* msg; Value assigned; bool taken; };
    // NIL is taken even by a typed datum, and a number with decimals fits a numeric one as well as
    // an integer does.
    Case cases[] = {
        {"_lOk", text("yes"), false},
        {"_lOk", num(1), false},
        {"_lOk", Value::logical(true), true},
        {"_lOk", Value(), true},
        {"_nValue", text("5"), false},
        {"_nValue", Value::number(2.5, 1), true},
        {"_cText", num(3), true},   // only logical and numeric are enforced
    };
    for (const Case& c : cases) {
        ErrorCapture capture(Value::logical(false));   // take the default: assignment skipped
        // A new object for each case, so that the value read first is the class default and not
        // something left by an earlier assignment.
        Value o = newObject(fooClass());
        // Skipping the first character turns the assignment message into the reading one: "_lOk"
        // becomes "lOk".
        Value before = send(o, c.msg + 1);
        send(o, c.msg, {c.assigned});
        Value after = send(o, c.msg + 1);
        // A refused assignment must leave the old value in place; an accepted one stores the value
        // as given.
        EXPECT_TRUE(after.identical(c.taken ? c.assigned : before)) << c.msg << " " << c.assigned.debugText();
        ASSERT_EQ(capture.errors.size(), c.taken ? 0u : 1u) << c.msg;
        if (c.taken) continue;
        EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::Arg);
        EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 44);
        EXPECT_EQ(capture.last(ErrField::Description).str(), "Assigned value is wrong class");
        EXPECT_EQ(capture.last(ErrField::Operation).str(), upperName(c.msg));
        EXPECT_TRUE(capture.last(ErrField::CanDefault).asLogical());
    }
}

TEST(Send, TypeClassAnswersForPlainValues) {
    static const ClassDef* dateClass = ClassBuilder("TDateType").method("Echo", echoMessage).build();
    // From here on a plain date answers the messages of this class, while its class name remains
    // DATE.
    runtime().classes.attachToType(Type::Date, dateClass);
    EXPECT_EQ(send(Value::date(2460000), "echo").str(), "ECHO/0/DATE");
    EXPECT_TRUE(answers(Value::date(1), "Echo"));
    // The link between type and class is shared by the whole run-time, so it is undone here.
    // Otherwise dates in later tests would still answer Echo.
    runtime().classes.attachToType(Type::Date, nullptr);
    EXPECT_FALSE(answers(Value::date(1), "Echo"));
}

// --- built-in messages ---

TEST(BuiltIns, ClassNameHandleAndKinds) {
    Value o = newObject(level3());
    EXPECT_EQ(send(o, "ClassName").str(), "TLEVEL3");
    EXPECT_EQ(send(o, "ClassH").asInt64(), level3()->handle);
    // Each New in the chain returns what Super returned, so the object passed up from the built-in
    // New must be the receiver itself and not a new object.
    EXPECT_EQ(send(o, "New").obj(), o.obj());
    struct Case { Value of; bool kind; };
    // The argument may be a class name in either case or an object, whose class is then used. A
    // class counts as its own kind, and TObject is an ancestor though no builder here names it.
    Case cases[] = {{text("tlevel1"), true}, {text("TLEVEL3"), true}, {text("TObject"), true},
                    {text("TFOO"), false},   {newObject(level1()), true}, {newObject(fooClass()), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(send(o, "IsKindOf", {c.of}).asLogical(), c.kind) << c.of.debugText();
        EXPECT_EQ(send(o, "IsDerivedFrom", {c.of}).asLogical(), c.kind) << c.of.debugText();
        // The answer is 1 for the class itself and for an ancestor two levels up alike, so it is a
        // yes or no and not a distance.
        EXPECT_EQ(call("CHILDLEVEL", {o, c.of}).asInt64(), c.kind ? 1 : 0) << c.of.debugText();
    }
    // The relation runs one way: an object of the parent class is not of the child's kind.
    EXPECT_FALSE(send(newObject(level1()), "IsKindOf", {text("TLEVEL2")}).asLogical());
    // A plain number is of no kind, even under the very name that className gives for it.
    EXPECT_FALSE(isKindOf(num(1), "NUMERIC"));
}

TEST(BuiltIns, CloneCopiesArraysDeeply) {
    Value o = newObject(fooClass());
    send(o, "_nValue", {num(8)});
    // The three ways of cloning must agree. The copies are made before the loop body first runs,
    // so changes to one cannot reach the next by way of the original.
    for (Value copy : {send(o, "Clone"), call("OCLONE", {o}), cloneObject(o)}) {
        ASSERT_TRUE(copy.isObject());
        EXPECT_NE(copy.obj(), o.obj());
        EXPECT_EQ(send(copy, "nValue").asInt64(), 8);
        Value list = send(copy, "aList");
        list.arr()->items[0] = num(100);
        // Changes the inner array, which a copy of the outer level alone would share with the
        // original. The checks after the loop would then find 200 in place of 2.
        list.arr()->items[1].arr()->items[0] = num(200);
        send(copy, "_nValue", {num(9)});
    }
    Value original = send(o, "aList");
    EXPECT_EQ(original.arr()->items[0].asInt64(), 1);
    EXPECT_EQ(original.arr()->items[1].arr()->items[0].asInt64(), 2);
    EXPECT_EQ(send(o, "nValue").asInt64(), 8);
}

TEST(BuiltIns, ArrayDefaultsAreNotSharedBetweenInstances) {
    Value a = newObject(fooClass());
    Value b = newObject(fooClass());
    // Changes the inner array of one object. The other must still read 2, so the class default is
    // copied in full depth for each object.
    send(a, "aList").arr()->items[1].arr()->items[0] = num(50);
    EXPECT_EQ(send(b, "aList").arr()->items[1].arr()->items[0].asInt64(), 2);
}

TEST(BuiltIns, ClassNameOfPlainValues) {
    struct Case { Value v; const char* name; };
    Case cases[] = {{Value::array(), "ARRAY"},        {nativeBlock([](Frame&) { return Value(); }), "BLOCK"},
                    {text("x"), "CHARACTER"},         {Value::date(1), "DATE"},
                    {Value::logical(true), "LOGICAL"}, {Value(), "NIL"},
                    {num(1), "NUMERIC"},              {Value::hash(), "HASH"},
                    {Value::pointer(nullptr), "POINTER"}, {Value::dateTime(5), "TIMESTAMP"}};
    for (const Case& c : cases) EXPECT_EQ(className(c.v), c.name);
}

// --- enumeration ---

TEST(Enumeration, MessageListsDataAndMethods) {
    Value o = newObject(level2());
    // True asks for data only, listed in layout order with the inherited ones first and without
    // the assignment messages.
    EXPECT_EQ(texts(call("__OBJGETMSGLIST", {o, Value::logical(true)})),
              (std::vector<std::string>{"ATRACE", "AFRAMES", "NBASE", "CMIDDLE"}));
    std::vector<std::string> methods = texts(call("__OBJGETMSGLIST", {o, Value::logical(false)}));
    // Who is declared in both TLevel1 and TLevel2 but is listed once, since the override replaces
    // the inherited entry.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "WHO"), 1);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "CLASSNAME"), 1);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "NBASE"), 0);
    std::vector<std::string> all = texts(call("__OBJGETMSGLIST", {o}));
    // Without the flag, the list holds the methods plus two messages for each of the four data,
    // one to read and one to assign, which makes 8.
    EXPECT_EQ(all.size(), methods.size() + 8);
    EXPECT_EQ(std::count(all.begin(), all.end(), "_CMIDDLE"), 1);

    struct Case { const char* name; bool data; bool method; };
    Case cases[] = {{"nBase", true, false}, {"cmiddle", true, false}, {"Who", false, true},
                    {"IsKindOf", false, true}, {"nothing", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(call("__OBJHASDATA", {o, text(c.name)}).asLogical(), c.data) << c.name;
        EXPECT_EQ(call("__OBJHASMETHOD", {o, text(c.name)}).asLogical(), c.method) << c.name;
    }
    EXPECT_FALSE(call("__OBJHASDATA", {num(1), text("x")}).asLogical());
}

TEST(Enumeration, ClassesInRegistrationOrder) {
    level3();
    std::vector<const ClassDef*> all = runtime().classes.all();
    // At least TObject, Error and the three levels. Classes of other tests may be registered too,
    // so only a lower bound can be checked.
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[0]->upper, "TOBJECT");
    EXPECT_EQ(all[1]->upper, "ERROR");
    for (size_t i = 0; i < all.size(); ++i) {
        // Handles count from 1 without gaps in the order of registration, so the class at index 0
        // has handle 1.
        EXPECT_EQ(all[i]->handle, static_cast<int>(i) + 1);
        EXPECT_EQ(runtime().classes.byHandle(all[i]->handle), all[i]);
        EXPECT_EQ(call("__CLASSNAME", {num(all[i]->handle)}).str(), all[i]->upper);
    }
    // Building a child registers its parent first, so a parent's handle is smaller whichever test
    // ran before.
    EXPECT_LT(level1()->handle, level2()->handle);
    EXPECT_LT(level2()->handle, level3()->handle);
    EXPECT_EQ(call("__CLSCNTCLASSES").asInt64(), static_cast<int64_t>(all.size()));
    EXPECT_EQ(call("__CLASSH", {newObject(level2())}).asInt64(), level2()->handle);
    // Handle 0 stands for no class: a plain value answers it, and asking for its name gives an
    // empty text.
    EXPECT_EQ(call("__CLASSH", {num(1)}).asInt64(), 0);
    EXPECT_EQ(call("__CLASSNAME", {num(0)}).str(), "");
}

// --- destructors and the collector ---

int destructorRuns = 0;
// Holds the object that the resurrecting destructor saves. It must be emptied at the end of that
// test to let the object go.
Value keptAlive;

Value countingDestructor(Frame& f) {
    ++destructorRuns;
    // While its destructor runs, the object must still be usable as Self.
    EXPECT_TRUE(f.self().isObject());
    return Value();
}
Value resurrectingDestructor(Frame& f) {
    ++destructorRuns;
    // Adds a new reference to an object whose last one has just gone. The object must then be kept
    // and not freed when the destructor returns.
    keptAlive = f.self();
    return Value();
}

const ClassDef* countedClass() {
    static const ClassDef* c = ClassBuilder("TCounted").data("xHeld").destructor(countingDestructor).build();
    return c;
}

TEST(Destructor, RunsOnceWhenTheLastReferenceGoes) {
    destructorRuns = 0;
    Value o = newObject(countedClass());
    Value other = o;
    o = Value();
    // The second variable still holds the object, so giving up the first reference must not run
    // the destructor.
    EXPECT_EQ(destructorRuns, 0);
    other = Value();
    EXPECT_EQ(destructorRuns, 1);
}

TEST(Destructor, ResurrectedObjectIsNotDestroyedTwice) {
    static const ClassDef* c = ClassBuilder("TPhoenix").data("nLife", "", num(3)).destructor(resurrectingDestructor).build();
    destructorRuns = 0;
    newObject(c);   // freed at once: the destructor keeps it
    EXPECT_EQ(destructorRuns, 1);
    ASSERT_TRUE(keptAlive.isObject());
    // The data must have survived: the memory may be cleared only after it is known that the
    // destructor kept no reference.
    EXPECT_EQ(send(keptAlive, "nLife").asInt64(), 3);
    // Now the last reference really goes. The object is released without a second run of its
    // destructor, so the count stays at 1.
    keptAlive = Value();
    EXPECT_EQ(destructorRuns, 1);
}

TEST(Destructor, InheritedByASubclass) {
    countedClass();
    // Declares no destructor, so the one run counted below must come from TCounted.
    static const ClassDef* child = ClassBuilder("TCountedChild", {"TCounted"}).build();
    destructorRuns = 0;
    newObject(child);
    EXPECT_EQ(destructorRuns, 1);
}

TEST(Destructor, CycleThroughAnArrayIsCollected) {
    destructorRuns = 0;
    const ClassDef* counted = countedClass();   // registered before the baseline
    size_t trackedBefore = gcTrackedCount();
    {
        Value o = newObject(counted);
        // Closes a ring: the object holds the array through xHeld, and the array holds the object.
        // After the scope ends, each still keeps the other alive.
        Value holder = Value::array({o});
        send(o, "_xHeld", {holder});
    }
    EXPECT_EQ(destructorRuns, 0);
    // Counts at least the object and the array. The collector, too, must run the destructor, and
    // exactly once.
    EXPECT_GE(gcCollect(), 2u);
    EXPECT_EQ(destructorRuns, 1);
    EXPECT_EQ(gcTrackedCount(), trackedBefore);
}

TEST(Destructor, ObjectMemoryIsCountedAndGivenBack) {
    const ClassDef* foo = fooClass();   // registered before the baseline
    // Read after the class is registered, as the memory of the class itself would otherwise be
    // counted as lost by the object.
    int64_t before = memoryStats().inUse;
    {
        Value o = newObject(foo);
        EXPECT_GT(memoryStats().inUse, before);
    }
    // The figure must return to exactly the same value, which includes the object's own copy of
    // the nested array.
    EXPECT_EQ(memoryStats().inUse, before);
}

// --- functions callable by name ---

Value bump(Frame& f) { return send(f.self(), "_nValue", {num(send(f.self(), "nValue").asInt64() + f.arg(1).asInt64())}); }

TEST(CompatFunctions, ASendReachesEveryElement) {
    static const ClassDef* c = ClassBuilder("TBumped").data("nValue", "", num(0)).method("Bump", bump).build();
    // Two separate objects of one class, so that a send reaching only the first element would
    // leave the other at 0.
    Value list = Value::array({newObject(c), newObject(c)});
    EXPECT_TRUE(call("ASEND", {list, text("Bump()"), num(4)}).isNil());
    for (const Value& o : list.arr()->items) EXPECT_EQ(send(o, "nValue").asInt64(), 4);
    // A NIL in place of the list is answered with NIL.
    EXPECT_TRUE(call("ASEND", {Value(), text("Bump")}).isNil());
}

TEST(CompatFunctions, StubsAnswerFixedValues) {
    struct Case { const char* name; Value expected; };
    Case cases[] = {{"NTXPOS", num(0)},       {"ULOADOBJECT", Value()},  {"VBXEVENT", Value()},
                    {"LOADVBX", Value()},     {"VBXCLASSNAME", text("")}, {"TVBCONTROL", Value()},
                    {"WINDOWSFIX", Value()},  {"SETMULTIPLE", Value()},  {"NINITDSSIZE", num(0)},
                    {"NSYMPSIZE", num(0)},    {"NSTACKSIZE", num(0)},    {"NHEAPSIZE", num(0)},
                    {"GETFREESYSTEMRESOURCES", num(90)}};
    for (const Case& c : cases) {
        // An argument is passed although the fixed answers do not depend on it.
        Value got = call(c.name, {num(1)});
        EXPECT_EQ(got.type(), c.expected.type()) << c.name;
        // Numbers and NIL are compared by identity, and text also by content, so two separate
        // empty texts count as equal.
        EXPECT_TRUE(got.identical(c.expected) || (got.isString() && got.str() == c.expected.str())) << c.name;
    }
}

TEST(CompatFunctions, ClsSetErrorAnswersWithTheErrorBlock) {
    ErrorCapture capture(text("handled"));
    // A plain text is enough here, as the function hands its argument unchanged to the error block
    // and returns the block's answer.
    Value marker = text("the error");
    EXPECT_EQ(call("_CLSSETERROR", {marker}).str(), "handled");
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.errors[0].str(), "the error");
}

TEST(CompatFunctions, GenErrorBuildsAMessageNotFoundError) {
    // Only builds the error and returns it, without raising it, so no capture is needed. Subcode
    // 1004 leads to the NoMethod code, and class and message are joined as TFOO:BAR, the same form
    // a failed send reports.
    Value e = call("_GENERROR", {num(1004), text("TFOO"), text("BAR")});
    ASSERT_TRUE(e.isObject());
    EXPECT_EQ(errorField(e, ErrField::SubSystem).str(), "BASE");
    EXPECT_EQ(errorField(e, ErrField::SubCode).asInt64(), 1004);
    EXPECT_EQ(errorField(e, ErrField::GenCode).asInt64(), eg::NoMethod);
    EXPECT_EQ(errorField(e, ErrField::Severity).asInt64(), es::Error);
    EXPECT_EQ(errorField(e, ErrField::Description).str(), "Message not found");
    EXPECT_EQ(errorField(e, ErrField::Operation).str(), "TFOO:BAR");
}

}  // namespace
}  // namespace rt
