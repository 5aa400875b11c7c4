/*
 * Loads a dialogue file into one shared map and sends its lines, looked up by number, to whoever
 * subscribed. CreateDialogue reads the text, Parse cuts it into lines and collects faults, and
 * CreateDialogue then logs those. NpcReply and PlayerReply read the shared map, so CreateDialogue
 * has to run first; until then each line they raise is empty.
 */
#include "dialogue/DialogueManager.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

DialogueManager::Lines DialogueManager::dialogue;
DialogueManager::ReplyEvent DialogueManager::NpcReplyEvent;
DialogueManager::ReplyEvent DialogueManager::PlayerReplyEvent;
std::int32_t DialogueManager::playerReplyCount = 0;

namespace {
const engine::StaticReset dialogueStatics{"DialogueManager", engine::StaticScope::program,
                                          &DialogueManager::ResetStatics};

// Unlike std::isspace this ignores the locale and accepts negative char values, such as UTF-8
// bytes. Parse spells out the same six characters in its search, so keep the two in step.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The number before an entry's '<': the whole of it must be one decimal integer.
bool readNumber(std::string_view s, std::int32_t& out) {
    // std::from_chars does not accept a leading plus, so it is taken off here. The test below then
    // refuses "+-5", which would otherwise be read as -5.
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    if (s.empty() || (plus && s.front() == '-')) return false;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end position must be checked too: "12a" converts to 12 without an error but stops before
    // the "a".
    return error == std::errc() && end == s.data() + s.size();
}
} // namespace

DialogueManager::Lines DialogueManager::Parse(std::string_view text, std::vector<Fault>& faults) {
    Lines lines;
    std::size_t pieceStart = 0;
    int pieceLine = 1; // the file's line at pieceStart
    // Equality lets the empty piece after a final '>' through; the step past it then ends the
    // loop. If the last '>' is missing, the rest of the text still counts as a piece.
    while (pieceStart <= text.size()) {
        const std::size_t close = std::min(text.find('>', pieceStart), text.size());
        const std::string_view piece = text.substr(pieceStart, close - pieceStart);
        if (const std::size_t open = piece.find('<'); open != std::string_view::npos) {
            const std::string_view head = piece.substr(0, open);
            // The entry starts where its number does, past the white space that separates it.
            const std::size_t lead = std::min(head.find_first_not_of(" \t\n\r\v\f"), head.size());
            const int line =
                pieceLine + static_cast<int>(std::count(head.begin(), head.begin() + lead, '\n'));
            const std::string_view number = trimmed(head);
            std::int32_t key = 0;
            if (number.empty()) {
                faults.push_back({line, "an entry without a line number before '<'"});
            } else if (!readNumber(number, key)) {
                const bool digits = number.find_first_not_of("+-0123456789") == number.npos;
                std::string what = digits ? "line number \"" : "\"";
                what.append(number);
                what.append(digits ? "\" is out of range"
                                   : "\" before '<' is not a whole line number");
                faults.push_back({line, std::move(what)});
            } else if (!lines.emplace(key, std::string(piece.substr(open + 1))).second) {
                faults.push_back({line, "line number " + std::to_string(key) +
                                            " is used again; the first entry is kept"});
            }
        }
        // Counts the whole piece, since breaks inside an entry's text also move the line number
        // for later faults.
        pieceLine += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
        pieceStart = close + 1;
    }
    return lines;
}

DialogueManager::Lines DialogueManager::CreateDialogue(std::string_view name) {
    const std::string path = std::string(kFilePrefix) + std::string(name);
    // Cleared before loading, so a missing file cannot leave the lines of the previous one in use.
    dialogue.clear();
    const std::optional<std::string> text = engine::Resources::loadText(path);
    if (!text) {
        engine::Log::error("dialogue: no dialogue file \"", path, "\"; the NPC's lines are empty");
        return dialogue;
    }
    std::vector<Fault> faults;
    dialogue = Parse(*text, faults);
    if (!faults.empty()) {
        const auto file = engine::Resources::locate(path, engine::Resources::textExtensions());
        const std::string shown =
            file ? std::filesystem::relative(*file, engine::Resources::root()).generic_string()
                 : path;
        for (const Fault& f : faults)
            engine::Log::error("[", shown, ":", f.line, "] ", f.what);
    }
    return dialogue;
}

std::string DialogueManager::lineText(int index) {
    // A lookup with find does not insert an empty entry for an unknown number, as operator[]
    // would.
    const auto at = dialogue.find(index);
    return at == dialogue.end() ? std::string() : at->second;
}

void DialogueManager::NpcReply(int index) {
    NpcReplyEvent.raise(lineText(index), 0);
}

void DialogueManager::PlayerReply(int index, int nextNode) {
    PlayerReplyEvent.raise(lineText(index), nextNode);
}

void DialogueManager::ResetStatics() {
    dialogue.clear();
    NpcReplyEvent.clear();
    PlayerReplyEvent.clear();
    playerReplyCount = 0;
}
