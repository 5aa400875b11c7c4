/*
 * Routes failed checks to one process-wide handler, held in an atomic so it can be swapped while
 * other threads assert. The default logs and aborts.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

#include <atomic>
#include <cstdlib>

namespace engine {

namespace {
void reportAndAbort(const char* condition, const std::string& message, const char* file, int line) {
    Log::error("assertion failed at ", file, ":", line, ": ", message, " (", condition, ")");
    std::abort();
}

std::atomic<AssertHandler> handler{&reportAndAbort};
} // namespace

AssertHandler setAssertHandler(AssertHandler next) {
    // Null is replaced here, so assertFailed() can call the handler unchecked.
    return handler.exchange(next ? next : &reportAndAbort);
}

namespace detail {
void assertFailed(const char* condition, const std::string& message, const char* file, int line) {
    handler.load()(condition, message, file, line);
}
} // namespace detail

} // namespace engine
