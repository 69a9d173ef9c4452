// CAppNPCShopSystem: the NPC shop singleton behind the shop window, the shopping basket and the trade-goods price
// board: the merchant's store (sections as a two-level tree, the chosen section's items in 128 cells), buying and
// selling through the basket (CAppShopBasket) with the territory tax, the window state (0 buying, 1 selling, 2
// price board, 3 price board area view, 4 closed), the mode (0 ordinary, 1 trade goods), the trade-goods factors
// the server sent for each area (0-19) and goods group (0-49), the price board's level and rows, and the wait for
// the prices (CAppCommerceWaitTimer).
//
// Created on first use; main thread only. Reaches the client through CAppShopServices (not owned; without it
// nothing is sent or shown); fills the shop and basket windows' data items and shows the windows it bound. Indexes
// outside the tables are refused (false), never stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppCommerceAreaPrices.h"
#include "CAppShopBasket.h"

class CAppIconData;
class CAppIconListData;
class CAppItemBase;
class CAppShopServices;
class CAppStringData;
class CStoreRecord;
class CAppTreeData;
class UIForm;
class UITreeControl;

class CAppNPCShopSystem : public AppSingletonBase<CAppNPCShopSystem>
{
public:
    static constexpr std::int32_t AREA_CNT = 20;
    static constexpr std::int32_t GOODS_GROUP_CNT = CAppCommerceAreaPrices::GOODS_GROUP_CNT;
    static constexpr std::int32_t STATE_BUY = 0, STATE_SELL = 1, STATE_PRICE_BOARD = 2, STATE_PRICE_AREA = 3,
                                  STATE_CLOSED = 4;
    static constexpr std::int32_t MODE_ORDINARY = 0, MODE_TRADE_GOODS = 1;
    static constexpr std::uint32_t SHOP_CELL_CNT = 128;
    static constexpr std::uint32_t BOARD_GOODS_CNT = 32;

    using GoodsPrice = CAppCommerceGoodsPrice;

    // A top node of the section tree (one per section name key) with the sections under it.
    struct TreeNode
    {
        std::string m_kNameKey;
        std::vector<std::int32_t> m_kSections;
    };
    // A row of the price board's goods list and of its area info list.
    struct BoardRow
    {
        std::string m_kCode;
        std::string m_kPriceText;
        std::string m_kStateText;
    };

    static CAppNPCShopSystem* GetInstance();

    CAppNPCShopSystem();
    ~CAppNPCShopSystem() override;

    // The client's services, kept for the whole run apart from the singleton (not owned; null removes them).
    static void SetServices(CAppShopServices* pkServices) { ms_pkServices = pkServices; }
    static CAppShopServices* GetServices() { return ms_pkServices; }

    std::int32_t GetWindowState() const { return m_iWindowState; }
    void SetWindowState(std::int32_t iState) { m_iWindowState = iState; }
    std::int32_t GetMode() const { return m_iMode; }
    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    // Shows the shop window and opens the basket for buying; CloseBuyWindow closes both.
    void OpenBuyWindow();
    void CloseBuyWindow();
    // The shop window is shown while buying: tooltips show buy prices.
    bool IsBuyWindowOpen() const { return m_bShopShown && m_iWindowState == STATE_BUY; }
    bool IsWindowOpen() const { return m_iWindowState != STATE_CLOSED; }
    // The inventory's shop-sale service is on while selling: tooltips show sell prices.
    bool IsSellMode() const;
    // The territory tax (0.05 for 5 %); a value outside 0..1 or not a number counts as no tax.
    void SetTaxFraction(float fFraction);
    float GetTaxFraction() const { return m_fTaxFraction; }

