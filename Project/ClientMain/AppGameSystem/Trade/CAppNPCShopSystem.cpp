/*
 * Runs an NPC shop from opening a store to sending the purchase or sale, and mirrors its state
 * into named UI data items and the bound forms. OpenStore groups a store record into a section
 * tree, SelectSection takes the chosen section's goods, and a click either fills a basket line at
 * once or parks the slot until OnAmountEntered. ProcessTrade picks the request by the window
 * state, which also decides what CloseStore tears down. SetNpc or StartSale has to come before a
 * request, because both requests carry the NPC ids. The lines stay in the basket until the success
 * answer empties it.
 */
#include "CAppNPCShopSystem.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "AppDataItemUtil.h"
#include "AppItemIcon.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppStringText.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppScalarData.h"
#include "CAppShopServices.h"
#include "CAppStringTable.h"
#include "CAppTreeData.h"
#include "CAppUIManager.h"
#include "CStoreMgr.h"
#include "UIForm.h"
#include "UITreeControl.h"

namespace
{
const char* const SHOP_ICONS = "DID_NPCSHOPICONLIST";
const char* const BASKET_ICONS = "DID_SHOPBASKETITEMLIST";
const char* const TOTAL_TEXT = "DID_SHOPBASKETTOTALITEMPRICE";
const char* const REMAINDER_TEXT = "DID_SHOPBASKETAFTERPRICE";
const char* const SLOTS_AFTER_TEXT = "DID_INVENSLOTAFTERTRADE";
const char* const SECTION_TREE = "DID_NPCSTOREBUYLIST_TREELIST";
const char* const SECTION_TREE_CONTROL = "UID_NPCSTOREBUYLIST_TREE";

// A line of the section tree: the expand mark (top nodes), the bullet (sections) and the text.
CAppStructLayout* SectionTreeLayout()
{
    auto* pkLayout = new CAppStructLayout;
    // The order of these members fixes the column numbers 0, 1 and 2 that FillSectionTree writes
    // to, so the two have to change together.
    pkLayout->AddMember(eBOOL);
    pkLayout->AddMember(eBOOL);
    pkLayout->AddMember(eSTRING);
    return pkLayout;
}
} // namespace

CAppNPCShopSystem* CAppNPCShopSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppNPCShopSystem;
    return ms_pkInstance;
}

// The basket receives this pointer while the members declared after it are still uninitialised, so
// its constructor may store the pointer but must not call back through it.
CAppNPCShopSystem::CAppNPCShopSystem() : m_kBasket(this)
{
    using namespace AppDataItemUtil;
    // The lists get one cell per shop cell and per basket line, because the refresh methods place
    // icons by index. A null from Make is kept in the member and only skips the sizing.
    if ((m_pkShopIcons = Make<CAppIconListData>(SHOP_ICONS, eICONLIST)))
        m_pkShopIcons->SetSize(SHOP_CELL_CNT);
    if ((m_pkBasketIcons = Make<CAppIconListData>(BASKET_ICONS, eICONLIST)))
        m_pkBasketIcons->SetSize(CAppShopBasket::MAX_LINES);
    m_pkTotalText = Make<CAppStringData>(TOTAL_TEXT, eSTRING);
    m_pkRemainderText = Make<CAppStringData>(REMAINDER_TEXT, eSTRING);
    m_pkSlotsAfterText = Make<CAppStringData>(SLOTS_AFTER_TEXT, eSTRING);
    if ((m_pkTreeData = Make<CAppTreeData>(SECTION_TREE, eTREEDATA)))
        m_pkTreeData->SetLayout(SectionTreeLayout());
}

CAppNPCShopSystem::~CAppNPCShopSystem()
{
    const char* const apcNames[] = {SHOP_ICONS,     BASKET_ICONS,     TOTAL_TEXT,
                                    REMAINDER_TEXT, SLOTS_AFTER_TEXT, SECTION_TREE};
    // Names and items are paired by position and the 6 below is their common length, so a data
    // item added in the constructor needs an entry in both arrays and a higher count.
    const CAppDataItem* const apkItems[] = {m_pkShopIcons,     m_pkBasketIcons,    m_pkTotalText,
                                            m_pkRemainderText, m_pkSlotsAfterText, m_pkTreeData};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 6);
}

