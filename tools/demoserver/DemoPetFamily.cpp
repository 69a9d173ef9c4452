// The demo character's pet: every character wears a combat pet item in its pet slot (the download's item block
// carries it, followed by the pet's record), and the summon request (6, 100) is answered with the pet's record
// (7, 190), the summon (6, 101), the pet's stats block (8, 52) and its world object beside the entry point (5, 10), so
// that the client shows the pet, its mini view, bars and stats; the unsummon (6, 102) with its cooldown (6, 103) and
// the object's removal (5, 40). The server keeps no pet state: the client refuses a second summon itself.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace demopet
{
constexpr std::uint8_t ACT_FAMILY = 6;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t PARAMETER_FAMILY = 8;
constexpr std::uint8_t POSITION_FAMILY = 5;
// The pet's world object: table type 3 (pets), the pet table's first row, beside the character's entry point.
constexpr std::uint8_t PET_TABLE_TYPE = 3;
constexpr float PET_X = DEMO_START_X + 60.0f;
constexpr float PET_Y = DEMO_START_Y;
// The pet item: kind 44 (pets), the pet table's first row, worn in the equipment storage's pet slot 12.
constexpr std::uint8_t PET_ITEM_KIND = 44;
constexpr std::uint8_t EQUIP_STORAGE = 1;
constexpr std::uint16_t PET_SLOT = 12;
constexpr std::uint16_t PET_SERIAL = 90;
// The summoned pet's world object, its cooldown and its AI mode (2 passive).
constexpr std::uint32_t PET_OBJECT_ID = 8101;
constexpr std::uint32_t SUMMON_COOLDOWN_MS = 5000;
constexpr std::uint32_t PET_AI_MODE = 2;
// The pet's level, experience, HP and MP (of the stats block's maximums), grade, traits and trait grades.
constexpr std::uint8_t PET_LEVEL = 3;
constexpr double PET_EXP = 40.0;
constexpr std::int32_t PET_HP = 90, PET_MAX_HP = 120, PET_MP = 45, PET_MAX_MP = 60;
constexpr std::int32_t PET_GRADE = 2;
constexpr std::int32_t PET_TRAITS[3] = {6000, 4500, 3000};
constexpr std::int32_t PET_TRAIT_GRADES[3] = {1, 2, 3};
// The stats block carries 58 words; the pet window shows words of the first 55.
constexpr std::uint32_t STAT_WORDS = 58;

// The pet record as the pet item data (7, 190) carries it, not summoned yet.
nettest::Bytes PetItemData()
{
    DemoPetValues kValues;
    kValues.m_ucLevel = PET_LEVEL;
    kValues.m_dExp = PET_EXP;
    kValues.m_iGrade = PET_GRADE;
    std::copy(std::begin(PET_TRAITS), std::end(PET_TRAITS), kValues.m_aiTraits);
    std::copy(std::begin(PET_TRAIT_GRADES), std::end(PET_TRAIT_GRADES), kValues.m_aiTraitGrades);
    kValues.m_iHP = PET_HP;
    kValues.m_iMP = PET_MP;
    PayloadBuilder kData;
    kData.U32(1).U16(PET_SLOT).U16(PET_SERIAL);
    return kData.Append(DemoPetRecord(kValues)).Get();
}

// The summon's success: result 0, the pet's object and table row, the cooldown, the AI mode, the five empty skill
// slots and their values.
nettest::Bytes SummonResult()
{
    PayloadBuilder kResult;
    kResult.U32(0).U32(PET_OBJECT_ID).U16(0).U32(SUMMON_COOLDOWN_MS).Fill(8).U32(PET_AI_MODE);
    for (int i = 0; i < 5; ++i)
        kResult.U16(0xFFFF);
    return kResult.Fill(40).Get();
}

// The stat words: maximum HP and MP (8, 9), attack kind 0's attack 12 ~ 18, hit rate 85, speed 1.5 s, range
// 1.5 m and critical rate 5 (10-15), magic defence 7 (25), defence 20 (28), evasion 9 (29).
nettest::Bytes StatsBlock()
{
    std::int32_t aiWords[STAT_WORDS] = {};
    aiWords[8] = PET_MAX_HP;
    aiWords[9] = PET_MAX_MP;
    const std::int32_t aiAttack[] = {12, 18, 85, 1500, 150, 5};
    std::copy(std::begin(aiAttack), std::end(aiAttack), aiWords + 10);
    aiWords[25] = 7;
    aiWords[28] = 20;
    aiWords[29] = 9;
    PayloadBuilder kBlock;
    for (const std::int32_t iWord : aiWords)
        kBlock.U32(static_cast<std::uint32_t>(iWord));
    return kBlock.Get();
}

// The pet's world object (5, 10) with its maximum and current HP and MP.
nettest::Bytes PetObject()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(PET_TABLE_TYPE).U16(0).U32(PET_OBJECT_ID).U32(0).U32(0);
    kRecord.U32(std::bit_cast<std::uint32_t>(PET_X)).U32(std::bit_cast<std::uint32_t>(PET_Y)).U32(0);
    kRecord.U16(0).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(PET_MAX_HP).U32(PET_HP).U32(PET_MAX_MP).U32(PET_MP).U8(0).Get();
}

void OnSummon(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("  pet %u summoned\n", PET_OBJECT_ID);
    kServer.Push(kRequest, ITEM_FAMILY, 190, PetItemData());
    kServer.Reply(kRequest, 101, SummonResult());
    kServer.Push(kRequest, PARAMETER_FAMILY, 52, StatsBlock());
    kServer.Push(kRequest, POSITION_FAMILY, 10, PetObject());
}

// The unsummon: the pet goes back with the same cooldown.
void OnUnsummon(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 103, PayloadBuilder().U32(SUMMON_COOLDOWN_MS).Get());
    kServer.Push(kRequest, POSITION_FAMILY, 40, PayloadBuilder().U32(PET_OBJECT_ID).U32(0).Get());
}

const DemoHandler s_akHandlers[] = {
    {100, 0, OnSummon},
    {102, 0, OnUnsummon},
};
} // namespace demopet

void AddDemoPetItem(std::vector<nettest::ShortItem>& kItems)
{
    const auto ucNext = static_cast<std::uint8_t>(kItems.size());
    kItems.push_back(
        {demopet::PET_ITEM_KIND, 0, demopet::EQUIP_STORAGE, demopet::PET_SLOT, ucNext, demopet::PET_SERIAL, 0});
}

void PushDemoPetData(DemoServer& kServer, const DemoRequest& kRequest)
{
    kServer.Push(kRequest, demopet::ITEM_FAMILY, 190, demopet::PetItemData());
}

void RegisterPetFamily(DemoServer& kServer)
{
    kServer.AddHandlers(demopet::ACT_FAMILY, demopet::s_akHandlers, std::size(demopet::s_akHandlers));
}
