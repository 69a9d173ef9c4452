/*
 * Answers what weapon a player has equipped by reading the active weapon slot of its appearance,
 * and keeps the pointer to the services object in use. Callers go through GetWeaponItemServices,
 * which falls back to the static default while nothing is installed.
 */
#include "CAppWeaponItemServices.h"

#include <cstring>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppEquipAppearance.h"
#include "CAppUserActor.h"

namespace
{
CAppWeaponItemServices s_kDefault;
CAppWeaponItemServices* s_pkServices = nullptr;

// A fixed-size table text copied so that it ends.
void CopyName(char (&acOut)[CAppWeaponItemData::NAME_SIZE], const char (&acIn)[32])
{
    std::memcpy(acOut, acIn, sizeof acIn);
    // The output is one longer than the input: 32 bytes are copied and the terminator goes to
    // index 32, so a text that fills its column is kept whole.
    acOut[sizeof acIn] = '\0';
}
} // namespace

CAppWeaponItemServices::~CAppWeaponItemServices() = default;

bool CAppWeaponItemServices::GetEquippedWeapon(const CAppUserActor& kPlayer, CAppWeaponItemData& kOut)
{
    // Cleared first, so a false return leaves kind -1 and empty names, not the values of an
    // earlier call.
    kOut = CAppWeaponItemData();
    const CAppEquipAppearance* pkAppearance = kPlayer.GetEquipAppearance();
    const CAppEquipAppearance::Slot* pkSlot =
        pkAppearance ? pkAppearance->GetSlot(pkAppearance->GetActiveWeaponSet()) : nullptr;
    if (!pkSlot || pkSlot->m_usIndex == CAppEquipAppearance::EMPTY_INDEX ||
        pkSlot->m_iKind == CAppEquipAppearance::EMPTY_KIND)
        return false;
    kOut.m_iItemKind = pkSlot->m_iKind;
    kOut.m_usItemIndex = pkSlot->m_usIndex;
    // Only the weapon kinds have the weapon resource row with projectile and effect columns.
    const bool bWeaponRow =
        pkSlot->m_iKind == item_tbl_knife || pkSlot->m_iKind == item_tbl_gun || pkSlot->m_iKind == item_tbl_magicball;
    // Other kinds, such as a fishing rod, still return true with their kind and index, but with
    // empty names and speed 0.
    if (bWeaponRow && pkSlot->m_pkResRecord)
    {
        const auto* pkRow = reinterpret_cast<const CAppWeaponResRecord*>(pkSlot->m_pkResRecord);
        CopyName(kOut.m_acProjectile, pkRow->m_aacEffectSounds[0]);
        CopyName(kOut.m_acHitEffect, pkRow->m_aacEffectSounds[1]);
        CopyName(kOut.m_acHitSound, pkRow->m_aacEffectSounds[2]);
        kOut.m_fProjectileSpeed = float(pkRow->m_iProjectileSpeed);
    }
    return true;
}

CAppWeaponItemServices& GetWeaponItemServices()
{
    return s_pkServices ? *s_pkServices : s_kDefault;
}

void SetWeaponItemServices(CAppWeaponItemServices* pkServices)
{
    s_pkServices = pkServices;
}