bool CAppNPCShopSystem::BindUI()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_pkShopForm = pkUI ? pkUI->FindForm("UID_NPCBASICSHOP_0TYPE_VIEW") : nullptr;
    m_pkBasketForm = pkUI ? pkUI->FindForm("UID_SHOPPINGBASKET_VIEW") : nullptr;
    m_pkBoardForm = pkUI ? pkUI->FindForm("UID_COMMERCEPRICE_FORM") : nullptr;
    // Binding drops the tax, so a fraction set earlier has to be set again after this call.
    m_fTaxFraction = 0.0f;
    RefreshView();
    FillAreaList();
    RefreshBoardView();
    return m_pkShopForm && m_pkBasketForm;
}

void CAppNPCShopSystem::ShowForms() const
{
    // The forms bound, while the UI that holds them still lives.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The stored pointer is only compared, not followed, until the manager returns the same form
    // under that name. A form that is no longer registered is therefore left alone.
    if (m_pkShopForm && pkUI && pkUI->FindForm("UID_NPCBASICSHOP_0TYPE_VIEW") == m_pkShopForm)
        m_pkShopForm->SetShow(m_bShopShown);
    if (m_pkBasketForm && pkUI && pkUI->FindForm("UID_SHOPPINGBASKET_VIEW") == m_pkBasketForm)
        m_pkBasketForm->SetShow(m_kBasket.IsOpen());
}

void CAppNPCShopSystem::TintForUse(CAppIconData& kIcon, const char* pcCode)
{
    // Without services there is no one to ask, so the item counts as usable and keeps its plain
    // white tint.
    const bool bUsable = !ms_pkServices || ms_pkServices->CanUseItemCode(pcCode);
    kIcon.SetColor(bUsable ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f));
}

void CAppNPCShopSystem::RefreshView()
{
    // The basket's refresh at the end shows both forms.
    RefreshTradeGoodsView();
    if (CAppIconListData* pkShopIcons = AppDataItemUtil::LiveItem(m_pkShopIcons, SHOP_ICONS))
    {
        // The list is emptied in both modes, so neither a shorter section nor a switch to trade
        // goods leaves icons of the previous section behind.
        pkShopIcons->RemoveAll();
        // Trade goods are rows of their own list, not icons.
        if (m_iMode == MODE_ORDINARY)
            for (std::uint32_t i = 0; i < m_kCells.size() && i < SHOP_CELL_CNT; ++i)
                if (CAppIconData* pkIcon = CreateItemIconData(m_kCells[i].c_str(), 1, 0))
                {
                    TintForUse(*pkIcon, m_kCells[i].c_str());
                    // A list that refuses the icon leaves it with this method, which has to delete
                    // it. After a successful SetAt it must not be deleted here.
                    if (!pkShopIcons->SetAt(i, pkIcon))
                        delete pkIcon;
                }
    }
    RefreshBasketView();
}

