// The windows of CAppFreeMarketSystem: the shop list window and the own-shop window of the game's layouts, their
// data items (the shop rows, the selected shop's name, seller, icons and goods rows, the own shop's icons, selling
// time and area), the name and search boxes, the two buttons, the goods views and the hot key's toggle.
#include "CAppFreeMarketSystem.h"

#include <initializer_list>

#include "AppDataItemUtil.h"
#include "CAppDataRegistry.h"
#include "CAppFreeMarketServices.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppMarketShopInfo.h"
#include "CAppMyMarketShopInfo.h"
#include "CAppScalarData.h"
#include "CAppSlotImage.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIIconSet.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
// These names serve both to find an object and to check later that a kept pointer still belongs to
// it, so both uses must share one constant.
const char* const LIST_WINDOW = "UID_PCFREEMARKET_LIST_VIEW";
const char* const MY_SHOP_WINDOW = "UID_PCFREEMARKET_VIEW";
const char* const SHOP_ROWS = "DID_MARKETLIST";
const char* const GOODS_ROWS = "DID_SELECTMARKET_ITEMLIST";
// The icon-set type of the goods rows' icons (a shop's goods dragged onto the bag buy them).
constexpr std::int32_t GOODS_ROW_ICON_SET_TYPE = 19;

// Looks the part up anew on each call and keeps no pointer, so nothing here outlives the layout it
// came from. Null without the UI manager, so callers check before use.
UIObjectBase* MarketPart(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

// The icon of an item for sale: the item's own icon with its expiry state as the mask kind.
CAppIconData* SaleIcon(CAppItemBase& kItem)
{
    // The icon may be null. Otherwise it belongs to the caller until a list or a row has accepted
    // it.
    CAppIconData* pkIcon = kItem.CreateIcon();
    if (pkIcon)
        pkIcon->SetMaskKind(kItem.GetExpiryState());
    return pkIcon;
}

// Rebuilds the whole list, one entry per slot, so an icon's index equals its shop slot. Without a
// shop the list still gets its size and stays empty.
void SetSaleIcons(CAppIconListData* pkList, const CAppMarketShopInfo* pkShop, std::uint32_t uiSlots)
{
    if (!pkList)
        return;
    pkList->RemoveAll();
    pkList->SetSize(uiSlots);
    for (std::uint32_t i = 0; pkShop && i < uiSlots; ++i)
    {
        const CAppMarketSellItem* pkItem = pkShop->GetItem(i);
        CAppIconData* pkIcon = pkItem && pkItem->m_pkItem ? SaleIcon(*pkItem->m_pkItem) : nullptr;
        // An accepted icon is left to the list; a refused one is still ours and has to be deleted
        // here.
        if (pkIcon && !pkList->SetAt(i, pkIcon))
            delete pkIcon;
    }
}

// An equal text is not set again, so callers may publish as often as they like without touching
// the data item.
void SetMarketText(CAppStringData* pkData, const std::string& kText)
{
    if (pkData && kText != pkData->GetText())
        pkData->SetText(kText.c_str());
}

UIEditBox* MarketEditBox(const char* pcName)
{
    return NiCastTo<UIEditBox>(MarketPart(pcName));
}

void ShowMarketPart(const char* pcName, bool bShow)
{
    if (UIObjectBase* pkPart = MarketPart(pcName))
        pkPart->SetShow(bShow);
}
} // namespace

// Each name has to match the one used in RemoveDataItems and in the LiveItem calls of the Publish
// methods. A new data item needs all of these places.
void CAppFreeMarketSystem::MakeDataItems()
{
    using namespace AppDataItemUtil;
    m_pkShopName = Make<CAppStringData>("DID_USERMARKET_NAME", eSTRING);
    m_pkSellerName = Make<CAppStringData>("DID_USERMARKET_SELLERNAME", eSTRING);
    m_pkShopIcons = Make<CAppIconListData>("DID_USERMARKET_ICONLIST", eICONLIST);
    m_pkMyIcons = Make<CAppIconListData>("DID_AVATARMARKET_ICONLIST", eICONLIST);
    m_pkLeftTime = Make<CAppStringData>("DID_AVATARMARKET_LEFTTIME", eSTRING);
    m_pkAreaName = Make<CAppStringData>("DID_MYMARKET_AREANAME", eSTRING);
    m_pkRowCount = Make<CAppUIntData>("DID_MARKETLIST_COUNT", eUINT);
    m_pkRowList = AppDataItemUtil::MakeRowList(SHOP_ROWS, {eSTRING});
    // The order of the types fixes the member numbers PublishSelectedShop writes: 0 the flag, 1
    // the icon, 2 the name, 3 the price.
    m_pkGoodsList = AppDataItemUtil::MakeRowList(GOODS_ROWS, {eBOOL, eICON, eSTRING, eSTRING});
}

