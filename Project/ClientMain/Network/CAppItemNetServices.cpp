/*
 * Reports which item service topics still lack an implementation, and turns fixed-width 16-bit
 * text fields from messages into multibyte strings. The two functions share no state.
 */
#include "CAppItemNetServices.h"

#include <algorithm>

#include "AppTextUtil.h"

std::vector<std::string> GetMissingItemNetServices()
{
    std::vector<std::string> kMissing;
    if (!CAppItemNetMessageServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetMessageServices");
    if (!CAppItemNetBuffServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetBuffServices");
    if (!CAppItemNetWorldServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetWorldServices");
    if (!CAppItemNetCharacterServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetCharacterServices");
    if (!CAppItemNetShipServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetShipServices");
    if (!CAppItemNetSkillWindowServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetSkillWindowServices");
    if (!CAppItemNetPetServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetPetServices");
    if (!CAppItemNetPanelServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetPanelServices");
    if (!CAppItemNetInventoryServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetInventoryServices");
    if (!CAppItemNetWindowServices::IsInstalled())
        kMissing.emplace_back("CAppItemNetWindowServices");
    return kMissing;
}

std::string ReadWireName(const char* pcField, std::uint32_t uiUnits)
{
    constexpr std::uint32_t UNITS = 27;
    // Clamped before the loop, so neither the index nor i + 1 can overrun. The caller must still
    // guarantee that the field's bytes are readable.
    uiUnits = std::min(uiUnits, UNITS);
    WCHAR awcName[UNITS] = {};
    // Stops one unit early so the zeroed buffer stays terminated even if the field has no
    // terminator: 27 units give at most 26 characters, and 0 or 1 gives an empty name.
    for (std::uint32_t i = 0; i + 1 < uiUnits; ++i)
    {
        const auto* pucUnit = reinterpret_cast<const std::uint8_t*>(pcField + 2 * i);
        // Joined from single bytes, low byte first, so the field needs no alignment: 0x41, 0x01
        // becomes 0x0141.
        awcName[i] = static_cast<WCHAR>(pucUnit[0] | (pucUnit[1] << 8));
        if (awcName[i] == 0)
            break;
    }
    return ConvertToMultiByte(awcName, true);
}
