/*
 * Filters log lines by a process-wide minimum level and hands each survivor to the installed sink,
 * or to stderr when the sink is empty. Level and sink are plain globals without a lock.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogLevel gMinimum = LogLevel::info;
Log::Sink gSink;
} // namespace

void Log::setMinimumLevel(LogLevel level) {
    gMinimum = level;
}
LogLevel Log::minimumLevel() {
    return gMinimum;
}
void Log::setSink(Sink sink) {
    gSink = std::move(sink);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::warning:
        return "warning";
    case LogLevel::error:
        return "error";
    case LogLevel::off:
        break;
    }
    return "off";
}

void Log::write(LogLevel level, std::string_view line) {
    // A line sent at level off would pass the first test, as off ranks highest, so it is dropped
    // separately.
    if (level < gMinimum || level == LogLevel::off) return;
    if (gSink) {
        gSink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()),
                 line.data());
}

} // namespace engine
