/*
 * Keeps the entries and the slots recorded in the components in step: adding records a slot, and
 * compacting or reordering rewrites it, so a removal goes straight to its entry without a search.
 */
#include "platform/core/ComponentIndex.h"

#include "platform/core/Component.h"

namespace engine {

void ComponentIndex::add(Component& c) {
    entries_.push_back({&c, cast_(c)});
    c.indexSlots_.push_back({this, entries_.size() - 1});
    unsorted_ = true;
}

void ComponentIndex::remove(std::size_t slot) {
    entries_[slot] = {};
    ++holes_;
}

void ComponentIndex::placed(std::size_t slot) {
    for (auto& [index, at] : entries_[slot].component->indexSlots_)
        if (index == this) at = slot;
}

// Entries A, hole, C become A, C with C's slot rewritten from 2 to 1. The kept ones stay in their
// relative order, so closing holes alone calls for no new sort.
void ComponentIndex::compact() {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].component) continue;
        if (kept != i) {
            entries_[kept] = entries_[i];
            placed(kept);
        }
        ++kept;
    }
    entries_.resize(kept);
    holes_ = 0;
}

// order[i] is the old place of the entry that ends up at i. Slots are rewritten after the swap
// because placed() reads entries_, and it needs a list without holes.
void ComponentIndex::reorder(const std::vector<std::uint32_t>& order) {
    std::vector<Entry> sorted;
    sorted.reserve(order.size());
    for (std::uint32_t from : order)
        sorted.push_back(entries_[from]);
    entries_.swap(sorted);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        placed(i);
}

} // namespace engine
