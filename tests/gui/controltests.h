// Helpers of the control tests: an in-memory dialog whose controls the classes record, a
// variable reached through a value block, and constructors called with arguments by position.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "tests/gui/harness.h"

namespace controltest {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
inline Value yes() { return Value::logical(true); }

// Calls cls():method(...) with `count` arguments, the given ones at their 1-based positions.
inline Value make(const char* cls, const char* method, int count, std::initializer_list<std::pair<int, Value>> given) {
    std::vector<Value> args(static_cast<size_t>(count));
    for (const auto& [at, v] : given) args[static_cast<size_t>(at - 1)] = v;
    return rt::send(rt::runtime().call(cls), method, std::span<const Value>(args));
}

// A dialog of w x h pixels built in memory; controls made with it as owner join its template.
inline Value newDialog(int w, int h, const char* title = "Controles") {
    return make("TDIALOG", "New", 20, {{5, text(title)}, {18, num(w)}, {19, num(h)}});
}

// Runs the dialog modally while the script's steps tick.
inline void runModal(const Value& dlg, guitest::GuiScript& script) {
    script.run([&] { rt::send(dlg, "Activate", {Value(), Value(), Value(), yes(), Value(), yes()}); });
}

// A variable seen through a value block: read with no argument, assigned with one.
struct Var {
    std::shared_ptr<Value> held = std::make_shared<Value>();
    explicit Var(Value v = Value()) { *held = std::move(v); }
    Value block() const {
        auto h = held;
        return rt::nativeBlock([h](rt::Frame& f) {
            if (f.count() >= 1) *h = f.arg(1);
            return *h;
        });
    }
    const Value& operator*() const { return *held; }
};

// A block that counts its runs and answers `answer`.
inline Value counting(int& runs, Value answer = Value()) {
    return rt::nativeBlock([&runs, answer](rt::Frame&) {
        ++runs;
        return answer;
    });
}

}  // namespace controltest
