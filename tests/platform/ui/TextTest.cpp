/*
 * Checks text from bytes to laid-out lines: UTF-8 is decoded into code points, Font finds, draws
 * and measures their glyphs across its own face and its fallbacks, and Text uses those measures to
 * choose a size and break lines. The tests run on the real standard font, so they need its font
 * files installed. Expected widths are worked out from the font itself, not written as fixed
 * numbers.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UiText, Utf8DecodesCyrillicArabicFormsAndReplacesBrokenBytes) {
    EXPECT_EQ(decodeUtf8("Ж"), std::u32string(U"Ж"));
    EXPECT_EQ(decodeUtf8("\xEF\xBA\x8D"), std::u32string(U"\uFE8D")); // Arabic alef, isolated form
    EXPECT_EQ(decodeUtf8("a\xC3"), std::u32string(U"a\uFFFD"));       // cut sequence
    // These two bytes would spell the one-byte '/' in a longer form. Each byte is replaced
    // separately, giving two marks, while the lone lead byte above gives one.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD")); // overlong
    EXPECT_EQ(encodeUtf8(decodeUtf8("Привет, мир")), "Привет, мир");
}

TEST(UiText, StandardFontCoversTheGamesScripts) {
    auto font = Font::standard();
    ASSERT_TRUE(font) << "fonts-dejavu-core missing";
    for (char32_t cp : {U'A', U'Ж', U'я', U'\uFE8D', U'\uFEFB', U'한', U'힣', U'\u3131'})
        EXPECT_TRUE(font->hasGlyph(cp)) << static_cast<unsigned>(cp);
    auto glyph = font->rasterize(U'Ж', 32);
    EXPECT_GT(glyph.width, 0);
    // A blank bitmap of the right size would pass the width check, so at least one pixel must be
    // strongly inked.
    EXPECT_GT(*std::max_element(glyph.coverage.begin(), glyph.coverage.end()), 200);
    // Two glyphs have one gap between them, so the kerning of the pair counts once.
    EXPECT_NEAR(font->measure(U"WW", 20),
                2 * font->advance(U'W', 20) + font->kerning(U'W', U'W', 20), 1e-3);
}

TEST(UiText, HangulComesFromTheFallbackFaceAndLatinStaysWithTheGamesFont) {
    auto font = Font::standard();
    ASSERT_TRUE(font);
    ASSERT_FALSE(font->fallbacks().empty()) << "fonts-nanum missing";
    const Font& korean = *font->fallbacks().front();
    // What a face lacks draws as its missing-glyph box; the same box for every such character.
    const char32_t nowhere = U'\U0010FFFD';
    // The box is a valid reference only if no face has this character.
    ASSERT_FALSE(font->hasGlyph(nowhere));
    const auto box = font->rasterize(nowhere, 32);
    for (char32_t cp : {U'가', U'한', U'힣'}) {
        const auto glyph = font->rasterize(cp, 32);
        const auto own = korean.rasterize(cp, 32);
        EXPECT_EQ(glyph.coverage, own.coverage) << static_cast<unsigned>(cp);
        // If the fallback lacked the syllable too, both bitmaps above would be the same box and
        // still compare equal.
        EXPECT_NE(glyph.coverage, box.coverage) << static_cast<unsigned>(cp);
        EXPECT_FLOAT_EQ(font->advance(cp, 32), korean.advance(cp, 32));
    }
    EXPECT_NE(font->rasterize(U'가', 32).coverage, font->rasterize(U'힣', 32).coverage);
    EXPECT_EQ(font->rasterize(U'A', 32).coverage,
              Font::load(font->path())->rasterize(U'A', 32).coverage);
    // The line keeps the primary face's metrics, and no kerning reaches across the two faces.
    EXPECT_FLOAT_EQ(font->lineHeight(20), Font::load(font->path())->lineHeight(20));
    // The mixed width below is therefore the plain sum of the two advances, each taken from its
    // own face.
    EXPECT_EQ(font->kerning(U'A', U'한', 20), 0.0f);
    EXPECT_NEAR(font->measure(U"A한", 20), font->advance(U'A', 20) + korean.advance(U'한', 20),
                1e-3);
}

TEST(UiText, BestFitPicksTheLargestSizeThatFits) {
    Text t;
    t.text = "Сундук открыт";
    t.bestFit = true;
    t.minSize = 0;
    t.maxSize = 15;
    // Plenty of room: the largest size.
    EXPECT_EQ(t.resolvedFontSize({400, 100}), 15);
    // A narrow box forces a smaller size; the chosen size fits and the next one does not.
    int s = t.resolvedFontSize({60, 20});
    EXPECT_LT(s, 15);
    // minSize is 0 here, yet the chosen size must stay at 1 or more.
    EXPECT_GE(s, 1);
    Text bigger;
    bigger.text = t.text;
    bigger.fontSize = s;
    // Together the two checks pin down s: it fits, and one size larger does not.
    EXPECT_TRUE(bigger.layout({60, 20}).fits);
    bigger.fontSize = s + 1;
    EXPECT_FALSE(bigger.layout({60, 20}).fits);
}

TEST(UiText, BestFitFallsBackToTheSmallestSizeWhenNothingFits) {
    Text t;
    t.text = "a very long line that cannot fit anywhere at all";
    t.bestFit = true;
    t.minSize = 8;
    t.maxSize = 30;
    // The result is minSize even though the text overflows at 8, so a returned size does not prove
    // that the text fits.
    EXPECT_EQ(t.resolvedFontSize({10, 5}), 8);
}

TEST(UiText, WrapsAtWordsAndAligns) {
    Text t;
    t.text = "one two three";
    t.fontSize = 20;
    t.alignment = TextAnchor::upperRight;
    auto font = Font::standard();
    // One unit of slack keeps rounding from pushing "two" down; it is far too little for a third
    // word.
    float w = font->measure(U"one two", 20) + 1;
    auto l = t.layout({w, 200});
    ASSERT_EQ(l.lines.size(), 2u);
    // The space at the break belongs to neither line.
    EXPECT_EQ(l.lines[0].text, U"one two");
    EXPECT_EQ(l.lines[1].text, U"three");
    EXPECT_NEAR(l.lines[1].x + l.lines[1].width, w, 0.01f); // right aligned
}
