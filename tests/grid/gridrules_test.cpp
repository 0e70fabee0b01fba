// The data grid's portable rules: field titles, the date search text, key ranges compared as
// values, the vertical bar's scale.
#include <gtest/gtest.h>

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
