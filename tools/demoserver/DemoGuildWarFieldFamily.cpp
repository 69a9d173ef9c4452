// The demo server's guild-war pieces on the port-war field, asked for by the game master's cheats: "gwpoints" sends
// the owner changes (80, 36) of two capture points beside the character's start point, the defence's north of it
// and the offence's south of it, as the battle server does when a point is taken; "gwwall" sends the phase (80, 16)
// of the wait before a battle, in which the client raises the start area's wall (at the field's origin, the wall
// place of a field with no call-in) and shows the score window.
#include <bit>
#include <cstdio>
#include <string>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "DemoSlot.h"

using nettest::PayloadBuilder;

namespace guildwarfieldfamily
{
constexpr std::uint8_t GUILDWAR_FAMILY = 80;
constexpr std::uint8_t PHASE_INFO = 16;
constexpr std::uint8_t POINT_OWNER = 36;
constexpr std::uint32_t PHASE_WAITING = 0;
constexpr std::uint32_t GM_AUTHORITY = 4;
// The two points' object ids and their distance from the start point.
constexpr std::uint32_t DEFENCE_POINT_ID = 9101;
constexpr std::uint32_t OFFENCE_POINT_ID = 9102;
constexpr float POINT_OFFSET = 150.0f;

struct PointCode
{
    std::uint32_t m_uiID;
    const char* m_pcCode;
    std::uint32_t m_uiSide;
    float m_fY;
};

nettest::Bytes PointOwner(const PointCode& kPoint)
{
    PayloadBuilder kBody;
    kBody.U32(kPoint.m_uiID).Text(kPoint.m_pcCode, 12).U32(kPoint.m_uiSide);
    DemoF32(DemoF32(DemoF32(kBody, DEMO_PORTWAR_START_X), kPoint.m_fY), 0.0f);
    return kBody.Get();
}
} // namespace guildwarfieldfamily

bool AnswerGuildWarFieldCheat(DemoServer& kServer, const DemoRequest& kRequest, const std::string& kText)
{
    using namespace guildwarfieldfamily;
    if (kText != "gwpoints" && kText != "gwwall")
        return false;
    const DemoSlot* pkSlot = kServer.FindSlot(DemoServer::WORLD, kRequest.m_dwSlot);
    const DemoAccount* pkAccount = pkSlot && pkSlot->IsEntered() ? kServer.FindAccount(pkSlot->m_kAccount) : nullptr;
    if (!pkAccount || pkAccount->m_uiAuthority < GM_AUTHORITY)
    {
        std::printf("  guild-war cheat refused: not a game master\n");
        return true;
    }
    if (kText == "gwwall")
    {
        // Phase, elapsed seconds and both scores after a word the client does not read.
        kServer.Push(kRequest, GUILDWAR_FAMILY, PHASE_INFO,
                     PayloadBuilder().U32(0).U32(PHASE_WAITING).U32(0).U32(0).U32(0).Get());
        std::printf("port-war field: the wait before a battle\n");
        std::fflush(stdout);
        return true;
    }
    const PointCode akPoints[] = {
        {DEFENCE_POINT_ID, "gp0001", 0, DEMO_PORTWAR_START_Y + POINT_OFFSET},
        {OFFENCE_POINT_ID, "gp0002", 1, DEMO_PORTWAR_START_Y - POINT_OFFSET},
    };
    for (const PointCode& kPoint : akPoints)
        kServer.Push(kRequest, GUILDWAR_FAMILY, POINT_OWNER, PointOwner(kPoint));
    std::printf("port-war field: two capture points taken\n");
    std::fflush(stdout);
    return true;
}
