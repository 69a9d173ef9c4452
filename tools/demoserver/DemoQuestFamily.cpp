// Family 13 of the demo server, the quests of the skeleton's five: a quest asked of an NPC (10: second id, object id,
// quest position) is granted (11: result 0) and given to the character in the slot numbered as its position (100:
// position, slot), with its first work's counter at 1 (110); giving a quest up (60: slot) is answered done (61). A
// position beyond the five is refused (11: result 3) and nothing is added.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demoquest
{
constexpr std::uint8_t FAMILY = 13;
constexpr std::uint16_t QUESTS = 5;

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
}

void OnGiveUp(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint8_t ucSlot = kRequest.m_pucPayload[0];
    if (ucSlot >= QUESTS)
        return;
    kServer.Reply(kRequest, 61, PayloadBuilder().U32(0).U8(ucSlot).Get());
}

const DemoHandler s_akHandlers[] = {
    {10, 10, OnQuestByNpc},
    {60, 1, OnGiveUp},
};
} // namespace demoquest

void RegisterQuestFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demoquest::FAMILY, demoquest::s_akHandlers, std::size(demoquest::s_akHandlers));
}
