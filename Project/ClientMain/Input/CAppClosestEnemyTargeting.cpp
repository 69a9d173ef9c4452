/*
 * Steps the player's target through nearby enemies from near to far, one per SelectNext call. Each
 * search builds a fresh CAppClosestEnemyQuery around the avatar and runs it over the object
 * registry; the query keeps the nearest enemy farther away than the last chosen distance. That
 * distance and the last target id persist between calls and form the cursor. With enemies at 100,
 * 250 and 400 in range, successive calls pick 100, 250, 400, then find nothing farther, reset the
 * distance to 0 and pick 100 again.
 */
#include "CAppClosestEnemyTargeting.h"

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppItemSkillServices.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppStageManager.h"
#include "NiNode.h"

namespace
{
NiVector3 PositionOf(const CAppObjectBase* pkObject)
{
    return pkObject->GetNode() ? pkObject->GetNode()->GetWorldTranslate() : NiVector3::ZERO;
}
} // namespace

CAppClosestEnemyQuery::CAppClosestEnemyQuery(const NiVector3& kOrigin, float fMinDistance, float fRange)
    : m_kOrigin(kOrigin), m_fMinDistance(fMinDistance), m_fRange(fRange)
{
}

bool CAppClosestEnemyQuery::IsPortWarMap()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    return pkMap && pkMap->GetType() == PORT_WAR_MAP_TYPE;
}

// The return value is false on every path; the findings are left in m_iCount, m_fBestDistance and
// m_iBestId, which the caller reads after the pass over the registry.
bool CAppClosestEnemyQuery::Test(CAppObjectBase* pkObject)
{
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkAvatar || !pkActor || pkActor == pkAvatar || CAppObjectBase::IsDead(pkActor))
        return false;
    CAppItemSkillServices& kSkills = GetItemSkillServices();
    // In the port war only the other camps are enemies, whatever their PvP state.
    if (IsPortWarMap())
    {
        if (!IsEnemyCamp(pkAvatar, pkActor))
            return false;
    }
    else if (!IsHostile(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode(), pkActor->GetCampID(),
                        kSkills.GetAreaType(), pkActor->GetPvPState(), kSkills.IsPartyMember(pkActor),
                        kSkills.IsMyPet(pkActor), false))
        return false;
    const float fDistance = (PositionOf(pkActor) - m_kOrigin).Length();
    // Counted before the minimum-distance test, so the count covers all enemies in range,
    // including those already stepped past. SelectNext relies on this to know how many there are
    // to choose from.
    if (fDistance <= m_fRange)
        ++m_iCount;
    if (fDistance <= m_fMinDistance)
        return false;
    // -1 marks that nothing has been found yet. An enemy beyond the range can still become the
    // best here; SelectNext rejects it afterwards.
    if (m_fBestDistance == -1.0f || m_fBestDistance > fDistance)
        m_fBestDistance = fDistance;
    // Equality holds right after the update above and also for a later enemy at exactly the same
    // distance, so among equals the last one visited is kept.
    if (fDistance == m_fBestDistance)
        m_iBestId = int32_t(pkActor->GetObjectID());
    return false;
}

CAppClosestEnemyTargeting* CAppClosestEnemyTargeting::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppClosestEnemyTargeting;
    return ms_pkInstance;
}

void CAppClosestEnemyTargeting::SelectNext()
{
    // One press wraps to the nearest at most twice: enemies at one same distance would otherwise send the search
    // round for ever (the same enemy found again and again with more than two around).
    int32_t iWraps = 0;
    for (;;)
    {
        CAppObjectBase* pkAvatar = GetAvatar();
        if (!pkAvatar)
            return;
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        const int32_t iWorld = pkStages ? pkStages->GetWorldType() : eWorldLand;
        // Any other world type leaves m_fRange as it was.
        if (iWorld == eWorldLand)
            m_fRange = LAND_RANGE;
        else if (iWorld == eWorldSea || iWorld == eWorldSeaTutorial)
            m_fRange = SEA_RANGE;

        CAppClosestEnemyQuery kQuery(PositionOf(pkAvatar), m_fLastDistance, m_fRange);
        if (const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
            pkRegistry->ForEach([&kQuery](CAppObjectBase* pkObject) { return kQuery.Test(pkObject); });
        m_iCandidateCount = kQuery.m_iCount;

        if (kQuery.m_iBestId == -1 || kQuery.m_fBestDistance > m_fRange)
        {
            // A distance of 0 means the search already started from the avatar, so there is no
            // enemy to wrap round to. Returning here leaves the current target alone.
            if (m_fLastDistance == 0.0f)
                return;
            m_fLastDistance = 0.0f;
            ++iWraps;
            continue;
        }
        // Stored before the check below, so that when the found enemy is passed over the next
        // round looks beyond it.
        m_fLastDistance = kQuery.m_fBestDistance;
        // The last target can turn up again after moving away: chosen at 100 and now at 120, it is
        // the nearest beyond 100. With more than two enemies in range it is passed over and the
        // search goes on from 120; with one or two it is accepted.
        if (kQuery.m_iBestId != m_iLastTargetId || m_iCandidateCount <= 2 || iWraps >= 2)
        {
            m_iLastTargetId = kQuery.m_iBestId;
            CAppObjectTargetServices::Get().SelectTargetById(uint32_t(kQuery.m_iBestId));
            return;
        }
    }
}
