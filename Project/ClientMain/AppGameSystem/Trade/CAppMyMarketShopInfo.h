// CAppMyMarketShopInfo: the player's own personal shop: a shop with the selling seconds left, its capacity in
// slots (0 until the server sends it), the selling time as a string-table key with its arguments, and the name of
// the area it stands in. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppMarketShopInfo.h"

class CAppMyMarketShopInfo : public CAppMarketShopInfo
{
public:
    ~CAppMyMarketShopInfo() override = default;

    // Stores the seconds and builds the time text: "MARKET_LEFTDAY2" (days, hours, minutes) with a day left,
    // "MARKET_LEFTDAY" (hours, minutes) with an hour, "MARKET_LEFTDAY4" (minutes) with a minute, "NOTIME" for 0
    // and "MARKET_LEFTDAY4" with 1 under a minute.
    void SetSellingTime(std::uint32_t uiSeconds);
    std::uint32_t GetSellingSeconds() const { return m_uiSellingSeconds; }
    const std::string& GetTimeKey() const { return m_kTimeKey; }
    const std::vector<std::string>& GetTimeArgs() const { return m_kTimeArgs; }
    // Days, hours and minutes of a span, truncated in single precision as the selling time counts them.
    static void SplitSellingTime(float fSeconds, std::int32_t& iDays, std::int32_t& iHours, std::int32_t& iMinutes);

    std::int32_t GetCapacity() const { return m_iCapacity; }
    void SetCapacity(std::int32_t iCapacity) { m_iCapacity = iCapacity; }
    const std::string& GetAreaName() const { return m_kAreaName; }
    void SetAreaName(const std::string& kName) { m_kAreaName = kName; }

private:
    std::uint32_t m_uiSellingSeconds = 0;
    std::int32_t m_iCapacity = 0;
    std::string m_kTimeKey;
    std::vector<std::string> m_kTimeArgs;
    std::string m_kAreaName;
};
