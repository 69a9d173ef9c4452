/*
 * Sends the guild-war requests and takes in the messages that come back. Each Send method fills a
 * fixed-size record and gives it to SendMsg, while ms_akHandlers ties incoming ids to the static
 * Recv handlers. Most handlers only check the payload's size and hand it through Pass to
 * CAppGuildWarServices, so they refuse messages until services are installed; the rest decode the
 * payload here. Three exchanges (war server address, move, server selection) also run through a
 * shared state that is set to AWAITED around the send and overwritten by the handler of the
 * answer.
 */
#include "CAppGuildWarMsgProtocolManager.h"

#include <algorithm>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppGuildWarServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "windows.h"

namespace
{
constexpr std::int32_t STATUS_WAR_ADDRESS = 0;
constexpr std::int32_t STATUS_MOVE_READY = 1;
constexpr std::int32_t STATUS_SELECT_SERVER = 3;
// Marks a request as still unanswered. It shares the state slot with the result that later
// replaces it, so code reading a slot has to compare with this value before treating it as a
// result.
constexpr std::int32_t AWAITED = 3;

// Offsets of the two sides' member counts in the war result: each side is the guild's name (40 bytes), 24 member
// names (28 bytes each), 24 entries of four bytes, then the count.
constexpr std::uint32_t WAR_SIDE_COUNT_OFFSETS[2] = {4 + 40 + 24 * 28 + 24 * 4, 820 + 40 + 24 * 28 + 24 * 4};
// The count is a four-byte value, so a payload must hold at least 568 bytes (564 + 4) before it
// can be read.
constexpr std::uint32_t TERRITORY_LIST_COUNT_OFFSET = 564;

using PassFn = bool (CAppGuildWarServices::*)(const char*, std::uint32_t);

// The payload goes to the guild-war system when it holds the record's bytes.
bool Pass(const char* pMsg, std::uint32_t uiLength, std::uint32_t uiSize, PassFn pfnPass)
{
    CAppGuildWarServices* pkServices = CAppGuildWarServices::Get();
    // uiSize is a minimum, not an exact match: a longer payload is accepted and its real length is
    // passed on. A payload that is null or too short and a missing service all end in the same
    // false.
    if (!pMsg || uiLength < uiSize || !pkServices)
        return false;
    // The service's own verdict becomes the handler's result, so a record of sufficient size can
    // still be refused there.
    return (pkServices->*pfnPass)(pMsg, uiLength);
}

// Does no length check of its own: the caller must already know that uiOffset + 4 lies within the
// payload. The reader is given exactly the four bytes it needs, which is why its result is not
// looked at.
std::uint32_t U32At(const char* pMsg, std::uint32_t uiOffset)
{
    CAppMsgReader kReader(pMsg + uiOffset, 4);
    std::uint32_t uiValue = 0;
    kReader.U32(uiValue);
    return uiValue;
}
} // namespace

// Each request sent in this class has a handler here under the next id, for example 1 and 2, 52
// and 53, or 60 and 61. Ids such as 12, 17, 31 to 40, 64 and 100 have no request in this class, so
// their handlers must not count on a preceding Send call.
const CAppMsgHandlerEntry CAppGuildWarMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvGuildWarReservationResult},
    {4, &RecvGuildWarCancelResult},
    {6, &RecvWarServerAddress},
    {8, &RecvMoveServerReady},
    {12, &RecvInstanceServerReservateInfo},
    {14, &RecvTerritoryInfo},
    {16, &RecvWarPhaseSync},
    {17, &RecvWarPhase},
    {21, &RecvJoinGuildWarByForce},
    {31, &RecvWarEntrance},
    {32, &RecvWarRebirth},
    {33, &RecvWarResurrect},
    {34, &RecvWarPointEffect},
    {35, &RecvObtainScore},
    {36, &RecvChangePointOwnerShip},
    {37, &RecvGuildWarDie},
    {39, &RecvWarGuilds},
    {40, &RecvWarResult},
    {51, &RecvTerritoryList},
    {53, &RecvTaxRateChangeResult},
    {55, &RecvTaxInfo},
    {57, &RecvTaxDrawoutResult},
    {59, &RecvTaxRates},
    {61, &RecvSelectServerResult},
    {63, &RecvReservationState},
    {64, &RecvHomeServer},
    {100, &RecvGuildWarNotice},
};

CAppGuildWarMsgProtocolManager::CAppGuildWarMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppGuildWarMsgProtocolManager* CAppGuildWarMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked and relies on the manager registered under FAMILY being of this class.
    // A null from the lookup stays null through the cast, so callers have to test the result in
    // either case.
    return pkNetwork ? static_cast<CAppGuildWarMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Answers false as well when there is no stage manager or no current stage, so it can be called at
