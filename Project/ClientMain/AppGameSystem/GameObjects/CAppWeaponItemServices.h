// CAppWeaponItemServices: what the actors read of the item data of a player's equipped weapon (the item in the
// main-hand slot of its active weapon set): the item kind, the projectile name ("temp" for none) and speed, and
// the hit effect and hit sound of firearms. The default answer reads the equipment appearance's slot and the
// weapon resource row it holds (effect sound columns 1, 2 and 3 are the projectile, the hit effect and the hit
// sound); tests install their own with SetWeaponItemServices. The installed object is not owned.
// Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>

class CAppUserActor;

struct CAppWeaponItemData
{
    static constexpr int32_t NAME_SIZE = 33;
    // The item kind of the weapon (item_tbl_gun for firearms, item_tbl_fishing for a rod); -1 for none.
    int32_t m_iItemKind = -1;
    uint16_t m_usItemIndex = 0xFFFF;
    char m_acProjectile[NAME_SIZE] = {};
    float m_fProjectileSpeed = 0.0f;
    char m_acHitEffect[NAME_SIZE] = {};
    char m_acHitSound[NAME_SIZE] = {};
};

class CAppWeaponItemServices
{
public:
    virtual ~CAppWeaponItemServices();
    // The equipped weapon's item data; false (the record left empty) when the player wears no weapon.
    virtual bool GetEquippedWeapon(const CAppUserActor& kPlayer, CAppWeaponItemData& kOut);
};

CAppWeaponItemServices& GetWeaponItemServices();
// Null restores the default services.
void SetWeaponItemServices(CAppWeaponItemServices* pkServices);
