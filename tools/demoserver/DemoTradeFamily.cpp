// The demo server's request notices and player trade. The chat cheat "trade" brings three requests from the town's
// scripted players: Rowan's and Marin's invitations to make a party (11, 11) and the walker's trade request
// (10, 102). The
// server then plays the walker's side of the trade: an accepted request (10, 103 with 0) is answered (10, 104) and
// opens the window on both sides (10, 110); the walker puts two consumables (10, 122) and 1,500 gelt (10, 128)
// on his half and locks it (10, 152). The player's gelt (10, 126) is reported back (10, 127), the player's lock
// (10, 150) is accepted (10, 151) and shown (10, 152); the player's confirmation (10, 140) is matched by the
// walker's (10, 142) and the exchange is reported done (10, 160 outcome 0); a cancel (10, 161) ends the trade on
// both sides (10, 163). Another answer (10, 103: a refusal) is logged with its code.
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demotrade
{
constexpr std::uint8_t TRADE_FAMILY = 10;
constexpr std::uint8_t PARTY_FAMILY = 11;
constexpr std::uint32_t MARIN_ID = DEMO_MARIN_ID;
constexpr const char* WALKER_NAME = DEMO_WALKER_NAME;
constexpr std::uint32_t REQUEST_MILLISECONDS = 30000;
constexpr std::uint8_t CONSUME_ITEM_TYPE = 22;
constexpr double WALKER_GELT = 1500.0;
// The fixed part of a trade item record (10, 122) before its counted seal records.
constexpr std::size_t ITEM_RECORD_SIZE = 467;

// One of the walker's items: the trade cell's serial, a consumable of the index and amount, no upgrade, no expiry,
// no seal records.
nettest::Bytes WalkerItem(std::uint16_t usSerial, std::uint16_t usIndex, std::uint16_t usAmount)
{
    nettest::Bytes kRecord = PayloadBuilder()
                                 .U32(DEMO_WALKER_ID)
                                 .U16(usSerial)
                                 .U8(CONSUME_ITEM_TYPE)
                                 .U16(usIndex)
                                 .U16(0)
                                 .U16(usAmount)
                                 .U32(0)
                                 .Get();
    kRecord.resize(ITEM_RECORD_SIZE, 0);
    return kRecord;
}

void OnAnswer(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter || DemoU32At(kRequest.m_pucPayload + 4) != DEMO_WALKER_ID)
        return;
    const std::uint8_t ucAnswer = kRequest.m_pucPayload[8];
    if (ucAnswer != 0)
    {
        std::printf("trade: %s answered %s's request with code %u\n", pkCharacter->m_kName.c_str(), WALKER_NAME,
                    ucAnswer);
        std::fflush(stdout);
        return;
    }
    std::printf("trade: %s accepted %s's request\n", pkCharacter->m_kName.c_str(), WALKER_NAME);
    std::fflush(stdout);
    kServer.Reply(kRequest, 104, PayloadBuilder().U32(0).U32(DEMO_WALKER_ID).U32(0).Get());
    kServer.Reply(kRequest, 110, PayloadBuilder().U32(0).U32(DEMO_WALKER_ID).Name(WALKER_NAME).Get());
    kServer.Reply(kRequest, 122, WalkerItem(1, 0, 3));
    kServer.Reply(kRequest, 122, WalkerItem(2, 1, 5));
    PayloadBuilder kGelt;
    kGelt.U32(DEMO_WALKER_ID);
    kServer.Reply(kRequest, 128, DemoF64(kGelt, WALKER_GELT).Get());
    kServer.Reply(kRequest, 152, PayloadBuilder().U32(DEMO_WALKER_ID).U32(1).Get());
}

void OnGelt(DemoServer& kServer, const DemoRequest& kRequest)
{
    double dAmount = 0.0;
    std::memcpy(&dAmount, kRequest.m_pucPayload, 8);
    std::printf("trade: %.0f gelt offered\n", dAmount);
    std::fflush(stdout);
    PayloadBuilder kResult;
    kResult.U32(0);
    kServer.Reply(kRequest, 127, DemoF64(kResult, dAmount).Get());
}

void OnLock(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint8_t ucFlag = kRequest.m_pucPayload[0] != 0 ? 1 : 0;
    std::printf("trade: own half %s\n", ucFlag ? "locked" : "unlocked");
    std::fflush(stdout);
    kServer.Reply(kRequest, 151, PayloadBuilder().U32(0).Get());
    kServer.Reply(kRequest, 152, PayloadBuilder().U32(pkCharacter->m_uiID).U32(ucFlag).Get());
}

void OnConfirm(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("trade: confirmed, exchange done\n");
    std::fflush(stdout);
    kServer.Reply(kRequest, 142, PayloadBuilder().U32(DEMO_WALKER_ID).Get());
    kServer.Reply(kRequest, 160, PayloadBuilder().U32(0).U32(DEMO_WALKER_ID).Get());
}

void OnCancel(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("trade: cancelled\n");
    std::fflush(stdout);
    kServer.Reply(kRequest, 163, PayloadBuilder().U8(0).U8(0).U32(0).Get());
}

const DemoHandler s_akHandlers[] = {
    {103, 9, OnAnswer}, {126, 8, OnGelt}, {150, 1, OnLock}, {140, 1, OnConfirm}, {161, 1, OnCancel},
};
} // namespace demotrade

void RegisterTradeFamily(DemoServer& kServer)
{
    kServer.AddHandlers(demotrade::TRADE_FAMILY, demotrade::s_akHandlers, std::size(demotrade::s_akHandlers));
}

void PushTradeRequests(DemoServer& kServer, const DemoRequest& kRequest)
{
    std::printf("trade: Rowan's and Marin's invitations and %s's trade request sent\n", demotrade::WALKER_NAME);
    std::fflush(stdout);
    PushPartyInvitation(kServer, kRequest);
    kServer.Push(kRequest, demotrade::PARTY_FAMILY, 11,
                 PayloadBuilder()
                     .U32(0)
                     .U32(demotrade::MARIN_ID)
                     .Name("Marin")
                     .U8(0)
                     .U32(demotrade::REQUEST_MILLISECONDS)
                     .U32(0)
                     .U32(0)
                     .U8(0)
                     .U8(0)
                     .Get());
    kServer.Push(kRequest, demotrade::TRADE_FAMILY, 102,
                 PayloadBuilder()
                     .U32(0)
                     .U32(DEMO_WALKER_ID)
                     .Name(demotrade::WALKER_NAME)
                     .U32(demotrade::REQUEST_MILLISECONDS)
                     .Get());
}