void CAppNPCShopSystem::RefreshBasketView()
{
    ShowForms();
    CAppIconListData* pkBasketIcons = AppDataItemUtil::LiveItem(m_pkBasketIcons, BASKET_ICONS);
    CAppStringData* pkTotalText = AppDataItemUtil::LiveItem(m_pkTotalText, TOTAL_TEXT);
    CAppStringData* pkRemainderText = AppDataItemUtil::LiveItem(m_pkRemainderText, REMAINDER_TEXT);
    if (pkBasketIcons)
    {
        pkBasketIcons->RemoveAll();
        const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        for (std::uint32_t i = 0; i < CAppShopBasket::MAX_LINES; ++i)
        {
            CAppIconData* pkIcon = nullptr;
            if (m_kBasket.GetBasketMode() == CAppShopBasket::MODE_BUY)
            {
                if (const CAppBasketBuyLine* pkLine = m_kBasket.GetBuyLine(i))
                    if ((pkIcon = CreateItemIconData(pkLine->m_kCode.c_str(), pkLine->m_usAmount, 0)))
                        TintForUse(*pkIcon, pkLine->m_kCode.c_str());
            }
            else if (const CAppBasketSellLine* pkLine = m_kBasket.GetSellLine(i))
            {
                // A sell line has a serial but no item code, so the held item is looked up again
                // at each refresh. Without an inventory, or once the item has left it, the cell
                // stays empty while the line itself remains.
                const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(pkLine->m_usSerial) : nullptr;
                if (pkItem && (pkIcon = CreateItemIconData(pkItem->GetItemCode(), pkLine->m_usAmount, 0)))
                    TintForUse(*pkIcon, pkItem->GetItemCode());
            }
            if (pkIcon && !pkBasketIcons->SetAt(i, pkIcon))
                delete pkIcon;
        }
    }
    if (CAppStringData* pkSlotsAfter = AppDataItemUtil::LiveItem(m_pkSlotsAfterText, SLOTS_AFTER_TEXT))
    {
        const bool bRed = m_kBasket.IsSlotsAfterTradeRed();
        pkSlotsAfter->SetColoredText(std::to_string(m_kBasket.GetSlotsAfterTrade()).c_str(), 1.0f, bRed ? 0.0f : 1.0f,
                                     bRed ? 0.0f : 1.0f, 1.0f);
    }
    if (pkTotalText)
        pkTotalText->SetColoredText(m_kBasket.GetTotalText().c_str(), 1.0f, 0.7843f, 0.3059f, 1.0f);
    if (pkRemainderText)
    {
        // Only a purchase can turn this text red. In the sell mode it stays white whatever the
        // remainder is.
        const bool bRed = m_kBasket.GetBasketMode() == CAppShopBasket::MODE_BUY && m_kBasket.IsRemainderNegative();
        pkRemainderText->SetColoredText(m_kBasket.GetRemainderText().c_str(), 1.0f, bRed ? 0.0f : 1.0f,
                                        bRed ? 0.0f : 1.0f, 1.0f);
    }
}

bool CAppNPCShopSystem::IsSellMode() const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The state comes from StartSale and the flag from OpenSellBasket, so between those two calls
    // this is still false. EndSale clears the flag, which ends the sell mode even before the state
    // changes.
    return pkInventory && pkInventory->GetServiceFlag(0) != 0 && m_iWindowState == STATE_SELL;
}

void CAppNPCShopSystem::SetTaxFraction(float fFraction)
{
    // A value out of range is replaced, not clamped: 1.5 gives 0, not 1.
    m_fTaxFraction = std::isfinite(fFraction) && fFraction >= 0.0f && fFraction <= 1.0f ? fFraction : 0.0f;
}

void CAppNPCShopSystem::ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) const
{
    if (ms_pkServices)
        ms_pkServices->ShowShopBox(pcKey, kArgs);
}

void CAppNPCShopSystem::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) const
{
    if (ms_pkServices)
        ms_pkServices->ShowShopMessage(pcKey, kArgs);
}

// --- The store and buying ---

void CAppNPCShopSystem::SetNpc(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usStoreIndex)
{
    m_uiNpcSecondID = uiSecondID;
    m_uiNpcObjectID = uiObjectID;
    // The index is only noted here. The section tree and cells stay those of the earlier store
    // until OpenStore runs.
    m_usStoreIndex = usStoreIndex;
    m_iWindowState = STATE_BUY;
}

const CStoreRecord* CAppNPCShopSystem::FindStore(std::uint16_t usStoreIndex) const
{
    return g_StoreMgr.GetStore(usStoreIndex);
}

bool CAppNPCShopSystem::OpenStore(std::uint16_t usStoreIndex)
{
    const CStoreRecord* pkStore = FindStore(usStoreIndex);
    // An unknown index returns before any member is touched, so a shop that is already open stays
    // as it was.
    if (!pkStore)
        return false;
    // The record is kept by pointer and read again for each section and click, so the store table
    // has to stay loaded for as long as the shop uses it.
    m_pkStore = pkStore;
    m_usStoreIndex = usStoreIndex;
    // Top nodes are shared by sections of the same name key; each section is a child under its type key.
    m_kTree.clear();
    // The count from the record is brought into 0..MAX_SECTIONS, since it bounds the reads of the
    // fixed section array below.
    const std::int32_t iCount = pkStore->m_iSectionCount < CStoreRecord::MAX_SECTIONS
                                    ? (pkStore->m_iSectionCount > 0 ? pkStore->m_iSectionCount : 0)
                                    : CStoreRecord::MAX_SECTIONS;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        // Nodes keep the order in which their names first appear: sections named A, B, A become
        // node A with sections 0 and 2, then node B with section 1.
        const std::string& kName = pkStore->m_akSections[i].m_kName;
        TreeNode* pkNode = nullptr;
        for (TreeNode& kNode : m_kTree)
            if (kNode.m_kNameKey == kName)
                pkNode = &kNode;
        if (!pkNode)
        {
            m_kTree.push_back({kName, {}});
            // The pointer is taken after push_back because growth may move the nodes. It is not
            // used past this pass of the loop.
            pkNode = &m_kTree.back();
        }
        pkNode->m_kSections.push_back(i);
    }
    OpenBuyWindow();
    // The tree item has to be filled before a row is selected, because SectionOfTreeLine reads
    // from it which nodes are expanded. Row 0 is the first top node, and only that node starts
    // expanded, so in an unscrolled list row 1 is its first section.
    FillSectionTree();
    // The first top node opens on its first section.
    if (iCount > 0)
        SelectTreeRow(1);
    else
        SelectSection(-1);
    return true;
}

