#pragma once
// Checks for programming errors: a broken precondition is a fault in the calling code, not bad
// content (content errors are logged with their file and place and the game goes on). A failed
// check reports the condition, the message and where it is, then stops the program, so the fault
// is found where it happens rather than frames later as corrupted state.
//
//   DUNGEON_ASSERT(it != roots_.end(), "object \"", name, "\" is not a root of this world");
//
// On in Debug and RelWithDebInfo builds, compiled out in Release (the condition is then not
// evaluated, so it must have no side effect). The code after a check still recovers as well as
// it can, because the handler can be replaced by one that returns (tests do).

#include <sstream>
#include <string>

#ifndef DUNGEON_ENABLE_ASSERT
#ifdef NDEBUG
#define DUNGEON_ENABLE_ASSERT 0
#else
#define DUNGEON_ENABLE_ASSERT 1
#endif
#endif

namespace engine {

// What a failed check does: by default, logs the report as an error and aborts.
using AssertHandler = void (*)(const char* condition, const std::string& message, const char* file,
                               int line);
// Installs a handler (a null one restores the default) and returns the previous one.
AssertHandler setAssertHandler(AssertHandler handler);

namespace detail {
void assertFailed(const char* condition, const std::string& message, const char* file, int line);

template <class... Args>
std::string assertMessage(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}
} // namespace detail

} // namespace engine

#if DUNGEON_ENABLE_ASSERT
#define DUNGEON_ASSERT(condition, ...)                                                             \
    ((condition) ? (void)0                                                                         \
                 : ::engine::detail::assertFailed(#condition,                                      \
                                                  ::engine::detail::assertMessage(__VA_ARGS__),    \
                                                  __FILE__, __LINE__))
#else
#define DUNGEON_ASSERT(condition, ...) ((void)sizeof(!(condition)))
#endif
