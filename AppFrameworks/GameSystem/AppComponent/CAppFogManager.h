// CAppFogManager: the world scene's fog manager, here as the framework's singleton groups create and destroy it;
// the world-scene code grows it. Main thread.
#pragma once

#include "AppSingletonBase.h"

class NiAVObject;
class NiNode;

class CAppFogManager : public AppSingletonBase<CAppFogManager>
{
public:
    CAppFogManager();
    ~CAppFogManager() override;

    static CAppFogManager* GetInstance();

    // Fog for a new map's scene (the scene root and the group whose fog differs); nothing until the fog settings
    // come with the world's fog.
    void ApplyToScene(NiNode* pkSceneRoot, NiAVObject* pkSpecialGroup);
};
