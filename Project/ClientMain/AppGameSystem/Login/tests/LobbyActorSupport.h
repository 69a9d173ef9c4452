// The lobby tests' stand-in for the table-driven actor build: places a user actor as the creation record says,
// hands it to the actor manager and registers it, as the factory does, without data tables.
#pragma once

#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppObjectFactoryBase.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"

namespace lobbytest
{
inline CAppObjectBase* PlaceLobbyActor(CAppUserActor* pkActor, const CAppObjectFactoryBase::CreateInfo& kInfo)
{
    pkActor->SetupAt(CAppObjectFactoryBase::PositionOf(kInfo));
    pkActor->SetHeading(kInfo.m_fHeading * CAppObjectFactoryBase::DEGREES_TO_RADIANS);
    pkActor->SetSex(kInfo.m_iSex);
    if (!CAppActorManager::GetInstance()->AddUser(pkActor))
    {
        delete pkActor;
        return nullptr;
    }
    CAppObjectRegistry::GetInstance()->Register(kInfo.m_uiObjectID, pkActor);
    return pkActor;
}

// The actor manager, the pool its removed users go to and the registry.
inline void DestroyLobbyActors()
{
    CAppActorManager::DestroyInstance();
    CAppActorPool::DestroyInstance();
    CAppObjectRegistry::DestroyInstance();
}
} // namespace lobbytest
