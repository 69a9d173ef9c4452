#include "CAppOceanSystem.h"

CAppOceanSystem::CAppOceanSystem()
{
    ms_pkInstance = this;
}

CAppOceanSystem::~CAppOceanSystem() = default;

CAppOceanSystem* CAppOceanSystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppOceanSystem;
    return ms_pkInstance;
}

void CAppOceanSystem::Reset() {}

void CAppOceanSystem::AttachShipRoots(NiNode*) {}

void CAppOceanSystem::Update(float, float) {}

bool CAppOceanSystem::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}
