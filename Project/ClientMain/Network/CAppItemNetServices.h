// CAppItemNetServices: what the parameter, item, ground item, item use and item link families ask of the game
// systems that own the numbers and the items: the character and ship status windows, the skill window, the
// inventory and its linked entries, the pet system, the service windows, the target info panel, the quest
// system, buffs and resistances, the event sounds and the game messages. Every operation is pure: the client
// answers them with its item links (CAppClientItemNetLinks), which name what its build does not have in the list of
// unanswered services. Until something is installed Get answers with a stand-in that writes "item family services
// are not installed" to the debug log once and answers neutrally; tests derive their doubles from the network test
// support's neutral stub (CAppItemNetServicesStub). Main thread: handlers run inside the network manager's update.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A buff put on an object (own or other).
struct CAppBuffArgs
{
    std::uint32_t m_uiObjectID = 0;
    std::uint16_t m_usValue = 0;
    std::int16_t m_sBuffID = 0;
    std::uint8_t m_ucKind = 0;
    float m_fTime = -1.0f;
    std::uint8_t m_ucExtra = 0;
    std::int32_t m_iCaster = -1;
};

// One stat effect of a buff data table row: modifier index (-1 none), operator '+' or '*', amount.
struct CAppStatModSlot
{
    std::int32_t m_iIndex = -1;
    char m_cOperator = 0;
    float m_fAmount = 0.0f;
};

// An item as the item families carry it (the obtained record's fields the inventory reads).
struct CAppNetItem
{
    std::uint8_t m_ucType = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usUpgrade = 0;
    std::uint16_t m_usAmount = 0;
    std::uint32_t m_uiExpiry = 0;
    std::uint8_t m_ucStorage = 0;
    std::uint16_t m_usPosition = 0;
    std::uint16_t m_usSerial = 0;
    std::uint8_t m_ucInvenIndex = 0;
    std::uint8_t m_ucInfoByte = 0;
    const char* m_pcRecord = nullptr; // the whole received record, valid during the call
    std::uint32_t m_uiRecordSize = 0;
};

class CAppItemNetServices
{
public:
    virtual ~CAppItemNetServices() = default;

