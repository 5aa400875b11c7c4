#pragma once
// The value labels beside the settings sliders. Values are rounded with halves going to the even
// neighbour, as the sliders' own numbers are: a volume of 0.25 reads 20, a pad of 2.5 reads 2.

#include <cstdint>
#include <string>

namespace settinglabel {

// `value` rounded to a whole number, halves to even.
std::int32_t wholeNumber(float value);
// A volume from 0 to 1 rounded to one decimal place and shown in hundredths: "0", "10" … "100".
std::string volume(float value);
// `value` rounded to one decimal place: "1", "1.5", "-0.3".
std::string oneDecimal(float value);

} // namespace settinglabel
