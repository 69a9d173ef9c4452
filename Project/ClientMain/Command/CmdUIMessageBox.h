// The generic UI commands of message boxes: open one, close one by id, and the two that only take an argument
// (command message box, pop-up edit box). Main thread only.
#pragma once

#include "CAppCommandBase.h"
#include "NiRefString.h"

#include <cstdint>

class CmdUIMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUIMessageBox, CAppCommandBase)

        public :
        // Title, text, kind, position, modal; false for a null text or an empty title or text.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    NiRefString m_kTitle;
    NiRefString m_kText;
    std::int32_t m_iKind = 0;
    std::int32_t m_iPosition = 0;
    bool m_bModal = false;
};

class CmdUICmdMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUICmdMessageBox, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

// A message box id (atoi); a null text is refused.
class CmdUICloseMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUICloseMessageBox, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iBoxID = -1;
};

class CmdUIClosePopupEditBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUIClosePopupEditBox, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

private:
    std::int32_t m_iValue = -1;
};
