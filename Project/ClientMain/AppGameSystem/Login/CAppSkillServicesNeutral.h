// The neutral answers of the skill topics, as a client without the systems they reach would give them: no avatar, no
// target, nothing sent, no quick-slot links, a land world that is not a dock or a port, no pet record. Each topic's
// stand-in is one (its Get says once in the debug log that nothing is installed), and the login test support's stubs
// are these classes, silent; a link of the client never derives from one.
#pragma once

#include "CAppSkillServices.h"

class CAppSkillAvatarServicesNeutral : public CAppSkillAvatarServices
{
public:
    bool HasAvatar() override { return false; }
    bool RequestAvatarAction(CAppObjectBase*, int32_t, CAppSkillObjectBase*, float, float, float) override
    {
        return false;
    }
    bool GetAvatarPosition(float&, float&, float&) override { return false; }
    CAppObjectBase* GetAvatarObject() override { return nullptr; }
    CAppObjectBase* GetCurrentTarget() override { return nullptr; }
    void SendStandUp() override {}
    void StartAvatarCast(int32_t, int32_t, float, int32_t, float, float, float) override {}
    void StartAvatarSkill(int32_t, int32_t, int32_t, int32_t) override {}
    void SetAvatarSkillPosition(float, float, float) override {}
};

// Each request answers false, meaning that nothing went out, and no act is ever pending, so the
// two clearing calls have nothing to undo.
class CAppSkillRequestServicesNeutral : public CAppSkillRequestServices
{
public:
    bool RequestCast(int32_t, uint8_t, const CAppObjectBase*, float, float, float) override { return false; }
    bool RequestTargetSkill(int32_t, uint32_t, uint32_t, float, float, float, const std::vector<uint8_t>&,
                            uint8_t) override
    {
        return false;
    }
    bool RequestGroundSkill(int32_t, float, float, float, const std::vector<uint8_t>&, uint8_t) override
    {
        return false;
    }
    bool RequestNavalPosition(float, float, float, int32_t, int32_t, const std::vector<uint8_t>&, uint8_t) override
    {
        return false;
    }
    bool RequestNavalSkill(int32_t, uint8_t, int32_t, uint32_t) override { return false; }
    bool IsActPending() override { return false; }
    void ClearActPending() override {}
    void ClearReservation() override {}
};

// False tells the caller that no message left the client, so no server reply should be expected
// after it.
class CAppSkillNetServicesNeutral : public CAppSkillNetServices
{
public:
    bool SendLevelUp(uint8_t, uint8_t, uint16_t) override { return false; }
    bool SendSkillReset(uint8_t) override { return false; }
    bool SendCastCancel() override { return false; }
    bool SendToggleOff(uint8_t) override { return false; }
    bool SendBonusAnswers(uint8_t, const uint8_t*, uint32_t) override { return false; }
    bool SendBonusCancel() override { return false; }
    bool SendPetSkillOnTarget(uint32_t, uint8_t) override { return false; }
    bool SendPetSkillAtPosition(float, float, float, uint8_t) override { return false; }
    bool SendDropPetSkill(uint8_t, uint16_t) override { return false; }
};

class CAppSkillEquipmentServicesNeutral : public CAppSkillEquipmentServices
{
public:
    // Emptied and not just left alone: the function returns nothing, so slots from an earlier call
    // would otherwise pass for the current ones.
    void GetBulletSlots(std::vector<uint8_t>& kSlots) override { kSlots.clear(); }
    void GetShellSlots(int32_t, std::vector<uint8_t>& kSlots) override { kSlots.clear(); }
    // The two ammunition checks pass although the slot lists are empty, so a skill use is not
    // refused here for lack of shells or bullets.
    bool CheckShells(const CAppSkillObjectBase*, int32_t) override { return true; }
    bool CheckBullets(const CAppSkillObjectBase*) override { return true; }
    int32_t GetAvatarWeaponType() override { return -1; }
    bool HasSecondSlotEquipment() override { return false; }
};

