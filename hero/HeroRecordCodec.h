#pragma once
// The stored hero record written and read directly, without the general object graph. The
// record's shape is known, so the writer puts its bytes straight into one buffer, and the reader
// takes a stream of that shape apart in one pass into the hero. Both give exactly what the
// general graph writer and reader give (ObjectSerialization holds them side by side): the same
// bytes, the same hero, the same shared characteristics.
//
// The reader answers only for streams of the usual shape, checking every length, number and
// reference on the way; any other stream (another valid layout, or damage) is left to the
// general reader, which accepts every valid layout and says what is wrong with the rest.

#include "hero/PlayerClass.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace heroRecord {

// Replaces `out` with the record of `hero`. False when the hero holds something only the general
// writer can describe (a name that is not UTF-8); `out` is then of no use.
bool write(const PlayerClass& hero, std::vector<std::uint8_t>& out);

struct ReadResult {
    std::shared_ptr<PlayerClass> player; // null: not the usual shape, ask the general reader
    bool missingCharacterList = false;   // the record had no characterList
};
ReadResult read(std::span<const std::uint8_t> bytes);

} // namespace heroRecord
