// The neutral answers of the item-family topics, as a client without the systems they reach would give them: no
// inventory item, no pet, no panel target, no buff row, every service answer taken and every part recorded, and nothing
// shown, played or kept. Each topic's stand-in is one (its Get says once in the debug log that nothing is installed),
// and the network test support's stubs are these classes, silent; a link of the client never derives from one.
#pragma once

#include "CAppItemNetServices.h"

class CAppItemNetMessageServicesNeutral : public CAppItemNetMessageServices
{
public:
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void ShowSystemLine(const char*, bool) override {}
    void PlayEventSound(const char*) override {}
};

// Buffs put on through this class are not remembered, so adding one and then updating its time or
// removing it are independent no-ops.
class CAppItemNetBuffServicesNeutral : public CAppItemNetBuffServices
{
public:
    void AddBuff(const CAppBuffArgs&, bool) override {}
    void RemoveBuff(std::uint32_t, std::uint32_t, std::uint8_t, std::uint8_t, std::uint16_t, bool) override {}
    void AddResp(std::uint32_t, std::uint8_t, std::int16_t, std::int32_t, bool) override {}
    void RemoveResp(std::uint32_t, std::uint8_t, std::uint16_t, bool) override {}
    // False means no row, and the three slots are left as the caller passed them. Freshly built
    // ones still hold index -1, operator 0 and amount 0, so the result has to be checked before a
    // slot is used.
    bool FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3]) override { return false; }
    void AddStatModifier(bool, std::int32_t, float) override {}
    void UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t) override {}
};

// Object IDs are not looked up, so any ID is accepted, including one that belongs to no object.
class CAppItemNetWorldServicesNeutral : public CAppItemNetWorldServices
{
public:
    void SetObjectLevel(std::uint32_t, std::uint8_t, std::uint8_t) override {}
    void SetObjectTitle(std::uint32_t, std::uint32_t, bool) override {}
    void SetPetActorValue(std::uint32_t, std::uint32_t) override {}
    void PlayPotionEffect(std::uint32_t) override {}
    void SetActorEquipValue(std::uint32_t, std::int16_t) override {}
    void RemoveEquipItem(std::uint32_t, std::uint8_t, bool) override {}
    // True because the interface reserves false for a refused part: a handler that branches on the
    // result follows its normal path, although no part list exists.
    bool RecordActorPart(std::uint32_t, std::uint32_t, std::uint8_t) override { return true; }
    void SetLinkAppearance(std::uint32_t, std::uint32_t) override {}
    void PlayerAllInfo(const char*, std::uint32_t) override {}
    void SetShipNameValue(std::uint32_t, const char*, std::uint32_t) override {}
    void SetActorClassValues(std::uint32_t, const std::uint8_t (&)[4]) override {}
    void PlayObjectEffect(std::uint32_t, const char*) override {}
    void RefreshEquipAppearance(std::uint32_t) override {}
    void SetGroundObjectValue(std::uint32_t, std::uint32_t) override {}
};

// Every operation here is one-way: the topic returns nothing, so a handler cannot tell this class
// from a real status window.
class CAppItemNetCharacterServicesNeutral : public CAppItemNetCharacterServices
{
public:
    void SetExperience(std::uint32_t, double) override {}
    void OnLevelUp(std::uint8_t, std::uint8_t) override {}
    void SetCurrentHP(std::int32_t) override {}
    void SetCurrentACT(std::int32_t) override {}
    void SetStat(std::uint32_t, std::uint32_t) override {}
    void RefreshStats() override {}
    void SetCharStats(const char*, std::uint32_t) override {}
    void SetCharValue(std::uint32_t) override {}
    void SetStatusPoints(std::uint16_t) override {}
    void SetAvatarName(const char*) override {}
    void SetAvatarFeature(std::uint32_t) override {}
    void ResetClosestEnemyCycle() override {}
    void RefreshQuestLevelLists() override {}
    void ShowRandomSocialAction(std::int32_t) override {}
    void OnTutorialItemUse(std::uint8_t) override {}
};

