/*
 * Hands a party request to the client's dialog and answers it without the player when the notice
 * is cancelled or runs out.
 */
#include "CAppPartyInviteNotice.h"

#include "CAppNoticeServices.h"

CAppPartyInviteNotice::CAppPartyInviteNotice(const Request& kRequest, float fTimeOut)
    : CAppNotice(eParty, fTimeOut), m_kRequest(kRequest)
{
}

bool CAppPartyInviteNotice::Show()
{
    if (CAppNoticeServices* pkServices = CAppNoticeServices::Get())
        pkServices->OpenPartyRequestDialog(*this);
    return true;
}

void CAppPartyInviteNotice::Cancel(std::uint32_t uiCode)
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    // A cancel with any other code sends no answer.
    if (uiCode == 2 && pkServices)
        pkServices->AnswerPartyRequest(*this, 2);
}

bool CAppPartyInviteNotice::Update(float fTime, float fDelta)
{
    // The base class decides when the time is up; until then no answer goes out.
    if (!CAppNotice::Update(fTime, fDelta))
        return false;
    if (CAppNoticeServices* pkServices = CAppNoticeServices::Get())
        pkServices->AnswerPartyRequest(*this, 1);
    return true;
}
