/*
 * Sorts land actors into user, pet, monster and NPC groups and keeps surplus users in a waiting
 * map ordered by id. An add call hands the actor to its group, or to the map when the user group
 * is over its limit; PromoteWaitingUser later moves one across. RemoveActor chooses the way out by
 * the actor's class, and a user outside the group leaves through RemoveUser to the actor pool.
 * Removal by id and GetActor resolve the id in the object registry, so registry, groups and map
 * must stay in step. Render limits arrive from data items through the observer.
 */
#include "CAppActorManager.h"

#include <string>

#include "AppIniUtil.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorPool.h"
#include "CAppAvatarActor.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppMaxRenderObserver.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectRadarServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppPathManager.h"
#include "CAppPetActor.h"
#include "CAppScalarData.h"

namespace
{
// GetOrCreate may hand back an item that already exists; the default given here then replaces the
// value it held. Without the registry the result is null, which callers must allow for.
CAppDataItem* MakeMaxRenderItem(const char* pcName, uint32_t uiValue)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eINT) : nullptr;
    if (pkItem)
    {
        pkItem->SetRange(0, static_cast<uint32_t>(-1), 1);
        pkItem->SetIntValue(uiValue);
    }
    return pkItem;
}

// Takes the member by reference and nulls it even without a registry, so a second call does
// nothing.
void RemoveItem(CAppDataItem*& pkItem)
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer(); pkRegistry && pkItem)
        pkRegistry->Remove(&pkItem);
    pkItem = nullptr;
}
} // namespace

// Any notification re-applies both limits, so the event arguments are not needed. Subjects are
// told apart by position alone: 0 is read as the monster item and 1 as the user item, the order in
// which the constructor attaches them. Reordering that list would swap the limits.
void CAppMaxRenderObserver::OnNotify(int32_t /*iEvent*/, uint32_t /*uiIndex*/, void* /*pvExtra*/)
{
    const auto* pkMonster = static_cast<const CAppNumericData*>(GetSubject(0));
    const auto* pkUser = static_cast<const CAppNumericData*>(GetSubject(1));
    if (pkMonster)
        m_pkManager->SetMaxMonsters(pkMonster->GetInt());
    if (pkUser)
        m_pkManager->SetMaxUsers(pkUser->GetInt());
}

CAppActorManager::CAppActorManager()
    : m_kUsers("UserRoot"), m_kPets("PetRoot"), m_kMonsters("MonsterRoot"), m_kNpcs("NpcRoot")
{
    // Set first, because GetInstance discards the result of new and returns this pointer.
    ms_pkInstance = this;
    SetViewDistance(CAppObjectOptionServices::Get().GetActorCullingDistance());

    m_pkMaxPet = MakeMaxRenderItem("DID_OT_MAXRENDERPET", 50);
    m_pkMaxMonster = MakeMaxRenderItem("DID_OT_MAXRENDERMONSTER", 50);
    m_pkMaxUser = MakeMaxRenderItem("DID_OT_MAXRENDERUSER", 80);
    m_pkMaxNpc = MakeMaxRenderItem("DID_OT_MAXRENDERNPC", 50);

    // The items already hold their defaults when the observer is attached, so setting those
    // defaults does not pass through OnNotify.
    m_pkObserver = new CAppMaxRenderObserver(this);
    for (CAppDataItem* pkItem : {m_pkMaxMonster, m_pkMaxUser, m_pkMaxNpc})
    {
        if (pkItem)
            pkItem->AddObserver(m_pkObserver);
    }

    const CAppPathManager* pkPaths = g_pkAppPathManager;
    // The development group is built only with a non-empty settings path and the flag switched on.
    if (pkPaths && pkPaths->m_szDevDataSettingFile[0] &&
        GetINI_Bool(pkPaths->m_szDevDataSettingFile, "DevData", "MAXRENDERACTOR_INFO", false))
    {
        CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstance();
        if (pkDev && pkDev->AddGroup("Max Rendering Actor"))
        {
            if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Max Rendering Actor"))
            {
                pkGroup->AddItem(m_pkMaxMonster, "Max Monster");
                pkGroup->AddItem(m_pkMaxUser, "Max User");
                pkGroup->AddItem(m_pkMaxNpc, "Max NPC");
            }
        }
    }
}

CAppActorManager::~CAppActorManager()
{
    // Actors go first, while the groups, the map and the data items still exist.
    RemoveAllActors();
    // The observer detaches itself from the items it still watches.
    delete m_pkObserver;
    m_pkObserver = nullptr;
    // The items go after the observer, so removing them cannot reach OnNotify.
    RemoveItem(m_pkMaxMonster);
    RemoveItem(m_pkMaxUser);
    RemoveItem(m_pkMaxNpc);
    RemoveItem(m_pkMaxPet);
}

CAppActorManager* CAppActorManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppActorManager();
    return ms_pkInstance;
}

