// CAppQuickSlotSystem: the quick-slot bar. 120 slots own link objects that stand for items, skills, social
// actions, pet commands and the bonus skill. On land the bar shows a main row (slots 0-11) and up to four
// extension rows (12-59); at sea one row of a page of twelve (60 + page x 12, pages 0-4). Icons live in five icon
// lists ("DID_QUICKSLOTICONLIST" and "...1" to "...4", twelve entries each): on land a slot's icon number is the
// slot, at sea the slot mod 12 in the main list.
//
// The server keeps the contents: every placement and removal goes out through CAppQuickSlotServices (link family
// 16, place {u8 kind, u16 id, u16 slot}, remove {u16 slot}); the character-data download restores them without
// requests (RestoreSlots). The client keeps only the land row count and the sea page in "<settings>QuickSlot.ini"
// [QUICKSLOT] LAND / SEA, read at construction (clamped to 0-4) and written at destruction.
//
// An AppSingletonBase singleton created on first use; it owns its links and data items. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppSingletonBase.h"

class CAppDataItem;
class CAppGameObjectBase;
class CAppIconData;
class CAppIconListData;
class CAppItemBase;
class CAppLinkObjectBase;
class CAppSkillObjectBase;

// One entry of the server's slot list: the place request's fields.
struct CAppQuickSlotEntry
{
    uint8_t m_ucKind = 0;
    uint16_t m_usID = 0;
    uint16_t m_usSlot = 0;
};

class CAppQuickSlotSystem : public AppSingletonBase<CAppQuickSlotSystem>
{
public:
    enum : int32_t
    {
        SLOT_CNT = 120,
        ROW_SLOTS = 12,
        LAND_SLOT_CNT = 60,
        SEA_FIRST_SLOT = 60,
        MAX_SET = 4,
        EXTENSION_CNT = 4,
        MODE_LAND = 0,
        MODE_SEA = 1
    };
    static constexpr uint16_t NO_SLOT = 0xFFFF;
    // Place request kinds.
    enum PlaceKind : uint8_t
    {
        PLACE_ITEM = 0,
        PLACE_SKILL = 1,
        PLACE_SOCIAL_ACTION = 2,
        PLACE_PET_COMMAND = 3,
        PLACE_CONSUMABLE = 4,
        PLACE_BULLET = 5,
        PLACE_BONUS_SKILL = 6
    };

    CAppQuickSlotSystem();
    // Uses the settings file of the path manager's settings folder when pcSettingsFile is null.
    explicit CAppQuickSlotSystem(const char* pcSettingsFile);
    ~CAppQuickSlotSystem() override;
    static CAppQuickSlotSystem* GetInstance();

    // Per frame: the main list and the shown extension lists run their icons' timers.
    void Update(float fTime, float fDelta);

    // --- Slots, positions, icons ---
    CAppGameObjectBase* GetSlotObject(uint16_t usSlot) const;
    int32_t GetMode() const { return m_iMode; }
    int32_t GetPage() const { return m_iPage; }
    int32_t GetLandRows() const { return m_iLandRows; }
    int32_t GetSeaPage() const { return m_iSeaPage; }
    // Land: the position itself (0-59); sea: 60 + page x 12 + position; NO_SLOT for a position off the bar.
    uint16_t GetSlotIndex(uint16_t usPosition) const;
    // Land: the slot; sea: slot mod 12.
    int32_t GetIconIndex(uint16_t usSlot) const;
    void GetVisibleRange(uint16_t& usFirst, uint16_t& usEnd) const;
    bool IsVisibleSlot(uint16_t usSlot) const;
    // The icon of an icon number (null for 60 and above or an empty entry).
    CAppIconData* GetIcon(int32_t iIcon) const;
    // Stores the icon (owned) in the entry, which is notified; an icon number without an entry deletes the icon
    // and answers false.
    bool SetIcon(int32_t iIcon, CAppIconData* pkIcon);
    // Empties the entry (nothing for an icon number without one).
    void RemoveIcon(int32_t iIcon);
    void NotifyIcon(int32_t iEvent, int32_t iIcon, void* pvExtra);

    // Deletes the old link and stores the object (owned; null empties), then RefreshSlot. Slots past 119: the
    // object is deleted and nothing changes.
    void SetSlot(uint16_t usSlot, CAppGameObjectBase* pkObject);
    void RefreshSlot(uint16_t usSlot);
    void RefreshSlots();
    // Remove request, then the slot emptied.
    void ClearSlot(uint16_t usSlot);
    void ClearSlotOnBar(uint16_t usPosition);
    // Every slot emptied without requests.
    void ClearAll();

    // --- Forms, modes and sets ---
    void ShowQuickSlotForms(bool bShow);
    void SetupExtensionForms();
    // The world stages' mode change (0 land, 1 sea); also switches the mode buttons.
    void SetMode(int32_t iMode);
    void ToggleMode();
    // The set clamped to 0-4: the sea page at sea, the land row count on land.
    void SetSet(int32_t iSet);
    void NextSet();
    void PrevSet();
    // Every icon of the shown icon arrays shows or hides the remaining cooldown time.
    void ShowCallTime(bool bShow);

    // --- Use ---
    void UseSlot(uint16_t usPosition);