void CAppFreeMarketSystem::RemoveDataItems()
{
    const char* const apcNames[] = {"DID_USERMARKET_NAME",
                                    "DID_USERMARKET_SELLERNAME",
                                    "DID_USERMARKET_ICONLIST",
                                    "DID_AVATARMARKET_ICONLIST",
                                    "DID_AVATARMARKET_LEFTTIME",
                                    "DID_MYMARKET_AREANAME",
                                    "DID_MARKETLIST_COUNT",
                                    SHOP_ROWS,
                                    GOODS_ROWS};
    const CAppDataItem* const apkItems[] = {m_pkShopName, m_pkSellerName, m_pkShopIcons, m_pkMyIcons,  m_pkLeftTime,
                                            m_pkAreaName, m_pkRowCount,   m_pkRowList,   m_pkGoodsList};
    // The two arrays are parallel: entry n of the names belongs to entry n of the items, and the
    // count 9 has to grow with them.
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 9);
}

// Ties the system to the layouts now loaded and fills them at once from the state held. A missing
// window does not stop the rest, since each part is looked up separately; it just makes the result
// false.
bool CAppFreeMarketSystem::BindWindows()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_pkListWindow = pkUI ? pkUI->FindForm(LIST_WINDOW) : nullptr;
    m_pkMyShopWindow = pkUI ? pkUI->FindForm(MY_SHOP_WINDOW) : nullptr;
    if (auto* pkPosition = NiCastTo<UIStaticText>(MarketPart("UID_SELLPOSITIONNAME")))
        pkPosition->SetText("", true);
    if (auto* pkSlots = NiCastTo<UIIconSet>(MarketPart("UID_PCFREEMARKET_SELLITEMLIST")))
    {
        if (NiRefPtr<UIStaticImage> spImage =
                CAppSlotImage::LoadCut("pcfreemarket.png", EMPTY_SLOT_LEFT, EMPTY_SLOT_TOP, EMPTY_SLOT_SIZE))
            pkSlots->SetDisabledSlotImage(spImage);
        // All slots start disabled and so show the empty-slot image; PublishMyShop below enables
        // those within the capacity.
        for (std::uint32_t i = 0; i < CAppMarketShopInfo::ITEM_CNT; ++i)
            pkSlots->SetSlotEnabled(i, false);
    }
    // Must be cleared before PublishMyShop: a newly loaded name box is empty, and with the old
    // value kept the shop's name would count as already shown and not be put in.
    m_kShownName.clear();
    ShowWindows();
    PublishMyShop(false);
    return m_pkListWindow && m_pkMyShopWindow;
}

// Carries the mode and the flags over to the forms, so callers set these first. The list window
// follows the mode, while the own shop has its own flag, because the hot key shows it without
// changing the mode.
void CAppFreeMarketSystem::ShowWindows()
{
    // The forms bound, while the UI that holds them still lives.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (m_pkListWindow && pkUI && pkUI->FindForm(LIST_WINDOW) == m_pkListWindow)
        m_pkListWindow->SetShow(m_iWindowMode == WINDOW_LIST);
    if (m_pkMyShopWindow && pkUI && pkUI->FindForm(MY_SHOP_WINDOW) == m_pkMyShopWindow)
    {
        m_pkMyShopWindow->SetShow(m_bMyShopShown);
        // Both buttons are hidden in the hot key's view and shown in the view opened at the NPC.
        // This is apart from being disabled, which PublishMyShop decides by the state.
        ShowMarketPart("UID_MYSHOP_SELLBTN", m_bMyShopButtons);
        ShowMarketPart("UID_MYSHOP_STOPSELLBTN", m_bMyShopButtons);
    }
}

