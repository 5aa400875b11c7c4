/*
 * Reads the command line, then runs one of five commands that move a hero between the game's
 * store, JSON and the Base64 record. show and check load the hero from settings.db, store writes
 * it there, and decode and encode only use the streams. The result is printed to out after all
 * steps before it have worked; messages about failures go to err. The return value tells success,
 * a hero that failed and a usage mistake apart.
 */
#include "tools/dungeon-save/SaveTool.h"

#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "platform/resources/JsonDocument.h"
#include "platform/storage/StoredSettings.h"
#include "tools/dungeon-save/HeroJson.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

namespace savetool {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsageText =
    "usage: dungeon-save COMMAND [--data-dir DIR]\n"
    "\n"
    "Reads and writes the saved hero of the game.\n"
    "\n"
    "commands:\n"
    "  show     print the saved hero as JSON\n"
    "  check    exit 0 when the saved hero loads, 1 otherwise\n"
    "  store    read a hero as JSON on stdin (the form show prints) and save it as the game's\n"
    "           hero; the hero saved before is kept under \"GameSave.previous\"\n"
    "  decode   read a Base64 hero record on stdin (line breaks allowed), print it as JSON\n"
    "  encode   read a hero as JSON on stdin, print the Base64 record\n"
    "\n"
    "options:\n"
    "  --data-dir DIR   the game's data folder (settings.db lives there); show, check and store\n"
    "  --help           this text\n"
    "\n"
    "exit codes: 0 done, 1 the hero does not decode or cannot be read or saved, 2 usage mistake\n";

// The two groups decide whether --data-dir is accepted. A new command needs an entry in one of
// them and a branch in run, where whatever is not caught earlier is treated as encode.
constexpr std::array<std::string_view, 3> kStoreCommands = {"show", "check", "store"};
constexpr std::array<std::string_view, 2> kStreamCommands = {"decode", "encode"};

bool isOneOf(const std::string& command, std::span<const std::string_view> commands) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// Stream buffer iterators take each character as it is, white space included, up to the end of the
// input.
std::string readAll(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Base64 as the standard tool writes it is wrapped at 76 columns; the record is the same
// without the line breaks.
std::string withoutSpace(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Only these four characters are dropped. Anything else that is not Base64 stays in and is
    // left for FromText to refuse.
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

// An unset dataDir means the option was not given, which run needs to know to refuse it for decode
// and encode.
struct Command {
    std::string name;
    std::optional<fs::path> dataDir;
};

fs::path dataDirOf(const Command& c) {
    return c.dataDir ? *c.dataDir : engine::StoredSettings::defaultDataDir();
}

// The game's stored settings in the data folder; only opened when they exist, so looking does
// not create an empty store.
std::unique_ptr<engine::StoredSettings> openExisting(const fs::path& dir, std::string& error) {
    const fs::path file = dir / "settings.db";
    std::error_code ec;
    // With the error_code this form does not throw: a folder that is missing or cannot be looked
    // into counts as having no store.
    if (!fs::is_regular_file(file, ec)) {
        error = "no saved hero in " + dir.string() + " yet: start the game once";
        return nullptr;
    }
    std::string why;
    auto store = engine::StoredSettings::open(file, &why);
    if (!store) error = "cannot read the game's saved data in " + dir.string() + ": " + why;
    return store;
}

// Returns null with error set in three distinct situations: no hero yet, a store that cannot be
// opened, and a record that does not load.
std::shared_ptr<PlayerClass> savedHero(const fs::path& dir, std::string& error) {
    auto store = openExisting(dir, error);
    if (!store) return nullptr;
    const std::string key(HeroInformation::kSaveKey);
    // A store may exist with other settings only. The wording is the same as for a missing file,
    // as the player's remedy is the same.
    if (!store->hasKey(key)) {
        error = "no saved hero in " + dir.string() + " yet: start the game once";
        return nullptr;
    }
    auto loaded = ObjectSerialization::FromText(store->getString(key));
    if (!loaded) {
        error = "the saved hero in " + dir.string() + " is damaged and does not load (" +
                loaded.error + ")";
        return nullptr;
    }
    return loaded.player;
}

// A hero given as JSON on standard input, or null with the message printed.
std::shared_ptr<PlayerClass> heroFromInput(std::istream& in, std::ostream& err) {
    // The first argument is the name that messages give the input, as in "standard input:5:11".
    auto doc = engine::parseJson("standard input", readAll(in));
    if (!doc) {
        err << "dungeon-save: the hero given is not JSON: " << doc.error() << "\n";
        return nullptr;
    }
    auto hero = heroFromJson(doc.value());
    if (!hero) {
        err << "dungeon-save: the hero given is not a hero the game can load: " << hero.error()
            << "\n";
        return nullptr;
    }
    return hero.value();
}

// The hero is read and turned into its record before the store is opened, so bad input neither
// creates nor changes a store.
int store(const Command& c, std::istream& in, std::ostream& out, std::ostream& err) {
    auto hero = heroFromInput(in, err);
    if (!hero) return kFailed;
    std::string why;
    auto text = ObjectSerialization::ToText(*hero, &why);
    if (!text) {
        err << "dungeon-save: the hero cannot be saved: " << why << "\n";
        return kFailed;
    }
    const fs::path dir = dataDirOf(c);
    // Unlike openExisting this does not ask for the file first, so a hero can be stored in a
    // folder that has no settings.db yet.
    auto settings = engine::StoredSettings::open(dir / "settings.db", &why);
    if (!settings) {
        err << "dungeon-save: cannot open the game's saved data in " << dir.string() << ": " << why
            << "\n";
        return kFailed;
    }
    const std::string key(HeroInformation::kSaveKey);
    const bool hadHero = settings->hasKey(key);
    // Has to be read before the write below replaces it.
    const std::string previous = hadHero ? settings->getString(key) : std::string();
    // The pairs are only views, so key, text and previous must stay alive and unchanged until
    // setStrings returns.
    std::vector<std::pair<std::string_view, std::string_view>> writes = {{key, *text}};
    // One earlier hero is kept: after storing A, B and C, the previous key holds B. A first save
    // leaves that key alone.
    if (hadHero) writes.emplace_back(kPreviousSaveKey, previous);
    // Both texts go in one call so that they are saved together or not at all; two separate writes
    // could lose the old hero between them.
    if (auto written = settings->setStrings(writes); !written) {
        err << "dungeon-save: the hero could not be saved in " << dir.string() << ": "
            << written.reason << "; nothing was changed\n";
        return kFailed;
    }
    out << "saved \"" << hero->name << "\", level " << hero->playerLevel << ", in " << dir.string();
    if (hadHero) out << "; the hero saved before is kept under \"" << kPreviousSaveKey << "\"";
    out << "\n";
    return kDone;
}

// Returns the exit code so that run can report a mistake and leave in one statement.
int usage(std::ostream& err, const std::string& message) {
    err << "dungeon-save: " << message << "\n(dungeon-save --help lists the commands)\n";
    return kUsage;
}

} // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    Command c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Acts as soon as it is met. "frobnicate --help" prints the help, since the command's name
        // is checked after the loop, but "show --force --help" already stops at --force.
        if (a == "--help" || a == "-h") {
            out << kUsageText;
            return kDone;
        }
        if (a == "--data-dir" || a.starts_with("--data-dir=")) {
            // A missing last argument and an empty value both end up as an empty string and get
            // the same message. The "=" form takes what follows the sign.
            std::string value = a == "--data-dir" ? (i + 1 < args.size() ? args[++i] : "")
                                                  : a.substr(std::string("--data-dir=").size());
            if (value.empty()) return usage(err, "--data-dir needs a folder");
            c.dataDir = value;
        } else if (c.name.empty() && !a.starts_with("-")) {
            // Only the first bare word becomes the command; a second one falls to the branch
            // below.
            c.name = a;
        } else {
            return usage(err, "unexpected argument \"" + a + "\"");
        }
    }
    if (c.name.empty()) return usage(err, "no command given");
    if (!isOneOf(c.name, kStoreCommands) && !isOneOf(c.name, kStreamCommands))
        return usage(err, "unknown command \"" + c.name + "\"");
    // Checked after the loop because the option may stand before the command.
    if (c.dataDir && isOneOf(c.name, kStreamCommands))
        return usage(err, "--data-dir is for show, check and store; " + c.name +
                              " reads standard input");

