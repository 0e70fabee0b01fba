// Public and private memory variables: scoping across frames, declarations, release,
// visibility order and the functions callable by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"

namespace rt {
namespace {

// Value::string of a literal is ambiguous (string_view and string&& both fit).
using rt::lib::text;

// Every test works on the one Memvars held by the runtime, so it is cleared before and after each
// test; a variable left behind would otherwise be visible to the next one. Frames are opened with
// FrameGuard in nested blocks, and the checks after a block closes show what ended with the frame.
class MemvarsTest : public ::testing::Test {
protected:
    void SetUp() override { mv().clearAll(); }
    void TearDown() override { mv().clearAll(); }
    static Memvars& mv() { return runtime().memvars; }
    // Drops the found flag, so it suits only names the test expects to exist.
    static int64_t intOf(std::string_view name) { return mv().get(name).asInt64(); }
    static std::vector<std::string> visibleNames() {
        std::vector<std::string> names;
        for (const auto& entry : mv().visible()) names.push_back(entry.first);
        return names;
    }
};

TEST_F(MemvarsTest, PrivateHidesPublicInCalleesAndDiesWithItsFrame) {
    mv().declarePublic("x");
    mv().assign("X", Value::integer(1));
    {
        FrameGuard a("A", {});
        mv().declarePrivate("x", Value::integer(2));
        {
            FrameGuard b("B", {});
            EXPECT_EQ(intOf("X"), 2);
            EXPECT_EQ(mv().scope("x"), MemvarScope::Private);
            mv().assign("x", Value::integer(3));   // B writes A's private
        }
        // Still 3 after B has ended: the assignment reached A's private. A new private in B would
        // have gone with B and left 2 here.
        EXPECT_EQ(intOf("X"), 3);
    }
    // The public kept its 1 throughout, because both the 2 and the 3 went into the private hiding
    // it.
    EXPECT_EQ(intOf("X"), 1);
    EXPECT_EQ(mv().scope("X"), MemvarScope::Public);
}

TEST_F(MemvarsTest, SecondPrivateInSameFrameKeepsVariableAndValue) {
    FrameGuard a("A", {});
    mv().declarePrivate("n", Value::integer(5));
    // The mark grows with each private created, so an equal mark after the second declaration
    // proves that no second entry was added, which the value alone would not show.
    size_t mark = mv().privateMark();
    mv().declarePrivate("N", Value::integer(9));
    EXPECT_EQ(intOf("N"), 5);
    EXPECT_EQ(mv().privateMark(), mark);
    {
        FrameGuard b("B", {});
        mv().declarePrivate("N", Value::integer(7));   // a callee's PRIVATE hides it
        EXPECT_EQ(intOf("N"), 7);
    }
    EXPECT_EQ(intOf("N"), 5);
}

// The same rule with no frame open: two declarations differing only in case leave one entry, hence
// a mark of 1, and the first value stays.
TEST_F(MemvarsTest, SecondPrivateAtOutermostLevelKeepsValue) {
    mv().declarePrivate("top", Value::integer(1));
    mv().declarePrivate("TOP", Value::integer(2));
    EXPECT_EQ(intOf("TOP"), 1);
    EXPECT_EQ(mv().privateMark(), 1u);
}

TEST_F(MemvarsTest, PrivateWithoutValueIsNil) {
    FrameGuard a("A", {});
    mv().declarePrivate("p");
    // Starts false so that only get can make it true. A nil result alone cannot tell a declared
    // variable holding nil from a missing one.
    bool found = false;
    EXPECT_TRUE(mv().get("P", &found).isNil());
    EXPECT_TRUE(found);
}

TEST_F(MemvarsTest, PublicStartsFalseAndKeepsValueOnRedeclaration) {
    mv().declarePublic("flag");
    EXPECT_TRUE(mv().get("FLAG").isLogical());
    EXPECT_FALSE(mv().get("FLAG").asLogical());
    mv().assign("flag", Value::integer(4));
    mv().declarePublic("FLAG");
    EXPECT_EQ(intOf("FLAG"), 4);
}

TEST_F(MemvarsTest, PublicDoesNotOverrideVisiblePrivate) {
    {
        FrameGuard a("A", {});
        mv().declarePrivate("v", Value::integer(3));
        // With a private V visible this declaration does nothing at all: it neither resets the 3
        // nor creates a public underneath, which is why V no longer exists once A ends.
        mv().declarePublic("V");
        EXPECT_EQ(intOf("V"), 3);
        EXPECT_EQ(mv().scope("V"), MemvarScope::Private);
    }
    EXPECT_FALSE(mv().exists("V"));
}

TEST_F(MemvarsTest, AssignOfUndeclaredNameCreatesPrivateOfCurrentFrame) {
    mv().declarePublic("pub");
    {
        FrameGuard a("A", {});
        mv().assign("fresh", Value::integer(1));
        EXPECT_EQ(mv().scope("FRESH"), MemvarScope::Private);
        {
            FrameGuard b("B", {});
            mv().assign("pub", Value::integer(8));   // visible public: assigned, not hidden
        }
    }
    // FRESH ended with A, the frame that was current when it was assigned, while PUB keeps the 8
    // written from B.
    EXPECT_FALSE(mv().exists("FRESH"));
    EXPECT_EQ(intOf("PUB"), 8);
    EXPECT_EQ(mv().scope("PUB"), MemvarScope::Public);
}

TEST_F(MemvarsTest, NamesIgnoreCaseAndSurroundingBlanks) {
    mv().declarePublic("  Nombre ");
    mv().assign("nombre", text("Ana"));
    EXPECT_EQ(mv().get("NOMBRE").str(), "Ana");
    EXPECT_TRUE(mv().exists("nOmBrE"));
    // Compares cell addresses, so both spellings must reach the very same variable and not two
    // with equal contents.
    EXPECT_EQ(mv().find(" NOMBRE"), mv().find("nombre"));
}

// A name handed on as pointer and length is read to its length, not to the end of the text
// it was cut from, in either case.
TEST_F(MemvarsTest, NameIsReadToItsLengthNotToTheEndOfItsText) {
    mv().declarePublic("AB");
    mv().assign("AB", Value::integer(1));
    mv().declarePublic("ABCD");
    mv().assign("ABCD", Value::integer(2));
    // The lookups below use slices of these longer texts. The first two characters of ABCDEF must
    // find AB and give 1; reading on to the end would look for ABCDEF, which was never declared.
    const std::string_view upper = "ABCDEF", lower = "abcdef";
    const struct { std::string_view name; int64_t value; } cases[] = {
        {upper.substr(0, 2), 1}, {lower.substr(0, 2), 1}, {upper.substr(0, 4), 2}, {lower.substr(0, 4), 2}};
    for (const auto& c : cases) {
        Cell* cell = mv().find(c.name);
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->value.asInt64(), c.value) << c.name;
    }
    // ABC lies between the two declared names, longer than AB and shorter than ABCD, and must
    // match neither.
    EXPECT_EQ(mv().scope(upper.substr(0, 3)), MemvarScope::None);
    EXPECT_EQ(mv().scope(lower.substr(0, 4)), MemvarScope::Public);
}

TEST_F(MemvarsTest, UnknownNameIsNotFoundAndNotCreated) {
    // Starts true, so the false below shows that get reports a miss explicitly.
    bool found = true;
    EXPECT_TRUE(mv().get("NOSUCH", &found).isNil());
    EXPECT_FALSE(found);
    EXPECT_EQ(mv().scope("NOSUCH"), MemvarScope::None);
    EXPECT_TRUE(visibleNames().empty());
}

TEST_F(MemvarsTest, EmptyNameIsIgnored) {
    // A name of blanks only counts as empty once the surrounding blanks are dropped. Assigning to
    // an unknown name normally creates a private, so the mark of 0 shows that the empty name is
    // refused there too.
    mv().declarePublic("  ");
    mv().declarePrivate("");
    mv().assign("", Value::integer(1));
    EXPECT_TRUE(visibleNames().empty());
    EXPECT_EQ(mv().privateMark(), 0u);
}

TEST_F(MemvarsTest, VisibleListsNewestPrivatesThenPublicsInCreationOrder) {
    for (const char* n : {"PA", "PB", "PC"}) mv().declarePublic(n);
    FrameGuard a("A", {});
    mv().declarePrivate("PB");
    mv().declarePrivate("Z");
    mv().declarePrivate("A1");
    FrameGuard b("B", {});
    mv().declarePrivate("B1");
    mv().declarePrivate("Z", Value::integer(2));   // hides A's Z: listed once, B's
    // Newest first, the privates are B's Z and B1, then A's A1, Z and PB. A's Z is skipped because
    // B's was already listed. The publics follow in creation order, PA, PB, PC, where PB is
    // skipped because A's private hides it.
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"Z", "B1", "A1", "PB", "PA", "PC"}));
    Cell* z = nullptr;
    for (const auto& [name, cell] : mv().visible())
        if (name == "Z") z = cell;
    // The name list cannot tell whose Z was listed; the value can, since A's Z is nil and B's
    // holds 2.
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->value.asInt64(), 2);
}

