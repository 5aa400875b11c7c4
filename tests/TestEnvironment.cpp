// Linked into every test program: tests run headless, with no display and no sound device, even
// when started by hand or by an IDE rather than through scripts/test.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} headlessEnvironment;
} // namespace
