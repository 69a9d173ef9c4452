#include "CAppOceanSystem.h"

#include "CAppShipObjectManager.h"
#include "NiNode.h"

CAppOceanSystem::CAppOceanSystem()
{
    ms_pkInstance = this;
}

CAppOceanSystem::~CAppOceanSystem() = default;

CAppOceanSystem* CAppOceanSystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppOceanSystem();
    return ms_pkInstance;
}

void CAppOceanSystem::Reset() {}

void CAppOceanSystem::AttachShipRoots(NiNode* pkNode)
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

void CAppOceanSystem::Update(float, float) {}

bool CAppOceanSystem::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}
