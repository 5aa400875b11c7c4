#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

namespace app {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out, T minimum) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum) return false;
    out = value;
    return true;
}

} // namespace

std::string usage() {
    return "usage: dungeon [options]\n"
           "  --headless            run without a window or sound device, fixed frame time\n"
           "  --frames N            stop after N frames (headless default: 600)\n"
           "  --scene NAME          start in this scene instead of the loading scene\n"
           "  --seed S              seed of the game's random numbers (default 1)\n"
           "  --data-dir DIR        where the saved hero and settings live\n"
           "                        (default $XDG_DATA_HOME/dungeon or ~/.local/share/dungeon)\n"
           "  --content DIR         the game's content folder\n"
           "  --language NAME       play as if the system language were NAME (e.g. Russian)\n"
           "  --width W --height H  window size (default 1280x720)\n"
           "  --fullscreen          start in fullscreen (F11 toggles)\n"
           "  --no-vsync            do not wait for the display's refresh\n"
           "  --no-bloom            start with the bloom effect off\n"
           "  --screenshot FILE     render the frames, write the last one to FILE (PNG), exit\n"
           "  --log-level LEVEL     debug, info, warning, error or off (default info)\n"
           "  --list-components     print every component scene files may use, with its fields\n"
           "  --help                this text\n"
           "  --version             the program's version\n";
}

std::string versionText() {
    return "dungeon 0.1.0";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> withValue = {
        {"--frames", [&](const std::string& v) { return parseNumber(v, o.frames, 0); }},
        {"--seed",
         [&](const std::string& v) {
             return o.seedGiven = parseNumber<std::uint64_t>(v, o.seed, 0);
         }},
        {"--scene", [&](const std::string& v) { return o.scene = v, !v.empty(); }},
        {"--data-dir", [&](const std::string& v) { return o.dataDir = v, !v.empty(); }},
        {"--content", [&](const std::string& v) { return o.contentDir = v, !v.empty(); }},
        {"--language", [&](const std::string& v) { return o.language = v, !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { return o.screenshot = v, !v.empty(); }},
        {"--width", [&](const std::string& v) { return parseNumber(v, o.width, 1); }},
        {"--height", [&](const std::string& v) { return parseNumber(v, o.height, 1); }},
        {"--log-level",
         [&](const std::string& v) {
             o.logLevel = v;
             return v == "debug" || v == "info" || v == "warning" || v == "error" || v == "off";
         }},
    };
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless},
        {"--fullscreen", &o.fullscreen},
        {"--list-components", &o.listComponents},
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        if (auto f = flags.find(arg); f != flags.end() && !inlineValue) {
            *f->second = true;
            continue;
        }
        if (arg == "--no-vsync" && !inlineValue) {
            o.vsync = false;
            continue;
        }
        if (arg == "--no-bloom" && !inlineValue) {
            o.bloom = false;
            continue;
        }
        auto s = withValue.find(arg);
        if (s == withValue.end()) return {std::nullopt, "unknown option \"" + args[i] + "\""};
        if (!inlineValue) {
            if (i + 1 >= args.size()) return {std::nullopt, "option " + arg + " needs a value"};
            value = args[++i];
        }
        if (!s->second(value))
            return {std::nullopt, "bad value \"" + value + "\" for option " + arg};
    }
    if (o.headless && o.frames < 0) o.frames = 600;
    return {o, {}};
}

} // namespace app
