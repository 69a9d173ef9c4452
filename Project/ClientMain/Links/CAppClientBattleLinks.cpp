/*
 * Places one static object in both the battle services slot and the stake box services slot. A
 * challenge enters through AddRequestNotice, has its numbers bounded, becomes a party notice or a
 * single notice, and is handed over to the mail notify system. The two stake calls look up their
 * form by name on every call and do nothing when the UI does not have it.
 */
#include "CAppClientBattleLinks.h"

#include <cmath>
#include <memory>

#include "CAppBattleApplyNotice.h"
#include "CAppMailNotifySystem.h"
#include "CAppPartyBattleApplyNotice.h"
#include "CAppUIManager.h"
#include "UINode.h"

namespace
{
CAppClientBattleLinks s_kBattleLinks;
} // namespace

void CAppClientBattleLinks::Install()
{
    CAppBattleServices::Set(&s_kBattleLinks);
    CAppBattleMsgBoxServices::Set(&s_kBattleLinks);
}

void CAppClientBattleLinks::Uninstall()
{
    // Each slot is cleared only while it still holds this object, so services that other code
    // installed later stay in place.
    if (CAppBattleServices::Get() == &s_kBattleLinks)
        CAppBattleServices::Set(nullptr);
    if (CAppBattleMsgBoxServices::Get() == &s_kBattleLinks)
        CAppBattleMsgBoxServices::Set(nullptr);
}

void CAppClientBattleLinks::AddRequestNotice(const CAppBattleNotice& kNotice)
{
    // A negative or NaN lifetime becomes 0, because a comparison with NaN is false: -3 gives 0, 30
    // stays 30.
    const float fSeconds = kNotice.m_fLifeSeconds >= 0.0f ? kNotice.m_fLifeSeconds : 0.0f;
    const float fStake = std::isfinite(kNotice.m_fRate) ? kNotice.m_fRate : 0.0f;
    std::unique_ptr<CAppNotice> pkNotice;
    if (kNotice.m_bTeam)
        pkNotice = std::make_unique<CAppPartyBattleApplyNotice>(kNotice.m_auiValues[0], kNotice.m_auiValues[1],
                                                                kNotice.m_auiValues[2], fStake, fSeconds);
    else
        pkNotice =
            std::make_unique<CAppBattleApplyNotice>(kNotice.m_auiValues[0], kNotice.m_auiValues[1], fStake, fSeconds);
    CAppMailNotifySystem::GetInstance()->AddNotice(std::move(pkNotice));
}

void CAppClientBattleLinks::ShowStakeBox(bool bShown)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIObjectBase* pkBox = pkUI ? pkUI->FindObject("UID_BATTLEMSGBOX_VIEW") : nullptr)
        pkBox->SetShow(bShown);
}

void CAppClientBattleLinks::EnableStakeAmounts(bool bEnabled)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UINode* pkGroup = pkUI ? NiCastTo<UINode>(pkUI->FindObject("UID_BATTLETYPE_2_RBT")) : nullptr;
    if (!pkGroup)
        return;
    for (std::uint32_t i = 0; i < pkGroup->GetChildCount(); ++i)
        if (UIObjectBase* pkButton = pkGroup->GetChildAt(i))
            pkButton->SetDisable(!bEnabled);
}