std::int32_t CAppFreeMarketSystem::GetMyShopCapacity() const
{
    return m_pkMyShop ? m_pkMyShop->GetCapacity() : 0;
}

// Shows or hides a view of the own shop without setting the window mode. Because of that
// TakeBackSlot refuses to take goods back and the name box stays read-only in this view.
void CAppFreeMarketSystem::ToggleMyShop()
{
    if (ms_pkServices && ms_pkServices->IsPortWarStage())
    {
        ms_pkServices->ShowBox("FAILURE", "GW_IMPOSSIBLE");
        return;
    }
    // The window opened at an NPC is left to CloseMyShop, which also resets the inventory's
    // service and can tell the server.
    if (m_iWindowMode == WINDOW_MY_SHOP)
        return;
    if (m_bMyShopShown)
    {
        m_bMyShopShown = false;
        ShowWindows();
        return;
    }
    m_bMyShopShown = true;
    m_bMyShopButtons = false;
    ShowWindows();
    // A shop already received needs no request. Otherwise the window is shown first and filled
    // when OnMyShopInfo calls RefreshMyShopView.
    if (m_bInfoLoaded && m_pkMyShop)
        RefreshMyShopView();
    else if (ms_pkServices)
    {
        // Away from the NPC the request carries no NPC.
        m_bTogglePending = true;
        // The pending mark set just before makes CloseMyShop leave the bag window alone.
        ms_pkServices->SendMyShopRequest(0, 0);
    }
}

// A missing box or text gives "", which OpenShopRequest treats as blank, so the shop then gets the
// default name.
std::string CAppFreeMarketSystem::GetTypedName() const
{
    const UIEditBox* pkEdit = MarketEditBox("UID_FREEMARKET_NAME_EDIT");
    const char* pcText = pkEdit ? pkEdit->GetText() : nullptr;
    return pcText ? pcText : "";
}

std::string CAppFreeMarketSystem::GetSearchText() const
{
    const UIEditBox* pkEdit = MarketEditBox("UID_FREEMARKET_SEARCT_EDIT");
    const char* pcText = pkEdit ? pkEdit->GetText() : nullptr;
    return pcText ? pcText : "";
}

void CAppFreeMarketSystem::SearchTyped()
{
    Search(GetSearchText());
}

bool CAppFreeMarketSystem::OpenTypedShop()
{
    return OpenShopRequest(GetTypedName());
}

void CAppFreeMarketSystem::ShowIconView()
{
    UIObjectBase* pkIcons = MarketPart("UID_FREEMARKET_SEELLIST_TYPE1_VIEW");
    UIObjectBase* pkRows = MarketPart("UID_FREEMARKET_SEELLIST_TYPE2_VIEW");
    // The choice is kept even when a part is missing, so IsIconViewShown reports what was asked
    // for.
    m_bIconView = true;
    // Both parts are needed: switching just one could leave the two views on top of each other or
    // none at all.
    if (!pkIcons || !pkRows)
        return;
    pkIcons->SetShow(true);
    pkRows->SetShow(false);
}

void CAppFreeMarketSystem::ShowListView()
{
    UIObjectBase* pkIcons = MarketPart("UID_FREEMARKET_SEELLIST_TYPE1_VIEW");
    UIObjectBase* pkRows = MarketPart("UID_FREEMARKET_SEELLIST_TYPE2_VIEW");
    m_bIconView = false;
    // As in ShowIconView, the choice is already stored, and the parts are switched together or not
    // at all.
    if (!pkIcons || !pkRows)
        return;
    pkIcons->SetShow(false);
    pkRows->SetShow(true);
}