class CAppSkillQuickSlotServicesNeutral : public CAppSkillQuickSlotServices
{
public:
    // The same answer as a bar without links (120). A caller that clears and asks again until it
    // gets this value stops at the first ask; with a real slot number it would never end, because
    // ClearQuickSlot changes nothing.
    int32_t FindQuickSlotOf(const CAppSkillObjectBase*) override { return NO_QUICK_SLOT; }
    void ClearQuickSlot(int32_t) override {}
    void LinkQuickSlot(int32_t, CAppSkillObjectBase*) override {}
    void ShowSkillOnQuickSlots(QuickSlotSkillState, const CAppSkillObjectBase*, bool, float) override {}
    void RefreshQuickSlotTints() override {}
    void RefreshInventoryAndQuickSlots() override {}
};

// The world answers have to agree with one another: land world and land map are true, dock or port
// is false.
class CAppSkillWorldServicesNeutral : public CAppSkillWorldServices
{
public:
    bool IsFishing() override { return false; }
    bool IsLandWorld() override { return true; }
    bool IsDockOrPortWorld() override { return false; }
    bool IsLandMap() override { return true; }
    bool IsFigureMode() override { return false; }
    bool IsSkillToolState() override { return false; }
    // The clock stands still, so the time between two readings is 0 - 0 = 0 and nothing measured
    // with it runs out.
    float GetGlobalTime() override { return 0.0f; }
    void ShowMessage(const char*) override {}
};

class CAppSkillCharacterServicesNeutral : public CAppSkillCharacterServices
{
public:
    int32_t GetActionPoints(int32_t) override { return 0; }
    int32_t GetCombatLevel() override { return 0; }
    // -1 and not 0, so that the answer can't be taken for a class numbered 0.
    int32_t GetCharacterClass() override { return -1; }
    // Without a return value the caller can't learn that there is no character, so both outputs
    // are written, each with 0.
    void GetCastModifiers(float& fAddend, float& fFactor) override { fAddend = fFactor = 0.0f; }
};

class CAppSkillShipServicesNeutral : public CAppSkillShipServices
{
public:
    int32_t GetShipSkillState() override { return 0; }
    // True, so the ship class does not block a skill while there is no ship to compare with.
    bool IsShipClassOk(const CAppSkillObjectBase*) override { return true; }
    std::string GetCurrentShipClassName() override { return std::string(); }
};

// Switching a cursor on is not remembered: after SetAreaCursor(true, 5.0f) IsAreaCursorOn still
// answers false, and the pet's pair behaves alike.
class CAppSkillCursorServicesNeutral : public CAppSkillCursorServices
{
public:
    void SetAreaCursor(bool, float) override {}
    bool IsAreaCursorOn() override { return false; }
    void SetMouseCursor(uint32_t) override {}
    void SetPetAreaCursor(bool, float) override {}
    bool IsPetAreaCursorOn() override { return false; }
};

class CAppSkillPetServicesNeutral : public CAppSkillPetServices
{
public:
    bool GetPetInfo(int32_t&, int32_t&, int32_t&) override { return false; }
    // The position is not set to 0xFFFF, the mark of an empty slot; only the false result tells
    // that there is no pet record.
    bool GetPetSkillSlot(int32_t, uint16_t&) override { return false; }
    void SetPetSkillSlot(int32_t, uint16_t) override {}
    CAppObjectBase* GetPetObject() override { return nullptr; }
    // Matches the null pet object above: -1 is the interface's answer for a pet that is not in the
    // world.
    int32_t GetPetActionState() override { return -1; }
    bool GetPetSlotRule(int32_t, int32_t&, int32_t&) override { return false; }
    void MarkPetCommandBar(int32_t, uint8_t) override {}
    void SetPetCommandBarCooldown(uint8_t, float) override {}
    void RefreshPetCommandBar() override {}
};

class CAppSkillPetViewServicesNeutral : public CAppSkillPetViewServices
{
public:
    bool GetPetItemName(std::string&) override { return false; }
    // -1 stands for a pet without a table row; 0 would claim that the row exists and only its
    // resource record is absent.
    int32_t GetPetFaceName(std::string&) override { return -1; }
    std::string GetPetImageFolder() override { return std::string(); }
    bool FileExists(const char*) override { return false; }
    void ShowPetFace(const char*) override {}
    void ShowPetSlotButton(int32_t, bool) override {}
    // No box opens, so the command is never run: an action that waits for the OK button does not
    // happen.
    void ShowConfirmation(const char*, const char*, const char*) override {}
    void ShowErrorBox(const char*, const char*) override {}
};
