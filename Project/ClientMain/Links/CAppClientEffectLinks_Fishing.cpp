// CAppClientEffectLinks' fishing reset, region-effect release and skill-end answers: the fishing system cleared with
// the scene, every callback actor's region effect let go, and the act family's skill-end request.
#include "CAppClientEffectLinks.h"

#include "CAppActMsgProtocolManager.h"
#include "CAppCallbackActor.h"
#include "CAppFishingSystem.h"
#include "CAppObjectRegistry.h"

void CAppClientEffectLinks::ResetFishing()
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->Clear();
}

void CAppClientEffectLinks::DetachRegionEffects()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [](CAppObjectBase* pkObject)
        {
            if (auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
                pkActor->GetStateCallback().DetachRegionEffect();
            return false;
        });
}
