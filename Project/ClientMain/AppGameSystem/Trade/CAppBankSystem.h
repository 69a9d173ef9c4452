// CAppBankSystem: the player's two bank storages kept by a banker NPC: the personal bank (up to 84 slots in three
// pages of 28, and gelt) and the shared bank (28 usable slots and gelt while its period runs). It owns the bank's
// item objects (per storage a slot table and a serial map), the gelt, slot and page counts, the shared period,
// the storage and page shown, and turns the player's actions into the bank family's requests through
// CAppBankSystemServices. The family's handlers and the character download fill it through the client's bank link.
//
// Created on first use; main thread only. Slots at or above the storage's capacity, a serial the storage already
// holds and amounts that are not decimal digits within the gelt concerned are refused, never stored or sent.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppBankSystemServices;
class CAppIconListData;
class CAppItemBase;
class CAppStringData;
class UIForm;

class CAppBankSystem : public AppSingletonBase<CAppBankSystem>
{
public:
    static constexpr std::int32_t PERSONAL = 0, SHARED = 1, STORAGE_CNT = 2;
    static constexpr std::uint16_t SLOT_CNT = 84;
    static constexpr std::uint16_t PAGE_SLOTS = 28;
    static constexpr std::int32_t PAGE_CNT = 3;
    static constexpr std::uint16_t NO_SLOT = 0xFFFF;
    // The item storages of bank items (CAppItemBase::GetStorage).
    static constexpr std::int32_t ITEM_STORAGE_PERSONAL = 3, ITEM_STORAGE_SHARED = 4;
    // The inventory's service index of the bank.
    static constexpr std::int32_t INVENTORY_SERVICE = 7;
    // The item kind of quest items, which the bank refuses.
    static constexpr std::int32_t QUEST_ITEM_KIND = 31;

    static CAppBankSystem* GetInstance();

    CAppBankSystem();
    ~CAppBankSystem() override;

    // The client's services, kept apart from the singleton (not owned; null: nothing is sent or shown).
    static void SetServices(CAppBankSystemServices* pkServices) { ms_pkServices = pkServices; }
    static CAppBankSystemServices* GetServices() { return ms_pkServices; }

    // Everything back to the state before the download: items deleted, gelt, counts, period and flags 0.
    void Reset();

    // --- The window ---
    // Loads "bank.xml" of the UI layout folder into layer 2 the first time (the form "UID_BANK", hidden), gives
    // both icon arrays the empty-slot cut of "inven.png" and builds every slot's icon; false (the bank stays without a
    // window) when the layout is missing.
    bool BindUI();
    // Hides the window and takes it out of its layer.
    void UnbindUI();
    UIForm* GetWindow() const { return m_pkWindow; }

    // --- The storage and page shown ---
    void SelectStorage(std::int32_t iStorage);
    std::int32_t GetStorage() const { return m_iStorage; }
    void SelectPage(std::int32_t iPage);
    std::int32_t GetPage() const { return m_iPage; }
    // Opens the bank on a storage (the inventory's bank service on; the first time after a reset the title
    // "BANK_BANK" names the player), or closes it (service off).
    void Open(std::int32_t iStorage);
    void Close();
    bool IsShown() const { return m_bShown; }
    // The line under the slots: its string-table key and arguments ("BANK_ATTENTION" for the personal bank; the
    // shared bank's period "BANK_SHARE_LICENCSE_EXPIRE_DATE" (days, hours, minutes) or "BANK_SHARE_LICENSE_EXPIRED").
    const std::string& GetMessageKey() const { return m_kMessageKey; }
    const std::vector<std::string>& GetMessageArgs() const { return m_kMessageArgs; }
    // Whether a slot of the storage shown can be used (below the slot count; the shared bank's first page only
    // while it has slots), and whether the disable image covers the shared bank.
    bool IsSlotEnabled(std::uint16_t usSlot) const;
    bool IsDisableImageShown() const { return m_bDisableImage; }
    // Whole days, hours and minutes of a span, each unit taken only while the rest is greater than it (86400 s:
    // 0 days 24 hours; 3600 s: 0 hours 60 minutes).
    static void SplitPeriod(std::int64_t llSeconds, std::int32_t& iDays, std::int32_t& iHours, std::int32_t& iMinutes);

    // --- The window's data items ---
    // "DID_BANKCHARINVENITEMLIST" and "DID_BANKPUBLICINVENITEMLIST" (84 icons each: the item's icon, its expiry
    // state as the mask kind) and "DID_BANK_GELT" (the money text of the storage shown), made in the data registry
    // when it exists; null without it.
    CAppIconListData* GetIconList(std::int32_t iStorage) const;
    // The slot's icon built again from its item (removed when empty); every slot of both storages.
    void RefreshSlot(std::int32_t iStorage, std::uint16_t usSlot);
    void RefreshAllSlots();

