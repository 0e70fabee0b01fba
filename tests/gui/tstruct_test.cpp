// TStruct: layout, conversions, members by name, and a structure passed to a system call.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "tests/runtime/error_capture.h"

namespace {

using rt::Value;

using rt::lib::num;
using rt::lib::text;

// Builds structures member by member and checks where each member lands and how values change on
// the way in and out. structOf gives name, type code and size, with a size of 0 passed as nil so
// that the type decides it. A member is written by sending its name with a leading underscore and
// read by the plain name, while cBuffer gives the raw bytes behind both.
Value structOf(std::initializer_list<std::tuple<const char*, int, int>> members) {
    Value s = rt::send(rt::runtime().call("TSTRUCT"), "New");
    for (auto [name, code, size] : members) rt::send(s, "AddMember", {text(name), num(code), size ? num(size) : Value()});
    return s;
}

// The fourth element of a member's entry is its offset in bytes.
std::vector<int64_t> offsets(const Value& s) {
    std::vector<int64_t> out;
    const Value members = rt::send(s, "aMembers");   // kept: the loop walks its items
    for (const Value& m : members.arr()->items) out.push_back(m.arr()->items[3].asInt64());
    return out;
}

// Without pointers nothing is padded: 4 bytes, 8 and 4 give offsets 0, 4, 12 and size 16. An
// 8-byte handle after a 4-byte count moves from 4 to 8, which puts the name at 16 and the end at
// 24.
TEST(Struct, MembersFollowOneAnotherAndPointersAlignTo8) {
    Value s = structOf({{"nA", 12, 0}, {"cB", 8, 8}, {"nC", 7, 0}});
    EXPECT_EQ(offsets(s), (std::vector<int64_t>{0, 4, 12}));
    EXPECT_EQ(rt::send(s, "SizeOf").asInt64(), 16);
    Value withPointer = structOf({{"nCount", 7, 0}, {"hHandle", 13, 0}, {"cName", 9, 0}});
    EXPECT_EQ(offsets(withPointer), (std::vector<int64_t>{0, 8, 16}));
    EXPECT_EQ(rt::send(withPointer, "SizeOf").asInt64(), 24);
}

TEST(Struct, ConversionsByName) {
    Value s = structOf({{"nShort", 3, 0}, {"cText", 8, 14}, {"lFlag", 5, 0}, {"hHandle", 13, 0}});
    // 65537 is 0x10001; a two-byte member keeps the low half, 1, stored low byte first.
    rt::send(s, "_nShort", {num(65537)});
    EXPECT_EQ(rt::send(s, "cBuffer").str().substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(rt::send(s, "nShort").asInt64(), 1);
    rt::send(s, "_cText", {text("abcdefghijklmnopqrst")});
    EXPECT_EQ(rt::send(s, "cText").str(), "abcdefghijklmn");
    rt::send(s, "_lFlag", {text("x")});
    EXPECT_TRUE(rt::send(s, "lFlag").asLogical());
    // Wider than 32 bits, so a handle cut to four bytes would not read back equal.
    rt::send(s, "_hHandle", {num(0x123456789ALL)});
    EXPECT_EQ(rt::send(s, "hHandle").asInt64(), 0x123456789ALL);
    rt::testing::ErrorCapture capture;
    rt::send(s, "nMissing");
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 1004);
}

TEST(Struct, AStoredTextOutlivesTheCallersValue) {
    Value s = structOf({{"cName", 9, 0}});
    {
        std::string temp = "texto temporal";
        rt::send(s, "_cName", {text(temp)});
    }
    std::string bytes = rt::send(s, "cBuffer").str();
    uintptr_t address = 0;
    // The member holds an address, not characters. The source string is gone by now, so the text
    // must live in storage the structure keeps.
    std::memcpy(&address, bytes.data(), 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(address), "texto temporal");
}

}  // namespace
