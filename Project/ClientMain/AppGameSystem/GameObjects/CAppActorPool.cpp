#include "CAppActorPool.h"

#include "CAppActorManager.h"
#include "CAppMonsterActor.h"
#include "CAppPetActor.h"
#include "CAppUserActor.h"

CAppActorPool::CAppActorPool()
{
    ms_pkInstance = this;
}

CAppActorPool::~CAppActorPool()
{
    Clear();
}

void CAppActorPool::Clear()
{
    for (CAppObjectBase* pkObject : m_kKept)
        delete pkObject;
    m_kKept.clear();
}

CAppActorPool* CAppActorPool::GetInstance()
{
    if (!ms_pkInstance)
        new CAppActorPool();
    return ms_pkInstance;
}

namespace
{
template <class T, class Match> T* TakeFirst(std::vector<CAppObjectBase*>& kKept, Match kMatch)
{
    for (auto kIt = kKept.begin(); kIt != kKept.end(); ++kIt)
    {
        if (NiIsExactKindOf(T::ms_kTypeRecord, *kIt) && kMatch(static_cast<T*>(*kIt)))
        {
            T* pkActor = static_cast<T*>(*kIt);
            kKept.erase(kIt);
            return pkActor;
        }
    }
    return nullptr;
}
} // namespace

CAppUserActor* CAppActorPool::AcquireUser(int32_t iRootClass, int32_t iSex)
{
    return TakeFirst<CAppUserActor>(
        m_kKept, [=](CAppUserActor* pkUser)
        { return pkUser->GetClassInfo().GetRootClass() == iRootClass && pkUser->GetSex() == iSex; });
}

CAppMonsterActor* CAppActorPool::AcquireMonster(uint16_t usRecord)
{
    return TakeFirst<CAppMonsterActor>(m_kKept, [=](CAppMonsterActor* pkActor)
                                       { return pkActor->GetTableRecord() == usRecord; });
}

CAppPetActor* CAppActorPool::AcquirePet(uint16_t usRecord)
{
    return TakeFirst<CAppPetActor>(m_kKept,
                                   [=](CAppPetActor* pkActor) { return pkActor->GetTableRecord() == usRecord; });
}

void CAppActorPool::Release(CAppObjectBase* pkObject)
{
    if (!pkObject)
        return;
    if (NiIsExactKindOf(CAppUserActor::ms_kTypeRecord, pkObject) ||
        NiIsExactKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject) ||
        NiIsExactKindOf(CAppPetActor::ms_kTypeRecord, pkObject))
    {
        pkObject->SetStateFlags(0);
        m_kKept.push_back(pkObject);
        return;
    }
    delete pkObject;
}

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
