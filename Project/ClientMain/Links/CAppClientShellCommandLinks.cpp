/*
 * Carries system commands through to the sound player, the application's texture settings and the
 * equipment appearance manager. Texture requests depend on the application pointer given through
 * SetApp; the other calls look up their target each time. When the target is absent, commands
 * without a result do nothing and those with one return false.
 */
#include "CAppClientShellCommandLinks.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppClientMain.h"
#include "CAppEquipAppearance.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEventSound.h"

void CAppClientShellCommandLinks::PlayEventSound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstance())
        pkSounds->Play(pcName);
}

void CAppClientShellCommandLinks::SetTextureQuality(std::int32_t iQuality)
{
    // The pointer is null until SetApp is called. A setting that arrives earlier is dropped, so
    // SetApp must come before the first texture command.
    if (m_pkApp)
        m_pkApp->SetTextureQuality(iQuality);
}

void CAppClientShellCommandLinks::SetTextureMipmap(std::int32_t iMipmap)
{
    if (m_pkApp)
        m_pkApp->SetTextureSkipLevel(iMipmap);
}

bool CAppClientShellCommandLinks::AttachPartModel(std::uint32_t uiObjectID, std::int32_t iItemType,
                                                  std::uint16_t usItemIndex, NiAVObject* pkModel,
                                                  std::int32_t iPartSlot, std::int16_t sValue)
{
    CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer();
    // The slot is checked against 0 to SLOT_COUNT - 1 before the manager sees it. False therefore
    // covers a missing manager, a slot out of range and a refusal by the manager itself.
    return pkLooks && iPartSlot >= 0 && iPartSlot < CAppEquipAppearanceManager::SLOT_COUNT &&
           pkLooks->AttachPartModel(uiObjectID, iItemType, usItemIndex, pkModel, iPartSlot, sValue);
}

void CAppClientShellCommandLinks::StorePart(std::uint32_t uiObjectID, std::int32_t iItemType, std::uint16_t usItemIndex,
                                            std::int32_t iPartSlot, std::int16_t sValue)
{
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer())
        pkLooks->RecordEquip(uiObjectID, iItemType, usItemIndex, iPartSlot, sValue);
}

void CAppClientShellCommandLinks::RemovePart(std::uint32_t uiObjectID, std::int32_t iPartSlot)
{
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer())
        pkLooks->RemovePart(uiObjectID, iPartSlot);
}

bool CAppClientShellCommandLinks::GetAvatarPartShown(std::int32_t iPartSlot, bool& bShown)
{
    const CAppUserActor* pkAvatar = GetAvatarActor();
    // Each step needs the one before it: avatar, then its appearance, then the slot.
    const CAppEquipAppearance* pkAppearance = pkAvatar ? pkAvatar->GetEquipAppearance() : nullptr;
    const CAppEquipAppearance::Slot* pkSlot = pkAppearance ? pkAppearance->GetSlot(iPartSlot) : nullptr;
    if (!pkSlot)
        return false;
    // Written only on success. A false return means that the state is unknown, not that the part
    // is hidden, so the caller must read the result before bShown.
    bShown = pkSlot->m_bVisible;
    return true;
}
