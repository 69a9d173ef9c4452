/*
 * Passes party actions on to the party system, the loot roll and the notice systems. Invitations
 * first settle on an object, by id or by current target. Answers to a party question are parsed
 * from comma-separated text by SetArgument, then sent by a yes or no command, which afterwards
 * closes the party notice. Execute returns 0 on every path, whether or not anything was sent.
 */
#include "CmdParty.h"

#include "CAppChatGameServices.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppMailNotifySystem.h"
#include "CAppNotice.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyLootRoll.h"
#include "CAppPartySystem.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTokenizer.h"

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
    // An empty text, one that is no number or an id the registry does not know leaves the object
    // null, so the current target is tried next.
    if (pkRegistry && m_kArgument.GetText() && m_kArgument.GetText()[0] && m_kArgument.ToInt(iID))
        pkObject = pkRegistry->GetObject(AppObjectID(iID));
    if (!pkObject)
    {
        const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
        pkObject = pkTarget ? pkTarget->GetTargetObject() : nullptr;
    }
    if (!pkObject)
        return 0;
    // The flag is tested on the object finally chosen, so it covers both the id and the target. A
    // flagged player is named in the message and no invitation goes out.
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

std::int32_t CmdPartyBreak::Execute()
{
    CAppPartySystem::GetInstance()->Disband();
    return 0;
}

std::int32_t CmdPartyChangeBoss::Execute()
{
    CAppPartySystem::GetInstance()->ChangeLeader();
    return 0;
}

std::int32_t CmdPartyLootMode::Execute()
{
    CAppPartySystem::GetInstance()->RequestLootDivision(GetMode());
    return 0;
}

std::int32_t CmdPartyLootOK::Execute()
{
    // The roll is answered with 1 here and with 2 by the cancel command.
    CAppPartyLootRoll::GetInstance()->AnswerLootRoll(1);
    return 0;
}

std::int32_t CmdPartyLootCancle::Execute()
{
    CAppPartyLootRoll::GetInstance()->AnswerLootRoll(2);
    return 0;
}

// Reads "first,second,flag": "12,34,1" stores 12 and 34 and counts two values before the flag is
// tried. A text that ends early is still accepted, so "12" returns true with one value counted;
// the answer commands test HasValues before they use the fields.
bool CmdPartyAnswer::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    for (std::int32_t* piField : {&m_iFirst, &m_iSecond})
    {
        const NiRefString kToken = kTokens.NextToken(",");
        if (kToken.IsEmpty())
            return true;
        // A token that is no number gives 0.
        std::int32_t iValue = 0;
        *piField = kToken.ToInt(iValue) ? iValue : 0;
        // A token that is no number still counts as a value, so "12,abc" gives 12 and 0 with two
        // values.
        ++m_iValues;
    }
    bool bFlag = false;
    // The flag is marked present only when the third token reads as a boolean.
    if (kTokens.NextToken(",").ToBool(bFlag))
    {
        m_bFlag = bFlag;
        m_bHasFlag = true;
    }
    return true;
}

namespace
{
// The party notice: answered (mode 1, result 2) after a yes, dropped (mode 0) after a no.
void ClosePartyNotice(bool bYes)
{
    CAppMailNotifySystem::GetInstance()->AnswerCurrent(CAppNotice::eParty, bYes ? 1 : 0, bYes ? 2 : 0);
}
} // namespace

std::int32_t CmdPartyInviteAnswerYes::Execute()
{
    if (!HasValues(false))
        return 0;
    // The leading 0 means yes and 1 means no. The two values go out in reverse order: "12,34"
    // sends 34, then 12.
    CAppPartySystem::GetInstance()->AnswerInvite(0, static_cast<std::uint32_t>(m_iSecond),
                                                 static_cast<std::uint32_t>(m_iFirst));
    // The notice is closed only after the answer is sent; when the values are missing, the early
    // return leaves it open.
    ClosePartyNotice(true);
    return 0;
}

std::int32_t CmdPartyInviteAnswerNo::Execute()
{
    if (!HasValues(false))
        return 0;
    CAppPartySystem::GetInstance()->AnswerInvite(1, static_cast<std::uint32_t>(m_iSecond),
                                                 static_cast<std::uint32_t>(m_iFirst));
    ClosePartyNotice(false);
    return 0;
}

std::int32_t CmdPartyMakeAnswerYes::Execute()
{
    if (!HasValues(true))
        return 0;
    // Takes the same reversed order as the invitation answer, with the flag added as 1 or 0.
    CAppPartySystem::GetInstance()->AnswerMakeRequest(0, static_cast<std::uint32_t>(m_iSecond),
                                                      static_cast<std::uint32_t>(m_iFirst), m_bFlag ? 1 : 0);
    ClosePartyNotice(true);
    return 0;
}

std::int32_t CmdPartyMakeAnswerNo::Execute()
{
    if (!HasValues(true))
        return 0;
    CAppPartySystem::GetInstance()->AnswerMakeRequest(1, static_cast<std::uint32_t>(m_iSecond),
                                                      static_cast<std::uint32_t>(m_iFirst), m_bFlag ? 1 : 0);
    ClosePartyNotice(false);
    return 0;
}

std::int32_t CmdPartPvpReadyRequest::Execute()
{
    CAppPartySystem::GetInstance()->SendBattleReady();
    return 0;
}

std::int32_t CmdPartPvpReadyInform::Execute()
{
    // Any nonzero ready value is reduced to 1, so 5 is passed on as 1.
    CAppPartySystem::GetInstance()->OnBattleReady(m_uiMemberID, m_iReady != 0 ? 1 : 0);
    return 0;
}

std::int32_t CmdRecvHeadNoticeStart::Execute()
{
    // Nothing is shown until the notice's fields have been set; a null text is shown as an empty
    // one.
    if (m_bSet)
        CAppHeadNoticeBoardSystem::GetInstance()->ShowNotice(m_iKind, m_uiSenderID,
                                                             m_kText.GetText() ? m_kText.GetText() : "");
    return 0;
}
