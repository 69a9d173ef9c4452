#include "CAppObjectRegistry.h"

CAppObjectRegistry* CAppObjectRegistry::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppObjectRegistry;
    return ms_pkInstance;
}

CAppObjectBase* CAppObjectRegistry::GetObject(AppObjectID uiObjectID) const
{
    const auto kFound = m_kObjects.find(uiObjectID);
    return kFound == m_kObjects.end() ? nullptr : kFound->second;
}

void CAppObjectRegistry::Register(AppObjectID uiObjectID, CAppObjectBase* pkObject)
{
    if (pkObject)
        m_kObjects.emplace(uiObjectID, pkObject);
}

bool CAppObjectRegistry::Unregister(AppObjectID uiObjectID)
{
    return m_kObjects.erase(uiObjectID) != 0;
}