void CAppNPCShopSystem::FillSectionTree()
{
    CAppTreeData* pkTree = AppDataItemUtil::LiveItem(m_pkTreeData, SECTION_TREE);
    if (!pkTree)
        return;
    pkTree->RemoveAll();
    for (std::size_t stNode = 0; stNode < m_kTree.size(); ++stNode)
    {
        CAppTreeNodeData* pkNode = pkTree->AddNode();
        if (!pkNode)
            break;
        pkNode->SetExpanded(stNode == 0);
        pkNode->SetHeaderBool(0, true);
        pkNode->SetHeaderBool(1, false);
        pkNode->SetHeaderString(2, AppStringText::TextOrKey(m_kTree[stNode].m_kNameKey.c_str()), 1.0f, 1.0f, 1.0f,
                                1.0f);
        for (const std::int32_t iSection : m_kTree[stNode].m_kSections)
        {
            CAppStructData* pkRow = pkNode->AddRow();
            if (!pkRow)
                break;
            // The row carries its section index because grouping by name can make that index
            // differ from the row's place in the tree.
            pkRow->SetUserData(iSection);
            pkRow->SetBool(0, false);
            pkRow->SetBool(1, true);
            pkRow->SetColoredString(2, AppStringText::TextOrKey(m_pkStore->m_akSections[iSection].m_kType.c_str()),
                                    1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    // A node or row that could not be added only shortens the tree; the notification still goes
    // out for what was built.
    pkTree->Notify(0, 0, nullptr);
}

UITreeControl* CAppNPCShopSystem::FindSectionTreeControl() const
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!m_pkShopForm || !pkUI || pkUI->FindForm("UID_NPCBASICSHOP_0TYPE_VIEW") != m_pkShopForm)
        return nullptr;
    return NiCastTo<UITreeControl>(pkUI->FindObject(SECTION_TREE_CONTROL));
}

std::int32_t CAppNPCShopSystem::SectionOfTreeLine(std::int32_t iLine) const
{
    const CAppTreeData* pkTree = AppDataItemUtil::LiveItem(m_pkTreeData, SECTION_TREE);
    std::int32_t iAt = 0;
    for (std::size_t stNode = 0; stNode < m_kTree.size() && iAt <= iLine; ++stNode)
    {
        if (iAt++ == iLine)
            return TOP_NODE_LINE;
        // Lines follow what the tree shows: the sections of an expanded node only.
        const CAppTreeNodeData* pkNode = pkTree ? pkTree->GetNodeAt(static_cast<std::uint32_t>(stNode)) : nullptr;
        if (pkTree && (!pkNode || !pkNode->IsExpanded()))
            continue;
        const std::vector<std::int32_t>& kSections = m_kTree[stNode].m_kSections;
        if (iLine - iAt < static_cast<std::int32_t>(kSections.size()))
            return kSections[static_cast<std::size_t>(iLine - iAt)];
        iAt += static_cast<std::int32_t>(kSections.size());
    }
    return -1;
}

bool CAppNPCShopSystem::SelectTreeRow(std::int32_t iRow)
{
    if (iRow < 0)
        return false;
    UITreeControl* pkControl = FindSectionTreeControl();
    const std::int32_t iLine = iRow + (pkControl ? pkControl->GetTopIndex() : 0);
    const std::int32_t iSection = SectionOfTreeLine(iLine);
    // A top node's line only opens or closes its node (the control does that).
    if (iSection == TOP_NODE_LINE || iSection < 0)
        return false;
    // Only the highlight depends on the control. A row beyond its row count skips the highlight,
    // and the section is still shown.
    if (pkControl && iRow < pkControl->GetRowCount())
    {
        pkControl->SetCurrentRow(iRow);
        pkControl->SelectRow(iRow);
        pkControl->ShowSelectionImage();
    }
    return SelectSection(iSection);
}

bool CAppNPCShopSystem::SelectSection(std::int32_t iSection)
{
    // The old choice is dropped before the index is checked, so a refused index leaves no section
    // and no cells that a later click could buy from.
    m_kCells.clear();
    m_iCurrentSection = -1;
    if (!m_pkStore || iSection < 0 || iSection >= m_pkStore->m_iSectionCount || iSection >= CStoreRecord::MAX_SECTIONS)
        return false;
    m_iCurrentSection = iSection;
    // In this mode the cells stay empty and the goods live in the trade-goods rows, which is why
    // the lookups by slot further down branch on the mode too.
    if (m_iMode == MODE_TRADE_GOODS)
    {
        FillTradeGoodsList(iSection);
        return true;
    }
    for (const std::string& kCode : m_pkStore->m_akSections[iSection].m_kItems)
    {
        if (m_kCells.size() >= SHOP_CELL_CNT)
            break;
        m_kCells.push_back(kCode);
    }
    RefreshView();
    return true;
}

bool CAppNPCShopSystem::MakeBuyItem(std::int32_t iSection, std::int32_t iSlot, CAppBasketBuyLine& kOut) const
{
    if (!m_pkStore || iSection < 0 || iSection >= CStoreRecord::MAX_SECTIONS || iSlot < 0)
        return false;
    const CStoreSection& kSection = m_pkStore->m_akSections[iSection];
    if (std::uint32_t(iSlot) >= kSection.m_kItems.size())
        return false;
    // SelectSection copies items from the front of this list without gaps, so a cell number is
    // also the index here.
    const std::string& kCode = kSection.m_kItems[iSlot];
    const std::int32_t iKind = g_StoreMgr.GetItemKind(kCode.c_str());
    const CAppTableRecordHead* pkRecord = g_StoreMgr.FindItem(iKind, kCode.c_str());
    if (!pkRecord)
        return false;
    // The output is written only once the record is found, so a false return leaves the caller's
    // line untouched.
    kOut = CAppBasketBuyLine();
    kOut.m_kCode = kCode;
    kOut.m_usSection = static_cast<std::uint16_t>(iSection);
    kOut.m_usSlot = static_cast<std::uint16_t>(iSlot);
    kOut.m_iKind = iKind;
    kOut.m_usIndex = static_cast<std::uint16_t>(pkRecord->m_iNumber);
    kOut.m_usStackLimit = GetItemMaxStack(iKind, pkRecord);
    kOut.m_fUnitPrice = g_StoreMgr.GetItemPrice(iKind, pkRecord);
    return true;
}

void CAppNPCShopSystem::ClickShopItem(std::int32_t iSlot)
{
    CAppBasketBuyLine kItem;
    if (!MakeBuyItem(m_iCurrentSection, iSlot, kItem))
        return;
    // A limit of 0 or 1 leaves no amount to choose, so one piece goes in without a question.
    if (kItem.m_usStackLimit <= 1)
    {
        m_kBasket.AddBuyLine(kItem, 1);
        return;
    }
    if (GetItemCategoryOfKind(kItem.m_iKind) == item_cat_ammo)
    {
        // Ammunition and bait are sold in bundles of a full stack.
        m_kBasket.AddBuyLine(kItem, kItem.m_usStackLimit);
        return;
    }
    // Nothing reaches the basket yet. OnAmountEntered passes this slot on to AddShopItemAmount
    // when the dialog is confirmed.
    m_iPendingSlot = iSlot;
    m_bAmountDialogOpen = true;
}

std::uint16_t CAppNPCShopSystem::GetPendingStackLimit() const
{
    if (m_iPendingSlot < 0)
        return 0;
    if (m_iMode == MODE_TRADE_GOODS)
    {
        // The rows are searched by slot, not indexed, because section entries without a price at
        // the port have no row: with prices for slots 0 and 2 only, slot 2 is row 1.
        for (const CAppBasketBuyLine& kRow : m_kGoodsRows)
            if (kRow.m_usSlot == m_iPendingSlot)
                return kRow.m_usStackLimit;
        return 0;
    }
    CAppBasketBuyLine kItem;
    return MakeBuyItem(m_iCurrentSection, m_iPendingSlot, kItem) ? kItem.m_usStackLimit : 0;
}

bool CAppNPCShopSystem::AddShopItemAmount(std::int32_t iSlot, std::uint32_t uiAmount)
{
    CAppBasketBuyLine kItem;
    bool bFound = false;
    if (m_iMode == MODE_TRADE_GOODS)
    {
        for (const CAppBasketBuyLine& kRow : m_kGoodsRows)
            if (!bFound && kRow.m_usSlot == iSlot)
            {
                kItem = kRow;
                bFound = true;
            }
    }
    else
        bFound = MakeBuyItem(m_iCurrentSection, iSlot, kItem);
    if (!bFound)
        return false;
    // The check uses the full 32-bit amount and has to come before the cast below, which would
    // turn 65537 into 1.
    if (uiAmount > kItem.m_usStackLimit)
    {
        ShowMessage("OVERMAX_BUYCONSUMEITEM", {std::to_string(kItem.m_usStackLimit)});
        return false;
    }
    return m_kBasket.AddBuyLine(kItem, static_cast<std::uint16_t>(uiAmount));
}

void CAppNPCShopSystem::OnAmountEntered(std::uint32_t uiAmount)
{
    // The dialog counts as closed before the amount is judged, so a refused 0 ends it as well and
    // the item has to be clicked again.
    m_bAmountDialogOpen = false;
    if (uiAmount == 0)
    {
        ShowBox("ITEM_SHOP_COUNT_ERR_MSG00");
        return;
    }
    if (m_iWindowState == STATE_BUY)
        AddShopItemAmount(m_iPendingSlot, uiAmount);
    else if (m_iWindowState == STATE_SELL)
    {
        const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        // The item is looked up again by serial, since it may have left the bag or shrunk while
        // the dialog was open. Too large an amount is cut to what is held, not refused as in
        // buying: 50 entered for a stack of 20 offers 20.
        const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(m_usPendingSellSerial) : nullptr;
        if (pkItem)
            AddSellItem(pkItem,
                        static_cast<std::uint16_t>(uiAmount > pkItem->GetAmount() ? pkItem->GetAmount() : uiAmount));
    }
}

void CAppNPCShopSystem::OpenBuyWindow()
{
    // The shop stands left of the screen's middle and the basket right of it, 230 pixels above the bottom.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    const std::int32_t iMiddle = UIObjectBase::GetScreenWidth() / 2;
    const std::int32_t iHeight = UIObjectBase::GetScreenHeight();
    if (m_pkShopForm && pkUI && pkUI->FindForm("UID_NPCBASICSHOP_0TYPE_VIEW") == m_pkShopForm)
    {
        const UIRect& kRect = m_pkShopForm->GetRect();
        // On a 1920 x 1080 screen a form of 400 x 500 goes to x = 960 - 400 = 560 and y = 1080 -
        // 500 - 230 = 350. Its right edge then meets the basket's left edge at 960.
        m_pkShopForm->SetPos(static_cast<std::int16_t>(iMiddle - kRect.GetWidth()),
                             static_cast<std::int16_t>(iHeight - kRect.GetHeight() - 230));
    }
    PlaceBasket();
    // Set before the basket is opened, so that a refresh coming from the basket already shows the
    // shop form.
    m_bShopShown = true;
    m_kBasket.SetBasketMode(CAppShopBasket::MODE_BUY);
    m_kBasket.Open(CAppShopBasket::MODE_BUY);
    m_iWindowState = STATE_BUY;
    m_bAmountDialogOpen = false;
}

void CAppNPCShopSystem::PlaceBasket()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (m_pkBasketForm && pkUI && pkUI->FindForm("UID_SHOPPINGBASKET_VIEW") == m_pkBasketForm)
        m_pkBasketForm->SetPos(
            static_cast<std::int16_t>(UIObjectBase::GetScreenWidth() / 2),
            static_cast<std::int16_t>(UIObjectBase::GetScreenHeight() - m_pkBasketForm->GetRect().GetHeight() - 230));
}

