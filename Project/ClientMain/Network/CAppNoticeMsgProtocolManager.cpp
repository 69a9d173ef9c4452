/*
 * Takes the world server's notice subtypes that the table below binds, and turns the wind angle
 * into a direction for the ships and an arrow on the ship control HUD.
 */
#include "CAppNoticeMsgProtocolManager.h"

#include <bit>
#include <cmath>

#include "CAppMsgReader.h"
#include "CAppShipBase.h"
#include "CAppShipControlHud.h"

const CAppMsgHandlerEntry CAppNoticeMsgProtocolManager::ms_akHandlers[] = {
    {1, &RecvNoticeIgnored},
    {10, &RecvNoticeIgnored},
    {11, &RecvWindDirection},
};

CAppNoticeMsgProtocolManager::CAppNoticeMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

bool CAppNoticeMsgProtocolManager::RecvNoticeIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppNoticeMsgProtocolManager::RecvWindDirection(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiBits = 0;
    if (!kReader.U32(uiBits))
        return false;
    // The wire carries the float's raw bits, so they are reinterpreted, not converted: 0x3F800000
    // becomes 1.0 radian, which gives a wind of about (0.84, 0.54, 0).
    const float fAngle = std::bit_cast<float>(uiBits);
    if (!std::isfinite(fAngle))
        return true;
    // The rotation about z of the angle applied to (0, 1, 0).
    CAppShipBase::SetWind(NiVector3(std::sin(fAngle), std::cos(fAngle), 0.0f));
    CAppShipControlHud::GetInstance()->SetWindDirection(fAngle);
    return true;
}