// Copies m_kRows into the list's data item. The rows have to be rebuilt before the call; nothing
// is filtered or sorted here.
void CAppFreeMarketSystem::PublishRows()
{
    if (CAppStructListData* pkRows = AppDataItemUtil::LiveItem(m_pkRowList, SHOP_ROWS))
    {
        pkRows->RemoveAll();
        for (const ShopRow& kRow : m_kRows)
            if (CAppStructData* pkRow = pkRows->AddStruct())
            {
                // A closed shop's name is drawn at half brightness, 0.5 in red, green and blue, an
                // open one's at 1.0; both are fully opaque.
                const float fShade = kRow.m_bGrey ? 0.5f : 1.0f;
                pkRow->SetColoredString(0, kRow.m_kText.c_str(), fShade, fShade, fShade, 1.0f);
            }
        // One notice after the last row, so the window is told once about the finished list and
        // not once per row.
        pkRows->Notify(0, 0, nullptr);
    }
    if (CAppUIntData* pkCount = AppDataItemUtil::LiveItem(m_pkRowCount, "DID_MARKETLIST_COUNT"))
        pkCount->SetIntValue(static_cast<std::uint32_t>(m_kRows.size()));
}

// Fills the detail side from the selected shop id, the selected row and m_kItemRows, so these
// three have to be up to date. When the id is not found, the texts, the icons and the goods rows
// are emptied, which is also how a dropped selection is shown.
void CAppFreeMarketSystem::PublishSelectedShop()
{
    const CAppMarketShopInfo* pkShop = FindShop(m_uiSelectedShop);
    if (auto* pkList = NiCastTo<UIListControl>(MarketPart("UID_FREEMARKETLIST_LISTCONTROL")))
    {
        // The chosen shop's row (counted from the list's top row) carries the selection mark.
        if (pkShop)
        {
            pkList->SelectRow(-1, m_iSelectedRow);
            pkList->ShowSelectionImage();
        }
        else
            pkList->HideSelectionImage();
    }
    SetMarketText(AppDataItemUtil::LiveItem(m_pkShopName, "DID_USERMARKET_NAME"),
                  pkShop ? pkShop->GetName() : std::string());
    SetMarketText(AppDataItemUtil::LiveItem(m_pkSellerName, "DID_USERMARKET_SELLERNAME"),
                  pkShop ? pkShop->GetSeller() : std::string());
    if (auto* pkPosition = NiCastTo<UIStaticText>(MarketPart("UID_SELLPOSITIONNAME")))
    {
        // The place shown is the map the player is on now, not a field of the shop; without a
        // selected shop it is empty.
        const std::string kPlace = pkShop && ms_pkServices ? ms_pkServices->GetCurrentMapDisplayName() : std::string();
        pkPosition->SetText(kPlace.c_str(), true);
    }
    if (auto* pkSlots = NiCastTo<UIIconSet>(MarketPart("UID_SELLLIST_ICONARRAY")))
        for (std::uint32_t i = 0; i < CAppMarketShopInfo::ITEM_CNT; ++i)
            pkSlots->SetSlotEnabled(i, true);
    SetSaleIcons(AppDataItemUtil::LiveItem(m_pkShopIcons, "DID_USERMARKET_ICONLIST"), pkShop,
                 CAppMarketShopInfo::ITEM_CNT);
    if (CAppStructListData* pkGoods = AppDataItemUtil::LiveItem(m_pkGoodsList, GOODS_ROWS))
    {
        pkGoods->RemoveAll();
        for (const ItemRow& kItemRow : m_kItemRows)
        {
            // The name and the price come from the prepared row, but the icon comes from the
            // shop's slot at that position. A row whose slot has since become empty is left out.
            const CAppMarketSellItem* pkItem =
                pkShop ? pkShop->GetItem(static_cast<std::uint32_t>(kItemRow.m_iPosition)) : nullptr;
            CAppStructData* pkRow = pkItem && pkItem->m_pkItem ? pkGoods->AddStruct() : nullptr;
            if (!pkRow)
                continue;
            pkRow->SetBool(0, true);
            // ReplaceMember keeps the icon when it returns true; otherwise it has to be deleted
            // here. A row without an icon still gets its texts.
            if (CAppIconData* pkIcon = SaleIcon(*pkItem->m_pkItem))
                if (!pkRow->ReplaceMember(1, pkIcon))
                    delete pkIcon;
            pkRow->SetString(2, kItemRow.m_kName.c_str());
            pkRow->SetString(3, kItemRow.m_kPrice.c_str());
        }
        pkGoods->Notify(0, 0, nullptr);
    }
    // Runs after the goods rows are published and covers the rows the control has at that moment.
    // A row without an icon set in column 1 is passed over.
    if (auto* pkList = NiCastTo<UIListControl>(MarketPart("UID_FREEMARKET_SELLITEM_LISTCONROL")))
        for (std::uint32_t i = 0; i < pkList->GetRowItemCount(); ++i)
        {
            UIListItem* pkRow = pkList->GetRow(i);
            if (auto* pkIcons = NiCastTo<UIIconSet>(pkRow ? pkRow->GetColumn(1) : nullptr))
                pkIcons->SetIconSetType(GOODS_ROW_ICON_SET_TYPE);
        }
}