void CAppNPCShopSystem::CloseBuyWindow()
{
    // The window state is not changed here; CloseStore sets it after this method returns.
    m_bShopShown = false;
    m_kBasket.Close();
    m_kCells.clear();
    m_kGoodsRows.clear();
    m_bAmountDialogOpen = false;
    // This runs after the flag, cells and rows are cleared, so one pass both empties the icons and
    // hides the forms.
    RefreshView();
}

// --- Selling ---

void CAppNPCShopSystem::StartSale(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    m_uiNpcSecondID = uiSecondID;
    m_uiNpcObjectID = uiObjectID;
    m_iWindowState = STATE_SELL;
}

void CAppNPCShopSystem::OpenSellBasket()
{
    // The inventory (its window state kept) left of the screen's middle, the basket right of it, both 230 pixels
    // above the bottom.
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (pkInventory)
    {
        pkInventory->OpenForService();
        pkInventory->SetServiceFlag(0, 1);
    }
    PlaceBasket();
    m_kBasket.Open(CAppShopBasket::MODE_SELL);
    m_bAmountDialogOpen = false;
}

void CAppNPCShopSystem::EndSale()
{
    m_kBasket.SetBasketMode(CAppShopBasket::MODE_SELL);
    m_kBasket.Empty();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (pkInventory)
    {
        pkInventory->SetServiceFlag(0, 0);
        // The inventory goes back to where and how it was before the sale.
        pkInventory->SaveOrRestoreWindow(true);
    }
    m_kBasket.Close();
    m_bAmountDialogOpen = false;
    // StartSale does not choose a mode, so a trade-goods sale has to put the ordinary one back for
    // the next shop.
    m_iMode = MODE_ORDINARY;
}

