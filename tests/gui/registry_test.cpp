// The registry: TReg32 reading and writing by the type of a default, the REG... functions on a
// key of our own, a key we may only read, and the predefined keys as sign-extended handles.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/winapi/registry.h"

namespace {

using rt::Value;

// This is 0x80000001, too big for a signed 32-bit integer, so it is kept positive in 64 bits and
// needs turning into a handle.
constexpr int64_t kCurrentUser = 2147483649;   // HKEY_CURRENT_USER as a 32-bit number
constexpr const char* kOwnKey = "Software\\NominaPruebas\\Registro";
constexpr const char* kLockedKey = "Software\\NominaPruebas\\SoloLectura";

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;
Value ask(const Value& o, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(o, msg, args); }

// The constructor is chosen by name: the tests send "Create" to make the key and "New" to open one
// that exists.
Value newReg(const char* how, const char* key) { return ask(call("TREG32", {}), how, {num(kCurrentUser), text(key)}); }

class Registry : public ::testing::Test {
protected:
    // The two subkeys go before their parent, as RegDeleteKeyW refuses a key that still has
    // subkeys. A test that made only one of them, or none, just gets an error code here, which is
    // ignored.
    void TearDown() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\NominaPruebas\\Registro");
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\NominaPruebas\\SoloLectura");
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\NominaPruebas");
    }
};

