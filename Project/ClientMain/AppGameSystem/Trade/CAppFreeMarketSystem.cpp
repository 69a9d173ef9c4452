/*
 * Keeps the client's copy of the personal shops at a market NPC and turns it into the rows, goods
 * and prices the windows show. OpenMarketList clears the old state and asks for the list,
 * OnListPage collects the pages, and later notices add, close, rename or reduce single shops.
 * Those changes go through MergeShop or FindEntry, and RebuildShopRows and FillSelectedShop then
 * derive the visible rows again. A purchase runs SelectShop, SelectShopItem, BuySelectedItem in
 * that order, and OnBuyResult applies the answer. Shops are referred to by position in m_kShops,
 * so entries are replaced or marked closed, not erased, until Reset.
 */
#include "CAppFreeMarketSystem.h"

#include <algorithm>
#include <cstddef>

#include "CAppFreeMarketServices.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppMarketShopInfo.h"
#include "CAppMyMarketShopInfo.h"
#include "UIMessageBoxManager.h"

CAppFreeMarketSystem* CAppFreeMarketSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFreeMarketSystem;
    return ms_pkInstance;
}

CAppFreeMarketSystem::CAppFreeMarketSystem()
{
    // The windows' data items exist before the layouts link them.
    MakeDataItems();
}

CAppFreeMarketSystem::~CAppFreeMarketSystem()
{
    // The listed shops and the player's own shop are owned here through raw pointers.
    for (CAppMarketShopInfo* pkShop : m_kShops)
        delete pkShop;
    delete m_pkMyShop;
    RemoveDataItems();
}

// Locations 18 and 19 read the player's own selling prices, any other location the selected
// shop's. The result is -1 for an entry outside the list, and FillSelectedShop also stores -1 for
// a slot without goods.
std::int32_t CAppFreeMarketSystem::GetEntryPrice(std::int32_t iLocation, std::int32_t iEntry) const
{
    const std::vector<std::int32_t>& kList = iLocation == 18 || iLocation == 19 ? m_kSellPrices : m_kShopPrices;
    if (iEntry < 0 || static_cast<std::size_t>(iEntry) >= kList.size())
        return -1;
    return kList[static_cast<std::size_t>(iEntry)];
}

// False without services too, which is why callers use ms_pkServices unchecked once this has
// succeeded.
bool CAppFreeMarketSystem::TargetNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) const
{
    return ms_pkServices && ms_pkServices->GetTargetNPC(uiSecondID, uiObjectID);
}

// Without services the key itself serves as the text.
std::string CAppFreeMarketSystem::Text(const char* pcKey, const std::vector<std::string>& kArgs) const
{
    return ms_pkServices ? ms_pkServices->GetText(pcKey, kArgs) : std::string(pcKey);
}

void CAppFreeMarketSystem::Show(const char* pcKey, const std::vector<std::string>& kArgs) const
{
    if (ms_pkServices)
        ms_pkServices->ShowMessage(pcKey, kArgs);
}

void CAppFreeMarketSystem::SetInventoryService(std::int32_t iService, bool bOn) const
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->SetServiceFlag(iService, bOn ? 1 : 0);
}

// Forgets the listed shops, the search and all selections, but leaves the player's own shop and
// its selling prices alone; BindUI drops those. With the stamp back at 0, AcceptStamp takes any
// stamp from 1 up. The lists are emptied before publishing so the windows do not show rows of
// deleted shops.
void CAppFreeMarketSystem::Reset()
{
    m_uiStamp = 0;
    m_pkItemToAdd = nullptr;
    m_usAmountToAdd = 0;
    m_iSelectedItemRow = -1;
    m_usTargetBagSlot = NO_SLOT;
    m_iSelectedRow = -1;
    m_uiSelectedShop = NO_SHOP;
    m_iWindowMode = WINDOW_NONE;
    m_bSearch = false;
    m_kSearchText.clear();
    for (CAppMarketShopInfo* pkShop : m_kShops)
        delete pkShop;
    m_kShops.clear();
    m_kSearchResults.clear();
    m_kRows.clear();
    m_kItemRows.clear();
    m_kShopPrices.clear();
    m_iScroll = 0;
    PublishRows();
    PublishSelectedShop();
    ShowWindows();
}

void CAppFreeMarketSystem::BindUI()
{
    delete m_pkMyShop;
    m_pkMyShop = nullptr;
    m_kSellPrices.clear();
    m_iMyState = STATE_NO_TIME;
    m_bInfoLoaded = false;
    BindWindows();
}

