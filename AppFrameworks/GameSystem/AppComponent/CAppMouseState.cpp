/*
 * Keeps the last pointer position and the step that led to it, each packed into one word.
 */
#include "CAppMouseState.h"

CAppMouseState* CAppMouseState::GetInstance()
{
    static CAppMouseState s_kState;
    return &s_kState;
}

void CAppMouseState::OnMouseMove(std::intptr_t lParam)
{
    const std::int16_t sX = static_cast<std::int16_t>(lParam & 0xFFFF);
    const std::int16_t sY = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
    // Must precede the position update: from x 10 to 7 gives -3.
    m_uiMovement = Pack(sX - GetPosX(), sY - GetPosY());
    m_uiPosition = Pack(sX, sY);
}

void CAppMouseState::SetPosition(std::int16_t sX, std::int16_t sY)
{
    m_uiPosition = Pack(sX, sY);
}
