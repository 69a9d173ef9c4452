// The ship commands that move the player between land, port and sea and pick a ship; each asks the ship family
// (family 14) and returns 0.
//
// CmdSendLandToPort ("CID_SENDLANDTOPORT"): asks to go from land into the port.
// CmdSendPortToSea ("CID_SENDPORTTOSEA"): asks to sail; without a usable ship the NPC dialog's leave-port dialog
// with "NOSHIP_LEAVEPORT_ERR_MSG" shows instead.
// CmdSendPortToLand ("CID_SENDPORTTOLAND"): asks to go ashore; argument: a number sent as the request's value.
// CmdSendSeaToPort ("CID_SENDSEATOPORT"): asks to enter a port; argument: its map code, kept in lower case ("AC1"
// asks for "ac1"); a code of another length than 3 sends nothing.
// CmdSendSelectShip ("CID_SENDSELECTSHIP"): argument: a ship slot 0-9; a slot without a usable ship makes the
// command invalid (it sends nothing). Another slot than the selected one is sent when a ship is selected; the
// selected one in the dock shows that ship in the dock's panel.
// CmdSendTownToDock ("CID_SENDTOWNTODOCK"): with a current target (the dock's keeper), asks the position family to
// go from the town into the dock; without a target nothing is sent.
// CmdSendLandToOceanTutorial ("CID_SENDLANDTOOCEANTUTORIAL") and CmdSendOceanTutorialToLand
// ("CID_SENDOCEANTUTORIALTOLAND", argument: the value) enter and leave the sea tutorial.
//
// The sea control's commands, which send nothing themselves:
// CmdShipMove ("CID_SHIPMOVE"): argument "true" or "false" (the first four letters, any case; anything else,
// null included, is refused); with true the click steer ends (CAppOceanSystem::StopSteering).
// CmdShipToggleShipMode ("CID_SHIPTOGGLESHIPMODE"): sailing and battle alternate (CAppUserShipControl::ToggleShipMode).
// CmdShipToggleBattleMode ("CID_SHIPTOGGLEBATTLEMODE"): from sailing into battle, then the general and the special
// weapon mode alternate (CAppUserShipControl::ToggleBattleMode).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

// A ship command's text argument.
class CmdShipArgument : public CAppCommandBase
{
    AppDeclareCommand(CmdShipArgument, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.GetText(); }
    std::int32_t Execute() override { return 0; }
    // The argument as a number; 0 when it is none.
    std::int32_t GetNumber() const;

protected:
    NiRefString m_kArgument;
};

class CmdSendLandToPort : public CAppCommandBase
{
    AppDeclareCommand(CmdSendLandToPort, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendPortToSea : public CAppCommandBase
{
    AppDeclareCommand(CmdSendPortToSea, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendPortToLand : public CmdShipArgument
{
    AppDeclareCommand(CmdSendPortToLand, CmdShipArgument)

        public : std::int32_t Execute() override;
};

class CmdSendSeaToPort : public CmdShipArgument
{
    AppDeclareCommand(CmdSendSeaToPort, CmdShipArgument)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
};

class CmdSendSelectShip : public CmdShipArgument
{
    AppDeclareCommand(CmdSendSelectShip, CmdShipArgument)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    bool m_bValid = false;
};

class CmdSendTownToDock : public CAppCommandBase
{
    AppDeclareCommand(CmdSendTownToDock, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendLandToOceanTutorial : public CAppCommandBase
{
    AppDeclareCommand(CmdSendLandToOceanTutorial, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendOceanTutorialToLand : public CmdShipArgument
{
    AppDeclareCommand(CmdSendOceanTutorialToLand, CmdShipArgument)

        public : std::int32_t Execute() override;
};

class CmdShipMove : public CAppCommandBase
{
    AppDeclareCommand(CmdShipMove, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    bool m_bStop = false;
};

class CmdShipToggleShipMode : public CAppCommandBase
{
    AppDeclareCommand(CmdShipToggleShipMode, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdShipToggleBattleMode : public CAppCommandBase
{
    AppDeclareCommand(CmdShipToggleBattleMode, CAppCommandBase)

        public : std::int32_t Execute() override;
};
