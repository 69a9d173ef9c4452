/*
 * Supplies the fallback answers of the tooltip services and the switch between them and an
 * installed implementation. The base class is itself the neutral implementation, so a derived
 * class overrides just the queries it can answer and inherits the rest. Callers go through Get,
 * which picks the object on each call.
 */
#include "CAppExplainServices.h"

#include <cstring>
#include <ctime>

namespace
{
CAppExplainServices s_kNeutralExplainServices;
CAppExplainServices* s_pkExplainServices = nullptr;
} // namespace

std::int32_t CAppExplainServices::GetLevel(std::int32_t) const
{
    return 0;
}
std::int32_t CAppExplainServices::GetClassType() const
{
    return 0;
}
std::int32_t CAppExplainServices::GetGender() const
{
    // Zero would mean male, so unknown needs its own value.
    return -1;
}
std::int32_t CAppExplainServices::GetCurrentWeaponClass() const
{
    return -1;
}
std::string CAppExplainServices::GetCurrentShipClassName() const
{
    return std::string();
}
bool CAppExplainServices::GetEquipSlotIcon(std::int32_t, CAppIconItemInfo&) const
{
    // The output record is left untouched, so a caller must check the result before reading it.
    return false;
}
std::int32_t CAppExplainServices::GetCurrentWeaponSet() const
{
    return 0;
}
std::int32_t CAppExplainServices::GetFishingSkillLevel() const
{
    return -1;
}
std::int32_t CAppExplainServices::GetSummonedPetLevel() const
{
    return -1;
}
bool CAppExplainServices::IsShopBuyOpen() const
{
    return false;
}
bool CAppExplainServices::IsShopSellOpen() const
{
    return false;
}
std::int32_t CAppExplainServices::GetShopMode() const
{
    return 0;
}
float CAppExplainServices::GetShopRate() const
{
    return 0.0f;
}
bool CAppExplainServices::GetTradeGoodPrices(const char*, float& fBuy, float& fSell) const
{
    // Both prices are set even though the answer is false, so the caller's variables hold defined
    // values.
    fBuy = fSell = 0.0f;
    return false;
}
std::int32_t CAppExplainServices::GetTradeState() const
{
    return 0;
}
std::int64_t CAppExplainServices::GetMarketEntryPrice(std::int32_t) const
{
    return -1;
}
std::int32_t CAppExplainServices::GetListLocation() const
{
    return 0;
}
std::string CAppExplainServices::GetActionName(std::int32_t) const
{
    return std::string();
}
CAppExplainCrewCondition CAppExplainServices::GetCrewCondition() const
{
    return CAppExplainCrewCondition();
}
bool CAppExplainServices::GetSkillAtTab(std::int32_t, std::int32_t&, std::uint16_t&) const
{
    // As with the equipment slot, neither output is written here.
    return false;
}
std::string CAppExplainServices::GetSavedAreaName(bool) const
{
    return std::string();
}
std::string CAppExplainServices::GetMapDisplayName(const char*) const
{
    return std::string();
}
// The width counts bytes, not characters: "Gold" measures 4 * 7 = 28 pixels, and a multi-byte
// character counts once for each of its bytes. Null text has width 0 but still the full height.
void CAppExplainServices::MeasureText(const char* pcText, std::int32_t& iWidth, std::int32_t& iHeight) const
{
    // The default UI font's advance of 7 pixels per byte and its 12-pixel height.
    iWidth = pcText != nullptr ? static_cast<std::int32_t>(std::strlen(pcText)) * 7 : 0;
    iHeight = 12;
}
std::int64_t CAppExplainServices::GetCurrentTime() const
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

void CAppExplainServices::Install(CAppExplainServices* pkServices)
{
    // Just the pointer is kept, so the object must outlive its installation; install null before
    // destroying it.
    s_pkExplainServices = pkServices;
}

const CAppExplainServices& CAppExplainServices::Get()
{
    // A reference obtained before a later Install still refers to the earlier object.
    return s_pkExplainServices != nullptr ? *s_pkExplainServices : s_kNeutralExplainServices;
}
