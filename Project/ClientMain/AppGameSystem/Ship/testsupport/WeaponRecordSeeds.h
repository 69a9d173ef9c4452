// The seeds of fuzz_weaponrecords: one record of each kind as the writer builds it, behind its kind byte.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CAppWeaponRecords.h"

// Builds named byte strings that give a fuzzer well-formed starting input. One record per kind is
// made, the kinds that carry data are filled with small distinct values, and each is serialised by
// the record's own Write, so the seeds follow the format when it changes.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildWeaponRecordSeeds()
{
    // A record's index equals its kind, which the lookups below rely on. The vector is not resized
    // afterwards, so the references taken into it stay valid.
    std::vector<CAppWeaponRecord> kRecords(CAppWeaponRecord::KIND_COUNT);
    for (size_t i = 0; i < kRecords.size(); i++)
        kRecords[i].m_eKind = static_cast<CAppWeaponRecord::Kind>(i);
    // Shared by five kinds. Two entries have the same first value, so repeats occur in the seeds
    // too.
    const std::vector<CAppWeaponHit> kHits = {{7, 120, 1, 0}, {7, 0, 0, 2}, {9, 300, 3, 1}};
    CAppWeaponRecord& kMines = kRecords[CAppWeaponRecord::MINE_LAUNCH];
    kMines.m_iValue = 5;
    kMines.m_uiTimeMs = 1800;
    kMines.m_uiLifetimeMs = 20000;
    kMines.m_kShots = {{0, 100.0f, 200.0f}, {19, -100.0f, 250.0f}};
    kRecords[CAppWeaponRecord::MINE_EXPLOSION].m_ucSlot = 19;
    kRecords[CAppWeaponRecord::NEEDLE_FIRE].m_iValue = 3;
    CAppWeaponRecord& kRam = kRecords[CAppWeaponRecord::RAM_START];
    kRam.m_iValue = 4;
    kRam.m_uiTimeMs = 1200;
    kRam.m_afPoint[1] = -900.0f;
    kRecords[CAppWeaponRecord::RAM_RESULTS].m_iValue = 4;
    CAppWeaponRecord& kTorpedoes = kRecords[CAppWeaponRecord::TORPEDO_LAUNCH];
    kTorpedoes.m_uiTimeMs = 1500;
    kTorpedoes.m_kShots = {{31, 0.0f, -800.0f}, {32, 80.0f, -800.0f}};
    CAppWeaponRecord& kTorpedoHits = kRecords[CAppWeaponRecord::TORPEDO_RESULTS];
    kTorpedoHits.m_iValue = 32;
    kTorpedoHits.m_afPoint[0] = 80.0f;
    kTorpedoHits.m_afPoint[1] = -400.0f;
    CAppWeaponRecord& kTarget = kRecords[CAppWeaponRecord::CANNON_TARGET];
    kTarget.m_iValue = 7;
    kTarget.m_afPoint[0] = 600.0f;
    kTarget.m_afPoint[2] = 10.0f;
    kRecords[CAppWeaponRecord::MINE_CANCEL].m_kSlots = {0, 19, 40};
    for (CAppWeaponRecord::Kind eKind :
         {CAppWeaponRecord::MINE_EXPLOSION, CAppWeaponRecord::NEEDLE_FIRE, CAppWeaponRecord::RAM_RESULTS,
          CAppWeaponRecord::TORPEDO_RESULTS, CAppWeaponRecord::CANNON_FIRE})
        kRecords[eKind].m_kHits = kHits;
    // Indexed by kind, so the order must follow the enum. A kind added at its end without a name
    // would leave a null pointer here, which std::string cannot take.
    const char* const apcNames[CAppWeaponRecord::KIND_COUNT] = {
        "mine-launch",    "mine-explosion",  "needle-fire",   "ram-start",   "ram-results",
        "torpedo-launch", "torpedo-results", "cannon-target", "cannon-fire", "mine-cancel"};
    std::vector<std::pair<std::string, std::vector<uint8_t>>> kSeeds;
    for (const CAppWeaponRecord& kRecord : kRecords)
    {
        std::vector<uint8_t> kBytes = kRecord.Write();
        // The kind goes in front, so a seed is one byte longer than what Write returned.
        kBytes.insert(kBytes.begin(), static_cast<uint8_t>(kRecord.m_eKind));
        kSeeds.emplace_back(std::string(apcNames[kRecord.m_eKind]) + ".bin", std::move(kBytes));
    }
    return kSeeds;
}
