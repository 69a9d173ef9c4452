// The demo town's other objects (family 5): two NPCs and another player appear when a character has loaded the
// town (the other player's look with its name follows its creation), and the other player walks a loop of waypoints,
// one (5, 80) per step to every character in the town. A client's request of a town player's equipment (7, 20) is
// answered with what the player wears (7, 30).
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace townobjects
{
constexpr std::uint8_t FAMILY = 5;
constexpr std::uint32_t WALKER_ID = DEMO_WALKER_ID;
constexpr const char* WALKER_NAME = DEMO_WALKER_NAME;
constexpr const char* WALKER_GUILD = DEMO_WALKER_GUILD;

struct TownObject
{
    std::uint8_t m_ucType;
    std::uint16_t m_usRecord;
    std::uint32_t m_uiID;
    float m_fX;
    float m_fY;
    std::uint16_t m_usHeading;
};

// A merchant and a citizen beside the entry point, the walking player and a hostile monster.
constexpr TownObject OBJECTS[] = {
    {2, 1, 5001, -150.0f, -450.0f, 49152},
    {5, 1, 5002, 150.0f, -450.0f, 16384},
    {0, 0, WALKER_ID, 0.0f, -400.0f, 0},
    {1, 1, DEMO_MONSTER_ID, DEMO_MONSTER_X, DEMO_MONSTER_Y, 32768},
};

// The walker's loop.
constexpr float LOOP[][2] = {{0.0f, -400.0f}, {200.0f, -400.0f}, {200.0f, -200.0f}, {0.0f, -200.0f}};
constexpr auto STEP_INTERVAL = std::chrono::milliseconds(1500);

nettest::Bytes CreateObject(const TownObject& kObject)
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(kObject.m_ucType).U16(kObject.m_usRecord).U32(kObject.m_uiID).U32(0).U32(0);
    kRecord.U32(std::bit_cast<std::uint32_t>(kObject.m_fX)).U32(std::bit_cast<std::uint32_t>(kObject.m_fY)).U32(0);
    kRecord.U16(kObject.m_usHeading).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(DEMO_MONSTER_HP).U32(DEMO_MONSTER_HP).U32(100).U32(100).U8(0).Get();
}

// The walking player's look (5, 20): its first weapon set, class 0 on the body it was created with, a guild line and
// its name, which its head display shows.
nettest::Bytes WalkerLook()
{
    PayloadBuilder kLook;
    kLook.U32(WALKER_ID).U16(DEMO_LOOK_WEAPON_SET).U8(0).U8(0).U32(0).U32(0).U8(0).U8(0).U32(1).Wide(WALKER_GUILD, 38);
    return kLook.U32(1).U32(0).Name(WALKER_NAME).Get();
}

// A walk from the start to the destination, at the walker's own speed.
nettest::Bytes MoveActor(std::uint32_t uiID, const float afFrom[2], const float afTo[2])
{
    PayloadBuilder kMove;
    kMove.U32(uiID).U32(std::bit_cast<std::uint32_t>(afFrom[0])).U32(std::bit_cast<std::uint32_t>(afFrom[1])).U32(0);
    kMove.U32(std::bit_cast<std::uint32_t>(afTo[0])).U32(std::bit_cast<std::uint32_t>(afTo[1])).U32(0);
    return kMove.U32(0).U8(0).Get();
}

// The item family's answer (7, 30) to a player's equipment request: the 208-byte record of the player's id, result
// 0, appearance value 0 and its 18 part slots of 10 bytes from byte 18 (item kind, 255 for none, then the item's
// record and value and the part state in the last byte).
nettest::Bytes PlayerAllInfo(std::uint32_t uiID, const std::vector<DemoWornItem>& kWorn)
{
    PayloadBuilder kRecord;
    kRecord.U32(uiID).U32(0).Fill(8).U16(0);
    for (std::uint8_t i = 0; i < 18; ++i)
    {
        const DemoWornItem* pkWorn = nullptr;
        for (const DemoWornItem& kItem : kWorn)
            if (kItem.m_ucPartSlot == i)
                pkWorn = &kItem;
        if (pkWorn)
            kRecord.U8(pkWorn->m_ucKind).U16(pkWorn->m_usRecord).U16(0).Fill(4).U8(0);
        else
            kRecord.U8(255).Fill(9);
    }
    nettest::Bytes kBytes = kRecord.Get();
    kBytes.resize(208, 0);
    return kBytes;
}

// A player's equipment asked for by a client that sees it (7, 20: second id, object id): the walker wears the third
// character's outfit, the crowd's players theirs; any other id is answered with result 1 (nothing to put on).
void OnEquipmentRequest(DemoServer& kServer, const DemoRequest& kRequest)
{
    std::uint32_t uiID = 0;
    std::memcpy(&uiID, kRequest.m_pucPayload + 4, 4);
    const std::vector<DemoWornItem> kWorn = uiID == WALKER_ID ? DemoOutfit(2) : DemoCrowdOutfit(kServer, uiID);
    if (kWorn.empty())
    {
        kServer.Reply(kRequest, 30, PayloadBuilder().U32(uiID).U32(1).Fill(200).Get());
        return;
    }
    std::printf("  equipment of player %u\n", unsigned(uiID));
    std::fflush(stdout);
    kServer.Reply(kRequest, 30, PlayerAllInfo(uiID, kWorn));
}

const DemoHandler s_akEquipmentHandlers[] = {{20, 8, OnEquipmentRequest}};
} // namespace townobjects

void RegisterTownEquipment(DemoServer& kServer)
{
    kServer.AddHandlers(7, townobjects::s_akEquipmentHandlers, std::size(townobjects::s_akEquipmentHandlers));
}

void PushTownObjects(DemoServer& kServer, const DemoRequest& kRequest)
{
    for (const townobjects::TownObject& kObject : townobjects::OBJECTS)
    {
        kServer.Push(kRequest, townobjects::FAMILY, 10, townobjects::CreateObject(kObject));
        if (kObject.m_uiID == townobjects::WALKER_ID)
            kServer.Push(kRequest, townobjects::FAMILY, 20, townobjects::WalkerLook());
    }
    PushTownCrowd(kServer, kRequest);
    DemoSlot& kSlot = kServer.Slot(kRequest);
    kSlot.m_oTownStep = 0;
    kSlot.m_iMonsterHP = DEMO_MONSTER_HP;
    kSlot.m_bLootOnGround = true;
    PushPartyInvitation(kServer, kRequest);
}

void WalkTownObjects(DemoServer& kServer)
{
    static auto s_kNextStep = std::chrono::steady_clock::now();
    const auto kNow = std::chrono::steady_clock::now();
    if (kNow < s_kNextStep)
        return;
    s_kNextStep = kNow + townobjects::STEP_INTERVAL;
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kSlot)
                        {
                            if (!kSlot.m_oTownStep)
                                return;
                            std::size_t& stStep = *kSlot.m_oTownStep;
                            const std::size_t stFrom = stStep;
                            stStep = (stStep + 1) % std::size(townobjects::LOOP);
                            const DemoRequest kTo = {DemoServer::WORLD, dwSlot, townobjects::FAMILY, 80, nullptr, 0};
                            kServer.Push(kTo, townobjects::FAMILY, 80,
                                         townobjects::MoveActor(townobjects::WALKER_ID, townobjects::LOOP[stFrom],
                                                                townobjects::LOOP[stStep]));
                            WalkTownCrowd(kServer, dwSlot, stStep);
                        });
}
