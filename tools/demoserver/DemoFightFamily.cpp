// The demo monster's fight (family 6): a skill request (4) on the monster beside the entry point, or an attack (10),
// is answered with the casting result (5), the monster's new HP (8, 10) and the act success (23) of one hit; the
// hit that takes its last HP also brings its death (40), the character's experience (8, 20) and land level-up
// (8, 30), the loot's drop entry on the corpse (5, 23) and its look on the ground where the monster fell (5, 21); a
// pick-up (12, 170) then puts it in the inventory. A skill on anything else, or any request on the dead monster,
// is an act error (37) "cannot target". Each world slot fights its own monster.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demofight
{
constexpr std::uint8_t ACT_FAMILY = 6;
constexpr std::uint8_t PARAM_FAMILY = 8;
constexpr std::uint8_t POSITION_FAMILY = 5;
constexpr std::uint32_t ACT_SUCCESS_SIZE = 624;
constexpr std::uint32_t CASTING_RESULT_SIZE = 31;
constexpr std::uint32_t ACT_CAN_NOT_TARGET = 3;
constexpr std::int32_t HIT_DAMAGE = 60;
// The HP record's kind of a damage that waits for the hit showing it.
constexpr std::uint32_t HP_CHANGE_DAMAGE = 5;
constexpr double KILL_EXPERIENCE = 250.0;
// The level-up's new level and maxima (land kind 0: HP and ACT).
constexpr std::uint8_t LEVEL_AFTER_KILL = 2;
constexpr std::uint32_t LEVEL_UP_HP = 180;
constexpr std::uint32_t LEVEL_UP_ACT = 120;
constexpr std::uint32_t DROP_ENTRY_SIZE = 33;

nettest::Bytes CastingResult(std::uint32_t uiCaster, std::uint16_t usSkill)
{
    PayloadBuilder kRecord;
    kRecord.U32(uiCaster).U32(0).U8(0).U16(usSkill).U32(0);
    DemoF32(DemoF32(DemoF32(kRecord, DEMO_MONSTER_X), DEMO_MONSTER_Y), 0.0f);
    nettest::Bytes kBytes = kRecord.U32(DEMO_MONSTER_ID).Get();
    kBytes.resize(CASTING_RESULT_SIZE, 0);
    return kBytes;
}

// One entry: the monster takes the hit.
nettest::Bytes ActSuccess(std::uint32_t uiCaster, std::uint32_t uiSerial, std::uint16_t usSkill)
{
    PayloadBuilder kRecord;
    kRecord.U32(uiCaster).U32(DEMO_MONSTER_ID);
    DemoF32(DemoF32(DemoF32(kRecord, DEMO_MONSTER_X), DEMO_MONSTER_Y), 0.0f);
    kRecord.U32(uiSerial).U16(0).U8(0).U16(usSkill).U8(0).U32(0);
    DemoF32(DemoF32(DemoF32(kRecord, DEMO_START_X), DEMO_START_Y), 0.0f);
    kRecord.U8(1).U32(DEMO_MONSTER_ID).U8(0).U8(0).U32(std::uint32_t(HIT_DAMAGE)).U8(0).U8(255).U16(0).U32(0);
    nettest::Bytes kBytes = kRecord.Get();
    kBytes.resize(ACT_SUCCESS_SIZE, 0);
    return kBytes;
}

// One hit of the character on its monster; false (nothing sent) when the monster is dead or gone.
bool HitMonster(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiSerial, std::uint16_t usSkill)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    DemoSlot& kSlot = kServer.Slot(kRequest);
    if (!pkCharacter || !kSlot.m_oTownStep || kSlot.m_iMonsterHP <= 0)
        return false;
    std::printf("  skill %u on the monster, serial %u\n", unsigned(usSkill), uiSerial);
    std::fflush(stdout);
    kServer.Reply(kRequest, 5, CastingResult(pkCharacter->m_uiID, usSkill));
    // The monster's new HP comes first, as a delayed damage from the character (kind 5) of the HP it lost: the
    // hit shows it.
    const std::int32_t iBefore = kSlot.m_iMonsterHP;
    kSlot.m_iMonsterHP -= HIT_DAMAGE;
    const std::int32_t iAfter = std::max(kSlot.m_iMonsterHP, 0);
    kServer.Push(kRequest, PARAM_FAMILY, 10,
                 PayloadBuilder()
                     .U32(std::uint32_t(iAfter))
                     .U32(DEMO_MONSTER_ID)
                     .U32(HP_CHANGE_DAMAGE)
                     .U32(pkCharacter->m_uiID)
                     .U32(std::uint32_t(iAfter - iBefore))
                     .Get());
    kServer.Reply(kRequest, 23, ActSuccess(pkCharacter->m_uiID, uiSerial, usSkill));
    if (kSlot.m_iMonsterHP > 0)
        return true;

    std::printf("  the monster dies\n");
    std::fflush(stdout);
    // The death record names the dead object first and its killer second, as the client's death command reads it.
    kServer.Reply(kRequest, 40, PayloadBuilder().U32(DEMO_MONSTER_ID).U32(pkCharacter->m_uiID).U32(0).Get());
    CountDemoMonsterKill(kServer, kRequest);
    const std::uint64_t ullExperience = std::bit_cast<std::uint64_t>(KILL_EXPERIENCE);
    kServer.Push(
        kRequest, PARAM_FAMILY, 20,
        PayloadBuilder().U32(0).U32(std::uint32_t(ullExperience)).U32(std::uint32_t(ullExperience >> 32)).Get());
    kServer.Push(kRequest, PARAM_FAMILY, 30,
                 PayloadBuilder()
                     .U8(0)
                     .U8(0)
                     .U8(0)
                     .U8(0)
                     .U8(LEVEL_AFTER_KILL)
                     .U32(pkCharacter->m_uiID)
                     .U32(LEVEL_UP_HP)
                     .U32(LEVEL_UP_ACT)
                     .U32(0)
                     .Get());
    // The loot: its entry on the corpse for the character (no party, icon 1, no money), then its look on the ground
    // where the monster fell.
    nettest::Bytes kEntry = PayloadBuilder()
                                .U32(DEMO_LOOT_ID)
                                .U8(DEMO_LOOT_ITEM_KIND)
                                .U16(DEMO_LOOT_ITEM_INDEX)
                                .U16(0)
                                .U16(1)
                                .U8(0)
                                .U32(0)
                                .U32(pkCharacter->m_uiID)
                                .U32(0xFFFFFFFFu)
                                .U8(0)
                                .U32(DEMO_MONSTER_ID)
                                .U32(DEMO_LOOT_SECOND_VALUE)
                                .Get();
    kEntry.resize(DROP_ENTRY_SIZE, 0);
    kServer.Push(kRequest, POSITION_FAMILY, 23, kEntry);
    kServer.Push(kRequest, POSITION_FAMILY, 21,
                 PayloadBuilder()
                     .U32(DEMO_LOOT_ID)
                     .U8(DEMO_LOOT_ITEM_KIND)
                     .U16(DEMO_LOOT_ITEM_INDEX)
                     .U16(0)
                     .U16(1)
                     .U32(0)
                     .Get());
    return true;
}