    // --- The store and buying ---
    // The merchant served: its ids are sent with every request; the window state becomes 0.
    void SetNpc(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usStoreIndex);
    std::uint32_t GetNpcSecondID() const { return m_uiNpcSecondID; }
    std::uint32_t GetNpcObjectID() const { return m_uiNpcObjectID; }
    // Takes the store of the index, builds the section tree, shows the first section and opens the window; false
    // (nothing opens) without such a store.
    bool OpenStore(std::uint16_t usStoreIndex);
    const CStoreRecord* GetStore() const { return m_pkStore; }
    const std::vector<TreeNode>& GetSectionTree() const { return m_kTree; }
    // Shows a section's items (at most 128 cells); false for a section the store lacks.
    bool SelectSection(std::int32_t iSection);
    // A click on a row of the section tree ("DID_NPCSTOREBUYLIST_TREELIST", one top node per section name with
    // its sections under it): the row plus the tree control's scroll offset is a line of the tree as shown; a
    // section's line selects the row and shows that section, a top node's line chooses nothing. False when no
    // section was chosen.
    bool SelectTreeRow(std::int32_t iRow);
    // The section shown on a line of the tree as the tree item expands it (every node expanded without the
    // item); TOP_NODE_LINE for a top node's line, -1 past the lines.
    std::int32_t SectionOfTreeLine(std::int32_t iLine) const;
    static constexpr std::int32_t TOP_NODE_LINE = -2;
    std::int32_t GetCurrentSection() const { return m_iCurrentSection; }
    const std::vector<std::string>& GetShopCells() const { return m_kCells; }
    // A click on (or a drop of) a shop cell: single items go to the basket, ammunition and bait as a bundle,
    // anything else asks for an amount first (the cell waits as the pending slot).
    void ClickShopItem(std::int32_t iSlot);
    std::int32_t GetPendingSlot() const { return m_iPendingSlot; }
    // The stack limit of the item waiting for an amount (0 without one): the amount dialog's "all".
    std::uint16_t GetPendingStackLimit() const;
    bool IsAmountDialogOpen() const { return m_bAmountDialogOpen; }
    // The amount dialog's OK: 0 is refused, in state 0 the pending cell's amount goes to the basket, in state 1
    // the item waiting for an amount goes to the sell list.
    void OnAmountEntered(std::uint32_t uiAmount);
    // An amount of a cell: above the item's stack limit "OVERMAX_BUYCONSUMEITEM", else the basket's add.
    bool AddShopItemAmount(std::int32_t iSlot, std::uint32_t uiAmount);

    // --- Selling ---
    void StartSale(std::uint32_t uiSecondID, std::uint32_t uiObjectID);
    // Sets the inventory's shop-sale service and opens the basket for selling.
    void OpenSellBasket();
    void EndSale();
    // A held item offered for sale (a bag click while the sale runs); nothing outside state 1.
    bool AddSellItem(const CAppItemBase* pkItem, std::uint16_t usAmount);
    // A bag click while the sale runs: not sellable "TRADEITEM_FAILURE_MSG1"; with bAskAmount (Shift) a stack
    // waits for the amount dialog; else the whole stack.
    void ClickBagItemForSale(const CAppItemBase* pkItem, bool bAskAmount);

    // --- Requests and answers ---
    // Sends the basket: the purchase in state 0, the sale in state 1.
    bool ProcessTrade();
    bool SendBuyRequest();
    bool SendSellRequest();
    void OnBuySucceeded();
    void OnSellSucceeded();
    // The window of the state closes; the state becomes 4.
    void CloseStore();

    CAppShopBasket& GetBasket() { return m_kBasket; }
    const CAppShopBasket& GetBasket() const { return m_kBasket; }

    // --- Trade goods and the price board ---
    bool SetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, const GoodsPrice& kPrice);
    bool GetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, GoodsPrice& kOut) const;
    // One area's prices from the server (10/72); false (dropped) for an area of 20 or more or above 50 records.
    bool SetAreaPrices(std::uint16_t usAreaID, std::uint16_t usArea, const std::vector<GoodsPrice>& kPrices);
    bool CopyAreaPrices(CAppCommerceAreaPrices& kOut, std::int32_t iArea) const;
    // The price level (10/71): a level of 0 or more is kept; result 33 marks the prices as received.
    void SetPriceLevel(std::int32_t iResult, std::int32_t iLevel);
    std::int32_t GetPriceLevel() const { return m_iPriceLevel; }
    // Prices arrived since the last request was sent.
    bool HasPriceInfo() const { return m_bPriceInfo; }
    // Asks for the current port's prices behind the wait box ("COMMERCE_NO_INFO" when the map is in no area).
    bool RequestCommerceInfo(std::int32_t iAreaByte);
    // The window the state names, once the prices are there (the wait timer calls it).
    void OpenPendingCommerceWindow();
    // The price of a trade good (item kind 41) at a map: its base price times the buy and sell factors of the
    // map's area for the good's group. False (prices 0) when the map is in no area, the code names no trade good
    // or its group is unknown.
    bool GetTradeGoodPrices(const char* pcMapCode, const char* pcItemCode, float& fBuy, float& fSell) const;
    // The trade-goods rows of a section: the entries with a price at the current port, with their buy prices.
    void FillTradeGoodsList(std::int32_t iSection);
    // The shop window's cells in the ordinary mode, its trade-goods list ("UID_COMMERCE_LISTCTRL") in the
    // trade-goods mode, which shows the rows (shown, name, trunc(price + 0.5), icon).
    void RefreshTradeGoodsView() const;
    const std::vector<CAppBasketBuyLine>& GetTradeGoodsRows() const { return m_kGoodsRows; }
    // A click on a trade-goods row.
    void ClickTradeGoodsRow(std::int32_t iRow);

    // The board's form ("UID_COMMERCEPRICE_FORM", the layout "Commerce_price.xml"): shown while the board is, with
    // the goods of the merchant's "GOODS" section (name, buy price and icon), the selected area's sell prices and
    // states as the paid level allows, and the current map's name.
    void OpenPriceBoard();
    // The board's goods rows of the targeted merchant's goods section; false when there is none.
    bool FillBoardGoods();
    // The selected area's price rows, then the view rebuilt; false (nothing done) without a known area.
    bool FillAreaInfoList();
    // The area combo's rows: each island group's first map by name.
    void FillAreaList() const;
    void RefreshBoardView();
    UIForm* GetPriceBoardForm() const { return m_pkBoardForm; }
    void SelectPriceArea(std::int32_t iArea);
    void AskPricePayment(std::int32_t iLevel);
    void PayPriceInfo(std::int32_t iLevel);
    void ClosePriceBoard();
    bool IsPriceBoardShown() const { return m_bBoardShown; }
    std::int32_t GetSelectedArea() const { return m_iSelectedArea; }
    const std::vector<BoardRow>& GetBoardRows() const { return m_kBoardRows; }
    const std::vector<BoardRow>& GetAreaInfoRows() const { return m_kAreaInfoRows; }

    // Log-out: closed, ordinary mode, no tax, every area id forgotten, no price level, the basket empty, the
    // windows forgotten.
    void Reset();

    // --- The windows ---
    // Finds the shop form "UID_NPCBASICSHOP_0TYPE_VIEW" and the basket form "UID_SHOPPINGBASKET_VIEW" among the
    // game's layouts (both shown only while open) and refreshes them, and the price board's form (hidden) with the
    // area names; false while the shop or the basket is missing.
    bool BindUI();
    UIForm* GetShopForm() const { return m_pkShopForm; }
    UIForm* GetBasketForm() const { return m_pkBasketForm; }
    // The shown section's icons (128 cells), the basket's line icons (35 cells) and the basket's total and
    // remainder texts, as the windows' data items hold them.
    void RefreshView();
    // The basket's part alone (its line icons, the two texts and the bag slots after the trade, red when the
    // opened slots are fewer): the basket calls it whenever its lines or totals change, which leaves the shown
    // section's icons as they are. Icons of items the character may not use are tinted (1, 0.5, 0.5).
    void RefreshBasketView();
    CAppIconListData* GetShopIconList() const { return m_pkShopIcons; }
    CAppIconListData* GetBasketIconList() const { return m_pkBasketIcons; }