TEST_F(MemvarsTest, ReleaseMakesVisibleVariableNil) {
    mv().declarePublic("R");
    mv().assign("R", Value::integer(1));
    mv().release("r");
    // Releasing empties the variable but keeps it declared, unlike clearAll, after which it no
    // longer exists.
    EXPECT_TRUE(mv().exists("R"));
    EXPECT_TRUE(mv().get("R").isNil());
}

TEST_F(MemvarsTest, ReleaseMatchingTouchesOnlyCurrentFramePrivates) {
    struct Case {
        const char* mask;
        bool like;
        std::vector<bool> nilAfter;   // ABC1, ABC2, XYZ, outer ABC0, public ABC9
    };
    // With like set, matching names are released; without it, those that do not match. So ABC*
    // without like releases only XYZ, and * without like releases nothing, since every name
    // matches.
    const Case cases[] = {
        {"ABC*", true, {true, true, false, false, false}},
        {"abc?", true, {true, true, false, false, false}},
        {"ABC*", false, {false, false, true, false, false}},
        {"*", true, {true, true, true, false, false}},
        {"*", false, {false, false, false, false, false}},
        {"XYZ", true, {false, false, true, false, false}},
    };
    // Same order as nilAfter, as the two are compared by index.
    const char* names[] = {"ABC1", "ABC2", "XYZ", "ABC0", "ABC9"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + (c.like ? " like" : " except"));
        // The fixture clears only between tests, so each case must drop the public left by the one
        // before it.
        mv().clearAll();
        // A new public holds false, not nil, so the nil check below can tell whether the release
        // reached it.
        mv().declarePublic("ABC9");
        FrameGuard outer("OUTER", {});
        mv().declarePrivate("ABC0", Value::integer(1));
        FrameGuard inner("INNER", {});
        for (const char* n : {"ABC1", "ABC2", "XYZ"}) mv().declarePrivate(n, Value::integer(1));
        // INNER is the current frame here, so ABC0 in OUTER and the public ABC9 keep their values
        // even when the mask fits them.
        mv().releaseMatching(c.mask, c.like);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(mv().get(names[i]).isNil(), c.nilAfter[i]) << names[i];
    }
}

