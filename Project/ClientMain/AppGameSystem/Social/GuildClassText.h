// The localized text of a character class index (the class-name keys of the string table); empty for an index
// outside the table.
#pragma once

#include <cstdint>

const char* GuildClassText(std::uint32_t uiClass);
// The class index's string-table key, or null.
const char* GuildClassKey(std::uint32_t uiClass);
