// Whether LISTA_CON names a CON_<code> variable, as the evaluators ask it before computing a
// concept: the seven characters of the name anywhere in the text. The list grows to some
// sixty names per employee and is asked a hundred times, so the answer comes from the
// seven-character windows that start at each "CON_" of the text last seen (every such name
// starts so), found again only for the part the text grew by, or afresh when it changed.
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

    void follow(const std::string& list);   // seen_ and windows_ brought to `list`
    static uint64_t packed(std::string_view seven);

    std::string seen_;                 // the text the windows are of
    std::vector<uint64_t> windows_;    // each "CON_" of seen_ with its next three characters
};

inline uint64_t ListedNames::packed(std::string_view seven) {
    uint64_t v = 0;
    std::memcpy(&v, seven.data(), kNameLength);
    return v;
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
        windows_.clear();
        seen_ = list;
    }
    // Looked through by hand: the part is a few characters per name listed, and a library
    // search would cost a call per candidate (under Windows, into the system's library).
    const std::string_view text(seen_);
    for (size_t at = from; at + kNameLength <= text.size(); ++at)
        if (text[at] == kPrefix[0] && text[at + 1] == kPrefix[1] && text[at + 2] == kPrefix[2] && text[at + 3] == kPrefix[3])
            windows_.push_back(packed(text.substr(at, kNameLength)));
}

inline bool ListedNames::contains(const std::string& list, std::string_view name) {
    if (name.size() != kNameLength || name.substr(0, kPrefix.size()) != kPrefix) return list.find(name) != std::string::npos;
    follow(list);
    return std::find(windows_.begin(), windows_.end(), packed(name)) != windows_.end();
}

}  // namespace app::payroll
