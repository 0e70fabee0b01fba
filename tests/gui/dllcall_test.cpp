// Calling DLL functions by name: descriptors, argument and result codes, by-reference values.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <set>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/handles.h"

namespace {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
// Runs the runtime's functions by name. The tests build a descriptor with GETPROCADD from a
// module, an entry and type codes, then hand it to LXCALLDLL ahead of the arguments. The vector
// holds the values for as long as the span that lends them is in use.
Value call(const char* fn, std::vector<Value> args) { return rt::runtime().call(fn, std::span<const Value>(args)); }

// The parameter codes follow four fixed arguments, so MulDiv with three parameters passes seven.
// GetModuleHandleA finds a module only if the process has already loaded it, and adds no reference
// to it.
Value descriptor(const char* dll, const char* entry, int result, std::vector<int> params) {
    std::vector<Value> args = {win::handleValue(GetModuleHandleA(dll)), text(entry), Value::logical(true), num(result)};
    for (int p : params) args.push_back(num(p));
    return call("GETPROCADD", args);
}

TEST(DllCall, IntegersDoublesAndTexts) {
    Value mulDiv = descriptor("kernel32.dll", "MulDiv", 3, {3, 3, 3});
    EXPECT_EQ(mulDiv.strLen(), 13u + 3u);
    EXPECT_EQ(call("LXCALLDLL", {mulDiv, num(6), num(7), num(2)}).asInt64(), 21);
    // The 32-bit result has to keep its sign: read as unsigned, -21 would come back as 4294967275.
    EXPECT_EQ(call("LXCALLDLL", {mulDiv, num(-6), num(7), num(2)}).asInt64(), -21);
    Value pow = descriptor("msvcrt.dll", "pow", 11, {11, 11});
    EXPECT_DOUBLE_EQ(call("LXCALLDLL", {pow, Value::number(2.0, 1), num(10)}).asDouble(), 1024.0);
    Value len = descriptor("kernel32.dll", "lstrlenA", 3, {9});
    EXPECT_EQ(call("LXCALLDLL", {len, text("hola")}).asInt64(), 4);
    Value chr = descriptor("msvcrt.dll", "strchr", 9, {9, 3});
    // strchr returns a pointer into its argument, at the first m of nomina, so the result is the
    // rest of that text.
    EXPECT_EQ(call("LXCALLDLL", {chr, text("nomina"), num('m')}).str(), "mina");
    EXPECT_TRUE(call("LXCALLDLL", {descriptor("kernel32.dll", "NoSuchEntry", 3, {}), num(1)}).isNil());
}

TEST(DllCall, ByReferenceNumbersAndTexts) {
    // lstrcpynA(cDest by reference, cSource, nMax): the buffer comes back at its old length.
    Value copy = descriptor("kernel32.dll", "lstrcpynA", 13, {9, 9, 3});
    rt::Cell buffer(text("XXXXXXXX"));
    call("LXCALLDLL", {copy, Value::byRef(&buffer), text("abc"), num(8)});
    // The explicit length carries the comparison past the embedded null, to the four X's the copy
    // did not touch.
    EXPECT_EQ(buffer.value.str(), std::string("abc\0XXXX", 8));
    // Free disk space: three 64-bit outputs in cells as wide as the values.
    rt::Cell free(num(0)), total(num(0)), totalFree(num(0));
    Value ok = call("GETDISKFREESPACEEX", {text("C:\\"), Value::byRef(&free), Value::byRef(&total), Value::byRef(&totalFree)});
    EXPECT_TRUE(ok.asLogical());
    EXPECT_GT(total.value.asInt64(), 0);
    EXPECT_GE(total.value.asInt64(), totalFree.value.asInt64());
    // Outputs left out (nil) go as null pointers; a value argument leaves the variable alone.
    rt::Cell onlyTotal(num(0)), byValue(num(0));
    Value d = descriptor("kernel32.dll", "GetDiskFreeSpaceExA", 5, {9, 13, 13, 13});
    EXPECT_TRUE(call("LXCALLDLL", {d, text("C:\\"), Value(), Value::byRef(&onlyTotal), byValue.value}).asLogical());
    EXPECT_EQ(onlyTotal.value.asInt64(), total.value.asInt64());
    EXPECT_EQ(byValue.value.asInt64(), 0);
}

TEST(DllCall, FindHandlesRoundTrip) {
    CreateDirectoryA("dllfind", nullptr);
    std::ofstream("dllfind\\uno.txt") << "1";
    std::ofstream("dllfind\\dos.txt") << "2";
    rt::Cell data(Value::string(std::string(sizeof(WIN32_FIND_DATAA), '\0')));
    Value h = call("APIFINDFST", {text("dllfind\\*.txt"), Value::byRef(&data)});
    ASSERT_NE(h.asInt64(), -1);
    // The name ends at its null inside the structure, and is copied out before the next find
    // overwrites the buffer.
    auto nameOf = [&] { return std::string(data.value.str().c_str() + offsetof(WIN32_FIND_DATAA, cFileName)); };
    std::set<std::string> names = {nameOf()};
    EXPECT_TRUE(call("APIFINDNXT", {h, Value::byRef(&data)}).asLogical());
    names.insert(nameOf());
    EXPECT_FALSE(call("APIFINDNXT", {h, Value::byRef(&data)}).asLogical());
    EXPECT_TRUE(call("APIFINDCLS", {h}).asLogical());
    EXPECT_EQ(names, (std::set<std::string>{"dos.txt", "uno.txt"}));
    // A directory has to be empty before it can be removed, so the files go first.
    DeleteFileA("dllfind\\uno.txt");
    DeleteFileA("dllfind\\dos.txt");
    EXPECT_TRUE(call("REMOVEDIR", {text("dllfind")}).asLogical());
}

}  // namespace
