// The arguments of a class's New as the typed makers of the library's classes take them
// (font::make, brush::make, ...): a braced list, a vector, an array or a span.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/value.h"

namespace win {

// A view of the caller's values: it lives only as long as the call it is passed to.
class NewArgs {
public:
    NewArgs(std::initializer_list<rt::Value> list) : values_(list.begin(), list.size()) {}
    NewArgs(std::span<const rt::Value> values) : values_(values) {}
    NewArgs(const std::vector<rt::Value>& values) : values_(values) {}
    template <std::size_t N>
    NewArgs(const rt::Value (&values)[N]) : values_(values) {}

    std::span<const rt::Value> values() const { return values_; }

private:
    std::span<const rt::Value> values_;
};

}  // namespace win
