/*
 * Keeps released actors for reuse and drives the per-frame update of the actor manager's groups.
 * Users wait in queues by record group and sex, while monsters and pets are kept one per table
 * record; taking an actor passes it to the caller, and Release brings it back or deletes it. The
 * pool also hangs the sound listener on the main actor and publishes the avatar's animation list
 * as a data item. The free functions at the end remove or move actors by id, resolving them in the
 * object registry first.
 */
#include "CAppActorPool.h"

#include <cmath>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppActorModelInstance.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppLandMoveAgent.h"
#include "CAppMonsterActor.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppPetActor.h"
#include "CAppSoundManager.h"
#include "CAppStructData.h"
#include "CAppUserActor.h"
#include "NiAudioListener.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"

namespace
{
constexpr const char* ANIMATION_LIST = "DID_MAINACTORANILIST";

// The registered list, made with its three-member layout when missing; null without the registry.
CAppStructListData* MainActorAnimationList()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(ANIMATION_LIST, eSTRUCTLIST) : nullptr;
    if (!pkItem)
        return nullptr;
    auto* pkList = static_cast<CAppStructListData*>(pkItem);
    // The layout is set once and reused. Its member order, number, text, number, must match the
    // columns 0, 1 and 2 that RefreshAnimationList writes.
    if (!pkList->GetLayout())
    {
        CAppStructLayout* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eUINT);
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eUINT);
        pkList->SetLayout(pkLayout);
    }
    return pkList;
}
} // namespace

CAppActorPool::CAppActorPool()
{
    ms_pkInstance = this;
    MainActorAnimationList();
}

// The list item must go last: Clear calls RefreshAnimationList, which would create the item again
// if it had been removed before.
CAppActorPool::~CAppActorPool()
{
    DeleteUserActors();
    Clear();
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->Find(ANIMATION_LIST))
            pkRegistry->Remove(&pkItem);
}

// Moves the sound listener to this actor. The mount is attach node 0, then 3, then a node named
// "top"; if none is found, listener, input and animation list stay as they were.
void CAppActorPool::SetMainActor(CAppActorBase* pkActor)
{
    if (!pkActor)
        return;
    NiNode* pkAttach = pkActor->GetAttachNode(0);
    if (!pkAttach)
        pkAttach = pkActor->GetAttachNode(3);
    if (!pkAttach && pkActor->GetNode())
        pkAttach = NiCastTo<NiNode>(pkActor->GetNode()->FindObjectNamed(NiInternedString("top")));
    if (!pkAttach)
        return;
    // The listener faces backwards relative to the node it hangs under: half a turn about the vertical.
    const float fAngle = 3.1415927f;
    // The earlier pivot leaves its actor, so repeated calls leave no empty nodes behind.
    if (m_spListenerPivot && m_spListenerPivot->GetParent())
        m_spListenerPivot->GetParent()->RemoveChildNode(m_spListenerPivot);
    m_spListenerPivot = new NiNode(0);
    // With cosine -1 and sine practically 0, the matrix negates x and y and keeps z: a direction
    // (1, 2, 3) becomes (-1, -2, 3).
    m_spListenerPivot->SetRotate(NiMatrix3x3(std::cos(fAngle), std::sin(fAngle), 0.0f, -std::sin(fAngle),
                                             std::cos(fAngle), 0.0f, 0.0f, 0.0f, 1.0f));
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        if (NiAudioListener* pkListener = pkSound->GetListener())
        {
            // A scene object has one parent, so the listener leaves its old node before it joins
            // the new pivot.
            if (NiNode* pkOld = pkListener->GetParent())
                pkOld->RemoveChildNode(pkListener);
            m_spListenerPivot->AddChildNode(pkListener);
        }
    m_spListenerPivot->Update(0.0f);
    pkAttach->AddChildNode(m_spListenerPivot);
    // Updating from the mount carries its world transform down to the pivot and the listener.
    pkAttach->Update(0.0f);
    CAppObjectInputServices::Get().OnMainActorChanged(pkActor);
    RefreshAnimationList();
}

