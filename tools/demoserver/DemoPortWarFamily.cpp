// The demo server's port-war field and sea tutorial: the game master's cheat "warp CODE" sends the map-out answer
// (5, 150) to the town "tn1" or to the port-war field "pw1" (a map of kind 6 in the demo's map table, where no war
// runs); the field's world-loaded report (3, 19) that follows is answered with the character's placement there (5, 5)
// instead of the town's or the sea's. Asking for the sea tutorial from land (14, 200) is allowed at once (14, 204).
#include <bit>
#include <cstdio>
#include <iterator>
#include <string>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace portwarfamily
{
constexpr std::uint32_t GM_AUTHORITY = 4;

// A connection whose next world-loaded report comes from the field.
struct FieldArrival
{
};

const std::string* SlotAccount(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoSlot* pkSlot = kServer.FindSlot(DemoServer::WORLD, kRequest.m_dwSlot);
    return pkSlot && pkSlot->IsEntered() ? &pkSlot->m_kAccount : nullptr;
}

// (14, 200): the tutorial's sea is entered at once.
void OnLandToTutorial(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("sea tutorial: entered\n");
    std::fflush(stdout);
    kServer.Reply(kRequest, 204, PayloadBuilder().U8(0).Get());
}

constexpr DemoHandler SHIP_HANDLERS[] = {
    {200, 1, &OnLandToTutorial},
};
} // namespace portwarfamily

// The field's capture points (DemoGuildWarFieldFamily.cpp).
bool AnswerGuildWarFieldCheat(DemoServer& kServer, const DemoRequest& kRequest, const std::string& kText);

bool AnswerWarpCheat(DemoServer& kServer, const DemoRequest& kRequest, const std::string& kText)
{
    if (AnswerGuildWarFieldCheat(kServer, kRequest, kText))
        return true;
    const std::string* pkName = portwarfamily::SlotAccount(kServer, kRequest);
    const DemoAccount* pkAccount = pkName ? kServer.FindAccount(*pkName) : nullptr;
    if (!pkAccount || kText.rfind("warp ", 0) != 0)
        return false;
    if (pkAccount->m_uiAuthority < portwarfamily::GM_AUTHORITY)
    {
        std::printf("  warp refused: not a game master\n");
        return true;
    }
    const std::string kCode = kText.substr(5);
    if (kCode != DEMO_MAP_CODE && kCode != DEMO_PORTWAR_MAP_CODE)
    {
        std::printf("  warp refused: no map %s\n", kCode.c_str());
        return true;
    }
    // The sea's ships stay behind.
    kServer.Slot(kRequest).LeaveSea();
    if (kCode == DEMO_PORTWAR_MAP_CODE)
    {
        kServer.Slot(kRequest).State<portwarfamily::FieldArrival>();
        DemoPushMapOut(kServer, kRequest, DEMO_PORTWAR_MAP_CODE, DEMO_PORTWAR_START_X, DEMO_PORTWAR_START_Y, 0);
    }
    else
        DemoPushMapOut(kServer, kRequest, DEMO_MAP_CODE, DEMO_START_X, DEMO_START_Y, 0);
    std::printf("  warp to %s\n", kCode.c_str());
    std::fflush(stdout);
    return true;
}

bool PushFieldArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID)
{
    DemoSlot& kSlot = kServer.Slot(kRequest);
    if (!kSlot.FindState<portwarfamily::FieldArrival>())
        return false;
    kSlot.EraseState<portwarfamily::FieldArrival>();
    PayloadBuilder kMapIn;
    kMapIn.U32(0).U32(uiCharacterID);
    kMapIn.U32(std::bit_cast<std::uint32_t>(DEMO_PORTWAR_START_X))
        .U32(std::bit_cast<std::uint32_t>(DEMO_PORTWAR_START_Y))
        .U32(0);
    kMapIn.U16(DEMO_START_HEADING).U32(0);
    kServer.Push(kRequest, 5, 5, kMapIn.Get());
    std::printf("port-war field: character %u placed\n", uiCharacterID);
    std::fflush(stdout);
    return true;
}

void RegisterPortWarFamily(DemoServer& kServer)
{
    kServer.AddHandlers(14, portwarfamily::SHIP_HANDLERS, std::size(portwarfamily::SHIP_HANDLERS));
}
