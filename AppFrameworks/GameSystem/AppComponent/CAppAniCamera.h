// CAppAniCamera: a camera of the map's scene below an animated node: its camera node is the nearest ancestor of the
// engine camera that carries controllers, and each update plays that node's animation at the camera's own running
// time, which starts at 0 whenever the camera becomes current (Restart). Owned by CAppCameraManager; main thread.
#pragma once

#include "CAppCameraBase.h"

class CAppAniCamera : public CAppCameraBase
{
    NiDeclareTypeRecord(CAppAniCamera, CAppCameraBase)

public:
    explicit CAppAniCamera(NiCamera* pkCamera);
    ~CAppAniCamera() override;

    // Advances the time by the frame time and updates the animated node at it (nothing without one).
    void Update(float fAccumTime, float fDeltaTime) override;
    // Plays the animation from time 0 again.
    void Restart();
    float GetTime() const { return m_fTime; }

private:
    float m_fTime = 0.0f;
};
