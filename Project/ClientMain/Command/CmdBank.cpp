/*
 * Turns bank window actions into calls on TradeCommandTarget, which does the actual work. Commands
 * that act on an open or known bank go through ExistingBank and do nothing until HasBank is true;
 * the opening and item commands need only the target itself. Number commands parse their text in
 * SetArgument and use it in Execute. The money dialogs tie several commands together: one opens
 * the dialog, another fills in the maximum and a third passes on the typed amount.
 */
#include "CmdBank.h"

#include <cstdio>
#include <string>

#include "CmdNumberText.h"
#include "InventoryCommandTarget.h"
#include "TradeCommandTarget.h"

namespace
{
// Valid bag slots are 0 to 119; CmdAddInvenItemToBank checks this before it reads the bag.
constexpr std::int32_t BANK_BAG_SLOTS = 120;
constexpr double BANK_MAX_DEPOSIT = 1000000000.0;

TradeCommandTarget* BankTrade()
{
    return TradeCommandTarget::Get();
}

// The target once a bank exists, else null.
TradeCommandTarget* ExistingBank()
{
    TradeCommandTarget* pkTrade = TradeCommandTarget::Get();
    return pkTrade && pkTrade->HasBank() ? pkTrade : nullptr;
}

std::string MoneyText(double dMoney)
{
    char acText[64];
    // No decimals and no exponent, so 1000000000.0 becomes "1000000000", plain digits for the
    // amount dialog.
    std::snprintf(acText, sizeof(acText), "%.0f", dMoney);
    return acText;
}

// A decimal number within the 32-bit range (no number: 0).
std::int32_t ReadNumber(const char* pcText)
{
    long long llValue = 0;
    ReadArgumentNumber(pcText, llValue);
    // Saturating keeps a huge number at the 32-bit limit instead of letting it wrap to an
    // unrelated value: 3000000000 becomes 2147483647.
    return SaturateToInt32(llValue);
}
} // namespace

bool CmdBankNumberCommand::SetArgument(const char* pcArgument)
{
    // Refused before anything is stored, so the previous text and number stay.
    if (!pcArgument)
        return false;
    // The text is kept beside the number because the money commands pass it on unparsed, which
    // spares amounts above the 32-bit range from saturation.
    m_kText = pcArgument;
    m_iNumber = ReadNumber(pcArgument);
    return true;
}

std::int32_t CmdShowBankUI::Execute()
{
    if (TradeCommandTarget* pkTrade = BankTrade())
        pkTrade->OpenBank(0);
    return 0;
}

std::int32_t CmdShowPublicBankUI::Execute()
{
    // The argument 1 selects the shared bank, where CmdShowBankUI passes 0. Neither asks for an
    // existing bank.
    if (TradeCommandTarget* pkTrade = BankTrade())
        pkTrade->OpenBank(1);
    return 0;
}

std::int32_t CmdToggleBankUI::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->ToggleBank();
    return 0;
}

std::int32_t CmdHideBankUI::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->HideBank();
    return 0;
}

std::int32_t CmdBankBtn1::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->ShowBankPage(0);
    return 0;
}

std::int32_t CmdBankBtn2::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->ShowBankPage(1);
    return 0;
}

std::int32_t CmdBankBtn3::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->ShowBankPage(2);
    return 0;
}

std::int32_t CmdBankDeposit::Execute()
{
    // The dialog gets the names of its follow-up commands: CmdDepositMoney for the typed amount
    // and CmdSetMaxDepositMoney for the maximum.
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->OpenAmountDialog("BANK_DEPOSIT", "CID_BANKDEPOSITMONEY", "", "CID_BANKSETMAXDEPOSIT", 0, false);
    return 0;
}

std::int32_t CmdBankWithdraw::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->OpenAmountDialog("BANK_WITHDRAW", "CID_BANKWITHDRAWMONEY", "", "CID_BANKSETMAXWITHDRAW", 0, false);
    return 0;
}

std::int32_t CmdSetMaxDepositMoney::Execute()
{
    TradeCommandTarget* pkBank = ExistingBank();
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    if (!pkBank || !pkInventory)
        return 0;
    const double dMoney = pkInventory->GetMoney();
    // Money of 2500000000 is offered as 1000000000. The withdraw counterpart applies no such
    // limit.
    pkBank->SetAmountDialogText(MoneyText(dMoney > BANK_MAX_DEPOSIT ? BANK_MAX_DEPOSIT : dMoney).c_str());
    return 0;
}