void CAppFreeMarketSystem::PublishLeftTime(const std::string& kText)
{
    SetMarketText(AppDataItemUtil::LiveItem(m_pkLeftTime, "DID_AVATARMARKET_LEFTTIME"), kText);
}

// Draws the own shop from the values RefreshMyShopView has worked out. With bIconsOnly it stops
// after the slots and icons, so the time, the buttons and the name box stay untouched.
void CAppFreeMarketSystem::PublishMyShop(bool bIconsOnly)
{
    const std::int32_t iCapacity = GetMyShopCapacity();
    // Goes through all ITEM_CNT slots, not just the capacity, so that slots lost by a smaller
    // capacity are disabled again. With capacity 5, slots 0 to 4 are enabled; without a shop none
    // are.
    if (auto* pkSlots = NiCastTo<UIIconSet>(MarketPart("UID_PCFREEMARKET_SELLITEMLIST")))
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(CAppMarketShopInfo::ITEM_CNT); ++i)
            pkSlots->SetSlotEnabled(static_cast<std::uint32_t>(i), i < iCapacity);
    SetSaleIcons(AppDataItemUtil::LiveItem(m_pkMyIcons, "DID_AVATARMARKET_ICONLIST"), m_pkMyShop,
                 static_cast<std::uint32_t>(iCapacity));
    if (bIconsOnly)
        return;
    std::string kTime;
    if (m_pkMyShop)
        kTime = Text(m_pkMyShop->GetTimeKey().c_str(), m_pkMyShop->GetTimeArgs());
    // A shop without a time key gets an empty text, whatever Text returned for the empty key.
    PublishLeftTime(m_pkMyShop && !m_pkMyShop->GetTimeKey().empty() ? kTime : std::string());
    SetMarketText(AppDataItemUtil::LiveItem(m_pkAreaName, "DID_MYMARKET_AREANAME"),
                  m_pkMyShop ? m_pkMyShop->GetAreaName() : std::string());
    ShowMarketPart("UID_SELLING_LOCKIMG", m_iMyState == STATE_SELLING);
    if (UIObjectBase* pkSell = MarketPart("UID_MYSHOP_SELLBTN"))
        pkSell->SetDisable(!m_bSellEnabled);
    if (UIObjectBase* pkStop = MarketPart("UID_MYSHOP_STOPSELLBTN"))
        pkStop->SetDisable(!m_bStopEnabled);
    if (UIEditBox* pkName = MarketEditBox("UID_FREEMARKET_NAME_EDIT"))
    {
        // Only the window opened at the NPC names the shop; the hot key's view shows the name read-only.
        pkName->SetReadOnly(!m_bNameEditable || m_iWindowMode != WINDOW_MY_SHOP);
        // While selling, the box cannot take the focus at all; in the other states it may, even
        // where it is read-only.
        pkName->SetFocusEnable(m_iMyState != STATE_SELLING);
        // The shop's name goes in when it changed, so that a refresh keeps what the player typed.
        const std::string kName = m_pkMyShop ? m_pkMyShop->GetName() : std::string();
        // Example: the shop is called A and A was put in; the player types B and a refresh comes.
        // The name is still A, equal to the shown one, so B stays. Once OpenShopRequest has stored
        // B as the shop's name, the next refresh sees a difference and writes B.
        if (kName != m_kShownName)
        {
            m_kShownName = kName;
            pkName->SetText(kName.c_str(), pkName->GetStyle(), pkName->GetTextColor());
        }
    }
}
