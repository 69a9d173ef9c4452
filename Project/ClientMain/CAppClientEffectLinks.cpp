#include "CAppClientEffectLinks.h"

#include "CAppActorResourceData.h"
#include "CAppEffectManager.h"
#include "CAppGameOptions.h"
#include "NiNode.h"
#include "NiVector3.h"

namespace
{
CAppClientEffectLinks s_kLinks;
} // namespace

void CAppClientEffectLinks::Install()
{
    SetObjectServices(&s_kLinks);
    CAppSceneHooks::SetHooks(&s_kLinks);
}

void CAppClientEffectLinks::Uninstall()
{
    SetObjectServices(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
}

void CAppClientEffectLinks::CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag)
{
    // An object asks for an effect by file name at a point; the flag is its loop flag.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, NiVector3(fX, fY, fZ), iFlag != 0);
}

bool CAppClientEffectLinks::FindOrLoadActorResource(int32_t iType, uint16_t usRecord)
{
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstance();
    return pkResources->Find(iType, usRecord) || pkResources->Load(iType, usRecord);
}

float CAppClientEffectLinks::GetActorCullingDistance()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        return pkOptions->GetActorCullingDistance();
    return CAppObjectServices::GetActorCullingDistance();
}

void CAppClientEffectLinks::AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects)
        return;
    pkEffects->AttachToScene(NiCastTo<NiNode>(pkEffectGroup));
    pkEffects->AttachNodeRootToScene(NiCastTo<NiNode>(pkActorGroup));
}

void CAppClientEffectLinks::RemoveAllEffects()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveAllEffects();
}
