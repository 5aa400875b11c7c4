/*
 * Runs the opening as a routine: two calls of Pause around a timed wait, with the references read
 * afresh after it.
 */
#include "shell/StartGame.h"

#include "shell/GameController.h"

void StartGame::start() {
    if (GameController* c = gameController.get()) c->Pause();
    startRoutine(StartBeginGame());
}

engine::Routine StartGame::StartBeginGame() {
    if (engine::GameObject* p = pauseObject.get()) p->setActive(false);
    co_await engine::WaitSeconds{kOpeningSeconds};
    if (GameController* c = gameController.get()) c->Pause();
    if (engine::GameObject* p = pauseObject.get()) p->setActive(true);
}
