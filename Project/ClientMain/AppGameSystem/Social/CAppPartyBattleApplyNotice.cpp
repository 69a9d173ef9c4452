/*
 * Puts another party's battle application to the player as a yes/no question and sends a refusal
 * when the notice is cancelled with code 0. Show looks up the name of the applying object, builds
 * the question and hands it to CAppNoticeServices. Both answers travel as arguments of the
 * question's command, so no answer is handled in this class.
 */
#include "CAppPartyBattleApplyNotice.h"

#include <cstdio>
#include <string>

#include "CAppNoticeServices.h"

CAppPartyBattleApplyNotice::CAppPartyBattleApplyNotice(std::uint32_t uiValueA, std::uint32_t uiObjectID,
                                                       std::uint32_t uiValueC, float fStakePercent, float fTimeOut)
    : CAppNotice(eBattle, fTimeOut), m_uiValueA(uiValueA), m_uiObjectID(uiObjectID), m_uiValueC(uiValueC),
      m_fStakePercent(fStakePercent)
{
}

bool CAppPartyBattleApplyNotice::Show()
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    std::string kName;
    // Both message texts need the name as their first argument, so without it nothing is shown and
    // the result is false.
    if (!pkServices || !pkServices->FindObjectName(m_uiObjectID, kName))
        return false;
    char acStake[32];
    std::snprintf(acStake, sizeof acStake, "%g", static_cast<double>(m_fStakePercent));
    CAppNoticeQuestion kQuestion;
    kQuestion.m_kTitle = " ";
    if (m_fStakePercent == 0.0f)
    {
        kQuestion.m_kTextKey = "PARTY_BATTLEAPPLY_MSG4";
        kQuestion.m_kArgs = {kName};
    }
    else
    {
        kQuestion.m_kTextKey = "PARTY_BATTLEAPPLY_MSG12";
        kQuestion.m_kArgs = {kName, acStake, acStake};
    }
    char acArgument[80];
    kQuestion.m_kYesCommand = kQuestion.m_kNoCommand = "CID_PARTYPVPANSWER";
    // The leading number is the answer, 0 for yes and 1 for no: value C 7, object 42 and stake 10
    // give "0,7,42,10.0" for yes.
    std::snprintf(acArgument, sizeof acArgument, "%d,%u,%u,%.1f", 0, m_uiValueC, m_uiObjectID,
                  static_cast<double>(m_fStakePercent));
    kQuestion.m_kYesArgument = acArgument;
    std::snprintf(acArgument, sizeof acArgument, "%d,%u,%u,%.1f", 1, m_uiValueC, m_uiObjectID,
                  static_cast<double>(m_fStakePercent));
    kQuestion.m_kNoArgument = acArgument;
    kQuestion.m_fCountDown = ANSWER_SECONDS;
    pkServices->ShowQuestion(kQuestion);
    return true;
}

void CAppPartyBattleApplyNotice::Cancel(std::uint32_t uiCode)
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    // Any other code sends nothing.
    if (uiCode == 0 && pkServices)
        pkServices->SendBattleRefusal(true, m_uiValueA, m_uiObjectID, m_uiValueC);
}
