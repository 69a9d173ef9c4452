// CAppServerItemRecord: one item as the server's item messages and the item list download describe it, in the
// order the inventory takes it over (CAppInventorySystem::CreateItemFromServer). Counts are the server's: the
// inventory cuts them to the option slots an item has. Plain data.
#pragma once

#include <cstdint>

struct CAppServerItemRecord
{
    enum
    {
        SEAL_CNT = 5,
        FUSION_CNT = 10
    };
    uint16_t m_usSerial = 0;
    uint8_t m_ucInvenIndex = 255;
    int32_t m_iKind = 48;
    uint16_t m_usIndex = 0;
    // -1: the first free place of the storage.
    int32_t m_iSlot = -1;
    int32_t m_iStorage = 0;
    uint8_t m_aucUpgrade[2] = {0, 0};
    int32_t m_iExpiry = 0;
    int32_t m_iAmount = 1;
    int32_t m_iSealCount = 0;
    uint8_t m_aaucSeals[SEAL_CNT][8] = {};
    int32_t m_iFusionCount = 0;
    int32_t m_aaiFusionPairs[FUSION_CNT][2] = {};
    int32_t m_aiFusionValue1[FUSION_CNT] = {};
    int32_t m_aiFusionValue2[FUSION_CNT] = {};
    uint32_t m_auiFusionValue3[FUSION_CNT] = {};
    int32_t m_aiFusionExtra[FUSION_CNT] = {};
    // The 208-byte pet record (pets only), null without one; read during the call.
    const uint8_t* m_pucPetRecord = nullptr;
    uint8_t m_ucBound = 0;
};
