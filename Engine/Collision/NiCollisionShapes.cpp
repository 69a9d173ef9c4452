/*
 * Carries an oriented box through a transform, tests a ray against it and derives a surface normal
 * from it. Both queries project vectors onto the box axes and weigh them against the half extents.
 * They rely on axes that stay unit length and perpendicular, which TransformFrom keeps by scaling
 * the extents and not the axes.
 */
#include "NiCollisionShapes.h"

#include "NiSpatialTransform.h"

#include <cmath>

void NiOrientedBox::TransformFrom(const NiOrientedBox& kModel, const NiSpatialTransform& kTransform)
{
    m_kCenter = kTransform.m_kRotate * kModel.m_kCenter * kTransform.m_fScale + kTransform.m_kTranslate;
    for (int k = 0; k < 3; k++)
    {
        m_akAxis[k] = kTransform.m_kRotate * kModel.m_akAxis[k];
        m_afExtent[k] = kModel.m_afExtent[k] * kTransform.m_fScale;
    }
}

bool NiOrientedBox::TestRay(const NiVector3& kOrigin, const NiVector3& kDirection) const
{
    // The range of t inside the slabs visited so far; a box centred 5 ahead with half extent 1
    // narrows it to [4, 6].
    float fMin = -3.4028235e38f;
    float fMax = 3.4028235e38f;
    for (int i = 0; i < 3; i++)
    {
        const float fE = std::fabs(m_afExtent[i]);
        const float fO = NiVector3::Dot(kDirection, m_akAxis[i]);
        const float fL = NiVector3::Dot(m_kCenter - kOrigin, m_akAxis[i]);
        if (std::fabs(fO) > 1e-7f)
        {
            float fT1 = (fL + fE) / fO;
            float fT2 = (fL - fE) / fO;
            if (fT1 > fT2)
            {
                const float fSwap = fT1;
                fT1 = fT2;
                fT2 = fSwap;
            }
            fMin = fT1 > fMin ? fT1 : fMin;
            fMax = fT2 < fMax ? fT2 : fMax;
            // An empty range means no t lies in all slabs, and a negative end puts the box behind
            // the origin.
            if (fMin > fMax || fMax < 0.0f)
                return false;
        }
        else if (std::fabs(fL) > fE)
            return false;
    }
    return true;
}

NiVector3 NiOrientedBox::GetContactNormal(const NiVector3& kPoint) const
{
    NiVector3 kUnit(m_afExtent[0], m_afExtent[1], m_afExtent[2]);
    kUnit.Unitize();
    if (kUnit.x <= 0.0001f)
        return m_akAxis[0];
    if (kUnit.y <= 0.0001f)
        return m_akAxis[1];
    if (kUnit.z <= 0.0001f)
        return m_akAxis[2];
    // The thin-axis returns above keep zero extents out of the divisions below.
    const NiVector3 kD = kPoint - m_kCenter;
    NiVector3 kNormal = NiVector3::ZERO;
    for (int i = 0; i < 3; i++)
        kNormal += m_akAxis[i] * (NiVector3::Dot(kD, m_akAxis[i]) / (m_afExtent[i] * m_afExtent[i]));
    kNormal.Unitize();
    return kNormal;
}
