// CAppTradeItem: one item on a half of the player trade as the server reported it: its inventory key (serial),
// table type and index, upgrade state, amount, up to five seal option records, expiry time, info byte, ten fusion
// options with their values, and the pet data of a pet (table type 44). Owned by CAppPCTradeSystem.
#pragma once

#include <cstdint>

class CAppTradeItem
{
public:
    static constexpr std::int32_t MAX_SEALS = 5;
    static constexpr std::int32_t FUSION_COUNT = 10;
    static constexpr std::int32_t PET_DATA_SIZE = 208;
    static constexpr std::int32_t PET_TABLE_TYPE = 44;

    struct Seal
    {
        std::int32_t m_iOption = -1; // -1: empty
        std::int32_t m_iValue = 0;
    };
    struct Fusion
    {
        std::int32_t m_aiPair[2] = {};
        std::int32_t m_aiValues[3] = {};
    };

    // 0 none (expiry 0 or -1), 2 over (less than a second left at the given time, seconds since 1970), 1 running.
    std::int32_t GetExpiryState(std::int64_t llNow) const;
    bool HasExpiry() const { return m_iExpiry != 0 && m_iExpiry != -1; }

    std::uint16_t m_usSerial = 0;
    std::int32_t m_iType = 0;
    std::int16_t m_sIndex = 0;
    std::uint16_t m_usUpgrade = 0;
    std::uint16_t m_usAmount = 0;
    Seal m_akSeals[MAX_SEALS];
    std::int32_t m_iSealCount = 0;
    std::int32_t m_iExpiry = -1;
    std::uint8_t m_ucInfo = 0;
    Fusion m_akFusions[FUSION_COUNT];
    std::int32_t m_aiFusionExtra[FUSION_COUNT] = {};
    std::uint8_t m_aucPetData[PET_DATA_SIZE] = {};
};
