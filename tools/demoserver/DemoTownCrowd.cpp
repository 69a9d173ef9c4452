// The demo town's crowd (demoserver --crowd N): N more players and monsters, every other one a player with a name
// and a guild line, standing in rows ahead of the entry point. Each walks a square of its own, one corner
// per town step, and every third step each player hits the monster beside it, whose HP bar drops to a fifth of its HP
// and stays there. The crowd is for measuring the town's frame with many actors; it takes no part in the demo's fight.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace towncrowd
{
constexpr std::uint8_t POSITION_FAMILY = 5;
constexpr std::uint8_t PARAM_FAMILY = 8;
constexpr std::uint8_t ACT_FAMILY = 6;
constexpr std::uint32_t FIRST_ID = 30001;
constexpr std::uint32_t ROW_LENGTH = 20;
constexpr float SPACING = 60.0f;
constexpr float FIRST_X = -float(ROW_LENGTH - 1) * SPACING / 2.0f;
constexpr float FIRST_Y = -300.0f;
// The corners of each actor's square, from its home point.
constexpr float SQUARE[][2] = {{0.0f, 0.0f}, {30.0f, 0.0f}, {30.0f, 30.0f}, {0.0f, 30.0f}};
constexpr std::int32_t HP = 100;
constexpr std::int32_t HIT = 20;
constexpr std::size_t FIGHT_EVERY = 3;
constexpr std::uint32_t ACT_SUCCESS_SIZE = 624;

bool IsPlayer(std::uint32_t uiIndex)
{
    return uiIndex % 2 == 0;
}

std::uint32_t IDOf(std::uint32_t uiIndex)
{
    return FIRST_ID + uiIndex;
}

void HomeOf(std::uint32_t uiIndex, float& fX, float& fY)
{
    fX = FIRST_X + float(uiIndex % ROW_LENGTH) * SPACING;
    fY = FIRST_Y + float(uiIndex / ROW_LENGTH) * SPACING;
}

// The object's creation (5, 10): type 0 a player, 1 a monster of record 1, at its home point with full HP.
nettest::Bytes CreateObject(std::uint32_t uiIndex)
{
    float fX = 0.0f;
    float fY = 0.0f;
    HomeOf(uiIndex, fX, fY);
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(IsPlayer(uiIndex) ? 0 : 1).U16(IsPlayer(uiIndex) ? 0 : 1).U32(IDOf(uiIndex)).U32(0).U32(0);
    DemoF32(DemoF32(kRecord, fX), fY).U32(0);
    kRecord.U16(std::uint16_t(uiIndex * 4099u)).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(HP).U32(HP).U32(100).U32(100).U8(0).Get();
}

// A player's look (5, 20): its first weapon set, class 0 on the body it was created with, a guild line and its name.
nettest::Bytes PlayerLook(std::uint32_t uiIndex)
{
    char acName[16];
    std::snprintf(acName, sizeof(acName), "Crowd%03u", unsigned(uiIndex));
    PayloadBuilder kLook;
    kLook.U32(IDOf(uiIndex)).U16(DEMO_LOOK_WEAPON_SET).U8(0).U8(0).U32(0).U32(0).U8(0).U8(0).U32(1).Wide("Crowd", 38);
    return kLook.U32(1).U32(0).Name(acName).Get();
}

// A walk from the corner before to the next one.
nettest::Bytes MoveActor(std::uint32_t uiID, float fFromX, float fFromY, float fX, float fY)
{
    PayloadBuilder kMove;
    DemoF32(DemoF32(kMove.U32(uiID), fFromX), fFromY).U32(0);
    DemoF32(DemoF32(kMove, fX), fY).U32(0);
    return kMove.U32(0).U8(0).Get();
}

// The player's hit on the monster beside it (6, 23), as another character's act success.
nettest::Bytes Hit(std::uint32_t uiPlayer, std::uint32_t uiMonster, float fX, float fY, std::uint32_t uiSerial)
{
    PayloadBuilder kRecord;
    DemoF32(DemoF32(kRecord.U32(IDOf(uiPlayer)).U32(IDOf(uiMonster)), fX), fY).U32(0);
    kRecord.U32(uiSerial).U16(0).U8(0).U16(0).U8(0).U32(0);
    DemoF32(DemoF32(kRecord, fX - SPACING), fY).U32(0);
    kRecord.U8(1).U32(IDOf(uiMonster)).U8(0).U8(0).U32(std::uint32_t(HIT)).U8(0).U8(255).U16(0).U32(0);
    nettest::Bytes kBytes = kRecord.Get();
    kBytes.resize(ACT_SUCCESS_SIZE, 0);
    return kBytes;
}
} // namespace towncrowd