// Rebuilds the list from the current avatar, not from an actor passed in. The rows are removed
// first, so without an avatar or an animation set the list is left empty, and that path returns
// before Notify.
void CAppActorPool::RefreshAnimationList()
{
    CAppStructListData* pkList = MainActorAnimationList();
    if (!pkList)
        return;
    pkList->RemoveAll();
    const auto* pkAvatar = dynamic_cast<const CAppActorBase*>(GetAvatar());
    const CAppActorAnimation* pkAnimation = pkAvatar ? pkAvatar->GetActorManager() : nullptr;
    if (!pkAnimation)
        return;
    const std::vector<int32_t> kIds = pkAnimation->GetSequenceIds();
    for (uint32_t i = 0; i < kIds.size(); ++i)
    {
        const char* pcName = pkAnimation->GetSequenceName(kIds[i]);
        // Sequences without a name get no row, but column 0 keeps the position in the definition.
        // For ids 10, 20 and 30 with 20 unnamed, the rows carry positions 0 and 2.
        CAppStructData* pkRow = pcName ? pkList->AddStruct() : nullptr;
        if (!pkRow)
            continue;
        pkRow->SetUInt(0, i);
        pkRow->SetString(1, pcName);
        pkRow->SetUInt(2, uint32_t(kIds[i]));
    }
    // Observers are told once, after the last row, so they do not read a half-built list through
    // this call.
    pkList->Notify(0, 0, nullptr);
}

CAppActorPool* CAppActorPool::GetInstance()
{
    if (!ms_pkInstance)
        new CAppActorPool();
    return ms_pkInstance;
}

// Maps a record to the queue row it shares: 0, 5 and 6 give 0, while 4, 11 and 12 give 3. Record 1
// and values outside 0 to 12 have no group and give -1, which callers must test before indexing.
int32_t CAppActorPool::GetRecordGroup(int32_t iRecord)
{
    switch (iRecord)
    {
    case 0:
    case 5:
    case 6:
        return 0;
    case 2:
    case 7:
    case 8:
        return 1;
    case 3:
    case 9:
    case 10:
        return 2;
    case 4:
    case 11:
    case 12:
        return 3;
    default:
        return -1;
    }
}

// Builds one user and puts it at the back of its queue. A record without a group, or a sex other
// than 0 or 1, is refused before anything is allocated.
bool CAppActorPool::CreateUserActor(int32_t iRecord, int32_t iSex)
{
    const int32_t iGroup = GetRecordGroup(iRecord);
    if (iGroup < 0 || iSex < 0 || iSex > 1)
        return false;
    auto* pkUser = new CAppUserActor(0xFFFFFFFFu);
    // Without its table records the actor cannot be used, so it is deleted here and the queue is
    // left unchanged.
    if (!pkUser->TakeTableRecords(static_cast<uint16_t>(iRecord)))
    {
        delete pkUser;
        return false;
    }
    pkUser->BuildBody(0, iSex, iRecord, 0);
    m_akQueues[iGroup][iSex].push_back(pkUser);
    return true;
}

void CAppActorPool::Fill()
{
    // Each round tries eight users: records 0, 2, 3 and 4 stand for groups 0 to 3, each in both
    // sexes. A failed creation is skipped, so queues may end up with different lengths.
    for (int32_t iRound = 0; iRound < FILL_ROUNDS; ++iRound)
        for (int32_t iRecord : {0, 2, 3, 4})
            for (int32_t iSex = 0; iSex < 2; ++iSex)
                CreateUserActor(iRecord, iSex);
}

// Queues are shared by group, so the actor returned may have been built for another record: after
// Fill, a request for record 5 can get a user made from record 0. The caller owns the result.
CAppUserActor* CAppActorPool::TakeUserActor(int32_t iRecord, int32_t iSex)
{
    const int32_t iGroup = GetRecordGroup(iRecord);
    if (iGroup < 0 || iSex < 0 || iSex > 1)
        return nullptr;
    std::deque<CAppUserActor*>& kQueue = m_akQueues[iGroup][iSex];
    // CreateUserActor pushes into this same queue, so after a success front() is valid even when
    // the queue was empty.
    if (kQueue.empty() && !CreateUserActor(iRecord, iSex))
        return nullptr;
    CAppUserActor* pkUser = kQueue.front();
    kQueue.pop_front();
    return pkUser;
}