std::int32_t CmdSetMaxWithdrawMoney::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->SetAmountDialogText(MoneyText(pkBank->GetBankMoney()).c_str());
    return 0;
}

std::int32_t CmdSetBankItemAmountToCalculator::Execute()
{
    TradeCommandTarget* pkTrade = BankTrade();
    TradeCommandTarget::MarketItem kItem;
    // The order matters: kItem is read only after GetPickedBankItem has succeeded. An item that
    // cannot stack leaves the dialog's text alone.
    if (!pkTrade || !pkTrade->GetPickedBankItem(kItem) || kItem.m_iMaxStack <= 1)
        return 0;
    // Consumables, materials, quest items, ammunition and bait give their whole stack.
    const std::int32_t iCategory = kItem.m_iCategory;
    // An amount of 37 in category 4 offers "37"; in any category outside these four it offers "1",
    // even though the item can stack.
    const bool bStack = iCategory == 2 || iCategory == 4 || iCategory == 7 || iCategory == 8;
    pkTrade->SetAmountDialogText(std::to_string(bStack ? kItem.m_iAmount : 1).c_str());
    return 0;
}

std::int32_t CmdDepositMoney::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->DepositMoney(GetArgument());
    return 0;
}

std::int32_t CmdWithdrawMoney::Execute()
{
    if (TradeCommandTarget* pkBank = ExistingBank())
        pkBank->WithdrawMoney(GetArgument());
    return 0;
}

std::int32_t CmdAddInvenItemToBank::Execute()
{
    TradeCommandTarget* pkTrade = BankTrade();
    if (!pkTrade)
        return 0;
    const std::int32_t iSlot = pkTrade->GetCurrentBagSlot();
    TradeCommandTarget::MarketItem kItem;
    // The range test comes first, so GetBagItem is not asked for a slot outside the bag.
    if (iSlot < 0 || iSlot >= BANK_BAG_SLOTS || !pkTrade->GetBagItem(iSlot, kItem))
        return 0;
    // Amount 0 stores one piece; an amount outside a stack's range is refused.
    const std::int32_t iAmount = GetNumber() == 0 ? 1 : GetNumber();
    // Checked before the cast to 16 bits, which would otherwise turn 70000 into 4464.
    if (iAmount < 0 || iAmount > 0xFFFF)
        return 0;
    pkTrade->AddBagItemToBank(iSlot, static_cast<std::uint16_t>(iAmount));
    return 0;
}

std::int32_t CmdUseBankInvenSlot::Execute()
{
    // The slot must fit 16 bits. A text without a number reads as 0 and so means slot 0.
    if (TradeCommandTarget* pkTrade = BankTrade(); pkTrade && GetNumber() >= 0 && GetNumber() <= 0xFFFF)
        pkTrade->TakeBankItemToBag(GetNumber());
    return 0;
}

std::int32_t CmdAddBankItemToInven::Execute()
{
    return 0;
}

bool CmdMoveBankItem::SetArgument(const char* pcArgument)
{
    // Old values are cleared even when the text is then refused, so a reused command cannot run
    // with an earlier drop's data.
    m_iSourceKind = m_iValue = 0;
    m_kButton.clear();
    if (!pcArgument)
        return false;
    const std::string kText(pcArgument);
    const std::size_t stFirst = kText.find(',');
    // For "1,25,BT" the commas are at 1 and 4, giving kind 1, value 25 and button "BT". Missing
    // parts keep 0 or the empty name.
    const std::size_t stSecond = stFirst == std::string::npos ? std::string::npos : kText.find(',', stFirst + 1);
    m_iSourceKind = ReadNumber(kText.substr(0, stFirst).c_str());
    // With no second comma the count becomes very large and substr stops at the end of the text,
    // so "1,25" still gives 25.
    if (stFirst != std::string::npos)
        m_iValue = ReadNumber(kText.substr(stFirst + 1, stSecond - stFirst - 1).c_str());
    // At most 255 characters are kept, and further commas stay part of the name.
    if (stSecond != std::string::npos)
        m_kButton = kText.substr(stSecond + 1, 255);
    return true;
}

std::int32_t CmdMoveBankItem::Execute()
{
    if (TradeCommandTarget* pkTrade = BankTrade())
        pkTrade->MoveBankItemToPage(m_iSourceKind, m_iValue, m_kButton.c_str());
    return 0;
}
