/*
 * Connects the amount dialog's buttons to the dialog: each Execute fetches the dialog through
 * GetInstancePointer, calls one method on it, and returns 0 whether or not there was a dialog to
 * act on.
 */
#include "UICalculatorCommands.h"

#include "UICalculator.h"

std::int32_t CmdUICalculateMenuCancel::Execute()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->Cancel();
    return 0;
}

bool CmdAddStringToEditBox::SetArgument(const char* pcArgument)
{
    // Null is stored as an empty text, because a std::string must not be assigned a null pointer
    // and Execute passes the stored text on unchecked.
    m_kText = pcArgument != nullptr ? pcArgument : "";
    return true;
}

std::int32_t CmdAddStringToEditBox::Execute()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->AppendText(m_kText.c_str());
    return 0;
}

std::int32_t CmdEditBoxClear::Execute()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->ClearText();
    return 0;
}

std::int32_t CmdBackSpace::Execute()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->Backspace();
    return 0;
}

std::int32_t CmdOKButton::Execute()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->Confirm();
    return 0;
}

std::int32_t CmdAllAmount::Execute()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->All();
    return 0;
}
