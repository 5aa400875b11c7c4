#pragma once
// The menu's plain text files: one resource per language folder ("RU/" for the Russian menu,
// "EN/" for the second language), cut into pieces at a separator character. Piece i of a caption
// file is the caption of menu entry i, so empty pieces are kept where they stand: two separators
// in a row, or one at the very end, give an empty piece rather than shifting the rest.

#include <string>
#include <string_view>
#include <vector>

class LoadTextFiles {
public:
    // The resource "RU/" + pathToAsset when LocalizationManager::localizationIndex is 0, else
    // "EN/" + pathToAsset, split at every `ch`, each piece without white space (Unicode's, line
    // ends included) at either end, in file order. A missing resource gives no pieces.
    static std::vector<std::string> Load(std::string_view pathToAsset, char32_t ch);
};
