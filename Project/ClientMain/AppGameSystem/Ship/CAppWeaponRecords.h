// CAppWeaponRecord: the sea protocol's special-weapon records as the weapon controllers read them: mine launch,
// mine explosion, needle fire, ram start and ram results, torpedo launch and torpedo results, great-cannon target
// and fire, and the mine cancel list. One reader for every kind takes the received length: lists are clamped to
// the entries that arrived whole and a record too short for its fixed fields is refused. The writer builds the
// same bytes (tests and fuzz seeds). Any thread; plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CAppShipRecords.h"

// A hit result of a special weapon, 8 bytes: i32 target, i16 damage, u8 hit kind, u8 state.
struct CAppWeaponHit
{
    int32_t m_iTargetID = 0;
    int16_t m_sDamage = 0;
    uint8_t m_ucHitKind = 0;
    uint8_t m_ucState = 0;

    // The attack result of the attacker: code 0 for hit kind 0, 1 for hit kinds 1 to 3.
    CAppShipResult ToResult(int32_t iAttackerID) const;
};

// A mine (u8 slot, f32 x, f32 y; 9 bytes) or a torpedo (i32 id, f32 x, f32 y, 4 unused bytes; 16 bytes).
struct CAppWeaponShotPoint
{
    int32_t m_iID = 0;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

struct CAppWeaponRecord
{
    enum Kind : uint8_t
    {
        MINE_LAUNCH = 0,
        MINE_EXPLOSION,
        NEEDLE_FIRE,
        RAM_START,
        RAM_RESULTS,
        TORPEDO_LAUNCH,
        TORPEDO_RESULTS,
        CANNON_TARGET,
        CANNON_FIRE,
        MINE_CANCEL,
        KIND_COUNT
    };
    static constexpr int32_t MAX_MINES = 4;
    static constexpr int32_t MAX_TORPEDO_RESULTS = 32;

    Kind m_eKind = MINE_LAUNCH;
    // Mine launch: the value handed to each mine; needle: the side; ram: the serial; torpedo results: the
    // torpedo id; great-cannon target: the target id.
    int32_t m_iValue = 0;
    // Mine flight, ram duration or torpedo travel, in milliseconds.
    uint32_t m_uiTimeMs = 0;
    uint32_t m_uiLifetimeMs = 0;
    // The list length the record announces (before clamping to the bytes received).
    int32_t m_iAnnounced = 0;
    // Mine explosion: the mine slot.
    uint8_t m_ucSlot = 0;
    // Ram target, torpedo hit point, great-cannon target position.
    float m_afPoint[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CAppWeaponShotPoint> m_kShots;
    std::vector<CAppWeaponHit> m_kHits;
    std::vector<uint8_t> m_kSlots;

    bool Read(Kind eKind, const uint8_t* pucData, size_t uiSize);
    std::vector<uint8_t> Write() const;
};
