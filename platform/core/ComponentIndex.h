#pragma once
// The components of one type (and of the types derived from it) in a world, kept as they are
// added and removed, so that finding them costs what they are, not what the scene is. A world
// makes one the first time a type is looked for; the world keeps it in hierarchy order (roots in
// order, each object's components before its children's), the order a walk of the scene would
// give, by sorting again only after something was added or an object moved.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
public:
    // The component as the indexed type (null when it is not one), type-erased.
    using Cast = void* (*)(Component&);
    struct Entry {
        Component* component = nullptr; // null: the hole a removed component left
        void* typed = nullptr;
    };

    explicit ComponentIndex(Cast cast) : cast_(cast) {}

    // Whether components of the same dynamic type as `sample` belong here.
    bool accepts(Component& sample) const { return cast_(sample) != nullptr; }
    void add(Component& c);
    void remove(std::size_t slot);

    // Brings the entries in order: drops the holes, then, when something was added or an object
    // moved since the last time (`moves` is the world's count of them), sorts by the key each
    // entry's position in the scene gives. `key(component, out)` appends that key.
    template <class Key>
    void refresh(std::uint64_t moves, Key key) {
        compact();
        if (!unsorted_ && sortedAtMove_ == moves) return;
        sort(key);
        unsorted_ = false;
        sortedAtMove_ = moves;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void compact();
    template <class Key>
    void sort(Key key);
    void reorder(const std::vector<std::uint32_t>& order);
    void placed(std::size_t slot);

    Cast cast_;
    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    bool unsorted_ = false;
    std::uint64_t sortedAtMove_ = 0;
    // Scratch for sorting, kept to spare the allocations.
    std::vector<std::uint32_t> keys_, keyStart_, order_;
};

template <class Key>
void ComponentIndex::sort(Key key) {
    keys_.clear();
    keyStart_.clear();
    for (const Entry& e : entries_) {
        keyStart_.push_back(static_cast<std::uint32_t>(keys_.size()));
        key(*e.component, keys_);
    }
    keyStart_.push_back(static_cast<std::uint32_t>(keys_.size()));
    auto less = [&](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t* ka = keys_.data() + keyStart_[a];
        const std::uint32_t* ea = keys_.data() + keyStart_[a + 1];
        const std::uint32_t* kb = keys_.data() + keyStart_[b];
        const std::uint32_t* eb = keys_.data() + keyStart_[b + 1];
        for (; ka != ea && kb != eb; ++ka, ++kb)
            if (*ka != *kb) return *ka < *kb;
        return ka == ea && kb != eb;
    };
    // Most refreshes find the entries in order already (a spawn adds at the end of the scene).
    bool inOrder = true;
    for (std::size_t i = 1; i < entries_.size() && inOrder; ++i)
        inOrder = !less(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i - 1));
    if (inOrder) return;
    order_.resize(entries_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order_.begin(), order_.end(), less);
    reorder(order_);
}

} // namespace engine
