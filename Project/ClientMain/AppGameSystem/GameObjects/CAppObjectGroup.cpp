/*
 * Keeps a set of world objects consistent across the id map, the scene graph under one root node,
 * the global registry and the current target. Add links an object into the map and the scene;
 * Remove, RemoveAndDelete and Clear undo this, the first passing the object to the actor pool and
 * the others deleting it. The searches are built on ForEach, whose callback returns true to stop
 * the walk. The per-frame updates walk the map directly and fill the registry's frame set.
 */
#include "CAppObjectGroup.h"

#include <cstring>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppDataTableManager.h"
#include "CAppFrameTimer.h"
#include "CAppGlobalLock.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "NiInternedString.h"
#include "NiNode.h"

namespace
{
float CurrentFrameTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

CAppObjectRegistry& Registry()
{
    return *CAppObjectRegistry::GetInstance();
}
} // namespace

CAppObjectGroup::CAppObjectGroup(const char* pcName) : m_kMap(37), m_spRoot(new NiNode(0))
{
    m_spRoot->SetName(NiInternedString(pcName));
}

CAppObjectGroup::~CAppObjectGroup()
{
    Clear();
}

void CAppObjectGroup::RefreshParent(NiNode* pkParent)
{
    // Runs after the parent's child list has changed, so transforms, inherited effects, properties
    // and bounds match the new tree.
    pkParent->Update(CurrentFrameTime(), true);
    pkParent->RebuildEffectState();
    pkParent->RebuildPropertyState();
    pkParent->UpdateBound();
}

bool CAppObjectGroup::Add(CAppObjectBase* pkObject)
{
    if (!pkObject)
        return false;
    CAppGlobalLockGuard kLock;
    CAppObjectBase* pkHeld = nullptr;
    // Checked before the scene is touched, so a duplicate id leaves both the map and the root as
    // they were.
    if (m_kMap.GetAt(pkObject->GetObjectID(), pkHeld))
        return false;
    if (NiNode* pkNode = pkObject->GetNode())
    {
        m_spRoot->AddChildNode(pkNode);
        // Only the new child and the bounds above it change: the child is updated and takes the effective
        // properties and effects from its ancestors, and its update carries the bounds up to the root.
        pkNode->Update(CurrentFrameTime(), true);
        pkNode->RebuildEffectState();
        pkNode->RebuildPropertyState();
    }
    m_kMap.SetAt(pkObject->GetObjectID(), pkObject);
    return true;
}

void CAppObjectGroup::DetachNode(CAppObjectBase* pkObject)
{
    // The counted reference keeps the node alive after the root drops its own.
    NiRefPtr<NiNode> spNode = pkObject->GetNode();
    // A node hanging under some other parent is left there, and the root is then not updated.
    if (spNode && spNode->GetParent() == m_spRoot)
    {
        m_spRoot->RemoveChildNode(spNode);
        m_spRoot->Update(CurrentFrameTime(), true);
    }
}

void CAppObjectGroup::Remove(AppObjectID uiObjectID)
{
    // The registry is the fallback for an object this group's map does not hold; its id is then
    // still unregistered and the object still released.
    CAppObjectBase* pkObject = Find(uiObjectID);
    if (!pkObject)
        pkObject = Registry().GetObject(uiObjectID);
    m_kMap.RemoveAt(uiObjectID);
    Registry().Unregister(uiObjectID);
    if (CAppObjectTargetServices::Get().GetTargetId() == uiObjectID)
        CAppObjectTargetServices::Get().ClearTarget();
    if (!pkObject)
        return;
    // Holds the node until the function returns, through the detaching, the release of the visuals
    // and the handover to the pool.
    NiRefPtr<NiNode> spNode = pkObject->GetNode();
    DetachNode(pkObject);
    pkObject->ReleaseVisuals();
    CAppActorPool::GetInstance()->Release(pkObject);
}

bool CAppObjectGroup::RemoveAndDelete(AppObjectID uiObjectID)
{
    CAppObjectBase* pkObject = Find(uiObjectID);
    if (!pkObject)
        pkObject = Registry().GetObject(uiObjectID);
    // Must precede the delete below, since detaching reads the node from the object.
    if (pkObject)
        DetachNode(pkObject);
    m_kMap.RemoveAt(uiObjectID);
    Registry().Unregister(uiObjectID);
    if (CAppObjectTargetServices::Get().GetTargetId() == uiObjectID)
        CAppObjectTargetServices::Get().ClearTarget();
    // Deleting null does nothing, so an unknown id passes through harmlessly and still returns
    // true.
    delete pkObject;
    return true;
}

