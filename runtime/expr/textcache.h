// The compiled texts of the process: a bounded cache from text to its block, so a formula
// evaluated for every employee compiles once, and the TYPE mode switch.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/value.h"

namespace rt::expr {

// Least recently used texts are dropped beyond the capacity.
class TextCache {
public:
    static constexpr size_t kCapacity = 4096;

    const Value* find(std::string_view text);   // and marks it most recently used
    const Value& put(std::string_view text, Value block);
    size_t size() const { return map_.size(); }
    void clear();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        Value block;
        std::list<const std::string*>::iterator lru;
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> map_;
    std::list<const std::string*> order_;   // most recent first
};

struct TextState {
    TextCache values;   // text -> {|| text}
    TextCache stores;   // text -> {|v| text := v}
    bool typeMode = false;   // TYPE() is evaluating: function calls are answered, not made
    int nesting = 0;         // texts being evaluated inside each other (a macro naming itself)
};

// Texts evaluated inside each other beyond this raise an error while the call stack still has
// room for the error handler.
constexpr int kMaxTextNesting = 256;

// The run-time's instance (Runtime::texts).
TextState& textState();

// Thrown in TYPE mode where a function would be called: "UI" or "U".
struct TypeAnswer {
    const char* answer;
};
[[noreturn]] void typeModeCall(std::string_view functionName);

// Assigns what the text names (a variable, field, alias->field, element or data): &x := v.
void storeText(std::string_view text, const Value& v);

}  // namespace rt::expr
