/*
 * Puts a trade request to the player and answers it when the player does not. Show opens the
 * question and hands the requester's ids to the services; Cancel and Update send their answer
 * codes with the same two ids.
 */
#include "CAppTradeRequestNotice.h"

#include "CAppNoticeServices.h"

CAppTradeRequestNotice::CAppTradeRequestNotice(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                               const std::string& kName, float fTimeOut)
    : CAppNotice(eTrade, fTimeOut), m_uiSecondID(uiSecondID), m_uiObjectID(uiObjectID), m_kName(kName)
{
}

bool CAppTradeRequestNotice::Show()
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    if (!pkServices)
        return true;
    CAppNoticeQuestion kQuestion;
    kQuestion.m_kTitleKey = "TRADEREQUEST";
    kQuestion.m_kTextKey = "TRADEREQUEST_QUESTION_MSG1";
    kQuestion.m_kArgs = {m_kName};
    kQuestion.m_kYesCommand = "CID_ACCEPTASKTRADE";
    kQuestion.m_kNoCommand = "CID_REFUSEASKTRADE";
    // The time still left is used, not the full time-out.
    kQuestion.m_fCountDown = GetRemaining();
    pkServices->ShowQuestion(kQuestion);
    pkServices->BeginTradeAnswer(m_uiSecondID, m_uiObjectID, m_kName);
    // The refuse command runs with an empty argument, so BeginTradeAnswer has to pass on the ids
    // before it.
    if (pkServices->IsTradeRefused())
        pkServices->RunCommand(kQuestion.m_kNoCommand.c_str(), "");
    return true;
}

void CAppTradeRequestNotice::Cancel(std::uint32_t uiCode)
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    // Other codes drop the request without an answer.
    if (uiCode == 2 && pkServices)
        pkServices->SendTradeAnswer(m_uiSecondID, m_uiObjectID, 2);
}

bool CAppTradeRequestNotice::Update(float fTime, float fDelta)
{
    // Code 1 goes out only when the base update reports true, which is the time-out.
    if (!CAppNotice::Update(fTime, fDelta))
        return false;
    if (CAppNoticeServices* pkServices = CAppNoticeServices::Get())
        pkServices->SendTradeAnswer(m_uiSecondID, m_uiObjectID, 1);
    return true;
}