TEST_F(MemvarsTest, ClearAllEmptiesEverythingAndFramesOwnLaterPrivates) {
    mv().declarePublic("P");
    mv().declarePrivate("Q");
    {
        FrameGuard a("A", {});
        mv().declarePrivate("R");
        // Clears while A is still open. One private, Q, existed when A began, and after the clear
        // S again makes one. Ending A by merely cutting back to the count at its start would
        // therefore leave S alive.
        mv().clearAll();
        EXPECT_TRUE(visibleNames().empty());
        EXPECT_EQ(mv().privateMark(), 0u);
        mv().declarePrivate("S", Value::integer(1));
    }
    EXPECT_FALSE(mv().exists("S"));   // popped with A although created after the clear
    EXPECT_FALSE(mv().exists("P"));
}

TEST_F(MemvarsTest, PrivateInitialisedByReferenceAliasesTheTarget) {
    Value target = Value::fromHeap(Type::ByRef, new Cell(Value::integer(1)), true);
    {
        FrameGuard a("A", {});
        mv().declarePrivate("ALIAS", target);
        // The private was initialised with a reference, so this writes through it into the
        // target's cell, and the 5 remains there after A ends.
        mv().assign("ALIAS", Value::integer(5));
        EXPECT_EQ(intOf("ALIAS"), 5);
    }
    EXPECT_EQ(target.deref().asInt64(), 5);
}