class CAppItemNetShipServicesNeutral : public CAppItemNetShipServices
{
public:
    // Always slot 0, so a handler that passes the slot on to SetShipDurability still ends in an
    // empty body.
    std::int32_t GetCurrentShipSlot() override { return 0; }
    void SetShipHP(std::uint8_t, std::uint32_t, std::uint32_t) override {}
    void SetShipDurability(std::int32_t, std::uint32_t) override {}
    void SetShipStat(std::uint32_t, std::uint32_t) override {}
    void RefreshShipStats() override {}
    void SetSeaState(std::uint32_t, std::uint8_t) override {}
};

// The block pointer of an event is never read, so its size and content do not matter here.
class CAppItemNetSkillWindowServicesNeutral : public CAppItemNetSkillWindowServices
{
public:
    void SkillWindowEvent(std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t, const char*,
                          std::uint32_t) override
    {
    }
    void RefreshPetSkills() override {}
};

// The three queries describe one consistent state: ID 0, nothing summoned and not busy. Change
// them together, or a handler could see a busy pet that does not exist.
class CAppItemNetPetServicesNeutral : public CAppItemNetPetServices
{
public:
    std::uint32_t GetOwnPetID() override { return 0; }
    bool HasSummonedPet() override { return false; }
    bool IsPetBusy() override { return false; }
    void PetEvent(std::int32_t, std::int32_t, const char*, std::uint32_t) override {}
    void SetPetName(const char*) override {}
    void OpenPetSkillSlots(std::uint32_t, std::uint8_t) override {}
};

// The target is not stored: after SetPanelTarget with ID 500, GetPanelTargetID still returns 0.
class CAppItemNetPanelServicesNeutral : public CAppItemNetPanelServices
{
public:
    void SetPanelTarget(std::uint32_t, std::uint32_t) override {}
    void ClearPanelTarget() override {}
    void ConfirmPanelTarget() override {}
    void ClearPanelPending() override {}
    std::uint32_t GetPanelTargetID() override { return 0; }
    void ShowPanelTargetName(const char*) override {}
};

// Acts as an inventory that stays empty: whatever is added, moved or changed, later queries answer
// as before.
class CAppItemNetInventoryServicesNeutral : public CAppItemNetInventoryServices
{
public:
    // An empty string, not a null pointer, so the caller can use the result as text without a
    // check.
    std::string GetItemName(std::uint8_t, std::uint16_t) override { return {}; }
    void DropExpiryNotice(std::uint16_t) override {}
    bool HasItem(std::uint16_t) override { return false; }
    // -1 rather than 0, since 0 could be read as a real slot. It matches HasItem's false, and
    // SetItemSlot(7, 3) does not change it: GetItemSlot(7) is still -1.
    std::int32_t GetItemSlot(std::uint16_t) override { return -1; }
    void SetItemSlot(std::uint16_t, std::int32_t) override {}
    void ClearSlot(std::int32_t) override {}
    // False because nothing is stored. The item's record pointer, valid only during the call, is
    // not kept either.
    bool AddItem(const CAppNetItem&) override { return false; }
    void RemoveItem(std::uint16_t) override {}
    void UpdateAmount(std::uint32_t, std::uint16_t, std::uint16_t) override {}
    void SetItemAmount(std::uint16_t, std::uint16_t, std::uint8_t, std::uint32_t) override {}
    void SetExtraSlots(std::int32_t) override {}
    void SetLayout(std::int32_t) override {}
    void RefreshInventory() override {}
    void SetShellLink(std::int16_t) override {}
    void SetIndexedLink(std::uint8_t, std::int16_t, std::uint32_t) override {}
    void SetConsumableLink(std::uint16_t) override {}
    void SetCoolTime(std::uint8_t, std::uint32_t) override {}
};

class CAppItemNetWindowServicesNeutral : public CAppItemNetWindowServices
{
public:
    // True reports the answer as taken for any family and subtype, without reading the payload.
    bool ServiceAnswer(std::int32_t, std::int32_t, const char*, std::uint32_t) override { return true; }
    void ShowRandomBoxItem(std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void HideRandomBox() override {}
    void ShowLoot(std::uint32_t, std::uint32_t) override {}
    void OnJobChanged(std::uint32_t) override {}
};
