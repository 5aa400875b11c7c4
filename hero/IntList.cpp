/*
 * A growable list of integers that also keeps its spare slots, a change counter and a null mark.
 * The slots vector is the whole capacity and size_ says how many at its front are items, so every
 * reader must stop at size_. Growing changes neither the size nor the counter.
 */
#include "hero/IntList.h"

#include <algorithm>
#include <cassert>

IntList::IntList(std::initializer_list<std::int32_t> items) {
    for (std::int32_t v : items)
        push_back(v);
}

IntList IntList::null() {
    IntList list;
    list.null_ = true;
    return list;
}

IntList IntList::fromStorage(std::vector<std::int32_t> slots, std::int32_t size,
                             std::int32_t version) {
    // begin() and end() point straight into the slots, so the size must lie within them.
    assert(size >= 0 && static_cast<std::size_t>(size) <= slots.size());
    IntList list;
    list.slots_ = std::move(slots);
    list.size_ = size;
    list.version_ = version;
    return list;
}

std::int32_t IntList::operator[](std::size_t i) const {
    assert(i < size() && "list position out of range");
    return slots_[i];
}

bool IntList::contains(std::int32_t value) const {
    return std::find(begin(), end(), value) != end();
}

void IntList::materialize() {
    null_ = false;
}

// Capacity starts at 4 and doubles, as the runtime's list grows.
void IntList::grow(std::size_t needed) {
    if (slots_.size() >= needed) return;
    // Adding a fifth item to 4 slots gives 8; a loaded list with 5 full slots goes to 10.
    std::size_t capacity = slots_.empty() ? 4 : slots_.size() * 2;
    if (capacity < needed) capacity = needed;
    slots_.resize(capacity, 0);
}

void IntList::push_back(std::int32_t value) {
    materialize();
    grow(size() + 1);
    slots_[size()] = value;
    ++size_;
    ++version_;
}

void IntList::insert(std::size_t at, std::int32_t value) {
    assert(at <= size() && "list position out of range");
    materialize();
    grow(size() + 1);
    // Copies from the back, since the ranges overlap and a forward copy would overwrite items not
    // yet moved.
    std::copy_backward(slots_.begin() + at, slots_.begin() + size_, slots_.begin() + size_ + 1);
    slots_[at] = value;
    ++size_;
    ++version_;
}

void IntList::set(std::size_t i, std::int32_t value) {
    assert(i < size() && "list position out of range");
    slots_[i] = value;
    ++version_;
}

// The freed slot keeps its old number, as the runtime leaves it for lists of integers.
void IntList::removeAt(std::size_t i) {
    assert(i < size() && "list position out of range");
    std::copy(slots_.begin() + i + 1, slots_.begin() + size_, slots_.begin() + i);
    --size_;
    ++version_;
}

bool IntList::remove(std::int32_t value) {
    auto it = std::find(begin(), end(), value);
    if (it == end()) return false;
    removeAt(static_cast<std::size_t>(it - begin()));
    return true;
}

void IntList::clear() {
    materialize();
    // The slots and their old numbers stay, so the capacity is kept.
    size_ = 0;
    ++version_;
}

bool IntList::operator==(const IntList& other) const {
    return null_ == other.null_ && std::equal(begin(), end(), other.begin(), other.end());
}
