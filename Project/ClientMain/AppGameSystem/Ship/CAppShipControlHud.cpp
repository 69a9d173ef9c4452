/*
 * Holds the sea HUD's position, open time and wind angle, and draws nothing itself. GetInstance
 * creates the object on demand, and the constructor registers it in ms_pkInstance.
 */
#include "CAppShipControlHud.h"

#include <cmath>

CAppShipControlHud::CAppShipControlHud()
{
    ms_pkInstance = this;
}

CAppShipControlHud::~CAppShipControlHud() = default;

CAppShipControlHud* CAppShipControlHud::GetInstance()
{
    if (!ms_pkInstance)
        new CAppShipControlHud;
    return ms_pkInstance;
}

void CAppShipControlHud::Open(int32_t iX, int32_t iY)
{
    m_iX = iX;
    m_iY = iY;
    // Only a closed HUD restarts its time; moving an open one keeps it.
    if (!m_bOpen)
        m_fOpenTime = 0.0f;
    m_bOpen = true;
}

void CAppShipControlHud::Close()
{
    m_bOpen = false;
}

void CAppShipControlHud::Update(float fDeltaTime)
{
    if (m_bOpen && std::isfinite(fDeltaTime) && fDeltaTime > 0.0f)
        m_fOpenTime += fDeltaTime;
}

void CAppShipControlHud::Render(NiRenderer*) {}

void CAppShipControlHud::SetWindAngle(float fAngle)
{
    if (std::isfinite(fAngle))
        m_fWindAngle = fAngle;
}
