#pragma once
// The application as a whole, as the game sees it: a request to quit, and going to the
// background and back (pause and resume), which the app loop passes on to the world.
//
// Quitting is a request: the app loop reads quitRequested() after the frame and stops, so the
// frame that asked (a menu button that saves the hero first) finishes normally.

namespace engine {

class World;

class Application {
public:
    // A non-zero code says the game could not go on (broken content); the program exits with it.
    static void requestQuit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // Tells every enabled component of `world` that the application went to the background
    // (true) or came back (false). Only a change is delivered: a window that reports losing focus
    // twice pauses the game once. The starting state is "running".
    static void setPaused(World& world, bool paused);
    static bool paused();

    // Back to a running application with no quit requested (tests, a restart of the game loop).
    static void reset();
};

} // namespace engine
