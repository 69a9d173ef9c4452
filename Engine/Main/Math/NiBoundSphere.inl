// Hot bodies of NiBoundSphere; included by NiBoundSphere.h only.

inline void NiBoundSphere::Merge(const NiBoundSphere& kOther)
{
    const float fDeltaRadius = kOther.m_fRadius - m_fRadius;
    const NiVector3 kDeltaCenter = m_kCenter - kOther.m_kCenter;
    const float fSqrDistance = kDeltaCenter.SqrLength();
    const float fSqrDeltaRadius = fDeltaRadius * fDeltaRadius;

    if (fSqrDeltaRadius >= fSqrDistance)
    {
        // One sphere holds the other.
        if (fDeltaRadius >= 0.0f)
            *this = kOther;
        return;
    }

    const float fDistance = std::sqrt(fSqrDistance);
    if (fDistance > 1e-6f)
        m_kCenter = kOther.m_kCenter + kDeltaCenter * ((fDistance - fDeltaRadius) / (2.0f * fDistance));
    m_fRadius = (fDistance + m_fRadius + kOther.m_fRadius) * 0.5f;
}
