/*
 * Turns the program's argument list into an Options value or a one-line mistake, and holds the
 * texts printed about the options. parseCommandLine looks arguments up in two tables, one of
 * setters that take a value and one of plain switches, then checks the options that depend on each
 * other. Nothing is kept between calls. closeNames stands apart from parsing: it ranks known names
 * by their edit distance to a mistyped one.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

namespace app {

namespace {

// Accepts the text only when the whole of it is one number of at least `minimum`: "12x", "", "
// 12", "+12" and a number too large for T are refused. `out` is written only on success.
template <class T>
bool parseNumber(const std::string& text, T& out, T minimum) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum) return false;
    out = value;
    return true;
}

} // namespace

// The defaults named here are plain text; the working ones are in Options and, for the 600
// headless frames, at the end of parseCommandLine, so a change has to be made in both places.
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
           "  --run-in-background   keep playing while the window is minimised or unfocused\n"
           "                        (by default the game pauses until it comes back)\n"
           "  --autoplay            with --headless: the built-in bot plays the game, prints a\n"
           "                        line per game event and a JSON report at the end\n"
           "  --until EVENT         with --autoplay: stop at quest1 (the first quest reported),\n"
           "                        cycle2 (the second cycle reached) or arena1 (an arena wave)\n"
           "  --max-minutes M       with --autoplay: stop after M game minutes (default 60)\n"
           "  --screenshot FILE     render the frames, write the last one to FILE (PNG), exit\n"
           "                        (needs a window: not with --headless)\n"
           "  --log-level LEVEL     debug, info, warning, error or off (default info)\n"
           "  --list-components     print every component scene files may use, with its fields\n"
           "  --check-content       load every scene, prefab, controller, sound and the item\n"
           "                        database, check the layout the game relies on, print every\n"
           "                        problem; exits 1 if there is any\n"
           "  --help                this text\n"
           "  --version             the program's version\n";
}

std::string versionText() {
    return "dungeon 0.1.0";
}

// Expects the arguments without the program's own name, since the first entry is already read as
// an option. Reading stops at the first mistake, and the result then holds only an error; a
// repeated option overwrites the earlier value.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    using Setter = std::function<bool(const std::string&)>;
    // The setters write into `o` by reference and return whether the value is acceptable. In the
    // `o.x = v, !v.empty()` form the comma assigns first and then yields the test. A refused value
    // may already be in `o`, but goes no further because the parse then returns no options.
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
        {"--until",
         [&](const std::string& v) {
             o.until = v;
             return v == "quest1" || v == "cycle2" || v == "arena1";
         }},
        {"--max-minutes",
         [&](const std::string& v) {
             // The minimum lets 0 through, so the second test refuses it, and NaN as well, which
             // from_chars accepts and no `<` comparison catches.
             return parseNumber(v, o.maxMinutes, 0.0) && o.maxMinutes > 0;
         }},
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
        {"--check-content", &o.checkContent},
        {"--autoplay", &o.autoplay},
        {"--run-in-background", &o.runInBackground},
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--data-dir=/a=b" gives the value "/a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // A switch written with a value, such as "--headless=1", matches neither here nor among
        // the setters and ends as an unknown option.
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
            // Takes the next argument whatever it looks like, so "--frames -5" is reported as a
            // bad value, not as an unknown option.
            value = args[++i];
        }
        if (!s->second(value))
            return {std::nullopt, "bad value \"" + value + "\" for option " + arg};
    }
    // These combinations are checked after the loop so that the order of the options does not
    // matter.
    if (o.headless && !o.screenshot.empty())
        return {std::nullopt, "--screenshot needs a window to draw in; it cannot be used with "
                              "--headless"};
    if (o.autoplay && !o.headless)
        return {std::nullopt, "--autoplay plays without a window; add --headless"};
    if (!o.autoplay && (!o.until.empty())) return {std::nullopt, "--until needs --autoplay"};
    // A negative count can only be the -1 default, as the setter refuses anything below 0. An
    // autoplay run keeps -1, so the 600-frame default does not cut it short.
    if (o.headless && o.frames < 0 && !o.autoplay) o.frames = 600;
    return {o, {}};
}

std::string mistakeText(const std::string& error) {
    return "dungeon: " + error + "\nRun \"dungeon --help\" to see every option.\n";
}

std::vector<std::string> closeNames(const std::string& name,
                                    const std::vector<std::string>& candidates) {
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Edit distance between the lower-case forms: a case slip costs nothing.
    auto distance = [](const std::string& a, const std::string& b) {
        // Only one row of the distance table is kept: until it is overwritten, row[j] holds the
        // value from the row above, and `diagonal` the one above and to the left. Comparing "ab"
        // with "b" takes the row from 0 1 to 1 1 to 2 1, a distance of 1.
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    const std::string wanted = lower(name);
    // A third of the name's letters may be off, at least one and at most three.
    const std::size_t limit = std::clamp<std::size_t>(wanted.size() / 3, 1, 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& c : candidates)
        if (std::size_t d = distance(wanted, lower(c)); d <= limit) near.emplace_back(d, c);
    // Stable, so equally close names keep the order they have in `candidates`.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [d, c] : near)
        out.push_back(std::move(c));
    return out;
}

} // namespace app
