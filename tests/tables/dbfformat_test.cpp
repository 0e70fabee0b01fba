// Field encodings and the header layout, byte for byte.
#include <gtest/gtest.h>

#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/tables/dbfformat.h"

using namespace rt::tables;
using rt::Value;

namespace {

// The buffer starts as question marks and is exactly f.len bytes, so a byte that encodeField
// leaves unwritten shows up in the comparison.
std::string encoded(const FieldDesc& f, const Value& v) {
    std::string out(static_cast<size_t>(f.len), '?');
    EXPECT_TRUE(encodeField(f, v, out.data()));
    return out;
}

// The offset is 1 because the record's first byte comes before the fields; encoding works on a
// bare buffer here.
FieldDesc numeric(int len, int dec) { return FieldDesc{"N", 'N', len, dec, 1}; }

TEST(DbfFormat, NumbersAreRightAlignedAndRoundLikeStr) {
    rt::runtime();
    struct Case {
        int len, dec;
        Value v;
        const char* bytes;
    } cases[] = {
        {5, 0, Value::integer(42), "   42"},
        {5, 0, Value::integer(-42), "  -42"},
        {8, 2, Value::number(12.5, 2), "   12.50"},
        {8, 2, Value::number(-3.25, 2), "   -3.25"},
        {8, 2, Value::number(2.675, 3), "    2.68"},
        {8, 2, Value::number(0.1 + 0.2, 2), "    0.30"},
        {6, 2, Value::integer(7), "  7.00"},
        {4, 1, Value::number(0.05, 2), " 0.1"},
        {3, 0, Value::integer(1234), "***"},
        {5, 2, Value::number(123.45, 2), "*****"},
        {4, 2, Value::number(-0.001, 3), "0.00"},
        {14, 2, Value::number(0, 2), "          0.00"},
        {14, 2, Value::number(-1234567.89, 2), "   -1234567.89"},
        {5, 2, Value::number(-1.25, 2), "-1.25"},   // sign and digits fill the field
        {5, 2, Value::number(99.99, 2), "99.99"},
        {4, 2, Value::number(-9.99, 2), "****"},    // one byte short: for the sign
        {3, 2, Value::number(0.5, 2), "***"},       // no room for the digits before the point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoded(numeric(c.len, c.dec), c.v), c.bytes) << c.v.debugText();
        // numberText may return a text of another length, so the two are compared only when it
        // fills the field exactly.
        std::string viaStr = rt::numberText(c.v, c.len, c.dec);
        if (viaStr.size() == static_cast<size_t>(c.len)) {
            EXPECT_EQ(encoded(numeric(c.len, c.dec), c.v), viaStr);
        }
    }
    EXPECT_DOUBLE_EQ(decodeField(numeric(8, 2), "   12.50").asDouble(), 12.5);
    // Blanks and the asterisks of an overflow both read back as 0, so a value that did not fit
    // cannot be recovered from the field.
    EXPECT_EQ(decodeField(numeric(8, 2), "        ").asDouble(), 0);
    EXPECT_EQ(decodeField(numeric(3, 0), "***").asInt64(), 0);
}

TEST(DbfFormat, DatesLogicalsAndBinaryTypes) {
    FieldDesc date{"D", 'D', 8, 0, 1};
    EXPECT_EQ(encoded(date, Value::date(rt::julianFromYMD(2024, 2, 29))), "20240229");
    // Julian day 0 stands for the empty date and is stored as eight blanks; malformed digits also
    // read back as 0.
    EXPECT_EQ(encoded(date, Value::date(0)), "        ");
    EXPECT_EQ(decodeField(date, "20240229").julian(), rt::julianFromYMD(2024, 2, 29));
    EXPECT_EQ(decodeField(date, "2024x229").julian(), 0);
    FieldDesc logical{"L", 'L', 1, 0, 1};
    EXPECT_EQ(encoded(logical, Value::logical(true)), "T");
    EXPECT_FALSE(decodeField(logical, "?").asLogical());
    FieldDesc integer{"I", 'I', 4, 0, 1};
    // The bytes are little-endian two's complement: -2 is 0xFFFFFFFE, so FE comes first.
    EXPECT_EQ(encoded(integer, Value::integer(-2)), std::string("\xFE\xFF\xFF\xFF", 4));
    FieldDesc currency{"Y", 'Y', 8, 4, 1};
    // The amount is stored as an integer scaled by four decimals: 1.5 becomes 15000, or 0x3A98,
    // low byte first. The explicit length of 8 keeps the zero bytes, at which a plain C string
    // would end.
    EXPECT_EQ(encoded(currency, Value::number(1.5, 1)), std::string("\x98\x3A\0\0\0\0\0\0", 8));
    FieldDesc text{"C", 'C', 4, 0, 1};
    // Text too long for the field is cut to its width, while a value of the wrong type, as below,
    // is refused with false.
    EXPECT_EQ(encoded(text, Value::string("abcdef")), "abcd");
    std::string out(4, ' ');
    EXPECT_FALSE(encodeField(text, Value::integer(1), out.data()));
    // A memo reference is a block number in right-aligned digits: blanks mean 0, no memo, and a
    // stray character gives -1, so damage can be told from absence.
    EXPECT_EQ(memoBlock("        12"), 12);
    EXPECT_EQ(memoBlock("          "), 0);
    EXPECT_EQ(memoBlock("      1x12"), -1);
}

TEST(DbfFormat, StoredDatesReadDigitByDigit) {
    struct Case {
        std::string bytes;
        int64_t julian;   // 0: the empty date
    } cases[] = {
        {"20240229", rt::julianFromYMD(2024, 2, 29)},
        {"19991231", rt::julianFromYMD(1999, 12, 31)},
        {"00010101", rt::julianFromYMD(1, 1, 1)},
        {"99991231", rt::julianFromYMD(9999, 12, 31)},
        {"20230229", 0},                                   // no such day
        {"20241301", 0}, {"20240001", 0}, {"20240100", 0}, {"20240132", 0},
        {"        ", 0}, {std::string(8, '\0'), 0},
        {" 2024010", 0},                                   // seven digits once trimmed
        {"2024/101", 0}, {"2024:101", 0}, {"2024\xFF" "101", 0}, {"2024\xB9" "101", 0}, {"2024010\x19", 0},
        {"\x2F" "0240101", 0}, {"\x3A" "0240101", 0},
    };
    // The slash and colon are the characters just before '0' and just after '9', and 0xB9 and 0x19
    // each differ from '9' by a single bit, so a loose digit test would let them through. The
    // literals are split so that a hex escape does not swallow the digits after it.
    for (const Case& c : cases) EXPECT_EQ(storedJulian(c.bytes), c.julian) << c.bytes;
}

TEST(DbfFormat, HeaderRoundTripsAndRejectsBadFields) {
    DbfHeader h;
    h.fields = {{"code", 'C', 300, 0, 0}, {"amt", 'N', 12, 2, 0}, {"note", 'M', 4, 0, 0}};
    std::string why;
    ASSERT_TRUE(layoutFields(h, why)) << why;
    // One leading byte plus the field widths gives 323. The memo field counts as 10 although it
    // was declared with 4, so layoutFields sets that width itself.
    EXPECT_EQ(h.recordLen, 1 + 300 + 12 + 10);
    EXPECT_EQ(h.version, kVersionMemo);
    std::string bytes = buildHeader(h);
    DbfHeader back;
    ASSERT_TRUE(parseHeader(bytes, back, why)) << why;
    ASSERT_EQ(back.fields.size(), 3u);
    EXPECT_EQ(back.fields[0].name, "CODE");
    // A length of 300 does not fit in one byte, so this checks that the header carries the larger
    // value through building and parsing.
    EXPECT_EQ(back.fields[0].len, 300);
    EXPECT_EQ(back.fields[1].dec, 2);
    // Offsets count from the start of the record: 1 + 300 + 12 = 313.
    EXPECT_EQ(back.fields[2].offset, 313);

    // The rows break, in turn, the rules on a leading digit, a known type, the numeric width, room
    // for decimals, unique names regardless of case, and name length. N 5,4 fails because four
    // decimals, the point and one digit need six bytes.
    const std::vector<FieldDesc> bad[] = {
        {{"1ABC", 'C', 3, 0, 0}},
        {{"A", 'X', 3, 0, 0}},
        {{"A", 'N', 30, 0, 0}},
        {{"A", 'N', 5, 4, 0}},
        {{"A", 'C', 3, 0, 0}, {"a", 'C', 3, 0, 0}},
        {{"ELEVENCHARS", 'C', 3, 0, 0}},
    };
    for (const auto& fields : bad) {
        DbfHeader b;
        b.fields = fields;
        EXPECT_FALSE(layoutFields(b, why)) << fields[0].name;
    }
}

}  // namespace
