// The data grid's portable rules: field titles, the date and number search texts, key ranges
// compared as values and a row's place in them, the vertical bar's scale.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "grid/model/gridrules.h"
#include "runtime/runtime.h"

namespace {

using gridmodel::dateSearchKey;
using gridmodel::properName;
using rt::Value;

TEST(GridRules, ProperNameLowersOnlyWholeConnectives) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"CIUDAD DE ORIGEN", "Ciudad de Origen"},
        {"APELLIDO DEL EMPLEADO", "Apellido Del Empleado"},
        {"  SUELDO  ", "Sueldo"},
        {"EMP.CODIGO", "Emp.Codigo"},
        {"CASA Y JARDIN O PATIO EN A", "Casa y Jardin o Patio en A"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(properName(c.in), c.out) << c.in;
}

TEST(GridRules, DateSearchTextFillsBlanksAndTakesBack) {
    struct Case {
        const char* before;
        int64_t key;
        const char* after;
        bool refused;
    } cases[] = {
        {"  /  /    ", '1', "1 /  /    ", false},
        {"12/  /    ", '0', "12/0 /    ", false},
        {"12/05/2026", '1', "12/05/2026", true},
        {"12/  /    ", 8, "1 /  /    ", false},   // first blank just after a slash
        {"12/05/2026", 8, "12/05/202 ", false},   // no blank: the last character
        {"  /  /    ", 8, "  /  /    ", false},   // nothing typed
        {"12/0 /    ", 8, "12/  /    ", false},
        {"  /  /    ", 'A', "  /  /    ", true},
    };
    for (const Case& c : cases) {
        bool refused = false;
        EXPECT_EQ(dateSearchKey(c.before, c.key, refused), c.after) << c.before << " " << c.key;
        EXPECT_EQ(refused, c.refused) << c.before << " " << c.key;
    }
}

TEST(GridRules, KeyRangeBoundsAreComparedAsValues) {
    rt::runtime();
    Value lo = Value::string("050000"), hi = Value::string("050099"), quoted = Value::string("O'BRIEN");
    EXPECT_TRUE(gridmodel::keyInRange(Value::string("050050"), lo, hi, false));
    EXPECT_FALSE(gridmodel::keyInRange(Value::string("050100"), lo, hi, false));
    EXPECT_FALSE(gridmodel::keyInRange(Value::string("049999"), lo, hi, false));
    EXPECT_TRUE(gridmodel::keyInRange(quoted, quoted, quoted, false));
    EXPECT_FALSE(gridmodel::keyInRange(Value::string("O'BRIAN"), quoted, quoted, false));
    EXPECT_TRUE(gridmodel::keyInRange(Value::integer(5), Value::integer(9), Value::integer(1), true));
    EXPECT_FALSE(gridmodel::keyInRange(Value::integer(10), Value::integer(9), Value::integer(1), true));
}

// A range whose upper bound is below its lower bound runs downward; a text bound takes in every
// key it begins, at either end, in both directions.
TEST(GridRules, ATextBoundTakesInTheKeysItBeginsInBothDirections) {
    rt::runtime();
    struct Case {
        const char *key, *lower, *upper;
        bool descending, in;
    };
    for (const Case c : {Case{"tres  ", "t", "d", true, true}, Case{"dos   ", "t", "d", true, true},
                         Case{"tu    ", "t", "d", true, true}, Case{"cuatro", "t", "d", true, false},
                         Case{"uno   ", "t", "d", true, false}, Case{"tres  ", "d", "t", false, true},
                         Case{"dos   ", "d", "t", false, true}, Case{"cuatro", "d", "t", false, false},
                         Case{"uno   ", "d", "t", false, false}})
        EXPECT_EQ(gridmodel::keyInRange(Value::string(c.key), Value::string(c.lower), Value::string(c.upper), c.descending), c.in)
            << c.key << " " << c.lower << ".." << c.upper;
}

