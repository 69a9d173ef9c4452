#include "CAppItemNetServices.h"

#include <algorithm>

#include "AppTextUtil.h"

namespace
{
CAppItemNetServices* ItemNetServicesSlot(bool bSet, CAppItemNetServices* pkServices)
{
    static CAppItemNetServices s_kNeutralItemNet;
    static CAppItemNetServices* s_pkItemNetServices = nullptr;
    if (bSet)
        s_pkItemNetServices = pkServices;
    return s_pkItemNetServices ? s_pkItemNetServices : &s_kNeutralItemNet;
}
} // namespace

CAppItemNetServices* CAppItemNetServices::Get()
{
    return ItemNetServicesSlot(false, nullptr);
}

void CAppItemNetServices::Set(CAppItemNetServices* pkServices)
{
    ItemNetServicesSlot(true, pkServices);
}

std::string ReadWireName(const char* pcField, std::uint32_t uiUnits)
{
    constexpr std::uint32_t UNITS = 27;
    uiUnits = std::min(uiUnits, UNITS);
    WCHAR awcName[UNITS] = {};
    for (std::uint32_t i = 0; i + 1 < uiUnits; ++i)
    {
        const auto* pucUnit = reinterpret_cast<const std::uint8_t*>(pcField + 2 * i);
        awcName[i] = static_cast<WCHAR>(pucUnit[0] | (pucUnit[1] << 8));
        if (awcName[i] == 0)
            break;
    }
    return ConvertToMultiByte(awcName, true);
}
