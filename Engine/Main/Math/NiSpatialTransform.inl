// Hot bodies of NiSpatialTransform; included by NiSpatialTransform.h only.

inline NiSpatialTransform NiSpatialTransform::operator*(const NiSpatialTransform& kB) const
{
    return NiSpatialTransform(m_kRotate * kB.m_kRotate, m_kTranslate + m_fScale * (m_kRotate * kB.m_kTranslate),
                              m_fScale * kB.m_fScale);
}

inline void NiSpatialTransform::Invert(NiSpatialTransform& kOut) const
{
    kOut.m_kRotate = m_kRotate.Transpose();
    kOut.m_fScale = 1.0f / m_fScale;
    kOut.m_kTranslate = kOut.m_fScale * (kOut.m_kRotate * -m_kTranslate);
}
