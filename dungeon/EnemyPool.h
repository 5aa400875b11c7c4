#pragma once
// Marks the object that holds the dungeon's enemy places; it does nothing itself.

#include "platform/core/Component.h"

class EnemyPool : public engine::Component {};
