// CAppActorManager: owns the land actors other than the local avatar: other players, pets, monsters and NPCs, in
// the groups "UserRoot", "PetRoot", "MonsterRoot" and "NpcRoot". Players beyond the user group's waiting limit
// wait (registered, in no group, without a node in the scene) and are promoted one per user-group update, lowest
// id first. Look-ups by id, name and proximity; removal as each class requires.
//
// Created on first use or in the client's start-up order; owns its groups, the waiting actors, the observer and
// its four "DID_OT_MAXRENDER*" data items. Main thread, or loader-thread commands under the global lock.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"
#include "CAppObjectGroup.h"

class CAppActorBase;
class CAppDataItem;
class CAppMaxRenderObserver;
class CAppUserActor;

class CAppActorManager : public AppSingletonBase<CAppActorManager>
{
public:
    CAppActorManager();
    ~CAppActorManager() override;
    static CAppActorManager* GetInstance();

    // Each refuses null; true when the actor went into a group.
    bool AddUser(CAppUserActor* pkUser);
    bool AddWaitingUser(CAppUserActor* pkUser);
    bool AddPet(CAppObjectBase* pkActor);
    bool AddMonster(CAppObjectBase* pkActor);
    bool AddNpc(CAppObjectBase* pkActor);

    bool RemoveActor(CAppObjectBase* pkObject);
    bool RemoveActorById(AppObjectID uiObjectID);
    void RemoveUser(AppObjectID uiObjectID);
    void RemoveAllActors();
    // Unregisters and deletes every waiting actor.
    void ClearWaitingUsers();
    void PromoteWaitingUser();

    CAppActorBase* GetActor(AppObjectID uiObjectID, bool bIncludeAvatar) const;
    CAppObjectBase* FindUser(AppObjectID uiObjectID) const { return m_kUsers.Find(uiObjectID); }
    CAppObjectBase* FindPet(AppObjectID uiObjectID) const { return m_kPets.Find(uiObjectID); }
    CAppObjectBase* FindNpc(AppObjectID uiObjectID) const { return m_kNpcs.Find(uiObjectID); }
    CAppUserActor* FindUserByName(const char* pcName) const;
    CAppObjectBase* FindNpcByName(const char* pcName) const { return m_kNpcs.FindByTableName(pcName); }
    void ForEachNpc(const CAppObjectFunctor& kFunctor) const { m_kNpcs.ForEach(kFunctor); }
    void ForEachMonster(const CAppObjectFunctor& kFunctor) const { m_kMonsters.ForEach(kFunctor); }
    CAppObjectBase* GetAnyActor() const;
    // Over the monster, user and NPC groups; a tie goes to the later group.
    CAppObjectBase* FindNearestLootable(const NiVector3& kPosition, float fRadius) const;
    CAppObjectBase* FindNearestLootableMonster(const NiVector3& kPosition, float fRadius) const;

    // Monster, NPC, user and pet roots under the parent.
    void AttachGroups(NiNode* pkParent);
    // The manager's and the user, pet and monster groups' view distance (not the NPC group's).
    void SetViewDistance(float fDistance);
    float GetViewDistance() const { return m_fViewDistance; }
    void SetNpcViewDistance(float fDistance) { m_kNpcs.SetViewDistance(fDistance); }
    void SetMaxMonsters(int32_t iCount) { m_kMonsters.m_iMaxRenderCount = iCount; }
    void SetMaxUsers(int32_t iCount) { m_kUsers.m_iMaxRenderCount = iCount; }
    bool IsHideOthers() const { return m_kUsers.m_bHideOthers; }
    void SetHideOthers(bool bHide) { m_kUsers.m_bHideOthers = bHide; }

    CAppUserGroup* GetUserGroup() { return &m_kUsers; }
    CAppPetGroup* GetPetGroup() { return &m_kPets; }
    CAppMonsterGroup* GetMonsterGroup() { return &m_kMonsters; }
    CAppObjectGroup* GetNpcGroup() { return &m_kNpcs; }
    uint32_t GetWaitingCount() const { return static_cast<uint32_t>(m_kWaiting.size()); }
    bool IsWaiting(AppObjectID uiObjectID) const { return m_kWaiting.count(uiObjectID) != 0; }
    // True when one of the four groups holds the object (the actor pool's update moves it each frame).
    bool IsGrouped(AppObjectID uiObjectID) const;

    // The most other players accepted on land (user group plus waiting users); written by the options.
    uint32_t m_uiPlayerCap = 140;

private:
    CAppUserGroup m_kUsers;
    std::map<AppObjectID, CAppUserActor*> m_kWaiting;
    CAppPetGroup m_kPets;
    CAppMonsterGroup m_kMonsters;
    CAppObjectGroup m_kNpcs;
    float m_fViewDistance = -1.0f;
    CAppMaxRenderObserver* m_pkObserver = nullptr;
    CAppDataItem* m_pkMaxMonster = nullptr;
    CAppDataItem* m_pkMaxUser = nullptr;
    CAppDataItem* m_pkMaxNpc = nullptr;
    CAppDataItem* m_pkMaxPet = nullptr;
};
