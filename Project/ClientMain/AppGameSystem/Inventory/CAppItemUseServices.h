// CAppItemUseServices: what the inventory's item use asks of systems outside it: the player's messages (the game
// message dispatcher, the centre line, message boxes and the use confirmations), sounds, the world, the map and the
// character's state, the pet, bank and market counts, the service windows that take bag items, and the use
// requests of the item-use and link families. Every operation is pure: the client answers them with its item-use
// links (CAppClientItemUseLinks), which name what its build does not have in the list of unanswered services. Until
// something is installed Get answers with a stand-in that writes "item use services are not installed" to the debug
// log once and answers neutrally (nothing shown or sent, the land world with no map, a living character at half of
// everything, no pet); tests derive their doubles from the inventory test support's neutral stub
// (CAppItemUseServicesStub).
//
// Also CAppUseRandom, the generator of the appearance items (31-bit values), replaceable for tests.
//
// The client installs its implementation with Set; Get never returns null. The installed object is not owned. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppItemBase;
struct CAppSkillActionRecord;

class CAppItemUseServices
{
public:
    enum World : int32_t
    {
        WORLD_LAND = 0,
        WORLD_SEA = 1,
        WORLD_PORT = 2,
        WORLD_OTHER = 3
    };

    virtual ~CAppItemUseServices();
    static CAppItemUseServices& Get();
    // Null restores the not-installed stand-in.
    static void Set(CAppItemUseServices* pkServices);
    static bool IsInstalled();

