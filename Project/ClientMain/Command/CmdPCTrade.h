// The player trade's commands: the trade request and its answers, the money offer through the amount dialog, the
// lock, the confirmations and cancel, and items put on the table or taken back. They drive the trade through
// TradeCommandTarget; without it they do nothing. The amount, money and slot arguments are decimal numbers: a
// missing text or one without a number is refused and offers nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// A command whose argument is a decimal number; a text without one is refused and leaves no number.
class CmdTradeNumberCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdTradeNumberCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    bool HasNumber() const { return m_bHasNumber; }
    long long GetNumber() const { return m_llNumber; }

private:
    bool m_bHasNumber = false;
    long long m_llNumber = 0;
    std::string m_kText;
};

#define PC_TRADE_COMMAND(classname)                                                                                    \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char*) override { return true; } \
        std::int32_t Execute() override;                                                                               \
    };
#define PC_TRADE_NUMBER_COMMAND(classname)                                                                             \
    class classname : public CmdTradeNumberCommand                                                                     \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdTradeNumberCommand) public : std::int32_t Execute() override;                  \
    };

// "CID_ASKTRADE", "CID_ACCEPTASKTRADE", "CID_REFUSEASKTRADE", "CID_TRADECANCEL".
PC_TRADE_COMMAND(CmdAskTrade)
PC_TRADE_COMMAND(CmdAcceptAskTrade)
PC_TRADE_COMMAND(CmdRefuseAskTrade)
PC_TRADE_COMMAND(CmdTradeCancel)
// "CID_TRADESETUPMONEY": the amount dialog; "CID_TRADESENDUPMONEY": the money typed.
PC_TRADE_COMMAND(CmdTradeSetUpMoney)
PC_TRADE_NUMBER_COMMAND(CmdTradeSendUpMoney)
// "CID_TRADETOGGLELOCK", "CID_TRADECONFIRM", "CID_TRADECONFIRMITEMDATE".
PC_TRADE_COMMAND(CmdTradeToggleLock)
PC_TRADE_COMMAND(CmdTradeConfirm)
PC_TRADE_COMMAND(CmdTradeConfirmItemDate)
// "CID_TRADEADDITEM": the current bag slot's item with the amount ("MAX_COUNT_ERR_MSG1" above a stack's amount).
PC_TRADE_NUMBER_COMMAND(CmdTradeAddItem)
// "CID_TRADEREMOVEITEM": the trade slot's own item taken back.
PC_TRADE_NUMBER_COMMAND(CmdTradeRemoveItem)
