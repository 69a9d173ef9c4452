#include "CAppShipObjectManager.h"

CAppShipObjectManager::CAppShipObjectManager()
    : m_akGroups{CAppObjectGroup("UserShipRoot"), CAppObjectGroup("MonsterShipRoot"), CAppObjectGroup("NpcShipRoot")}
{
    ms_pkInstance = this;
}

CAppShipObjectManager::~CAppShipObjectManager() = default;

CAppShipObjectManager* CAppShipObjectManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppShipObjectManager();
    return ms_pkInstance;
}

bool CAppShipObjectManager::AddShip(Kind eKind, CAppObjectBase* pkShip)
{
    return pkShip && m_akGroups[eKind].Add(pkShip);
}

CAppObjectBase* CAppShipObjectManager::FindShip(AppObjectID uiObjectID) const
{
    for (const CAppObjectGroup& kGroup : m_akGroups)
    {
        if (CAppObjectBase* pkShip = kGroup.Find(uiObjectID))
            return pkShip;
    }
    return nullptr;
}

void CAppShipObjectManager::Update(float fTime, float fElapsed)
{
    for (CAppObjectGroup& kGroup : m_akGroups)
        kGroup.Update(fTime, fElapsed);
}

void CAppShipObjectManager::Clear()
{
    for (CAppObjectGroup& kGroup : m_akGroups)
        kGroup.Clear();
}
