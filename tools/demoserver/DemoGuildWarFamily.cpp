// The demo server's guild war (family 80) and its battle server. The world set plays both servers: a connection is
// on the home server or, after the switch, on the battle server, which this file keeps per connection slot.
//
// At home: the reservation state (80, 62) is answered with none (80, 63, territory 4); a reservation request
// (80, 1) is granted (80, 2); the chat cheat "guildwar" calls the character in (80, 12) for territory 0 on the
// offence, with the portal pairs of the demo's portal table ("tr0000" to the battle, "tr0001" home). The battle
// portal (80, 60) is granted (80, 61) with the map-out to the field "pw1"; the battle server's address (80, 5) is
// this world set (80, 6); the move (80, 7) is granted (80, 8) and hands the session over: the next connection
// that logs in with the session's key (2, 8) is on the battle server (2, 9 and the character list). The login key
// of each entered slot is the one its world entry carried; any other key is refused (2, 9 with 5).
//
// On the battle server the field's world-loaded report places the character on the field and plays a short battle:
// the two guilds (80, 39), the waiting phase (80, 16), the battle (80, 17), a capture point taken by the offence
// (80, 36, 35) with its score (80, 34), the end (80, 17 phase 2), the result (80, 40), and after it the notice
// that sends everyone home (80, 100, code 0). The home portal (80, 60) is granted with the map-out to the town
// "tn1", and the move hands the session back to the home server. A cancel (80, 3) is answered (80, 4, reason 0).
#include <bit>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace demoguildwar
{
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t FAMILY = 80;
constexpr std::uint8_t LOGIN_FAMILY = 2;
constexpr std::uint32_t TERRITORY = 0;
constexpr std::uint32_t NO_TERRITORY = 4;
constexpr std::uint32_t OFFENCE = 1;
constexpr std::uint16_t CLOCK_HOUR = 20;
constexpr std::uint16_t CLOCK_MINUTE = 0;
constexpr std::uint32_t LOGIN_REFUSED = 5;
// The first two records of the demo's portal table (numbers 1 and 2, both texts the record's code).
constexpr const char* BATTLE_PORTAL = "tr0000";
constexpr const char* HOME_PORTAL = "tr0001";
constexpr std::uint32_t BATTLE_PORTAL_ID = 1;
constexpr std::uint32_t HOME_PORTAL_ID = 2;
// The battle's phase lengths in seconds, the wall on the field and the capture point.
constexpr std::uint32_t START_WAIT = 3;
constexpr std::uint32_t BATTLE_LENGTH = 600;
constexpr std::uint32_t AFTER_LENGTH = 30;
constexpr float WALL_X = DEMO_PORTWAR_START_X;
constexpr float WALL_Y = DEMO_PORTWAR_START_Y;
constexpr std::uint32_t POINT_ID = 8001;
constexpr float POINT_X = 300.0f;
constexpr float POINT_Y = 200.0f;
constexpr const char* OFFENCE_GUILD = "Tide Runners";
constexpr const char* DEFENCE_GUILD = DEMO_WALKER_GUILD;

enum eWhere
{
    eHome,
    eCalledIn,
    eBattle,
};

// The guild war's state of one connection of the world set, in its slot record (DemoSlot).
struct WarSlot
{
    eWhere m_eWhere = eHome;
    bool m_bBattlePortal = false; // the battle portal was granted (the address may be asked)
    bool m_bHomePortal = false;   // the home portal was granted
    bool m_bHandedOver = false;   // the slot logged in with a handed-over session
    // The battle's next event and its number, once the character stands on the field.
    bool m_bOnField = false;
    Clock::time_point m_kNext;
    int m_iEvent = 0;
};

// The guild war's state of a slot that entered the world (made afresh by each entry and each key login).
WarSlot* Slot(DemoServer& kServer, DWORD dwSlot)
{
    DemoSlot* pkRecord = kServer.FindSlot(DemoServer::WORLD, dwSlot);
    return pkRecord && pkRecord->IsEntered() ? pkRecord->FindState<WarSlot>() : nullptr;
}

void Say(const char* pcLine, DWORD dwSlot)
{
    std::printf("guild war: %s (slot %u)\n", pcLine, dwSlot);
    std::fflush(stdout);
}

// (80, 62): nothing is reserved until the character is called in.
void OnReservationState(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 63, PayloadBuilder().U32(NO_TERRITORY).U16(0).U16(0).Get());
}

