// A variable resolved once reads and sets what its name reads and sets, also while a
// private of the same name hides the public and after the variable is released.
#include <gtest/gtest.h>

#include "app/payroll/payvars.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"

namespace {

using app::PublicVar;
using rt::Value;

// The tests share the global runtime's memvars and all work on the name PV_TEST, so it is released
// after each one; a public left over from an earlier test would otherwise already be visible where
// a test expects the first set to create it.
class PublicVarTest : public ::testing::Test {
protected:
    void TearDown() override {
        rt::runtime().memvars.release("PV_TEST");
    }
};

TEST_F(PublicVarTest, CreatesThePublicWhenNoneIsVisible) {
    PublicVar v("pv_test");
    v.set(Value::integer(7));
    EXPECT_EQ(rt::runtime().memvars.scope("PV_TEST"), rt::MemvarScope::Public);
    EXPECT_EQ(app::numberVar("PV_TEST"), 7);
    EXPECT_TRUE(v.exists());
    EXPECT_EQ(v.name(), "PV_TEST");
}

TEST_F(PublicVarTest, SetByNameTakesTheNameToItsLength) {
    const std::string_view longer = "pv_testXYZ";
    // The view covers seven characters of a longer text with no terminator after them, so code
    // that read on to the null would set PV_TESTXYZ instead.
    app::setPublic(longer.substr(0, 7), Value::integer(8));
    EXPECT_EQ(app::numberVar("PV_TEST"), 8);
    EXPECT_FALSE(rt::runtime().memvars.exists("PV_TESTXYZ"));
}

TEST_F(PublicVarTest, FollowsAPrivateThatHidesThePublic) {
    PublicVar v("PV_TEST");
    v.set(Value::integer(1));
    {
        // The private lasts as long as this frame: the 3 set inside the block goes with it, and
        // the public's untouched 1 shows again.
        rt::FrameGuard frame("PVFRAME", {});
        rt::runtime().memvars.declarePrivate("PV_TEST", Value::integer(2));
        EXPECT_EQ(v.get().asDouble(), 2);
        v.set(Value::integer(3));
        EXPECT_EQ(app::numberVar("PV_TEST"), 3);
    }
    EXPECT_EQ(v.get().asDouble(), 1);
}

TEST_F(PublicVarTest, StoresTheValueAReferenceNames) {
    PublicVar v("PV_TEST");
    rt::Ref<rt::Cell> other = rt::make<rt::Cell>(Value::integer(5));
    v.set(Value::byRef(other.get()));
    // Changing the cell after the set tells a copy from a kept reference: 5 against 6.
    other->value = Value::integer(6);
    EXPECT_FALSE(v.get().isByRef());
    EXPECT_EQ(v.get().asDouble(), 5);
}

TEST_F(PublicVarTest, AppendsWithoutChangingAnotherHoldersText) {
    PublicVar v("PV_TEST");
    v.set(Value::string(" CON_A01"));
    // A second holder taken before the appends would show any append that wrote into shared text.
    Value held = v.get();
    v.append(" ", "CON_A02");
    v.append(" ", "CON_A03");
    EXPECT_EQ(v.get().str(), " CON_A01 CON_A02 CON_A03");
    EXPECT_EQ(held.str(), " CON_A01");
    v.set(Value::integer(4));   // anything but text counts as no text
    v.append(" ", "CON_A04");
    EXPECT_EQ(app::textVar("PV_TEST"), " CON_A04");
    v.set(Value::memo("m"));
    v.append(" ", "CON_A05");
    EXPECT_FALSE(v.get().isMemo());
    EXPECT_EQ(v.get().str(), "m CON_A05");
}

}  // namespace
