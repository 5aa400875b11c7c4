/*
 * Loads the game's content piece by piece and gathers everything that goes wrong into one report.
 * ContentCheck::run first points the resource system at the content folder, then reads the single
 * files, and last starts each scene of the build list in a real headless GameApp and runs the
 * layout rules on its world. Problems reach the report in two ways: from the error a loader
 * returns, and from log lines that a LoggedProblems object catches while the piece is loaded.
 * checkContent prints the report and turns it into the exit code.
 */
#include "app/ContentCheck.h"

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "combat/EffectBankContentRules.h"
#include "dialogue/DialogueContentRules.h"
#include "dungeon/DungeonContentRules.h"
#include "items/ItemContentRules.h"
#include "items/ItemDataManager.h"
#include "items/UpgradeContentRules.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "services/ServicesContentRules.h"
#include "shell/ShellContentRules.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace app {

namespace {

namespace fs = std::filesystem;

// Every warning and error logged while it lives, for the report; nothing reaches stderr, so the
// report is the one place problems are told.
class LoggedProblems {
public:
    // The sink holds `this`, which is why the class cannot be copied and why the destructor must
    // take the sink away. The destructor sets an empty sink, not the previous one, so the checks
    // below keep just one of these alive at a time.
    LoggedProblems() {
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::warning) lines_.emplace_back(line);
        });
    }
    ~LoggedProblems() { engine::Log::setSink({}); }
    LoggedProblems(const LoggedProblems&) = delete;
    LoggedProblems& operator=(const LoggedProblems&) = delete;

    // Hands what was logged since the last call to the report, each line a problem at `where`.
    void moveTo(engine::ContentReport& report, const std::string& where) {
        for (std::string& line : lines_)
            report.add(where, std::move(line));
        // The strings were moved out above; clearing also lets one object serve several places in
        // turn, as checkBuildListScenes does for a scene and then each of its rules.
        lines_.clear();
    }

    bool empty() const { return lines_.empty(); }

private:
    std::vector<std::string> lines_;
};

