// Calls that must not stop the caller: a block run with its errors caught, a function called
// by name only when the program defines it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "runtime/error.h"
#include "runtime/runtime.h"

namespace data {

// Runs fn with errors leaving to here; nullopt when one was raised.
template <class Fn>
std::optional<rt::Value> attempt(Fn&& fn) {
    rt::ErrorBlockScope errors(rt::breakBlock());
    try {
        return fn();
    } catch (const rt::BreakSignal&) {
        return std::nullopt;
    }
}

// Runs a body that answers nothing with errors leaving to here; false when one was raised.
template <class Fn>
bool succeeds(Fn&& body) {
    return attempt([&] {
               body();
               return rt::Value();
           }).has_value();
}

// The function's result, nil when the program does not define it (message boxes, save strings).
rt::Value callIfDefined(std::string_view name, std::initializer_list<rt::Value> args);

// A bare object of a class of the window library above this leaf (TXBrowse, TClipboard, ...),
// found in the class table; nil where the data layer runs without the library.
rt::Value bareObjectIfRegistered(std::string_view className);

}  // namespace data
