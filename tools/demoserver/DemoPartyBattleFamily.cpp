// The demo's party battle: the character's consent to a party battle (11, 140) is granted (11, 141 with 0) and,
// while the character consents, the battle against Corwin's party begins at once: the start (25, 56) with the
// arena in the demo town and a line-up time of 20 seconds, both line-ups (25, 58: the own party of three with
// Rowan leading as the second record, Corwin's of two) and both sides' living counts (25, 71). A withdrawn consent
// (0) is granted and starts nothing.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace
{
constexpr std::uint8_t PARTY_FAMILY = 11;
constexpr std::uint8_t WAR_FAMILY = 25;
// The party the walker's invitation makes (DemoSocialFamilies.cpp) and the opposing party.
constexpr std::uint32_t OWN_PARTY_ID = DEMO_PARTY_ID;
constexpr std::uint32_t OPPOSING_PARTY_ID = 88;
constexpr std::uint32_t LINE_UP_MILLISECONDS = 20000;
constexpr std::uint8_t DEMO_CLASS = 1;

struct LineUpEntry
{
    const char* m_pcName;
    std::uint16_t m_usLevel;
    std::uint32_t m_uiID;
};

constexpr std::uint32_t MARIN_ID = DEMO_MARIN_ID;
constexpr LineUpEntry OPPONENTS[] = {{"Corwin", 14, 7101}, {"Grimble", 9, 7102}};

// A line-up record: class, face, level, the name in 27 UTF-16 units, the object id; 62 bytes.
void AddRecord(PayloadBuilder& kBuilder, const char* pcName, std::uint16_t usLevel, std::uint32_t uiID)
{
    kBuilder.U8(DEMO_CLASS).U8(0).U16(usLevel).Wide(pcName, 54).U32(uiID);
}

void OnBattleReady(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint8_t ucReady = kRequest.m_pucPayload[0];
    std::printf("party battle: %s's consent %u granted\n", pkCharacter->m_kName.c_str(), ucReady);
    std::fflush(stdout);
    kServer.Reply(kRequest, 141, PayloadBuilder().U32(0).Get());
    if (ucReady == 0)
        return;
    // The arena beside the town's fountain, no stake.
    PayloadBuilder kArena;
    kArena.U32(OPPOSING_PARTY_ID).Text(DEMO_MAP_CODE, 7);
    DemoF32(DemoF32(DemoF32(kArena, 100.0f), -300.0f), 0.0f).U32(0).U32(LINE_UP_MILLISECONDS);
    kServer.Push(kRequest, WAR_FAMILY, 56, DemoF32(kArena, 0.0f).Get());
    PayloadBuilder kOwn;
    kOwn.U32(OWN_PARTY_ID).U8(1).U8(3);
    AddRecord(kOwn, pkCharacter->m_kName.c_str(), pkCharacter->m_ucLandLevel, pkCharacter->m_uiID);
    AddRecord(kOwn, DEMO_WALKER_NAME, DEMO_WALKER_LEVEL, DEMO_WALKER_ID);
    AddRecord(kOwn, "Marin", 12, MARIN_ID);
    kServer.Push(kRequest, WAR_FAMILY, 58, kOwn.Get());
    PayloadBuilder kOpposing;
    kOpposing.U32(OPPOSING_PARTY_ID).U8(0).U8(static_cast<std::uint8_t>(std::size(OPPONENTS)));
    for (const LineUpEntry& kEntry : OPPONENTS)
        AddRecord(kOpposing, kEntry.m_pcName, kEntry.m_usLevel, kEntry.m_uiID);
    kServer.Push(kRequest, WAR_FAMILY, 58, kOpposing.Get());
    kServer.Push(kRequest, WAR_FAMILY, 71, PayloadBuilder().U32(OWN_PARTY_ID).U16(3).Get());
    kServer.Push(kRequest, WAR_FAMILY, 71,
                 PayloadBuilder().U32(OPPOSING_PARTY_ID).U16(static_cast<std::uint16_t>(std::size(OPPONENTS))).Get());
    std::printf("party battle: started against Corwin's party\n");
    std::fflush(stdout);
}

const DemoHandler s_akHandlers[] = {{140, 1, OnBattleReady}};
} // namespace

void RegisterPartyBattle(DemoServer& kServer)
{
    kServer.AddHandlers(PARTY_FAMILY, s_akHandlers, std::size(s_akHandlers));
}
