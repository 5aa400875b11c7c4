#include "tools/dungeon-save/SaveTool.h"

#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "platform/storage/StoredSettings.h"
#include "tools/dungeon-save/HeroJson.h"

#include <filesystem>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>

namespace savetool {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: dungeon-save COMMAND [--data-dir DIR]\n"
    "\n"
    "Reads and writes the stored hero record of the game.\n"
    "\n"
    "commands:\n"
    "  show     print the stored hero as JSON\n"
    "  check    exit 0 when the stored hero decodes, 1 otherwise\n"
    "  decode   read a Base64 hero record on stdin, print it as JSON\n"
    "  encode   read a hero as JSON on stdin (the form decode prints), print the Base64 record\n"
    "\n"
    "options:\n"
    "  --data-dir DIR   the game's data folder (settings.db lives there); show and check only\n"
    "  --help           this text\n";

struct Failure {
    std::string message;
};

std::string readAll(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string trimmed(const std::string& s) {
    const char* space = " \t\r\n";
    auto first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The hero under "GameSave" in <dataDir>/settings.db; the store is only read.
std::shared_ptr<PlayerClass> storedHero(const std::optional<fs::path>& dataDir,
                                        std::string& error) {
    fs::path file = (dataDir ? *dataDir : engine::StoredSettings::defaultDataDir()) / "settings.db";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no stored settings at " + file.string();
        return nullptr;
    }
    std::string why;
    auto store = engine::StoredSettings::open(file, &why);
    if (!store) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    const std::string key(HeroInformation::kSaveKey);
    if (!store->hasKey(key)) {
        error = file.string() + ": no hero stored under \"" + key + "\"";
        return nullptr;
    }
    auto loaded = ObjectSerialization::FromText(store->getString(key));
    if (!loaded) {
        error = file.string() + ": \"" + key + "\": " + loaded.error;
        return nullptr;
    }
    return loaded.player;
}

} // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    std::string command;
    std::optional<fs::path> dataDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) {
            std::string value = a == "--data-dir" ? (i + 1 < args.size() ? args[++i] : "")
                                                  : a.substr(std::string("--data-dir=").size());
            if (value.empty()) {
                err << "dungeon-save: --data-dir needs a folder\n";
                return 1;
            }
            dataDir = value;
        } else if (command.empty() && a.rfind("-", 0) != 0) {
            command = a;
        } else {
            err << "dungeon-save: unexpected argument \"" << a << "\"\n" << kUsage;
            return 1;
        }
    }
    if (command.empty()) {
        err << "dungeon-save: no command given\n" << kUsage;
        return 1;
    }
    if (dataDir && command != "show" && command != "check") {
        err << "dungeon-save: --data-dir is for show and check; " << command
            << " reads standard input\n";
        return 1;
    }

    std::string error;
    if (command == "show" || command == "check") {
        auto hero = storedHero(dataDir, error);
        if (!hero) {
            err << "dungeon-save: " << error << "\n";
            return 1;
        }
        if (command == "show")
            out << heroToJson(*hero).dump(2) << "\n";
        else
            out << "ok: \"" << hero->name << "\", level " << hero->playerLevel << "\n";
        return 0;
    }
    if (command == "decode") {
        auto loaded = ObjectSerialization::FromText(trimmed(readAll(in)));
        if (!loaded) {
            err << "dungeon-save: standard input: " << loaded.error << "\n";
            return 1;
        }
        out << heroToJson(*loaded.player).dump(2) << "\n";
        return 0;
    }
    if (command == "encode") {
        nlohmann::ordered_json json;
        try {
            json = nlohmann::ordered_json::parse(readAll(in));
        } catch (const nlohmann::json::parse_error& e) {
            err << "dungeon-save: standard input is not JSON: " << e.what() << "\n";
            return 1;
        }
        auto hero = heroFromJson(json, error);
        if (!hero) {
            err << "dungeon-save: standard input: " << error << "\n";
            return 1;
        }
        auto text = ObjectSerialization::ToText(*hero, &error);
        if (!text) {
            err << "dungeon-save: the hero cannot be encoded: " << error << "\n";
            return 1;
        }
        out << *text << "\n";
        return 0;
    }
    err << "dungeon-save: unknown command \"" << command << "\"\n" << kUsage;
    return 1;
}

} // namespace savetool
