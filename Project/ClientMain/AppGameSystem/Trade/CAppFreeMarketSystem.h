// CAppFreeMarketSystem: the personal shops. The shop list a market NPC shows (paged in by the server, merged by
// shop id, closed rows kept grey until a new shop reuses them, a case-sensitive search by shop name), the shop
// selected in it with its items, buying from it; and the player's own shop (states 0 no selling time, 1 selling,
// 2 ready), filled from the bag, named, opened and closed, its selling time counted down. Changes of the list
// carry a stamp and apply only when newer than the stored one.
//
// The family-28 handlers call the On... operations through the client's free-market link; the player's actions
// arrive as the operations below; requests, messages and texts go through CAppFreeMarketServices (not owned;
// without it nothing is sent or shown). Also keeps the prices the item tooltips read of the own shop's sell list
// (list locations 18 and 19) and of the shop list shown (any other location).
//
// Created on first use; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AppSingletonBase.h"

class CAppFreeMarketServices;
class CAppIconListData;
class CAppItemBase;
class CAppMarketShopInfo;
class CAppMyMarketShopInfo;
class CAppStringData;
class CAppStructListData;
class CAppUIntData;
class UIForm;

class CAppFreeMarketSystem : public AppSingletonBase<CAppFreeMarketSystem>
{
public:
    static constexpr std::int32_t STATE_NO_TIME = 0, STATE_SELLING = 1, STATE_READY = 2;
    static constexpr std::int32_t WINDOW_NONE = 0, WINDOW_LIST = 1, WINDOW_MY_SHOP = 2;
    static constexpr std::uint32_t NO_SHOP = 0xFFFFFFFF;
    static constexpr std::uint16_t NO_SLOT = 0xFFFF;
    static constexpr std::int32_t LIST_SERVICE = 3, MY_SHOP_SERVICE = 2;
    static constexpr std::uint32_t MAX_NAME_UNITS = 20;
    static constexpr std::uint16_t BAG_SLOT_CNT = 120;
    static constexpr std::int32_t VISIBLE_ROWS = 10;
    // The message box id ('FSMG') of the buy question, closed when another shop is chosen.
    static constexpr std::int32_t BUY_BOX_ID = 0x46534D47;

    // One row of the shop list: the shop name, grey for a closed shop.
    struct ShopRow
    {
        std::string m_kText;
        bool m_bGrey = false;
    };
    // One row of the selected shop's item list.
    struct ItemRow
    {
        std::int32_t m_iPosition = 0;
        std::string m_kName;
        std::string m_kPrice;
    };

    static CAppFreeMarketSystem* GetInstance();
    // The empty own-shop slot's cut of "pcfreemarket.png".
    static constexpr std::int32_t EMPTY_SLOT_LEFT = 268, EMPTY_SLOT_TOP = 2, EMPTY_SLOT_SIZE = 34;

    CAppFreeMarketSystem();
    ~CAppFreeMarketSystem() override;

    static void SetServices(CAppFreeMarketServices* pkServices) { ms_pkServices = pkServices; }
    static CAppFreeMarketServices* GetServices() { return ms_pkServices; }

    // --- The tooltips' prices ---
    void SetSellListPrices(std::vector<std::int32_t> kPrices) { m_kSellPrices = std::move(kPrices); }
    void SetShopListPrices(std::vector<std::int32_t> kPrices) { m_kShopPrices = std::move(kPrices); }
    // The price of an entry of the list the location names (18 and 19: the sell list), -1 without that entry.
    std::int32_t GetEntryPrice(std::int32_t iLocation, std::int32_t iEntry) const;

    // --- The shop list ---
    // Empties the list (not the own shop): stamp 0, no selection, no search, window mode 0.
    void Reset();
    // Forgets the own shop (a new world's windows): state 0, info not loaded; then binds the windows.
    void BindUI();