    // --- Messages ---
    // The key's entry through the game message dispatcher, formatted with the argument when there is one.
    virtual void ShowMessage(const char* pcKey, const char* pcArgument) = 0;
    virtual void ShowCenterMessage(const char* pcKey) = 0;
    // An OK box with the key's text and the caption.
    virtual void ShowBox(const char* pcKey, const char* pcCaption) = 0;
    // An OK-and-cancel box with the key's text (formatted with pcValue when given) and an empty caption whose OK
    // button runs the command with the argument; the box id, -1 when none opened.
    virtual int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                                     const char* pcArgument) = 0;
    // The box's cancel button's command links run (nothing for a box that is gone).
    virtual void CancelBox(int32_t iBox) = 0;
    // Closes an open name-input box and opens one with the key's text; OK runs the command with the argument.
    virtual void OpenNameInput(const char* pcKey, const char* pcCommand, const char* pcArgument) = 0;
    // The speaker box takes the item's inventory index and the focus; false when the box does not exist.
    virtual bool OpenSpeakerBox(uint8_t ucInvenIndex) = 0;
    virtual void PlaySound(const char* pcName) = 0;
    // The key's text from the string table (the key itself where there is no table).
    virtual std::string GetText(const char* pcKey) = 0;

    // --- Name input and speaker boxes ---
    // The open name-input box's text; false when no name-input box is open.
    virtual bool GetNameInputText(std::string& kText) = 0;
    virtual void CloseNameInput() = 0;
    // The speaker box's text; false when the chatting system has no speaker box.
    virtual bool GetSpeakerText(std::string& kText) = 0;
    // Hides the speaker box, its text cleared when asked.
    virtual void HideSpeakerBox(bool bClearText) = 0;
    // The keyword filter changes the text (its UTF-16 form with forbidden words starred differs).
    virtual bool IsFilteredText(const std::string& kText) = 0;
    // The chat input's mode (12 while a speaker text goes out, 1 the normal input).
    virtual void SetChatInputMode(int32_t iMode) = 0;
    // The chatting system's speaker send of the text with the item; false when it refuses.
    virtual bool SendSpeaker(const char* pcText, uint8_t ucInvenIndex) = 0;

    // --- World, map and character ---
    virtual int32_t GetWorld() = 0;
    // The current map's code ("" without a map record) and type (-1 without).
    virtual std::string GetMapCode() = 0;
    virtual int32_t GetMapType() = 0;
    // The display name of the map "map_<name>" names, "" when there is none.
    virtual std::string GetMapDisplayName(const std::string& kName) = 0;
    virtual std::string GetSavePointMapName(int32_t iIndex) = 0;
    // The position family's flag that a return to a save point is coming.
    virtual void RaisePositionFlag() = 0;
    virtual bool IsCasting() = 0;
    virtual bool IsInCombat() = 0;
    virtual bool IsAvatarDead() = 0;
    virtual void GetHP(int32_t& iValue, int32_t& iMax) = 0;
    virtual void GetACT(int32_t& iValue, int32_t& iMax) = 0;
    virtual void GetShipHP(int32_t& iValue, int32_t& iMax) = 0;
    virtual void GetShipEnergy(int32_t& iValue, int32_t& iMax) = 0;
    // The character's appearance value ("DID_AVATAR_FEATURE").
    virtual uint32_t GetFeature() = 0;
    // The class table allows a reset of the character's class; the localized name of its origin class.
    virtual bool CanResetClass() = 0;
    virtual std::string GetOriginClassName() = 0;
    virtual int32_t GetOwnedShipCount() = 0;
    virtual int32_t GetMarketSlotCount() = 0;
    virtual int32_t GetBankBagSlotCount() = 0;
    virtual uint32_t GetTickCount() = 0;
    // The character's land (0) or sea (1) level.
    virtual int32_t GetLevel(int32_t iKind) = 0;
    // An NPC dialog is open.
    virtual bool IsNpcDialogOpen() = 0;
    // Skill books: -1 when the skill window has no list for the act type (2, 3 combat; 4, 5 naval); 0 when its list
    // holds no skill of the parent record's group code; else 1 when that skill's own parents are learnt, 0 not.
    virtual int32_t CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent) = 0;

    // --- Pets ---
    virtual bool HasSummonedPet() = 0;
    // The equipped pet item's state and out flag (from its pet record).
    virtual int32_t GetPetState(const CAppItemBase* pkPet) = 0;
    virtual int32_t GetPetOutFlag(const CAppItemBase* pkPet) = 0;

    // --- Activation ---
    virtual bool IsShiftHeld() = 0;
    // The target panel's current target is an object of kind 7 (an NPC the shop cannot buy from).
    virtual bool IsTargetNpcObject() = 0;
    // A service window (0-11, not 3) takes the bag item.
    virtual void HandToService(int32_t iService, uint16_t usBagSlot) = 0;
    // The amount dialog of a stack split.
    virtual void OpenSplitDialog(uint16_t usBagSlot) = 0;
    virtual void EquipFromBag(uint16_t usBagSlot, int32_t iTarget) = 0;
    virtual void LinkAmmo(uint16_t usBagSlot, int32_t iTarget) = 0;
    virtual void UnequipSlot(int32_t iEquipSlot, bool bActivate) = 0;
    // The quest system opens a quest scroll of the bag.
    virtual void OpenQuestScroll(uint16_t usBagSlot) = 0;
    // The fusion extension window opens with a fuse-help item of the bag.
    virtual void OpenFusionExtension(uint16_t usBagSlot) = 0;

    // --- Requests ---
    // Item-use family 15 subtype 1.
    virtual void SendUseItem(uint8_t ucInvenIndex) = 0;
    // Link family 16 subtype 5.
    virtual void SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex) = 0;
    // Item-use family 15 subtype 44.
    virtual void SendPetItemUse(uint8_t ucInvenIndex, uint16_t usSerial, int32_t iUseKind) = 0;
    // Parameter family 8: subtype 39 (skill book), 45 (pet skill stone), 162 (class reset).
    virtual void SendLearnSkillBook(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) = 0;
    virtual void SendPetSkillStone(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) = 0;
    virtual void SendClassInit(uint16_t usValue) = 0;
    // Item-use family 15: the rename requests (the senders check the name rule).
    virtual void SendCharRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) = 0;
    virtual void SendPetRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) = 0;
    // Item-use family 15: a recipe made (30), the random appearance (22) and the appearance change (53) with the
    // new appearance value, for the item of the serial and inventory index.
    virtual void SendUseRecipe(uint16_t usSerial, uint8_t ucInvenIndex) = 0;
    virtual void SendChangeSex(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) = 0;
    virtual void SendChangeFace(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) = 0;
    // Item family 7 subtype 150: open a random box.
    virtual void SendOpenRandombox(const CAppItemBase& kItem) = 0;
    // The character can use the item of that table code (class, level, sex).
    virtual bool CanUseItemCode(const char* pcItemCode) = 0;

    // --- Social actions ---
    // Chat family 9 subtype 60 with the action number.
    virtual void SendSocialAction(uint16_t usAction) = 0;
    // The local avatar, when it exists, starts the action (or tells the player it cannot while it moves).
    virtual void PlayAvatarSocialAction(uint16_t usAction) = 0;
};

class CAppUseRandom
{
public:
    virtual ~CAppUseRandom() = default;
    virtual void Seed(uint32_t uiSeed) { m_uiState = uiSeed ? uiSeed : 1u; }
    // The next value (31 bits) of a xorshift sequence, whose low bits are as good as its high ones.
    virtual uint32_t Next()
    {
        m_uiState ^= m_uiState << 13;
        m_uiState ^= m_uiState >> 17;
        m_uiState ^= m_uiState << 5;
        return m_uiState >> 1;
    }

private:
    uint32_t m_uiState = 1;
};
