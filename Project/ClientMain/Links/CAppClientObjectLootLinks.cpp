/*
 * Translates object pointers and ids into calls on CAppLootingSystem. IsLootSource and
 * CloseLooting accept that the system has no instance; the others that use it go through
 * GetInstance. Null objects are ignored by the calls that need an object id.
 */
#include "CAppClientObjectLootLinks.h"

#include <cstdint>

#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppUnansweredServices.h"

bool CAppClientObjectLootLinks::IsLootableByMe(CAppObjectBase* pkObject)
{
    return CAppLootingSystem::GetInstance()->IsLootableByMe(pkObject);
}

bool CAppClientObjectLootLinks::IsLootSource(uint32_t uiObjectID)
{
    const CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer();
    // The looting system takes signed ids, so the unsigned id is converted before the comparison.
    return pkLoot && pkLoot->IsLootedObject(static_cast<std::int32_t>(uiObjectID));
}

void CAppClientObjectLootLinks::CloseLooting()
{
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->CloseLooting();
}

void CAppClientObjectLootLinks::OpenLootWindow(CAppObjectBase* pkObject)
{
    if (pkObject)
        CAppLootingSystem::GetInstance()->OpenLooting(pkObject->GetObjectID());
}

void CAppClientObjectLootLinks::StartLootTimer()
{
    CAppLootingSystem::GetInstance()->StartTakeAll();
}

void CAppClientObjectLootLinks::OnObjectDied(CAppObjectBase* pkObject)
{
    if (pkObject)
        CAppLootingSystem::GetInstance()->ApplyPendingDrops(pkObject->GetObjectID());
}

void CAppClientObjectLootLinks::OpenLoot(CAppObjectBase* pkObject, bool bAll)
{
    if (!pkObject)
        return;
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    // The window must open first: taking everything starts only if OpenLooting succeeded and bAll
    // is set. With bAll false the window just stays open for the player to choose.
    if (pkLoot->OpenLooting(pkObject->GetObjectID()) && bAll)
        pkLoot->StartTakeAll();
}

void CAppClientObjectLootLinks::RemoveLootOwnershipEffect(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eLootOwnershipEffect);
}
