#include "CmdParty.h"

#include "CAppChatGameServices.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppTargetInfoSystem.h"

namespace
{
// The state flag that makes a player unfit for an invitation.
constexpr std::uint32_t UNFIT_FOR_INVITATION = 0x20;
} // namespace

std::int32_t CmdPartyInvite::Execute()
{
    CAppObjectBase* pkObject = nullptr;
    std::int32_t iID = 0;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (pkRegistry && m_kArgument.GetText() && m_kArgument.GetText()[0] && m_kArgument.ToInt(iID))
        pkObject = pkRegistry->GetObject(AppObjectID(iID));
    if (!pkObject)
    {
        const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
        pkObject = pkTarget ? pkTarget->GetTargetObject() : nullptr;
    }
    if (!pkObject)
        return 0;
    if (pkObject->TestFlags(UNFIT_FOR_INVITATION))
    {
        CAppChatGameServices::Get()->ShowMessage("INVITE_ERRORMSG3", {pkObject->GetName()});
        return 0;
    }
    CAppPartySystem::GetInstance()->Invite(pkObject->GetObjectID(), pkObject->GetSecondID(), 0);
    return 0;
}

std::int32_t CmdPartyLeave::Execute()
{
    CAppPartySystem::GetInstance()->Leave();
    return 0;
}

std::int32_t CmdPartyDismiss::Execute()
{
    CAppPartySystem::GetInstance()->Dismiss();
    return 0;
}