// (80, 1) {territory, member count, 24 member ids, guild id}: granted for a territory and a count that fit.
void OnReservation(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint32_t uiTerritory = DemoU32At(kRequest.m_pucPayload);
    const std::uint32_t uiCount = DemoU32At(kRequest.m_pucPayload + 4);
    const std::uint32_t uiResult = uiTerritory < NO_TERRITORY && uiCount >= 1 && uiCount <= 24 ? 0 : 1;
    std::printf("guild war: reservation of territory %u with %u members: %s\n", uiTerritory, uiCount,
                uiResult == 0 ? "granted" : "refused");
    std::fflush(stdout);
    kServer.Reply(kRequest, 2, PayloadBuilder().U32(uiResult).U32(uiTerritory).U16(CLOCK_HOUR).U16(CLOCK_MINUTE).Get());
}

// (80, 3) {territory, guild id}: the reservation is gone (reason 0); a called-in slot is at home again.
void OnCancel(DemoServer& kServer, const DemoRequest& kRequest)
{
    WarSlot* pkSlot = Slot(kServer, kRequest.m_dwSlot);
    if (!pkSlot)
        return;
    if (pkSlot->m_eWhere == eCalledIn)
        pkSlot->m_eWhere = eHome;
    Say("reservation cancelled", kRequest.m_dwSlot);
    kServer.Reply(kRequest, 4, PayloadBuilder().U32(0).Get());
}

// (80, 60) {portal id, flag}: the battle portal for a called-in slot at home, the home portal on the battle server;
// any other is refused (80, 61 with 1).
void OnPortal(DemoServer& kServer, const DemoRequest& kRequest)
{
    WarSlot* pkSlot = Slot(kServer, kRequest.m_dwSlot);
    if (!pkSlot)
        return;
    const std::uint32_t uiPortal = DemoU32At(kRequest.m_pucPayload);
    if (uiPortal == BATTLE_PORTAL_ID && pkSlot->m_eWhere == eCalledIn)
    {
        pkSlot->m_bBattlePortal = true;
        Say("battle portal", kRequest.m_dwSlot);
        kServer.Reply(kRequest, 61, PayloadBuilder().U32(0).Get());
        DemoPushMapOut(kServer, kRequest, DEMO_PORTWAR_MAP_CODE, DEMO_PORTWAR_START_X, DEMO_PORTWAR_START_Y, 0);
        return;
    }
    if (uiPortal == HOME_PORTAL_ID && pkSlot->m_eWhere == eBattle)
    {
        pkSlot->m_bHomePortal = true;
        pkSlot->m_bOnField = false;
        Say("home portal", kRequest.m_dwSlot);
        kServer.Reply(kRequest, 61, PayloadBuilder().U32(0).Get());
        DemoPushMapOut(kServer, kRequest, DEMO_MAP_CODE, DEMO_START_X, DEMO_START_Y, 0);
        return;
    }
    Say("portal refused", kRequest.m_dwSlot);
    kServer.Reply(kRequest, 61, PayloadBuilder().U32(1).Get());
}

// (80, 5): the battle server is this world set on the loopback address.
void OnBattleServer(DemoServer& kServer, const DemoRequest& kRequest)
{
    const WarSlot* pkSlot = Slot(kServer, kRequest.m_dwSlot);
    if (!pkSlot)
        return;
    if (!pkSlot->m_bBattlePortal)
    {
        kServer.Reply(kRequest, 6, PayloadBuilder().U32(1).U32(0).U16(0).U8(0).Get());
        return;
    }
    Say("battle server address", kRequest.m_dwSlot);
    kServer.Reply(kRequest, 6,
                  PayloadBuilder().U32(0).U8(127).U8(0).U8(0).U8(1).U16(kServer.GetWorldPort()).U8(0).Get());
}

// (80, 7): the move after a granted portal; the session waits for its login on the other server.
void OnMove(DemoServer& kServer, const DemoRequest& kRequest)
{
    WarSlot* pkSlot = Slot(kServer, kRequest.m_dwSlot);
    if (!pkSlot)
        return;
    const bool bToBattle = pkSlot->m_eWhere == eCalledIn && pkSlot->m_bBattlePortal;
    const bool bHome = pkSlot->m_eWhere == eBattle && pkSlot->m_bHomePortal;
    if (!bToBattle && !bHome)
    {
        kServer.Reply(kRequest, 8, PayloadBuilder().U32(1).Get());
        return;
    }
    const DemoSlot& kRecord = kServer.Slot(kRequest);
    kServer.AddHandover(kRecord.m_uiLoginKey, kRecord.m_kAccount, bToBattle);
    Say(bToBattle ? "moving to the battle server" : "moving home", kRequest.m_dwSlot);
    kServer.Reply(kRequest, 8, PayloadBuilder().U32(0).Get());
}

// (80, 15): the character arrived on the field.
void OnEntered(DemoServer&, const DemoRequest& kRequest)
{
    Say("entered the field", kRequest.m_dwSlot);
}