namespace
{
// The entry is erased before the pointer is returned, so the pool no longer owns the actor and
// cannot delete it later.
template <class T> T* TakeFromRow(std::map<uint16_t, T*>& kMap, uint16_t usRecord)
{
    const auto kFound = kMap.find(usRecord);
    if (kFound == kMap.end())
        return nullptr;
    T* pkActor = kFound->second;
    kMap.erase(kFound);
    return pkActor;
}

// Holds one actor per record. If two of record 12 are released, the first is kept and the second
// deleted, so the caller must not use its pointer afterwards.
template <class T> void KeepByRow(std::map<uint16_t, T*>& kMap, T* pkActor)
{
    if (!kMap.emplace(pkActor->GetTableRecord(), pkActor).second)
        delete pkActor;
}
} // namespace

CAppMonsterActor* CAppActorPool::TakeMonster(uint16_t usRecord)
{
    return TakeFromRow(m_kMonsters, usRecord);
}

CAppPetActor* CAppActorPool::TakePet(uint16_t usRecord)
{
    return TakeFromRow(m_kPets, usRecord);
}

// Takes ownership in every case: the object is queued, kept or deleted. The exact-kind tests keep
// derived classes out of the stores, so those are deleted.
void CAppActorPool::Release(CAppObjectBase* pkObject)
{
    if (!pkObject)
        return;
    pkObject->SetStateFlags(0);
    if (NiIsExactKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
    {
        auto* pkUser = static_cast<CAppUserActor*>(pkObject);
        const int32_t iGroup = GetRecordGroup(pkUser->GetClassInfo().GetRootClass());
        const int32_t iSex = pkUser->GetSex();
        // A user whose root class has no group, or whose sex is out of range, fits no queue and
        // falls through to the delete at the end.
        if (iGroup >= 0 && iSex >= 0 && iSex <= 1)
        {
            m_akQueues[iGroup][iSex].push_back(pkUser);
            return;
        }
    }
    else if (NiIsExactKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject))
    {
        KeepByRow(m_kMonsters, static_cast<CAppMonsterActor*>(pkObject));
        return;
    }
    else if (NiIsExactKindOf(CAppPetActor::ms_kTypeRecord, pkObject))
    {
        KeepByRow(m_kPets, static_cast<CAppPetActor*>(pkObject));
        return;
    }
    delete pkObject;
}

void CAppActorPool::DeleteUserActors()
{
    for (auto& akSexes : m_akQueues)
        for (std::deque<CAppUserActor*>& kQueue : akSexes)
        {
            for (CAppUserActor* pkUser : kQueue)
                delete pkUser;
            kQueue.clear();
        }
}

// Drops only the kept pets and monsters; queued users stay until DeleteUserActors.
void CAppActorPool::Clear()
{
    RefreshAnimationList();
    for (auto& [usRecord, pkPet] : m_kPets)
        delete pkPet;
    m_kPets.clear();
    for (auto& [usRecord, pkMonster] : m_kMonsters)
        delete pkMonster;
    m_kMonsters.clear();
}

uint32_t CAppActorPool::GetQueuedCount(int32_t iGroup, int32_t iSex) const
{
    if (iGroup < 0 || iGroup >= RECORD_GROUPS || iSex < 0 || iSex > 1)
        return 0;
    return static_cast<uint32_t>(m_akQueues[iGroup][iSex].size());
}

uint32_t CAppActorPool::GetKeptCount() const
{
    uint32_t uiCount = static_cast<uint32_t>(m_kPets.size() + m_kMonsters.size());
    for (int32_t iGroup = 0; iGroup < RECORD_GROUPS; ++iGroup)
        uiCount += GetQueuedCount(iGroup, 0) + GetQueuedCount(iGroup, 1);
    return uiCount;
}