// The files under content/<folder> with the extension, as resource paths without it
// ("Prefabs/Models/Hero"), sorted so the report reads the same every run.
std::vector<std::string> resourcesUnder(const fs::path& content, const std::string& folder,
                                        const std::string& extension) {
    // A missing folder gives an empty list, not a problem.
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = content / folder;
    if (!fs::is_directory(base, ec)) return out;
    // The walk uses increment(ec) because the plain ++ of the iterator throws when a folder cannot
    // be read.
    for (fs::recursive_directory_iterator it(base, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
        fs::path relative = fs::relative(it->path(), content, ec);
        relative.replace_extension();
        out.push_back(relative.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "Prefabs/Models/Hero" becomes "Models/Hero", the form the prefab and scene loaders are given.
// Without a slash, find returns npos, npos + 1 wraps to 0, and the text comes back whole.
std::string withoutFolder(const std::string& resource) {
    return resource.substr(resource.find('/') + 1);
}

// A data folder of its own for each scene started, so no stored hero of the player's is read or
// written and each scene starts as on a first launch.
class ScratchData {
public:
    // The process id keeps two checks running at once apart, and the counter keeps the scenes of
    // one check apart. The folder is emptied first because an earlier process with the same id may
    // have left one behind.
    ScratchData() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("dungeon-check-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
    }
    ~ScratchData() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// How many frames a scene runs before its rules are checked: enough for every component's first
// frame and the routines that start on it.
constexpr int kFramesPerScene = 5;

} // namespace

// A content folder given in the options wins over the built-in one.
ContentCheck::ContentCheck(const Options& options, std::string builtInContentDir,
                           std::vector<engine::SceneRule> rules)
    : contentDir_(options.contentDir.empty() ? std::move(builtInContentDir) : options.contentDir),
      rules_(std::move(rules)) {}

// A missing content folder ends the check with that single problem instead of one for each thing
// not found in it. The root is set before the checks because they load by paths relative to it.
engine::ContentReport ContentCheck::run() {
    engine::ContentReport report;
    std::error_code ec;
    if (!fs::is_directory(contentDir_, ec)) {
        report.add(contentDir_, "the content folder does not exist");
        return report;
    }
    engine::Resources::setRoot(contentDir_);
    GameApp::registerOnce();
    checkItemDatabase(report);
    checkControllers(report);
    checkSounds(report);
    checkPrefabs(report);
    checkSceneFiles(report);
    checkBuildListScenes(report);
    return report;
}

// A failed read reports both the returned error and whatever was logged on the way, under the same
// resource path.
void ContentCheck::checkItemDatabase(engine::ContentReport& report) {
    LoggedProblems logged;
    std::string error;
    if (!ItemDataManager::Read(ItemDataManager::kResourcePath, error))
        report.add(std::string(ItemDataManager::kResourcePath), error);
    logged.moveTo(report, std::string(ItemDataManager::kResourcePath));
}

// Each file gets its own LoggedProblems, so a logged line is reported under the file that caused
// it. The resource path has no extension, so ".json" is put back for the name handed to the
// parser.
void ContentCheck::checkControllers(engine::ContentReport& report) {
    for (const std::string& resource : resourcesUnder(contentDir_, "Animations", ".json")) {
        LoggedProblems logged;
        std::optional<std::string> text = engine::Resources::loadText(resource);
        if (!text) {
            report.add(resource, "cannot be read");
            continue;
        }
        auto controller = engine::AnimatorController::fromText(resource + ".json", *text);
        if (!controller) report.add(resource, controller.error());
        logged.moveTo(report, resource);
    }
}

void ContentCheck::checkSounds(engine::ContentReport& report) {
    for (const std::string& resource : resourcesUnder(contentDir_, "Sounds", ".wav")) {
        LoggedProblems logged;
        // The load has to stand before logged.empty() in the condition below, since the second
        // test asks what the load has just logged.
        std::string error;
        // The loader logs what is wrong; its own message is told only when it logged nothing.
        if (!engine::AudioClip::load(resource, &error) && logged.empty())
            report.add(resource, error.empty() ? "cannot be decoded" : error);
        logged.moveTo(report, resource);
    }
}

// All prefabs are loaded into one world, through one library. The world is declared first because
// the library is built on it and must be destroyed before it.
void ContentCheck::checkPrefabs(engine::ContentReport& report) {
    engine::World world;
    engine::PrefabLibrary prefabs(world);
    for (const std::string& resource : resourcesUnder(contentDir_, "Prefabs", ".json")) {
        LoggedProblems logged;
        auto prefab = prefabs.load(withoutFolder(resource));
        if (!prefab) report.add(resource, prefab.error());
        logged.moveTo(report, resource);
    }
}

void ContentCheck::checkSceneFiles(engine::ContentReport& report) {
    for (const std::string& resource : resourcesUnder(contentDir_, "Scenes", ".json")) {
        const std::string name = withoutFolder(resource);
        // This file lists scenes and is not one itself; checkBuildListScenes reads it.
        if (name == "BuildList") continue;
        LoggedProblems logged;
        auto source = engine::SceneLoader::open(name);
        if (!source) report.add(resource, source.error());
        logged.moveTo(report, resource);
    }
}

void ContentCheck::checkBuildListScenes(engine::ContentReport& report) {
    std::vector<std::string> scenes;
    {
        // The inner block ends this collector before the loop makes one for each scene.
        LoggedProblems logged;
        auto list = engine::BuildList::load();
        if (!list) {
            report.add("Scenes/BuildList", list.error());
            return;
        }
        scenes = list.value().scenes();
        logged.moveTo(report, "Scenes/BuildList");
    }
    for (const std::string& scene : scenes) {
        // Declared before the game so that the folder outlives it: locals are destroyed in reverse
        // order, so the game is gone before its data folder is deleted.
        ScratchData data;
        Options options;
        options.headless = true;
        // These options do not pass through parseCommandLine, so its headless default of 600
        // frames does not apply and the count must be set here.
        options.frames = kFramesPerScene;
        options.scene = scene;
        options.dataDir = data.path().string();
        options.contentDir = contentDir_;
        options.logLevel = "warning";
        // Made before the game, so what its constructor logs is caught too.
        LoggedProblems logged;
        GameApp game(options, contentDir_);
        const int code = game.run();
        const std::string where = "scene " + scene;
        if (code != 0) report.add(where, "does not start (exit code " + std::to_string(code) + ")");
        // Moved before the exit code is acted on, so a scene that fails to start still reports the
        // log lines that may say why. Its world is then not checked.
        logged.moveTo(report, where);
        if (code != 0) continue;
        checkImages(game.world(), where, report);
        for (const engine::SceneRule& rule : rules_) {
            if (rule.scene != scene) continue;
            rule.check(game.world(), report);
            // Collected after each rule, so a line logged during a rule is reported under the
            // scene and that rule's name.
            logged.moveTo(report, where + ", " + rule.name);
        }
    }
}

// Reports each image whose sprite is found neither as .png nor as .jpg. An empty sprite is no
// problem: an image may be a plain coloured rectangle, like the backdrop of DiagnosticsOverlay.
void ContentCheck::checkImages(engine::World& world, const std::string& where,
                               engine::ContentReport& report) {
    // Headless runs draw nothing, so a picture missing from the content would only show in a
    // window, as a blank rectangle.
    static constexpr std::array<std::string_view, 2> kImageExtensions = {".png", ".jpg"};
    for (const auto& root : world.roots())
        for (engine::Image* image : root->getComponentsInChildren<engine::Image>(true))
            if (!image->sprite.empty() &&
                !engine::Resources::locate(image->sprite, kImageExtensions))
                report.add(where + ", " + engine::pathOf(image->gameObject()),
                           "shows the sprite \"" + image->sprite +
                               "\", which is not in the content");
}

// A rule set takes part in the check only if it is added here, and the rules of one scene run in
// this order.
std::vector<engine::SceneRule> gameContentRules() {
    std::vector<engine::SceneRule> rules;
    addShellContentRules(rules);
    addDungeonContentRules(rules);
    addDialogueContentRules(rules);
    addServicesContentRules(rules);
    addUpgradeContentRules(rules);
    addItemContentRules(rules);
    addEffectBankContentRules(rules);
    return rules;
}

// Returns 0 for a report without problems and 1 otherwise, however many there are; the count goes
// only into the last line printed.
int checkContent(const Options& options, const std::string& builtInContentDir, std::ostream& out) {
    ContentCheck check(options, builtInContentDir, gameContentRules());
    const engine::ContentReport report = check.run();
    for (const engine::ContentProblem& p : report.problems())
        out << p.where << ": " << p.what << '\n';
    if (report.clean()) {
        out << "content check passed\n";
        return 0;
    }
    out << report.problems().size() << (report.problems().size() == 1 ? " problem" : " problems")
        << " in the content\n";
    return 1;
}

} // namespace app