    // --- Reads ---
    std::int32_t GetSlotCount(std::int32_t iStorage) const;
    std::int32_t GetPageCount(std::int32_t iStorage) const;
    bool IsSharedUsable() const { return m_bSharedUsable; }
    std::int32_t GetSharedPeriodEnd() const { return m_iSharedPeriodEnd; }
    double GetGelt(std::int32_t iStorage) const;
    double GetGelt() const { return GetGelt(m_iStorage); }
    bool IsLoaded(std::int32_t iStorage) const;
    // The first empty slot of a page of the storage shown, -1 when full.
    std::int32_t FindFreeSlotOnPage(std::int32_t iPage) const;
    // The first empty usable slot of a storage, NO_SLOT when full.
    std::uint16_t FindFreeSlot(std::int32_t iStorage) const;
    CAppItemBase* GetItemAt(std::uint16_t usSlot) const { return GetItemOf(m_iStorage, usSlot); }
    // The slot of the storage shown that the player last took out, moved or dropped on a page button (NO_SLOT:
    // none), and its item (null when it has none now).
    std::uint16_t GetPickedSlot() const { return m_usPickedSlot; }
    CAppItemBase* GetPickedItem() const;
    CAppItemBase* GetItemOf(std::int32_t iStorage, std::uint16_t usSlot) const;
    CAppItemBase* FindBySerial(std::int32_t iStorage, std::uint16_t usSerial) const;
    CAppItemBase* FindByInvenIndex(std::int32_t iStorage, std::uint8_t ucInvenIndex) const;
    std::size_t GetItemCount(std::int32_t iStorage) const;
    static bool IsStackable(const CAppItemBase& kItem);

    // --- Filled by the download and the family's replies ---
    // Takes over the item at the slot (NO_SLOT: the first empty usable slot); false, the caller keeping the item,
    // for an unknown storage, a slot at or above the capacity, a filled slot or a serial already held.
    bool PlaceItem(std::int32_t iStorage, CAppItemBase* pkItem, std::uint16_t usSlot);
    // The item of that serial leaves its slot and is deleted; false when the storage does not hold it.
    bool RemoveItem(std::int32_t iStorage, std::uint16_t usSerial);
    // The item of a slot moves to an empty slot; false when the source is empty or the target filled.
    bool MoveItem(std::int32_t iStorage, std::uint16_t usFrom, std::uint16_t usTo);
    // The download's start of a storage: the personal one deletes the items of both storages and shows the personal
    // bank, the shared one shows the shared bank; then gelt, slot count (at most 84) and page count (slots / 28).
    void BeginDownload(std::int32_t iStorage, double dGelt, std::int32_t iSlots);
    // The download's shared period end (0: none); the shared bank is usable while it is set.
    void SetSharedPeriodEnd(std::int32_t iEnd);
    // The download's end of a storage: the shared one shows the personal bank again.
    void EndDownload(std::int32_t iStorage);
    void SetGelt(std::int32_t iStorage, double dGelt);
    // The personal slot count (reply 20); the page count follows.
    void SetPersonalSlotCount(std::int32_t iSlots);
    // The shared bank's state (reply 50): usable or not, its slot count and period end.
    void SetSharedUsable(bool bUsable) { m_bSharedUsable = bUsable; }
    void SetSharedState(std::int32_t iSlots, std::int32_t iPeriodEnd);

    // --- The player's actions (requests of the storage shown) ---
    bool PutInBagItem(const CAppItemBase& kItem, std::uint16_t usSlot, std::uint16_t usAmount);
    // Into the first free slot of the page shown (NO_SLOT when the page is full); amount 0 counts as 1.
    bool PutInSelectedBagItem(const CAppItemBase& kItem, std::uint16_t usAmount);
    // The slot's whole amount into the first free bag slot; nothing when empty or the bag is full.
    bool TakeOutSlot(std::uint16_t usSlot);
    bool TakeOutToBagSlot(std::uint16_t usSlot, std::uint16_t usBagSlot);
    // Nothing for the same slot; a swap when the target holds an item, else a move.
    bool DropOnSlot(std::uint16_t usFrom, std::uint16_t usTo);
    // An icon dropped on a page button: icon-set type 28 (a bank slot) moves to the first free slot of that page.
    bool OnPageButtonDrop(std::int32_t iIconSetType, std::uint16_t usSlot, const char* pcButton);
    // The amount dialog's text: decimal digits only, within the gelt concerned and 2^31 - 1; else
    // "BANK_SYSTEM_NOT_ENOUGH_MONEY" for too much, nothing for no number.
    bool Deposit(const char* pcAmount);
    bool Withdraw(const char* pcAmount);
    // The decimal amount of a text, -1 when it is not a number of digits within 2^31 - 1.
    static std::int64_t ParseAmount(const char* pcAmount);

private:
    struct Storage
    {
        CAppItemBase* m_apkSlots[SLOT_CNT] = {};
        std::map<std::uint16_t, CAppItemBase*> m_kBySerial;
        double m_dGelt = 0.0;
        std::int32_t m_iSlots = 0;
        std::int32_t m_iPages = 0;
        bool m_bLoaded = false;
    };

    void DeleteItems(std::int32_t iStorage);
    void Pick(std::uint16_t usSlot);
    void RefreshGelt();
    // The window's parts: the storage's icon array, the page buttons, the line under the slots, the disable image.
    void ShowWindowParts();
    bool SendGelt(const char* pcAmount, bool bDeposit);
    void BuildMessage();
    const Storage* Find(std::int32_t iStorage) const;
    Storage* Find(std::int32_t iStorage);

    Storage m_akStorage[STORAGE_CNT];
    std::int32_t m_iStorage = PERSONAL;
    std::int32_t m_iPage = 0;
    std::uint16_t m_usPickedSlot = NO_SLOT;
    // The title names the player from the first opening after a reset on.
    bool m_bTitled = false;
    bool m_bShown = false;
    bool m_bSharedUsable = false;
    bool m_bDisableImage = false;
    std::int32_t m_iSharedPeriodEnd = 0;
    std::string m_kMessageKey;
    std::vector<std::string> m_kMessageArgs;
    CAppIconListData* m_apkIconLists[STORAGE_CNT] = {};
    CAppStringData* m_pkGeltText = nullptr;
    UIForm* m_pkWindow = nullptr;

    static inline CAppBankSystemServices* ms_pkServices = nullptr;
};