CAppObjectBase* CAppObjectGroup::Find(AppObjectID uiObjectID) const
{
    CAppObjectBase* pkObject = nullptr;
    return m_kMap.GetAt(uiObjectID, pkObject) ? pkObject : nullptr;
}

void CAppObjectGroup::ForEach(const CAppObjectFunctor& kFunctor) const
{
    ForEachInObjectMap(m_kMap, kFunctor);
}

CAppObjectBase* CAppObjectGroup::FindByName(const char* pcName) const
{
    CAppObjectBase* pkFound = nullptr;
    if (!pcName)
        return nullptr;
    ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (pkObject->GetName() == pcName)
                pkFound = pkObject;
            return pkFound != nullptr;
        });
    return pkFound;
}

CAppObjectBase* CAppObjectGroup::FindByTableName(const char* pcName) const
{
    CAppObjectBase* pkFound = nullptr;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pcName || !pkTables)
        return nullptr;
    ForEach(
        [&](CAppObjectBase* pkObject)
        {
            const char* pcTableName =
                pkTables->GetCharacterName(pkObject->GetObjectTableType(), pkObject->GetTableRecord());
            // A name counts only when the character record exists too, and the comparison is
            // case-sensitive.
            if (pkTables->GetCharacterRecord(pkObject->GetObjectTableType(), pkObject->GetTableRecord()) &&
                pcTableName && std::strcmp(pcTableName, pcName) == 0)
                pkFound = pkObject;
            return pkFound != nullptr;
        });
    return pkFound;
}

CAppObjectBase* CAppObjectGroup::GetFirst() const
{
    CAppObjectBase* pkFirst = nullptr;
    ForEach(
        [&](CAppObjectBase* pkObject)
        {
            pkFirst = pkObject;
            return true;
        });
    return pkFirst;
}

namespace
{
// The object strictly nearest to the position among those the filter accepts, nearer than fBest; fBest becomes
// the distance found.
CAppObjectBase* FindNearest(const CAppObjectGroup& kGroup, const NiVector3& kPosition, float& fBest,
                            const CAppObjectFunctor& kAccept)
{
    CAppObjectBase* pkBest = nullptr;
    kGroup.ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (!kAccept(pkObject))
                return false;
            const NiNode* pkNode = pkObject->GetNode();
            // An object without a node is measured from the origin: for a position of (3, 4, 0)
            // its distance is 5.
            const float fDistance =
                NiVector3::Distance(pkNode ? pkNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f), kPosition);
            // The strict test keeps the first object visited on a tie and rejects one exactly at
            // the starting limit.
            if (fDistance < fBest)
            {
                fBest = fDistance;
                pkBest = pkObject;
            }
            // Returning false keeps the walk going, as a later object may be nearer.
            return false;
        });
    return pkBest;
}
} // namespace

CAppObjectBase* CAppObjectGroup::FindNearestAlive(const NiVector3& kPosition) const
{
    // The largest finite float, so that practically every distance is below the starting limit.
    float fBest = 3.4028235e38f;
    return FindNearest(*this, kPosition, fBest,
                       [](CAppObjectBase* pkObject) { return !CAppObjectBase::IsDead(pkObject); });
}

CAppObjectBase* CAppObjectGroup::FindNearestLootable(const NiVector3& kPosition, float fRadius, float* pfDistance) const
{
    // The radius is the starting limit: with 10, an object at 10 is refused, one at 9 is taken,
    // and after that only one nearer than 9 replaces it.
    float fBest = fRadius;
    CAppObjectBase* pkBest = FindNearest(*this, kPosition, fBest,
                                         [&](CAppObjectBase* pkObject)
                                         {
                                             // Objects that are not actors pass without asking the
                                             // loot services; actors need their consent.
                                             return !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject) ||
                                                    CAppObjectLootServices::Get().IsLootableByMe(pkObject);
                                         });
    // When nothing qualifies this writes fRadius back unchanged, so test the returned pointer and
    // not the distance.
    if (pfDistance)
        *pfDistance = fBest;
    return pkBest;
}