TEST_F(MemvarsTest, AssignStoresValueNotReference) {
    Value ref = Value::fromHeap(Type::ByRef, new Cell(Value::integer(1)), true);
    mv().declarePublic("V");
    mv().assign("V", ref);
    // Changes the referenced cell after the assignment. V stays at 1 because assign stored the
    // value found at that moment, whereas a private's initialiser keeps the reference.
    ref.cell()->value = Value::integer(2);
    EXPECT_FALSE(mv().find("V")->value.isByRef());
    EXPECT_EQ(intOf("V"), 1);
}

TEST(MaskMatchTest, Wildcards) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    };
    // A star matches any run, even an empty one, and a question mark exactly one character, so A?C
    // rejects AC. Case and trailing blanks in the mask do not count. For *X against XAX the star
    // must grow past the first X, since stopping there would leave AX unmatched.
    const Case cases[] = {
        {"*", "ANY", true},        {"*", "", true},           {"", "", true},
        {"", "A", false},          {"USTR_*", "USTR_A", true}, {"ustr_*", "USTR_", true},
        {"USTR_*", "XUSTR_A", false}, {"A?C", "ABC", true},   {"A?C", "AC", false},
        {"A*C", "ABBBC", true},    {"A*C", "ABCD", false},    {"*C*", "ABCD", true},
        {"NOMBRE", "nombre", true}, {"NOMBRE", "NOMBRES", false}, {"A**B", "AB", true},
        {"NOMBRE  ", "NOMBRE", true}, {"?", "", false},       {"*X", "XAX", true},
    };
    for (const Case& c : cases) EXPECT_EQ(maskMatch(c.mask, c.name), c.match) << c.mask << " / " << c.name;
}

// --- functions callable by name ---

class MemvarFunctionsTest : public MemvarsTest {};

TEST_F(MemvarFunctionsTest, PrivateCreatedByNameBelongsToTheCaller) {
    {
        FrameGuard caller("CALLER", {});
        // Names may come as single texts or inside an array. The privates must belong to CALLER:
        // they outlast this call and end with that frame.
        runtime().call("__MVPRIVATE", {text("x"), Value::array({text("Y"), text("z")})});
        for (const char* n : {"X", "Y", "Z"}) EXPECT_EQ(mv().scope(n), MemvarScope::Private) << n;
        mv().assign("X", Value::integer(4));
        runtime().call("__MVPRIVATE", {text("X")});   // same frame again: kept
        EXPECT_EQ(intOf("X"), 4);
        {
            FrameGuard callee("CALLEE", {});
            EXPECT_EQ(intOf("X"), 4);
        }
        EXPECT_TRUE(mv().exists("Y"));
    }
    for (const char* n : {"X", "Y", "Z"}) EXPECT_FALSE(mv().exists(n)) << n;
}

