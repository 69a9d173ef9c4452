// CAppActorPool: keeps released players, monsters and pets for reuse by the land factory, and drives the actor
// manager's group updates each frame.
//
// The pool owns what it keeps and deletes it when destroyed. Main thread, or a loader-thread command under the
// global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "AppSingletonBase.h"

class CAppMonsterActor;
class CAppObjectBase;
class CAppPetActor;
class CAppUserActor;

class CAppActorPool : public AppSingletonBase<CAppActorPool>
{
public:
    CAppActorPool();
    ~CAppActorPool() override;
    static CAppActorPool* GetInstance();

    // A kept actor of that key (taken out of the pool), or null.
    CAppUserActor* AcquireUser(int32_t iRootClass, int32_t iSex);
    CAppMonsterActor* AcquireMonster(uint16_t usRecord);
    CAppPetActor* AcquirePet(uint16_t usRecord);
    // Null does nothing; an object of exactly CAppUserActor, CAppMonsterActor or CAppPetActor is kept, anything
    // else deleted.
    void Release(CAppObjectBase* pkObject);
    // The actor manager's groups in the order pet, monster, NPC, user.
    void Update(float fTime, float fElapsed);

    // Deletes every kept actor (a world is left).
    void Clear();
    uint32_t GetKeptCount() const { return static_cast<uint32_t>(m_kKept.size()); }

private:
    std::vector<CAppObjectBase*> m_kKept;
};
