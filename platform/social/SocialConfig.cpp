/*
 * Turns the JSON description of the social service into a SocialConfig and answers lookups on it.
 * load() fetches the resource and hands it to fromJson(), which reads entries through readEntry()
 * and readTexts() and stops at the first problem. The inner readers describe only what is wrong;
 * their callers prefix where, so the final message carries source, member and index. The lookups
 * return pointers into the config they are called on, so those last only while that object stays
 * in place.
 */
#include "platform/social/SocialConfig.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <set>

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads a "titles"-style value: a non-empty array of strings, one per menu language.
bool readTexts(const Json& j, LocalizedText& out, std::string& error) {
    // An empty array is refused, so a text list that was read holds at least one entry for
    // LocalizedText::in() to fall back on.
    if (!j.is_array() || j.empty()) {
        error = "expected an array of texts, one per menu language";
        return false;
    }
    // Captions arrive here holding their built-in texts; without the clear, the configured ones
    // would be appended behind them.
    out.byLanguage.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) {
            // Built by appending: GCC 12 warns falsely on "literal" + temporary string here.
            error = std::string("[").append(std::to_string(i)).append("]: expected a text");
            return false;
        }
        out.byLanguage.push_back(j[i].get<std::string>());
    }
    return true;
}

// The returns use the comma operator: the message is assigned first, then false is the result.
bool readEntry(const Json& j, SocialEntry& out, std::string& error) {
    if (!j.is_object()) return error = "expected an object with \"id\" and \"titles\"", false;
    // Unknown members are refused, so a misspelt key is reported instead of being silently
    // ignored.
    for (auto& [key, value] : j.items())
        if (key != "id" && key != "titles")
            return error = "unknown member \"" + key + "\" (expected \"id\" and \"titles\")", false;
    auto id = j.find("id");
    if (id == j.end() || !id->is_string() || id->get<std::string>().empty())
        return error = "expected a non-empty \"id\" string", false;
    out.id = id->get<std::string>();
    auto titles = j.find("titles");
    if (titles == j.end()) return error = "expected \"titles\"", false;
    // A message about one text already starts with its index, so it joins directly as "titles[1]:
    // expected a text"; other messages get "titles: " in front.
    if (!readTexts(*titles, out.title, error))
        return error.insert(0, error.starts_with('[') ? "titles" : "titles: "), false;
    return true;
}

} // namespace

// With two texts, index -1 gives the first, 1 the second and 5 also the second. An empty list
// gives a static empty string, so the returned reference stays valid.
const std::string& LocalizedText::in(int languageIndex) const {
    static const std::string none;
    if (byLanguage.empty()) return none;
    if (languageIndex < 0) languageIndex = 0;
    const auto at = static_cast<std::size_t>(languageIndex);
    return at < byLanguage.size() ? byLanguage[at] : byLanguage.back();
}

std::vector<const SocialEntry*> SocialConfig::leaderboards() const {
    std::vector<const SocialEntry*> out;
    for (const SocialEntry* e : {&leaderboard, &bestScoreLeaderboard})
        if (!e->id.empty()) out.push_back(e);
    return out;
}

const SocialEntry* SocialConfig::findLeaderboard(std::string_view id) const {
    // An empty id never matches, so an unset identifier finds nothing.
    if (id.empty()) return nullptr;
    for (const SocialEntry* e : leaderboards())
        if (e->id == id) return e;
    return nullptr;
}

const SocialEntry* SocialConfig::findAchievement(std::string_view id) const {
    if (id.empty()) return nullptr;
    for (const SocialEntry& e : achievements)
        if (e.id == id) return &e;
    return nullptr;
}

std::string SocialConfig::achievementId(int number) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (number < 0 || static_cast<std::size_t>(number) >= achievements.size()) return {};
    return achievements[static_cast<std::size_t>(number)].id;
}

std::optional<SocialConfig> SocialConfig::fromJson(const Json& json, std::string_view source,
                                                   std::string& error) {
    // With an empty `where` the second separator is dropped, giving "source: what" rather than a
    // doubled colon. The nullopt it returns converts to the function's result.
    auto fail = [&](std::string_view where, const std::string& what) {
        error =
            std::string(source) + ": " + std::string(where) + (where.empty() ? "" : ": ") + what;
        return std::nullopt;
    };
    if (!json.is_object()) return fail("", "expected an object");
    for (auto& [key, value] : json.items())
        if (key != "leaderboard" && key != "bestScoreLeaderboard" && key != "achievements" &&
            key != "screens")
            return fail(key, "unknown member");

    SocialConfig config;
    std::string what;
    for (auto [key, entry] : {std::pair{"leaderboard", &config.leaderboard},
                              std::pair{"bestScoreLeaderboard", &config.bestScoreLeaderboard}}) {
        auto it = json.find(key);
        if (it == json.end()) return fail(key, "missing");
        if (!readEntry(*it, *entry, what)) return fail(key, what);
    }

    auto list = json.find("achievements");
    if (list == json.end()) return fail("achievements", "missing");
    if (!list->is_array()) return fail("achievements", "expected an array");
    for (std::size_t i = 0; i < list->size(); ++i) {
        SocialEntry entry;
        if (!readEntry((*list)[i], entry, what))
            return fail("achievements[" + std::to_string(i) + "]", what);
        config.achievements.push_back(std::move(entry));
    }

    // Captions that are not named here keep the defaults of SocialScreenTexts.
    if (auto screens = json.find("screens"); screens != json.end()) {
        if (!screens->is_object()) return fail("screens", "expected an object");
        SocialScreenTexts& t = config.screens;
        const std::pair<const char*, LocalizedText*> captions[] = {
            {"leaderboards", &t.leaderboards},
            {"achievements", &t.achievements},
            {"close", &t.close},
            {"noScores", &t.noScores},
            {"unlocked", &t.unlocked},
            {"nextBoard", &t.nextBoard}};
        for (auto& [key, value] : screens->items()) {
            LocalizedText* target = nullptr;
            for (auto& [name, text] : captions)
                if (key == name) target = text;
            if (!target) return fail("screens." + key, "unknown caption");
            if (!readTexts(value, *target, what)) return fail("screens." + key, what);
        }
    }

    // Reports name their leaderboard or achievement by identifier alone, so one identifier may
    // stand for one thing only.
    std::set<std::string> seen;
    for (const SocialEntry* e : config.leaderboards())
        if (!seen.insert(e->id).second) return fail("", "identifier \"" + e->id + "\" used twice");
    for (const SocialEntry& e : config.achievements)
        if (!seen.insert(e.id).second) return fail("", "identifier \"" + e.id + "\" used twice");
    return config;
}

std::optional<SocialConfig> SocialConfig::load(std::string_view resourcePath) {
    std::optional<Json> json = Resources::loadJson(resourcePath);
    if (!json) {
        Log::error("social: no service settings at \"", resourcePath, "\" under ",
                   Resources::root().string());
        return std::nullopt;
    }
    std::string error;
    // The extension is added only for messages, so they name the file; the resource itself is
    // looked up without it.
    std::optional<SocialConfig> config =
        fromJson(*json, std::string(resourcePath) + ".json", error);
    if (!config) Log::error("social: ", error);
    return config;
}

} // namespace engine
