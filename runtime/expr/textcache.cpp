// The bounded cache of compiled texts.
#include "runtime/expr/textcache.h"

#include "runtime/runtime.h"

namespace rt::expr {

const Value* TextCache::find(std::string_view text) {
    auto it = map_.find(text);
    if (it == map_.end()) return nullptr;
    // Splicing moves the node without invalidating iterators, so the entry's `lru` stays right.
    order_.splice(order_.begin(), order_, it->second.lru);
    return &it->second.block;
}

const Value& TextCache::put(std::string_view text, Value block) {
    if (const Value* v = find(text)) return *v;
    while (map_.size() >= kCapacity && !order_.empty()) {
        // Points at the key inside the map entry, so the list lets go of it before erase destroys
        // the string.
        const std::string* oldest = order_.back();
        order_.pop_back();
        map_.erase(*oldest);
    }
    // The list needs the address of the stored key, hence `lru` is filled in afterwards.
    auto [it, inserted] = map_.emplace(std::string(text), Entry{std::move(block), {}});
    order_.push_front(&it->first);
    it->second.lru = order_.begin();
    return it->second.block;
}

void TextCache::clear() {
    order_.clear();
    map_.clear();
}

TextState& textState() { return runtime().texts; }

}  // namespace rt::expr
