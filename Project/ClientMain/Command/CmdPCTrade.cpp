/*
 * Turns trade commands into calls on the trade target, which is looked up afresh at each Execute
 * and may be null. Number commands parse their text in SetArgument first, and Execute acts only if
 * that left a number in range. Execute returns 0 on every path, so a result tells the caller
 * nothing about whether the trade acted.
 */
#include "CmdPCTrade.h"

#include "CmdNumberText.h"
#include "TradeCommandTarget.h"

namespace
{
constexpr std::int32_t PC_TRADE_BAG_SLOTS = 120;

TradeCommandTarget* PCTrade()
{
    return TradeCommandTarget::Get();
}
} // namespace

bool CmdTradeNumberCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_kText = pcArgument;
    // No number: nothing is offered (rather than an undefined amount).
    m_bHasNumber = ReadArgumentNumber(pcArgument, m_llNumber);
    return m_bHasNumber;
}

std::int32_t CmdAskTrade::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
        pkTrade->RequestTrade();
    return 0;
}

std::int32_t CmdAcceptAskTrade::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
    {
        // The request takes 0 for yes and 1 for no, while the notice takes 1 for yes and 0 for no.
        pkTrade->AnswerTradeRequest(0);
        pkTrade->AnswerTradeNotice(1, 2);
    }
    return 0;
}

std::int32_t CmdRefuseAskTrade::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
    {
        pkTrade->AnswerTradeRequest(1);
        pkTrade->AnswerTradeNotice(0, 0);
    }
    return 0;
}

std::int32_t CmdTradeCancel::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
        pkTrade->CancelTrade();
    return 0;
}

std::int32_t CmdTradeSetUpMoney::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
        pkTrade->AskTradeMoney();
    return 0;
}

std::int32_t CmdTradeSendUpMoney::Execute()
{
    // The text itself goes on: the trade refuses one that is not all digits ("12abc").
    if (TradeCommandTarget* pkTrade = PCTrade(); pkTrade && HasNumber())
        pkTrade->OfferTradeMoney(GetArgument());
    return 0;
}

std::int32_t CmdTradeToggleLock::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
        pkTrade->ToggleTradeLock();
    return 0;
}

std::int32_t CmdTradeConfirm::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
        pkTrade->ConfirmTrade();
    return 0;
}

std::int32_t CmdTradeConfirmItemDate::Execute()
{
    if (TradeCommandTarget* pkTrade = PCTrade())
        pkTrade->ConfirmTradeFinal();
    return 0;
}

std::int32_t CmdTradeAddItem::Execute()
{
    TradeCommandTarget* pkTrade = PCTrade();
    // An amount that fits no stack offers nothing.
    if (!pkTrade || !HasNumber() || GetNumber() < 0 || GetNumber() > 0xFFFF)
        return 0;
    // The item comes from the bag slot current at execution, not from the argument, which holds
    // only the amount. Valid slots are 0 to 119.
    const std::int32_t iSlot = pkTrade->GetCurrentBagSlot();
    TradeCommandTarget::MarketItem kItem;
    if (iSlot < 0 || iSlot >= PC_TRADE_BAG_SLOTS || !pkTrade->GetBagItem(iSlot, kItem))
        return 0;
    // Only stackable consumables and materials are checked against the amount held: with 5 held,
    // asking for 6 shows the message and adds nothing. Other items skip this test.
    if (kItem.m_iMaxStack > 1 && (kItem.m_bConsumable || kItem.m_bMaterial) && kItem.m_iAmount < GetNumber())
    {
        pkTrade->Tell("MAX_COUNT_ERR_MSG1");
        return 0;
    }
    pkTrade->AddTradeBagItem(iSlot, static_cast<std::uint16_t>(GetNumber()));
    return 0;
}

std::int32_t CmdTradeRemoveItem::Execute()
{
    // The range is tested on the 64-bit number before narrowing, so 256 or -1 removes nothing
    // instead of wrapping to another slot.
    if (TradeCommandTarget* pkTrade = PCTrade(); pkTrade && HasNumber() && GetNumber() >= 0 && GetNumber() <= 0xFF)
        pkTrade->RemoveTradeItem(static_cast<std::int32_t>(GetNumber()));
    return 0;
}