void CAppFreeMarketSystem::Update(float fFrameTime)
{
    TickSellingTime(fFrameTime);
    if (m_iWindowMode == WINDOW_LIST)
    {
        // While the list is shown, the selected shop's goods are filled again from the local copy
        // after more than 10 s; nothing is asked of the server.
        m_fRefreshTimer += fFrameTime;
        if (m_fRefreshTimer > 10.0f)
        {
            m_fRefreshTimer = 0.0f;
            FillSelectedShop();
        }
    }
}

void CAppFreeMarketSystem::OpenMarketList()
{
    // Has to come first: it sets the window mode to none and the stamp to 0, and the request below
    // sends that stamp.
    Reset();
    m_iWindowMode = WINDOW_LIST;
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->OpenWithMarketList();
    SetInventoryService(LIST_SERVICE, true);
    ShowWindows();
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (TargetNPC(uiSecondID, uiObjectID))
        ms_pkServices->SendListRequest(uiSecondID, uiObjectID, 0, 0, static_cast<std::int32_t>(m_uiStamp));
    ShowAll();
}

// The shops stay in memory after closing; the next Reset deletes them.
void CAppFreeMarketSystem::CloseMarketList()
{
    m_iWindowMode = WINDOW_NONE;
    ShowWindows();
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->SaveOrRestoreWindow(true);
    SetInventoryService(LIST_SERVICE, false);
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (TargetNPC(uiSecondID, uiObjectID))
        ms_pkServices->SendLeave(uiSecondID, uiObjectID);
}

// Stamps must rise strictly. With 7 stored, 6 and a repeated 7 are refused, while 8 is accepted
// and becomes the new mark.
bool CAppFreeMarketSystem::AcceptStamp(std::uint32_t uiStamp)
{
    if (uiStamp <= m_uiStamp)
        return false;
    m_uiStamp = uiStamp;
    return true;
}

// Closed entries are skipped, so a shop id that was marked closed counts as unknown from then on.
std::vector<CAppMarketShopInfo*>::iterator CAppFreeMarketSystem::FindEntry(std::uint32_t uiShopID)
{
    return std::find_if(m_kShops.begin(), m_kShops.end(),
                        [uiShopID](const CAppMarketShopInfo* pkShop)
                        { return !pkShop->IsClosed() && pkShop->GetShopID() == uiShopID; });
}

const CAppMarketShopInfo* CAppFreeMarketSystem::GetShop(std::size_t stIndex) const
{
    return stIndex < m_kShops.size() ? m_kShops[stIndex] : nullptr;
}

const CAppMarketShopInfo* CAppFreeMarketSystem::FindShop(std::uint32_t uiShopID) const
{
    // NO_SHOP stands for no selection and must not match an entry.
    if (uiShopID == NO_SHOP)
        return nullptr;
    for (const CAppMarketShopInfo* pkShop : m_kShops)
        if (!pkShop->IsClosed() && pkShop->GetShopID() == uiShopID)
            return pkShop;
    return nullptr;
}

void CAppFreeMarketSystem::DropSelection()
{
    m_uiSelectedShop = NO_SHOP;
    m_iSelectedRow = -1;
}

// Takes ownership of pkShop. A known shop is replaced in place, an unknown one takes the first
// closed entry or goes to the end. Reusing places keeps the other positions valid for m_kRows and
// m_kSearchResults.
void CAppFreeMarketSystem::MergeShop(CAppMarketShopInfo* pkShop)
{
    const auto SetRow = [this](std::size_t stRow, const std::string& kText, bool bGrey)
    {
        // Row and shop positions agree only in the full list; in a search, row 0 may be shop 5, so
        // the row is left for RebuildShopRows.
        if (!m_bSearch && stRow < m_kRows.size())
        {
            m_kRows[stRow] = ShopRow{kText, bGrey};
            PublishRows();
        }
    };
    auto itFound = FindEntry(pkShop->GetShopID());
    if (itFound == m_kShops.end())
    {
        auto itClosed = std::find_if(m_kShops.begin(), m_kShops.end(),
                                     [](const CAppMarketShopInfo* pkEntry) { return pkEntry->IsClosed(); });
        if (itClosed == m_kShops.end())
        {
            // No row is added here. OnShopAdded and the last page of OnListPage rebuild the rows
            // after merging.
            m_kShops.push_back(pkShop);
            return;
        }
        delete *itClosed;
        *itClosed = pkShop;
        SetRow(static_cast<std::size_t>(itClosed - m_kShops.begin()), pkShop->GetName(), false);
        return;
    }
    const std::size_t stRow = static_cast<std::size_t>(itFound - m_kShops.begin());
    if ((*itFound)->GetShopID() != m_uiSelectedShop)
    {
        delete *itFound;
        *itFound = pkShop;
        SetRow(stRow, pkShop->GetName(), false);
        return;
    }
    // The selected shop changed under the player: its old row stays as a closed one and the new shop goes last.
    DropSelection();
    const std::string kClosed = Text("USERSELLINGSHOP_CLOSED");
    (*itFound)->MarkClosed(kClosed);
    SetRow(stRow, kClosed, true);
    m_kShops.push_back(pkShop);
}

