/*
 * Turns layout command texts into calls on UICommandTarget. SetArgument splits the text at commas
 * and stores the fields; Execute then finds the control or form and acts on it, doing nothing when
 * the lookup fails. Commands with a single target share CmdUITargetCommand, which stores an id and
 * resolves it at run time, while the sub-form commands resolve their form already in SetArgument.
 * Several parsers store fields before they return false, so a refused argument can still change
 * what Execute does. Execute returns 0 in every case.
 */
#include "CmdUI.h"

#include "AppSoundManager.h"
#include "CAppScreenSettings.h"
#include "CAppTokenizer.h"
#include "UICommandTarget.h"

#include <cstdlib>
#include <cstring>

namespace
{
// A UI id from a number or a "UID_" name; -1 for null or an unknown name.
std::int32_t ParseTarget(const char* pcText)
{
    if (!pcText)
        return -1;
    // A number wins over a name lookup: "120" is id 120, and only text that does not parse goes to
    // GetID. A negative number is returned as it is and refused later by FindTarget.
    std::int32_t iID = 0;
    if (NiRefString(pcText).ToInt(iID))
        return iID;
    UICommandTarget* pkUI = UICommandTarget::Get();
    return pkUI ? pkUI->GetID(pcText) : -1;
}

// A bool field; false when it is missing or not a bool.
bool ParseBool(const NiRefString& kField)
{
    bool bValue = false;
    return kField.ToBool(bValue) && bValue;
}

// The position in the word list plus one is the enum value, so the order must match the ALIGN_
// constants: "RIGHT" at index 2 gives 3. The comparison is case-sensitive, so "right" gives
// ALIGN_NONE.
std::int32_t ParseAlignMode(const NiRefString& kWord)
{
    static const char* const s_apcWords[] = {"LEFT", "TOP", "RIGHT", "BOTTOM", "CENTER"};
    for (std::int32_t i = 0; i < 5; i++)
    {
        if (std::strcmp(kWord.GetText(), s_apcWords[i]) == 0)
            return i + 1;
    }
    return CmdSetAlignPosition::ALIGN_NONE;
}
} // namespace

// Returns true even when no target was found; -1 then replaces any earlier target and Execute does
// nothing.
bool CmdUITargetCommand::SetArgument(const char* pcArgument)
{
    m_iTarget = ParseTarget(pcArgument);
    return true;
}

// A non-null result also proves that UICommandTarget exists, which is why the Execute methods call
// through Get() without testing it again.
UIObjectBase* CmdUITargetCommand::FindTarget() const
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    return pkUI && m_iTarget >= 0 ? pkUI->FindObjectByID(m_iTarget) : nullptr;
}

std::int32_t CmdUIToggleCheckBox::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->ToggleCheck(pkObject);
    return 0;
}

std::int32_t CmdUIScrollUp::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->ScrollUp(pkObject);
    return 0;
}

std::int32_t CmdUIScrollDown::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->ScrollDown(pkObject);
    return 0;
}

// The flag picks the direction: true steps forward here, false steps back in CmdUIPrevStateImg.
std::int32_t CmdUINextStateImg::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->StepStateImage(pkObject, true);
    return 0;
}

std::int32_t CmdUIPrevStateImg::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->StepStateImage(pkObject, false);
    return 0;
}

std::int32_t CmdUIShow::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
    {
        UICommandTarget::Get()->SetShow(pkObject, true);
        // Showing also raises the object; CmdUISetFocus only raises it and leaves its shown state
        // alone.
        UICommandTarget::Get()->BringToTop(pkObject);
    }
    return 0;
}

std::int32_t CmdUIHide::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->SetShow(pkObject, false);
    return 0;
}

std::int32_t CmdUISetFocus::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->BringToTop(pkObject);
    return 0;
}

// The target is stored before the position is checked: "12" returns false yet leaves target 12
// set. With "12,abc" the result is true and the earlier position stays.
bool CmdUIScrollPosition::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kTarget = kTokens.NextToken(",");
    if (kTarget.IsEmpty())
        return false;
    m_iTarget = ParseTarget(kTarget.GetText());
    const NiRefString kPosition = kTokens.NextToken(",");
    if (kPosition.IsEmpty())
        return false;
    // Parsed in single precision and then widened, so "0.1" is stored as about 0.1000000015.
    float fPosition = 0.0f;
    if (kPosition.ToFloat(fPosition))
        m_dPosition = fPosition;
    return true;
}

std::int32_t CmdUIScrollPosition::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->SetScrollPos(pkObject, m_dPosition);
    return 0;
}

bool CmdUIClear::SetArgument(const char* pcArgument)
{
    CAppTokenizer kTokens(pcArgument ? pcArgument : "");
    const NiRefString kTarget = kTokens.NextToken(",");
    // Both fields are stored whatever the return value. A target without a second field returns
    // false but leaves a working unconditional reset for Execute.
    m_iTarget = kTarget.IsEmpty() ? -1 : ParseTarget(kTarget.GetText());
    const NiRefString kBlank = kTokens.NextToken(",");
    m_bOnlyWhenBlank = ParseBool(kBlank);
    return !kBlank.IsEmpty();
}

