// The records the item families hand the game systems through their topic services (CAppItemNetServices.h).
#pragma once

#include <cstdint>

// A buff put on an object (own or other).
struct CAppBuffArgs
{
    std::uint32_t m_uiObjectID = 0;
    std::uint16_t m_usValue = 0;
    std::int16_t m_sBuffID = 0;
    std::uint8_t m_ucKind = 0;
    float m_fTime = -1.0f;
    std::uint8_t m_ucExtra = 0;
    std::int32_t m_iCaster = -1;
};

// One stat effect of a buff data table row: modifier index (-1 none), operator '+' or '*', amount.
struct CAppStatModSlot
{
    std::int32_t m_iIndex = -1;
    char m_cOperator = 0;
    float m_fAmount = 0.0f;
};

// An item as the item families carry it (the obtained record's fields the inventory reads).
struct CAppNetItem
{
    std::uint8_t m_ucType = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usUpgrade = 0;
    std::uint16_t m_usAmount = 0;
    std::uint32_t m_uiExpiry = 0;
    std::uint8_t m_ucStorage = 0;
    std::uint16_t m_usPosition = 0;
    std::uint16_t m_usSerial = 0;
    std::uint8_t m_ucInvenIndex = 0;
    std::uint8_t m_ucInfoByte = 0;
    const char* m_pcRecord = nullptr; // the whole received record, valid during the call
    std::uint32_t m_uiRecordSize = 0;
};