// The entry keeps its place and its row turns grey, so the rows below do not shift. An unknown or
// already closed id changes nothing.
void CAppFreeMarketSystem::MarkShopClosed(std::uint32_t uiShopID)
{
    auto itFound = FindEntry(uiShopID);
    if (itFound == m_kShops.end())
        return;
    const std::string kClosed = Text("USERSELLINGSHOP_CLOSED");
    (*itFound)->MarkClosed(kClosed);
    const std::size_t stRow = static_cast<std::size_t>(itFound - m_kShops.begin());
    if (!m_bSearch && stRow < m_kRows.size())
    {
        m_kRows[stRow] = ShopRow{kClosed, true};
        PublishRows();
    }
}

// Each record is a 4-byte length, lowest byte first, followed by that many bytes. A stamp of -1
// means more pages follow; any other value ends the list and becomes the current stamp.
void CAppFreeMarketSystem::OnListPage(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount,
                                      const char* pcShops, std::uint32_t uiSize)
{
    std::uint32_t uiOffset = 0;
    std::uint32_t uiHighest = 0;
    for (std::uint16_t i = 0; i < usCount && pcShops; ++i)
    {
        // uiOffset never passes uiSize, so this subtraction cannot wrap.
        if (uiSize - uiOffset < 4)
            break;
        const unsigned char* puc = reinterpret_cast<const unsigned char*>(pcShops + uiOffset);
        // Bytes 10 01 00 00 in hex give 0x10 + 0x100 = 272.
        const std::uint32_t uiLength = static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
                                       (static_cast<std::uint32_t>(puc[2]) << 16) |
                                       (static_cast<std::uint32_t>(puc[3]) << 24);
        uiOffset += 4;
        // Comparing with the bytes left, instead of adding the length to the offset, avoids
        // overflow on a huge length. A record cut short ends the page, but the shops read before
        // it are kept.
        if (uiLength > uiSize - uiOffset)
            break;
        CAppMarketShopInfo* pkShop = new CAppMarketShopInfo;
        if (pkShop->Read(pcShops + uiOffset, uiLength))
        {
            uiHighest = std::max(uiHighest, pkShop->GetIndex());
            MergeShop(pkShop);
        }
        else
            delete pkShop;
        uiOffset += uiLength;
    }
    if (iStamp == -1)
    {
        // The next page is asked from one past the highest index read: after 41 the request names
        // 42. The rows are not rebuilt until the last page.
        std::uint32_t uiSecondID = 0, uiObjectID = 0;
        if (TargetNPC(uiSecondID, uiObjectID))
            ms_pkServices->SendListRequest(uiSecondID, uiObjectID, uiContinuation,
                                           static_cast<std::uint16_t>(uiHighest + 1), -1);
        return;
    }
    m_uiStamp = static_cast<std::uint32_t>(iStamp);
    m_kItemRows.clear();
    RebuildShopRows();
}

void CAppFreeMarketSystem::OnShopAdded(std::uint32_t uiStamp, const char* pcRecord, std::uint32_t uiSize)
{
    if (!AcceptStamp(uiStamp))
        return;
    CAppMarketShopInfo* pkShop = new CAppMarketShopInfo;
    if (!pkShop->Read(pcRecord, uiSize))
    {
        delete pkShop;
        return;
    }
    MergeShop(pkShop);
    // MergeShop stores the pointer itself, so pkShop is still valid here. Its position has to be
    // looked up, because it may have landed in a reused place instead of at the end.
    if (m_bSearch && !m_kSearchText.empty() && pkShop->GetName().find(m_kSearchText) != std::string::npos)
    {
        const auto it = std::find(m_kShops.begin(), m_kShops.end(), pkShop);
        const std::size_t stIndex = static_cast<std::size_t>(it - m_kShops.begin());
        // A reused place can already be among the results, and adding it again would show the shop
        // twice.
        if (std::find(m_kSearchResults.begin(), m_kSearchResults.end(), stIndex) == m_kSearchResults.end())
            m_kSearchResults.push_back(stIndex);
    }
    RebuildShopRows();
}

