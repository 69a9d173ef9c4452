// The act records of the act protocol family as the act commands keep them (packed, little-endian): casting
// result, act success with its result entries, act miss and item success. Read* checks every field against the
// record's length before use (false for a record too short for its fixed part; entry and id counts are cut to what
// the record holds); Write* builds a record (the demo's fights, the tests and the fuzz seeds). No allocation beyond
// the output vector; any thread.
#pragma once

#include <cstdint>
#include <vector>

struct AppActCasting
{
    uint32_t m_uiCasterID = 0;
    uint8_t m_ucActKind = 0;
    uint16_t m_usSkillCode = 0;
    int32_t m_iCastingValue = 0;
    float m_afTarget[3] = {};
    uint32_t m_uiTargetID = 0;
};

struct AppActResultEntry
{
    uint32_t m_uiTargetID = 0;
    uint8_t m_ucCritical = 0;
    uint8_t m_ucDisplay = 0;
    int32_t m_iDamage = 0;
    uint8_t m_ucResult = 0;
    uint8_t m_ucActType = 255;
    uint16_t m_usActionIndex = 0;
    int32_t m_iSecondAmount = 0;
};

struct AppActSuccess
{
    static constexpr uint32_t HEADER_LENGTH = 47;
    static constexpr uint32_t ENTRY_LENGTH = 18;
    // The act command holds at most this many entries.
    static constexpr uint32_t MAX_ENTRIES = 32;

    uint32_t m_uiCasterID = 0;
    uint32_t m_uiMainTargetID = 0;
    float m_afActPosition[3] = {};
    uint32_t m_uiActSerial = 0;
    uint8_t m_ucActKind = 0;
    uint16_t m_usSkillCode = 0;
    uint8_t m_ucMotion = 0;
    int32_t m_iDelay = 0;
    float m_afCasterPosition[3] = {};
    // The count byte as sent; the entries are those the record really holds (at most 32).
    uint8_t m_ucCount = 0;
    std::vector<AppActResultEntry> m_kEntries;
};

struct AppActMiss
{
    uint32_t m_uiCasterID = 0;
    uint32_t m_uiActSerial = 0;
    uint32_t m_uiTargetID = 0;
    int32_t m_iActKind = 0;
    uint16_t m_usSkillCode = 0;
};

struct AppItemSuccess
{
    static constexpr uint32_t HEADER_LENGTH = 17;

    uint32_t m_uiUserID = 0;
    uint32_t m_uiTargetID = 0;
    uint8_t m_ucActKind = 0;
    uint16_t m_usIndex = 0;
    uint8_t m_ucCount = 0;
    std::vector<uint32_t> m_kObjectIDs;
};

bool ReadActCasting(const uint8_t* pucData, uint32_t uiLength, AppActCasting& kOut);
bool ReadActSuccess(const uint8_t* pucData, uint32_t uiLength, AppActSuccess& kOut);
bool ReadActMiss(const uint8_t* pucData, uint32_t uiLength, AppActMiss& kOut);
bool ReadItemSuccess(const uint8_t* pucData, uint32_t uiLength, AppItemSuccess& kOut);

// The count byte written is the success record's own (m_ucCount) when it is not 0, else the number of entries.
std::vector<uint8_t> WriteActCasting(const AppActCasting& kRecord);
std::vector<uint8_t> WriteActSuccess(const AppActSuccess& kRecord);
std::vector<uint8_t> WriteActMiss(const AppActMiss& kRecord);
std::vector<uint8_t> WriteItemSuccess(const AppItemSuccess& kRecord);
