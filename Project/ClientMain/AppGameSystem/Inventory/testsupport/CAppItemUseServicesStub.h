// The neutral stubs of the item-use topics, for the doubles of tests that answer or record only some of them:
// nothing shown or sent, texts are their keys, the land world with no map, a living character at half of everything,
// no pet, no skill list, every item code usable. A double derives from the topic stubs it looks at and overrides
// what it needs; CAppItemUseServicesStub derives from all of them and installs itself for every topic at once.
#pragma once

#include "CAppItemUseServices.h"

class CAppItemUseMessageServicesStub : public CAppItemUseMessageServices
{
public:
    void ShowMessage(const char*, const char*) override {}
    void ShowCenterMessage(const char*) override {}
    void ShowBox(const char*, const char*) override {}
    void PlaySound(const char*) override {}
    std::string GetText(const char* pcKey) override { return pcKey ? pcKey : ""; }
    bool IsFilteredText(const std::string&) override { return false; }
};

class CAppItemUseBoxServicesStub : public CAppItemUseBoxServices
{
public:
    int32_t OpenConfirmation(const char*, const char*, const char*, const char*) override { return -1; }
    void CancelBox(int32_t) override {}
    void OpenNameInput(const char*, const char*, const char*) override {}
    bool GetNameInputText(std::string&) override { return false; }
    void CloseNameInput() override {}
};

class CAppItemUseSpeakerServicesStub : public CAppItemUseSpeakerServices
{
public:
    bool OpenSpeakerBox(uint8_t) override { return false; }
    bool GetSpeakerText(std::string&) override { return false; }
    void HideSpeakerBox(bool) override {}
    void SetChatInputMode(int32_t) override {}
    bool SendSpeaker(const char*, uint8_t) override { return false; }
};

class CAppItemUseWorldServicesStub : public CAppItemUseWorldServices
{
public:
    int32_t GetWorld() override { return WORLD_LAND; }
    std::string GetMapCode() override { return std::string(); }
    int32_t GetMapType() override { return -1; }
    std::string GetMapDisplayName(const std::string&) override { return std::string(); }
    std::string GetSavePointMapName(int32_t) override { return std::string(); }
    void RaisePositionFlag() override {}
    uint32_t GetTickCount() override { return 0; }
};

class CAppItemUseStatusServicesStub : public CAppItemUseStatusServices
{
public:
    bool IsCasting() override { return false; }
    bool IsInCombat() override { return false; }
    bool IsAvatarDead() override { return false; }
    void GetHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetACT(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    uint32_t GetFeature() override { return 0; }
    int32_t GetLevel(int32_t) override { return 0; }
    int32_t GetOwnedShipCount() override { return 0; }
    bool CanUseItemCode(const char*) override { return true; }
};

class CAppItemUseLearnServicesStub : public CAppItemUseLearnServices
{
public:
    int32_t CheckSkillParent(int32_t, const CAppSkillActionRecord*) override { return -1; }
    void SendLearnSkillBook(uint16_t, uint16_t, uint8_t) override {}
    bool CanResetClass() override { return false; }
    std::string GetOriginClassName() override { return std::string(); }
    void SendClassInit(uint16_t) override {}
};

class CAppItemUsePetServicesStub : public CAppItemUsePetServices
{
public:
    bool HasSummonedPet() override { return false; }
    int32_t GetPetState(const CAppItemBase*) override { return 0; }
    int32_t GetPetOutFlag(const CAppItemBase*) override { return 0; }
    void SendPetItemUse(uint8_t, uint16_t, int32_t) override {}
    void SendPetRename(uint8_t, uint16_t, const char*) override {}
    void SendPetSkillStone(uint16_t, uint16_t, uint8_t) override {}
};

class CAppItemUseWindowServicesStub : public CAppItemUseWindowServices
{
public:
    bool IsShiftHeld() override { return false; }
    bool IsTargetNpcObject() override { return false; }
    bool IsNpcDialogOpen() override { return false; }
    void HandToService(int32_t, uint16_t) override {}
    void OpenQuestScroll(uint16_t) override {}
    void OpenFusionExtension(uint16_t) override {}
    int32_t GetMarketSlotCount() override { return 0; }
    int32_t GetBankBagSlotCount() override { return 0; }
};

class CAppItemUseRequestServicesStub : public CAppItemUseRequestServices
{
public:
    void SendUseItem(uint8_t) override {}
    void SendLinkUse(uint8_t, int32_t, uint16_t) override {}
    void SendCharRename(uint8_t, uint16_t, const char*) override {}
    void SendUseRecipe(uint16_t, uint8_t) override {}
    void SendChangeSex(uint16_t, uint8_t, uint32_t) override {}
    void SendChangeFace(uint16_t, uint8_t, uint32_t) override {}
    void SendOpenRandombox(const CAppItemBase&) override {}
};

class CAppItemUseSocialServicesStub : public CAppItemUseSocialServices
{
public:
    void SendSocialAction(uint16_t) override {}
    void PlayAvatarSocialAction(uint16_t) override {}
};

class CAppItemUseServicesStub : public CAppItemUseMessageServicesStub,
                                public CAppItemUseBoxServicesStub,
                                public CAppItemUseSpeakerServicesStub,
                                public CAppItemUseWorldServicesStub,
                                public CAppItemUseStatusServicesStub,
                                public CAppItemUseLearnServicesStub,
                                public CAppItemUsePetServicesStub,
                                public CAppItemUseWindowServicesStub,
                                public CAppItemUseRequestServicesStub,
                                public CAppItemUseSocialServicesStub
{
public:
    void Install()
    {
        CAppItemUseMessageServices::Set(this);
        CAppItemUseBoxServices::Set(this);
        CAppItemUseSpeakerServices::Set(this);
        CAppItemUseWorldServices::Set(this);
        CAppItemUseStatusServices::Set(this);
        CAppItemUseLearnServices::Set(this);
        CAppItemUsePetServices::Set(this);
        CAppItemUseWindowServices::Set(this);
        CAppItemUseRequestServices::Set(this);
        CAppItemUseSocialServices::Set(this);
    }
    static void Uninstall()
    {
        CAppItemUseMessageServices::Set(nullptr);
        CAppItemUseBoxServices::Set(nullptr);
        CAppItemUseSpeakerServices::Set(nullptr);
        CAppItemUseWorldServices::Set(nullptr);
        CAppItemUseStatusServices::Set(nullptr);
        CAppItemUseLearnServices::Set(nullptr);
        CAppItemUsePetServices::Set(nullptr);
        CAppItemUseWindowServices::Set(nullptr);
        CAppItemUseRequestServices::Set(nullptr);
        CAppItemUseSocialServices::Set(nullptr);
    }
};