void CAppFreeMarketSystem::OnShopClosed(std::uint32_t uiShopID)
{
    MarkShopClosed(uiShopID);
    // FindShop no longer finds a closed shop, so if it was the selected one its goods vanish from
    // the window. The selection id remains, and BuySelectedItem answers it with a message.
    FillSelectedShop();
}

void CAppFreeMarketSystem::OnBuyResult(std::uint32_t uiShopID, std::uint16_t usSerial, std::uint16_t usAmount)
{
    // The player's own shop is left alone here; only a listed copy of another seller's shop is
    // reduced.
    const bool bOwn = m_pkMyShop && m_pkMyShop->GetShopID() == uiShopID;
    if (!bOwn)
    {
        auto itFound = FindEntry(uiShopID);
        if (itFound != m_kShops.end())
            (*itFound)->ReduceItem(usSerial, usAmount);
    }
    if (m_iWindowMode == WINDOW_LIST)
        RebuildShopRows();
    // The chosen item and bag slot are used up, so the next purchase has to pass through
    // SelectShopItem again.
    m_iSelectedItemRow = -1;
    m_usTargetBagSlot = NO_SLOT;
}

void CAppFreeMarketSystem::OnSellerRenamed(std::uint32_t uiShopID, const std::string& kName)
{
    auto itFound = FindEntry(uiShopID);
    if (itFound == m_kShops.end())
        return;
    (*itFound)->SetSeller(kName);
    if (uiShopID == m_uiSelectedShop)
        FillSelectedShop();
}

// Derives the rows from the full list or the search results. If the selected shop is still among
// them it is selected again, which also refills its goods; otherwise the goods are cleared.
void CAppFreeMarketSystem::RebuildShopRows()
{
    m_kRows.clear();
    const std::int32_t iRows = static_cast<std::int32_t>(m_bSearch ? m_kSearchResults.size() : m_kShops.size());
    if (iRows - VISIBLE_ROWS > 0 && iRows - VISIBLE_ROWS < m_iScroll)
        m_iScroll = iRows - VISIBLE_ROWS - 1;
    std::int32_t iSelectedRow = -1;
    for (std::int32_t i = 0; i < iRows; ++i)
    {
        const std::size_t stIndex =
            m_bSearch ? m_kSearchResults[static_cast<std::size_t>(i)] : static_cast<std::size_t>(i);
        if (stIndex >= m_kShops.size())
            continue;
        const CAppMarketShopInfo* pkShop = m_kShops[stIndex];
        m_kRows.push_back(ShopRow{pkShop->GetName(), pkShop->IsClosed()});
        if (!pkShop->IsClosed() && pkShop->GetShopID() == m_uiSelectedShop)
            iSelectedRow = static_cast<std::int32_t>(m_kRows.size()) - 1;
    }
    PublishRows();
    if (iSelectedRow >= 0)
        SelectShop(iSelectedRow);
    else
    {
        m_kItemRows.clear();
        PublishSelectedShop();
    }
}

// Results are positions in m_kShops, matched by a case-sensitive part of the name. An empty text
// keeps the previous text and results and just shows them again.
void CAppFreeMarketSystem::Search(const std::string& kText)
{
    m_bSearch = true;
    if (!kText.empty())
    {
        m_kSearchText = kText;
        m_kSearchResults.clear();
        for (std::size_t i = 0; i < m_kShops.size(); ++i)
            if (!m_kShops[i]->IsClosed() && m_kShops[i]->GetName().find(kText) != std::string::npos)
                m_kSearchResults.push_back(i);
    }
    RebuildShopRows();
}

// Leaves the search text and results in place, so a later Search with an empty text can return to
// them.
void CAppFreeMarketSystem::ShowAll()
{
    m_bSearch = false;
    RebuildShopRows();
}

// iRow counts from the top of the whole list, while m_iSelectedRow is relative to the scroll: row
// 12 with a scroll of 5 is stored as 7. In a search the row is first translated to a shop
// position.
void CAppFreeMarketSystem::SelectShop(std::int32_t iRow)
{
    if (iRow < 0)
        return;
    const std::size_t stRow = static_cast<std::size_t>(iRow);
    std::size_t stIndex = stRow;
    if (m_bSearch)
    {
        if (stRow >= m_kSearchResults.size())
            return;
        stIndex = m_kSearchResults[stRow];
    }
    // Another shop chosen: the buy question about the last one's goods goes.
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    // Selecting the same shop again, as RebuildShopRows does, leaves the question open.
    if (pkBoxes && stIndex < m_kShops.size() && m_kShops[stIndex]->GetShopID() != m_uiSelectedShop)
        pkBoxes->CloseMessageBox(BUY_BOX_ID);
    if (stIndex >= m_kShops.size() || m_kShops[stIndex]->IsClosed())
        return;
    m_iSelectedRow = iRow - m_iScroll;
    m_uiSelectedShop = m_kShops[stIndex]->GetShopID();
    FillSelectedShop();
}

