// The neutral answers of the item-use topics, as a client without windows, network or pet would give them: nothing
// shown or sent, texts are their keys, the land world with no map, a living character at half of everything, no pet,
// no skill list, every item code usable. Each topic's stand-in is one (it says once in the debug log that nothing is
// installed: its Get does), and the inventory test support's item-use stubs are these classes; a link of the client
// never derives from one.
#pragma once

#include "CAppItemUseServices.h"

// Display and sound calls do nothing, while the two queries still return usable values, so
// item-use code can run on without a string table or filter.
class CAppItemUseMessageServicesNeutral : public CAppItemUseMessageServices
{
public:
    void ShowMessage(const char*, const char*) override {}
    void ShowCenterMessage(const char*) override {}
    void ShowBox(const char*, const char*) override {}
    void PlaySound(const char*) override {}
    // A null key becomes an empty text, because building a std::string from a null pointer is
    // undefined behaviour.
    std::string GetText(const char* pcKey) override { return pcKey ? pcKey : ""; }
    bool IsFilteredText(const std::string&) override { return false; }
};

// Behaves as if no box can ever be opened, so no confirmation command is run from here.
class CAppItemUseBoxServicesNeutral : public CAppItemUseBoxServices
{
public:
    // -1 is the interface's value for no box opened; 0 could be taken for a box id.
    int32_t OpenConfirmation(const char*, const char*, const char*, const char*) override { return -1; }
    void CancelBox(int32_t) override {}
    void OpenNameInput(const char*, const char*, const char*) override {}
    // Returns false without touching the caller's string, so its content must not be read as a
    // typed name.
    bool GetNameInputText(std::string&) override { return false; }
    void CloseNameInput() override {}
};

// Opening, reading and sending all report failure, which keeps the answers consistent: no box,
// hence no text and nothing sent.
class CAppItemUseSpeakerServicesNeutral : public CAppItemUseSpeakerServices
{
public:
    bool OpenSpeakerBox(uint8_t) override { return false; }
    bool GetSpeakerText(std::string&) override { return false; }
    void HideSpeakerBox(bool) override {}
    void SetChatInputMode(int32_t) override {}
    bool SendSpeaker(const char*, uint8_t) override { return false; }
};

// Describes a land world whose map has no code, no name and type -1.
class CAppItemUseWorldServicesNeutral : public CAppItemUseWorldServices
{
public:
    int32_t GetWorld() override { return WORLD_LAND; }
    std::string GetMapCode() override { return std::string(); }
    int32_t GetMapType() override { return -1; }
    std::string GetMapDisplayName(const std::string&) override { return std::string(); }
    std::string GetSavePointMapName(int32_t) override { return std::string(); }
    void RaisePositionFlag() override {}
    // The clock stands still: the difference between two readings is 0, so a wait measured with it
    // never ends.
    uint32_t GetTickCount() override { return 0; }
};

// Describes a living, idle character outside combat, with level 0 and no ships.
class CAppItemUseStatusServicesNeutral : public CAppItemUseStatusServices
{
public:
    bool IsCasting() override { return false; }
    bool IsInCombat() override { return false; }
    bool IsAvatarDead() override { return false; }
    // 1 of 2 is half: neither empty nor full, so checks for either extreme do not trigger, and the
    // maximum is not zero when a ratio is taken. The three pairs below follow the same rule.
    void GetHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetACT(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    uint32_t GetFeature() override { return 0; }
    int32_t GetLevel(int32_t) override { return 0; }
    int32_t GetOwnedShipCount() override { return 0; }
    // The one permissive answer in this class; false would make each item code count as unusable.
    bool CanUseItemCode(const char*) override { return true; }
};

class CAppItemUseLearnServicesNeutral : public CAppItemUseLearnServices
{
public:
    // -1 means that there is no list for the act type, which differs from 0, a list without a
    // matching skill or with unlearnt parents.
    int32_t CheckSkillParent(int32_t, const CAppSkillActionRecord*) override { return -1; }
    void SendLearnSkillBook(uint16_t, uint16_t, uint8_t) override {}
    bool CanResetClass() override { return false; }
    std::string GetOriginClassName() override { return std::string(); }
    void SendClassInit(uint16_t) override {}
};

// With no summoned pet, state and out flag are plain zeros, given without reading the item, so a
// null pointer is harmless here.
class CAppItemUsePetServicesNeutral : public CAppItemUsePetServices
{
public:
    bool HasSummonedPet() override { return false; }
    int32_t GetPetState(const CAppItemBase*) override { return 0; }
    int32_t GetPetOutFlag(const CAppItemBase*) override { return 0; }
    void SendPetItemUse(uint8_t, uint16_t, int32_t) override {}
    void SendPetRename(uint8_t, uint16_t, const char*) override {}
    void SendPetSkillStone(uint16_t, uint16_t, uint8_t) override {}
};

// No shift key, target or dialog is reported, and both slot counts are 0, so a loop over those
// slots runs no steps.
class CAppItemUseWindowServicesNeutral : public CAppItemUseWindowServices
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

// Requests end here without any effect or error, and the caller gets no sign that nothing was
// sent.
class CAppItemUseRequestServicesNeutral : public CAppItemUseRequestServices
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

// Neither sends the action nor plays it on the avatar.
class CAppItemUseSocialServicesNeutral : public CAppItemUseSocialServices
{
public:
    void SendSocialAction(uint16_t) override {}
    void PlayAvatarSocialAction(uint16_t) override {}
};