TEST_F(MemvarFunctionsTest, PutOfUndeclaredNameCreatesCallerPrivate) {
    {
        FrameGuard caller("CALLER", {});
        Value r = runtime().call("__MVPUT", {text("total"), Value::integer(12)});
        EXPECT_EQ(r.asInt64(), 12);
        EXPECT_EQ(runtime().call("__MVGET", {text("TOTAL")}).asInt64(), 12);
        // The scope codes are 2 for a private, 1 for a public and 0 for a name that does not
        // exist.
        EXPECT_EQ(runtime().call("__MVSCOPE", {text("TOTAL")}).asInt64(), 2);
    }
    EXPECT_FALSE(runtime().call("__MVEXIST", {text("TOTAL")}).asLogical());
    EXPECT_EQ(runtime().call("__MVSCOPE", {text("TOTAL")}).asInt64(), 0);
}

TEST_F(MemvarFunctionsTest, PublicByNameAndScopeCodes) {
    runtime().call("__MVPUBLIC", {text("g1"), Value::array({text("G2")})});
    EXPECT_EQ(runtime().call("__MVSCOPE", {text("G1")}).asInt64(), 1);
    EXPECT_EQ(runtime().call("__MVSCOPE", {text("G2")}).asInt64(), 1);
    EXPECT_TRUE(runtime().call("__MVEXIST", {text("g2")}).asLogical());
    EXPECT_FALSE(runtime().call("__MVGET", {text("G1")}).asLogical());
}

TEST_F(MemvarFunctionsTest, ReleaseByNameActsOnCallerPrivates) {
    FrameGuard caller("CALLER", {});
    for (const char* n : {"AB1", "AB2", "CD"}) mv().declarePrivate(n, Value::integer(1));
    // Without a second argument the mask selects the names to release; the false passed further
    // down inverts it, so AB* then releases CD.
    runtime().call("__MVRELEASE", {text("AB*")});
    EXPECT_TRUE(mv().get("AB1").isNil());
    EXPECT_TRUE(mv().get("AB2").isNil());
    EXPECT_EQ(intOf("CD"), 1);
    runtime().call("__MVRELEASE", {text("AB*"), Value::logical(false)});
    EXPECT_TRUE(mv().get("CD").isNil());
    EXPECT_TRUE(mv().exists("CD"));
}

TEST_F(MemvarFunctionsTest, XReleaseAndClear) {
    mv().declarePublic("K1");
    mv().declarePublic("K2");
    mv().assign("K1", Value::integer(1));
    mv().assign("K2", Value::integer(2));
    // Releases by exact name, here from an array: K1 becomes nil but K2 keeps its 2. __MVCLEAR
    // then removes the variables altogether.
    runtime().call("__MVXRELEASE", {Value::array({text("k1")})});
    EXPECT_TRUE(mv().get("K1").isNil());
    EXPECT_EQ(intOf("K2"), 2);
    runtime().call("__MVCLEAR");
    EXPECT_FALSE(mv().exists("K2"));
}

TEST_F(MemvarFunctionsTest, GetOfMissingNameRaisesSubstitutableError) {
    ErrorInfo seen;
    // The block receives the error as its first argument, and the 77 it returns becomes the result
    // of __MVGET. It writes to seen by reference, so seen is declared first and outlives the
    // scope.
    ErrorBlockScope scope(nativeBlock([&seen](Frame& f) {
        seen = errorInfo(f.arg(1));
        return Value::integer(77);
    }));
    Value r = runtime().call("__MVGET", {text("missing")});
    EXPECT_EQ(r.asInt64(), 77);
    EXPECT_EQ(seen.genCode, eg::NoVar);
    EXPECT_EQ(seen.subCode, 1003);
    EXPECT_EQ(seen.subsystem, "BASE");
    EXPECT_EQ(seen.description, "Variable does not exist");
    // The error carries the name in upper case, although the call passed it in lower case.
    EXPECT_EQ(seen.operation, "MISSING");
    EXPECT_TRUE(seen.canSubstitute);
}

}  // namespace
}  // namespace rt
