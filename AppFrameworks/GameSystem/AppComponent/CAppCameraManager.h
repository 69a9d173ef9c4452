// CAppCameraManager: the game's camera manager, here in the form the framework and the sound code need: a
// creating accessor and the engine camera of the current game camera. The world-scene cameras (target, free and
// animated cameras, their settings and updates) grow it.
// Main thread; the current camera is held by reference.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

class NiCamera;

class CAppCameraManager : public AppSingletonBase<CAppCameraManager>
{
public:
    CAppCameraManager();
    ~CAppCameraManager() override;

    static CAppCameraManager* GetInstance();

    // The engine camera of the current game camera, or null without one.
    NiCamera* GetCurrentNiCamera() const;
    // Makes an engine camera current (null: none). The camera manager's own cameras set it when they become
    // current.
    void SetCurrentNiCamera(NiCamera* pkCamera);

private:
    NiRefPtr<NiCamera> m_spCurrentCamera;
};
