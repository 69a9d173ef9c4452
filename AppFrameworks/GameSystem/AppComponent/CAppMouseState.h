// CAppMouseState: the last mouse movement and the last pointer position, as the client's window procedure saw
// them. Two 32-bit words of two signed 16-bit halves each (x low, y high): word 0 the movement, word 1 the
// position. The window procedure records every WM_MOUSEMOVE before the message is routed; dragged forms, the
// cameras and picking read it. Zeroed on first use. Main thread only.
#pragma once

#include <cstdint>

class CAppMouseState
{
public:
    // The one record, zeroed on first use.
    static CAppMouseState* GetInstance();

    // Records a mouse move to the position word of a message (lParam): movement = new position - previous one.
    void OnMouseMove(std::intptr_t lParam);
    // Sets the position without a movement (the first position the program learns).
    void SetPosition(std::int16_t sX, std::int16_t sY);

    std::uint32_t GetMovementWord() const { return m_uiMovement; }
    std::uint32_t GetPositionWord() const { return m_uiPosition; }
    std::int16_t GetMoveX() const { return static_cast<std::int16_t>(m_uiMovement & 0xFFFF); }
    std::int16_t GetMoveY() const { return static_cast<std::int16_t>(m_uiMovement >> 16); }
    std::int16_t GetPosX() const { return static_cast<std::int16_t>(m_uiPosition & 0xFFFF); }
    std::int16_t GetPosY() const { return static_cast<std::int16_t>(m_uiPosition >> 16); }

private:
    static std::uint32_t Pack(std::int32_t iX, std::int32_t iY)
    {
        return (static_cast<std::uint32_t>(iX) & 0xFFFF) | ((static_cast<std::uint32_t>(iY) & 0xFFFF) << 16);
    }

    std::uint32_t m_uiMovement = 0;
    std::uint32_t m_uiPosition = 0;
};
