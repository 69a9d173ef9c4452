#include "CAppActorManager.h"

#include "CAppActorBase.h"
#include "CAppUserActor.h"

CAppActorManager* CAppActorManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppActorManager;
    return ms_pkInstance;
}

CAppActorManager::CAppActorManager()
{
    ms_pkInstance = this;
}

CAppActorManager::~CAppActorManager() = default;

void CAppActorManager::AddActor(CAppActorBase* pkActor)
{
    if (pkActor)
        m_kActors[pkActor->GetObjectID()].reset(pkActor);
}

CAppActorBase* CAppActorManager::GetActor(AppObjectID uiID, bool) const
{
    auto kIt = m_kActors.find(uiID);
    return kIt == m_kActors.end() ? nullptr : kIt->second.get();
}

bool CAppActorManager::RemoveActorByID(AppObjectID uiID)
{
    return m_kActors.erase(uiID) != 0;
}

bool CAppActorManager::RemoveUserActorByID(AppObjectID uiID)
{
    CAppActorBase* pkActor = GetActor(uiID);
    return pkActor && NiCastTo<CAppUserActor>(pkActor) && RemoveActorByID(uiID);
}