private:
    const CStoreRecord* FindStore(std::uint16_t usStoreIndex) const;
    bool MakeBuyItem(std::int32_t iSection, std::int32_t iSlot, CAppBasketBuyLine& kOut) const;
    std::int32_t CurrentArea() const;
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs = {}) const;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs = {}) const;
    void ShowWaitBox();
    void ShowForms() const;
    void FillSectionTree();
    // The basket form at (W / 2, H - h - 230) of the screen (W, H) for its height h, beside the shop or the
    // inventory.
    void PlaceBasket();
    UITreeControl* FindSectionTreeControl() const;
    static void TintForUse(CAppIconData& kIcon, const char* pcCode);

    static inline CAppShopServices* ms_pkServices = nullptr;
    const CStoreRecord* m_pkStore = nullptr;
    std::vector<TreeNode> m_kTree;
    std::int32_t m_iCurrentSection = -1;
    std::vector<std::string> m_kCells;
    CAppShopBasket m_kBasket;
    std::uint32_t m_uiNpcSecondID = 0;
    std::uint32_t m_uiNpcObjectID = 0;
    std::uint16_t m_usStoreIndex = 0;
    std::int32_t m_iWindowState = STATE_CLOSED;
    std::int32_t m_iPendingSlot = -1;
    std::uint16_t m_usPendingSellSerial = 0;
    bool m_bAmountDialogOpen = false;

    bool m_bPriceInfo = false;
    CAppCommerceAreaPrices m_akAreas[AREA_CNT];
    std::vector<CAppBasketBuyLine> m_kGoodsRows;
    std::int32_t m_iGoodsSection = -1;
    std::vector<BoardRow> m_kBoardRows;
    std::vector<BoardRow> m_kAreaInfoRows;
    std::vector<std::pair<float, std::int32_t>> m_kBoardGoods;
    std::int32_t m_iSelectedArea = -1;
    std::int32_t m_iPriceLevel = -1;
    bool m_bBoardShown = false;

    std::int32_t m_iMode = MODE_ORDINARY;
    float m_fTaxFraction = 0.0f;
    bool m_bShopShown = false;

    CAppIconListData* m_pkShopIcons = nullptr;
    CAppIconListData* m_pkBasketIcons = nullptr;
    CAppStringData* m_pkTotalText = nullptr;
    CAppStringData* m_pkRemainderText = nullptr;
    CAppStringData* m_pkSlotsAfterText = nullptr;
    CAppTreeData* m_pkTreeData = nullptr;
    UIForm* m_pkShopForm = nullptr;
    UIForm* m_pkBasketForm = nullptr;
    UIForm* m_pkBoardForm = nullptr;
};
