// Key encodings: byte order must be value order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/tables/cdx_key.h"

using namespace rt::tables;

TEST(CdxKey, NumbersSortAsBytes) {
    const std::vector<double> values = {-1e300, -12345.5, -1, -0.25, 0, 1e-10, 0.25, 1, 2, 10, 99999999.99, 1e300};
    for (size_t i = 0; i + 1 < values.size(); ++i)
        EXPECT_LT(cdxkey::number(values[i]), cdxkey::number(values[i + 1])) << values[i];
    for (double v : values) EXPECT_EQ(cdxkey::toNumber(cdxkey::number(v)), v);
    // The two zeros differ in their sign bit but are equal values, so they must give one key.
    EXPECT_EQ(cdxkey::number(-0.0), cdxkey::number(0.0));
}

TEST(CdxKey, EncodingsTable) {
    struct Case { std::string got, want; };
    // As a double, 1 is 3F F0 and zeros; flipping the sign bit gives BF F0. For -1, BF F0 and
    // zeros, every bit is inverted, giving 40 0F FF and so on. The explicit length 8 keeps the
    // zero bytes in the expected strings.
    const Case cases[] = {
        {cdxkey::character("AB", 4), "AB  "},
        {cdxkey::character("ABCDEF", 4), "ABCD"},
        {cdxkey::number(1), std::string("\xBF\xF0\0\0\0\0\0\0", 8)},
        {cdxkey::number(-1), std::string("\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8)},
        {cdxkey::number(0), std::string("\x80\0\0\0\0\0\0\0", 8)},
        {cdxkey::date(2451545), cdxkey::number(2451545)},
        {cdxkey::logical(true), "T"},
        {cdxkey::logical(false), "F"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_LT(cdxkey::date(2451545), cdxkey::date(2451546));
    EXPECT_EQ(cdxkey::toDate(cdxkey::date(2460000)), 2460000);
}
