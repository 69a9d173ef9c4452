// The six commands of the amount dialog's buttons, registered by the dialog when it is made; each runs one
// operation of the dialog (when it exists). Main thread only.
#pragma once

#include <string>

#include "CAppCommandBase.h"

class CmdUICalculateMenuCancel : public CAppCommandBase
{
    AppDeclareCommand(CmdUICalculateMenuCancel, CAppCommandBase) public : std::int32_t Execute() override;
};

// Appends its argument to the number field.
class CmdAddStringToEditBox : public CAppCommandBase
{
    AppDeclareCommand(CmdAddStringToEditBox, CAppCommandBase) public
        : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::string m_kText;
};

class CmdEditBoxClear : public CAppCommandBase
{
    AppDeclareCommand(CmdEditBoxClear, CAppCommandBase) public : std::int32_t Execute() override;
};

class CmdBackSpace : public CAppCommandBase
{
    AppDeclareCommand(CmdBackSpace, CAppCommandBase) public : std::int32_t Execute() override;
};

class CmdOKButton : public CAppCommandBase
{
    AppDeclareCommand(CmdOKButton, CAppCommandBase) public : std::int32_t Execute() override;
};

class CmdAllAmount : public CAppCommandBase
{
    AppDeclareCommand(CmdAllAmount, CAppCommandBase) public : std::int32_t Execute() override;
};
