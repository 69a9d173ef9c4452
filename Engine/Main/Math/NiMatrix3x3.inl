// Hot bodies of NiMatrix3x3; included by NiMatrix3x3.h only.

inline NiMatrix3x3 NiMatrix3x3::operator*(const NiMatrix3x3& kB) const
{
    // Written out in full: each column of the result is this matrix applied to a column of kB.
    const float(&a)[3][3] = m_aafEntry;
    const float(&b)[3][3] = kB.m_aafEntry;
    return NiMatrix3x3(a[0][0] * b[0][0] + a[0][1] * b[1][0] + a[0][2] * b[2][0],
                       a[0][0] * b[0][1] + a[0][1] * b[1][1] + a[0][2] * b[2][1],
                       a[0][0] * b[0][2] + a[0][1] * b[1][2] + a[0][2] * b[2][2],
                       a[1][0] * b[0][0] + a[1][1] * b[1][0] + a[1][2] * b[2][0],
                       a[1][0] * b[0][1] + a[1][1] * b[1][1] + a[1][2] * b[2][1],
                       a[1][0] * b[0][2] + a[1][1] * b[1][2] + a[1][2] * b[2][2],
                       a[2][0] * b[0][0] + a[2][1] * b[1][0] + a[2][2] * b[2][0],
                       a[2][0] * b[0][1] + a[2][1] * b[1][1] + a[2][2] * b[2][1],
                       a[2][0] * b[0][2] + a[2][1] * b[1][2] + a[2][2] * b[2][2]);
}

inline NiVector3 NiMatrix3x3::operator*(const NiVector3& kV) const
{
    return NiVector3(m_aafEntry[0][0] * kV.x + m_aafEntry[0][1] * kV.y + m_aafEntry[0][2] * kV.z,
                     m_aafEntry[1][0] * kV.x + m_aafEntry[1][1] * kV.y + m_aafEntry[1][2] * kV.z,
                     m_aafEntry[2][0] * kV.x + m_aafEntry[2][1] * kV.y + m_aafEntry[2][2] * kV.z);
}

inline NiMatrix3x3 NiMatrix3x3::Transpose() const
{
    return NiMatrix3x3(m_aafEntry[0][0], m_aafEntry[1][0], m_aafEntry[2][0], m_aafEntry[0][1], m_aafEntry[1][1],
                       m_aafEntry[2][1], m_aafEntry[0][2], m_aafEntry[1][2], m_aafEntry[2][2]);
}
