// The demo server's party, trade, mail and free market families. In the town the other player (the walker) invites
// the character to make a party (11, 11); the answer yes (11, 13 with 0) makes the party of the two (11, 20, the
// walker leading and walking the town, with Marin aboard her ship at sea and Tide logged off; the walker's head notice
// follows, DemoCommunityFamily.cpp), leaving (11, 70) ends it
// for the character (11, 90). A friend request by name (26, 1) is accepted at once (26, 14). A purchase from an NPC
// shop (10, 30) with its lines present puts each line's item into the bag (7, 80: reason 0, bought) under a serial of
// its own and is answered as done (10, 40: 0); one whose lines are missing is refused (6). The mail box (24, 1) holds
// one mail of the harbourmaster (24, 2), which reads (24, 6 -> 24, 7) with its text. Looking at a personal market
// (28, 0) shows the walker's open market (28, 1) with its name.
#include <atomic>
#include <cstdio>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demosocial
{
constexpr std::uint32_t WALKER_ID = DEMO_WALKER_ID;
constexpr std::uint32_t PARTY_ID = DEMO_PARTY_ID;
constexpr std::uint32_t MAIL_ID = 501;
constexpr std::uint32_t SAILOR_ID = DEMO_MARIN_ID;
constexpr std::uint32_t SLEEPER_ID = 6102;

// A 68-byte party member record: id, offline flag, name (29 units), class, face, two bytes, the ready flag.
nettest::Bytes Member(std::uint32_t uiID, const char* pcName, std::uint8_t ucOffline = 0)
{
    return PayloadBuilder().U32(uiID).U8(ucOffline).Wide(pcName, 58).U8(1).U8(0).Fill(2).U8(0).Get();
}

void OnMakeAnswer(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    if (kRequest.m_pucPayload[0] != 0)
    {
        // A refusal (any other answer) names the inviter's object id (bytes 5-8); the log keeps "refused" for
        // what the server itself refuses.
        std::uint32_t uiInviter = 0;
        for (int i = 8; i >= 5; --i)
            uiInviter = (uiInviter << 8) | kRequest.m_pucPayload[i];
        std::printf("party: %s answered the invitation of %u with code %u\n", pkCharacter->m_kName.c_str(), uiInviter,
                    kRequest.m_pucPayload[0]);
        std::fflush(stdout);
        return;
    }
    std::printf("party: %s joined Rowan's party\n", pkCharacter->m_kName.c_str());
    std::fflush(stdout);
    kServer.Reply(kRequest, 20,
                  PayloadBuilder()
                      .U32(0)
                      .U32(0)
                      .U32(PARTY_ID)
                      .U32(WALKER_ID)
                      .U8(4)
                      .Append(Member(pkCharacter->m_uiID, pkCharacter->m_kName.c_str()))
                      .Append(Member(WALKER_ID, DEMO_WALKER_NAME))
                      .Append(Member(SAILOR_ID, "Marin"))
                      .Append(Member(SLEEPER_ID, "Tide", 1))
                      .Get());
    // Marin sails: aboard her ship at sea, then her status: durability at 60 %, levels 12 and 30, two buffs.
    kServer.Reply(kRequest, 152, PayloadBuilder().U32(SAILOR_ID).Text("S_001", 7).Fill(12).U8(1).Get());
    kServer.Reply(kRequest, 150,
                  PayloadBuilder()
                      .U32(SAILOR_ID)
                      .U32(0x3F19999A)
                      .U32(0x3F000000)
                      .Text("S_001", 7)
                      .Fill(12)
                      .U8(12)
                      .U8(30)
                      .U8(0)
                      .U8(2)
                      .U8(0)
                      .U16(0)
                      .U8(0)
                      .U16(1)
                      .Get());
    // Rowan walks the town beside the character: full HP, MP at 80 %, land level 15.
    kServer.Reply(kRequest, 150,
                  PayloadBuilder()
                      .U32(WALKER_ID)
                      .U32(0x3F800000)
                      .U32(0x3F4CCCCD)
                      .Text(DEMO_MAP_CODE, 7)
                      .Fill(12)
                      .U8(15)
                      .U8(5)
                      .U8(0)
                      .U8(0)
                      .Get());
    PushPartyHeadNotice(kServer, kRequest);
}

// A friend request by name is accepted at once: slot 0, class 1, levels 10 and 20, on-line, its two ids.
void OnFriendRequest(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("friend: a friend request answered\n");
    std::fflush(stdout);
    nettest::Bytes kName(kRequest.m_pucPayload, kRequest.m_pucPayload + 54);
    kName[52] = kName[53] = 0;
    kServer.Reply(kRequest, 14,
                  PayloadBuilder().U32(0).U8(0).Append(kName).U32(1).U8(10).U8(20).U8(1).U32(WALKER_ID).U32(0).Get());
}

void OnLeave(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest))
        kServer.Reply(kRequest, 90, PayloadBuilder().U32(pkCharacter->m_uiID).U32(0).Get());
}