    // --- Placing (each sends its place request) ---
    void RegisterObject(CAppGameObjectBase* pkObject, uint16_t usSlot);
    void RegisterItem(CAppItemBase* pkItem, uint16_t usSlot);
    void RegisterSkill(CAppSkillObjectBase* pkSkill, uint16_t usSlot);
    void RegisterSocialAction(int32_t iIndex, uint16_t usSlot);
    void RegisterPetCommand(int32_t iCommand, uint16_t usSlot);
    void RegisterBonusSkill(uint16_t usSlot);
    void RegisterBagItem(uint16_t usBagSlot, uint16_t usPosition);
    bool RegisterEquippedItem(int32_t iEquipSlot, uint16_t usPosition);
    void SwapSlots(uint16_t usPositionA, uint16_t usPositionB);

    // --- Links made without requests ---
    void SetSlotToItem(uint16_t usSerial, uint16_t usSlot);
    void SetSlotToSkill(int32_t iListPosition, uint16_t usSlot);
    void SetSlotToSocialAction(int32_t iIndex, uint16_t usSlot);
    void SetSlotToPetCommand(int32_t iCommand, uint16_t usSlot);
    void SetSlotToBonusSkill(uint16_t usSlot);
    // The server's slot list of the character-data download, applied in order; nothing is sent.
    void RestoreSlots(const std::vector<CAppQuickSlotEntry>& kEntries);

    // --- What other systems report ---
    // The first slot linking the skill, NO_SLOT for none.
    uint16_t FindSkillSlot(const CAppSkillObjectBase* pkSkill) const;
    void RemoveSkill(const CAppSkillObjectBase* pkSkill);
    // Every slot whose link stands for the object is emptied without requests (the object is going away).
    void DropLinksOf(const CAppGameObjectBase* pkObject);
    // Action 0: the item was placed again; 3: it went away.
    void OnItemChanged(int32_t iAction, CAppItemBase* pkItem);
    void RefreshItemLinks(CAppItemBase* pkItem);
    void RefreshConsumables();
    // The object behind a link (for a consumable link the first bag stack of its type), or null.
    CAppGameObjectBase* GetLinkedObject(const CAppGameObjectBase* pkLink) const;
    // Flash every shown land icon of that item type and index.
    void FlashItemIcons(int32_t iItemType, uint16_t usItemIndex);

    // --- Icon states ---
    void SetItemCooldown(int32_t iGroup, float fTotal);
    // Links of the skill take the selection flag, the others lose it; cooldowns stay as they run.
    void SetSkillSelected(const CAppSkillObjectBase* pkSkill, bool bSelected);
    // The armed mark: links of the skill show it as toggled, the others keep only their own toggle state.
    void SetSkillToggled(const CAppSkillObjectBase* pkSkill, bool bToggled);
    // A toggle skill switched on or off: links of the skill take its state byte and show it as toggled.
    void SetSkillUsable(const CAppSkillObjectBase* pkSkill);
    void SetSkillCooldownAll(float fTotal);
    void SetSkillCooldown(const CAppSkillObjectBase* pkSkill);
    void RefreshSkillColors();
    // Pet-command links of the command action: the selected (toggled) mark takes the flag; every other pet-command
    // link loses it (a command of -1 clears them all).
    void SetPetCommandSelected(int32_t iCommand, bool bSelected);
    void SetPetCommandToggled(int32_t iCommand, bool bToggled);

    const std::string& GetSettingsFile() const { return m_kSettingsFile; }

private:
    void Init(const char* pcSettingsFile);
    void SetModeInternal(int32_t iMode);
    void ShowExtensionForms(int32_t iRows);
    CAppIconListData* ListOfIcon(int32_t iIcon, uint32_t& uiEntry) const;
    void RefreshLinkIcon(CAppGameObjectBase* pkObject, CAppIconData* pkIcon);
    // The first bag consumable of each (item type, index), by bag order, in one pass over the bag: RefreshSlots
    // builds it so that its consumable links do not each scan the bag. Sorted by key.
    void IndexBagConsumables();
    CAppItemBase* FindBagConsumable(int32_t iItemType, uint16_t usItemIndex) const;
    void ShowUseFeedback(CAppGameObjectBase* pkObject);
    void UseSlotObject(CAppGameObjectBase* pkObject);
    void SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot);
    void SaveSettings();
    // kVisit sees each shown slot's link of the kind with its icon; the entries it answers true for are notified.
    void ForEachShownLink(int32_t iKind, const std::function<bool(const CAppGameObjectBase&, CAppIconData&)>& kVisit);

    CAppGameObjectBase* m_apkSlots[SLOT_CNT] = {};
    int32_t m_iMode = MODE_LAND;
    int32_t m_iPage = 0;
    int32_t m_iLandRows = 0;
    int32_t m_iSeaPage = 0;
    CAppDataItem* m_pkSetIndex = nullptr;
    CAppIconListData* m_apkIconLists[EXTENSION_CNT + 1] = {};
    CAppDataItem* m_pkModeItem = nullptr;
    std::string m_kSettingsFile;
    bool m_bSaveFailed = false;
    // Valid only while RefreshSlots runs.
    std::vector<std::pair<uint32_t, CAppItemBase*>> m_kBagConsumables;
    bool m_bBagIndexed = false;
};