std::int32_t CmdUIClear::Execute()
{
    UIObjectBase* pkObject = FindTarget();
    UICommandTarget* pkUI = UICommandTarget::Get();
    // pkUI needs no test of its own: a null one makes FindTarget return null, and the || stops
    // there.
    if (!pkObject || !pkUI->IsEditBox(pkObject))
        return 0;
    if (m_bOnlyWhenBlank)
    {
        const char* pcText = pkUI->GetEditText(pkObject);
        // Only the space character counts as blank: two spaces let the reset go on, while " a" or
        // a tab ends it. A null or empty text counts as blank.
        for (const char* pc = pcText ? pcText : ""; *pc; pc++)
        {
            if (*pc != ' ')
                return 0;
        }
    }
    pkUI->RestoreEditText(pkObject);
    return 0;
}

bool CmdUISound::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // The text is not split, so a comma becomes part of the sound name.
    m_kName = pcArgument;
    return true;
}

std::int32_t CmdUISound::Execute()
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    if (pkSound && !m_kName.IsEmpty())
        pkSound->PlaySound(m_kName.GetText());
    return 0;
}

bool CmdUIMessageBox::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    // Commas separate the fields, so neither title nor text can contain one.
    m_kTitle = kTokens.NextToken(",");
    m_kText = kTokens.NextToken(",");
    const NiRefString kKind = kTokens.NextToken(",");
    const NiRefString kPosition = kTokens.NextToken(",");
    const NiRefString kModal = kTokens.NextToken(",");
    // A missing kind or position keeps the value the member already had, whereas a missing modal
    // field sets it to false.
    if (!kKind.IsEmpty())
        kKind.ToInt(m_iKind);
    if (!kPosition.IsEmpty())
        kPosition.ToInt(m_iPosition);
    m_bModal = ParseBool(kModal);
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
    // atoi gives 0 for text that is no number, and 0 passes the test in Execute; only a negative
    // id, such as the initial -1, closes nothing.
    m_iBoxID = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdUICloseMessageBox::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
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

bool CmdSubFormCommand::SetArgument(const char* pcArgument)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    // The form pointer is kept from here until Execute, so the form must still exist by then. A
    // failed lookup clears the form of an earlier argument.
    m_pkForm = pcArgument && pkUI ? pkUI->FindForm(pcArgument) : nullptr;
    return m_pkForm != nullptr;
}

std::int32_t CmdShowSubForm::Execute()
{
    // The command target is looked up again because the stored form says nothing about whether the
    // target still exists at this point.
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
    // A missing second field means false, so a form name alone selects the toggle.
    m_bClose = ParseBool(kTokens.NextToken(","));
    return true;
}

std::int32_t CmdUIToggleActiveForm::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI || m_kFormName.IsEmpty())
        return 0;
    UIObjectBase* pkForm = pkUI->FindObject(m_kFormName.GetText());
    // FindObject can return any kind of object, so the kind is tested before the form calls below.
    if (!pkForm || !pkUI->IsForm(pkForm))
        return 0;
    // Closing works the same whether or not the form is shown: it hides the form, drops its child
    // pop-up and clears the current pop-up.
    if (m_bClose)
    {
        pkUI->SetShow(pkForm, false);
        pkUI->SetChildPopup(pkForm, nullptr);
        pkUI->SetPopup(nullptr);
        return 0;
    }
    // The toggle registers the form as the pop-up only when it becomes visible; hiding it this way
    // does not touch the pop-up registration.
    const bool bShow = !pkUI->IsShown(pkForm);
    pkUI->SetShow(pkForm, bShow);
    if (bShow)
        pkUI->SetPopup(pkForm);
    return 0;
}

bool CmdSetAlignPosition::SetArgument(const char* pcArgument)
{
    CAppTokenizer kTokens(pcArgument ? pcArgument : "");
    m_kFormName = kTokens.NextToken(",");
    // Unknown or missing words reset the mode to ALIGN_NONE, whereas a missing x or y keeps its
    // earlier value.
    m_iHorizontal = ParseAlignMode(kTokens.NextToken(","));
    m_iVertical = ParseAlignMode(kTokens.NextToken(","));
    const NiRefString kX = kTokens.NextToken(",");
    const NiRefString kY = kTokens.NextToken(",");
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
    // Without screen settings the size counts as 0, so a form 200 wide aligned "RIGHT" with x -10
    // lands at -210.
    const std::int32_t iScreenWidth = pkScreen ? std::int32_t(pkScreen->m_uiScreenWidth) : 0;
    const std::int32_t iScreenHeight = pkScreen ? std::int32_t(pkScreen->m_uiScreenHeight) : 0;
    // The offset is added to the aligned edge. On a 1024x768 screen a 200x100 form with "RIGHT", x
    // -10 gets left 1024 - 200 - 10 = 814, and "CENTER", y 0 gets top (768 - 100) / 2 = 334. A
    // mode that does not fit its axis, such as "TOP" as the horizontal word, matches no branch:
    // that coordinate stays 0 and its offset is ignored.
    std::int32_t iLeft = 0, iTop = 0;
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
    // SetPos gets 16-bit coordinates, so only results from -32768 to 32767 arrive unchanged.
    pkUI->SetPos(pkForm, static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop));
    return 0;
}

// No argument or target id is involved, so this needs only the command target itself;
// CmdUIButtonMenuExit works the same way.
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
