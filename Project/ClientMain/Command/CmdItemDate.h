// CmdCloseItemDateMsgBox ("CID_CLOSEITEMDATE_END"): closes the cash-item expiry notice whose id is the argument
// text (a decimal number); another argument closes nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

class CmdCloseItemDateMsgBox : public CAppCommandBase
{
    AppDeclareCommand(CmdCloseItemDateMsgBox, CAppCommandBase)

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
