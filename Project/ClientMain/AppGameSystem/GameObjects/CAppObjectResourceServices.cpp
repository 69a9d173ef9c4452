#include "CAppObjectResourceServices.h"

#include "AppLogOnce.h"
#include <memory>

#include "CAppActorAnimManager.h"
#include "CAppActorModelInstance.h"
#include "CAppActorResourceData.h"
#include "CAppShipModelCache.h"
#include "NiNode.h"

namespace
{
CAppObjectResourceServicesAbsent s_kAbsentResource;
CAppObjectResourceServices* s_pkResource = nullptr;
} // namespace

CAppObjectResourceServices& CAppObjectResourceServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkResource, s_kAbsentResource, s_bSaid,
                              "object resource services are not installed: a neutral stand-in answers");
}

void CAppObjectResourceServices::Set(CAppObjectResourceServices* pkServices)
{
    s_pkResource = pkServices;
}

bool CAppObjectResourceServices::IsInstalled()
{
    return s_pkResource != nullptr;
}

// The services are passed in because this function is static: the fallback must reach the
// CloneActorModel override of whichever object asked. The new instance is not kept here, so the
// caller has to take it over.
CAppActorModelInstance* CAppObjectResourceServices::CloneHeldActorInstance(CAppObjectResourceServices& kServices,
                                                                           int32_t iType, uint16_t usRecord)
{
    const CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer();
    if (const CAppActorResourceData* pkData = pkResources ? pkResources->Find(iType, usRecord) : nullptr)
    {
        // A failed clone does not end the search: control drops out of both blocks and tries
        // CloneActorModel below.
        if (std::unique_ptr<CAppActorResourceData> spClone = pkData->CloneForActor())
        {
            // The actor's instance takes the manager with its copy of the event table: the entry may go while
            // the actor lives.
            NiRefPtr<NiNode> spRoot = spClone->GetModelRoot();
            // spRoot holds its own reference to the root, because spClone is destroyed on return.
            return new CAppActorModelInstance(spRoot, spClone->DetachAnimManager());
        }
    }
    NiRefPtr<NiNode> spRoot = kServices.CloneActorModel(iType, usRecord);
    return spRoot ? new CAppActorModelInstance(spRoot, nullptr) : nullptr;
}

NiRefPtr<NiActorManager> CAppObjectResourceServices::CloneCachedShipModel(int32_t iType, uint16_t usRecord)
{
    NiRefPtr<NiActorManager> spSet;
    CAppShipModelCache::GetInstance()->CreateActorManager(spSet, iType, usRecord, true);
    return spSet;
}

CAppActorModelInstance* CAppObjectResourceServicesAbsent::CloneActorInstance(int32_t iType, uint16_t usRecord)
{
    return CloneHeldActorInstance(*this, iType, usRecord);
}

NiRefPtr<NiActorManager> CAppObjectResourceServicesAbsent::CreateShipModel(int32_t iType, uint16_t usRecord)
{
    return CloneCachedShipModel(iType, usRecord);
}

NiRefPtr<NiNode> CAppObjectResourceServicesAbsent::CloneActorModel(int32_t, uint16_t)
{
    return nullptr;
}
