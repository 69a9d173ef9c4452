/*
 * Turns the crew and dock window commands into calls on three singletons: the crew hiring system,
 * the dock system and the dock's ship panel. The commands hold no window state of their own; those
 * that need a number or a row read it from their argument at execution. Opening a crew view goes
 * through GetInstance, while the other commands use GetInstancePointer and do nothing when the
 * object is absent. Checks on the text arguments are made here, before a value is narrowed or
 * passed on.
 */
#include "CmdShipWindows.h"

#include <cstdlib>

#include "CAppCrewEmploySystem.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CmdSystemMenu.h"

std::int32_t CmdOpenCrewEmployUI::Execute()
{
    CAppCrewEmploySystem::GetInstance()->Open();
    return 0;
}

std::int32_t CmdCloseCrewEmployUI::Execute()
{
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
        pkCrew->Close();
    return 0;
}

std::int32_t CmdOpenCrewRepairUI::Execute()
{
    CAppCrewEmploySystem::GetInstance()->ShowRecoveryView(true);
    return 0;
}

std::int32_t CmdCloseCrewRepairUI::Execute()
{
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
        pkCrew->ShowRecoveryView(false);
    return 0;
}

// The row comes from the list command base class. The crew is selected before its speech is shown,
// and both calls get the same row.
std::int32_t CmdCrewSelect::Execute()
{
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
    {
        pkCrew->SelectCrew(GetSelectedIndex());
        pkCrew->ShowCrewSpeech(GetSelectedIndex());
    }
    return 0;
}

std::int32_t CmdCrewEmploy::Execute()
{
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
        pkCrew->Employ(false);
    return 0;
}

// Reads "crew,slot" strictly. For "12,3" the first strtol gives 12 and stops at the comma, and the
// second gives 3 and stops at the end of the text. "12", "12," and "12,3x" all send nothing.
std::int32_t CmdSendCrewEmploy::Execute()
{
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer();
    const char* pcText = GetArgument();
    if (!pkCrew || !pcText)
        return 0;
    char* pcEnd = nullptr;
    const long lCrew = std::strtol(pcText, &pcEnd, 10);
    if (pcEnd == pcText || *pcEnd != ',')
        return 0;
    const char* pcSlot = pcEnd + 1;
    const long lSlot = std::strtol(pcSlot, &pcEnd, 10);
    // An end pointer that has not moved means no digits were read. The range tests must precede
    // the casts below: a slot of 256 would otherwise become 0 in eight bits and name a different
    // slot. NO_SELECTION is kept out because it marks the absence of a crew.
    if (pcEnd == pcSlot || *pcEnd != '\0' || lCrew < 0 || lCrew >= CAppCrewEmploySystem::NO_SELECTION || lSlot < 0 ||
        lSlot > 254)
        return 0;
    pkCrew->SendHire(static_cast<std::uint16_t>(lCrew), static_cast<std::uint8_t>(lSlot));
    return 0;
}

std::int32_t CmdCrewDismiss::Execute()
{
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
        pkCrew->Dismiss();
    return 0;
}

std::int32_t CmdSendDestroyShip::Execute()
{
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        pkInfo->SendDestroySelectedShip();
    return 0;
}

std::int32_t CmdDockChangeComboBt::Execute()
{
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        pkInfo->NextCombo();
    return 0;
}

std::int32_t CmdUseDockInvenSlot::Execute()
{
    std::int32_t iIndex = 0;
    // GetNumber fills the index only after the dock is known to exist, and a failed read skips the
    // call, so the initial 0 is never used as a slot by mistake. The number is passed on with no
    // range test here.
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer(); pkDock && GetNumber(iIndex))
        pkDock->UseInvenSlot(iIndex);
    return 0;
}

std::int32_t CmdUseDockEquipSlot::Execute()
{
    std::int32_t iPosition = 0;
    // Works like the inventory slot command, but the number is a fitted position and not an
    // inventory index.
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer(); pkDock && GetNumber(iPosition))
        pkDock->TakeOffPart(iPosition);
    return 0;
}

std::int32_t CmdSendDisjointShip::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->TakeOffAll();
    return 0;
}

std::int32_t CmdInitializeDockShip::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->RestoreShip();
    return 0;
}

std::int32_t CmdSendDockBuildShip::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->SendBuild();
    return 0;
}

std::int32_t CmdSendDockBuildShipAndLeaveDock::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
    {
        // The build request must go out before the command that leaves for town. That command is
        // posted whatever becomes of the build, since no result is looked at here.
        pkDock->SendBuild();
        // The way to town runs as its own command on the next update, after the build request.
        PostCommandByName("CID_SENDDOCKTOTOWN", nullptr);
    }
    return 0;
}

std::int32_t CmdRegistDockShip::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->SendRegister();
    return 0;
}

std::int32_t CmdLeaveDock::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->Leave();
    return 0;
}

// Also reached through the command posted by the build-and-leave command. The dock system is
// looked up again at that point, because it may be gone by then.
std::int32_t CmdSendDockToTown::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->DockToTown();
    return 0;
}

std::int32_t CmdDockWearPossibleBt::Execute()
{
    if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        pkDock->ToggleWearableOnly();
    return 0;
}

std::int32_t CmdSelectDockShip::Execute()
{
    std::int32_t iSlot = 0;
    // The order of the conditions matters: GetNumber writes the slot, and only then is it compared
    // with the bounds. Slot 0 is valid, and SLOT_COUNT itself is already outside.
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer();
        pkInfo && GetNumber(iSlot) && iSlot >= 0 && iSlot < CAppDockShipInfo::SLOT_COUNT)
        pkInfo->SelectShip(iSlot);
    return 0;
}