bool CAppActorManager::AddUser(CAppUserActor* pkUser)
{
    if (!pkUser)
        return false;
    // The test lets a count equal to the limit through. With a limit of 10, counts 0 to 10 join
    // the group, so the eleventh user still enters and the next one waits.
    if (m_kUsers.GetCount() <= m_kUsers.m_uiWaitingLimit)
        return m_kUsers.Add(pkUser);
    return AddWaitingUser(pkUser);
}

// A user in the waiting map gives false here, although it is registered; IsWaiting answers for
// those.
bool CAppActorManager::IsGrouped(AppObjectID uiObjectID) const
{
    return m_kUsers.Find(uiObjectID) || m_kMonsters.Find(uiObjectID) || m_kNpcs.Find(uiObjectID) ||
           m_kPets.Find(uiObjectID);
}

// True means the user was queued, not grouped. If the id is already waiting, emplace keeps the
// earlier entry and returns false, and the new pointer is not stored, so it stays the caller's
// concern.
bool CAppActorManager::AddWaitingUser(CAppUserActor* pkUser)
{
    if (!pkUser)
        return false;
    if (CAppActorHeadInfo* pkHead = pkUser->GetHeadInfo())
        pkHead->Clear();
    return m_kWaiting.emplace(pkUser->GetObjectID(), pkUser).second;
}

bool CAppActorManager::AddPet(CAppObjectBase* pkActor)
{
    return pkActor && m_kPets.Add(pkActor);
}

bool CAppActorManager::AddMonster(CAppObjectBase* pkActor)
{
    return pkActor && m_kMonsters.Add(pkActor);
}

bool CAppActorManager::AddNpc(CAppObjectBase* pkActor)
{
    if (!pkActor)
        return false;
    // Citizens get no radar entry; other table types are put on the radar before they join the
    // group.
    if (pkActor->GetObjectTableType() != obj_tbl_citizen)
        CAppObjectRadarServices::Get().RadarAddObject(pkActor, false, false);
    return m_kNpcs.Add(pkActor);
}

// Class decides the route, and NiIsKindOf accepts derived classes as well. An object of none of
// the four kinds gives false, but its radar removal has been posted by then.
bool CAppActorManager::RemoveActor(CAppObjectBase* pkObject)
{
    if (!pkObject)
        return false;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstancePointer();
    if (pkCommands && pkQueue)
    {
        // The radar entry is dropped by a queued command that carries the id as decimal text, not
        // the pointer, so it does not depend on the object still existing when it runs.
        if (CAppCommandBase* pkCommand = pkCommands->CreateCommand("CID_RADAR_REMOVEOBJECT"))
        {
            pkCommand->SetArgument(std::to_string(pkObject->GetObjectID()).c_str());
            pkQueue->PostLow(pkCommand);
        }
    }
    const AppObjectID uiID = pkObject->GetObjectID();
    if (NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
    {
        if (CAppObjectFishingServices::Get().IsFishingActive())
        {
            CAppObjectFishingServices::Get().RemoveFishingLine(uiID);
            CAppObjectFishingServices::Get().RemoveFishingFloat(uiID);
        }
        // A grouped user is removed by its group; a waiting or merely registered one must go
        // through RemoveUser, since the group does not know it.
        if (m_kUsers.Find(uiID))
            m_kUsers.Remove(uiID);
        else
            RemoveUser(uiID);
        return true;
    }
    if (NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject))
    {
        // Looting is closed while the monster still exists, so the loot session does not outlive
        // its source.
        if (CAppObjectLootServices::Get().IsLootSource(uiID))
            CAppObjectLootServices::Get().CloseLooting();
        m_kMonsters.Remove(uiID);
        return true;
    }
    // Only this branch passes on the group's own result; the other three kinds report true
    // whatever the group did.
    if (NiIsKindOf(CAppNPCActor::ms_kTypeRecord, pkObject))
        return m_kNpcs.RemoveAndDelete(uiID);
    if (NiIsKindOf(CAppPetActor::ms_kTypeRecord, pkObject))
    {
        m_kPets.Remove(uiID);
        return true;
    }
    return false;
}

bool CAppActorManager::RemoveActorById(AppObjectID uiObjectID)
{
    CAppObjectBase* pkObject = CAppObjectRegistry::GetInstance()->GetObject(uiObjectID);
    return pkObject && RemoveActor(pkObject);
}

// Takes the user out of the waiting map and the registry, clears it as target, then hands it to
// the pool. An id known to neither the map nor the registry is ignored.
void CAppActorManager::RemoveUser(AppObjectID uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    CAppObjectBase* pkObject = nullptr;
    if (auto kIt = m_kWaiting.find(uiObjectID); kIt != m_kWaiting.end())
    {
        // A waiting entry may hold null; the registry is then asked for the object. The entry is
        // erased either way.
        pkObject = kIt->second ? kIt->second : pkRegistry->GetObject(uiObjectID);
        m_kWaiting.erase(kIt);
    }
    else
    {
        pkObject = pkRegistry->GetObject(uiObjectID);
    }
    if (!pkObject)
        return;
    // Unregistering must come before Release, which may keep the object for reuse or delete it; a
    // later look-up by this id would otherwise still find it.
    pkRegistry->Unregister(uiObjectID);
    if (CAppObjectTargetServices::Get().GetTargetId() == uiObjectID)
        CAppObjectTargetServices::Get().ClearTarget();
    pkObject->ReleaseVisuals();
    CAppActorPool::GetInstance()->Release(pkObject);
}

