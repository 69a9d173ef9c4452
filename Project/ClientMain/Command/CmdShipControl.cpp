/*
 * Reads the flag and delay arguments of ship control commands and switches the notice board above
 * the player's avatar. Both argument readers parse into a local first, so refused text leaves the
 * stored value as it was.
 */
#include "CmdShipControl.h"

#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppObjectBase.h"
#include "NiRefString.h"
#include "UICommandTarget.h"

bool CmdShipFlagArgument::SetArgument(const char* pcArgument)
{
    bool bFlag = false;
    if (!pcArgument || !NiRefString(pcArgument).ToBool(bFlag))
        return false;
    m_bFlag = bFlag;
    // Tells a flag given as false from one that was never given.
    m_bHasFlag = true;
    return true;
}

bool CmdShipRotateDelay::SetArgument(const char* pcArgument)
{
    float fDelay = 0.0f;
    if (!pcArgument || !NiRefString(pcArgument).ToFloat(fDelay))
        return false;
    m_fDelay = fDelay;
    return true;
}

std::int32_t CmdBalloon::Execute()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkAvatar || !pkUI)
        return 0;
    UIObjectBase* pkBox = pkUI->FindObject("UID_HEADBOARD_EDITBOX");
    const char* pcText = pkBox && pkUI->IsEditBox(pkBox) ? pkUI->GetEditText(pkBox) : nullptr;
    CAppActorHeadInfo* pkHead = pkAvatar->GetHeadInfo();
    // The text is tested before the board's state, so an empty edit box changes nothing, even
    // while the board shows.
    if (!pcText || !*pcText || !pkHead)
        return 0;
    if (pkHead->IsBoardShown())
    {
        pkHead->ShowBoard(false);
        return 0;
    }
    const CAppHeadNoticeBoardSystem* pkBoard = CAppHeadNoticeBoardSystem::GetInstancePointer();
    // Only showing needs an active board system; hiding has already returned above.
    if (pkBoard && pkBoard->IsActive())
    {
        pkHead->SetBoardTitle(pcText);
        pkHead->ShowBoard(true);
    }
    return 0;
}