// Serials of bought items, above those of the character's own items.
std::atomic<std::uint16_t> s_usNextBoughtSerial{3000};

// The item obtained record (7, 80) of a bought line: reason 0, the line's kind, index and amount, no upgrade or
// expiry, the bag with the place left to the client, a new serial; 516 bytes.
nettest::Bytes BoughtItem(const std::uint8_t* pucLine)
{
    const std::uint16_t usAmount = static_cast<std::uint16_t>(pucLine[4] | pucLine[5] << 8);
    const std::uint16_t usIndex = static_cast<std::uint16_t>(pucLine[7] | pucLine[8] << 8);
    return DemoItemObtained(0, pucLine[6], usIndex, usAmount, 0, 0xFFFF, s_usNextBoughtSerial++, 0);
}

void OnShopBuy(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint32_t uiCount = kRequest.m_pucPayload[8];
    const bool bLines = uiCount != 0 && kRequest.m_uiLength == 9 + 13 * uiCount;
    std::printf("shop: %u lines bought\n", bLines ? uiCount : 0);
    std::fflush(stdout);
    for (std::uint32_t i = 0; bLines && i < uiCount; ++i)
        kServer.Push(kRequest, 7, 80, BoughtItem(kRequest.m_pucPayload + 9 + 13 * i));
    kServer.Push(kRequest, 10, 40, PayloadBuilder().U32(bLines ? 0 : 6).Get());
}

void OnMailList(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 2,
                  PayloadBuilder()
                      .U32(0)
                      .U8(0)
                      .U8(1)
                      .U8(1)
                      .U32(MAIL_ID)
                      .U32(0)
                      .U8(0)
                      .U8(0)
                      .Name("Harbourmaster")
                      .Wide("Welcome", 58)
                      .U16(2026)
                      .U8(12)
                      .U8(17)
                      .Fill(2)
                      .U8(0)
                      .U8(0)
                      .U32(0)
                      .Get());
}

void OnMailRead(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::uint32_t uiID = 0;
    for (int i = 3; i >= 0; --i)
        uiID = (uiID << 8) | kRequest.m_pucPayload[i];
    if (uiID != MAIL_ID)
        return;
    std::printf("mail: %u read\n", uiID);
    std::fflush(stdout);
    kServer.Reply(
        kRequest, 7,
        PayloadBuilder().U32(0).U32(MAIL_ID).Fill(8).Fill(4 * 14).Wide("Fair winds from the harbour.", 58).Get());
}

void OnMarketShow(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Push(kRequest, 28, 1,
                 PayloadBuilder().U32(0).U32(WALKER_ID).U32(0).U8(1).Wide("Rowan's goods", 42).Fill(16).Get());
}

const DemoHandler s_akParty[] = {{13, 10, OnMakeAnswer}, {70, 1, OnLeave}};
const DemoHandler s_akTrade[] = {{30, 9, OnShopBuy}};
const DemoHandler s_akMail[] = {{1, 1, OnMailList}, {6, 4, OnMailRead}};
const DemoHandler s_akMarket[] = {{0, 8, OnMarketShow}};
const DemoHandler s_akFriend[] = {{1, 54, OnFriendRequest}};
} // namespace demosocial

void RegisterSocialFamilies(DemoServer& kServer)
{
    kServer.RegisterFamily(11, demosocial::s_akParty, std::size(demosocial::s_akParty));
    kServer.RegisterFamily(10, demosocial::s_akTrade, std::size(demosocial::s_akTrade));
    kServer.RegisterFamily(24, demosocial::s_akMail, std::size(demosocial::s_akMail));
    kServer.RegisterFamily(28, demosocial::s_akMarket, std::size(demosocial::s_akMarket));
    kServer.RegisterFamily(26, demosocial::s_akFriend, std::size(demosocial::s_akFriend));
}

void PushPartyInvitation(DemoServer& kServer, const DemoRequest& kRequest)
{
    kServer.Push(kRequest, 11, 11,
                 PayloadBuilder()
                     .U32(0)
                     .U32(demosocial::WALKER_ID)
                     .Name(DEMO_WALKER_NAME)
                     .U8(0)
                     .U32(30000)
                     .U32(0)
                     .U32(0)
                     .U8(0)
                     .U8(0)
                     .Get());
}
