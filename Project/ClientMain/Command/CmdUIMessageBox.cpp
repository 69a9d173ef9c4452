/*
 * Opens and closes message boxes from comma-separated or numeric arguments. SetArgument only
 * stores the values, and Execute passes them to UICommandTarget, doing nothing when that is
 * missing.
 */
#include "CmdUIMessageBox.h"

#include "CAppTokenizer.h"
#include "CmdUIArguments.h"
#include "UICommandTarget.h"

#include <cstdlib>

bool CmdUIMessageBox::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    m_kTitle = kTokens.NextToken(",");
    m_kText = kTokens.NextToken(",");
    const NiRefString kKind = kTokens.NextToken(",");
    const NiRefString kPosition = kTokens.NextToken(",");
    const NiRefString kModal = kTokens.NextToken(",");
    // An omitted kind or position keeps the stored value, 0 on a new command.
    if (!kKind.IsEmpty())
        kKind.ToInt(m_iKind);
    if (!kPosition.IsEmpty())
        kPosition.ToInt(m_iPosition);
    m_bModal = CmdUIFlag(kModal);
    // The fields are already stored when this refuses the argument.
    return !m_kTitle.IsEmpty() && !m_kText.IsEmpty();
}

std::int32_t CmdUIMessageBox::Execute()
{
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->ShowMessageBox(m_kTitle.GetText(), m_kText.GetText(), m_iKind, m_iPosition, m_bModal);
    return 0;
}

bool CmdUICloseMessageBox::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // atoi gives 0 for text that does not start with a number, and Execute accepts 0 as an id.
    m_iBoxID = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdUICloseMessageBox::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    // The initial id -1 marks that no box was chosen.
    if (pkUI && m_iBoxID >= 0)
        pkUI->CloseMessageBox(m_iBoxID);
    return 0;
}

bool CmdUIClosePopupEditBox::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_iValue = std::atoi(pcArgument);
    return true;
}
