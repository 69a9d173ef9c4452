#include "CAppPickManager.h"

CAppPickManager::CAppPickManager()
{
    ms_pkInstance = this;
}

CAppPickManager::~CAppPickManager() = default;

CAppPickManager* CAppPickManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppPickManager();
    return ms_pkInstance;
}