// any point of a stage change.
bool CAppGuildWarMsgProtocolManager::IsPortWarStage()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    return pkStage && pkStage->GetStageID() == eStagePortWar;
}

bool CAppGuildWarMsgProtocolManager::SendGuildWarReservation(std::uint32_t uiTerritory,
                                                             std::span<const std::uint32_t> kMembers,
                                                             std::uint32_t uiGuildID)
{
    // Members beyond MAX_WAR_MEMBERS are dropped without an error, and the count written below is
    // the reduced one, so it matches the ids that follow it. An empty span gives a count of 0 and
    // a record that is still sent.
    const auto uiCount = static_cast<std::uint32_t>(std::min<std::size_t>(kMembers.size(), MAX_WAR_MEMBERS));
    CAppMsgWriter<RESERVATION_SIZE> kRecord;
    kRecord.U32(0, uiTerritory);
    kRecord.U32(4, uiCount);
    for (std::uint32_t i = 0; i < uiCount; ++i)
        kRecord.U32(8 + 4 * i, kMembers[i]);
    // The guild id has a fixed place behind the full member table, whatever the count: 24 slots of
    // four bytes starting at 8 end at 8 + 96 = 104. Raising the member limit would make the ids
    // run into this field unless the offset and RESERVATION_SIZE move too.
    kRecord.U32(104, uiGuildID);
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendGuildWarCancel(std::uint32_t uiTerritory, std::uint32_t uiGuildID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiTerritory);
    kRecord.U32(4, uiGuildID);
    return SendMsg(3, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestWarServer()
{
    // A request without parameters still carries a one-byte record; the other parameterless
    // requests do the same.
    CAppMsgWriter<1> kRecord;
    const bool bSent = SendMsg(5, kRecord.Data(), kRecord.Size());
    // The state becomes AWAITED whether or not the send succeeded, so a caller has to look at the
    // returned value before it starts waiting for RecvWarServerAddress to replace it.
    SetSharedState(STATUS_WAR_ADDRESS, AWAITED);
    return bSent;
}

bool CAppGuildWarMsgProtocolManager::SendMoveServerReady()
{
    // Marked before sending, so that an earlier result left in the slot is not mistaken for the
    // answer to this request.
    SetSharedState(STATUS_MOVE_READY, AWAITED);
    CAppMsgWriter<1> kRecord;
    return SendMsg(7, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestTerritoryInfo(std::uint32_t uiTerritory)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiTerritory);
    return SendMsg(13, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestWarState()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(15, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendGuildWarValues(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC,
                                                        std::uint32_t uiD)
{
    CAppMsgWriter<16> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    kRecord.U32(8, uiC);
    kRecord.U32(12, uiD);
    return SendMsg(20, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestTerritoryList(std::uint32_t uiTerritory)
{
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiTerritory);
    // The second and third fields are constants; callers choose only the territory. The answer's
    // entry count is checked in RecvTerritoryList.
    kRecord.U32(4, 1);
    kRecord.U32(8, 10);
    return SendMsg(50, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendChangeTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiTerritory);
    kRecord.U32(4, uiRate);
    return SendMsg(52, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestTaxInfo(std::uint32_t uiTerritory)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiTerritory);
    return SendMsg(54, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendDrawoutTax(std::uint32_t uiTerritory, std::uint32_t uiAmount)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiTerritory);
    kRecord.U32(4, uiAmount);
    return SendMsg(56, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestTaxRates()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(58, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestReservationState()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(62, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendSelectServer(std::uint16_t usServerIndex, std::uint8_t ucFlag)
{
    SetSharedState(STATUS_SELECT_SERVER, AWAITED);
    CAppMsgWriter<8> kRecord;
    // Both arguments are widened to 32-bit fields, so the record is eight bytes long although the
    // values themselves take only three.
    kRecord.U32(0, usServerIndex);
    kRecord.U32(4, ucFlag);
    return SendMsg(60, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::RecvWarServerAddress(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiAddress = 0;
    std::uint16_t usPort = 0;
    std::uint8_t ucByte = 0;
    // All four fields are read before anything is stored. A short message therefore leaves the
    // earlier address and the AWAITED state as they were.
    if (!kReader.U32(uiResult) || !kReader.U32(uiAddress) || !kReader.U16(usPort) || !kReader.U8(ucByte))
        return false;
    // The cast keeps the bits, not the sign: an address of 0x80000000 is stored as -2147483648,
    // and a reader of the value has to cast it back to unsigned.
    SetSharedValue(3, static_cast<std::int32_t>(uiAddress));
    SetSharedValue(4, usPort);
    SetSharedValue(5, ucByte);
    // The state is written last, so code that sees it leave AWAITED finds the address, port and
    // extra byte already in place.
    SetSharedState(STATUS_WAR_ADDRESS, static_cast<std::int32_t>(uiResult));
    return true;
}

bool CAppGuildWarMsgProtocolManager::RecvMoveServerReady(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    SetSharedState(STATUS_MOVE_READY, static_cast<std::int32_t>(uiResult));
    return true;
}

// Only writes a debug line for the code and changes no state. Any code other than 0 and 1 is
// reported as a failure, yet the message still counts as handled; false is returned only when the
// code cannot be read.
bool CAppGuildWarMsgProtocolManager::RecvJoinGuildWarByForce(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    if (uiCode == 0)
        OutputDebugStringA("_res_i_join_guildwar_by_force_G_U::OK\n");
    else if (uiCode == 1)
        OutputDebugStringA("_res_i_join_guildwar_by_force_G_U::WAIT\n");
    else
        OutputDebugStringA(Utf8ToSystemText("_res_direct_join_guildwar_G_U 실패\n").c_str());
    return true;
}

bool CAppGuildWarMsgProtocolManager::RecvSelectServerResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // Every nonzero result is folded into 1, so a failure code can never look like AWAITED: a
    // result of 3 is stored as 1.
    SetSharedState(STATUS_SELECT_SERVER, uiResult == 0 ? 0 : 1);
    // The area name is cleared after a failed selection too. Without services this step is skipped
    // and the message is still accepted, unlike in the handlers that go through Pass.
    if (CAppGuildWarServices* pkServices = CAppGuildWarServices::Get())
        pkServices->ClearAreaName();
    return true;
}

bool CAppGuildWarMsgProtocolManager::RecvGuildWarNotice(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // May be null here. The boxes below do not depend on the services, so only the calls into them
    // are guarded.
    CAppGuildWarServices* pkServices = CAppGuildWarServices::Get();
    switch (uiCode)
    {
    case 0:
        // The warp home is carried out only while the port-war stage is current; on any other
        // stage the notice is accepted and has no effect.
        if (IsPortWarStage())
        {
            OutputDebugStringA(Utf8ToSystemText("Call REQUEST_WARP_HOMETOWN_PORTAL 메세지\n").c_str());
            if (pkServices)
                pkServices->WarpHome();
        }
        break;
    case 1:
        ShowNetBox("FAILURE", "GW_NO_AUTHORY_DRAWOUT_TAX");
        break;
    case 2:
        ShowNetBox("FAILURE", "GW_NO_AUTHORY_OPEN_TAX_INFO");
        break;
    case 3:
        ShowClosedFromServerBox();
        break;
    case 4:
    case 5:
        ShowNetBox("FAILURE", "GW_IMPOSSIBLE");
        break;
    case 7:
        ShowNetBox("FAILURE", "NO_RESERVATE_TERM");
        break;
    case 8:
        ShowNetBox("FAILURE", "BATTLE_SERVER_DEAD");
        // The box comes up even without services; only the follow-up in the guild-war system needs
        // them.
        if (pkServices)
            pkServices->OnBattleServerDead();
        break;
    // Codes without a case, such as 6 or 9, are ignored, and the handler still returns true
    // because the message itself was readable.
    default:
        break;
    }
    return true;
}

bool CAppGuildWarMsgProtocolManager::RecvGuildWarReservationResult(const char* pMsg, std::uint32_t uiLength)
{
    // The number is the smallest payload the service method may be given. If that method starts to
    // read further fields, this size has to grow with it; the same holds for the other handlers
    // that call Pass.
    return Pass(pMsg, uiLength, 12, &CAppGuildWarServices::OnReservationResult);
}

bool CAppGuildWarMsgProtocolManager::RecvGuildWarCancelResult(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 4, &CAppGuildWarServices::OnReservationCancelResult);
}

bool CAppGuildWarMsgProtocolManager::RecvInstanceServerReservateInfo(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 72, &CAppGuildWarServices::OnInstanceServerReservateInfo);
}

bool CAppGuildWarMsgProtocolManager::RecvTerritoryInfo(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 64, &CAppGuildWarServices::OnTerritoryInfo);
}

bool CAppGuildWarMsgProtocolManager::RecvWarPhaseSync(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 20, &CAppGuildWarServices::OnWarPhaseSync);
}

bool CAppGuildWarMsgProtocolManager::RecvWarPhase(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 16, &CAppGuildWarServices::OnWarPhase);
}

bool CAppGuildWarMsgProtocolManager::RecvWarEntrance(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 48, &CAppGuildWarServices::OnWarEntrance);
}

bool CAppGuildWarMsgProtocolManager::RecvWarRebirth(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 16, &CAppGuildWarServices::OnRebirth);
}

bool CAppGuildWarMsgProtocolManager::RecvWarResurrect(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 12, &CAppGuildWarServices::OnResurrect);
}

bool CAppGuildWarMsgProtocolManager::RecvWarPointEffect(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 8, &CAppGuildWarServices::OnPointEffect);
}

bool CAppGuildWarMsgProtocolManager::RecvObtainScore(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 40, &CAppGuildWarServices::PrintMessage_ObtainScoreBy);
}

bool CAppGuildWarMsgProtocolManager::RecvChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 32, &CAppGuildWarServices::CallChangePointOwnerShip);
}