    if (c.name == "store") return store(c, in, out, err);
    if (c.name == "show" || c.name == "check") {
        std::string error;
        // show and check load the hero in the same way and differ only in what they print.
        auto hero = savedHero(dataDirOf(c), error);
        if (!hero) {
            err << "dungeon-save: " << error << "\n";
            return kFailed;
        }
        if (c.name == "show")
            out << heroToJson(*hero).dump(2) << "\n";
        else
            out << "ok: \"" << hero->name << "\", level " << hero->playerLevel << "\n";
        return kDone;
    }
    if (c.name == "decode") {
        // The line breaks go first, so wrapped input and the single line that encode prints give
        // the same record.
        auto loaded = ObjectSerialization::FromText(withoutSpace(readAll(in)));
        if (!loaded) {
            err << "dungeon-save: standard input is not a saved hero: " << loaded.error << "\n";
            return kFailed;
        }
        out << heroToJson(*loaded.player).dump(2) << "\n";
        return kDone;
    }
    // The name was checked above and the other four commands have returned, so this is encode.
    auto hero = heroFromInput(in, err);
    if (!hero) return kFailed;
    std::string why;
    auto text = ObjectSerialization::ToText(*hero, &why);
    if (!text) {
        err << "dungeon-save: the hero cannot be encoded: " << why << "\n";
        return kFailed;
    }
    out << *text << "\n";
    return kDone;
}

} // namespace savetool
