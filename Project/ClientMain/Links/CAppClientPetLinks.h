// CAppClientPetLinks: the client's answers to what the pet system and the pet command bar ask
// (CAppPetServices): the avatar, the equipped pet item's record, the target panel's target, the stage's world,
// the centre line, the pet mini view's mode picture, the skill window's pet skills, commands posted by name, the
// weapon-set request, sitting down and standing up (5/8 and the avatar's sit motion), fishing, and the pet
// requests of the act family. Installed with the game's singletons. Main thread only.
#pragma once

#include "CAppPetServices.h"

class CAppClientPetLinks : public CAppPetServices
{
public:
    static void Install();
    static void Uninstall();

    bool HasAvatar() override;
    const std::uint8_t* GetEquippedPetRecord() override;
    bool GetTarget(std::int32_t& iTableType, std::uint32_t& uiSecondID, bool& bSelf) override;
    std::int32_t GetWorldType() override;
    void ShowCenterMessage(const char* pcKey) override;
    void SetModeImage(const char* pcTextKey, std::int32_t iState) override;
    void SetIconArrayStart(const char* pcArray, std::int32_t iFirst) override;
    bool WriteEquippedPetRecord(std::uint32_t uiOffset, const void* pvData, std::uint32_t uiSize) override;
    // The equipped pet item's data row: its form and attack kind.
    bool GetEquippedPetKind(std::int32_t& iForm, std::int32_t& iAttackKind) override;
    // The input controller's area cursor, through the skill services.
    void CancelAreaCursor() override;
    void RefreshPetItem() override;
    void RefreshPetSkills() override;
    void ShowMiniView(bool bShow) override;
    void SetCommandBarCooldown(std::uint32_t uiMilliseconds) override;
    void PlayPetAction(std::uint32_t uiObjectID) override;
    void DispatchMessage(const char* pcKey, const char* pcArgument) override;
    void UsePetSkill(std::int32_t iListPosition) override;
    void ToggleSit() override;
    void PostCommand(const char* pcName) override;
    void RequestWeaponSet(std::int32_t iSet) override;
    void ToggleFishing() override;
    void SendSummon() override;
    void SendSeal() override;
    void SendAttack(std::uint32_t uiSecondID) override;
    void SendStandBy() override;
    void SendPullOut() override;
    void SendAIMode(std::int32_t iMode) override;
    void SendNpcRequest(std::uint32_t uiNpcSecondID) override;
};
