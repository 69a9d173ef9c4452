#include "CAppObjectServices.h"
#include "CAppShipModelCache.h"

#include "AppGameAccessors.h"
#include "CAppActorAnimManager.h"
#include "CAppActorModelInstance.h"
#include "CAppActorResourceData.h"
#include "CAppFrameTimer.h"
#include "NiNode.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
CAppObjectServices s_kNeutral;
CAppObjectServices* s_pkServices = nullptr;
} // namespace

CAppObjectServices::~CAppObjectServices() = default;

NiRefPtr<NiNode> CAppObjectServices::CloneActorModel(int32_t /*iType*/, uint16_t /*usRecord*/)
{
    return nullptr;
}

CAppActorModelInstance* CAppObjectServices::CloneActorInstance(int32_t iType, uint16_t usRecord)
{
    const CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer();
    if (const CAppActorResourceData* pkData = pkResources ? pkResources->Find(iType, usRecord) : nullptr)
    {
        if (std::unique_ptr<CAppActorResourceData> spClone = pkData->CloneForActor())
        {
            // The actor's instance takes the manager with its copy of the event table: the entry may go while
            // the actor lives.
            NiRefPtr<NiNode> spRoot = spClone->GetModelRoot();
            return new CAppActorModelInstance(spRoot, spClone->DetachAnimManager());
        }
    }
    NiRefPtr<NiNode> spRoot = CloneActorModel(iType, usRecord);
    return spRoot ? new CAppActorModelInstance(spRoot, nullptr) : nullptr;
}

NiRefPtr<NiActorManager> CAppObjectServices::CreateShipModel(int32_t iType, uint16_t usRecord)
{
    NiRefPtr<NiActorManager> spSet;
    CAppShipModelCache::GetInstance()->CreateActorManager(spSet, iType, usRecord, true);
    return spSet;
}

void CAppObjectServices::ShowRebirthMenu(bool bShow)
{
    ::ShowRebirthMenu(bShow);
}

float CAppObjectServices::GetGlobalTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

float CAppObjectServices::GetWaterHeight(const NiVector3& kPosition)
{
    return kPosition.z;
}

bool CAppObjectServices::IsShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

CAppObjectServices& GetObjectServices()
{
    return s_pkServices ? *s_pkServices : s_kNeutral;
}

void SetObjectServices(CAppObjectServices* pkServices)
{
    s_pkServices = pkServices;
}
