// The number of a command's argument text, read as the number-taking commands read it: the leading decimal number
// (surrounding text ignored); a text whose value is 0 while it holds neither "0" nor "-" holds no number. Main
// thread or any: pure.
#pragma once

#include <cstdint>

// False (and 0) when the text is null or holds no number; else the value, saturated at the 64-bit range.
bool ReadArgumentNumber(const char* pcText, long long& llValue);
// The value saturated at the 32-bit range.
std::int32_t SaturateToInt32(long long llValue);