void CAppObjectGroup::AttachTo(NiNode* pkParent)
{
    if (!pkParent)
        return;
    pkParent->AddChildNode(m_spRoot);
    RefreshParent(pkParent);
}

void CAppObjectGroup::DetachFrom()
{
    NiNode* pkParent = m_spRoot->GetParent();
    if (!pkParent)
        return;
    // Keeps the parent alive while the root is removed from it and its state is refreshed.
    NiRefPtr<NiNode> spParent = pkParent;
    spParent->RemoveChildNode(m_spRoot);
    RefreshParent(spParent);
}

void CAppObjectGroup::Clear()
{
    // Children are taken from the end, and the count is read again on each pass. The nodes leave
    // the root before their objects are deleted below.
    while (m_spRoot->GetArrayCount() > 0)
        m_spRoot->RemoveChildNodeAt(m_spRoot->GetArrayCount() - 1);
    m_spRoot->Update(0.0f, true);
    // The destructor also runs Clear, so a registry that no longer exists is tolerated and the
    // objects are still deleted.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    ObjectMap::Pos kPos = m_kMap.GetFirstPos();
    while (kPos)
    {
        AppObjectID uiID = 0;
        CAppObjectBase* pkObject = nullptr;
        m_kMap.GetNext(kPos, uiID, pkObject);
        if (pkRegistry)
            pkRegistry->Unregister(uiID);
        delete pkObject;
    }
    // Until this line the map holds pointers to deleted objects, so nothing may look up an id
    // during the loop.
    m_kMap.RemoveAll();
}

void CAppObjectGroup::UpdateObject(CAppObjectBase* pkObject, float fTime, float fElapsed)
{
    pkObject->Update(fTime, fElapsed);
}

void CAppObjectGroup::Update(float fTime, float fElapsed)
{
    CAppObjectRegistry& kRegistry = Registry();
    ObjectMap::Pos kPos = m_kMap.GetFirstPos();
    while (kPos)
    {
        AppObjectID uiID = 0;
        CAppObjectBase* pkObject = nullptr;
        // GetNext moves kPos on before the object is updated, so the walk no longer depends on the
        // current entry.
        m_kMap.GetNext(kPos, uiID, pkObject);
        // Without a node an object gets neither a frame-set entry nor an update in this version of
        // the walk.
        if (!pkObject->GetNode())
            continue;
        kRegistry.AddToFrameSet(uiID, pkObject);
        UpdateObject(pkObject, fTime, fElapsed);
    }
}

void CAppUserGroup::Update(float fTime, float fElapsed)
{
    // A group that emptied while players wait still takes one of them in: otherwise they would wait forever.
    if (GetCount() < m_uiWaitingLimit)
    {
        // The manager promotes into its own user group, so another CAppUserGroup instance must not
        // trigger it.
        if (CAppActorManager* pkManager = CAppActorManager::GetInstancePointer();
            pkManager && pkManager->GetUserGroup() == this)
            pkManager->PromoteWaitingUser();
    }
    // Tested after the promotion, so a player just taken in can be updated in this same frame.
    if (IsEmpty())
        return;
    CAppObjectRegistry& kRegistry = Registry();
    const CAppObjectBase* pkAvatar = GetAvatar();
    // The target is looked up only when others are hidden; otherwise the loop never reads it.
    CAppObjectBase* pkTarget = m_bHideOthers ? CAppObjectTargetServices::Get().GetTargetObject() : nullptr;
    ObjectMap::Pos kPos = m_kMap.GetFirstPos();
    while (kPos)
    {
        AppObjectID uiID = 0;
        CAppObjectBase* pkObject = nullptr;
        m_kMap.GetNext(kPos, uiID, pkObject);
        if (!m_bHideOthers)
        {
            pkObject->SetHidden(false);
            if (pkObject->GetNode())
                kRegistry.AddToFrameSet(uiID, pkObject);
        }
        else if (pkObject->GetNode())
        {
            if (pkObject == pkTarget)
            {
                pkObject->SetHidden(false);
                kRegistry.AddToFrameSet(uiID, pkObject);
            }
            else
            {
                // False only for the avatar, which stays visible; the remaining players are
                // hidden. This branch adds none of them to the frame set.
                pkObject->SetHidden(pkObject != pkAvatar);
            }
        }
        // Runs for hidden players and for those without a node too, unlike the base group's
        // update, which skips the latter.
        UpdateObject(pkObject, fTime, fElapsed);
    }
}
