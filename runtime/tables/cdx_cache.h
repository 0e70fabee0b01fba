// Decoded pages of one index file by page number. Pages are dense from the start of the
// file, so a page's slot is its offset / 512: a lookup is an index, not a hash probe. Only
// the slots in use are visited when the cache starts over.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/tables/cdx_node.h"

namespace rt::tables {

class CdxPageCache {
public:
    struct Entry {
        std::shared_ptr<const CdxNode> node;
        CdxKeyFormat fmt;       // how to pack it again
        bool changed = false;   // newer than the page bytes on disk or waiting to be written
    };

    // The page's entry, or nullptr when the page is not cached.
    Entry* find(uint32_t page) {
        const size_t i = page / kCdxPage;
        return i < slots_.size() && slots_[i].node ? &slots_[i] : nullptr;
    }
    // The page's entry, made (empty) when missing; the caller sets its node.
    Entry& at(uint32_t page) {
        const size_t i = page / kCdxPage;
        if (i >= slots_.size()) slots_.resize(std::max(i + 1, slots_.size() * 2));
        if (!slots_[i].node) {
            used_.push_back(static_cast<uint32_t>(i));
            ++count_;
        }
        return slots_[i];
    }
    void erase(uint32_t page) {
        if (Entry* e = find(page)) {
            *e = Entry{};
            --count_;
        }
    }
    void clear() {
        for (uint32_t i : used_) slots_[i] = Entry{};
        used_.clear();
        count_ = 0;
    }
    size_t size() const { return count_; }

private:
    std::vector<Entry> slots_;
    std::vector<uint32_t> used_;   // slots filled since the last clear (may repeat)
    size_t count_ = 0;
};

}  // namespace rt::tables