bool CAppNPCShopSystem::AddSellItem(const CAppItemBase* pkItem, std::uint16_t usAmount)
{
    if (m_iWindowState != STATE_SELL || !pkItem)
        return false;
    const bool bTradeGood = GetItemCategoryOfKind(pkItem->GetItemType()) == item_cat_commerce;
    // The rule works one way: trade goods need the trade-goods mode, while ordinary items pass
    // this check in either mode.
    if (bTradeGood && m_iMode != MODE_TRADE_GOODS)
    {
        ShowMessage("NOTSELLITEM_MSG");
        return false;
    }
    CAppBasketSellLine kLine;
    // The line copies the item's values instead of keeping its pointer, so it stays readable after
    // the item has left the bag. The serial is the link back to it.
    kLine.m_usSerial = pkItem->GetSerial();
    kLine.m_usAmount = usAmount;
    kLine.m_ucType = static_cast<std::uint8_t>(pkItem->GetItemType());
    kLine.m_usIndex = pkItem->GetItemIndex();
    kLine.m_ucStorage = static_cast<std::uint8_t>(pkItem->GetStorage());
    kLine.m_fUnitSellPrice = pkItem->GetSellPrice();
    return m_kBasket.AddSellLine(kLine);
}

void CAppNPCShopSystem::ClickBagItemForSale(const CAppItemBase* pkItem, bool bAskAmount)
{
    if (!pkItem || m_iWindowState != STATE_SELL)
        return;
    if (!CanSellItem(pkItem->GetItemType(), pkItem->GetItemData()))
    {
        ShowMessage("TRADEITEM_FAILURE_MSG1");
        return;
    }
    if (pkItem->GetAmount() < 2)
    {
        AddSellItem(pkItem, 1);
        return;
    }
    const std::int32_t iKind = pkItem->GetItemType();
    // Kinds 23 and 24 skip the question even when an amount is asked for, and go on to the whole
    // stack below.
    if (bAskAmount && iKind != 23 && iKind != 24)
    {
        m_usPendingSellSerial = pkItem->GetSerial();
        m_bAmountDialogOpen = true;
        return;
    }
    AddSellItem(pkItem, pkItem->GetAmount());
}