// The keys a number typed so far may still become: the spans, nearest first, of the keys whose
// text begins with it.
TEST(GridRules, ANumberTypedSoFarSpansTheKeysThatBeginWithIt) {
    using Span = gridmodel::NumberSpan;
    struct Case {
        const char* typed;
        std::vector<Span> first;   // the first spans, in order
        size_t count;
    };
    const Case cases[] = {
        {"4", {{4, 5}, {40, 50}, {400, 500}, {4000, 5000}}, 15},
        {"45", {{45, 46}, {450, 460}}, 14},
        {"4.5", {{4.5, 4.6}}, 1},
        {"4.", {{4, 5}}, 1},
        {".5", {{0.5, 0.6}}, 1},
        {"0", {{0, 1}}, 1},
        {"-4", {{-5, -4, false, true}, {-50, -40, false, true}}, 15},
        {"-0.", {{-1, 0, false, false}}, 1},
        {"-", {{-DBL_MAX, 0, true, false}}, 1},
        {"04", {}, 0},
        {"4-", {}, 0},
        {"4.5.", {}, 0},
        {"1234567890123456", {}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Span> spans = gridmodel::numberKeySpans(c.typed);
        EXPECT_EQ(spans.size(), c.count) << c.typed;
        for (size_t i = 0; i < c.first.size() && i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].low, c.first[i].low) << c.typed << " span " << i;
            EXPECT_EQ(spans[i].high, c.first[i].high) << c.typed << " span " << i;
            EXPECT_EQ(spans[i].lowIncluded, c.first[i].lowIncluded) << c.typed << " span " << i;
            EXPECT_EQ(spans[i].highIncluded, c.first[i].highIncluded) << c.typed << " span " << i;
        }
    }
    // The ends: "4" takes in 4.99 and 49, not 5 or 50; "-4" takes in -4 and -49, not -5 or -50.
    const std::vector<Span> four = gridmodel::numberKeySpans("4"), minusFour = gridmodel::numberKeySpans("-4");
    EXPECT_TRUE(four[0].holds(4.99));
    EXPECT_FALSE(four[0].holds(5));
    EXPECT_TRUE(four[1].holds(49));
    EXPECT_FALSE(four[1].holds(50));
    EXPECT_TRUE(minusFour[0].holds(-4));
    EXPECT_FALSE(minusFour[0].holds(-5));
    EXPECT_TRUE(minusFour[1].holds(-49));
    EXPECT_FALSE(minusFour[1].holds(-50));
}

// Key numbers 11..20 make a range of ten rows, counted from either end.
TEST(GridRules, ARowsPlaceInARangeCountsFromTheKeyBeforeIt) {
    const int64_t up = gridmodel::keyBeforeRange(11, false), down = gridmodel::keyBeforeRange(20, true);
    EXPECT_EQ(gridmodel::rowOfKey(11, up, false), 1);
    EXPECT_EQ(gridmodel::rowOfKey(20, up, false), 10);
    EXPECT_EQ(gridmodel::rowOfKey(20, down, true), 1);
    EXPECT_EQ(gridmodel::rowOfKey(11, down, true), 10);
}

TEST(GridRules, BarScaleCapsLongTablesAndReadsBack) {
    using gridmodel::kBarMax;
    EXPECT_EQ(gridmodel::barMaximum(100), 100);
    EXPECT_EQ(gridmodel::barMaximum(100000), kBarMax);
    EXPECT_EQ(gridmodel::barPosition(40, 100), 40);
    EXPECT_EQ(gridmodel::realPos(40, 100), 40);
    EXPECT_EQ(gridmodel::barPosition(100000, 100000), kBarMax);
    EXPECT_EQ(gridmodel::barPosition(50000, 100000), 32767);
    int64_t back = gridmodel::realPos(gridmodel::barPosition(50000, 100000), 100000);
    EXPECT_LE(std::abs(back - 50000), 2);
    EXPECT_EQ(gridmodel::realPos(kBarMax, 100000), 100000);
}

}  // namespace
