/*
 * Works out the amount that the store's amount dialog proposes, and hands saving the return point
 * and changing items to TradeCommandTarget. For the amount, SetArgument parses and checks a
 * "kind,value" pair and Execute acts only on a valid one. The item change commands keep no state
 * of their own, so the trade target has to track the steps between them.
 */
#include "CmdNPCStoreServices.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CmdServiceBox.h"
#include "TradeCommandTarget.h"

namespace
{
// Valid bag slots are 0 to 119.
constexpr std::int32_t STORE_BAG_SLOT_COUNT = 120;
// The kind also sets the meaning of the second number: a bag slot for SOURCE_BAG, an item serial
// for SOURCE_SHOP.
constexpr std::int32_t SOURCE_BAG = 1;
constexpr std::int32_t SOURCE_SHOP = 10;
constexpr std::int32_t SHOP_BUY = 0;
constexpr std::int32_t SHOP_SALE = 1;
constexpr float ITEM_CHANGE_SECONDS = 1.6f;

TradeCommandTarget* StoreTrade()
{
    return TradeCommandTarget::Get();
}

// One decimal number of an int32 at the text, its end returned; false without one.
bool ReadStoreNumber(const char*& pcText, std::int32_t& iValue)
{
    char* pcEnd = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    const long lValue = std::strtol(pcText, &pcEnd, 10);
    // The range test matters where long is wider than 32 bits: there 3000000000 parses without an
    // error yet does not fit.
    if (pcEnd == pcText || errno != 0 || lValue < INT_MIN || lValue > INT_MAX)
        return false;
    iValue = static_cast<std::int32_t>(lValue);
    // The caller's pointer moves past the digits, and only on success, so the caller can check
    // what follows.
    pcText = pcEnd;
    return true;
}
} // namespace

bool CmdCurSeltemMaxAmount::SetArgument(const char* pcArgument)
{
    m_kText = pcArgument ? pcArgument : "";
    const char* pcText = m_kText.c_str();
    // "1,45" gives kind 1 and value 45; "1", "1;45" and "1,45x" fail. The && chain stops at the
    // first mismatch, so nothing is read beyond the terminator.
    m_bValid =
        ReadStoreNumber(pcText, m_iKind) && *pcText++ == ',' && ReadStoreNumber(pcText, m_iValue) && *pcText == '\0';
    return m_bValid;
}

std::int32_t CmdCurSeltemMaxAmount::Execute()
{
    TradeCommandTarget* pkTrade = StoreTrade();
    if (!m_bValid || !pkTrade)
        return 0;
    TradeCommandTarget::MarketItem kItem;
    if (m_iKind == SOURCE_BAG)
    {
        // The slot range is tested before the bag is asked. An item that is not consumable leaves
        // the dialog's text as it was.
        if (m_iValue >= 0 && m_iValue < STORE_BAG_SLOT_COUNT && pkTrade->GetBagItem(m_iValue, kItem) &&
            kItem.m_bConsumable)
        {
            pkTrade->SetAmountDialogText("");
            pkTrade->SetAmountDialogText(std::to_string(kItem.m_iAmount).c_str());
        }
    }
    else if (m_iKind == SOURCE_SHOP)
    {
        pkTrade->SetAmountDialogText("");
        std::string kProposal;
        const std::int32_t iWindow = pkTrade->GetShopWindowKind();
        // Buying proposes 99 whatever the value is. Selling proposes the whole amount of a
        // consumable found by serial; everything else leaves the field empty.
        if (iWindow == SHOP_BUY)
            kProposal = "99";
        else if (iWindow == SHOP_SALE && pkTrade->FindBagItemBySerial(m_iValue, kItem) && kItem.m_bConsumable)
            kProposal = std::to_string(kItem.m_iAmount);
        pkTrade->SetAmountDialogText(kProposal.c_str());
    }
    return 0;
}

std::int32_t CmdTradeSaveReturnStone::Execute()
{
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    // The two IDs are used only when a target merchant was found, so the initial zeros are not
    // sent.
    if (TradeCommandTarget* pkTrade = StoreTrade(); pkTrade && pkTrade->GetTargetMerchant(uiSecondID, uiObjectID))
        pkTrade->SaveReturnPoint(uiSecondID, uiObjectID);
    return 0;
}

std::int32_t CmdButtonItemRepair::Execute()
{
    ShowServiceBox(" ", "Item Repair", 1, true, "CID_EXCUTEITEMREPAIR");
    return 0;
}

std::int32_t CmdExcuteItemRepair::Execute()
{
    // The repair the question offers has no effect: its OK changes nothing.
    return 0;
}

std::int32_t CmdOpenItemChangeUI::Execute()
{
    if (TradeCommandTarget* pkTrade = StoreTrade())
        pkTrade->OpenItemChange();
    return 0;
}

std::int32_t CmdCloseItemChangeUI::Execute()
{
    if (TradeCommandTarget* pkTrade = StoreTrade())
        pkTrade->CloseItemChange();
    return 0;
}

std::int32_t CmdButtonItemChange::Execute()
{
    if (TradeCommandTarget* pkTrade = StoreTrade())
        pkTrade->StartItemChange(ITEM_CHANGE_SECONDS);
    return 0;
}

std::int32_t CmdRemoveItemChange::Execute()
{
    // No slot is passed, so the trade target determines what is removed.
    if (TradeCommandTarget* pkTrade = StoreTrade())
        pkTrade->RemoveItemChangeSlot();
    return 0;
}
