// NiViewFrustum: a camera's view volume.
//
// Left, right, top and bottom are the extents of the view window on the plane at distance 1 for a perspective
// camera, in world units for an orthographic one; near and far are distances along the view direction. Read by
// the camera, the culler, the frustum planes and level-of-detail selection. Pure value type; any thread.
#pragma once

class NiViewFrustum
{
public:
    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;
    bool m_bOrtho = false;

    NiViewFrustum() = default;
    NiViewFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear, float fFar, bool bOrtho)
        : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom), m_fNear(fNear), m_fFar(fFar),
          m_bOrtho(bOrtho)
    {
    }
};