// (2, 8) {login key}: a handed-over session enters this server; its character list follows the answer.
void OnLoginWithKey(DemoServer& kServer, const DemoRequest& kRequest)
{
    const std::uint32_t uiKey = DemoU32At(kRequest.m_pucPayload);
    std::string kAccount;
    bool bToBattle = false;
    // A handed-over session enters the world set on a fresh connection only; the key stays for that one.
    const bool bFreshWorldSlot = kRequest.m_dwServer == DemoServer::WORLD && !kServer.Slot(kRequest).IsEntered();
    DemoAccount* pkAccount =
        bFreshWorldSlot && kServer.TakeHandover(uiKey, kAccount, bToBattle) ? kServer.FindAccount(kAccount) : nullptr;
    if (!pkAccount)
    {
        Say("login with an unknown key refused", kRequest.m_dwSlot);
        kServer.Reply(kRequest, 9, PayloadBuilder().U32(LOGIN_REFUSED).Get());
        return;
    }
    WarSlot kSlot;
    kSlot.m_eWhere = bToBattle ? eBattle : eHome;
    kSlot.m_bHandedOver = true;
    DemoSlot& kRecord = kServer.Slot(kRequest);
    kRecord.m_kAccount = kAccount;
    kRecord.m_uiLoginKey = uiKey;
    kRecord.State<WarSlot>() = kSlot;
    Say(kSlot.m_eWhere == eBattle ? "logged in on the battle server" : "logged in at home", kRequest.m_dwSlot);
    kServer.Reply(kRequest, 9, PayloadBuilder().U32(0).Get());
    std::vector<nettest::Bytes> kRecords;
    for (const DemoCharacter& kCharacter : pkAccount->m_akSlots)
        if (kCharacter.m_uiID)
            kRecords.push_back(kCharacter.m_kRecord);
    kServer.Push(kRequest, 3, 12, nettest::CharacterListPayload(pkAccount->m_uiLastUsedID, kRecords));
}

// The battle's events, one at a time with the seconds before the next.
nettest::Bytes ResultSide(const char* pcGuild, const char* pcMember, std::uint32_t uiPoints)
{
    PayloadBuilder kSide;
    kSide.Wide(pcGuild, 40).Text(pcMember, 28).Fill(23 * 28);
    kSide.U8(12).U8(1).U8(3).U8(0).Fill(23 * 4);
    return kSide.U32(1).U32(uiPoints).Get();
}

int PlayEvent(DemoServer& kServer, DWORD dwSlot, int iEvent)
{
    const DemoRequest kTo = {DemoServer::WORLD, dwSlot, FAMILY, 0, nullptr, 0};
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kTo);
    const std::string kName = pkCharacter ? pkCharacter->m_kName : std::string();
    switch (iEvent)
    {
    case 0:
    {
        PayloadBuilder kGuilds;
        kGuilds.Wide(OFFENCE_GUILD, 40).Wide(DEFENCE_GUILD, 40).U32(1).U32(2);
        kServer.Push(kTo, FAMILY, 39, kGuilds.Get());
        kServer.Push(kTo, FAMILY, 16, PayloadBuilder().U32(0).U32(0).U32(0).U32(0).U32(0).Get());
        Say("the battle waits", dwSlot);
        return int(START_WAIT);
    }
    case 1:
        kServer.Push(kTo, FAMILY, 17, PayloadBuilder().U32(1).U32(START_WAIT).U32(0).U32(0).Get());
        Say("the battle starts", dwSlot);
        return 2;
    case 2:
    {
        PayloadBuilder kCapture;
        kCapture.U32(POINT_ID).Text("", 12).U32(OFFENCE);
        DemoF32(DemoF32(kCapture, POINT_X), POINT_Y).U32(0);
        kServer.Push(kTo, FAMILY, 36, kCapture.Get());
        kServer.Push(kTo, FAMILY, 35, PayloadBuilder().Text(kName.c_str(), 28).U32(OFFENCE).U32(0).U32(10).Get());
        kServer.Push(kTo, FAMILY, 34, PayloadBuilder().U32(10).U32(0).Get());
        Say("the offence takes a capture point", dwSlot);
        return 2;
    }
    case 3:
        kServer.Push(kTo, FAMILY, 34, PayloadBuilder().U32(25).U32(5).Get());
        return 4;
    case 4:
    {
        kServer.Push(kTo, FAMILY, 17, PayloadBuilder().U32(2).U32(START_WAIT + 8).U32(25).U32(5).Get());
        nettest::Bytes kResult = PayloadBuilder().U32(OFFENCE).Get();
        for (const nettest::Bytes& kSide :
             {ResultSide(DEFENCE_GUILD, DEMO_WALKER_NAME, 5), ResultSide(OFFENCE_GUILD, kName.c_str(), 25)})
            kResult.insert(kResult.end(), kSide.begin(), kSide.end());
        kServer.Push(kTo, FAMILY, 40, kResult);
        Say("the battle is over", dwSlot);
        return 8;
    }
    case 5:
        kServer.Push(kTo, FAMILY, 100, PayloadBuilder().U32(0).Get());
        Say("everyone home", dwSlot);
        return -1;
    default:
        return -1;
    }
}
} // namespace demoguildwar

