/*
 * Runs the layout commands that work on whole forms. SetArgument splits the text at commas and
 * stores the fields, and Execute later applies them through UICommandTarget. The sub-form commands
 * differ in that they look up the form while taking the argument and keep the pointer, so that
 * form must still exist when Execute runs. The other form commands keep the name and look it up on
 * each run.
 */
#include "CmdUIForm.h"

#include "CAppScreenSettings.h"
#include "CAppTokenizer.h"
#include "CmdUIArguments.h"
#include "UICommandTarget.h"

#include <cstring>

namespace
{
std::int32_t ParseAlignMode(const NiRefString& kWord)
{
    static const char* const s_apcWords[] = {"LEFT", "TOP", "RIGHT", "BOTTOM", "CENTER"};
    // The word order must match the ALIGN_ values, since the result is the index plus one: "RIGHT"
    // at index 2 gives 3, ALIGN_RIGHT. The comparison is case-sensitive.
    for (std::int32_t i = 0; i < 5; i++)
    {
        if (std::strcmp(kWord.GetText(), s_apcWords[i]) == 0)
            return i + 1;
    }
    return CmdSetAlignPosition::ALIGN_NONE;
}
} // namespace

bool CmdSubFormCommand::SetArgument(const char* pcArgument)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    // Assigned on every call, so a refused argument also clears a form found earlier.
    m_pkForm = pcArgument && pkUI ? pkUI->FindForm(pcArgument) : nullptr;
    return m_pkForm != nullptr;
}

std::int32_t CmdShowSubForm::Execute()
{
    if (m_pkForm && UICommandTarget::Get())
        UICommandTarget::Get()->ShowSubForm(m_pkForm, true);
    return 0;
}

std::int32_t CmdHideSubForm::Execute()
{
    if (m_pkForm && UICommandTarget::Get())
        UICommandTarget::Get()->ShowSubForm(m_pkForm, false);
    return 0;
}

bool CmdUIToggleActiveForm::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    m_kFormName = kTokens.NextToken(",");
    m_bClose = CmdUIFlag(kTokens.NextToken(","));
    return true;
}

std::int32_t CmdUIToggleActiveForm::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI || m_kFormName.IsEmpty())
        return 0;
    UIObjectBase* pkForm = pkUI->FindObject(m_kFormName.GetText());
    // FindObject can return any kind of object, so the form test keeps the pop-up calls away from
    // other controls.
    if (!pkForm || !pkUI->IsForm(pkForm))
        return 0;
    // Closing hides the form whatever its state, then clears its child pop-up and the current
    // pop-up.
    if (m_bClose)
    {
        pkUI->SetShow(pkForm, false);
        pkUI->SetChildPopup(pkForm, nullptr);
        pkUI->SetPopup(nullptr);
        return 0;
    }
    const bool bShow = !pkUI->IsShown(pkForm);
    pkUI->SetShow(pkForm, bShow);
    // Only opening registers the form as the pop-up; toggling it shut leaves the pop-up setting
    // untouched.
    if (bShow)
        pkUI->SetPopup(pkForm);
    return 0;
}

bool CmdSetAlignPosition::SetArgument(const char* pcArgument)
{
    CAppTokenizer kTokens(pcArgument ? pcArgument : "");
    m_kFormName = kTokens.NextToken(",");
    m_iHorizontal = ParseAlignMode(kTokens.NextToken(","));
    m_iVertical = ParseAlignMode(kTokens.NextToken(","));
    const NiRefString kX = kTokens.NextToken(",");
    const NiRefString kY = kTokens.NextToken(",");
    // An empty offset field keeps the value already held, which is 0 on a new command.
    if (!kX.IsEmpty())
        kX.ToInt(m_iX);
    if (!kY.IsEmpty())
        kY.ToInt(m_iY);
    return true;
}

std::int32_t CmdSetAlignPosition::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkForm = pkUI && !m_kFormName.IsEmpty() ? pkUI->FindForm(m_kFormName.GetText()) : nullptr;
    if (!pkForm)
        return 0;
    std::int32_t iWidth = 0, iHeight = 0;
    pkUI->GetSize(pkForm, iWidth, iHeight);
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    // Without screen settings the size counts as 0, so right, bottom and centre alignment are then
    // measured from 0.
    const std::int32_t iScreenWidth = pkScreen ? std::int32_t(pkScreen->m_uiScreenWidth) : 0;
    const std::int32_t iScreenHeight = pkScreen ? std::int32_t(pkScreen->m_uiScreenHeight) : 0;
    // A mode that does not belong to its axis, such as "TOP" given as the horizontal word, leaves
    // that coordinate at 0 and ignores its offset.
    std::int32_t iLeft = 0, iTop = 0;
    // The offset is added after aligning. With a screen 1024 wide, a form 200 wide and x = -10,
    // LEFT gives -10, RIGHT gives 814 and CENTER gives 402.
    if (m_iHorizontal == ALIGN_LEFT)
        iLeft = m_iX;
    else if (m_iHorizontal == ALIGN_RIGHT)
        iLeft = iScreenWidth - iWidth + m_iX;
    else if (m_iHorizontal == ALIGN_CENTER)
        iLeft = (iScreenWidth - iWidth) / 2 + m_iX;
    if (m_iVertical == ALIGN_TOP)
        iTop = m_iY;
    else if (m_iVertical == ALIGN_BOTTOM)
        iTop = iScreenHeight - iHeight + m_iY;
    else if (m_iVertical == ALIGN_CENTER)
        iTop = (iScreenHeight - iHeight) / 2 + m_iY;
    // The casts keep 16 bits, so positions have to lie between -32768 and 32767.
    pkUI->SetPos(pkForm, static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop));
    return 0;
}

std::int32_t CmdHideCalculate::Execute()
{
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->CloseCalculator();
    return 0;
}

std::int32_t CmdUIButtonMenuExit::Execute()
{
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->CloseButtonMenu();
    return 0;
}
