// CAppFogManager: the world scene's fog manager, here as the framework's singleton groups create and destroy it;
// the world-scene code grows it. Main thread.
#pragma once

#include "AppSingletonBase.h"

class CAppFogManager : public AppSingletonBase<CAppFogManager>
{
public:
    CAppFogManager();
    ~CAppFogManager() override;

    static CAppFogManager* GetInstance();
};
