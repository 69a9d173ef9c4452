// CAppItemUseStatusServices: what the inventory's item use asks of the character's and the current ship's state:
// casting, combat, death, the figures, the appearance, the levels, the fleet and the item codes the character can use.
// Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseStatusLinks), installed with the other item-use links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppItemUseStatusServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppItemUseStatusServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemUseStatusServices
{
public:
    virtual ~CAppItemUseStatusServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseStatusServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseStatusServices* pkServices);
    static bool IsInstalled();

    // The skill window casts; the character fights; the avatar is dead.
    virtual bool IsCasting() = 0;
    virtual bool IsInCombat() = 0;
    virtual bool IsAvatarDead() = 0;
    // The character's HP and ACT and the current ship's durability and energy, with their maxima.
    virtual void GetHP(int32_t& iValue, int32_t& iMax) = 0;
    virtual void GetACT(int32_t& iValue, int32_t& iMax) = 0;
    virtual void GetShipHP(int32_t& iValue, int32_t& iMax) = 0;
    virtual void GetShipEnergy(int32_t& iValue, int32_t& iMax) = 0;
    // The character's appearance value ("DID_AVATAR_FEATURE").
    virtual uint32_t GetFeature() = 0;
    // The character's land (0) or sea (1) level.
    virtual int32_t GetLevel(int32_t iKind) = 0;
    // The ships of the fleet.
    virtual int32_t GetOwnedShipCount() = 0;
    // The character can use the item of that table code (class, level, sex).
    virtual bool CanUseItemCode(const char* pcItemCode) = 0;
};
