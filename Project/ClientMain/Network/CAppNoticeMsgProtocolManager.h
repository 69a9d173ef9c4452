// CAppNoticeMsgProtocolManager: family 18, the notices of the world server. The client sends nothing in it; it
// takes subtypes 1 and 10 without effect and subtype 11, the wind at sea: an f32 angle in radians that becomes the
// wind direction every ship reads (CAppShipBase::GetWind, (sin a, cos a, 0): 0 blows along +y, growing toward +x)
// and the wind arrow's angle of the ship control HUD. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppNoticeMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 18;

    CAppNoticeMsgProtocolManager();

    // Subtypes 1 and 10: taken, nothing read.
    static bool RecvNoticeIgnored(const char* pMsg, std::uint32_t uiLength);
    // Subtype 11: false for a payload shorter than the angle; an angle that is not a finite number is taken and
    // ignored (it would turn every sailing ship's heading into one).
    static bool RecvWindDirection(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
