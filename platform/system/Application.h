#pragma once
// The application as a whole, as the game sees it: a request to quit, and going to the
// background and back (pause and resume), which the app loop passes on to the world.
//
// Quitting is a request: the app loop reads quitRequested() after the frame and stops, so the
// frame that asked (a menu button that saves the hero first) finishes normally.
//
// Closing comes from outside (the window's close button, Ctrl+C, SIGTERM) and is a request too:
// the app loop delivers it between frames with deliverCloseRequest(). The game answers it on
// closeRequested (saving what must be saved, then asking to quit); with nobody listening, or
// when nobody asks, the application quits all the same.

#include "platform/core/Event.h"

namespace engine {

class World;

class Application {
public:
    // A non-zero code says the game could not go on (broken content); the program exits with it.
    static void requestQuit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // Asks the application to close; safe to call from a signal handler.
    static void requestClose();
    static bool closePending();
    // Raises closeRequested for a pending close request, then quits unless a handler did.
    static void deliverCloseRequest();
    // Ctrl+C (SIGINT) and SIGTERM ask to close instead of killing the game on the spot; a
    // second one before the first is answered kills it as usual.
    static void installSignalHandlers();
    static Event<> closeRequested;

    // Tells every enabled component of `world` that the application went to the background
    // (true) or came back (false). Only a change is delivered: a window that reports losing focus
    // twice pauses the game once. The starting state is "running".
    static void setPaused(World& world, bool paused);
    static bool paused();

    // Back to a running application with no quit requested (tests, a restart of the game loop).
    static void reset();
};

} // namespace engine