// Prices are kept per slot and rows only for filled slots. With goods in slots 0 and 3 there are
// two rows, numbered 0 and 3, and m_kShopPrices holds -1 in slots 1 and 2.
void CAppFreeMarketSystem::FillSelectedShop()
{
    m_kItemRows.clear();
    m_kShopPrices.assign(CAppMarketShopInfo::ITEM_CNT, -1);
    const CAppMarketShopInfo* pkShop = FindShop(m_uiSelectedShop);
    if (!pkShop)
    {
        PublishSelectedShop();
        return;
    }
    for (std::uint32_t i = 0; i < CAppMarketShopInfo::ITEM_CNT; ++i)
    {
        const CAppMarketSellItem* pkItem = pkShop->GetItem(i);
        if (!pkItem)
            continue;
        m_kShopPrices[i] = static_cast<std::int32_t>(pkItem->m_uiPrice);
        m_kItemRows.push_back(ItemRow{static_cast<std::int32_t>(i), pkItem->m_pkItem->GetName(),
                                      ms_pkServices ? ms_pkServices->GetMoneyText(pkItem->m_uiPrice) : ""});
    }
    PublishSelectedShop();
}

bool CAppFreeMarketSystem::SelectShopItem(std::int32_t iRow, std::uint16_t usBagSlot)
{
    if (!ms_pkServices)
        return false;
    m_iSelectedItemRow = iRow;
    // An occupied slot, or none given, is replaced by the first free one, so the slot stored may
    // differ from the one asked for.
    if (usBagSlot == NO_SLOT || ms_pkServices->GetBagItem(usBagSlot))
        usBagSlot = ms_pkServices->FindFreeBagSlot();
    m_usTargetBagSlot = usBagSlot;
    if (usBagSlot == NO_SLOT)
    {
        Show("INVENFULL_COMMON_MSG1");
        return false;
    }
    return true;
}

// Checks what the client can know and sends the request; true means only that it was sent. The
// goods are not reduced here but when OnBuyResult brings the answer.
bool CAppFreeMarketSystem::BuySelectedItem(std::uint16_t usAmount)
{
    if (!ms_pkServices || m_uiSelectedShop == NO_SHOP)
        return false;
    const CAppMarketShopInfo* pkShop = FindShop(m_uiSelectedShop);
    if (!pkShop)
    {
        // The selected shop has closed since it was chosen.
        Show("TRADEITEM_FAILURE_MSG1");
        return false;
    }
    if (m_iSelectedItemRow < 0 || m_usTargetBagSlot == NO_SLOT)
        return false;
    // The chosen row is used as the slot number in the shop, so it must be the number held in
    // ItemRow, not the place on screen.
    const CAppMarketSellItem* pkItem = pkShop->GetItem(static_cast<std::uint32_t>(m_iSelectedItemRow));
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (!pkItem || !TargetNPC(uiSecondID, uiObjectID))
        return false;
    if (m_pkMyShop && m_pkMyShop->GetShopID() == pkShop->GetShopID())
    {
        Show("CANNOTBUY_MYMARKETITEM");
        return false;
    }
    m_uiBuyPrice = pkItem->m_uiPrice;
    if (ms_pkServices->GetPlayerGelt() < static_cast<double>(pkItem->m_uiPrice))
    {
        Show("NOMONEY_MSG");
        return false;
    }
    CAppMarketBuyRequest kBuy;
    kBuy.m_usShopIndex = static_cast<std::uint16_t>(pkShop->GetIndex());
    kBuy.m_uiShopID = pkShop->GetShopID();
    kBuy.m_usSerial = pkItem->m_pkItem->GetSerial();
    kBuy.m_ucKind = static_cast<std::uint8_t>(pkItem->m_pkItem->GetItemType());
    kBuy.m_usIndex = pkItem->m_pkItem->GetItemIndex();
    kBuy.m_uiPrice = pkItem->m_uiPrice;
    kBuy.m_usAmount = usAmount;
    kBuy.m_ucBagSlot = static_cast<std::uint8_t>(m_usTargetBagSlot);
    return ms_pkServices->SendBuyItem(uiSecondID, uiObjectID, kBuy);
}
