// CAppDownGameServices: what the download family's item, bank and ship blocks ask of the inventory, the bank and
// the ship status window. Those systems install an implementation as they come; the default one holds nothing (its
// holders refuse every item, which is then destroyed) and has no ships, so the download runs without them. Main
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppItemRecords.h"

class CAppItemBase;
class CAppShipData;

// The character's basic record as the download carries it.
struct CAppDownCharacterInfo
{
    std::uint16_t m_usStatusPoints = 0;
    std::uint8_t m_ucResetPoints = 0;
    std::uint32_t m_uiIdentity = 0;
    std::string m_kName;
    std::uint32_t m_uiFeature = 0;
    std::uint32_t m_uiEquip = 0;
    std::uint8_t m_ucRace = 0;
    std::uint8_t m_ucClass = 0;
    std::uint8_t m_ucSex = 0;
    std::int32_t m_iHP = 0;
    std::int32_t m_iACT = 0;
    std::uint8_t m_aucLevel[2] = {};
    double m_adExperience[2] = {};
    double m_dMoney = 0.0;
    // The inventory mode's weapon set 0-2; -1 when the mode names none.
    std::int32_t m_iWeaponSet = -1;
    // Two save points, each a map code and a save-point code.
    std::string m_akSaveMap[2];
    std::string m_akSaveCode[2];
};

class CAppDownGameServices
{
public:
    virtual ~CAppDownGameServices() = default;

    // The installed implementation, or the neutral default.
    static CAppDownGameServices* Get();
    // Installs one (null restores the default); the caller keeps ownership.
    static void Set(CAppDownGameServices* pkServices);

    // --- Character ---
    // The basic record: the character status window, the money and the weapon set.
    virtual void SetCharacterInfo(const CAppDownCharacterInfo& /*kInfo*/) {}

    // --- Inventory ---
    // The bag with the equipment and the cargo hold.
    virtual CAppItemHolder& GetInventory();
    // One more bag page; the count of slots beyond the bag's first eighteen.
    virtual void AddBagPage() {}
    virtual void SetExtraBagSlots(std::int32_t /*iSlots*/) {}
    // The held item with that inventory index, or null.
    virtual CAppItemBase* FindItemByInvenIndex(std::uint8_t /*ucInvenIndex*/) { return nullptr; }
    // The serial map is built anew from these items, keyed by their (new) serials.
    virtual void RebuildSerialMap(const std::vector<CAppItemBase*>& /*kItems*/) {}
    // The inventory's amount update of an item by inventory index, with its update code.
    virtual void UpdateItemAmount(std::int32_t /*iCode*/, std::uint8_t /*ucInvenIndex*/, std::uint16_t /*usAmount*/) {}
    // An item whose expiry time is set joins the cash-item expiry notices.
    virtual void WatchItemExpiry(CAppItemBase* /*pkItem*/) {}
    // The cargo hold takes that many slots, all empty.
    virtual void ResetCargo(std::uint16_t /*usCapacity*/) {}

    // --- Banks (bShared: the shared bank, else the personal one) ---
    virtual CAppItemHolder& GetBank(bool bShared);
    // Empties the bank and sets its money, slot count and page count.
    virtual void ResetBank(bool /*bShared*/, double /*dMoney*/, std::int32_t /*iSlots*/, std::int32_t /*iPages*/) {}
    virtual void SetSharedBankTime(std::uint32_t /*uiTime*/) {}
    virtual void SetBankLoaded(bool /*bShared*/) {}

    // --- Quests ---
    // The repeat-quest list is rebuilt from iCount entries (at most 20) that begin at pcEntries; the payload
    // holds uiBytes from there.
    virtual void SetRepeatQuests(std::int32_t /*iCount*/, const char* /*pcEntries*/, std::uint32_t /*uiBytes*/) {}

    // --- Skills ---
    // One learnt skill of the skill list: its act type (2 and 3 land, 4 and 5 sea), slot number and record row.
    virtual void LearnSkill(std::int32_t /*iActType*/, std::uint8_t /*ucSlot*/, std::uint16_t /*usRow*/) {}
    // The land and sea skill points and reset points, after the skills.
    virtual void SetSkillPoints(const std::int32_t* /*piPoints*/, const std::uint8_t* /*pucResetPoints*/) {}
    // The remaining cooldown, in milliseconds, of the skills under a cooldown key.
    virtual void ApplySkillCooldown(std::uint8_t /*ucKey*/, std::uint32_t /*uiRemainingMs*/) {}

    // --- Quick slots ---
    // One entry of the server's quick-slot list: the bar links the object of that kind and id at the slot.
    virtual void RestoreQuickSlot(std::uint8_t /*ucKind*/, std::uint16_t /*usID*/, std::uint16_t /*usSlot*/) {}

    // --- Ships ---
    // Empties the ship list and opens that many ship slots.
    virtual void ResetShipList(std::uint8_t /*ucOpenSlots*/) {}
    // The ship data of a slot, or null when the slot has none.
    virtual CAppShipData* GetShipData(std::uint8_t /*ucSlot*/) { return nullptr; }
    // The inventory checks the filled ship against the character's class and level.
    virtual void CheckShip(CAppShipData* /*pkShip*/) {}
    virtual void SelectShip(std::uint8_t /*ucSlot*/) {}
};
