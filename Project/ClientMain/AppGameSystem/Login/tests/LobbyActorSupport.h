// The lobby tests' stand-in for the table-driven actor build: places a user actor as the creation record says,
// hands it to the actor manager and registers it, as the factory does, without data tables.
#pragma once

#include <initializer_list>
#include <utility>

#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppCameraManager.h"
#include "CAppObjectFactoryBase.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "NiCamera.h"
#include "NiNode.h"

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

// The camera manager over a scene root holding one camera per (name, position); the list is rebuilt from it.
inline CAppCameraManager* MakeSceneCameras(NiRefPtr<NiNode>& spRoot,
                                           std::initializer_list<std::pair<const char*, NiVector3>> kCameras)
{
    spRoot = new NiNode;
    for (const auto& [pcName, kPosition] : kCameras)
    {
        NiCamera* pkCamera = new NiCamera;
        pkCamera->SetName(pcName);
        pkCamera->SetTranslate(kPosition);
        spRoot->AddChildNode(pkCamera);
    }
    spRoot->Update(0.0f);
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    pkCameras->Rebuild(spRoot, true);
    return pkCameras;
}

// The actor manager, the pool its removed users go to and the registry.
inline void DestroyLobbyActors()
{
    CAppActorManager::DestroyInstance();
    CAppActorPool::DestroyInstance();
    CAppObjectRegistry::DestroyInstance();
}
} // namespace lobbytest
