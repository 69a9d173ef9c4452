// CAppDownGameServices: what the download family's item, bank and ship blocks ask of the inventory, the bank and
// the ship status window. Every operation is pure: the client answers them with its download links
// (CAppClientDownLinks), which name what its build does not have in the list of unanswered services. Until something
// is installed Get answers with a stand-in that writes "download services are not installed" to the debug log once,
// holds nothing (its holders refuse every item, which is then destroyed) and has no ships; tests derive their doubles
// from the network test support's neutral stub (CAppDownGameServicesStub). Main thread.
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

    // The installed implementation, or the stand-in.
    static CAppDownGameServices* Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppDownGameServices* pkServices);
    static bool IsInstalled();
    // A holder that refuses every item (the stand-in's and the test stub's inventory and banks).
    static CAppItemHolder& GetEmptyHolder();

    // --- Character ---
    // The basic record: the character status window, the money and the weapon set.
    virtual void SetCharacterInfo(const CAppDownCharacterInfo& kInfo) = 0;

    // --- Inventory ---
    // The bag with the equipment and the cargo hold.
    virtual CAppItemHolder& GetInventory() = 0;
    // One more bag page; the count of slots beyond the bag's first eighteen.
    virtual void AddBagPage() = 0;
    virtual void SetExtraBagSlots(std::int32_t iSlots) = 0;
    // The held item with that inventory index, or null.
    virtual CAppItemBase* FindItemByInvenIndex(std::uint8_t ucInvenIndex) = 0;
    // The serial map is built anew from these items, keyed by their (new) serials.
    virtual void RebuildSerialMap(const std::vector<CAppItemBase*>& kItems) = 0;
    // The inventory's amount update of an item by inventory index, with its update code.
    virtual void UpdateItemAmount(std::int32_t iCode, std::uint8_t ucInvenIndex, std::uint16_t usAmount) = 0;
    // An item whose expiry time is set joins the cash-item expiry notices.
    virtual void WatchItemExpiry(CAppItemBase* pkItem) = 0;
    // The cargo hold takes that many slots, all empty.
    virtual void ResetCargo(std::uint16_t usCapacity) = 0;

    // --- Banks (bShared: the shared bank, else the personal one) ---
    virtual CAppItemHolder& GetBank(bool bShared) = 0;
    // Empties the bank and sets its money, slot count and page count.
    virtual void ResetBank(bool bShared, double dMoney, std::int32_t iSlots, std::int32_t iPages) = 0;
    virtual void SetSharedBankTime(std::uint32_t uiTime) = 0;
    virtual void SetBankLoaded(bool bShared) = 0;

    // --- Quests ---
    // The repeat-quest list is rebuilt from iCount entries (at most 20) that begin at pcEntries; the payload
    // holds uiBytes from there.
    virtual void SetRepeatQuests(std::int32_t iCount, const char* pcEntries, std::uint32_t uiBytes) = 0;

    // --- Skills ---
    // One learnt skill of the skill list: its act type (2 and 3 land, 4 and 5 sea), slot number and record row.
    virtual void LearnSkill(std::int32_t iActType, std::uint8_t ucSlot, std::uint16_t usRow) = 0;
    // The land and sea skill points and reset points, after the skills.
    virtual void SetSkillPoints(const std::int32_t* piPoints, const std::uint8_t* pucResetPoints) = 0;
    // The remaining cooldown, in milliseconds, of the skills under a cooldown key.
    virtual void ApplySkillCooldown(std::uint8_t ucKey, std::uint32_t uiRemainingMs) = 0;

    // --- Quick slots ---
    // One entry of the server's quick-slot list: the bar links the object of that kind and id at the slot.
    virtual void RestoreQuickSlot(std::uint8_t ucKind, std::uint16_t usID, std::uint16_t usSlot) = 0;

    // --- Ships ---
    // Empties the ship list and opens that many ship slots.
    virtual void ResetShipList(std::uint8_t ucOpenSlots) = 0;
    // The ship data of a slot, or null when the slot has none.
    virtual CAppShipData* GetShipData(std::uint8_t ucSlot) = 0;
    // The inventory checks the filled ship against the character's class and level.
    virtual void CheckShip(CAppShipData* pkShip) = 0;
    virtual void SelectShip(std::uint8_t ucSlot) = 0;
};

// CAppDownGameServicesNeutral: the download services answered neutrally: the inventory and banks refuse every item, no
// ships, nothing else happens. Get answers with one while nothing is installed (and says so once in the debug log); the
// tests' stub (CAppDownGameServicesStub) is this class.
class CAppDownGameServicesNeutral : public CAppDownGameServices
{
public:
    void SetCharacterInfo(const CAppDownCharacterInfo&) override {}
    CAppItemHolder& GetInventory() override { return GetEmptyHolder(); }
    void AddBagPage() override {}
    void SetExtraBagSlots(std::int32_t) override {}
    CAppItemBase* FindItemByInvenIndex(std::uint8_t) override { return nullptr; }
    void RebuildSerialMap(const std::vector<CAppItemBase*>&) override {}
    void UpdateItemAmount(std::int32_t, std::uint8_t, std::uint16_t) override {}
    void WatchItemExpiry(CAppItemBase*) override {}
    void ResetCargo(std::uint16_t) override {}
    CAppItemHolder& GetBank(bool) override { return GetEmptyHolder(); }
    void ResetBank(bool, double, std::int32_t, std::int32_t) override {}
    void SetSharedBankTime(std::uint32_t) override {}
    void SetBankLoaded(bool) override {}
    void SetRepeatQuests(std::int32_t, const char*, std::uint32_t) override {}
    void LearnSkill(std::int32_t, std::uint8_t, std::uint16_t) override {}
    void SetSkillPoints(const std::int32_t*, const std::uint8_t*) override {}
    void ApplySkillCooldown(std::uint8_t, std::uint32_t) override {}
    void RestoreQuickSlot(std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void ResetShipList(std::uint8_t) override {}
    CAppShipData* GetShipData(std::uint8_t) override { return nullptr; }
    void CheckShip(CAppShipData*) override {}
    void SelectShip(std::uint8_t) override {}
};