// Reaches only actors in the manager's groups; those stored in the pool are not updated.
// GetInstancePointer is used so that a frame without a manager does not create one.
void CAppActorPool::Update(float fTime, float fElapsed)
{
    CAppActorManager* pkManager = CAppActorManager::GetInstancePointer();
    if (!pkManager)
        return;
    pkManager->GetPetGroup()->Update(fTime, fElapsed);
    pkManager->GetMonsterGroup()->Update(fTime, fElapsed);
    pkManager->GetNpcGroup()->Update(fTime, fElapsed);
    pkManager->GetUserGroup()->Update(fTime, fElapsed);
}

bool RemoveActor(AppObjectID uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppActorManager* pkManager = CAppActorManager::GetInstancePointer();
    // The object must be registered and be an actor before the manager is asked, so other
    // registered objects are refused here.
    if (!pkObject || !pkManager || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
        return false;
    return pkManager->RemoveActorById(uiObjectID);
}

// Removal takes two steps for a monster: the first call starts BeginRemove and leaves it
// registered, and a call once IsRemoved reports true takes it out. Anything that is not a monster
// goes straight to RemoveActor.
bool RemoveMonster(AppObjectID uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (!pkObject || !NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject))
        return RemoveActor(uiObjectID);
    if (CAppObjectLootServices::Get().IsLootSource(uiObjectID))
        CAppObjectLootServices::Get().CloseLooting();
    if (pkObject->IsRemoved())
        RemoveActor(uiObjectID);
    else
        pkObject->BeginRemove();
    return true;
}

void RemoveActorWithReason(int32_t iReason, AppObjectID uiObjectID)
{
    if (iReason == 1)
    {
        RemoveMonster(uiObjectID);
        return;
    }
    if (iReason == 20)
    {
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
        if (NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr)
        {
            // The position belongs to the object's node, so the effect is created before the
            // removal below can release that node.
            const NiVector3& kAt = pkNode->GetTranslate();
            CAppObjectEffectServices::Get().CreateEffectAt("ES_Bhit000.nif", kAt.x, kAt.y, kAt.z, 0);
        }
    }
    RemoveActor(uiObjectID);
}

// Sends the actor towards the position and returns what SetDestination reports; 0 also stands for
// an unknown id or an object that is not an actor.
int32_t BreakActor(AppObjectID uiObjectID, const NiVector3& kPosition)
{
    // The actor manager's look-up of any actor, the local avatar included: the registry's object when it is one.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppActorBase* pkActor = pkRegistry ? NiCastTo<CAppActorBase>(pkRegistry->GetObject(uiObjectID)) : nullptr;
    return pkActor ? pkActor->SetDestination(kPosition, 0) : 0;
}

// Returns the registered object whether or not it was moved, so a non-null result does not prove
// that a move began. Null means the id was not found.
CAppObjectBase* MoveActor(AppObjectID uiObjectID, const NiVector3& kFrom, const NiVector3& kTo, float fSpeed,
                          uint8_t ucRun)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (!pkObject || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
        return pkObject;
    auto* pkActor = static_cast<CAppActorBase*>(pkObject);
    // The avatar walks by its own requests; only while it cannot act does a local move of the caller take it.
    if (uiObjectID == GetAvatarObjectID() && !pkActor->CannotAct())
        return pkObject;
    pkActor->SetStopPoint(kTo);
    // The agent's repeat flag is cleared before the new move is started.
    if (CAppLandMoveAgent* pkAgent = pkActor->GetLandAgent())
        pkAgent->SetRepeatFlag(0);
    pkActor->MoveFromTo(kFrom, kTo, fSpeed, ucRun, 1);
    return pkObject;
}

// Values other than 0 and 1 are simply lowered by one: 5 gives 4 and 2 gives 1. For 0 and 1 the
// trade service's state is returned, except in state 3, where a cancel is sent and the result is 1
// or 0 for whether that succeeded.
int32_t ResolveTradeState(int32_t iValue)
{
    constexpr int32_t TRADING = 3;
    if (iValue != 0 && iValue != 1)
        return iValue - 1;
    const int32_t iState = CAppObjectReservationServices::Get().GetTradeState();
    if (iState != TRADING)
        return iState;
    return CAppObjectReservationServices::Get().SendTradeCancel() ? 1 : 0;
}
