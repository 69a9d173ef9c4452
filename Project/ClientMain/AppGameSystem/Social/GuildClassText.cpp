/*
 * Maps a class index to a string-table key by its position in a fixed array, and that key to
 * localized text.
 */
#include "GuildClassText.h"

#include <iterator>

#include "CAppStringTable.h"

const char* GuildClassKey(std::uint32_t uiClass)
{
    static const char* const s_apcClasses[] = {"WARRIOR",  "PIRATE",  "EXPLORER", "NOBILITY", "SOULARCH",   "GUARDIAN",
                                               "DEPENDER", "BLASTER", "HUNTER",   "MAGE",     "SOLEKNIGHT", "PRIEST"};
    // Twelve keys: 11 gives PRIEST, 12 gives null.
    return uiClass < std::size(s_apcClasses) ? s_apcClasses[uiClass] : nullptr;
}

const char* GuildClassText(std::uint32_t uiClass)
{
    const char* pcKey = GuildClassKey(uiClass);
    return pcKey ? CAppStringTable::Get()->GetString(pcKey) : "";
}
