// CAppScreenEffectManager: the post-process screen effects. Here in the form the scene's frame calls: the begin
// step before the scene is drawn and the composition after it; both draw straight to the frame until the screen
// effects come with their issue. Created on first use; main thread.
#pragma once

#include "AppSingletonBase.h"

class CAppScreenEffectManager : public AppSingletonBase<CAppScreenEffectManager>
{
public:
    CAppScreenEffectManager();
    ~CAppScreenEffectManager() override;

    static CAppScreenEffectManager* GetInstance();

    void BeginScene();
    void RenderEffects();
};
