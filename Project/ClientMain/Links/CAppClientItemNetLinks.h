// CAppClientItemNetLinks: the client's answers to what the parameter, item, ground item, item use and item link
// families ask (CAppItemNetServices): their game messages go through the game message dispatcher, their chat
// system lines into the chatting system, their event sounds to the event sound player, a successful job change to the
// job change system, the items, slots, links, bag size and cooldowns to the inventory, the ship's energy and
// statistics to the ship status window, the avatar's status to the character status window (whose messages,
// level-up effect and stat requests it carries out), the pet's questions to the pet system. What those families
// also feed and is not built yet answers through the list of unanswered services. The game messages of the
// chat and level trial families (CAppChatGameServices) take the same way. Installed while the game's singletons
// exist. Main thread only.
#pragma once

#include "CAppCharacterStatusWindow.h"
#include "CAppItemNetServices.h"

struct CAppServerItemRecord;

class CAppClientItemNetLinks : public CAppItemNetServices, public CAppStatusWindowServices
{
public:
    static void Install();
    static void Uninstall();
    // The seal and fusion options of an obtained item's wire record (family 7, subtype 80) into the inventory's
    // record; nothing for a record too short to hold them.
    static void CopyItemOptions(const CAppNetItem& kItem, CAppServerItemRecord& kRecord);

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    // An item whose period is over opens its expiry notice before the inventory drops it.
    void DropExpiryNotice(std::uint16_t usSerial) override;
    // The cash item list takes its list (7/181) and its moved items (7/183), the upgrade, seal, reseal and change
    // windows theirs, the pet combine its (15/42, 15/43); a refused box opening (7/151) empties the random box window;
    // any other answer is not taken (false).
    bool ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override;
    // Buffs: the local player's go through the main actor HUD (its icon rows follow), another actor's to its own
    // list; the target panel's rows follow when the actor is the current target. A missing actor does nothing.
    void AddBuff(const CAppBuffArgs& kBuff, bool bOwn) override;
    // The local player's removal also switches the skill of (act type, act index) off in the skill window.
    void RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond, std::uint8_t ucActType,
                    std::uint16_t usActIndex, bool bOwn) override;
    // Skill states: the local player's are entries of the HUD's skill-state groups, another actor's conditions
    // of its own list.
    void AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID, std::int32_t iLast,
                 bool bOwn) override;
    void RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID, bool bOwn) override;
    // An equipment part taken off a player character (CmdRemoveItem): the own at once, another's on the low lane.
    void RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t ucValue, bool bOwn) override;
    // The local player's value goes to the HUD (for the next avatar) and to the avatar; another actor takes it.
    void SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn) override;
    // Another player's full information (never the local player's) goes to the loader threads' low lane as a
    // CmdRecvPlayerAllInfoResult; a record too short for it posts nothing.
    void PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize) override;

    // The character status window.
    void SetExperience(std::uint32_t uiKind, double dExperience) override;
    // The tutorials follow the new levels: rebuilt eligible lists and the level event.
    void OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel) override;
    // The tutorial's item-use event with the used item's code.
    void OnTutorialItemUse(std::uint8_t ucInvenIndex) override;
    void SetCurrentHP(std::int32_t iHP) override;
    void SetCurrentACT(std::int32_t iACT) override;
    void SetStat(std::uint32_t uiIndex, std::uint32_t uiValue) override;
    void RefreshStats() override;
    void SetCharStats(const char* pcRecord, std::uint32_t uiSize) override;
    void SetCharValue(std::uint32_t uiValue) override;
    void SetStatusPoints(std::uint16_t usPoints) override;
    void SetAvatarName(const char* pcName) override;
    void SetAvatarFeature(std::uint32_t uiClassWord) override;
    // What the character status window asks.
    void ShowGameMessage(const char* pcKey, const char* pcArg) override;
    bool IsShowExpOn() override;
    void OnLevelChanged(std::int32_t iKind, const char* pcEffectFile) override;
    bool SendStatReset() override;
    bool SendStatPoint(std::uint8_t ucStat) override;
    std::int32_t GetWorldType() override;
    void ShowSystemLine(const char* pcKey, bool bSecondFlag) override;
    void PlayEventSound(const char* pcName) override;
    void OnJobChanged(std::uint32_t uiNewClass) override;
    // The item table's name of the item.
    std::string GetItemName(std::uint8_t ucType, std::uint16_t usIndex) override;
    // The random box window shows the item the box gave, or hides on an error answer.
    void ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount) override;
    void HideRandomBox() override;
    // The pet messages of the act and parameter families reach the pet system.
    void PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override;
    void SetPetName(const char* pcName) override;
    // The class change's social action on the own character.
    void ShowRandomSocialAction(std::int32_t iAction) override;
    // The parameter family's skill messages reach the skill window.
    void SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC,
                          const char* pcBlock, std::uint32_t uiBlockSize) override;
    // The select and release answers and name changes reach the target panel.
    void SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel) override;
    void ClearPanelTarget() override;
    void ConfirmPanelTarget() override;
    std::uint32_t GetPanelTargetID() override;
    void ShowPanelTargetName(const char* pcName) override;

    // The ship status window: the selected slot, energy, the statistic table.
    std::int32_t GetCurrentShipSlot() override;
    void SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB) override;
    void SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue) override;
    void RefreshShipStats() override;

    // The inventory (nothing held while it does not exist).
    bool HasItem(std::uint16_t usSerial) override;
    std::int32_t GetItemSlot(std::uint16_t usSerial) override;
    void SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot) override;
    void ClearSlot(std::int32_t iSlot) override;
    bool AddItem(const CAppNetItem& kItem) override;
    void RemoveItem(std::uint16_t usSerial) override;
    void UpdateAmount(std::uint32_t uiStorage, std::uint16_t usSerial, std::uint16_t usSlot) override;
    void SetItemAmount(std::uint16_t usSerial, std::uint16_t usAmount, std::uint8_t ucStorage,
                       std::uint32_t uiReason) override;
    void SetExtraSlots(std::int32_t iExtraSlots) override;
    void SetLayout(std::int32_t iLayout) override;
    void RefreshInventory() override;
    void SetShellLink(std::int16_t sSerial) override;
    void SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType) override;
    void SetConsumableLink(std::uint16_t usValue) override;
    void SetCoolTime(std::uint8_t ucGroup, std::uint32_t uiMilliseconds) override;
    // The take answer (entry id, corpse id) reaches the looting system.
    void ShowLoot(std::uint32_t uiEntryID, std::uint32_t uiObjectID) override;
    // The skill window's pet slot buttons follow a pet skill slot's seal or unseal.
    void RefreshPetSkills() override;
    // The sea state's level reaches the current scene when it is the sea's.
    void SetSeaState(std::uint32_t uiState, std::uint8_t ucDayTime) override;

    // The pet system, the closest-enemy cycle, the tutorials' level lists and effects on world objects
    // (CAppClientItemNetLinks_World.cpp). The world objects' values, parts and potion effect, the buff table's stat
    // modifiers, the HUD's buff times, the ship level and the pet item's slot opening are not built yet: they answer
    // through the list of unanswered services.
    std::uint32_t GetOwnPetID() override;
    bool HasSummonedPet() override;
    bool IsPetBusy() override;
    void ResetClosestEnemyCycle() override;
    void RefreshQuestLevelLists() override;
    void PlayObjectEffect(std::uint32_t uiObjectID, const char* pcFile) override;
    void SetObjectLevel(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint8_t ucLevel) override;
    void SetPetActorValue(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    void SetActorEquipValue(std::uint32_t uiObjectID, std::int16_t sValue) override;
    void SetActorClassValues(std::uint32_t uiObjectID, const std::uint8_t (&aucValues)[4]) override;
    void SetShipNameValue(std::uint32_t uiShipID, const char* pcName, std::uint32_t uiValue) override;
    void SetGroundObjectValue(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    bool RecordActorPart(std::uint32_t uiObjectID, std::uint32_t uiPart, std::uint8_t ucValue) override;
    void SetLinkAppearance(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    void RefreshEquipAppearance(std::uint32_t uiObjectID) override;
    void PlayPotionEffect(std::uint32_t uiObjectID) override;
    bool FindBuffRow(std::uint8_t ucKind, std::int16_t sID, CAppStatModSlot (&akSlots)[3]) override;
    void AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount) override;
    void UpdateBuffTime(std::uint32_t uiTime, std::uint32_t uiRemaining, std::uint32_t uiBuffID) override;
    void SetShipLevel(std::int32_t iSlot, std::uint32_t uiValue) override;
    void OpenPetSkillSlots(std::uint32_t uiPetSerial, std::uint8_t ucSlot) override;
    void ClearPanelPending() override;
};
