/*
 * Looks the form up by its id on each use instead of keeping a pointer, so the helpers here have
 * to cope with a null result each time.
 */
#include "CUIBase.h"

#include <algorithm>

#include "CAppGuildEmblem.h"
#include "CAppGuildSystem.h"
#include "CAppUIManager.h"
#include "UIForm.h"

bool CUIBase::SetVisible(bool bVisible)
{
    // Stored before the lookup, so the flag follows the request even when false is returned.
    m_bVisible = bVisible;
    UIForm* pkForm = FindForm();
    if (!pkForm)
        return false;
    pkForm->SetShow(bVisible);
    return true;
}

UIForm* CUIBase::FindForm() const
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? NiCastTo<UIForm>(pkUI->FindObject(GetFormID())) : nullptr;
}

UIObjectBase* CUIBase::FindControl(const char* pcName) const
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The form only decides whether to search; the name itself is looked up through the manager,
    // not among the form's children.
    return pkUI && FindForm() ? pkUI->FindObject(pcName) : nullptr;
}

void CUIBase::CenterForm() const
{
    UIForm* pkForm = FindForm();
    if (!pkForm)
        return;
    const UIPoint kSize = pkForm->GetSize();
    // A form 200 wide on a 1024 screen gets (1024 - 200) / 2 = 412.
    pkForm->SetPos(static_cast<std::int16_t>((UIObjectBase::GetScreenWidth() - kSize.x) / 2),
                   static_cast<std::int16_t>((UIObjectBase::GetScreenHeight() - kSize.y) / 2));
}

std::string CUIBase::TwoDigits(std::uint32_t uiValue)
{
    uiValue = std::min<std::uint32_t>(uiValue, 99);
    return (uiValue < 10 ? "0" : "") + std::to_string(uiValue);
}

std::int32_t CUIBase::EmblemNumber(std::uint32_t uiEmblem)
{
    const CAppGuildEmblem kEmblem{uiEmblem};
    if (kEmblem.IsNone())
        return -1;
    const CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
    // Without a guild system the emblem's own index serves as the number.
    const std::int32_t iNumber = pkGuild ? pkGuild->GetEmblemNumber(kEmblem) : kEmblem.GetIndex();
    return iNumber >= 0 && iNumber <= 511 ? iNumber : -1;
}
