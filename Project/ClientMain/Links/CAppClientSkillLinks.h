// CAppClientSkillLinks: the client's answers to what the skill lists, the skill-use checker and the skill window
// ask (CAppSkillServices): the avatar and its action request, the action request gate's skill requests, the
// target panel's target, the stage's world, the game messages and the skill requests of the parameter and act
// families. Installed with the game's singletons, removed before they go. Main thread only.
#pragma once

#include "CAppSkillServices.h"

class CAppClientSkillLinks : public CAppSkillServices
{
public:
    static void Install();
    static void Uninstall();
    // The class name of the current ship's hull ("" without a ship or hull record).
    static std::string CurrentShipClassName();

    bool HasAvatar() override;
    bool RequestAvatarAction(CAppObjectBase* pkTarget, int32_t iActType, CAppSkillObjectBase* pkSkill, float fX,
                             float fY, float fZ) override;
    bool GetAvatarPosition(float& fX, float& fY, float& fZ) override;
    CAppObjectBase* GetAvatarObject() override;
    CAppObjectBase* GetCurrentTarget() override;

    bool RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase* pkTarget, float fX, float fY,
                     float fZ) override;
    bool RequestTargetSkill(int32_t iActType, uint32_t uiSecondID, uint32_t uiTargetID, float fX, float fY, float fZ,
                            const std::vector<uint8_t>& kBullets, uint8_t ucSlot) override;
    bool RequestGroundSkill(int32_t iActType, float fX, float fY, float fZ, const std::vector<uint8_t>& kBullets,
                            uint8_t ucSlot) override;
    bool RequestNavalPosition(float fX, float fY, float fZ, int32_t iActType, int32_t iWeapon,
                              const std::vector<uint8_t>& kShells, uint8_t ucSlot) override;
    bool RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode, uint32_t uiTargetID) override;

    bool IsLandWorld() override;
    bool IsDockOrPortWorld() override;
    bool IsActPending() override;
    void SendStandUp() override;
    void ShowMessage(const char* pcKey) override;
    float GetGlobalTime() override;
    void ClearReservation() override;
    void ClearActPending() override;
    void SetAreaCursor(bool bOn, float fRange) override;

    bool SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow) override;
    bool SendSkillReset(uint8_t ucSide) override;
    bool SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition) override;
    // An OK and cancel box with the key's text whose OK button carries the command with the argument.
    void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) override;
    bool SendCastCancel() override;
    bool SendToggleOff(uint8_t ucSlot) override;
    bool SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount) override;
    bool SendBonusCancel() override;

    int32_t FindQuickSlotOf(const CAppSkillObjectBase* pkSkill) override;
    void ClearQuickSlot(int32_t iSlot) override;
    void LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill) override;

    bool SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition) override;
    bool SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition) override;
    void RefreshInventoryAndQuickSlots() override;

    // The pet part of the skill view (CAppClientSkillLinks_Pet.cpp): the inventory's equipped pet item, its
    // record's first resource code in the pet table, the pet folder of the path layout and the view's controls
    // "UID_SKILLVIEW_PETFACE" and "UID_SKILLVIEW_PETSLOT1" to "...5". Pet records' slot rules are not built
    // (GetPetSlotRule, with the checks).
    bool GetPetItemName(std::string& kName) override;
    int32_t GetPetFaceName(std::string& kFace) override;
    std::string GetPetImageFolder() override;
    bool FileExists(const char* pcPath) override;
    void ShowPetFace(const char* pcFile) override;
    void ShowPetSlotButton(int32_t iSlot, bool bShow) override;
    // The summoned pet's answers from the equipped pet item's record (CAppPetSystem's offsets): its condition as the
    // type (1 summoned), its form as the kind (2 combat), its level, and the five skill slots of pet-list positions
    // (-1 in the record, 0xFFFF here); the pet's world object and action state by the pet system's object id.
    bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) override;
    bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) override;
    void SetPetSkillSlot(int32_t iSlot, uint16_t usPosition) override;
    CAppObjectBase* GetPetObject() override;
    int32_t GetPetActionState() override;
    // The input controller's area cursor of a pet skill waiting for its ground click.
    void SetPetAreaCursor(bool bOn, float fRange) override;
    bool IsPetAreaCursorOn() override;
    // The pet command bar's pet-skill icons: their marks, cooldowns and fresh icons.
    void MarkPetCommandBar(int32_t iMark, uint8_t ucSlot) override;
    void SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal) override;
    void RefreshPetCommandBar() override;
    void ShowErrorBox(const char* pcText, const char* pcCaption) override;
    void RefreshQuickSlotTints() override;
    void ShowSkillOnQuickSlots(QuickSlotSkillState eState, const CAppSkillObjectBase* pkSkill, bool bOn,
                               float fTotal) override;
    int32_t GetCharacterClass() override;
    std::string GetCurrentShipClassName() override;

    // What the skill-use checker reads and the skill window starts (CAppClientSkillLinks_Checks.cpp): the
    // fishing system, the character and ship status windows, the inventory's weapons, bullets and shells, the
    // avatar ship (its broadsides' skill replays), the input controller's area cursor, the mouse cursor and the
    // stage. The main HUD's figure mode, the avatar's own cast and skill start, the cast-time modifiers and the pet
    // records' slot rules are not built yet: they answer through the list of unanswered services.
    void GetBulletSlots(std::vector<uint8_t>& kSlots) override;
    void GetShellSlots(int32_t iWeapon, std::vector<uint8_t>& kSlots) override;
    bool CheckShells(const CAppSkillObjectBase* pkSkill, int32_t iWeapon) override;
    bool IsFishing() override;
    bool IsFigureMode() override;
    int32_t GetActionPoints(int32_t iSide) override;
    int32_t GetAvatarWeaponType() override;
    bool HasSecondSlotEquipment() override;
    bool CheckBullets(const CAppSkillObjectBase* pkSkill) override;
    int32_t GetShipSkillState() override;
    bool IsShipClassOk(const CAppSkillObjectBase* pkSkill) override;
    int32_t GetCombatLevel() override;
    void GetCastModifiers(float& fAddend, float& fFactor) override;
    void StartAvatarCast(int32_t iActType, int32_t iRow, float fCastMs, int32_t iTargetID, float fX, float fY,
                         float fZ) override;
    void StartAvatarSkill(int32_t iActType, int32_t iRow, int32_t iValue, int32_t iTargetID) override;
    void SetAvatarSkillPosition(float fX, float fY, float fZ) override;
    bool IsAreaCursorOn() override;
    void SetMouseCursor(uint32_t uiCursor) override;
    bool IsLandMap() override;
    bool IsSkillToolState() override;
    bool GetPetSlotRule(int32_t iSlot, int32_t& iLevel, int32_t& iOpen) override;
};
