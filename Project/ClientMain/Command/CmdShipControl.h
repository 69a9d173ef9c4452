// The ship control window's and the hot keys' commands that keep a value but change nothing, and the head balloon.
//
// CmdShipTurnLeft ("CID_SHIPTURNLEFT") and CmdShipTurnRight ("CID_SHIPTURNRIGHT"): argument "true" or "false" (the
// first four letters, any case; anything else, null included, is refused); the ship turns by its keys, so they do
// nothing.
// CmdShipRotateDelay ("CID_SHIPROTATEDELAY"): argument a number (a text that reads as 0 without holding "-" or "0"
// is refused); nothing.
// CmdShipInfoUi ("CID_SHIPINFO_WND_KEY"): nothing.
// CmdBalloon ("CID_BALLOON_WND_KEY"): with an avatar and a non-empty text in "UID_HEADBOARD_EDITBOX": a shown
// balloon over the avatar is hidden; else, while the head-notice board is active, the balloon shows that text.
//
// Every Execute returns 0. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

// A flag argument read from "true" or "false"; unset until an argument is accepted.
class CmdShipFlagArgument : public CAppCommandBase
{
    AppDeclareCommand(CmdShipFlagArgument, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }
    bool HasFlag() const { return m_bHasFlag; }
    bool GetFlag() const { return m_bFlag; }

private:
    bool m_bFlag = false;
    bool m_bHasFlag = false;
};

class CmdShipTurnLeft : public CmdShipFlagArgument
{
    AppDeclareCommand(CmdShipTurnLeft, CmdShipFlagArgument)
};

class CmdShipTurnRight : public CmdShipFlagArgument
{
    AppDeclareCommand(CmdShipTurnRight, CmdShipFlagArgument)
};

class CmdShipRotateDelay : public CAppCommandBase
{
    AppDeclareCommand(CmdShipRotateDelay, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

private:
    float m_fDelay = 0.0f;
};

class CmdShipInfoUi : public CAppCommandBase
{
    AppDeclareCommand(CmdShipInfoUi, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

class CmdBalloon : public CAppCommandBase
{
    AppDeclareCommand(CmdBalloon, CAppCommandBase)

        public : std::int32_t Execute() override;
};