bool CAppGuildWarMsgProtocolManager::RecvGuildWarDie(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 84, &CAppGuildWarServices::CallDie);
}

bool CAppGuildWarMsgProtocolManager::RecvWarGuilds(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 88, &CAppGuildWarServices::OnWarGuilds);
}

bool CAppGuildWarMsgProtocolManager::RecvWarResult(const char* pMsg, std::uint32_t uiLength)
{
    // The size must be checked before the loop, because U32At reads at fixed offsets without a
    // check of its own.
    if (!pMsg || uiLength < WAR_RESULT_SIZE)
        return false;
    // The offsets work out to 4 + 40 + 672 + 96 = 812 for the first side and 820 + 808 = 1628 for
    // the second. A count above MAX_WAR_MEMBERS on either side refuses the whole message, so the
    // service never receives a count that exceeds the member limit.
    for (std::uint32_t uiOffset : WAR_SIDE_COUNT_OFFSETS)
        if (U32At(pMsg, uiOffset) > MAX_WAR_MEMBERS)
            return false;
    return Pass(pMsg, uiLength, WAR_RESULT_SIZE, &CAppGuildWarServices::OnWarResult);
}

bool CAppGuildWarMsgProtocolManager::RecvTerritoryList(const char* pMsg, std::uint32_t uiLength)
{
    // The order of the conditions matters: evaluation stops at a null or short payload, so the
    // count is read only when its bytes are there. A count equal to TERRITORY_LIST_MAX still
    // passes.
    if (!pMsg || uiLength < TERRITORY_LIST_SIZE || U32At(pMsg, TERRITORY_LIST_COUNT_OFFSET) > TERRITORY_LIST_MAX)
        return false;
    return Pass(pMsg, uiLength, TERRITORY_LIST_SIZE, &CAppGuildWarServices::OnTerritoryList);
}

