// The cash windows' commands: "CID_TOGGLEUICASHITEMLIST" (the cash item list), "CID_MOVETOINVEN_CASHITEM" (the
// row of the argument, a decimal number, of the current tab into the bag) and "CID_TOGGLECASHMALL" (the cash
// mall). Each works on its system, made on first use. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

class CmdToggleUICashItemList : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleUICashItemList, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdMoveToInvenCashItem : public CAppCommandBase
{
    AppDeclareCommand(CmdMoveToInvenCashItem, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.GetText(); }
    std::int32_t Execute() override;

private:
    NiRefString m_kArgument;
};

class CmdToggleCashMall : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleCashMall, CAppCommandBase)

        public : std::int32_t Execute() override;
};
