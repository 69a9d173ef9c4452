// CAppPickManager: the world scene's pick manager, here as the framework's singleton groups create and destroy it;
// the world-scene code grows it. Main thread.
#pragma once

#include "AppSingletonBase.h"

class CAppPickManager : public AppSingletonBase<CAppPickManager>
{
public:
    CAppPickManager();
    ~CAppPickManager() override;

    static CAppPickManager* GetInstance();
};