// --- Requests and answers ---

bool CAppNPCShopSystem::ProcessTrade()
{
    if (m_iWindowState == STATE_BUY)
        return SendBuyRequest();
    if (m_iWindowState == STATE_SELL)
        return SendSellRequest();
    return false;
}

bool CAppNPCShopSystem::SendBuyRequest()
{
    if (m_kBasket.GetBuyLineCount() == 0)
    {
        ShowBox("SHOPPINGBASKET_EMPTY_MSG");
        return false;
    }
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Each buy line is taken to need a free slot of its own, whatever its amount: three lines need
    // three free slots. Trade goods skip this check.
    if (m_iMode == MODE_ORDINARY && (!pkInventory || pkInventory->CountFreeBagSlots() < m_kBasket.GetBuyLineCount()))
    {
        ShowBox("INVENFULL_COMMON_MSG1");
        return false;
    }
    // The total is worked out again right before it is compared, so the check covers the lines as
    // they are now. A total equal to the money passes; without an inventory the money counts as 0.
    m_kBasket.UpdateTotals(CAppShopBasket::MODE_BUY);
    if (m_kBasket.GetTotal() > (pkInventory ? pkInventory->GetMoney() : 0.0))
    {
        ShowMessage("GELTOVER_MSG1");
        return false;
    }
    std::vector<CAppShopBuyRecord> kRecords;
    if (!m_kBasket.BuildBuyRecords(kRecords))
    {
        ShowBox("TRADEITEM_FAILURE_MSG1");
        return false;
    }
    // True means that the request was handed over, not that the purchase went through. The basket
    // keeps its lines, so they are still there if the server refuses.
    return ms_pkServices && ms_pkServices->SendNpcBuy(m_uiNpcSecondID, m_uiNpcObjectID, kRecords);
}

