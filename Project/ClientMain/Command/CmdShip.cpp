/*
 * Turns commands into requests to the server or into calls on the sea control. The commands that
 * use the ship family fetch its protocol through ShipProtocol at the moment of sending, and a null
 * protocol drops the request silently. Execute returns 0 on every path, so a caller cannot tell a
 * sent request from a dropped one. Arguments are stored by SetArgument and read in Execute, which
 * therefore has to come second.
 */
#include "CmdShip.h"

#include <cctype>
#include <cstring>
#include <string>

#include "CAppDockShipInfo.h"
#include "CAppObjectBase.h"
#include "CAppOceanSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUserShipControl.h"

namespace
{
CAppShipMsgProtocolManager* ShipProtocol()
{
    return CAppShipMsgProtocolManager::Get();
}
} // namespace

// Text that is not a number and a real "0" both give 0, so callers cannot tell them apart.
std::int32_t CmdShipArgument::GetNumber() const
{
    std::int32_t iValue = 0;
    return m_kArgument.ToInt(iValue) ? iValue : 0;
}

std::int32_t CmdSendLandToPort::Execute()
{
    if (CAppShipMsgProtocolManager* pkShips = ShipProtocol())
        pkShips->SendLandToPort();
    return 0;
}

std::int32_t CmdSendPortToSea::Execute()
{
    // A missing fleet window is treated like a fleet without usable ships: the portrait shows and
    // no request goes out.
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    if (!pkFleet || pkFleet->GetUsableShipCount() == 0)
    {
        CAppPortraitSystem::GetInstance()->ShowLeavePortPortrait();
        return 0;
    }
    if (CAppShipMsgProtocolManager* pkShips = ShipProtocol())
        pkShips->SendPortToSea();
    return 0;
}

std::int32_t CmdSendPortToLand::Execute()
{
    // The number is narrowed to one byte: 3 goes out as 3, but 256 would go out as 0.
    if (CAppShipMsgProtocolManager* pkShips = ShipProtocol())
        pkShips->SendPortToLand(static_cast<std::uint8_t>(GetNumber()));
    return 0;
}

bool CmdSendSeaToPort::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    std::string kCode(pcArgument);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a signed char can hold.
    for (char& c : kCode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return CmdShipArgument::SetArgument(kCode.c_str());
}

std::int32_t CmdSendSeaToPort::Execute()
{
    const char* pcCode = GetArgument();
    CAppShipMsgProtocolManager* pkShips = ShipProtocol();
    // The length is tested here and not in SetArgument, so "ac12" is accepted as an argument but
    // sends nothing.
    if (pkShips && pcCode && std::strlen(pcCode) == 3)
        pkShips->SendSeaToPort(pcCode);
    return 0;
}

// The slot is judged once, when the argument is set, and not again for a usable ship when the
// command runs. An unusable slot still returns true here; only m_bValid records it, and Execute
// then does nothing.
bool CmdSendSelectShip::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CmdShipArgument::SetArgument(pcArgument);
    // A slot without a usable ship is no choice.
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    m_bValid = pkFleet && !pkFleet->IsSlotWithoutShip(GetNumber());
    return true;
}

std::int32_t CmdSendSelectShip::Execute()
{
    const std::int32_t iSlot = GetNumber();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    // The range check also keeps the later cast to one byte lossless.
    if (!m_bValid || !pkFleet || iSlot < 0 || iSlot >= CAppShipStatusWindow::SLOT_COUNT)
        return 0;
    const std::uint8_t ucSelected = pkFleet->GetSelectedSlot();
    if (ucSelected == iSlot)
    {
        // The selected ship again: in the dock its panel shows it.
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        // Choosing the selected ship again never reaches the server; outside the dock it has no
        // effect at all.
        if (pkStages && pkStages->GetWorldType() == eWorldDock)
            CAppDockShipInfo::GetInstance()->SelectShip(iSlot);
        return 0;
    }
    CAppShipMsgProtocolManager* pkShips = ShipProtocol();
    // With NO_SLOT as the current selection no change is requested, even for a valid slot.
    if (pkShips && ucSelected != CAppShipStatusWindow::NO_SLOT)
        pkShips->SendSelectShip(static_cast<std::uint8_t>(iSlot));
    return 0;
}

std::int32_t CmdSendTownToDock::Execute()
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    CAppPosMsgProtocolManager* pkPositions = CAppPosMsgProtocolManager::Get();
    // A non-null target implies a non-null target system, so pkTargets needs no test of its own
    // here.
    if (pkTarget && pkPositions)
        pkPositions->SendTownToDock(pkTargets->GetTargetSecondId(), static_cast<std::int32_t>(pkTarget->GetObjectID()));
    return 0;
}

std::int32_t CmdSendLandToOceanTutorial::Execute()
{
    if (CAppShipMsgProtocolManager* pkShips = ShipProtocol())
        pkShips->SendLandToOceanTutorial();
    return 0;
}

std::int32_t CmdSendOceanTutorialToLand::Execute()
{
    if (CAppShipMsgProtocolManager* pkShips = ShipProtocol())
        pkShips->SendOceanTutorialToLand(static_cast<std::uint8_t>(GetNumber()));
    return 0;
}

bool CmdShipMove::SetArgument(const char* pcArgument)
{
    // "true" or "false" by their first four letters, in any case.
    if (!pcArgument || std::strlen(pcArgument) < 4)
        return false;
    // The fifth byte stays zero and ends the string for strcmp.
    char acHead[5] = {};
    for (int i = 0; i < 4; ++i)
        acHead[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(pcArgument[i])));
    // Only the head is compared, so "TRUE" and "trueish" both set the flag and "falsy" clears it.
    // Refused text leaves the earlier value in place.
    if (std::strcmp(acHead, "true") == 0)
        m_bStop = true;
    else if (std::strcmp(acHead, "fals") == 0)
        m_bStop = false;
    else
        return false;
    return true;
}

std::int32_t CmdShipMove::Execute()
{
    // The flag is passed on in both cases, so false also reaches the ocean system.
    CAppOceanSystem::GetInstance()->StopSteering(m_bStop);
    return 0;
}

std::int32_t CmdShipToggleShipMode::Execute()
{
    CAppOceanSystem::GetInstance()->GetUserShipControl().ToggleShipMode();
    return 0;
}

std::int32_t CmdShipToggleBattleMode::Execute()
{
    CAppOceanSystem::GetInstance()->GetUserShipControl().ToggleBattleMode();
    return 0;
}
