// The notification-area icon: TASKADDICON builds the icon record as a TStruct and adds it,
// TASKCHANGEICON swaps its icon, TASKDELICON removes it; the shell is reached through the
// declared function SHELL_NOTIFYICON (dllfuncs.cpp).
//
// The record's members, in order, lay out as the native 64-bit record (104 bytes): the
// window and icon handles are pointer-sized and start at multiples of 8.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/prelude.h"
#include "source/base/winmsg.h"
#include "source/core/core.h"
#include "source/base/twindowdata.h"
#include "source/core/tstruct.h"
#include "source/winapi/shell.h"

namespace win {

namespace {

constexpr int64_t kAdd = 0, kModify = 1, kDelete = 2;   // NIM_ADD, NIM_MODIFY, NIM_DELETE
constexpr int64_t kAllFlags = 7;                        // message, icon and tip
constexpr int64_t kIconFlag = 2;
constexpr int64_t kIconId = 1;
constexpr int64_t kTipBytes = 64;
constexpr int kDword = 12, kHandle = 13, kText = 8;     // TStruct member codes

// Member positions in the record (1-based, in the order they are added).
enum Slot : int64_t { kSizeSlot = 1, kWindowSlot, kIdSlot, kFlagsSlot, kCallMsgSlot, kIconSlot, kTipSlot };

const rt::Selector kAddMember("AddMember"), kSetMember("SetMember"), kSizeOf("SizeOf"), kBuffer("cBuffer");
const rt::Selector kIconHandle("hIcon");

Value iconHandle(const Value& icon) { return icon.isObject() ? kIconHandle(icon) : num(0); }

Value notify(int64_t message, const Value& record) {
    const Value bytes = kBuffer(record);
    return Value::logical(shell::notifyIcon(static_cast<DWORD>(message), bytes.isString() ? &bytes.str() : nullptr));
}

// TASKADDICON(oWnd, oIcon, cToolTip) -> the record
Value fnTaskAddIcon(Frame& f) {
    Value record = tstruct::make({});
    const struct {
        const char* name;
        int code;
        int64_t size;
    } members[] = {{"nSize", kDword, 0},    {"hWnd", kHandle, 0},   {"nId", kDword, 0},          {"nFlags", kDword, 0},
                   {"nCallMsg", kDword, 0}, {"hIcon", kHandle, 0}, {"cToolTip", kText, kTipBytes}};
    for (const auto& m : members)
        kAddMember(record, {Value::string(m.name), num(m.code), m.size ? num(m.size) : Value()});
    const Value window = f.arg(1).isObject() ? getData(f.arg(1), WindowData::hWnd) : num(0);
    kSetMember(record, {num(kSizeSlot), kSizeOf(record)});
    kSetMember(record, {num(kWindowSlot), window});
    kSetMember(record, {num(kIdSlot), num(kIconId)});
    kSetMember(record, {num(kFlagsSlot), num(kAllFlags)});
    kSetMember(record, {num(kCallMsgSlot), num(kMsgTaskBar)});
    kSetMember(record, {num(kIconSlot), iconHandle(f.arg(2))});
    kSetMember(record, {num(kTipSlot), f.arg(3).isString() ? f.arg(3) : Value::string("")});
    notify(kAdd, record);
    return record;
}

// TASKCHANGEICON(oRecord, oIcon) -> the record
Value fnTaskChangeIcon(Frame& f) {
    const Value& record = f.arg(1);
    if (!record.isObject()) return Value();
    kSetMember(record, {num(kFlagsSlot), num(kIconFlag)});
    kSetMember(record, {num(kIconSlot), iconHandle(f.arg(2))});
    notify(kModify, record);
    return record;
}

// TASKDELICON(oRecord)
Value fnTaskDelIcon(Frame& f) {
    if (!f.arg(1).isObject()) return Value();
    return notify(kDelete, f.arg(1));
}

}  // namespace

void registerTrayIconFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TASKADDICON", fnTaskAddIcon}, {"TASKCHANGEICON", fnTaskChangeIcon}, {"TASKDELICON", fnTaskDelIcon},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
