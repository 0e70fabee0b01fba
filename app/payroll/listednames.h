// Whether LISTA_CON names a CON_<code> variable, as the evaluators ask it before computing a
// concept: the seven characters of the name anywhere in the text. The list grows to some
// sixty names per employee and is asked a hundred times, so the answer comes from the
// seven-character windows that start at each "CON_" of the text last seen (every such name
// starts so), found again only for what the text grew by, or afresh when it changed. The
// windows are kept in a small hash set: a question costs one probe or two, not a pass over
// every name listed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace app::payroll {

class ListedNames {
public:
    // Whether `list` contains `name`.
    bool contains(const std::string& list, std::string_view name);

private:
    static constexpr std::string_view kPrefix = "CON_";
    static constexpr size_t kNameLength = 7;   // "CON_" and a three-character code
    static constexpr size_t kFirstSlots = 128;   // a power of two; twice a list's usual names
    static constexpr int kFirstShift = 64 - 7;   // 2^7 slots: a window's slot is its hash's top 7 bits

    void follow(const std::string& list);   // seen_ and the windows brought to `list`
    static uint64_t packed(std::string_view seven);
    size_t slotOf(uint64_t window) const;   // where `window` is, or the empty slot it would take
    void add(uint64_t window);
    void clearWindows();

    std::string seen_;   // the text the windows are of
    // Each "CON_" of seen_ with its next three characters, packed (never 0: a window starts
    // with 'C'), in open addressing; 0 is an empty slot. At most half the slots are taken.
    std::vector<uint64_t> slots_ = std::vector<uint64_t>(kFirstSlots, 0);
    int shift_ = kFirstShift;   // 64 less the bits of a slot's number
    size_t taken_ = 0;
};

inline uint64_t ListedNames::packed(std::string_view seven) {
    uint64_t v = 0;
    std::memcpy(&v, seven.data(), kNameLength);
    return v;
}

inline size_t ListedNames::slotOf(uint64_t window) const {
    // The product's top bits depend on every character of the code (its low bits only on the
    // first): the slot is taken from them.
    const size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>((window * 0x9E3779B97F4A7C15ull) >> shift_);
    while (slots_[at] != 0 && slots_[at] != window) at = (at + 1) & mask;
    return at;
}

inline void ListedNames::add(uint64_t window) {
    const size_t at = slotOf(window);
    if (slots_[at] == window) return;
    slots_[at] = window;
    if (++taken_ * 2 <= slots_.size()) return;
    // Half full: every window goes again into twice the slots.
    std::vector<uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    --shift_;
    taken_ = 0;
    for (uint64_t w : old)
        if (w != 0) add(w);
}

inline void ListedNames::clearWindows() {
    if (taken_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), 0);
    taken_ = 0;
}

inline void ListedNames::follow(const std::string& list) {
    if (list.size() == seen_.size() && list == seen_) return;
    // A text that only grew keeps its windows: those that started in its last six
    // characters were cut short and are looked for again with the new part.
    size_t from = 0;
    if (list.size() > seen_.size() && list.compare(0, seen_.size(), seen_) == 0) {
        from = seen_.size() >= kNameLength - 1 ? seen_.size() - (kNameLength - 1) : 0;
        seen_.append(list, seen_.size(), std::string::npos);
    } else {
        clearWindows();
        seen_ = list;
    }
    // Looked through by hand: the new text is a few characters per name listed, and a library
    // search would cost a call per candidate (under Windows, into the system's library).
    const std::string_view text(seen_);
    for (size_t at = from; at + kNameLength <= text.size(); ++at)
        if (text[at] == kPrefix[0] && text[at + 1] == kPrefix[1] && text[at + 2] == kPrefix[2] && text[at + 3] == kPrefix[3])
            add(packed(text.substr(at, kNameLength)));
}

inline bool ListedNames::contains(const std::string& list, std::string_view name) {
    if (name.size() != kNameLength || name.substr(0, kPrefix.size()) != kPrefix) return list.find(name) != std::string::npos;
    follow(list);
    const uint64_t window = packed(name);
    return slots_[slotOf(window)] == window;
}

}  // namespace app::payroll
