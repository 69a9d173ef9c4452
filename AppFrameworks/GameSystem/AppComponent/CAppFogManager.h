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
    // Fog the server started (a weather or map event): head displays are hidden while it is on.
    bool IsServerFogActive() const { return m_bServerFog; }
    void SetServerFogActive(bool bActive) { m_bServerFog = bActive; }

private:
    bool m_bServerFog = false;
};