std::uint32_t ReadWord(const DemoRequest& kRequest, std::uint32_t uiOffset)
{
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, kRequest.m_pucPayload + uiOffset, sizeof uiValue);
    return uiValue;
}

// A skill on a target (4): only the monster can be targeted.
void OnSkillToTarget(DemoServer& kServer, const DemoRequest& kRequest)
{
    const bool bOnMonster = ReadWord(kRequest, 16) == DEMO_MONSTER_ID;
    if (!bOnMonster ||
        !HitMonster(kServer, kRequest, ReadWord(kRequest, 4), std::uint16_t(ReadWord(kRequest, 8) & 0xFF)))
        kServer.Reply(kRequest, 37, PayloadBuilder().U32(0).U32(ACT_CAN_NOT_TARGET).Get());
}

// An attack (10): the town's one monster takes it.
void OnSkillToTargets(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!HitMonster(kServer, kRequest, ReadWord(kRequest, 5), kRequest.m_pucPayload[4]))
        kServer.Reply(kRequest, 37, PayloadBuilder().U32(0).U32(ACT_CAN_NOT_TARGET).Get());
}

// The town's objects a character can select, with the level the target panel shows for each.
struct TargetLevel
{
    std::uint32_t m_uiID;
    std::uint32_t m_uiLevel;
};
constexpr TargetLevel TARGET_LEVELS[] = {{DEMO_MERCHANT_ID, 30},
                                         {DEMO_CITIZEN_ID, 1},
                                         {DEMO_WALKER_ID, DEMO_WALKER_LEVEL},
                                         {DEMO_MONSTER_ID, DEMO_MONSTER_LEVEL}};
constexpr std::uint32_t TARGET_REFUSED = 1;

// A target selection (8, 120: second id, object id) is answered with the target (8, 121: result, id, level); an
// object the town does not have is refused, and the client then clears its target.
void OnSelectTarget(DemoServer& kServer, const DemoRequest& kRequest)
{
    const std::uint32_t uiObjectID = ReadWord(kRequest, 4);
    const bool bInTown = kServer.Slot(kRequest).m_oTownStep.has_value();
    for (const TargetLevel& kTarget : TARGET_LEVELS)
        if (bInTown && kTarget.m_uiID == uiObjectID)
        {
            std::printf("  target %u selected\n", unsigned(uiObjectID));
            std::fflush(stdout);
            kServer.Push(kRequest, PARAM_FAMILY, 121,
                         PayloadBuilder().U32(0).U32(uiObjectID).U32(kTarget.m_uiLevel).Get());
            return;
        }
    kServer.Push(kRequest, PARAM_FAMILY, 121, PayloadBuilder().U32(TARGET_REFUSED).U32(uiObjectID).U32(0).Get());
}

// A target release (8, 125) is confirmed (8, 126).
void OnReleaseTarget(DemoServer& kServer, const DemoRequest& kRequest)
{
    kServer.Push(kRequest, PARAM_FAMILY, 126, PayloadBuilder().U32(0).Get());
}

const DemoHandler s_akHandlers[] = {{4, 32, OnSkillToTarget}, {10, 30, OnSkillToTargets}};
const DemoHandler s_akTargetHandlers[] = {{120, 8, OnSelectTarget}, {125, 1, OnReleaseTarget}};
} // namespace demofight

void RegisterFightFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demofight::ACT_FAMILY, demofight::s_akHandlers, std::size(demofight::s_akHandlers));
    kServer.AddHandlers(demofight::PARAM_FAMILY, demofight::s_akTargetHandlers,
                        std::size(demofight::s_akTargetHandlers));
}
