/*
 * Holds the ships of the sea in three groups, for user, monster and NPC ships, and passes updates,
 * view distance and clearing on to each of them. Name searches look in a single group, while
 * FindShip goes through the groups in order. GetShip asks the global object registry instead and
 * so does not depend on group membership. Removal picks the group from the ship's class, so ships
 * must be added under the kind that fits their class.
 */
#include "CAppShipObjectManager.h"

#include "CAppAvatarShip.h"
#include "CAppMonsterShip.h"
#include "CAppNPCShip.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectRadarServices.h"
#include "CAppObjectServices.h"
#include "CAppUserShip.h"
#include "NiNode.h"

#include <cmath>

// Rounding can push a cosine slightly outside -1 to 1, where acos gives NaN: 1.0000001 yields 0
// here. The first test is written negated so that a NaN input also ends there and returns pi.
float SafeACos(float fX)
{
    if (!(fX > -1.0f))
        return 3.1415927f;
    if (fX >= 1.0f)
        return 0.0f;
    return std::acos(fX);
}

CAppShipObjectManager::CAppShipObjectManager()
    : m_akGroups{CAppObjectGroup("UserShipRoot"), CAppObjectGroup("MonsterShipRoot"), CAppObjectGroup("NpcShipRoot")}
{
    ms_pkInstance = this;
    // Hands the option's distance to the groups, which are already built at this point. The group
    // names above follow the order of Kind, whose values index the array.
    SetCullingDistance(CAppObjectOptionServices::Get().GetActorCullingDistance());
}

CAppShipObjectManager::~CAppShipObjectManager()
{
    RemoveAll();
}

CAppShipObjectManager* CAppShipObjectManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppShipObjectManager();
    return ms_pkInstance;
}

// eKind is neither range-checked nor compared with the ship's class. An NPC ship added as
// MONSTER_SHIP would later be looked for in the NPC group by RemoveShip and not be found there.
bool CAppShipObjectManager::AddShip(Kind eKind, CAppObjectBase* pkShip)
{
    return pkShip && m_akGroups[eKind].Add(pkShip);
}

CAppObjectBase* CAppShipObjectManager::FindShip(AppObjectID uiObjectID) const
{
    for (const CAppObjectGroup& kGroup : m_akGroups)
    {
        if (CAppObjectBase* pkShip = kGroup.Find(uiObjectID))
            return pkShip;
    }
    return nullptr;
}

CAppObjectBase* CAppShipObjectManager::FindUserShipByName(const char* pcName) const
{
    CAppObjectBase* pkShip = pcName ? m_akGroups[USER_SHIP].FindByName(pcName) : nullptr;
    // An object of another class in the group gives null, so callers may cast the result to
    // CAppUserShip.
    return NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkShip) ? pkShip : nullptr;
}

CAppObjectBase* CAppShipObjectManager::FindNpcShipByTableName(const char* pcName) const
{
    CAppObjectBase* pkShip = pcName ? m_akGroups[NPC_SHIP].FindByTableName(pcName) : nullptr;
    return NiIsKindOf(CAppNPCShip::ms_kTypeRecord, pkShip) ? pkShip : nullptr;
}

CAppShipBase* CAppShipObjectManager::GetShip(AppObjectID uiObjectID, bool bAllowLocal) const
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // This check is what makes the static_cast below valid, since the registry also holds objects
    // that are not ships.
    if (!NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject))
        return nullptr;
    if (!bAllowLocal && NiIsKindOf(CAppAvatarShip::ms_kTypeRecord, pkObject))
        return nullptr;
    return static_cast<CAppShipBase*>(pkObject);
}

void CAppShipObjectManager::Update(float fTime, float fElapsed)
{
    for (CAppObjectGroup& kGroup : m_akGroups)
        kGroup.Update(fTime, fElapsed);
}

// The way to change the distance: it keeps the stored value and the groups' view distances equal.
void CAppShipObjectManager::SetCullingDistance(float fDistance)
{
    m_fCullingDistance = fDistance;
    for (CAppObjectGroup& kGroup : m_akGroups)
        kGroup.SetViewDistance(fDistance);
}

bool CAppShipObjectManager::RemoveShip(CAppObjectBase* pkShip)
{
    if (!pkShip)
        return false;
    Kind eKind;
    if (NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkShip))
        eKind = USER_SHIP;
    else if (NiIsKindOf(CAppMonsterShip::ms_kTypeRecord, pkShip))
        eKind = MONSTER_SHIP;
    else if (NiIsKindOf(CAppNPCShip::ms_kTypeRecord, pkShip))
        eKind = NPC_SHIP;
    else
        return false;
    // The radar entry goes first, while pkShip can still be read for its id. After the next call
    // the caller must treat the pointer as dead.
    CAppObjectRadarServices::Get().RadarRemoveObject(pkShip->GetObjectID());
    return m_akGroups[eKind].RemoveAndDelete(pkShip->GetObjectID());
}

void CAppShipObjectManager::RemoveAll()
{
    for (CAppObjectGroup& kGroup : m_akGroups)
        kGroup.Clear();
}

CAppObjectBase* CAppShipObjectManager::FindNearestLootable(const NiVector3& kPosition, float fMaxDistance) const
{
    CAppObjectBase* pkBest = nullptr;
    float fBest = 10000000.0f;
    for (const CAppObjectGroup& kGroup : m_akGroups)
    {
        // Each group offers its own nearest candidate and the loop compares these. Distances of
        // 800, 500 and 500 select the NPC ship, because <= lets a later group win a tie. A
        // candidate without a node has no position to measure and is passed over.
        CAppObjectBase* pkCandidate = kGroup.FindNearestLootable(kPosition, fMaxDistance);
        if (!pkCandidate || !pkCandidate->GetNode())
            continue;
        // Measured again because the group returns only the object. The starting value of fBest is
        // also an upper limit, whatever fMaxDistance allows.
        const float fDistance = (pkCandidate->GetNode()->GetTranslate() - kPosition).Length();
        if (fDistance <= fBest)
        {
            fBest = fDistance;
            pkBest = pkCandidate;
        }
    }
    return pkBest;
}
