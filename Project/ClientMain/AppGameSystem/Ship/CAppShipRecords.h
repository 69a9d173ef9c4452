// The sea protocol's ship combat records as ships read them: the attack record (a volley fired at target
// points), the hit record (results of a volley) and the broadside record (another ship's broadside with its
// results). Readers take the received length: target and entry counts are clamped to the bytes that arrived,
// and a record too short for its header is refused. Any thread; plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One result of a hit or broadside entry, in the fields an attack result takes.
struct CAppShipResult
{
    int32_t m_iAttackerID = 0;
    int32_t m_iTargetID = 0;
    int32_t m_iDamage = 0;
    int32_t m_iPartNumber = 1;
    int32_t m_iHitKind = 0;
    int32_t m_iResultCode = 0;
    int32_t m_iExtraKind = 12;
    uint16_t m_usExtraValue = 255;
    int32_t m_iExtraAmount = 0;
};

struct CAppShipTarget
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

struct CAppShipAttackRecord
{
    static constexpr size_t HEADER_SIZE = 32;
    static constexpr size_t TARGET_SIZE = 8;
    int32_t m_iVolleyID = 0;
    int32_t m_iKind = 0;
    uint16_t m_usSkillIndex = 0;
    int32_t m_iTimeMs = 0;
    uint8_t m_ucSided = 0;
    std::vector<CAppShipTarget> m_kTargets;

    bool Read(const uint8_t* pucData, size_t uiSize);
    std::vector<uint8_t> Write() const;
};

// Hit entries, 15 bytes: hit kind, unused byte, i16 damage, i32 target, extra kind (255 none), u16 extra value,
// i32 extra amount.
struct CAppShipHitEntry
{
    uint8_t m_ucHitKind = 0;
    int16_t m_sDamage = 0;
    int32_t m_iTargetID = 0;
    uint8_t m_ucExtraKind = 255;
    uint16_t m_usExtraValue = 0;
    int32_t m_iExtraAmount = 0;
};

struct CAppShipHitRecord
{
    static constexpr size_t HEADER_SIZE = 26;
    static constexpr size_t ENTRY_SIZE = 15;
    int32_t m_iVolleyID = -1;
    uint8_t m_ucVolleyKey = 0;
    uint8_t m_ucKind = 0;
    uint16_t m_usSkillIndex = 0;
    std::vector<CAppShipHitEntry> m_kEntries;

    bool Read(const uint8_t* pucData, size_t uiSize);
    std::vector<uint8_t> Write() const;
    // The entry as an attack result of the attacker: code 0 for a miss (hit kind 0), else 1.
    static CAppShipResult ResultOf(const CAppShipHitEntry& kEntry, int32_t iAttackerID);
};

// Broadside entries, 14 bytes: i32 target, i16 damage, hit kind, extra kind (255 none), u16 extra value, i32
// extra amount.
struct CAppShipBroadsideRecord
{
    static constexpr size_t HEADER_SIZE = 28;
    static constexpr size_t ENTRY_SIZE = 14;
    int32_t m_iSerial = 0;
    int32_t m_iSideMode = 0; // 1 both, 2 left, 3 right
    uint8_t m_ucKind = 0;
    uint16_t m_usSkillIndex = 0;
    std::vector<CAppShipHitEntry> m_kEntries;

    bool Read(const uint8_t* pucData, size_t uiSize);
    std::vector<uint8_t> Write() const;
    // Code 1 for hit kinds 1 to 3 (only 1 in a multi-hit replay), else 0.
    static CAppShipResult ResultOf(const CAppShipHitEntry& kEntry, int32_t iAttackerID, bool bMultiHit);
};
