// The party commands the context menus and the party windows post: "CID_PARTY_INVITE" (the object of the
// argument's id, or the current target without one: a target whose state has the head-mark flag is refused with
// "INVITE_ERRORMSG3", any other is invited), "CID_PARTY_LEAVE" (leave the party) and "CID_PARTY_DISMISS" (dismiss
// the selected member). Each works on CAppPartySystem, made on first use. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

class CmdPartyInvite : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyInvite, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.GetText(); }
    std::int32_t Execute() override;

private:
    NiRefString m_kArgument;
};

class CmdPartyLeave : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyLeave, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdPartyDismiss : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyDismiss, CAppCommandBase)

        public : std::int32_t Execute() override;
};
