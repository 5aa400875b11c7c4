#pragma once
// The stored hero as JSON, for reading and editing a save by hand.
//
// One object with every stored field by its own name, in declaration order (the tables of
// hero/HeroFields.h): numbers, booleans and strings as they are; `settings` as an object of its
// five fields; the three lists as arrays of numbers (null for a null list); each characteristic
// as {"value", "maxValue", "k", "plus", "percent", "bonus", "isUp"}; `characterList` as an array
// of the twelve; the enumerations as their numbers.
//
// Reading is strict: a missing or unknown field, or a value of the wrong type or out of the
// 32-bit range, is an error naming the line, column and field. `characterList` is rebuilt from
// the named fields (the list and the fields are the same objects in the game), so an array that
// disagrees with them is an error rather than a silent choice between the two.

#include "hero/PlayerClass.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/LoadResult.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace savetool {

nlohmann::ordered_json heroToJson(const PlayerClass& hero);
// The hero, or what is wrong and where ("standard input:4:11: gold: expected a whole number").
engine::LoadResult<std::shared_ptr<PlayerClass>> heroFromJson(const engine::JsonDocument& json);

} // namespace savetool
