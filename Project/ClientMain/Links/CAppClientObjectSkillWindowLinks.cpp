/*
 * Translates the avatar's and the input's skill calls into calls on the skill window, the input
 * controller, the bonus quiz and the cursor service. Selection, arming and casting state stay in
 * the window; nothing is stored here, so each answer reflects the moment of the call. Without a
 * window the queries answer false and the commands do nothing.
 */
#include "CAppClientObjectSkillWindowLinks.h"

#include "CAppBonusSkillQuizSystem.h"
#include "CAppInputController.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"

bool CAppClientObjectSkillWindowLinks::SkillWindowHasSelectedSkill()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->GetSelectedSkill();
}

bool CAppClientObjectSkillWindowLinks::SkillWindowHasArmedSkill()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // A skill is armed when the window's armed index is anything other than NO_SLOT.
    return pkWindow && pkWindow->GetArmedSkillIndex() != CAppSkillWindow::NO_SLOT;
}

void CAppClientObjectSkillWindowLinks::SkillWindowDisarmSkill()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->DisarmSkill();
}

void CAppClientObjectSkillWindowLinks::SkillWindowCancelCasting()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer(); pkWindow && pkWindow->IsCasting())
    {
        // Both calls stand behind the IsCasting test, so a cancel outside a cast leaves the window
        // alone. SkillWindowOnCastCancelled has the same guard but only resets the bar and does
        // not call SetCasting.
        pkWindow->CancelCasting();
        pkWindow->SetCasting(false);
    }
}

bool CAppClientObjectSkillWindowLinks::SkillWindowIsCasting()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsCasting();
}

void CAppClientObjectSkillWindowLinks::SkillWindowOnCastCancelled()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer(); pkWindow && pkWindow->IsCasting())
        pkWindow->ResetCastingBar();
}

void CAppClientObjectSkillWindowLinks::SkillWindowChangeCastingTime(int32_t iValue)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->ExtendCast(static_cast<float>(iValue));
}

void CAppClientObjectSkillWindowLinks::SkillWindowUseSkill(uint32_t uiTargetID, int32_t iSkill, float fX, float fY,
                                                           float fZ)
{
    // The avatar carries out a skill action: the current list's skill of that row executes.
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
    if (!pkList)
        return;
    // Null entries are skipped and the first skill with the wanted row ends the search. With a
    // null at 0 and row 12 at both 3 and 5, a request for 12 executes entry 3. When no entry
    // matches, nothing is executed.
    for (int32_t i = 0; i < pkList->GetCount(); i++)
        if (CAppSkillObjectBase* pkSkill = pkList->GetAt(i); pkSkill && pkSkill->GetSkillIndex() == iSkill)
        {
            CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
            // A target that is not registered does not stop the skill: it executes with a null
            // target and the given point.
            pkWindow->ExecuteSkill(pkSkill, pkRegistry ? pkRegistry->GetObject(uiTargetID) : nullptr, fX, fY, fZ, 3, 0);
            return;
        }
}

void CAppClientObjectSkillWindowLinks::SkillWindowRefreshIcons()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->RefreshUsableTint();
}

void CAppClientObjectSkillWindowLinks::SetAreaSkillTargeting(bool bOn)
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetAreaSkillTargeting(bOn, 1.0f);
}

bool CAppClientObjectSkillWindowLinks::IsBonusSkillQuizRunning()
{
    // The question is static, so it needs no instance test, unlike the row query below.
    return CAppBonusSkillQuizSystem::IsQuizActive();
}

const CAppSkillRow* CAppClientObjectSkillWindowLinks::GetBonusSkillQuizRow()
{
    // The quiz's skill: its act type and row in the skill-action tables.
    const CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstancePointer();
    // A negative row names no table record, so it is answered with null before the lookup.
    if (!pkQuiz || pkQuiz->GetRow() < 0)
        return nullptr;
    // The row is asked for through the resource service. With the client's resource links
    // installed, this ends in FindClientSkillRow and returns its cached view, which outlives the
    // quiz.
    return CAppObjectResourceServices::Get().FindSkillRow(pkQuiz->GetActType(), pkQuiz->GetRow());
}

void CAppClientObjectSkillWindowLinks::SetPlainCursor()
{
    CAppSkillCursorServices::Get().SetMouseCursor(0);
}