    // The installed implementation, or the not-installed stand-in; never null.
    static CAppItemNetServices* Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetServices* pkServices);
    static bool IsInstalled();

    // Messages and sounds.
    // A string-table key to the game message dispatcher, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The key's text as a chat system line.
    virtual void ShowSystemLine(const char* pcKey, bool bSecondFlag) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;

    // Objects: own-or-other commands. bOwn: the player's own character (run at once), else posted.
    virtual void AddBuff(const CAppBuffArgs& kBuff, bool bOwn) = 0;
    // A buff removed: its value, the second value, and the act type and act index of the skill it came from.
    virtual void RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond,
                            std::uint8_t ucActType, std::uint16_t usActIndex, bool bOwn) = 0;
    // A skill state (act type, index) of an object added or removed; iLast: 1 when it came with a list.
    virtual void AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID, std::int32_t iLast,
                         bool bOwn) = 0;
    virtual void RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID, bool bOwn) = 0;
    // An object's land (kind 0) or sea (kind 1) level.
    virtual void SetObjectLevel(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint8_t ucLevel) = 0;
    // The parameter family's value of an object (subtype 180): the local player's is kept for its next avatar.
    virtual void SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn) = 0;
    virtual void SetPetActorValue(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    // The HP-change potion effect of cause 2 on a callback actor.
    virtual void PlayPotionEffect(std::uint32_t uiObjectID) = 0;

    // The character status window.
    virtual void SetExperience(std::uint32_t uiKind, double dExperience) = 0;
    virtual void OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel) = 0;
    virtual void SetCurrentHP(std::int32_t iHP) = 0;
    virtual void SetCurrentACT(std::int32_t iACT) = 0;
    virtual void SetStat(std::uint32_t uiIndex, std::uint32_t uiValue) = 0;
    virtual void RefreshStats() = 0;
    virtual void SetCharStats(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void SetCharValue(std::uint32_t uiValue) = 0;
    virtual void SetStatusPoints(std::uint16_t usPoints) = 0;
    virtual void AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount) = 0;
    virtual void SetAvatarName(const char* pcName) = 0;
    virtual void SetAvatarFeature(std::uint32_t uiClassWord) = 0;
    virtual void ResetClosestEnemyCycle() = 0;
    virtual void RefreshQuestLevelLists() = 0;
    virtual void UpdateBuffTime(std::uint32_t uiTime, std::uint32_t uiRemaining, std::uint32_t uiBuffID) = 0;
    virtual void ShowRandomSocialAction(std::int32_t iAction) = 0;
    // The (kind, id) row of the buff data table: false without one.
    virtual bool FindBuffRow(std::uint8_t ucKind, std::int16_t sID, CAppStatModSlot (&akSlots)[3]) = 0;

    // The ship status window and the sea.
    virtual std::int32_t GetCurrentShipSlot() = 0;
    virtual void SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB) = 0;
    virtual void SetShipLevel(std::int32_t iSlot, std::uint32_t uiValue) = 0;
    virtual void SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue) = 0;
    virtual void RefreshShipStats() = 0;
    // At sea: the sea state ((day-time byte << 16) | value) and its day-time byte.
    virtual void SetSeaState(std::uint32_t uiState, std::uint8_t ucDayTime) = 0;

    // The skill window.
    virtual void SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC,
                                  const char* pcBlock, std::uint32_t uiBlockSize) = 0;

    // The pet system.
    virtual std::uint32_t GetOwnPetID() = 0;
    virtual bool HasSummonedPet() = 0;
    virtual bool IsPetBusy() = 0;
    virtual void PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) = 0;
    virtual void SetPetName(const char* pcName) = 0;

    // The target info panel: the select answer's target (object id, level) applied or (refused) cleared, the
    // release answer's success clearing it; the own link answer ends the pending act request (the action request
    // gate's flag).
    virtual void SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel) = 0;
    virtual void ClearPanelTarget() = 0;
    virtual void ConfirmPanelTarget() = 0;
    virtual void ClearPanelPending() = 0;
    virtual std::uint32_t GetPanelTargetID() = 0;
    virtual void ShowPanelTargetName(const char* pcName) = 0;

    // Player and ship looks: the value an equip change gives the actor, an equipment slot taken off, a part
    // recorded in the actor's part list (false: refused), a player's full appearance record, a ship's name and
    // value.
    virtual void SetActorEquipValue(std::uint32_t uiObjectID, std::int16_t sValue) = 0;
    virtual void RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t ucValue, bool bOwn) = 0;
    virtual bool RecordActorPart(std::uint32_t uiObjectID, std::uint32_t uiPart, std::uint8_t ucValue) = 0;
    // The equipment appearance hands a linked appearance value to the player actor.
    virtual void SetLinkAppearance(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    virtual void PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void SetShipNameValue(std::uint32_t uiShipID, const char* pcName, std::uint32_t uiValue) = 0;

    // The inventory.
    virtual std::string GetItemName(std::uint8_t ucType, std::uint16_t usIndex) = 0;
    virtual void DropExpiryNotice(std::uint16_t usSerial) = 0;
    virtual bool HasItem(std::uint16_t usSerial) = 0;
    virtual std::int32_t GetItemSlot(std::uint16_t usSerial) = 0;
    virtual void SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot) = 0;
    virtual void ClearSlot(std::int32_t iSlot) = 0;
    virtual bool AddItem(const CAppNetItem& kItem) = 0;
    virtual void RemoveItem(std::uint16_t usSerial) = 0;
    virtual void UpdateAmount(std::uint32_t uiB, std::uint16_t usA, std::uint16_t usC) = 0;
    virtual void SetItemAmount(std::uint16_t usSerial, std::uint16_t usAmount, std::uint8_t ucStorage,
                               std::uint32_t uiReason) = 0;
    virtual void SetExtraSlots(std::int32_t iExtraSlots) = 0;
    virtual void SetLayout(std::int32_t iLayout) = 0;
    virtual void RefreshInventory() = 0;
    // The linked entries: the shell, the three indexed ones, the consumable.
    virtual void SetShellLink(std::int16_t sSerial) = 0;
    virtual void SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType) = 0;
    virtual void SetConsumableLink(std::uint16_t usValue) = 0;
    virtual void SetCoolTime(std::uint8_t ucGroup, std::uint32_t uiMilliseconds) = 0;

    // Item use: the tutorial's item-use event; a user actor's four class values (in the order the class word's
    // bytes 2, 0, 3, 1 give them), an effect started on an object, its equipment appearance refreshed; the pet's
    // skill slots (slot 255: all five) opened and its skills refreshed.
    virtual void OnTutorialItemUse(std::uint8_t ucInvenIndex) = 0;
    virtual void SetActorClassValues(std::uint32_t uiObjectID, const std::uint8_t (&aucValues)[4]) = 0;
    virtual void PlayObjectEffect(std::uint32_t uiObjectID, const char* pcFile) = 0;
    virtual void RefreshEquipAppearance(std::uint32_t uiObjectID) = 0;
    virtual void OpenPetSkillSlots(std::uint32_t uiPetSerial, std::uint8_t ucSlot) = 0;
    virtual void RefreshPetSkills() = 0;

    // Ground items: a ground object's value, the looting system's loot of a picked-up object.
    virtual void SetGroundObjectValue(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    virtual void ShowLoot(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;

    // The service windows (seal, upgrade, change, pet combine, reseal, the item service window, the cash list):
    // the answer's family, subtype and payload, whole.
    virtual bool ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                               std::uint32_t uiLength) = 0;

    // The random box window: the item the box gave (its kind, table index and amount); an error answer hides it.
    virtual void ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount) = 0;
    virtual void HideRandomBox() = 0;

    // The job change system takes a successful job change.
    virtual void OnJobChanged(std::uint32_t uiNewClass) = 0;
};

// A name of a UTF-16 field (by default the 54-byte name field of 27 units) as multi-byte text, read within the
// field (an unterminated field ends before its last unit), apostrophes restored.
std::string ReadWireName(const char* pcField, std::uint32_t uiUnits = 27);