void CAppActorManager::RemoveAllActors()
{
    m_kUsers.Clear();
    m_kMonsters.Clear();
    m_kNpcs.Clear();
    m_kPets.Clear();
    ClearWaitingUsers();
}

void CAppActorManager::ClearWaitingUsers()
{
    // Each waiting actor leaves the registry before it is deleted, so no look-up finds a freed actor.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    for (auto& kEntry : m_kWaiting)
    {
        // The pointer is compared as well as the id, so a different object registered under the
        // same id keeps its registration.
        if (pkRegistry && pkRegistry->GetObject(kEntry.first) == kEntry.second)
            pkRegistry->Unregister(kEntry.first);
        delete kEntry.second;
    }
    m_kWaiting.clear();
}

void CAppActorManager::PromoteWaitingUser()
{
    if (m_kWaiting.empty())
        return;
    // The map is sorted by id, so begin() is the lowest: of 30, 7 and 12 waiting, 7 is promoted.
    // It is erased before joining the group, so no user is in both.
    auto kIt = m_kWaiting.begin();
    CAppUserActor* pkUser = kIt->second;
    m_kWaiting.erase(kIt);
    if (!pkUser)
        return;
    if (CAppActorHeadInfo* pkHead = pkUser->GetHeadInfo())
        pkHead->SetShown(true);
    if (!m_kUsers.Add(pkUser))
    {
        // The id is already in the group: the waiting copy is released like a removed player.
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
        // The registered object may be the grouped one with the same id; only the waiting copy's
        // own registration may be dropped.
        if (pkRegistry->GetObject(pkUser->GetObjectID()) == pkUser)
            pkRegistry->Unregister(pkUser->GetObjectID());
        pkUser->ReleaseVisuals();
        CAppActorPool::GetInstance()->Release(pkUser);
    }
}

// Null when the id is unknown or the object is not an actor. With bIncludeAvatar false the local
// avatar is also reported as null.
CAppActorBase* CAppActorManager::GetActor(AppObjectID uiObjectID, bool bIncludeAvatar) const
{
    CAppObjectBase* pkObject = CAppObjectRegistry::GetInstance()->GetObject(uiObjectID);
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!bIncludeAvatar && NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkActor))
        return nullptr;
    return pkActor;
}

CAppUserActor* CAppActorManager::FindUserByName(const char* pcName) const
{
    return NiCastTo<CAppUserActor>(m_kUsers.FindByName(pcName));
}

// Tries users, monsters, NPCs, then pets, and returns the first member of the first group that has
// one; null when all four are empty.
CAppObjectBase* CAppActorManager::GetAnyActor() const
{
    for (const CAppObjectGroup* pkGroup :
         {static_cast<const CAppObjectGroup*>(&m_kUsers), static_cast<const CAppObjectGroup*>(&m_kMonsters), &m_kNpcs,
          static_cast<const CAppObjectGroup*>(&m_kPets)})
    {
        if (CAppObjectBase* pkFirst = pkGroup->GetFirst())
            return pkFirst;
    }
    return nullptr;
}

CAppObjectBase* CAppActorManager::FindNearestLootable(const NiVector3& kPosition, float fRadius) const
{
    CAppObjectBase* pkBest = nullptr;
    float fBest = 10000000.0f;
    for (const CAppObjectGroup* pkGroup :
         {static_cast<const CAppObjectGroup*>(&m_kMonsters), static_cast<const CAppObjectGroup*>(&m_kUsers), &m_kNpcs})
    {
        float fDistance = 0.0f;
        CAppObjectBase* pkCandidate = pkGroup->FindNearestLootable(kPosition, fRadius, &fDistance);
        // Each group offers its own nearest candidate and the closest wins. With a monster at 4, a
        // user at 6 and an NPC at 4, the monster is taken, the user rejected, and the NPC then
        // replaces the monster because equal distances pass.
        if (pkCandidate && fBest >= fDistance)
        {
            fBest = fDistance;
            pkBest = pkCandidate;
        }
    }
    return pkBest;
}

CAppObjectBase* CAppActorManager::FindNearestLootableMonster(const NiVector3& kPosition, float fRadius) const
{
    return m_kMonsters.FindNearestLootable(kPosition, fRadius);
}

void CAppActorManager::AttachGroups(NiNode* pkParent)
{
    m_kMonsters.AttachTo(pkParent);
    m_kNpcs.AttachTo(pkParent);
    m_kUsers.AttachTo(pkParent);
    m_kPets.AttachTo(pkParent);
}

void CAppActorManager::SetViewDistance(float fDistance)
{
    m_fViewDistance = fDistance;
    m_kUsers.SetViewDistance(fDistance);
    m_kPets.SetViewDistance(fDistance);
    m_kMonsters.SetViewDistance(fDistance);
}
