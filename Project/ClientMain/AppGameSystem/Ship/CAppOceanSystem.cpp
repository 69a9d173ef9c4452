#include "CAppOceanSystem.h"

#include "CAppAvatarShip.h"
#include "CAppMonsterShip.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppShipGeneralBattleMode.h"
#include "CAppShipObjectManager.h"
#include "CAppShipServices.h"
#include "CAppUserShipControl.h"
#include "NiNode.h"

CAppOceanSystem::CAppOceanSystem() : m_upControl(std::make_unique<CAppUserShipControl>())
{
    ms_pkInstance = this;
}

CAppOceanSystem::~CAppOceanSystem()
{
    m_upControl.reset();
}

CAppOceanSystem* CAppOceanSystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppOceanSystem();
    return ms_pkInstance;
}

void CAppOceanSystem::Reset()
{
    m_upControl->Reset();
}

void CAppOceanSystem::SetUserShip(CAppAvatarShip* pkShip)
{
    if (pkShip)
        m_upControl->SetShip(pkShip);
}

void CAppOceanSystem::StopSteering(bool bStop)
{
    if (bStop)
        m_upControl->StopSteering();
}

void CAppOceanSystem::AttachShipGroups(NiNode* pkNode)
{
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    for (CAppShipObjectManager::Kind eKind :
         {CAppShipObjectManager::USER_SHIP, CAppShipObjectManager::MONSTER_SHIP, CAppShipObjectManager::NPC_SHIP})
    {
        CAppObjectGroup* pkGroup = pkShips->GetGroup(eKind);
        pkGroup->DetachFrom();
        pkGroup->AttachTo(pkNode);
    }
}

void CAppOceanSystem::Update(float fAccumulateTime, float fDeltaTime)
{
    const int32_t iWorld = GetShipServices().GetWorldType();
    if (iWorld == 2 || iWorld == 5)
        m_upControl->Update(fAccumulateTime, fDeltaTime);
}

bool CAppOceanSystem::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return m_upControl->OnMessage(hWnd, uiMsg, wParam, lParam);
}

void CAppOceanSystem::RefreshCannonRange()
{
    if (m_upControl->GetBattleMode() != 1)
        return;
    if (auto* pkMode = static_cast<CAppShipGeneralBattleMode*>(m_upControl->GetGeneralMode()))
        pkMode->SetCannonRange(float(GetShipServices().GetShipStatistic(CANNON_RANGE_STATISTIC)));
}

bool CAppOceanSystem::OnRemoveObject(uint32_t uiKind, uint32_t uiObjectID)
{
    if (uiKind > 8 || uiKind == 6)
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    // The controlled ship stays while the control holds it (its owner releases it).
    if (pkObject && pkObject == static_cast<CAppObjectBase*>(m_upControl->GetShip()))
        return false;
    if (uiKind == 1)
    {
        if (!pkObject)
            return false;
        if (!NiIsKindOf(CAppMonsterShip::ms_kTypeRecord, pkObject))
            return pkShips->RemoveShip(pkObject);
        CAppObjectServices& kObjects = GetObjectServices();
        if (kObjects.IsLootSource(pkObject->GetObjectID()))
            kObjects.CloseLooting();
        // A sunk ship goes now; otherwise it sinks first and its own removal comes back here.
        if (pkObject->IsRemoved())
            pkShips->RemoveShip(pkObject);
        else
            pkObject->BeginRemove();
        return true;
    }
    if (!pkObject)
        return true;
    return NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject) && pkShips->RemoveShip(pkObject);
}
