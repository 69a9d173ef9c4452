// The act records the combat tests, the fuzz_actrecords seeds and the fight demo share: each seed is a kind byte
// (0 casting result, 1 act success, 2 act miss, 3 item success; bit 4 asks for text-key hit mode) followed by the
// record, for caster 1 acting on actors 2 and 3.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AppActRecords.h"

inline std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildActRecordSeeds()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> kSeeds;
    auto Add = [&](const char* pcName, uint8_t ucKind, const std::vector<uint8_t>& kRecord)
    {
        std::vector<uint8_t> kSeed{ucKind};
        kSeed.insert(kSeed.end(), kRecord.begin(), kRecord.end());
        kSeeds.emplace_back(pcName, std::move(kSeed));
    };
    AppActCasting kCast;
    kCast.m_uiCasterID = 1;
    kCast.m_ucActKind = 2;
    kCast.m_usSkillCode = 7;
    kCast.m_uiTargetID = 2;
    Add("casting.bin", 0, WriteActCasting(kCast));

    AppActSuccess kAct;
    kAct.m_uiCasterID = 1;
    kAct.m_uiMainTargetID = 2;
    kAct.m_uiActSerial = 11;
    kAct.m_ucActKind = 0;
    AppActResultEntry kHit;
    kHit.m_uiTargetID = 2;
    kHit.m_iDamage = 120;
    kHit.m_ucCritical = 1;
    AppActResultEntry kStun = kHit;
    kStun.m_uiTargetID = 3;
    kStun.m_ucResult = 2;
    kStun.m_ucActType = 255;
    kAct.m_kEntries = {kHit, kStun, kHit};
    Add("act_attack.bin", 1, WriteActSuccess(kAct));
    kAct.m_ucActKind = 2;
    kAct.m_ucCount = 200;
    Add("act_skill_textkey.bin", 0x11, WriteActSuccess(kAct));

    AppActMiss kMiss;
    kMiss.m_uiCasterID = 1;
    kMiss.m_uiActSerial = 12;
    kMiss.m_uiTargetID = 3;
    Add("miss.bin", 2, WriteActMiss(kMiss));

    AppItemSuccess kItem;
    kItem.m_uiUserID = 1;
    kItem.m_uiTargetID = 2;
    kItem.m_ucActKind = 7;
    kItem.m_usIndex = 1;
    kItem.m_kObjectIDs = {2, 3, 9};
    Add("item.bin", 3, WriteItemSuccess(kItem));
    return kSeeds;
}
