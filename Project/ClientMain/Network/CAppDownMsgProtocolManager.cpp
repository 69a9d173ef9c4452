#include "CAppDownMsgProtocolManager.h"

#include <cstring>

#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"

bool CAppDownMsgProtocolManager::ms_bSuspended = false;

namespace
{
CAppDownMsgProtocolManager* Down()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppDownMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppDownMsgProtocolManager::FAMILY))
                     : nullptr;
}

// The blocks the basic record asks for, in this order.
constexpr std::uint8_t s_aucBlockRequests[] = {20, 10, 120, 30, 50, 60, 70, 90, 72, 84, 110, 40, 74, 76, 78, 80, 82};
// While the family is suspended: items, buffs and quick slots only.
constexpr std::uint8_t s_aucSuspendedRequests[] = {10, 50, 40};

// A fixed text field: up to its size, cut at the first zero.
std::string FieldText(const char* pcField, std::size_t stSize)
{
    const void* pvEnd = std::memchr(pcField, 0, stSize);
    return std::string(pcField, pvEnd ? static_cast<const char*>(pvEnd) - pcField : stSize);
}

float ReadF32(const char* pc)
{
    float f = 0.0f;
    std::memcpy(&f, pc, sizeof f);
    return f;
}
} // namespace

const CAppMsgHandlerEntry CAppDownMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvDownloadCharInfo}, {41, &RecvDownloadQuickSlot}, {11, &RecvIgnored},  {12, &RecvIgnored},
    {13, &RecvIgnored},         {14, &RecvIgnored},           {15, &RecvIgnored},  {16, &RecvIgnored},
    {17, &RecvIgnored},         {21, &RecvIgnored},           {31, &RecvIgnored},  {32, &RecvIgnored},
    {51, &RecvIgnored},         {61, &RecvIgnored},           {71, &RecvIgnored},  {73, &RecvIgnored},
    {75, &RecvIgnored},         {77, &RecvIgnored},           {79, &RecvIgnored},  {81, &RecvIgnored},
    {83, &RecvIgnored},         {85, &RecvIgnored},           {87, &RecvIgnored},  {89, &RecvIgnored},
    {91, &RecvIgnored},         {101, &RecvIgnored},          {111, &RecvIgnored}, {121, &RecvIgnored},
    {123, &RecvIgnored},
};

CAppDownMsgProtocolManager::CAppDownMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
    ms_bSuspended = false;
}

bool CAppDownMsgProtocolManager::SendDownloadStart()
{
    return SendDownloadRequest(1);
}

bool CAppDownMsgProtocolManager::SendDownloadRequest(std::uint8_t ucSubtype)
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppDownMsgProtocolManager::RecvDownloadCharInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiIdentity = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiIdentity))
        return false;
    CAppDownMsgProtocolManager* pkDown = Down();
    if (ms_bSuspended)
    {
        CAppMainActorHud::SetAvatarID(uiIdentity);
        for (std::uint8_t ucRequest : s_aucSuspendedRequests)
            if (pkDown)
                pkDown->SendDownloadRequest(ucRequest);
        return true;
    }
    if (uiResult != 0)
        return false;
    // The fixed part of the record must be there before any field is taken.
    if (uiLength < BASIC_RECORD_SIZE)
        return false;
    CAppMainActorHud::SetAvatarID(uiIdentity);
    CAppMainActorHud::SetMapName(FieldText(pMsg + 73, 7).c_str());
    // The position travels as three 32-bit floats.
    CAppMainActorHud::SetSavedPosition(NiVector3(ReadF32(pMsg + 80), ReadF32(pMsg + 84), ReadF32(pMsg + 88)));
    std::uint16_t usFacing = 0;
    CAppMsgReader kFacing(pMsg + 134, 2);
    kFacing.U16(usFacing);
    CAppMainActorHud::SetSavedHeading(static_cast<float>(usFacing) * 0.005493248f * 0.017453292f);
    if (pkDown)
        for (std::uint8_t ucRequest : s_aucBlockRequests)
            pkDown->SendDownloadRequest(ucRequest);
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadQuickSlot(const char*, std::uint32_t)
{
    // The last block of the download: the character is in the world, also while suspended. The quick-slot
    // entries go to the quick-slot system once it exists.
    CAppLoginSystem::GetInstance()->SetState(19);
    return true;
}

bool CAppDownMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}