void RememberGuildWarEntry(DemoServer& kServer, const DemoRequest& kRequest)
{
    DemoSlot* pkRecord = kServer.FindSlot(DemoServer::WORLD, kRequest.m_dwSlot);
    if (pkRecord && pkRecord->IsEntered())
        pkRecord->State<demoguildwar::WarSlot>() = demoguildwar::WarSlot();
}

bool IsGuildWarHandover(DemoServer& kServer, DWORD dwSlot)
{
    DemoSlot* pkRecord = kServer.FindSlot(DemoServer::WORLD, dwSlot);
    const demoguildwar::WarSlot* pkSlot = pkRecord ? pkRecord->FindState<demoguildwar::WarSlot>() : nullptr;
    return pkSlot && pkSlot->m_bHandedOver;
}

bool AnswerGuildWarCheat(DemoServer& kServer, const DemoRequest& kRequest, const std::string& kText)
{
    using namespace demoguildwar;
    if (kText != "guildwar")
        return false;
    WarSlot* pkSlot = Slot(kServer, kRequest.m_dwSlot);
    if (!pkSlot || pkSlot->m_eWhere == eBattle)
    {
        Say("no call-in here", kRequest.m_dwSlot);
        return true;
    }
    pkSlot->m_eWhere = eCalledIn;
    pkSlot->m_bBattlePortal = false;
    PayloadBuilder kCall;
    kCall.U32(TERRITORY).U32(OFFENCE).Text(BATTLE_PORTAL, 8).Text(BATTLE_PORTAL, 12);
    kCall.Text(HOME_PORTAL, 8).Text(HOME_PORTAL, 12);
    DemoF32(DemoF32(kCall, WALL_X), WALL_Y).U32(0);
    kCall.U32(START_WAIT).U32(BATTLE_LENGTH).U32(AFTER_LENGTH);
    kServer.Push(kRequest, FAMILY, 12, kCall.Get());
    Say("called in", kRequest.m_dwSlot);
    return true;
}

bool PushBattleArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID)
{
    using namespace demoguildwar;
    WarSlot* pkSlot = Slot(kServer, kRequest.m_dwSlot);
    if (!pkSlot || pkSlot->m_eWhere != eBattle)
        return false;
    PayloadBuilder kMapIn;
    kMapIn.U32(0).U32(uiCharacterID);
    DemoF32(DemoF32(kMapIn, DEMO_PORTWAR_START_X), DEMO_PORTWAR_START_Y).U32(0);
    kMapIn.U16(DEMO_START_HEADING).U32(0);
    kServer.Push(kRequest, 5, 5, kMapIn.Get());
    pkSlot->m_bOnField = true;
    pkSlot->m_iEvent = 0;
    pkSlot->m_kNext = Clock::now() + std::chrono::seconds(1);
    Say("placed on the battle field", kRequest.m_dwSlot);
    return true;
}

void RunGuildWarTimers(DemoServer& kServer)
{
    using namespace demoguildwar;
    const Clock::time_point kNow = Clock::now();
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kRecord)
                        {
                            WarSlot* pkSlot = kRecord.FindState<WarSlot>();
                            if (!pkSlot || !pkSlot->m_bOnField || kNow < pkSlot->m_kNext)
                                return;
                            const int iEvent = pkSlot->m_iEvent++;
                            const int iSeconds = PlayEvent(kServer, dwSlot, iEvent);
                            if (iSeconds < 0)
                                pkSlot->m_bOnField = false;
                            else
                                pkSlot->m_kNext = kNow + std::chrono::seconds(iSeconds);
                        });
}

namespace demoguildwar
{
constexpr DemoHandler HANDLERS[] = {
    {1, 108, &OnReservation}, {3, 8, &OnCancel},  {5, 1, &OnBattleServer},      {7, 1, &OnMove},
    {15, 1, &OnEntered},      {60, 8, &OnPortal}, {62, 1, &OnReservationState},
};
constexpr DemoHandler LOGIN_HANDLERS[] = {
    {8, 4, &OnLoginWithKey},
};
} // namespace demoguildwar

void RegisterGuildWarFamily(DemoServer& kServer)
{
    kServer.AddHandlers(demoguildwar::FAMILY, demoguildwar::HANDLERS, std::size(demoguildwar::HANDLERS));
    kServer.AddHandlers(demoguildwar::LOGIN_FAMILY, demoguildwar::LOGIN_HANDLERS,
                        std::size(demoguildwar::LOGIN_HANDLERS));
}