    // --- The windows ---
    // Finds the list window "UID_PCFREEMARKET_LIST_VIEW" and the own-shop window "UID_PCFREEMARKET_VIEW" among the
    // game's layouts and gives the own shop's slots their empty-slot image; false when either window is missing
    // (the market then works without windows).
    bool BindWindows();
    UIForm* GetListWindow() const { return m_pkListWindow; }
    UIForm* GetMyShopWindow() const { return m_pkMyShopWindow; }
    // The own-shop window from a hot key away from the NPC: refused in the port war ("FAILURE" / "GW_IMPOSSIBLE"),
    // nothing while it is open at an NPC; else hidden when shown, or shown without its buttons (the own shop
    // asked for, with zeros for the NPC, when it has not arrived yet).
    void ToggleMyShop();
    // The name typed in the own-shop window's name box and the text of the list window's search box ("" without).
    std::string GetTypedName() const;
    std::string GetSearchText() const;
    // Search by the search box's text; open the own shop under the name box's name.
    void SearchTyped();
    bool OpenTypedShop();
    // The selected shop's goods as icons ("UID_FREEMARKET_SEELLIST_TYPE1_VIEW") or as rows ("..._TYPE2_VIEW").
    void ShowIconView();
    void ShowListView();
    bool IsIconViewShown() const { return m_bIconView; }
    // Forgets the list's stamp, so that the next list request asks for every shop (the items' options changed).
    void ForgetList() { m_uiStamp = 0; }
    // The own shop's capacity in slots, 0 before the server sent the own shop.
    std::int32_t GetMyShopCapacity() const;
    void Update(float fFrameTime);
    void OpenMarketList();
    void CloseMarketList();
    bool IsMarketListShown() const { return m_iWindowMode == WINDOW_LIST; }
    bool IsMyShopShown() const { return m_bMyShopShown; }
    std::int32_t GetWindowMode() const { return m_iWindowMode; }
    // A page of the list (reply 5): shops of (u32 length, record) from the payload; stamp -1 asks for the next page.
    void OnListPage(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount, const char* pcShops,
                    std::uint32_t uiSize);
    // The stamp tests of replies 42, 52 and 61 pass when the stamp is above the stored one, which it then becomes.
    std::uint32_t GetStamp() const { return m_uiStamp; }
    void SetStamp(std::uint32_t uiStamp) { m_uiStamp = uiStamp; }
    bool AcceptStamp(std::uint32_t uiStamp);
    // A new or changed shop (reply 42), after the stamp test.
    void OnShopAdded(std::uint32_t uiStamp, const char* pcRecord, std::uint32_t uiSize);
    void OnShopClosed(std::uint32_t uiShopID);
    void OnBuyResult(std::uint32_t uiShopID, std::uint16_t usSerial, std::uint16_t usAmount);
    void OnSellerRenamed(std::uint32_t uiShopID, const std::string& kName);

    void RebuildShopRows();
    const std::vector<ShopRow>& GetShopRows() const { return m_kRows; }
    std::size_t GetShopCount() const { return m_kShops.size(); }
    const CAppMarketShopInfo* GetShop(std::size_t stIndex) const;
    const CAppMarketShopInfo* FindShop(std::uint32_t uiShopID) const;
    // Search: rows of the open shops whose name holds the text (case-sensitive); an empty text changes nothing.
    void Search(const std::string& kText);
    void ShowAll();
    bool IsSearchOn() const { return m_bSearch; }

    void SelectShop(std::int32_t iRow);
    std::uint32_t GetSelectedShop() const { return m_uiSelectedShop; }
    const std::vector<ItemRow>& GetItemRows() const { return m_kItemRows; }
    // The item and bag slot to buy into; a bag slot 0xFFFF or occupied takes the first free one.
    bool SelectShopItem(std::int32_t iRow, std::uint16_t usBagSlot);
    std::uint16_t GetTargetBagSlot() const { return m_usTargetBagSlot; }
    // The row of the selected shop's goods chosen to buy (-1: none).
    std::int32_t GetSelectedItemRow() const { return m_iSelectedItemRow; }
    bool BuySelectedItem(std::uint16_t usAmount);

    // --- The own shop ---
    void OpenMyShop();
    void CloseMyShop(bool bAtNPC);
    // The own shop from reply 1: selling seconds, capacity, named flag, the map code and shop record.
    void OnMyShopInfo(std::uint32_t uiSeconds, std::int32_t iCapacity, bool bNamed, const char* pcRecord,
                      std::uint32_t uiSize);
    void OnSellingTime(std::uint32_t uiSeconds);
    void SelectItemToAdd(CAppItemBase* pkItem, std::uint16_t usAmount);
    // The amount of the item waiting for its price (0: none).
    std::uint16_t GetAmountToAdd() const { return m_pkItemToAdd ? m_usAmountToAdd : 0; }
    bool AddItemToMyShop(CAppItemBase& kItem, std::uint32_t uiPrice);
    // The item added (reply 11 from the item kind on).
    void OnItemAdded(const char* pcRecord, std::uint32_t uiSize);
    bool TakeBackSlot(std::uint32_t uiSlot, std::uint16_t usBagSlot);
    bool TakeBackItem(const CAppItemBase& kItem, std::uint16_t usBagSlot);
    void OnItemTakenBack(std::uint16_t usSerial);
    // Opens the own shop under the name typed (blank: the default name built from the player's name).
    bool OpenShopRequest(const std::string& kTyped);
    void OnShopOpened(std::uint16_t usIndex, std::uint32_t uiShopID);
    bool CloseShopRequest();
    void OnMyShopClosed(std::uint8_t ucReason);
    void OnItemSold(std::uint16_t usSerial, std::uint16_t usAmount, const std::string& kBuyer);
    void OnCapacity(std::int32_t iCapacity);

