#pragma once
// Log lines with a level: "[info] scene: loaded GameScene in 12 ms". The sink can be replaced so
// tests can read what was logged.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3, off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();
    // Replaces where lines go (stderr by default); an empty sink restores stderr.
    static void setSink(Sink sink);
    static void write(LogLevel level, std::string_view line);
    static const char* levelName(LogLevel level);

    template <class... Args>
    static void debug(const Args&... args) {
        format(LogLevel::debug, args...);
    }
    template <class... Args>
    static void info(const Args&... args) {
        format(LogLevel::info, args...);
    }
    template <class... Args>
    static void warning(const Args&... args) {
        format(LogLevel::warning, args...);
    }
    template <class... Args>
    static void error(const Args&... args) {
        format(LogLevel::error, args...);
    }

private:
    template <class... Args>
    static void format(LogLevel level, const Args&... args) {
        if (level < minimumLevel()) return;
        std::ostringstream out;
        (out << ... << args);
        write(level, out.str());
    }
};

} // namespace engine
