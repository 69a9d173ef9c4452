/*
 * Runs commands that act on a single control. SetArgument turns the text into an id, and Execute
 * resolves that id to an object on each run, so a control created or destroyed in between is
 * handled. Most commands then make one UICommandTarget call. The visibility toggle also finds the
 * layer and passes through the virtual SetVisible, where a derived command can add its own
 * behaviour.
 */
#include "CmdUITarget.h"

#include "CAppTokenizer.h"
#include "CmdUIArguments.h"
#include "UICommandTarget.h"
#include "QuestCommandTarget.h"
#include "CAppCharacterStatusWindow.h"

#include <cstring>

bool CmdUITargetCommand::SetArgument(const char* pcArgument)
{
    // An unknown name is accepted and stored as -1, which FindTarget later turns into null.
    m_iTarget = CmdUITargetID(pcArgument);
    return true;
}

UIObjectBase* CmdUITargetCommand::FindTarget() const
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    return pkUI && m_iTarget >= 0 ? pkUI->FindObjectByID(m_iTarget) : nullptr;
}

std::int32_t CmdUIToggleCheckBox::Execute()
{
    // A non-null result proves that UICommandTarget exists, so the commands here that use
    // FindTarget call Get() without testing it.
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
        // Raised without regard to a layer, unlike the toggle, which stays within the layer that
        // holds the object.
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

std::int32_t CmdUIToggleVisible::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    std::int32_t iLayer = NO_UI_LAYER;
    UIObjectBase* pkObject = pkUI && m_iTarget >= 0 ? pkUI->FindObjectAndLayer(m_iTarget, iLayer) : nullptr;
    // The virtual call lets the dialog toggle reuse this Execute and add its sounds.
    if (pkObject)
        SetVisible(pkObject, !pkUI->IsShown(pkObject), iLayer);
    return 0;
}

void CmdUIToggleVisible::SetVisible(UIObjectBase* pkObject, bool bShow, std::int32_t iLayer)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI || !pkObject)
        return;
    pkUI->SetShow(pkObject, bShow);
    // Everything below concerns only a form that has just been shown.
    if (!bShow || !pkUI->IsForm(pkObject))
        return;
    if (iLayer >= 0 && iLayer < NO_UI_LAYER)
        pkUI->BringToTopOfLayer(pkObject, iLayer);
    QuestCommandTarget* pkQuest = QuestCommandTarget::Get();
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // A missing status window counts as level 0, so the form still shows and rises but no tutorial
    // is told.
    const std::int32_t iLevel = pkStatus ? pkStatus->GetLevel(0) : 0;
    if (!pkQuest || iLevel <= 0)
        return;
    if (iLevel >= 2)
    {
        pkQuest->OnWindowOpened(pkObject);
        return;
    }
    constexpr const char* SKILL_VIEW = "UID_SKILLVIEW";
    // Reached only at level 1. The form's name is compared, then the object is looked up again by
    // that name and the one found is reported.
    if (std::strcmp(pkUI->GetName(pkObject), SKILL_VIEW) == 0)
    {
        if (UIObjectBase* pkSkillView = pkUI->FindObject(SKILL_VIEW))
            pkQuest->OnWindowOpened(pkSkillView);
    }
}

std::int32_t CmdUISetFocus::Execute()
{
    if (UIObjectBase* pkObject = FindTarget())
        UICommandTarget::Get()->BringToTop(pkObject);
    return 0;
}

bool CmdUIScrollPosition::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kTarget = kTokens.NextToken(",");
    if (kTarget.IsEmpty())
        return false;
    // Stored before the position is checked, so "12" alone is refused but leaves the target at 12.
    m_iTarget = CmdUITargetID(kTarget.GetText());
    const NiRefString kPosition = kTokens.NextToken(",");
    if (kPosition.IsEmpty())
        return false;
    float fPosition = 0.0f;
    // A position that is not a number still counts as present: the argument is accepted and the
    // earlier position stays, 0.0 on a new command.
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
    m_iTarget = kTarget.IsEmpty() ? -1 : CmdUITargetID(kTarget.GetText());
    const NiRefString kBlank = kTokens.NextToken(",");
    m_bOnlyWhenBlank = CmdUIFlag(kBlank);
    // Both fields are stored before this result, so a lone target returns false but still leaves a
    // usable target with the blank test off.
    return !kBlank.IsEmpty();
}

std::int32_t CmdUIClear::Execute()
{
    UIObjectBase* pkObject = FindTarget();
    UICommandTarget* pkUI = UICommandTarget::Get();
    // The order matters: a non-null object implies that pkUI is valid, so pkUI is not tested
    // itself.
    if (!pkObject || !pkUI->IsEditBox(pkObject))
        return 0;
    if (m_bOnlyWhenBlank)
    {
        const char* pcText = pkUI->GetEditText(pkObject);
        // Null or empty text counts as blank. Only the space character is skipped, so a tab or a
        // letter keeps the text as it is.
        for (const char* pc = pcText ? pcText : ""; *pc; pc++)
        {
            if (*pc != ' ')
                return 0;
        }
    }
    pkUI->RestoreEditText(pkObject);
    return 0;
}