TEST_F(Registry, PredefinedKeysAreSignExtendedHandles) {
    // Windows defines these handles through a signed 32-bit value, so in a 64-bit process
    // 0x80000000 becomes 0xFFFFFFFF80000000. A conversion filling the upper half with zeros would
    // not compare equal.
    EXPECT_EQ(win::registry::keyFromNumber(2147483648), HKEY_CLASSES_ROOT);
    EXPECT_EQ(win::registry::keyFromNumber(2147483649), HKEY_CURRENT_USER);
    EXPECT_EQ(win::registry::keyFromNumber(2147483650), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(win::registry::keyFromNumber(win::registry::numberFromKey(HKEY_CURRENT_USER)), HKEY_CURRENT_USER);
}

TEST_F(Registry, ValuesComeBackByTheTypeOfTheirDefault) {
    // Taken before the first open; the test compares with it twice, after the object's Close and
    // after REGCLOSEKEY, so a key left open by either way shows up.
    int openBefore = win::registry::openKeyCount();
    Value reg = newReg("Create", kOwnKey);
    ASSERT_EQ(ask(reg, "nError").asInt64(), 0);
    ask(reg, "Set", {text("Cinco"), num(5)});
    ask(reg, "Set", {text("Texto"), text("Liquidación")});
    ask(reg, "Set", {text("Logico"), Value::logical(true)});
    EXPECT_EQ(ask(reg, "nError").asInt64(), 0);
    // The type of def steers the read, and expected holds both the type and the content that must
    // come back.
    struct Case {
        const char* name;
        Value def;
        Value expected;
    };
    const Case cases[] = {
        {"Cinco", num(0), num(5)},
        {"Texto", text(""), text("Liquidación")},
        {"Logico", Value::logical(false), Value::logical(true)},
        {"Falta", num(7), num(7)},                 // a missing number: the default
        {"Falta", text("por omisión"), text("")},  // a missing text: empty
    };
    for (const Case& c : cases) {
        Value got = ask(reg, "Get", {text(c.name), c.def});
        // The type letter is compared apart from the content, so a number handed back as text
        // would fail here.
        EXPECT_EQ(got.typeLetter(), c.expected.typeLetter()) << c.name;
        EXPECT_EQ(got.str(), c.expected.str()) << c.name;
        EXPECT_EQ(got.asInt64(), c.expected.asInt64()) << c.name;
        EXPECT_EQ(got.asLogical(), c.expected.asLogical()) << c.name;
    }
    ask(reg, "Close");
    EXPECT_EQ(win::registry::openKeyCount(), openBefore);   // Create leaves one key, Close ends it

    // The same values through the functions: a DWORD, and the text with its zero counted.
    rt::Cell key(num(0)), type(num(0)), data(text("")), size(num(0));
    // The opened key comes back in the by-reference cell, and key.value is what the later calls
    // take.
    ASSERT_EQ(call("REGOPENKEYEX", {num(kCurrentUser), text(kOwnKey), num(0x20019), Value::byRef(&key)}).asInt64(), 0);
    EXPECT_EQ(call("REGQUERYVALUEEX", {key.value, text("Cinco"), Value::byRef(&type), Value::byRef(&data),
                                       Value::byRef(&size)}).asInt64(), 0);
    EXPECT_EQ(type.value.asInt64(), REG_DWORD);
    // A DWORD is stored low byte first, so 5 is one byte 5 and three zeros. The length 4 must be
    // given, or the string would end at the first zero.
    EXPECT_EQ(data.value.str(), std::string("\5\0\0\0", 4));
    EXPECT_EQ(call("REGQUERYVALUEEX", {key.value, text("Texto"), Value::byRef(&type), Value::byRef(&data),
                                       Value::byRef(&size)}).asInt64(), 0);
    EXPECT_EQ(type.value.asInt64(), REG_SZ);
    EXPECT_EQ(data.value.str(), std::string("Liquidación") + '\0');
    // Counted in bytes of the string plus its ending zero, so the check holds however many bytes
    // the accented letter takes.
    EXPECT_EQ(size.value.asInt64(), static_cast<int64_t>(std::string("Liquidación").size()) + 1);
    EXPECT_EQ(call("REGCLOSEKEY", {key.value}).asInt64(), 0);
    EXPECT_EQ(win::registry::openKeyCount(), openBefore);
}

// A value past the 1,024-byte buffer is refused with the size it needs, never copied.
TEST_F(Registry, LongValuesAreRefusedWithTheirSize) {
    // The data cell starts with a text of its own, so finding it empty after the refused read
    // proves that the call cleared it.
    rt::Cell key(num(0)), type(num(0)), data(text("sin tocar")), size(num(0));
    ASSERT_EQ(call("REGCREATEKEY", {num(kCurrentUser), text(kOwnKey), Value::byRef(&key)}).asInt64(), 0);
    std::string longText(3000, 'x');
    EXPECT_EQ(call("REGSETVALUEEX", {key.value, text("Largo"), num(REG_BINARY), text(longText), num(3000)}).asInt64(), 0);
    // Claims 100 bytes for a text of two; the read below must give back just those two.
    EXPECT_EQ(call("REGSETVALUEEX", {key.value, text("Corto"), num(REG_BINARY), text("ab"), num(100)}).asInt64(), 0);
    EXPECT_EQ(call("REGQUERYVALUEEX", {key.value, text("Largo"), Value::byRef(&type), Value::byRef(&data),
                                       Value::byRef(&size)}).asInt64(), ERROR_MORE_DATA);
    EXPECT_EQ(size.value.asInt64(), 3000);
    EXPECT_EQ(data.value.str(), "");
    EXPECT_EQ(call("REGQUERYVALUEEX", {key.value, text("Corto"), Value::byRef(&type), Value::byRef(&data),
                                       Value::byRef(&size)}).asInt64(), 0);
    EXPECT_EQ(data.value.str(), "ab");   // never more than the text had
    call("REGCLOSEKEY", {key.value});
}

// A key whose access list lets everyone read (and delete) it, nothing more.
TEST_F(Registry, AKeyWeMayOnlyReadOpensForReadingAndRefusesWrites) {
    // Made directly through Windows with full access, because the value has to be written before
    // the access list shuts writing out.
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\NominaPruebas\\SoloLectura", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &made, nullptr), ERROR_SUCCESS);
    DWORD one = 1;
    RegSetValueExW(made, L"Uno", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The P protects the list from entries inherited from the parent key, which could grant
    // writing again. SD keeps the right to delete, which TearDown needs.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KRSD;;;WD)", SDDL_REVISION_1, &sd,
                                                                     nullptr));
    ASSERT_EQ(RegSetKeySecurity(made, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
    // The conversion allocates the descriptor and leaves freeing it to the caller; the key has its
    // own copy by now.
    LocalFree(sd);
    RegCloseKey(made);

    int openBefore = win::registry::openKeyCount();
    Value reg = newReg("New", kLockedKey);
    // Zero although the key refuses writing: opening must settle for read access instead of
    // failing.
    EXPECT_EQ(ask(reg, "nError").asInt64(), 0);
    EXPECT_EQ(ask(reg, "Get", {text("Uno"), num(0)}).asInt64(), 1);
    ask(reg, "Set", {text("Uno"), num(2)});
    // The refusal appears only at the write, and the next Get shows that the old value stands and
    // the object can still read.
    EXPECT_EQ(ask(reg, "nError").asInt64(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ask(reg, "Get", {text("Uno"), num(0)}).asInt64(), 1);
    ask(reg, "Close");
    EXPECT_EQ(win::registry::openKeyCount(), openBefore);
}

TEST_F(Registry, TaskManagerSwitchWritesTheUsersPolicy) {
    const wchar_t* policy = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
    // The variable starts at 99, so a value that is absent reads as neither 0 nor 1 and fails both
    // checks.
    auto stored = [&] {
        DWORD value = 99, size = sizeof value;
        RegGetValueW(HKEY_CURRENT_USER, policy, L"DisableTaskMgr", RRF_RT_REG_DWORD, nullptr, &value, &size);
        return value;
    };
    int openBefore = win::registry::openKeyCount();
    // The stored switch is the inverse of the argument: false turns the task manager off and
    // writes 1 to DisableTaskMgr, true writes 0.
    call("SETTASKMANAGER", {Value::logical(false)});
    EXPECT_EQ(stored(), 1u);
    call("SETTASKMANAGER", {Value::logical(true)});
    EXPECT_EQ(stored(), 0u);
    EXPECT_EQ(win::registry::openKeyCount(), openBefore);
    // Removes the value alone, since the policy key belongs to the user and may hold other
    // settings.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, policy, L"DisableTaskMgr");
}

}  // namespace
