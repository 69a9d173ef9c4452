/*
 * Turns a battle application into a yes/no question and sends the refusal when it is dropped. Show
 * looks the applicant up by object id at display time and hands the box both answers as ready
 * command arguments, so the notice need not be asked again when a button is pressed.
 */
#include "CAppBattleApplyNotice.h"

#include <cstdio>

#include "CAppNoticeServices.h"

CAppBattleApplyNotice::CAppBattleApplyNotice(std::uint32_t uiValueA, std::uint32_t uiObjectID, float fStakePercent,
                                             float fTimeOut)
    : CAppNotice(eBattle, fTimeOut), m_uiValueA(uiValueA), m_uiObjectID(uiObjectID), m_fStakePercent(fStakePercent)
{
}

bool CAppBattleApplyNotice::Show()
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    std::string kName;
    // False tells the caller that nothing was shown, for missing services or an unknown applicant.
    if (!pkServices || !pkServices->FindObjectName(m_uiObjectID, kName))
        return false;
    char acStake[32];
    std::snprintf(acStake, sizeof acStake, "%g", static_cast<double>(m_fStakePercent));
    CAppNoticeQuestion kQuestion;
    kQuestion.m_kTitle = " ";
    if (m_fStakePercent == 0.0f)
    {
        kQuestion.m_kTextKey = "SINGLE_BATTLEAPPLY_MSG23";
        kQuestion.m_kArgs = {kName};
    }
    else
    {
        kQuestion.m_kTextKey = "SINGLE_BATTLEAPPLY_MSG2";
        kQuestion.m_kArgs = {kName, acStake, acStake};
    }
    char acArgument[64];
    kQuestion.m_kYesCommand = kQuestion.m_kNoCommand = "CID_PVPANSWER";
    // The leading number is the answer, 0 yes and 1 no: object 1234 at 0.5 percent gives
    // "0,1234,0.5" and "1,1234,0.5".
    std::snprintf(acArgument, sizeof acArgument, "%d,%u,%.1f", 0, m_uiObjectID, static_cast<double>(m_fStakePercent));
    kQuestion.m_kYesArgument = acArgument;
    std::snprintf(acArgument, sizeof acArgument, "%d,%u,%.1f", 1, m_uiObjectID, static_cast<double>(m_fStakePercent));
    kQuestion.m_kNoArgument = acArgument;
    kQuestion.m_fCountDown = ANSWER_SECONDS;
    pkServices->ShowQuestion(kQuestion);
    return true;
}

void CAppBattleApplyNotice::Cancel(std::uint32_t uiCode)
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    // Codes other than 0 send nothing.
    if (uiCode == 0 && pkServices)
        pkServices->SendBattleRefusal(false, m_uiValueA, m_uiObjectID, 0);
}
