// CAppClientItemUseLinks: the client's answers to what the inventory's item use asks (CAppItemUseServices): the
// game messages, the centre line, message boxes and confirmations, the event sounds, the world and map of the
// stage, the character status window's values, the use requests of the item-use and link families, and the
// inventory's own equipment moves and ammunition links, the name-input box of the rename items (the edit variant
// of the message boxes), the keyword filter, the skill window's prerequisite check of skill books, and the
// requests of skill books, pet skill stones, class resets, renames and random boxes, and the chatting system's
// speaker box and speaker send, the NPC portrait dialog's state and the service windows built so far (upgrade, seal,
// reseal, change, fuse option, fusion extension, pet combine). The other service windows, the split dialog, the quest
// scrolls and the rest named in CAppClientItemUseLinks_State.cpp answer through the list of unanswered services.
// Installed with the game's singletons. Main thread only.
#pragma once

#include "CAppItemUseServices.h"

class UIEditMessageBox;

class CAppClientItemUseLinks : public CAppItemUseServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const char* pcArgument) override;
    void ShowCenterMessage(const char* pcKey) override;
    void ShowBox(const char* pcKey, const char* pcCaption) override;
    int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                             const char* pcArgument) override;
    void CancelBox(int32_t iBox) override;
    void PlaySound(const char* pcName) override;
    // The service windows take the bag item: the shop's sale basket, the trade, the personal shop and the bank (0, 1,
    // 2, 7) and the item change, upgrade, seal, fuse option, fusion extension, reseal and pet combine windows.
    void HandToService(int32_t iService, uint16_t usBagSlot) override;
    // The NPC portrait dialog is shown; the fusion extension window opens with the ticket of the bag slot.
    bool IsNpcDialogOpen() override;
    void OpenFusionExtension(uint16_t usBagSlot) override;
    std::string GetText(const char* pcKey) override;
    void OpenNameInput(const char* pcKey, const char* pcCommand, const char* pcArgument) override;
    bool GetNameInputText(std::string& kText) override;
    void CloseNameInput() override;
    bool IsFilteredText(const std::string& kText) override;
    bool OpenSpeakerBox(uint8_t ucInvenIndex) override;
    bool GetSpeakerText(std::string& kText) override;
    void HideSpeakerBox(bool bClearText) override;
    void SetChatInputMode(int32_t iMode) override;
    bool SendSpeaker(const char* pcText, uint8_t ucInvenIndex) override;
    int32_t GetLevel(int32_t iKind) override;
    int32_t CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent) override;
    void SendLearnSkillBook(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) override;
    void SendPetSkillStone(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) override;
    void SendClassInit(uint16_t usValue) override;
    void SendCharRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) override;
    void SendPetRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) override;
    void SendUseRecipe(uint16_t usSerial, uint8_t ucInvenIndex) override;
    void SendChangeSex(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) override;
    void SendChangeFace(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) override;
    void SendOpenRandombox(const CAppItemBase& kItem) override;
    bool CanUseItemCode(const char* pcItemCode) override;
    void SendSocialAction(uint16_t usAction) override;
    void PlayAvatarSocialAction(uint16_t usAction) override;
    int32_t GetWorld() override;
    std::string GetMapCode() override;
    int32_t GetMapType() override;
    bool IsCasting() override;
    bool IsInCombat() override;
    uint32_t GetTickCount() override;
    bool IsShiftHeld() override;
    void SendUseItem(uint8_t ucInvenIndex) override;
    void SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex) override;
    // The inventory's equipment requests and links (its own target rules choose the slot).
    void EquipFromBag(uint16_t usBagSlot, int32_t iTarget) override;
    void LinkAmmo(uint16_t usBagSlot, int32_t iTarget) override;
    void UnequipSlot(int32_t iEquipSlot, bool bActivate) override;

    // The character's and the current ship's figures, the avatar, the map table, the fleet and the bank, the pet
    // system and the equipped pet's record, the target panel and the pet item use request
    // (CAppClientItemUseLinks_State.cpp), the own shop's slot count. The position flag of a save-point return, the
    // class reset's rules, the split dialog and the quest scrolls are not built yet: they answer through the list of
    // unanswered services.
    bool IsAvatarDead() override;
    void GetHP(int32_t& iValue, int32_t& iMax) override;
    void GetACT(int32_t& iValue, int32_t& iMax) override;
    void GetShipHP(int32_t& iValue, int32_t& iMax) override;
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override;
    uint32_t GetFeature() override;
    std::string GetMapDisplayName(const std::string& kName) override;
    std::string GetSavePointMapName(int32_t iIndex) override;
    int32_t GetOwnedShipCount() override;
    int32_t GetBankBagSlotCount() override;
    bool HasSummonedPet() override;
    int32_t GetPetState(const CAppItemBase* pkPet) override;
    int32_t GetPetOutFlag(const CAppItemBase* pkPet) override;
    bool IsTargetNpcObject() override;
    void SendPetItemUse(uint8_t ucInvenIndex, uint16_t usSerial, int32_t iUseKind) override;
    void RaisePositionFlag() override;
    bool CanResetClass() override;
    std::string GetOriginClassName() override;
    int32_t GetMarketSlotCount() override;
    void OpenSplitDialog(uint16_t usBagSlot) override;
    void OpenQuestScroll(uint16_t usBagSlot) override;

private:
    // The open name-input box (its id and the box, so that a reused id is not taken for it).
    int32_t m_iNameBox = -1;
    UIEditMessageBox* m_pkNameBox = nullptr;
};
