#pragma once
// The hero's lists of item positions (`inventorySword`, `inventoryArtifacte`, `currentArtifactes`).
//
// The stored hero record keeps each list the way the runtime's growable list keeps itself: the
// whole backing array (its capacity, slots past the end included), the item count and a change
// counter. This list keeps the same three things, and grows and counts changes the same way, so a
// record that is loaded and saved again comes out byte for byte as it went in.
//
// A stored list may also be null. Reads treat a null list as empty; the first change turns it into
// an empty list first (a null list would otherwise take the game down on the first equip).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class IntList {
public:
    IntList() = default;
    IntList(std::initializer_list<std::int32_t> items);

    static IntList null();
    // A list as stored: `size` items at the front of `slots`, with the change counter `version`.
    static IntList fromStorage(std::vector<std::int32_t> slots, std::int32_t size,
                               std::int32_t version);

    bool isNull() const { return null_; }
    std::size_t size() const { return static_cast<std::size_t>(size_); }
    bool empty() const { return size_ == 0; }
    std::int32_t operator[](std::size_t i) const;
    const std::int32_t* begin() const { return slots_.data(); }
    const std::int32_t* end() const { return slots_.data() + size_; }
    std::span<const std::int32_t> items() const { return {begin(), end()}; }
    bool contains(std::int32_t value) const;

    void push_back(std::int32_t value);
    void insert(std::size_t at, std::int32_t value);
    void set(std::size_t i, std::int32_t value);
    // Removes the entry at `i`; the entries behind it move up one place.
    void removeAt(std::size_t i);
    // Removes the first entry equal to `value`; false when there is none.
    bool remove(std::int32_t value);
    void clear();

    // The backing array as stored, its length the list's capacity.
    const std::vector<std::int32_t>& slots() const { return slots_; }
    std::size_t capacity() const { return slots_.size(); }
    std::int32_t version() const { return version_; }

    // Equal items (null and empty count as different; capacity and version do not count).
    bool operator==(const IntList& other) const;

private:
    void materialize();
    void grow(std::size_t needed);

    std::vector<std::int32_t> slots_;
    std::int32_t size_ = 0;
    std::int32_t version_ = 0;
    bool null_ = false;
};
