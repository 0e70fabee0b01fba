// The extended browse's window-free rules: typed formulas, footer aggregates, bar scale.
#include <gtest/gtest.h>

#include <cmath>

#include "source/data/browserules.h"

namespace {

using data::evalCellFormula;
using data::FooterTotal;

// Checks the browse's rules as plain calculations, with no window or shared state. A typed formula
// becomes a number or an empty optional, a footer total is fed by add() and corrected by change(),
// and scroll bar positions are converted to rows and back.
TEST(CellFormula, ArithmeticWithPercentAndParentheses) {
    // A percent sign divides by 100 and may repeat: 200*15% is 200*0.15 = 30, and 50%% is 0.005.
    // Subtraction runs from the left, so 10 - 2 - 3 is 5.
    struct Case {
        const char* text;
        double want;
    } cases[] = {{"1+2*3", 7}, {"(1+2)*3", 9}, {"200*15%", 30}, {"-4/2", -2}, {" 10 - 2 - 3 ", 5},
                 {"50%%", 0.005}, {"1.5*2", 3}};
    for (const Case& c : cases) {
        auto v = evalCellFormula(c.text);
        // Stops the test here, since reading an empty optional is undefined.
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.want) << c.text;
    }
}

// Names, functions, other operators and texts are refused, never evaluated.
TEST(CellFormula, AnythingButArithmeticIsRefused) {
    for (const char* text : {"FERASE('x')", "1+A", "QUIT", "2^3", "1/0", "(1+2", "1 2", "", "'a'", "1.2.3",
                             "SECONDS()"})
        EXPECT_FALSE(evalCellFormula(text).has_value()) << text;
    auto nested = [](int depth) {
        std::string t;
        for (int i = 0; i < depth; ++i) t.push_back('(');
        t.push_back('1');
        for (int i = 0; i < depth; ++i) t.push_back(')');
        return t;
    };
    // Nesting is bounded: 10 levels pass and 100 are refused.
    EXPECT_FALSE(evalCellFormula(nested(100)).has_value());
    EXPECT_TRUE(evalCellFormula(nested(10)).has_value());
}

TEST(FooterTotals, TypesOutsideTheListAreRefused) {
    for (int t : {1, 2, 4, 8, 9, 25, 57}) EXPECT_TRUE(data::isFooterType(t)) << t;
    // Types do not combine freely: 9 (8+1) is accepted, 3 (2+1) is not.
    for (int t : {0, 3, 5, 16, 32, 100}) EXPECT_FALSE(data::isFooterType(t)) << t;
}

TEST(FooterTotals, AggregatesOverValues) {
    // Over 2, 4, 6 the squared deviations sum to 8: type 25 divides by n-1, giving sqrt(8/2) = 2,
    // and type 57 by n, giving sqrt(8/3).
    struct Case {
        int type;
        double want;
    } cases[] = {{1, 12}, {2, 2}, {4, 6}, {8, 3}, {9, 4}, {25, 2}, {57, std::sqrt(8.0 / 3)}};
    for (const Case& c : cases) {
        FooterTotal t(c.type);
        for (double v : {2.0, 4.0, 6.0}) t.add(v);
        EXPECT_NEAR(t.value(), c.want, 1e-9) << c.type;
    }
}

TEST(FooterTotals, ADeviationOverOneValueIsZero) {
    for (int type : {25, 57}) {
        FooterTotal t(type);
        EXPECT_EQ(t.value(), 0);
        t.add(7);
        // With one value n-1 is 0, so type 25 must not divide.
        EXPECT_EQ(t.value(), 0);
    }
}

TEST(FooterTotals, EditsKeepTheTotalWithoutAWalk) {
    FooterTotal sum(1);
    for (double v : {2.0, 4.0}) sum.add(v);
    // 6 - 4 + 10 = 12.
    EXPECT_TRUE(sum.change(4.0, 10.0));
    EXPECT_EQ(sum.value(), 12);
    FooterTotal count(8);
    count.add(1);
    // No old value means the row was not counted before, so the count goes from 1 to 2.
    EXPECT_TRUE(count.change(std::nullopt, 3.0));
    EXPECT_EQ(count.value(), 2);
    FooterTotal max(4);
    for (double v : {2.0, 9.0}) max.add(v);
    EXPECT_TRUE(max.change(2.0, 11.0));
    EXPECT_EQ(max.value(), 11);
    // The old and new values alone cannot tell that 9 is now the largest.
    EXPECT_FALSE(max.change(11.0, 1.0)) << "the maximum left: every row is walked again";
}

TEST(BarScale, LongBrowsesStayWithinTenThousandAndTheMiddleMapsToTheMiddle) {
    // Up to ten thousand rows position and row are equal; 100000 rows are scaled by ten.
    EXPECT_EQ(data::barPosOfRow(500, 9000), 500);
    EXPECT_EQ(data::barPosOfRow(100000, 100000), 10000);
    EXPECT_EQ(data::rowOfBarPos(5000, 100000), 50000);
    EXPECT_EQ(data::rowOfBarPos(data::barPosOfRow(25000, 100000), 100000), 25000);
}

TEST(BarScale, AScaledPositionReadsBackAsARowOfTheBrowse) {
    struct Case {
        int64_t pos, rows, row;
    };
    // Scaled results are held within 1 and the last row, so 0 gives 1 and 12000 gives 100000. An
    // unscaled 0 stays 0.
    for (const Case& c : {Case{0, 100000, 1}, Case{1, 100000, 10}, Case{10000, 100000, 100000},
                          Case{12000, 100000, 100000}, Case{0, 9000, 0}})
        EXPECT_EQ(data::rowOfBarPos(c.pos, c.rows), c.row) << c.pos << " of " << c.rows;
}

}  // namespace