bool CAppGuildWarMsgProtocolManager::RecvTaxRateChangeResult(const char* pMsg, std::uint32_t uiLength)
{
    // A territory outside the four changes nothing.
    if (pMsg && uiLength >= 12 && U32At(pMsg, 0) >= TERRITORY_CNT)
        return true;
    // Reached with a territory below TERRITORY_CNT, or with a null or short payload, which Pass
    // then refuses. An out-of-range territory has already returned true above, so it counts as
    // handled even when no services are installed.
    return Pass(pMsg, uiLength, 12, &CAppGuildWarServices::OnTaxRateChanged);
}

bool CAppGuildWarMsgProtocolManager::RecvTaxInfo(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 64, &CAppGuildWarServices::OnTaxInfo);
}

bool CAppGuildWarMsgProtocolManager::RecvTaxDrawoutResult(const char* pMsg, std::uint32_t uiLength)
{
    // A territory outside the four changes nothing.
    if (pMsg && uiLength >= 12 && U32At(pMsg, 0) >= TERRITORY_CNT)
        return true;
    // Works like the tax rate answer: with four territories, 3 is passed on while 4 is accepted
    // and dropped before the service could use it as an index or key.
    return Pass(pMsg, uiLength, 12, &CAppGuildWarServices::OnTaxDrawout);
}

bool CAppGuildWarMsgProtocolManager::RecvTaxRates(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 16, &CAppGuildWarServices::OnTaxRates);
}

bool CAppGuildWarMsgProtocolManager::RecvReservationState(const char* pMsg, std::uint32_t uiLength)
{
    return Pass(pMsg, uiLength, 8, &CAppGuildWarServices::OnReservationState);
}

bool CAppGuildWarMsgProtocolManager::RecvHomeServer(const char* pMsg, std::uint32_t uiLength)
{
    // No value is checked here beyond the size, so the service method has to judge the contents
    // itself.
    return Pass(pMsg, uiLength, 20, &CAppGuildWarServices::OnHomeServer);
}
