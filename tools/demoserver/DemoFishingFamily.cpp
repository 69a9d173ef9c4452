// The fishing family (29) of the demo server. The demo fisher (the demo account's second character, whose download
// puts a fishing rod in its hand) carries a bait in the bag, linked to the rod in the download's first weapon set. A
// cast (29, 1: {u32 1000, f32 x, y, u32 skill position, u8 bait}) is confirmed (29, 2: result 0) and shown as cast at
// its point (29, 3: {second id, object id, x, y}); two seconds later the fish bites (29, 4, the same record), a second
// and a half after that the catch comes up (29, 5: caught, the fish's kind and index), the fishing ends (29, 7) and the
// catch is offered (29, 9: the fish's code in 10 bytes, the amount). A take (29, 10: u8 1, code, amount) of the
// offered catch puts the fish into the bag (7, 80) and is answered (29, 11: result 0); a let-go is answered
// without an item. A cancel (29, 6) ends a running cast (29, 8 and 29, 7). A cast by anyone else, or of another
// value, is refused as "not equipped" (29, 2: 9) and a second cast while one runs as "already fishing" (2).
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace demofishing
{
constexpr std::uint8_t FAMILY = 29;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t ITEM_OBTAINED = 80;
constexpr std::uint32_t START_VALUE = 1000;
constexpr std::uint32_t REFUSED_ALREADY = 2;
constexpr std::uint32_t REFUSED_UNEQUIPPED = 9;
constexpr std::uint32_t CODE_SIZE = 10;
constexpr auto BITE_AFTER = std::chrono::milliseconds(2000);
constexpr auto CATCH_AFTER = std::chrono::milliseconds(1500);
constexpr std::uint16_t CATCH_AMOUNT = 1;
constexpr std::uint16_t CATCH_SERIAL = 96;
constexpr std::uint16_t CATCH_CELL = 5;

// One connection's fishing: the cast's point and when its next step is due, and the catch on offer.
struct FishingState
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    std::optional<std::chrono::steady_clock::time_point> m_oBite;
    std::optional<std::chrono::steady_clock::time_point> m_oCatch;
    bool m_bOffered = false;
};

bool IsFisher(const DemoCharacter& kCharacter)
{
    return kCharacter.m_kName == DEMO_FISHER_NAME;
}

nettest::Bytes Action(std::uint32_t uiID, float fX, float fY)
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U32(uiID);
    return DemoF32(DemoF32(kRecord, fX), fY).Get();
}

void Log(const char* pcLine)
{
    std::printf("fishing: %s\n", pcLine);
    std::fflush(stdout);
}

void OnStart(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint32_t uiValue = DemoU32At(kRequest.m_pucPayload);
    const float fX = DemoF32At(kRequest.m_pucPayload + 4);
    const float fY = DemoF32At(kRequest.m_pucPayload + 8);
    FishingState& kState = kServer.Slot(kRequest).State<FishingState>();
    std::uint32_t uiResult = 0;
    if (uiValue != START_VALUE || !IsFisher(*pkCharacter) || !std::isfinite(fX) || !std::isfinite(fY))
        uiResult = REFUSED_UNEQUIPPED;
    else if (kState.m_oBite || kState.m_oCatch)
        uiResult = REFUSED_ALREADY;
    kServer.Reply(kRequest, 2, PayloadBuilder().U32(uiResult).Get());
    if (uiResult != 0)
    {
        Log("cast refused");
        return;
    }
    kState.m_fX = fX;
    kState.m_fY = fY;
    kState.m_bOffered = false;
    kState.m_oBite = std::chrono::steady_clock::now() + BITE_AFTER;
    kServer.Reply(kRequest, 3, Action(pkCharacter->m_uiID, fX, fY));
    Log("cast");
}

void OnCancel(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    FishingState* pkState = kServer.Slot(kRequest).FindState<FishingState>();
    if (!pkCharacter || !pkState || (!pkState->m_oBite && !pkState->m_oCatch))
        return;
    pkState->m_oBite.reset();
    pkState->m_oCatch.reset();
    kServer.Reply(kRequest, 8, Action(pkCharacter->m_uiID, pkState->m_fX, pkState->m_fY));
    kServer.Reply(kRequest, 7, PayloadBuilder().U8(0).Get());
    Log("cancelled");
}

