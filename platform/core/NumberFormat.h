#pragma once
// Whole numbers written the way a culture writes them, with a digit pattern:
//   '0'  a digit that is always written (leading zeros fill up to the count of '0's)
//   '#'  a digit written only when the number has it
//   ','  between digit placeholders: group the digits by thousands with the culture's separator
// Text before and after the placeholders is copied as it stands; a negative number starts with
// the culture's minus sign.
//
//   NumberFormat::forCulture("el-GR")->format(1234567, "0,0")   // "1.234.567"
//   NumberFormat::forCulture("el-GR")->format(5, "0,0")         // "05"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class NumberFormat {
public:
    struct Culture {
        std::string name;           // "el-GR"; empty for the invariant culture
        std::string groupSeparator; // between groups of three digits (UTF-8)
        std::string negativeSign = "-";
    };

    explicit NumberFormat(Culture culture) : culture_(std::move(culture)) {}

    // The cultures the game may name; nullopt for one this table does not know.
    static std::optional<NumberFormat> forCulture(std::string_view name);
    // The invariant culture: "," between groups.
    static NumberFormat invariant();

    const Culture& culture() const { return culture_; }

    // `value` written with `pattern` (see above). A pattern without any digit placeholder
    // writes the number as "0" would, after the pattern's text.
    std::string format(std::int64_t value, std::string_view pattern) const;

private:
    Culture culture_;
};

} // namespace engine
