// Keys: INKEY and its wait, LASTKEY, NEXTKEY, KEYBOARD, SETKEY, the WAIT command and the
// function-key names FKLABEL and FKMAX.
//
// INKEY() only looks; INKEY(n) waits up to n seconds; INKEY(0) waits until a key arrives
// (natively, with no input source, it answers 0 at once). INKEY returns set keys like any
// other key: their actions run in the wait states (__WAIT here, the get reader and the window
// core through Keyboard::runSetKey), which hand them the waiting routine's name and line.
#include <string>

#include "runtime/lib/ioargs.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr int kFunctionKeys = 40;   // F1..F10 with Shift, Ctrl and Alt


Value fnInkey(Frame& f) {
    const Value& secs = f.arg(1);
    if (!ioargs::optNumber(f, 1) || !ioargs::optNumber(f, 2)) return ioargs::argumentError(f);
    bool wait = secs.isNumber() && secs.asDouble() >= 0;
    return Value::integer(keyboard().read(wait, wait ? secs.asDouble() : 0));
}

Value fnLastKey(Frame&) { return Value::integer(keyboard().lastKey()); }

Value fnNextKey(Frame&) { return Value::integer(keyboard().peek()); }

bool isKeyItem(const Value& v) { return v.isString() || v.isNumber(); }

void pushKeys(const Value& v) {
    if (v.isString()) keyboard().pushText(v.str());
    else if (v.isNumber()) keyboard().push(static_cast<int>(v.asInt64()));
}

// KEYBOARD / __KEYBOARD (text, key code or array of them): empties the queue, then types.
Value fnKeyboard(Frame& f) {
    const Value& keys = f.arg(1);
    bool valid = keys.isNil() || isKeyItem(keys);
    if (keys.isArray()) {
        valid = true;
        for (const Value& item : keys.arr()->items) valid = valid && isKeyItem(item.deref());
    }
    if (!valid) return ioargs::argumentError(f);
    keyboard().clear();
    if (keys.isArray()) {
        for (const Value& item : keys.arr()->items) pushKeys(item.deref());
    } else {
        pushKeys(keys);
    }
    return Value();
}

// SETKEY(nKey [, bAction [, bCondition]]): with an action (or an explicit nil) it replaces the
// key's action and returns the previous one; alone it returns the current action.
Value fnSetKey(Frame& f) {
    if (!f.arg(1).isNumber() || !ioargs::optBlock(f, 2) || !ioargs::optBlock(f, 3)) return ioargs::argumentError(f);
    int key = static_cast<int>(f.arg(1).asInt64());
    if (f.count() < 2) return keyboard().setKeyAction(key);
    return keyboard().setKey(key, f.arg(2), f.arg(3));
}

// WAIT [prompt]: shows the prompt on a new line, waits for a key (running set-key actions,
// which keep the wait going) and echoes it. Returns the key as a character, "" when none came.
Value fnWait(Frame& f) {
    ConsoleOutput& out = consoleOutput();
    out.newLine();
    out.out(f.has(1) ? valueText(f.arg(1)) : std::string("Press any key to continue..."));
    int key = 0;
    do {
        key = keyboard().read(true, 0);
    } while (key != 0 && keyboard().runSetKey(key, 1));
    if (key <= 0 || key > 255) return Value::string(std::string_view());
    std::string typed(1, static_cast<char>(key));
    out.out(typed);
    return Value::string(typed);
}

// FKLABEL(nKey) -> the name of function key n, "F1" to "F40"; "" for any other number.
Value fnFKLabel(Frame& f) {
    if (!f.arg(1).isNumber()) return ioargs::argumentError(f);
    int64_t n = f.arg(1).asInt64();
    if (n < 1 || n > kFunctionKeys) return Value::string(std::string_view());
    return Value::string("F" + std::to_string(n));
}

Value fnFKMax(Frame&) { return Value::integer(kFunctionKeys); }

}  // namespace

void registerKeyFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"INKEY", fnInkey}, {"LASTKEY", fnLastKey}, {"NEXTKEY", fnNextKey}, {"KEYBOARD", fnKeyboard},
        {"__KEYBOARD", fnKeyboard}, {"SETKEY", fnSetKey}, {"__WAIT", fnWait}, {"FKLABEL", fnFKLabel},
        {"FKMAX", fnFKMax},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
