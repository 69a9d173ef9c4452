// CmdWarPvpRingOut: the duel's ring-out notice of the war family's handler (family 25, subtype 30). With its flag
// set a fighter left the duel area: a countdown of the given length in its on-screen warning form
// (CAppBattleStartCountdown mode 1) replaces the one under "TimeLimitObjPvpFontSystem"; with the flag clear the
// fighter is back and that countdown goes. Not registered by name; posted to lane 1 of the command queue on land,
// run at once at sea. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdWarPvpRingOut : public CAppCommandBase
{
    AppDeclareCommand(CmdWarPvpRingOut, CAppCommandBase)

        public : void SetRingOut(bool bOut, std::uint32_t uiMilliseconds)
    {
        m_bOut = bOut;
        m_uiMilliseconds = uiMilliseconds;
    }
    std::int32_t Execute() override;

private:
    bool m_bOut = false;
    std::uint32_t m_uiMilliseconds = 0;
};
