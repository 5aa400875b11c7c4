#pragma once
// Reads what the engine logs while a test runs: a LogCapture takes the log's sink for as long as it
// lives and keeps every line at or above its level, so a test can check that a fault was reported
// and what the report names.

#include "platform/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    // Keeps lines of `minimum` and above; a level below the log's own threshold lowers that
    // threshold while the capture lives, so debug lines can be read too.
    explicit LogCapture(engine::LogLevel minimum = engine::LogLevel::warning)
        : savedMinimum_(engine::Log::minimumLevel()) {
        if (minimum < savedMinimum_) engine::Log::setMinimumLevel(minimum);
        engine::Log::setSink([this, minimum](engine::LogLevel level, std::string_view line) {
            if (level >= minimum) lines.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() {
        engine::Log::setSink({});
        engine::Log::setMinimumLevel(savedMinimum_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The first kept line that contains `text`, or null.
    const LogLine* find(std::string_view text) const {
        for (const auto& l : lines)
            if (l.text.find(text) != std::string::npos) return &l;
        return nullptr;
    }
    bool contains(std::string_view text) const { return find(text) != nullptr; }

    std::vector<LogLine> lines;

private:
    engine::LogLevel savedMinimum_;
};

} // namespace testsupport
