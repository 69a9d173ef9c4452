// CAppShipControlHud: the sea HUD of the local player's ship. It is opened by the ocean stage's loading state and
// closed when the sea is left; it keeps the wind angle the notice protocol hands it (the wind arrow's direction)
// and its own running time while open. Created on first use (the wind may arrive before the sea is entered).
// Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class NiRenderer;

class CAppShipControlHud : public AppSingletonBase<CAppShipControlHud>
{
public:
    CAppShipControlHud();
    ~CAppShipControlHud() override;
    static CAppShipControlHud* GetInstance();

    // Shows the HUD at the screen offset; a second Open moves it.
    void Open(int32_t iX, int32_t iY);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    int32_t GetX() const { return m_iX; }
    int32_t GetY() const { return m_iY; }
    // Advances the HUD's time while it is open.
    void Update(float fDeltaTime);
    float GetOpenTime() const { return m_fOpenTime; }
    // The HUD draws through the UI manager's forms; nothing of its own yet.
    void Render(NiRenderer* pkRenderer);
    // Radians; an angle that is not a finite number is ignored.
    void SetWindAngle(float fAngle);
    float GetWindAngle() const { return m_fWindAngle; }

private:
    bool m_bOpen = false;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    float m_fOpenTime = 0.0f;
    float m_fWindAngle = 0.0f;
};
