/*
 * Loads a text resource for the current menu language and cuts it into trimmed pieces. Load
 * encodes the separator, walks a view over the text from one separator to the next and passes each
 * stretch to trimmed, which narrows the view without copying; the characters are copied only when
 * the piece enters the result.
 */
#include "dialogue/LoadTextFiles.h"

#include "dialogue/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Utf8.h"

#include <array>

namespace {

// White space as the texts' authors' tools see it: ASCII space and control spaces, the next-line
// and no-break spaces, and the Unicode space separators; in UTF-8.
constexpr std::array<std::string_view, 25> kWhiteSpace = {" ",
                                                          "\t",
                                                          "\n",
                                                          "\v",
                                                          "\f",
                                                          "\r",
                                                          "\xC2\x85",
                                                          "\xC2\xA0",
                                                          "\xE1\x9A\x80",
                                                          "\xE2\x80\x80",
                                                          "\xE2\x80\x81",
                                                          "\xE2\x80\x82",
                                                          "\xE2\x80\x83",
                                                          "\xE2\x80\x84",
                                                          "\xE2\x80\x85",
                                                          "\xE2\x80\x86",
                                                          "\xE2\x80\x87",
                                                          "\xE2\x80\x88",
                                                          "\xE2\x80\x89",
                                                          "\xE2\x80\x8A",
                                                          "\xE2\x80\xA8",
                                                          "\xE2\x80\xA9",
                                                          "\xE2\x80\xAF",
                                                          "\xE2\x81\x9F",
                                                          "\xE3\x80\x80"};

// Narrows the view from both ends until a full pass over the table cuts nothing. One pass is not
// enough, because entries are tried in table order: a line feed followed by a space loses the line
// feed first, and the space only on the second pass. A piece of nothing but white space ends up
// empty.
std::string_view trimmed(std::string_view piece) {
    for (bool cut = true; cut;) {
        cut = false;
        for (std::string_view space : kWhiteSpace) {
            if (piece.starts_with(space)) {
                piece.remove_prefix(space.size());
                cut = true;
            }
            if (piece.ends_with(space)) {
                piece.remove_suffix(space.size());
                cut = true;
            }
        }
    }
    return piece;
}

} // namespace

std::vector<std::string> LoadTextFiles::Load(std::string_view pathToAsset, char32_t ch) {
    const std::string path =
        (LocalizationManager::localizationIndex == 0 ? "RU/" : "EN/") + std::string(pathToAsset);
    const std::optional<std::string> text = engine::Resources::loadText(path);
    if (!text) {
        engine::Log::warning("texts: no text resource \"", path, "\"");
        return {};
    }
    // The separator as the file spells it, so a separator outside ASCII never cuts a letter.
    const std::string separator = engine::encodeUtf8(std::u32string_view(&ch, 1));
    std::vector<std::string> pieces;
    std::string_view rest = *text;
    // Runs once more than there are separators, so "a/ b /" cut at '/' gives "a", "b" and an empty
    // piece. A resource that exists but is empty gives one empty piece, unlike a missing one,
    // which gives none.
    for (;;) {
        const std::size_t at = rest.find(separator);
        // Without a further separator, at is npos and substr takes all that is left.
        pieces.emplace_back(trimmed(rest.substr(0, at)));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + separator.size());
    }
    return pieces;
}