    std::int32_t GetMyShopState() const { return m_iMyState; }
    const CAppMyMarketShopInfo* GetMyShop() const { return m_pkMyShop; }
    bool IsSellButtonEnabled() const { return m_bSellEnabled; }
    bool IsStopButtonEnabled() const { return m_bStopEnabled; }
    bool IsNameEditable() const { return m_bNameEditable; }
    // The per-frame text of the selling time left ("" between whole minutes under a minute).
    const std::string& GetLeftTimeText() const { return m_kLeftTimeText; }

private:
    std::vector<CAppMarketShopInfo*>::iterator FindEntry(std::uint32_t uiShopID);
    void MergeShop(CAppMarketShopInfo* pkShop);
    void MarkShopClosed(std::uint32_t uiShopID);
    void FillSelectedShop();
    void RefreshMyShopView();
    void DropSelection();
    bool TargetNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) const;
    std::string Text(const char* pcKey, const std::vector<std::string>& kArgs = {}) const;
    void Show(const char* pcKey, const std::vector<std::string>& kArgs = {}) const;
    void SetInventoryService(std::int32_t iService, bool bOn) const;
    void TickSellingTime(float fFrameTime);
    // The windows' parts and data items: the shop rows, the selected shop's details and goods, the own shop.
    void PublishRows();
    void PublishSelectedShop();
    void PublishMyShop(bool bIconsOnly);
    void PublishLeftTime(const std::string& kText);
    void ShowWindows();
    void MakeDataItems();
    void RemoveDataItems();

    std::vector<std::int32_t> m_kSellPrices;
    std::vector<std::int32_t> m_kShopPrices;

    std::uint32_t m_uiStamp = 0;
    std::int32_t m_iMyState = STATE_NO_TIME;
    std::int32_t m_iWindowMode = WINDOW_NONE;
    bool m_bSearch = false;
    std::string m_kSearchText;
    std::int32_t m_iSelectedItemRow = -1;
    std::uint16_t m_usTargetBagSlot = NO_SLOT;
    CAppItemBase* m_pkItemToAdd = nullptr;
    std::uint16_t m_usAmountToAdd = 0;
    std::vector<CAppMarketShopInfo*> m_kShops;
    std::vector<std::size_t> m_kSearchResults;
    CAppMyMarketShopInfo* m_pkMyShop = nullptr;
    std::int32_t m_iSelectedRow = -1;
    std::uint32_t m_uiBuyPrice = 0;
    float m_fSellingTime = 0.0f;
    float m_fSellingUsed = 0.0f;
    std::uint32_t m_uiSelectedShop = NO_SHOP;
    bool m_bInfoLoaded = false;
    float m_fRefreshTimer = 0.0f;
    std::int32_t m_iScroll = 0;
    bool m_bTogglePending = false;
    bool m_bMyShopShown = false;
    std::uint32_t m_uiHighestIndex = 0;
    bool m_bSellEnabled = false;
    bool m_bStopEnabled = false;
    bool m_bNameEditable = false;
    std::string m_kLeftTimeText;
    std::vector<ShopRow> m_kRows;
    std::vector<ItemRow> m_kItemRows;

    UIForm* m_pkListWindow = nullptr;
    UIForm* m_pkMyShopWindow = nullptr;
    bool m_bMyShopButtons = true;
    bool m_bIconView = true;
    // The shop name last put into the name box: a refresh leaves what the player typed since.
    std::string m_kShownName;
    CAppStringData* m_pkShopName = nullptr;
    CAppStringData* m_pkSellerName = nullptr;
    CAppIconListData* m_pkShopIcons = nullptr;
    CAppIconListData* m_pkMyIcons = nullptr;
    CAppStringData* m_pkLeftTime = nullptr;
    CAppStringData* m_pkAreaName = nullptr;
    CAppUIntData* m_pkRowCount = nullptr;
    CAppStructListData* m_pkRowList = nullptr;
    CAppStructListData* m_pkGoodsList = nullptr;

    static inline CAppFreeMarketServices* ms_pkServices = nullptr;
};
