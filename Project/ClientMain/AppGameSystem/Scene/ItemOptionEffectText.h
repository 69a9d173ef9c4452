// GetItemOptionEffectText: the localized name of an item's option effect, by option kind: the kind's message key
// looked up in the string table (a key without an entry comes back as the key). Kinds outside the table give an
// empty text. The returned text stays valid until the next string-table lookup. Main thread only.
#pragma once

#include <cstdint>

// The number of option kinds the table names (0 to ITEM_OPTION_KIND_COUNT - 1).
constexpr uint32_t ITEM_OPTION_KIND_COUNT = 162;

const char* GetItemOptionEffectText(uint32_t uiKind);
// The message key of a kind, or null outside the table.
const char* GetItemOptionEffectKey(uint32_t uiKind);
