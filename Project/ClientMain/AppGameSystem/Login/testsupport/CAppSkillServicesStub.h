// CAppSkillServicesStub: every skill service answered neutrally, for the doubles of tests and tools that answer
// or record only some of them: no avatar, no target, nothing sent, no quick-slot links, a land world that is not
// a dock or a port, no pet record. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppSkillServices.h"

class CAppSkillServicesStub : public CAppSkillServices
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
    void GetBulletSlots(std::vector<uint8_t>& kSlots) override { kSlots.clear(); }
    void GetShellSlots(int32_t, std::vector<uint8_t>& kSlots) override { kSlots.clear(); }
    bool CheckShells(const CAppSkillObjectBase*, int32_t) override { return true; }
    int32_t FindQuickSlotOf(const CAppSkillObjectBase*) override { return NO_QUICK_SLOT; }
    void ClearQuickSlot(int32_t) override {}
    void LinkQuickSlot(int32_t, CAppSkillObjectBase*) override {}
    void ShowSkillOnQuickSlots(QuickSlotSkillState, const CAppSkillObjectBase*, bool, float) override {}
    bool IsFishing() override { return false; }
    bool IsLandWorld() override { return true; }
    bool IsDockOrPortWorld() override { return false; }
    bool IsFigureMode() override { return false; }
    bool IsActPending() override { return false; }
    void SendStandUp() override {}
    int32_t GetActionPoints(int32_t) override { return 0; }
    int32_t GetAvatarWeaponType() override { return -1; }
    bool HasSecondSlotEquipment() override { return false; }
    bool CheckBullets(const CAppSkillObjectBase*) override { return true; }
    int32_t GetShipSkillState() override { return 0; }
    bool IsShipClassOk(const CAppSkillObjectBase*) override { return true; }
    int32_t GetCombatLevel() override { return 0; }
    int32_t GetCharacterClass() override { return -1; }
    std::string GetCurrentShipClassName() override { return std::string(); }
    void GetCastModifiers(float& fAddend, float& fFactor) override { fAddend = fFactor = 0.0f; }
    bool SendLevelUp(uint8_t, uint8_t, uint16_t) override { return false; }
    bool SendSkillReset(uint8_t) override { return false; }
    bool SendCastCancel() override { return false; }
    bool SendToggleOff(uint8_t) override { return false; }
    bool SendBonusAnswers(uint8_t, const uint8_t*, uint32_t) override { return false; }
    bool SendBonusCancel() override { return false; }
    void StartAvatarCast(int32_t, int32_t, float, int32_t, float, float, float) override {}
    void StartAvatarSkill(int32_t, int32_t, int32_t, int32_t) override {}
    void SetAvatarSkillPosition(float, float, float) override {}
    void ClearReservation() override {}
    void ClearActPending() override {}
    void SetAreaCursor(bool, float) override {}
    bool IsAreaCursorOn() override { return false; }
    void SetMouseCursor(uint32_t) override {}
    float GetGlobalTime() override { return 0.0f; }
    bool IsLandMap() override { return true; }
    bool IsSkillToolState() override { return false; }
    void ShowMessage(const char*) override {}
    bool GetPetSkillSlot(int32_t, uint16_t&) override { return false; }
    bool GetPetInfo(int32_t&, int32_t&, int32_t&) override { return false; }
    void SetPetSkillSlot(int32_t, uint16_t) override {}
    CAppObjectBase* GetPetObject() override { return nullptr; }
    int32_t GetPetActionState() override { return -1; }
    bool SendPetSkillOnTarget(uint32_t, uint8_t) override { return false; }
    bool SendPetSkillAtPosition(float, float, float, uint8_t) override { return false; }
    void SetPetAreaCursor(bool, float) override {}
    bool IsPetAreaCursorOn() override { return false; }
    void MarkPetCommandBar(int32_t, uint8_t) override {}
    void SetPetCommandBarCooldown(uint8_t, float) override {}
    void RefreshPetCommandBar() override {}
    void RefreshInventoryAndQuickSlots() override {}
    void RefreshQuickSlotTints() override {}
    bool SendDropPetSkill(uint8_t, uint16_t) override { return false; }
    void ShowConfirmation(const char*, const char*, const char*) override {}
    bool GetPetItemName(std::string&) override { return false; }
    int32_t GetPetFaceName(std::string&) override { return -1; }
    std::string GetPetImageFolder() override { return std::string(); }
    bool FileExists(const char*) override { return false; }
    void ShowPetFace(const char*) override {}
    bool GetPetSlotRule(int32_t, int32_t&, int32_t&) override { return false; }
    void ShowPetSlotButton(int32_t, bool) override {}
    void ShowErrorBox(const char*, const char*) override {}
};
