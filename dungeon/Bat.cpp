/*
 * Moves the bat each frame while a timer started on enabling decides when the flight ends.
 */
#include "dungeon/Bat.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

void Bat::onEnable() {
    firstPosition = transform().position();
    startRoutine(TimerBat());
}

void Bat::update() {
    engine::Transform& t = transform();
    t.setPosition(t.position() + t.up() * (kSpeed * world().time().deltaTime));
}

engine::Routine Bat::TimerBat() {
    co_await engine::WaitSeconds{kFlightSeconds};
    // Restored before switching off, because the next onEnable() records the current position as
    // the start.
    transform().setPosition(firstPosition);
    gameObject().setActive(false);
}