void PushTownCrowd(DemoServer& kServer, const DemoRequest& kRequest)
{
    for (std::uint32_t i = 0; i < kServer.GetCrowd(); ++i)
    {
        kServer.Push(kRequest, towncrowd::POSITION_FAMILY, 10, towncrowd::CreateObject(i));
        if (towncrowd::IsPlayer(i))
            kServer.Push(kRequest, towncrowd::POSITION_FAMILY, 20, towncrowd::PlayerLook(i));
    }
    kServer.Slot(kRequest).m_kCrowdHP.assign(kServer.GetCrowd(), towncrowd::HP);
}

void WalkTownCrowd(DemoServer& kServer, DWORD dwSlot, std::size_t stStep)
{
    if (kServer.GetCrowd() == 0)
        return;
    const DemoRequest kTo = {DemoServer::WORLD, dwSlot, towncrowd::POSITION_FAMILY, 80, nullptr, 0};
    const float* pfCorner = towncrowd::SQUARE[stStep % std::size(towncrowd::SQUARE)];
    const float* pfFrom = towncrowd::SQUARE[(stStep + std::size(towncrowd::SQUARE) - 1) % std::size(towncrowd::SQUARE)];
    std::vector<std::int32_t>& kHP = kServer.Slot(DemoServer::WORLD, dwSlot).m_kCrowdHP;
    kHP.resize(kServer.GetCrowd(), towncrowd::HP);
    for (std::uint32_t i = 0; i < kServer.GetCrowd(); ++i)
    {
        float fX = 0.0f;
        float fY = 0.0f;
        towncrowd::HomeOf(i, fX, fY);
        kServer.Push(kTo, towncrowd::POSITION_FAMILY, 80,
                     towncrowd::MoveActor(towncrowd::IDOf(i), fX + pfFrom[0], fY + pfFrom[1], fX + pfCorner[0],
                                          fY + pfCorner[1]));
        fX += pfCorner[0];
        fY += pfCorner[1];
        // Every third step each player hits the monster after it in its row, down to a fifth of its HP.
        const std::uint32_t uiMonster = i + 1;
        if (stStep % towncrowd::FIGHT_EVERY != 0 || !towncrowd::IsPlayer(i) || uiMonster >= kServer.GetCrowd())
            continue;
        kHP[uiMonster] = std::max(kHP[uiMonster] - towncrowd::HIT, towncrowd::HIT);
        kServer.Push(kTo, towncrowd::ACT_FAMILY, 23,
                     towncrowd::Hit(i, uiMonster, fX + towncrowd::SPACING, fY, std::uint32_t(stStep)));
        kServer.Push(kTo, towncrowd::PARAM_FAMILY, 11,
                     PayloadBuilder().U32(std::uint32_t(kHP[uiMonster])).U32(towncrowd::IDOf(uiMonster)).U32(0).Get());
    }
}

std::vector<DemoWornItem> DemoCrowdOutfit(const DemoServer& kServer, std::uint32_t uiID)
{
    if (uiID < towncrowd::FIRST_ID || uiID - towncrowd::FIRST_ID >= kServer.GetCrowd() ||
        !towncrowd::IsPlayer(uiID - towncrowd::FIRST_ID))
        return {};
    // The players take the three characters' outfits in turn.
    return DemoOutfit(static_cast<std::uint8_t>(2 * ((uiID - towncrowd::FIRST_ID) / 2 % 3)));
}
