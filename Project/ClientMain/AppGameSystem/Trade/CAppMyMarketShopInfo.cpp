/*
 * Turns a count of remaining seconds into a string-table key with its number arguments, choosing
 * the key by the largest unit that is not zero.
 */
#include "CAppMyMarketShopInfo.h"

void CAppMyMarketShopInfo::SplitSellingTime(float fSeconds, std::int32_t& iDays, std::int32_t& iHours,
                                            std::int32_t& iMinutes)
{
    // Each cast drops the fraction and the rest goes on to the next unit: 93784 seconds give 1
    // day, the remaining 7384 give 2 hours, and the remaining 184 give 3 minutes.
    iDays = static_cast<std::int32_t>(fSeconds / 86400.0f);
    float fRest = fSeconds - static_cast<float>(iDays) * 86400.0f;
    iHours = static_cast<std::int32_t>(fRest / 3600.0f);
    fRest -= static_cast<float>(iHours) * 3600.0f;
    iMinutes = static_cast<std::int32_t>(fRest / 60.0f);
}

void CAppMyMarketShopInfo::SetSellingTime(std::uint32_t uiSeconds)
{
    m_uiSellingSeconds = uiSeconds;
    std::int32_t iDays = 0, iHours = 0, iMinutes = 0;
    // A float holds every whole number exactly only up to 16777216 (about 194 days), so longer
    // spans may be rounded before the split.
    SplitSellingTime(static_cast<float>(uiSeconds), iDays, iHours, iMinutes);
    std::string kKey;
    std::vector<std::string> kArgs;
    if (iDays > 0)
    {
        kKey = "MARKET_LEFTDAY2";
        kArgs = {std::to_string(iDays), std::to_string(iHours), std::to_string(iMinutes)};
    }
    else if (iHours > 0)
    {
        kKey = "MARKET_LEFTDAY";
        kArgs = {std::to_string(iHours), std::to_string(iMinutes)};
    }
    else if (iMinutes > 0)
    {
        kKey = "MARKET_LEFTDAY4";
        kArgs = {std::to_string(iMinutes)};
    }
    else if (uiSeconds == 0)
        kKey = "NOTIME";
    else
    {
        kKey = "MARKET_LEFTDAY4";
        kArgs = {"1"};
    }
    if (kKey != m_kTimeKey || kArgs != m_kTimeArgs)
    {
        m_kTimeKey = kKey;
        m_kTimeArgs = kArgs;
    }
}
