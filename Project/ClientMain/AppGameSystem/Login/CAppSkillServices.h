// CAppSkillServices: what the skill lists, the skill-use checker and the skill window ask of systems built
// elsewhere: the avatar's action request and position, the action request gate's skill requests, the inventory's
// bullet and shell slots, the quick-slot bar's links, the developer skill tools, the player's messages and the
// summoned pet's skill slots. Neutral answers by default (no avatar, nothing sent, no quick-slot links).
//
// The client installs its implementation with Set (tests install recording fakes); Get never returns null. The
// installed object is not owned. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAppObjectBase;
class CAppSkillObjectBase;

class CAppSkillServices
{
public:
    // "No position": FLT_MAX in all three coordinates.
    static const float NO_POSITION;
    // What the quick-slot bar answers when no slot links a skill.
    static constexpr int32_t NO_QUICK_SLOT = 120;

    virtual ~CAppSkillServices();
    static CAppSkillServices& Get();
    // Null restores the neutral services.
    static void Set(CAppSkillServices* pkServices);

    // --- The avatar ---
    virtual bool HasAvatar() { return false; }
    // The avatar's action request for a skill; false without an avatar.
    virtual bool RequestAvatarAction(CAppObjectBase* /*pkTarget*/, int32_t /*iActType*/,
                                     CAppSkillObjectBase* /*pkSkill*/, float /*fX*/, float /*fY*/, float /*fZ*/)
    {
        return false;
    }
    virtual bool GetAvatarPosition(float& /*fX*/, float& /*fY*/, float& /*fZ*/) { return false; }
    virtual CAppObjectBase* GetAvatarObject() { return nullptr; }
    // The target panel's current target object, null without one.
    virtual CAppObjectBase* GetCurrentTarget() { return nullptr; }

    // --- The action request gate (act family 4, 10, 11, 12, 14) ---
    virtual bool RequestCast(int32_t /*iActType*/, uint8_t /*ucSlot*/, const CAppObjectBase* /*pkTarget*/,
                             float /*fX*/, float /*fY*/, float /*fZ*/)
    {
        return false;
    }
    virtual bool RequestTargetSkill(int32_t /*iActType*/, uint32_t /*uiSecondID*/, uint32_t /*uiTargetID*/,
                                    float /*fX*/, float /*fY*/, float /*fZ*/, const std::vector<uint8_t>& /*kBullets*/,
                                    uint8_t /*ucSlot*/)
    {
        return false;
    }
    virtual bool RequestGroundSkill(int32_t /*iActType*/, float /*fX*/, float /*fY*/, float /*fZ*/,
                                    const std::vector<uint8_t>& /*kBullets*/, uint8_t /*ucSlot*/)
    {
        return false;
    }
    virtual bool RequestNavalPosition(float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*iActType*/,
                                      int32_t /*iWeapon*/, const std::vector<uint8_t>& /*kShells*/, uint8_t /*ucSlot*/)
    {
        return false;
    }
    virtual bool RequestNavalSkill(int32_t /*iActType*/, uint8_t /*ucSlot*/, int32_t /*iMode*/,
                                   uint32_t /*uiTargetID*/)
    {
        return false;
    }

    // --- Inventory ---
    // The bag slots of the linked bullets (land skills) and of a ship weapon's shells.
    virtual void GetBulletSlots(std::vector<uint8_t>& kSlots) { kSlots.clear(); }
    virtual void GetShellSlots(int32_t /*iWeapon*/, std::vector<uint8_t>& kSlots) { kSlots.clear(); }
    // The checker's shell check of a naval position skill.
    virtual bool CheckShells(const CAppSkillObjectBase* /*pkSkill*/, const std::vector<uint8_t>& /*kShells*/)
    {
        return true;
    }

    // --- Quick-slot bar ---
    // The first quick slot that links the skill, NO_QUICK_SLOT for none.
    virtual int32_t FindQuickSlotOf(const CAppSkillObjectBase* /*pkSkill*/) { return NO_QUICK_SLOT; }
    virtual void ClearQuickSlot(int32_t /*iSlot*/) {}
    virtual void LinkQuickSlot(int32_t /*iSlot*/, CAppSkillObjectBase* /*pkSkill*/) {}

    // --- Stage, messages, pets ---
    // Whether a developer skill tool state is the current stage state (lists then accept unknown skills).
    virtual bool IsSkillToolState() { return false; }
    // The string table's entry of the key through the game message dispatcher.
    virtual void ShowMessage(const char* /*pcKey*/) {}
    // The summoned pet's skill in slot 0-4 (0xFFFF empty); false without a pet record.
    virtual bool GetPetSkillSlot(int32_t /*iSlot*/, uint16_t& /*usPosition*/) { return false; }
};
