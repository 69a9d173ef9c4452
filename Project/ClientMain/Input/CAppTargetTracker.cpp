/*
 * Moves the hover state from one object to the next and derives the mouse cursor from the new one.
 * SetHovered is the entry point: it undoes the previous hover through Clear, stores the new id,
 * dresses the object up and then chooses a cursor by priority. Clear leaves the normal cursor
 * behind, so the branches that choose nothing rely on it. Cursor changes go through SetCursor,
 * which also records the value.
 */
#include "CAppTargetTracker.h"

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppActorHeadInfo.h"
#include "CAppItemSkillServices.h"
#include "CAppNameColorTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppStageManager.h"
#include "CSysCursor.h"

CAppTargetTracker* CAppTargetTracker::GetInstance()
{
    static CAppTargetTracker s_kTracker;
    return &s_kTracker;
}

void CAppTargetTracker::SetCursor(uint32_t uiCursor)
{
    // Recorded before the cursor object is looked up, so GetLastCursor reports the request even
    // when there is no CSysCursor.
    m_uiLastCursor = uiCursor;
    if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
        pkCursor->SetCurrentCursor(uiCursor);
}

bool CAppTargetTracker::IsSeaWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Without a stage manager the world counts as type 0, so the caller takes the land rules.
    const int32_t iWorld = pkStages ? pkStages->GetWorldType() : 0;
    return iWorld == 2 || iWorld == 5;
}

void CAppTargetTracker::Clear()
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The id is resolved again here; if the registry no longer finds the object, only the id and
    // the cursor are reset.
    CAppObjectBase* pkObject =
        (pkRegistry && m_iHoveredId != -1) ? pkRegistry->GetObject(AppObjectID(m_iHoveredId)) : nullptr;
    if (pkObject)
    {
        pkObject->ResetColor();
        if (CAppObjectTargetServices::Get().GetTargetObject() != pkObject)
            CAppNameColorTable::GetInstance().ApplyNameOptions(pkObject);
    }
    m_iHoveredId = -1;
    SetCursor(eCURSOR_NORMAL);
}

void CAppTargetTracker::ForgetObject(int32_t iObjectID)
{
    // The comparison matters: destroying some other object must not end the current hover.
    if (m_iHoveredId == iObjectID)
        m_iHoveredId = -1;
}

bool CAppTargetTracker::IsHovered(const CAppObjectBase* pkObject) const
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkObject && pkRegistry && m_iHoveredId != -1 && pkRegistry->GetObject(AppObjectID(m_iHoveredId)) == pkObject;
}

void CAppTargetTracker::SetHovered(CAppObjectBase* pkObject)
{
    if (!GetAvatar())
        return;
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (!pkObject)
    {
        // Ending a hover shows the normal cursor first; the skill or quiz cursor over empty ground
        // comes with the next null call, when the id is already -1.
        if (m_iHoveredId != -1)
            Clear();
        else if (pkStages && pkStages->GetWorldType() == 0)
        {
            if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
                SetCursor(eCURSOR_SKILL);
            else if (CAppObjectSkillWindowServices::Get().IsBonusSkillQuizRunning())
                SetCursor(eCURSOR_QUIZ);
        }
        return;
    }
    if (int32_t(pkObject->GetObjectID()) == m_iHoveredId)
        return;

    // Must run before the new id is stored, since Clear restores the object named by m_iHoveredId
    // and then sets it to -1.
    Clear();
    m_iHoveredId = int32_t(pkObject->GetObjectID());
    if (CAppActorHeadInfo* pkHead = pkObject->GetHeadInfo())
    {
        pkHead->SetNameVisible(true, true);
        pkHead->ShowHPBar(true);
        pkHead->ShowHighlight(CAppObjectTargetServices::Get().GetTargetObject() == pkObject);
    }
    pkObject->Highlight();

    const bool bSea = IsSeaWorld();
    // A selected skill outranks the quiz, and both outrank the object's own kind; at sea neither
    // is considered.
    if (!bSea && CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
    {
        SetCursor(eCURSOR_SKILL);
        return;
    }
    if (!bSea && CAppObjectSkillWindowServices::Get().IsBonusSkillQuizRunning())
    {
        SetCursor(eCURSOR_QUIZ);
        return;
    }

    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    // Reads pkActor without a check, so each case below tests pkActor before calling it.
    auto IsHostileToAvatar = [pkActor]()
    {
        const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
        if (!pkAvatar)
            return false;
        CAppItemSkillServices& kSkills = GetItemSkillServices();
        return IsHostile(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode(), pkActor->GetCampID(),
                         kSkills.GetAreaType(), pkActor->GetPvPState(), kSkills.IsPartyMember(pkActor),
                         kSkills.IsMyPet(pkActor), false);
    };
    switch (pkObject->GetObjectTableType())
    {
    case obj_tbl_player:
    case obj_tbl_monster:
    case obj_tbl_pet:
    case obj_tbl_gwobject:
        // A dead, non-hostile or sea-world object here keeps the normal cursor set by Clear.
        if (pkActor && !bSea && !CAppObjectBase::IsDead(pkActor) && IsHostileToAvatar())
            SetCursor(eCURSOR_HOSTILE);
        break;
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
        // Unlike the case above, neither death nor the sea world matters, and an actor that isn't
        // hostile still gets a cursor of its own.
        if (pkActor)
            SetCursor(IsHostileToAvatar() ? eCURSOR_HOSTILE : eCURSOR_FRIENDLY_NPC);
        break;
    case obj_tbl_dropitem:
    case obj_tbl_lootitem:
        SetCursor(eCURSOR_GROUND_ITEM);
        break;
    default:
        break;
    }
}
