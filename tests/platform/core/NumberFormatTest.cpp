// Whole numbers written with a culture's digit grouping: the end panel's score is "0,0" in
// "el-GR".
#include "platform/core/NumberFormat.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using engine::NumberFormat;

TEST(NumberFormat, TheScorePatternInGreekGroupsByDotsWithAtLeastTwoDigits) {
    const auto greek = NumberFormat::forCulture("el-GR");
    ASSERT_TRUE(greek);
    struct Case {
        std::int64_t value;
        const char* written;
    };
    for (const Case& c :
         {Case{0, "00"}, Case{5, "05"}, Case{10, "10"}, Case{999, "999"}, Case{1000, "1.000"},
          Case{12345, "12.345"}, Case{123456, "123.456"}, Case{1234567, "1.234.567"},
          Case{2147483647, "2.147.483.647"}, Case{-1, "-01"}, Case{-5, "-05"},
          Case{-1000, "-1.000"}, Case{-1234567, "-1.234.567"}}) {
        EXPECT_EQ(greek->format(c.value, "0,0"), c.written) << c.value;
    }
    // The most negative number has no positive twin to start from.
    EXPECT_EQ(greek->format(std::numeric_limits<std::int64_t>::min(), "0,0"),
              "-9.223.372.036.854.775.808");
}

TEST(NumberFormat, PatternsAndCulturesChangeWhatIsWritten) {
    struct Case {
        const char* culture;
        const char* pattern;
        std::int64_t value;
        const char* written;
    };
    for (const Case& c : {
             Case{"en-US", "0,0", 1234567, "1,234,567"}, Case{"", "#,##0", 1234, "1,234"},
             Case{"", "#,##0", 0, "0"},
             Case{"de-DE", "0", 1234567, "1234567"}, // no comma: no grouping
             Case{"el-GR", "000", 7, "007"}, Case{"el-GR", "#", 0, "0"},
             Case{"el-GR", "0,", 1234, "1234"}, // a trailing comma does not group
             Case{"el-GR", "0%", 45, "45%"},    // text around the digits stays
             Case{"el-GR", "+0", -3, "-+3"},
             Case{"ru-RU", "0,0", 1234, "1\u00a0234"}, // a space that does not break
             Case{"el-GR", "x", 12, "x12"},            // no placeholder: the plain number
         }) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.pattern);
        const auto format = NumberFormat::forCulture(c.culture);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->format(c.value, c.pattern), c.written);
    }
}

TEST(NumberFormat, AnUnknownCultureIsNotGuessed) {
    EXPECT_FALSE(NumberFormat::forCulture("xx-YY"));
    EXPECT_FALSE(NumberFormat::forCulture("el"));
    EXPECT_EQ(NumberFormat::invariant().culture().groupSeparator, ",");
}
