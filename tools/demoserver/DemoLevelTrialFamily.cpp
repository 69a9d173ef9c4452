// Family 33 of the demo server, the level trial: a request for a place (1) is answered with a reservation (2: 0),
// the place in the queue (3: 1) and the offer to enter (4: 90 seconds); entering (10) puts the party inside the
// tower's first of five floors (5: state 1, ten minutes); leaving (6) sends the ranking (8: the best party of three
// and one more) and the party's result (9: the entered character alone on the second floor, 20 minutes).
#include <cstdio>
#include <iterator>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demotrial
{
constexpr std::uint8_t FAMILY = 33;
constexpr std::uint32_t ENTRY_SECONDS = 90;
constexpr std::uint32_t TOWER_MS = 600000;
constexpr std::uint8_t FLOORS = 5;

// One 72-byte party record: member count, six (class, gender) pairs (the demo classes 0-2), last floor, time,
// leader name.
PayloadBuilder& PartyRecord(PayloadBuilder& kRecord, std::uint8_t ucCount, std::uint8_t ucFloor, std::uint32_t uiMs,
                            const char* pcLeader)
{
    kRecord.U8(ucCount);
    for (std::uint8_t i = 0; i < 6; ++i)
        kRecord.U8(i < ucCount ? static_cast<std::uint8_t>(i % 3) : 0).U8(0);
    return kRecord.U8(ucFloor).U32(uiMs).Name(pcLeader);
}

void OnRequest(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 2, PayloadBuilder().U32(0).Get());
    kServer.Reply(kRequest, 3, PayloadBuilder().U32(1).Get());
    kServer.Reply(kRequest, 4, PayloadBuilder().U32(ENTRY_SECONDS).Get());
}

void OnEnter(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 5, PayloadBuilder().U8(1).U8(0).U32(TOWER_MS).U8(0).U8(FLOORS).Get());
}

void OnLeave(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    PayloadBuilder kRanking;
    PartyRecord(kRanking, 3, 4, 3725000, "Rowan");
    PartyRecord(kRanking, 2, 2, 4000000, "Wanderer");
    kRanking.Fill(3 * 72);
    kServer.Reply(kRequest, 8, kRanking.Get());
    PayloadBuilder kResult;
    kResult.U8(1).U8(0).U8(0).U8(15).U8(1).Name(pkCharacter->m_kName.c_str()).Fill(5 * 58);
    kServer.Reply(kRequest, 9, kResult.U8(1).U32(1200000).Fill(2).Get());
}

const DemoHandler s_akHandlers[] = {
    {1, 1, OnRequest},
    {10, 1, OnEnter},
    {6, 1, OnLeave},
};
} // namespace demotrial

void RegisterLevelTrialFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demotrial::FAMILY, demotrial::s_akHandlers, std::size(demotrial::s_akHandlers));
}