// The fish's item obtained record: reason 0, kind, index, no upgrade, the amount, no expiry, the bag cell, a serial
// (516 bytes, as the cash family's).
nettest::Bytes CatchRecord()
{
    return DemoItemObtained(0, DEMO_CATCH_KIND, DEMO_CATCH_INDEX, CATCH_AMOUNT, 0, CATCH_CELL, CATCH_SERIAL, 0);
}

void OnLoot(DemoServer& kServer, const DemoRequest& kRequest)
{
    FishingState* pkState = kServer.Slot(kRequest).FindState<FishingState>();
    if (!DemoSelectedCharacter(kServer, kRequest) || !pkState || !pkState->m_bOffered)
    {
        Log("no catch on offer");
        return;
    }
    char acCode[CODE_SIZE + 1] = {};
    std::memcpy(acCode, kRequest.m_pucPayload + 1, CODE_SIZE);
    const std::uint16_t usAmount = DemoU16At(kRequest.m_pucPayload + 1 + CODE_SIZE);
    const bool bTake = kRequest.m_pucPayload[0] == 1;
    // Only the catch offered is taken, as offered.
    if (bTake && (std::strcmp(acCode, DEMO_CATCH_CODE) != 0 || usAmount != CATCH_AMOUNT))
    {
        Log("take refused");
        return;
    }
    pkState->m_bOffered = false;
    if (bTake)
        kServer.Push(kRequest, ITEM_FAMILY, ITEM_OBTAINED, CatchRecord());
    kServer.Reply(kRequest, 11, PayloadBuilder().U32(0).Get());
    Log(bTake ? "catch taken" : "catch let go");
}

const DemoHandler s_akHandlers[] = {{1, 17, OnStart}, {6, 1, OnCancel}, {10, 13, OnLoot}};
} // namespace demofishing

void RunFishingTimers(DemoServer& kServer)
{
    using namespace demofishing;
    const auto kNow = std::chrono::steady_clock::now();
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kSlot)
                        {
                            FishingState* pkState = kSlot.FindState<FishingState>();
                            if (!pkState)
                                return;
                            const DemoRequest kTo = {DemoServer::WORLD, dwSlot, FAMILY, 0, nullptr, 0};
                            const bool bBite = pkState->m_oBite && kNow >= *pkState->m_oBite;
                            const bool bCatch = pkState->m_oCatch && kNow >= *pkState->m_oCatch;
                            if (!bBite && !bCatch)
                                return;
                            const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kTo);
                            if (!pkCharacter)
                            {
                                kSlot.EraseState<FishingState>();
                                return;
                            }
                            if (bBite)
                            {
                                pkState->m_oBite.reset();
                                pkState->m_oCatch = kNow + CATCH_AFTER;
                                kServer.Push(kTo, FAMILY, 4, Action(pkCharacter->m_uiID, pkState->m_fX, pkState->m_fY));
                                Log("bite");
                                return;
                            }
                            pkState->m_oCatch.reset();
                            PayloadBuilder kResult;
                            kResult.U32(0).U32(pkCharacter->m_uiID).U8(1);
                            DemoF32(DemoF32(kResult, pkState->m_fX), pkState->m_fY)
                                .U8(DEMO_CATCH_KIND)
                                .U16(DEMO_CATCH_INDEX);
                            kServer.Push(kTo, FAMILY, 5, kResult.Get());
                            kServer.Push(kTo, FAMILY, 7, PayloadBuilder().U8(0).Get());
                            kServer.Push(kTo, FAMILY, 9,
                                         PayloadBuilder().Text(DEMO_CATCH_CODE, CODE_SIZE).U16(CATCH_AMOUNT).Get());
                            pkState->m_bOffered = true;
                            Log("caught");
                        });
}

void AppendFishingBag(const DemoCharacter* pkCharacter, std::vector<nettest::ShortItem>& kItems)
{
    if (!pkCharacter || !demofishing::IsFisher(*pkCharacter))
        return;
    kItems.push_back({DEMO_BAIT_KIND, DEMO_BAIT_INDEX, 0, DEMO_BAIT_CELL, DEMO_BAIT_INVEN_INDEX, DEMO_BAIT_SERIAL, 0});
}

bool IsDemoFisher(const DemoCharacter* pkCharacter)
{
    return pkCharacter && demofishing::IsFisher(*pkCharacter);
}

void RegisterFishingFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demofishing::FAMILY, demofishing::s_akHandlers, std::size(demofishing::s_akHandlers));
}
