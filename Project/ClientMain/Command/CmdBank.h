// The bank's commands: the personal and shared bank windows and their three pages, the deposit and withdraw
// dialogs with their "all", storing the current bag item and taking a bank item back, the picked item's amount
// for the amount dialog, and the page buttons' drop (CmdMoveBankItem, not in the start-up table: the client gives
// one to the three page buttons and it runs at once). They drive the bank through TradeCommandTarget; without it
// they do nothing. A whole-number argument is read as a decimal number (a missing text is refused). Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// A command whose argument is one decimal number (0 for no digits); a missing text is refused.
class CmdBankNumberCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdBankNumberCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    std::int32_t GetNumber() const { return m_iNumber; }

private:
    std::int32_t m_iNumber = 0;
    std::string m_kText;
};

#define BANK_COMMAND(classname)                                                                                        \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char*) override { return true; } \
        std::int32_t Execute() override;                                                                               \
    };
#define BANK_NUMBER_COMMAND(classname)                                                                                 \
    class classname : public CmdBankNumberCommand                                                                      \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdBankNumberCommand) public : std::int32_t Execute() override;                   \
    };

// "CID_BANK_SYSTEM_BANK_OPEN", "CID_BANK_SYSTEM_ACCOUNT_BANK_OPEN": the personal or shared bank.
BANK_COMMAND(CmdShowBankUI)
BANK_COMMAND(CmdShowPublicBankUI)
// "CID_UITOGGLEBANK", "CID_BANK_SYSTEM_BANK_CLOSE": once a bank exists.
BANK_COMMAND(CmdToggleBankUI)
BANK_COMMAND(CmdHideBankUI)
// "CID_UITOGGLEBANKINVEN1" to "3": the pages.
BANK_COMMAND(CmdBankBtn1)
BANK_COMMAND(CmdBankBtn2)
BANK_COMMAND(CmdBankBtn3)
// "CID_BANKDEPOSIT", "CID_BANKWITHDRAW": the amount dialog for money.
BANK_COMMAND(CmdBankDeposit)
BANK_COMMAND(CmdBankWithdraw)
// "CID_BANKSETMAXDEPOSIT": the player's money up to 1,000,000,000; "CID_BANKSETMAXWITHDRAW": the bank's money.
BANK_COMMAND(CmdSetMaxDepositMoney)
BANK_COMMAND(CmdSetMaxWithdrawMoney)
// "CID_BANK_ITEM_AMOUNT_TO_CALCULATOR": the picked bank item's amount (a stack's whole amount, else 1).
BANK_COMMAND(CmdSetBankItemAmountToCalculator)
// "CID_BANKDEPOSITMONEY", "CID_BANKWITHDRAWMONEY": the amount typed.
BANK_NUMBER_COMMAND(CmdDepositMoney)
BANK_NUMBER_COMMAND(CmdWithdrawMoney)
// "CID_ADDINVENITEMTOBANK": the current bag slot's item, amount 0 storing 1.
BANK_NUMBER_COMMAND(CmdAddInvenItemToBank)
// "CID_USEBSNKINVENSLOT": the bank slot's item into the bag.
BANK_NUMBER_COMMAND(CmdUseBankInvenSlot)
// "CID_ADDBANKITEMTOINVEN": changes nothing.
BANK_NUMBER_COMMAND(CmdAddBankItemToInven)

// A bank icon dropped on a page button: "source kind,value,button name".
class CmdMoveBankItem : public CAppCommandBase
{
    AppDeclareCommand(CmdMoveBankItem, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iSourceKind = 0;
    std::int32_t m_iValue = 0;
    std::string m_kButton;
};
