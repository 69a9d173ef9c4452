#include "CAppPosMsgProtocolManager.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppMainActorHud.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"

namespace
{
constexpr float HEADING_TO_RADIANS = 0.005493248f * 0.017453292f;

bool ReadF32(CAppMsgReader& kReader, float& fOut)
{
    std::uint32_t uiBits = 0;
    if (!kReader.U32(uiBits))
        return false;
    std::memcpy(&fOut, &uiBits, sizeof fOut);
    return true;
}
} // namespace

const CAppMsgHandlerEntry CAppPosMsgProtocolManager::ms_akHandlers[] = {{5, &RecvMapIn}};

CAppPosMsgProtocolManager::CAppPosMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

bool CAppPosMsgProtocolManager::SendMapReady()
{
    CAppMsgWriter<1> kRecord;
    kRecord.U8(0, m_ucMapReady);
    m_ucMapReady = 1;
    return SendMsg(160, kRecord.Data(), kRecord.Size());
}

bool CAppPosMsgProtocolManager::RecvMapIn(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    std::uint32_t uiOwnID = 0;
    float afPosition[3] = {};
    std::uint16_t usHeading = 0;
    if (!kReader.U32(uiValue) || !kReader.U32(uiOwnID) || !ReadF32(kReader, afPosition[0]) ||
        !ReadF32(kReader, afPosition[1]) || !ReadF32(kReader, afPosition[2]) || !kReader.U16(usHeading))
        return false;
    SetAvatarObjectID(uiOwnID);
    CAppMainActorHud::SetAvatarID(uiOwnID);
    CAppMainActorHud::SetSavedPosition(NiVector3(afPosition[0], afPosition[1], afPosition[2]));
    CAppMainActorHud::SetSavedHeading(static_cast<float>(usHeading) * HEADING_TO_RADIANS);
    if (GetAvatar())
        CAppMainActorHud::PlaceAvatar();
    else
        CAppMainActorHud::CreateLandAvatar();
    return true;
}
