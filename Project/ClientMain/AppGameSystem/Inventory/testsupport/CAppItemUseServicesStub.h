// CAppItemUseServicesStub: every item-use service answered neutrally, for the doubles of tests that answer or
// record only some of them: nothing shown or sent, texts are their keys, the land world with no map, a living
// character at half of everything, no pet, no skill list, every item code usable. A double derives from it and
// overrides what it looks at.
#pragma once

#include "CAppItemUseServices.h"

class CAppItemUseServicesStub : public CAppItemUseServices
{
public:
    void ShowMessage(const char*, const char*) override {}
    void ShowCenterMessage(const char*) override {}
    void ShowBox(const char*, const char*) override {}
    int32_t OpenConfirmation(const char*, const char*, const char*, const char*) override { return -1; }
    void CancelBox(int32_t) override {}
    void OpenNameInput(const char*, const char*, const char*) override {}
    bool OpenSpeakerBox(uint8_t) override { return false; }
    void PlaySound(const char*) override {}
    std::string GetText(const char* pcKey) override { return pcKey ? pcKey : ""; }
    bool GetNameInputText(std::string&) override { return false; }
    void CloseNameInput() override {}
    bool GetSpeakerText(std::string&) override { return false; }
    void HideSpeakerBox(bool) override {}
    bool IsFilteredText(const std::string&) override { return false; }
    void SetChatInputMode(int32_t) override {}
    bool SendSpeaker(const char*, uint8_t) override { return false; }
    int32_t GetWorld() override { return WORLD_LAND; }
    std::string GetMapCode() override { return std::string(); }
    int32_t GetMapType() override { return -1; }
    std::string GetMapDisplayName(const std::string&) override { return std::string(); }
    std::string GetSavePointMapName(int32_t) override { return std::string(); }
    void RaisePositionFlag() override {}
    bool IsCasting() override { return false; }
    bool IsInCombat() override { return false; }
    bool IsAvatarDead() override { return false; }
    void GetHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetACT(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    uint32_t GetFeature() override { return 0; }
    bool CanResetClass() override { return false; }
    std::string GetOriginClassName() override { return std::string(); }
    int32_t GetOwnedShipCount() override { return 0; }
    int32_t GetMarketSlotCount() override { return 0; }
    int32_t GetBankBagSlotCount() override { return 0; }
    uint32_t GetTickCount() override { return 0; }
    int32_t GetLevel(int32_t) override { return 0; }
    bool IsNpcDialogOpen() override { return false; }
    int32_t CheckSkillParent(int32_t, const CAppSkillActionRecord*) override { return -1; }
    bool HasSummonedPet() override { return false; }
    int32_t GetPetState(const CAppItemBase*) override { return 0; }
    int32_t GetPetOutFlag(const CAppItemBase*) override { return 0; }
    bool IsShiftHeld() override { return false; }
    bool IsTargetNpcObject() override { return false; }
    void HandToService(int32_t, uint16_t) override {}
    void OpenSplitDialog(uint16_t) override {}
    void EquipFromBag(uint16_t, int32_t) override {}
    void LinkAmmo(uint16_t, int32_t) override {}
    void UnequipSlot(int32_t, bool) override {}
    void OpenQuestScroll(uint16_t) override {}
    void OpenFusionExtension(uint16_t) override {}
    void SendUseItem(uint8_t) override {}
    void SendLinkUse(uint8_t, int32_t, uint16_t) override {}
    void SendPetItemUse(uint8_t, uint16_t, int32_t) override {}
    void SendLearnSkillBook(uint16_t, uint16_t, uint8_t) override {}
    void SendPetSkillStone(uint16_t, uint16_t, uint8_t) override {}
    void SendClassInit(uint16_t) override {}
    void SendCharRename(uint8_t, uint16_t, const char*) override {}
    void SendPetRename(uint8_t, uint16_t, const char*) override {}
    void SendUseRecipe(uint16_t, uint8_t) override {}
    void SendChangeSex(uint16_t, uint8_t, uint32_t) override {}
    void SendChangeFace(uint16_t, uint8_t, uint32_t) override {}
    void SendOpenRandombox(const CAppItemBase&) override {}
    bool CanUseItemCode(const char*) override { return true; }
    void SendSocialAction(uint16_t) override {}
    void PlayAvatarSocialAction(uint16_t) override {}
};
