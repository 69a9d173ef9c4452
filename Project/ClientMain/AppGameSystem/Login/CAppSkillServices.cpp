#include "CAppSkillServices.h"

#include "AppLogOnce.h"

#include <cfloat>

namespace
{
// Before the client installs its skill links (a library's own test, a tool that draws a window): the first call
// says so in the debug log, every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillServices final : public CAppSkillServices
{
public:
    bool HasAvatar() override
    {
        Missing();
        return false;
    }
    bool RequestAvatarAction(CAppObjectBase*, int32_t, CAppSkillObjectBase*, float, float, float) override
    {
        Missing();
        return false;
    }
    bool GetAvatarPosition(float&, float&, float&) override
    {
        Missing();
        return false;
    }
    CAppObjectBase* GetAvatarObject() override
    {
        Missing();
        return nullptr;
    }
    CAppObjectBase* GetCurrentTarget() override
    {
        Missing();
        return nullptr;
    }
    bool RequestCast(int32_t, uint8_t, const CAppObjectBase*, float, float, float) override
    {
        Missing();
        return false;
    }
    bool RequestTargetSkill(int32_t, uint32_t, uint32_t, float, float, float, const std::vector<uint8_t>&,
                            uint8_t) override
    {
        Missing();
        return false;
    }
    bool RequestGroundSkill(int32_t, float, float, float, const std::vector<uint8_t>&, uint8_t) override
    {
        Missing();
        return false;
    }
    bool RequestNavalPosition(float, float, float, int32_t, int32_t, const std::vector<uint8_t>&, uint8_t) override
    {
        Missing();
        return false;
    }
    bool RequestNavalSkill(int32_t, uint8_t, int32_t, uint32_t) override
    {
        Missing();
        return false;
    }
    void GetBulletSlots(std::vector<uint8_t>& kSlots) override
    {
        Missing();
        kSlots.clear();
    }
    void GetShellSlots(int32_t, std::vector<uint8_t>& kSlots) override
    {
        Missing();
        kSlots.clear();
    }
    bool CheckShells(const CAppSkillObjectBase*, int32_t) override
    {
        Missing();
        return true;
    }
    int32_t FindQuickSlotOf(const CAppSkillObjectBase*) override
    {
        Missing();
        return NO_QUICK_SLOT;
    }
    void ClearQuickSlot(int32_t) override { Missing(); }
    void LinkQuickSlot(int32_t, CAppSkillObjectBase*) override { Missing(); }
    void ShowSkillOnQuickSlots(QuickSlotSkillState, const CAppSkillObjectBase*, bool, float) override { Missing(); }
    bool IsFishing() override
    {
        Missing();
        return false;
    }
    bool IsLandWorld() override
    {
        Missing();
        return true;
    }
    bool IsDockOrPortWorld() override
    {
        Missing();
        return false;
    }
    bool IsFigureMode() override
    {
        Missing();
        return false;
    }
    bool IsActPending() override
    {
        Missing();
        return false;
    }
    void SendStandUp() override { Missing(); }
    int32_t GetActionPoints(int32_t) override
    {
        Missing();
        return 0;
    }
    int32_t GetAvatarWeaponType() override
    {
        Missing();
        return -1;
    }
    bool HasSecondSlotEquipment() override
    {
        Missing();
        return false;
    }
    bool CheckBullets(const CAppSkillObjectBase*) override
    {
        Missing();
        return true;
    }
    int32_t GetShipSkillState() override
    {
        Missing();
        return 0;
    }
    bool IsShipClassOk(const CAppSkillObjectBase*) override
    {
        Missing();
        return true;
    }
    int32_t GetCombatLevel() override
    {
        Missing();
        return 0;
    }
    int32_t GetCharacterClass() override
    {
        Missing();
        return -1;
    }
    std::string GetCurrentShipClassName() override
    {
        Missing();
        return std::string();
    }
    void GetCastModifiers(float& fAddend, float& fFactor) override
    {
        Missing();
        fAddend = fFactor = 0.0f;
    }
    bool SendLevelUp(uint8_t, uint8_t, uint16_t) override
    {
        Missing();
        return false;
    }
    bool SendSkillReset(uint8_t) override
    {
        Missing();
        return false;
    }
    bool SendCastCancel() override
    {
        Missing();
        return false;
    }
    bool SendToggleOff(uint8_t) override
    {
        Missing();
        return false;
    }
    bool SendBonusAnswers(uint8_t, const uint8_t*, uint32_t) override
    {
        Missing();
        return false;
    }
    bool SendBonusCancel() override
    {
        Missing();
        return false;
    }
    void StartAvatarCast(int32_t, int32_t, float, int32_t, float, float, float) override { Missing(); }
    void StartAvatarSkill(int32_t, int32_t, int32_t, int32_t) override { Missing(); }
    void SetAvatarSkillPosition(float, float, float) override { Missing(); }
    void ClearReservation() override { Missing(); }
    void ClearActPending() override { Missing(); }
    void SetAreaCursor(bool, float) override { Missing(); }
    bool IsAreaCursorOn() override
    {
        Missing();
        return false;
    }
    void SetMouseCursor(uint32_t) override { Missing(); }
    float GetGlobalTime() override
    {
        Missing();
        return 0.0f;
    }
    bool IsLandMap() override
    {
        Missing();
        return true;
    }
    bool IsSkillToolState() override
    {
        Missing();
        return false;
    }
    void ShowMessage(const char*) override { Missing(); }
    bool GetPetSkillSlot(int32_t, uint16_t&) override
    {
        Missing();
        return false;
    }
    bool GetPetInfo(int32_t&, int32_t&, int32_t&) override
    {
        Missing();
        return false;
    }
    void SetPetSkillSlot(int32_t, uint16_t) override { Missing(); }
    CAppObjectBase* GetPetObject() override
    {
        Missing();
        return nullptr;
    }
    int32_t GetPetActionState() override
    {
        Missing();
        return -1;
    }
    bool SendPetSkillOnTarget(uint32_t, uint8_t) override
    {
        Missing();
        return false;
    }
    bool SendPetSkillAtPosition(float, float, float, uint8_t) override
    {
        Missing();
        return false;
    }
    void SetPetAreaCursor(bool, float) override { Missing(); }
    bool IsPetAreaCursorOn() override
    {
        Missing();
        return false;
    }
    void MarkPetCommandBar(int32_t, uint8_t) override { Missing(); }
    void SetPetCommandBarCooldown(uint8_t, float) override { Missing(); }
    void RefreshPetCommandBar() override { Missing(); }
    void RefreshInventoryAndQuickSlots() override { Missing(); }
    void RefreshQuickSlotTints() override { Missing(); }
    bool SendDropPetSkill(uint8_t, uint16_t) override
    {
        Missing();
        return false;
    }
    void ShowConfirmation(const char*, const char*, const char*) override { Missing(); }
    bool GetPetItemName(std::string&) override
    {
        Missing();
        return false;
    }
    int32_t GetPetFaceName(std::string&) override
    {
        Missing();
        return -1;
    }
    std::string GetPetImageFolder() override
    {
        Missing();
        return std::string();
    }
    bool FileExists(const char*) override
    {
        Missing();
        return false;
    }
    void ShowPetFace(const char*) override { Missing(); }
    bool GetPetSlotRule(int32_t, int32_t&, int32_t&) override
    {
        Missing();
        return false;
    }
    void ShowPetSlotButton(int32_t, bool) override { Missing(); }
    void ShowErrorBox(const char*, const char*) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "skill services are not installed: the skill lists, checks and window reach no client");
    }

    bool m_bReported = false;
};
NotInstalledSkillServices s_kNotInstalled;
CAppSkillServices* s_pkSkillServices = &s_kNotInstalled;
} // namespace

const float CAppSkillServices::NO_POSITION = FLT_MAX;

CAppSkillServices::~CAppSkillServices() = default;

CAppSkillServices& CAppSkillServices::Get()
{
    return *s_pkSkillServices;
}

void CAppSkillServices::Set(CAppSkillServices* pkServices)
{
    s_pkSkillServices = pkServices ? pkServices : &s_kNotInstalled;
}

bool CAppSkillServices::IsInstalled()
{
    return s_pkSkillServices != &s_kNotInstalled;
}
