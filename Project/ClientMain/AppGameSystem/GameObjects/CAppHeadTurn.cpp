/*
 * Turns a movement kind into a target angle and moves the head toward it a little each frame.
 * SetKind only picks the target; Update changes the angle and applies it to the bone.
 */
#include "CAppHeadTurn.h"

#include <algorithm>

#include "NiAVObject.h"
#include "NiMatrix3x3.h"

namespace
{
constexpr float QUARTER_PI = 0.78539816f;
constexpr float SIXTY_DEGREES = 1.0471976f;
} // namespace

void CAppHeadTurn::SetKind(int32_t iKind)
{
    m_iKind = iKind;
    switch (iKind)
    {
    case 0:
    case 2:
    case 6:
    case 11:
    case 14:
        m_fTarget = 0.0f;
        break;
    case 1:
    case 7:
    case 12:
        m_fTarget = -QUARTER_PI;
        break;
    case 3:
        m_fTarget = -SIXTY_DEGREES;
        break;
    case 4:
    case 10:
    case 13:
        m_fTarget = QUARTER_PI;
        break;
    case 9:
        m_fTarget = SIXTY_DEGREES;
        break;
    default:
        break;
    }
}

void CAppHeadTurn::Update(float fTime, float fDelta)
{
    // The step is clamped at the target, so the head cannot overshoot. With 0.016 s frames the
    // step is 0.16: turning from 0 to 0.785 goes 0.16, 0.32, 0.48, 0.64, 0.785.
    const float fStep = TURN_RATE * fDelta;
    if (m_fAngle < m_fTarget)
        m_fAngle = std::min(m_fAngle + fStep, m_fTarget);
    else if (m_fAngle > m_fTarget)
        m_fAngle = std::max(m_fAngle - fStep, m_fTarget);
    // The angle has already advanced, even without a bone.
    if ((m_fAngle == 0.0f && m_fTarget == 0.0f) || !m_pkBone)
        return;
    // The animation sets the bone's pose each frame; the turn is applied on top of it about the local x axis.
    NiMatrix3x3 kTurn;
    kTurn.MakeXRotation(m_fAngle);
    m_pkBone->SetRotate(m_pkBone->GetRotate() * kTurn);
    m_pkBone->Update(fTime, false);
}