bool CAppNPCShopSystem::SendSellRequest()
{
    std::vector<CAppShopSellRecord> kRecords;
    // Unlike the purchase, a sale that yields no records shows no message; the caller sees only
    // the false.
    if (!m_kBasket.BuildSellRecords(kRecords))
        return false;
    return ms_pkServices && ms_pkServices->SendNpcSell(m_uiNpcSecondID, m_uiNpcObjectID, kRecords);
}

void CAppNPCShopSystem::OnBuySucceeded()
{
    // Empty takes no mode of its own, so the basket is switched first. The outcome then does not
    // depend on the mode it was in when the answer arrived.
    m_kBasket.SetBasketMode(CAppShopBasket::MODE_BUY);
    m_kBasket.Empty();
    ShowBox("NPCTRADE_SUCCESS_MSG1");
}

void CAppNPCShopSystem::OnSellSucceeded()
{
    m_kBasket.SetBasketMode(CAppShopBasket::MODE_SELL);
    m_kBasket.Empty();
}

void CAppNPCShopSystem::CloseStore()
{
    switch (m_iWindowState)
    {
    case STATE_BUY:
        CloseBuyWindow();
        break;
    case STATE_SELL:
        EndSale();
        break;
    case STATE_PRICE_BOARD:
    case STATE_PRICE_AREA:
        ClosePriceBoard();
        break;
    default:
        break;
    }
    // The state changes last because the switch needs the old one to pick the window to close. On
    // a store already closed the switch does nothing.
    m_iWindowState = STATE_CLOSED;
}

void CAppNPCShopSystem::Reset()
{
    m_kBasket.EmptyAll();
    m_kBasket.Close();
    for (CAppCommerceAreaPrices& kArea : m_akAreas)
        kArea = CAppCommerceAreaPrices();
    m_pkStore = nullptr;
    m_kTree.clear();
    m_kCells.clear();
    m_kGoodsRows.clear();
    m_kBoardRows.clear();
    m_kAreaInfoRows.clear();
    m_iCurrentSection = -1;
    m_iWindowState = STATE_CLOSED;
    m_iMode = MODE_ORDINARY;
    m_fTaxFraction = 0.0f;
    m_bShopShown = false;
    m_bBoardShown = false;
    m_bAmountDialogOpen = false;
    m_iPriceLevel = -1;
    m_iSelectedArea = -1;
    m_bPriceInfo = false;
    // The refreshes belong between clearing the data and dropping the form pointers: ShowForms
    // needs those pointers to hide the windows. Afterwards no form is shown until BindUI finds
    // them again.
    RefreshView();
    RefreshBoardView();
    m_pkShopForm = nullptr;
    m_pkBasketForm = nullptr;
    m_pkBoardForm = nullptr;
}
