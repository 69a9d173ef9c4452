// CAppItemUseServices: what the inventory's item use asks of systems outside it: the player's messages (the game
// message dispatcher, the centre line, message boxes and the use confirmations), sounds, the world, the map and the
// character's state, the pet, bank and market counts, the service windows that take bag items, and the use
// requests of the item-use and link families. Neutral answers by default: nothing shown or sent, the land world
// with no map, a living character at half of everything, no pet.
//
// Also CAppUseRandom, the generator of the appearance items (31-bit values), replaceable for tests.
//
// The client installs its implementation with Set (tests install recording fakes); Get never returns null. The
// installed object is not owned. Main thread only.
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
    // Null restores the neutral services.
    static void Set(CAppItemUseServices* pkServices);

    // --- Messages ---
    // The key's entry through the game message dispatcher, formatted with the argument when there is one.
    virtual void ShowMessage(const char* /*pcKey*/, const char* /*pcArgument*/) {}
    virtual void ShowCenterMessage(const char* /*pcKey*/) {}
    // An OK box with the key's text and the caption.
    virtual void ShowBox(const char* /*pcKey*/, const char* /*pcCaption*/) {}
    // An OK-and-cancel box with the key's text (formatted with pcValue when given) and an empty caption whose OK
    // button runs the command with the argument; the box id, -1 when none opened.
    virtual int32_t OpenConfirmation(const char* /*pcKey*/, const char* /*pcValue*/, const char* /*pcCommand*/,
                                     const char* /*pcArgument*/)
    {
        return -1;
    }
    // The box's cancel button's command links run (nothing for a box that is gone).
    virtual void CancelBox(int32_t /*iBox*/) {}
    // Closes an open name-input box and opens one with the key's text; OK runs the command with the argument.
    virtual void OpenNameInput(const char* /*pcKey*/, const char* /*pcCommand*/, const char* /*pcArgument*/) {}
    // The speaker box takes the item's inventory index and the focus; false when the box does not exist.
    virtual bool OpenSpeakerBox(uint8_t /*ucInvenIndex*/) { return false; }
    virtual void PlaySound(const char* /*pcName*/) {}
    // The key's text from the string table (the key itself where there is no table).
    virtual std::string GetText(const char* pcKey) { return pcKey ? pcKey : ""; }

    // --- Name input and speaker boxes ---
    // The open name-input box's text; false when no name-input box is open.
    virtual bool GetNameInputText(std::string& /*kText*/) { return false; }
    virtual void CloseNameInput() {}
    // The speaker box's text; false when the chatting system has no speaker box.
    virtual bool GetSpeakerText(std::string& /*kText*/) { return false; }
    // Hides the speaker box, its text cleared when asked.
    virtual void HideSpeakerBox(bool /*bClearText*/) {}
    // The keyword filter changes the text (its UTF-16 form with forbidden words starred differs).
    virtual bool IsFilteredText(const std::string& /*kText*/) { return false; }
    // The chat input's mode (12 while a speaker text goes out, 1 the normal input).
    virtual void SetChatInputMode(int32_t /*iMode*/) {}
    // The chatting system's speaker send of the text with the item; false when it refuses.
    virtual bool SendSpeaker(const char* /*pcText*/, uint8_t /*ucInvenIndex*/) { return false; }

    // --- World, map and character ---
    virtual int32_t GetWorld() { return WORLD_LAND; }
    // The current map's code ("" without a map record) and type (-1 without).
    virtual std::string GetMapCode() { return std::string(); }
    virtual int32_t GetMapType() { return -1; }
    // The display name of the map "map_<name>" names, "" when there is none.
    virtual std::string GetMapDisplayName(const std::string& /*kName*/) { return std::string(); }
    virtual std::string GetSavePointMapName(int32_t /*iIndex*/) { return std::string(); }
    // The position family's flag that a return to a save point is coming.
    virtual void RaisePositionFlag() {}
    virtual bool IsCasting() { return false; }
    virtual bool IsInCombat() { return false; }
    virtual bool IsAvatarDead() { return false; }
    virtual void GetHP(int32_t& iValue, int32_t& iMax) { iValue = 1, iMax = 2; }
    virtual void GetACT(int32_t& iValue, int32_t& iMax) { iValue = 1, iMax = 2; }
    virtual void GetShipHP(int32_t& iValue, int32_t& iMax) { iValue = 1, iMax = 2; }
    virtual void GetShipEnergy(int32_t& iValue, int32_t& iMax) { iValue = 1, iMax = 2; }
    // The character's appearance value ("DID_AVATAR_FEATURE").
    virtual uint32_t GetFeature() { return 0; }
    // The class table allows a reset of the character's class; the localized name of its origin class.
    virtual bool CanResetClass() { return false; }
    virtual std::string GetOriginClassName() { return std::string(); }
    virtual int32_t GetOwnedShipCount() { return 0; }
    virtual int32_t GetMarketSlotCount() { return 0; }
    virtual int32_t GetBankBagSlotCount() { return 0; }
    virtual uint32_t GetTickCount() { return 0; }
    // The character's land (0) or sea (1) level.
    virtual int32_t GetLevel(int32_t /*iKind*/) { return 0; }
    // An NPC dialog is open.
    virtual bool IsNpcDialogOpen() { return false; }
    // Skill books: -1 when the skill window has no list for the act type (2, 3 combat; 4, 5 naval); 0 when its list
    // holds no skill of the parent record's group code; else 1 when that skill's own parents are learnt, 0 not.
    virtual int32_t CheckSkillParent(int32_t /*iActType*/, const CAppSkillActionRecord* /*pkParent*/) { return -1; }

    // --- Pets ---
    virtual bool HasSummonedPet() { return false; }
    // The equipped pet item's state and out flag (from its pet record).
    virtual int32_t GetPetState(const CAppItemBase* /*pkPet*/) { return 0; }
    virtual int32_t GetPetOutFlag(const CAppItemBase* /*pkPet*/) { return 0; }

    // --- Activation ---
    virtual bool IsShiftHeld() { return false; }
    // The target panel's current target is an object of kind 7 (an NPC the shop cannot buy from).
    virtual bool IsTargetNpcObject() { return false; }
    // A service window (0-11, not 3) takes the bag item.
    virtual void HandToService(int32_t /*iService*/, uint16_t /*usBagSlot*/) {}
    // The amount dialog of a stack split.
    virtual void OpenSplitDialog(uint16_t /*usBagSlot*/) {}
    virtual void EquipFromBag(uint16_t /*usBagSlot*/, int32_t /*iTarget*/) {}
    virtual void LinkAmmo(uint16_t /*usBagSlot*/, int32_t /*iTarget*/) {}
    virtual void UnequipSlot(int32_t /*iEquipSlot*/, bool /*bActivate*/) {}
    // The quest system opens a quest scroll of the bag.
    virtual void OpenQuestScroll(uint16_t /*usBagSlot*/) {}
    // The fusion extension window opens with a fuse-help item of the bag.
    virtual void OpenFusionExtension(uint16_t /*usBagSlot*/) {}

    // --- Requests ---
    // Item-use family 15 subtype 1.
    virtual void SendUseItem(uint8_t /*ucInvenIndex*/) {}
    // Link family 16 subtype 5.
    virtual void SendLinkUse(uint8_t /*ucInvenIndex*/, int32_t /*iItemType*/, uint16_t /*usItemIndex*/) {}
    // Item-use family 15 subtype 44.
    virtual void SendPetItemUse(uint8_t /*ucInvenIndex*/, uint16_t /*usSerial*/, int32_t /*iUseKind*/) {}
    // Parameter family 8: subtype 39 (skill book), 45 (pet skill stone), 162 (class reset).
    virtual void SendLearnSkillBook(uint16_t /*usSerial*/, uint16_t /*usSkillIndex*/, uint8_t /*ucActType*/) {}
    virtual void SendPetSkillStone(uint16_t /*usSerial*/, uint16_t /*usSkillIndex*/, uint8_t /*ucActType*/) {}
    virtual void SendClassInit(uint16_t /*usValue*/) {}
    // Item-use family 15: the rename requests (the senders check the name rule).
    virtual void SendCharRename(uint8_t /*ucInvenIndex*/, uint16_t /*usSerial*/, const char* /*pcName*/) {}
    virtual void SendPetRename(uint8_t /*ucInvenIndex*/, uint16_t /*usSerial*/, const char* /*pcName*/) {}
    // Item-use family 15: a recipe made (30), the random appearance (22) and the appearance change (53) with the
    // new appearance value, for the item of the serial and inventory index.
    virtual void SendUseRecipe(uint16_t /*usSerial*/, uint8_t /*ucInvenIndex*/) {}
    virtual void SendChangeSex(uint16_t /*usSerial*/, uint8_t /*ucInvenIndex*/, uint32_t /*uiValue*/) {}
    virtual void SendChangeFace(uint16_t /*usSerial*/, uint8_t /*ucInvenIndex*/, uint32_t /*uiValue*/) {}
    // Item family 7 subtype 150: open a random box.
    virtual void SendOpenRandombox(const CAppItemBase& /*kItem*/) {}
    // The character can use the item of that table code (class, level, sex).
    virtual bool CanUseItemCode(const char* /*pcItemCode*/) { return true; }

    // --- Social actions ---
    // Chat family 9 subtype 60 with the action number.
    virtual void SendSocialAction(uint16_t /*usAction*/) {}
    // The local avatar, when it exists, starts the action (or tells the player it cannot while it moves).
    virtual void PlayAvatarSocialAction(uint16_t /*usAction*/) {}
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
