// The notification-area icon record laid out as the native record, and the fields read from
// the records that messages carry by address.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"

namespace shellrecords_test {

using rt::Value;

using rt::lib::call;
using rt::lib::num;
// Checks records shared with Windows in both directions: a tray record built by the runtime is
// copied into the native structure and compared field by field, and native message records are
// passed by address for the runtime to read. The address is a plain number, so the record must
// stay alive during the call.
template <class Record>
Value addressOf(const Record& r) {
    return Value::handle(reinterpret_cast<uintptr_t>(&r));
}

// An icon object as the tray functions see one: anything that answers hIcon.
Value iconObject(HICON h) {
    // Built once and shared by each icon object made here.
    static const rt::ClassDef* c = rt::ClassBuilder("TTrayTestIcon").data("hIcon").build();
    Value icon = rt::newObject(c);
    rt::send(icon, "_hIcon", {Value::handle(reinterpret_cast<uintptr_t>(h))});
    return icon;
}

TEST(TrayIcon, TheRecordIsTheNativeRecord) {
    // Only the fifth of the 21 positional arguments is given; the rest stay at their default.
    std::vector<Value> args(21);
    args[4] = Value::string("Bandeja");
    Value window = rt::send(rt::runtime().call("TWINDOW"), "New", std::span<const Value>(args));
    // Two different system icons, so the later change shows in the handle. They are shared and
    // need no destroying.
    HICON first = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    HICON second = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
    Value record = call("TASKADDICON", {window, iconObject(first), Value::string(rt::uiText<u8"Nómina">)});
    ASSERT_TRUE(record.isObject());
    EXPECT_EQ(rt::send(record, "SizeOf").asInt64(), static_cast<int64_t>(NOTIFYICONDATAA_V1_SIZE));
    const std::string bytes = rt::send(record, "cBuffer").str();
    // Guards the copy below. This first-version size is shorter than the full structure, so the
    // tail of native stays zero.
    ASSERT_EQ(bytes.size(), NOTIFYICONDATAA_V1_SIZE);
    NOTIFYICONDATAA native{};
    std::memcpy(&native, bytes.data(), bytes.size());
    EXPECT_EQ(native.cbSize, NOTIFYICONDATAA_V1_SIZE);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(native.hWnd), static_cast<uintptr_t>(win::getData(window, "hWnd").asHandle()));
    EXPECT_EQ(native.uID, 1u);
    EXPECT_EQ(native.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(native.uCallbackMessage, 2067u);
    EXPECT_EQ(native.hIcon, first);
    // Six bytes cover the tip only with one byte per letter; in UTF-8 the accented letter would
    // make it seven.
    EXPECT_EQ(std::string(native.szTip, 6), rt::uiText<u8"Nómina">);

    EXPECT_TRUE(call("TASKCHANGEICON", {record, iconObject(second)}).identical(record));
    std::memcpy(&native, rt::send(record, "cBuffer").str().data(), NOTIFYICONDATAA_V1_SIZE);
    // The same record now marks only the icon as valid, so the message and tip are left as they
    // were.
    EXPECT_EQ(native.uFlags, static_cast<UINT>(NIF_ICON));
    EXPECT_EQ(native.hIcon, second);
    // Taken away while the window it reports to still exists.
    call("TASKDELICON", {record});
    DestroyWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(win::getData(window, "hWnd").asHandle())));
}

TEST(MessageRecords, FieldsAreReadWhereTheNativeRecordsHoldThem) {
    // In 64-bit layout, two 8-byte members precede code; three 4-byte members and 4 bytes of
    // padding precede hItemHandle.
    static_assert(offsetof(NMHDR, code) == 16 && offsetof(HELPINFO, hItemHandle) == 16);
    // Wider than 32 bits, so a handle cut short on the way would be noticed.
    NMHDR header{reinterpret_cast<HWND>(uintptr_t{0x1234567890}), 7, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(call("GETNMHDRCODE", {addressOf(header)}).asInt64(), -2);   // NM_CLICK, signed
    EXPECT_EQ(call("GETNMHDRHWNDFROM", {addressOf(header)}).asInt64(), 0x1234567890);
    HELPINFO help{};
    help.cbSize = sizeof help;
    help.hItemHandle = reinterpret_cast<HANDLE>(uintptr_t{0xABCDEF0123});
    EXPECT_EQ(call("HELPCTRLHWND", {addressOf(help)}).asInt64(), 0xABCDEF0123);
    // A zero address is answered with 0 and not followed.
    EXPECT_EQ(call("HELPCTRLHWND", {num(0)}).asInt64(), 0);
    EXPECT_EQ(call("GETHELPTOPIC").str(), "");
}

}  // namespace shellrecords_test
