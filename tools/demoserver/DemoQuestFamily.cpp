// Family 13 of the demo server, the quests of the skeleton's five: a quest asked of an NPC (10: second id, object id,
// quest position) is granted (11: result 0) and given to the character in the slot numbered as its position (100:
// position, slot), with its first work's counter at 1 (110); giving a quest up (60: slot) is answered done (61). A
// position beyond the five is refused (11: result 3) and nothing is added. The first quest's hunt is the town
// monster's: its kill counts both works full (110) and completes the quest (121); its reward asked at an NPC (130:
// slot, second id, object id, item count, items) is given (131: result 0, slot), the quest ends (40: slot, 0) and
// joins the history once (41: position, 1). A reward for a quest not complete is refused (131: result 6).
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demoquest
{
constexpr std::uint8_t FAMILY = 13;
constexpr std::uint16_t QUESTS = 5;
// The hunting quest, its two works' full counts and the reward's refusal "nothing to give".
constexpr std::uint16_t HUNT_QUEST = 0;
constexpr std::uint16_t HUNT_COUNT = 3;
constexpr std::uint32_t REWARD_REFUSED = 6;

// Whether a connection runs the hunt, and whether its hunt is complete.
struct HuntState
{
    bool m_bHunting = false;
    bool m_bDone = false;
};

HuntState& HuntOf(DemoServer& kServer, const DemoRequest& kRequest)
{
    return kServer.Slot(kRequest).State<HuntState>();
}

void OnQuestByNpc(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::int32_t iObject = 0;
    std::uint16_t usQuest = 0;
    std::memcpy(&iObject, kRequest.m_pucPayload + 4, 4);
    std::memcpy(&usQuest, kRequest.m_pucPayload + 8, 2);
    if (usQuest >= QUESTS)
    {
        kServer.Reply(kRequest, 11, PayloadBuilder().U32(3).U16(usQuest).Get());
        return;
    }
    std::printf("  quest %u taken at npc %d\n", unsigned(usQuest), iObject);
    std::fflush(stdout);
    const std::uint8_t ucSlot = static_cast<std::uint8_t>(usQuest);
    kServer.Reply(kRequest, 11, PayloadBuilder().U32(0).U16(usQuest).Get());
    kServer.Reply(kRequest, 100, PayloadBuilder().U16(usQuest).U8(ucSlot).Get());
    kServer.Reply(kRequest, 110, PayloadBuilder().U8(ucSlot).U8(0).U16(1).Get());
    if (usQuest == HUNT_QUEST)
    {
        HuntOf(kServer, kRequest) = {true, false};
    }
}

void OnReward(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint8_t ucSlot = kRequest.m_pucPayload[0];
    HuntState& kHunt = HuntOf(kServer, kRequest);
    if (ucSlot != HUNT_QUEST || !std::exchange(kHunt.m_bDone, false))
    {
        kServer.Reply(kRequest, 131, PayloadBuilder().U32(REWARD_REFUSED).U8(ucSlot).Get());
        return;
    }
    kHunt.m_bHunting = false;
    std::printf("  quest %u rewarded\n", unsigned(HUNT_QUEST));
    std::fflush(stdout);
    kServer.Reply(kRequest, 131, PayloadBuilder().U32(0).U8(ucSlot).Get());
    kServer.Reply(kRequest, 40, PayloadBuilder().U8(ucSlot).U32(0).Get());
    kServer.Reply(kRequest, 41, PayloadBuilder().U16(HUNT_QUEST).U16(1).Get());
}

void OnGiveUp(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint8_t ucSlot = kRequest.m_pucPayload[0];
    if (ucSlot >= QUESTS)
        return;
    kServer.Reply(kRequest, 61, PayloadBuilder().U32(0).U8(ucSlot).Get());
    if (ucSlot == HUNT_QUEST)
    {
        HuntOf(kServer, kRequest) = {};
    }
}

const DemoHandler s_akHandlers[] = {
    {10, 10, OnQuestByNpc},
    {60, 1, OnGiveUp},
    {130, 10, OnReward},
};
} // namespace demoquest

void CountDemoMonsterKill(DemoServer& kServer, const DemoRequest& kRequest)
{
    using namespace demoquest;
    HuntState& kHunt = HuntOf(kServer, kRequest);
    if (!kHunt.m_bHunting || std::exchange(kHunt.m_bDone, true))
        return;
    std::printf("  quest %u complete\n", unsigned(HUNT_QUEST));
    std::fflush(stdout);
    const std::uint8_t ucSlot = static_cast<std::uint8_t>(HUNT_QUEST);
    kServer.Push(kRequest, FAMILY, 110, PayloadBuilder().U8(ucSlot).U8(0).U16(HUNT_COUNT).Get());
    kServer.Push(kRequest, FAMILY, 110, PayloadBuilder().U8(ucSlot).U8(1).U16(HUNT_COUNT).Get());
    kServer.Push(kRequest, FAMILY, 121, PayloadBuilder().U8(ucSlot).U8(1).Get());
}

void RegisterQuestFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demoquest::FAMILY, demoquest::s_akHandlers, std::size(demoquest::s_akHandlers));
}
